/*
 * Merges XML text sources into one set of texts per language and writes that set back out as a
 * single XML document. A source is parsed and checked in full before its entries join the shared
 * tables, so a bad file adds messages but no texts. Add the sources first, then run the
 * completeness check, then take the output. Errors and warnings pile up across sources for the
 * caller to print.
 */
#pragma once
// Merges the game's text sources (assets/text/*.xml) into the one text file the game
// reads. Each source is <root><english><t id="..." text="..."/>...</english>
// <french>...</french>...</root>; entries of the same language element are joined in
// source order. A malformed source is refused with its file and line; a key given
// twice in one language is reported and the first one kept (the game reads the first).

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace textmerge {

// A problem tied to a place in a source. Completeness warnings have no such place: they put the
// language tag in file and leave line at 0.
struct Message {
  std::string file;
  int line = 0;
  std::string text;
  std::string format(const char* kind) const {
    return file + ":" + std::to_string(line) + ": " + kind + ": " + text;
  }
};

// One text with the place it came from, kept so that a later duplicate can point back to the
// first.
struct Entry {
  std::string id;
  std::string text;
  std::string file;
  int line = 0;
};

// byId holds positions in entries rather than pointers, which would dangle when the vector grows.
// Entries are only appended, so the positions stay right.
struct LanguageTexts {
  std::string name;
  std::vector<Entry> entries;
  std::unordered_map<std::string, size_t> byId;
};

// Decodes each sequence and checks the resulting code point as well as the byte pattern. The min
// value refuses overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence must reach.
inline bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra;
    unsigned min;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so a sequence cut off by the end of the string
    // is refused before it is read.
    if (i + extra >= s.size()) return false;
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. C3 A9
    // gives 3, then 3 * 64 + 0x29 = 0xE9.
    unsigned code = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      code = (code << 6) | (d & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// Escapes a value for a double-quoted XML attribute.
inline std::string EscapeAttribute(const std::string& value) {
  // Works character by character, so the ampersands it adds are not escaped again, and UTF-8 bytes
  // pass through unchanged.
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

class Merger {
 public:
  // Adds one source. False when it is malformed; nothing of it is kept then.
  bool AddSource(const std::string& file, const std::string& bytes) {
    // Errors from earlier sources stay in the list, so this source is judged by whether the count
    // grows from here.
    size_t errorsBefore = m_errors.size();
    std::vector<size_t> newlines;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n') newlines.push_back(i);
    }
    auto LineOf = [&](const std::string&, size_t offset) {
      return 1 + static_cast<int>(std::lower_bound(newlines.begin(), newlines.end(), offset) - newlines.begin());
    };
    // The parser writes into its input and needs a closing NUL, hence a private copy. Node names
    // and values point into it, so it must outlive doc.
    std::vector<char> buffer(bytes.begin(), bytes.end());
    buffer.push_back('\0');
    // The parser would take an embedded NUL for the end of the text and drop what follows.
    if (std::memchr(bytes.data(), '\0', bytes.size())) {
      Error(file, LineOf(bytes, bytes.find('\0')), "the file holds a NUL byte");
      return false;
    }
    rapidxml::xml_document<char> doc;
    try {
      doc.parse<0>(buffer.data());
    } catch (const rapidxml::parse_error& e) {
      size_t offset = static_cast<size_t>(e.where<char>() - buffer.data());
      Error(file, LineOf(bytes, std::min(offset, bytes.size())), std::string("not well-formed XML: ") + e.what());
      return false;
    }
    // Meant for elements, whose names lie in the buffer; the type checks in the loops below come
    // first for that reason.
    auto line = [&](const rapidxml::xml_node<char>* node) {
      return LineOf(bytes, static_cast<size_t>(node->name() - buffer.data()));
    };

    rapidxml::xml_node<char>* root = nullptr;
    for (rapidxml::xml_node<char>* top = doc.first_node(); top; top = top->next_sibling()) {
      if (top->type() != rapidxml::node_element) continue;
      if (root || std::strcmp(top->name(), "root") != 0) {
        Error(file, line(top), std::string("unexpected top element <") + top->name() + ">; the only one is <root>");
        continue;
      }
      root = top;
    }
    if (!root) {
      // Adds this message only if no wrong top element has been reported already.
      if (m_errors.size() == errorsBefore) Error(file, 1, "no <root> element");
      return false;
    }

    std::vector<std::pair<std::string, Entry>> found;  // language, entry
    for (rapidxml::xml_node<char>* language = root->first_node(); language; language = language->next_sibling()) {
      if (language->type() != rapidxml::node_element) continue;
      std::string name = language->name();
      // Output writes the language name into its tags without escaping, so only a to z is let
      // through.
      bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
      if (!plain) {
        Error(file, line(language), "language element <" + name + "> must be a lower-case language name such as <english>");
        continue;
      }
      for (rapidxml::xml_node<char>* t = language->first_node(); t; t = t->next_sibling()) {
        if (t->type() != rapidxml::node_element) continue;
        rapidxml::xml_attribute<char>* id = t->first_attribute("id");
        rapidxml::xml_attribute<char>* text = t->first_attribute("text");
        // An empty id is refused, but an empty text is accepted as long as the attribute is there.
        if (!id || id->value_size() == 0) {
          Error(file, line(t), "an entry of <" + name + "> has no \"id\"");
          continue;
        }
        if (!text) {
          Error(file, line(t), std::string("entry \"") + id->value() + "\" of <" + name + "> has no \"text\"");
          continue;
        }
        Entry entry{id->value(), text->value(), file, line(t)};
        if (!IsValidUtf8(entry.text) || !IsValidUtf8(entry.id)) {
          Error(file, line(t), "entry \"" + entry.id + "\" of <" + name + "> is not valid UTF-8");
          continue;
        }
        found.emplace_back(name, std::move(entry));
      }
    }
    // Decided after the whole walk, so one run reports the bad entries together.
    if (m_errors.size() != errorsBefore) return false;

    for (auto& [languageName, entry] : found) {
      LanguageTexts& language = Language(languageName);
      // Entries are stored one at a time, so this catches repeats within one source as well as
      // across sources.
      auto it = language.byId.find(entry.id);
      if (it != language.byId.end()) {
        const Entry& first = language.entries[it->second];
        m_warnings.push_back({entry.file, entry.line,
                              "\"" + entry.id + "\" is given again in <" + languageName + "> (first at " + first.file +
                                  ":" + std::to_string(first.line) + "); the first is kept"});
        continue;
      }
      // The position is the size before the append, and the id must be copied here before entry is
      // moved away.
      language.byId.emplace(entry.id, language.entries.size());
      language.entries.push_back(std::move(entry));
    }
    return true;
  }

  // Keys some language has and another lacks, as warnings.
  void CheckCompleteness() {
    // Collects the ids of all languages, so it should run after the last source; earlier, it would
    // report keys that a later source supplies. The set is sorted, so each language's warnings
    // come in id order.
    std::set<std::string> all;
    for (const LanguageTexts& language : m_languages) {
      for (const Entry& e : language.entries) all.insert(e.id);
    }
    for (const LanguageTexts& language : m_languages) {
      for (const std::string& id : all) {
        if (!language.byId.count(id)) {
          m_warnings.push_back({"<" + language.name + ">", 0, "has no text for \"" + id + "\""});
        }
      }
    }
  }

  // Languages come in order of first appearance and entries in source order, so the same sources
  // added in the same order give the same bytes.
  std::string Output() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<!-- Built from assets/text/*.xml by textmerge; edit those. -->\n<root>\n";
    for (const LanguageTexts& language : m_languages) {
      out += "  <" + language.name + ">\n";
      for (const Entry& e : language.entries) {
        out += "    <t id=\"" + EscapeAttribute(e.id) + "\" text=\"" + EscapeAttribute(e.text) + "\"/>\n";
      }
      out += "  </" + language.name + ">\n";
    }
    out += "</root>\n";
    return out;
  }

  const std::vector<Message>& Errors() const { return m_errors; }
  const std::vector<Message>& Warnings() const { return m_warnings; }
  const std::vector<LanguageTexts>& Languages() const { return m_languages; }

 private:
  void Error(const std::string& file, int line, std::string text) { m_errors.push_back({file, line, std::move(text)}); }

  // Finds the language or adds it. Adding may move the vector, so a returned reference must not be
  // kept across another call; AddSource asks again for each entry.
  LanguageTexts& Language(const std::string& name) {
    for (LanguageTexts& language : m_languages) {
      if (language.name == name) return language;
    }
    m_languages.push_back(LanguageTexts{name, {}, {}});
    return m_languages.back();
  }

  std::vector<LanguageTexts> m_languages;  // in the order they first appear
  std::vector<Message> m_errors;
  std::vector<Message> m_warnings;
};

}  // namespace textmerge
