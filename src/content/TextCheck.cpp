/*
 * Audits the text table and writes one line per fault. RunTextCheck first gathers each known
 * language's texts into a map, then compares the other languages with the English for keys and
 * placeholders, and last looks up every letter in the font that would draw it. The English goes
 * through the letter pass too. All faults pass through one c_TextChecker, whose count is the
 * return value, while caps per language keep a largely untranslated language from flooding the
 * report.
 */
#include "content/TextCheck.h"

#include <cstring>
#include <map>
#include <set>

#include "app/DataFile.h"
#include "app/Localization.h"
#include "content/ContentXml.h"
#include "engine/BitmapFont.h"
#include "engine/TrueTypeFont.h"

using namespace content;

namespace {

const char* const kText = "scenes/text.data";
// Every bitmap font a label may name; a Latin or Cyrillic text may be drawn in any.
const char* const kBitmapFonts[] = {"font_extra_extra_small", "font_extra_small", "font_smaller", "font_small",
                                    "font_medium"};
const char* const kPlatformFamily = "Comic Sans MS";
// A missing key or letter is named this many times per language, then counted.
constexpr int kNamedPerLanguage = 12;

struct s_Language {
  engine::Language Language;
  std::map<std::string, std::string> Texts;  // the first entry of each key, as the game reads it
};

// Code points of a UTF-8 text; a malformed byte counts as U+FFFD (textmerge refuses them).
std::vector<uint32_t> CodePoints(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // The last byte of the sequence sits at i + extra, so reaching size() means the text ends in
    // mid-sequence. Only one byte is skipped then, and decoding picks up again at the next one. A
    // lone continuation byte (0x80 to 0xBF) has extra = -1 and lands here too.
    if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= text.size())) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives U+00E9.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// The reverse of CodePoints, used to show a lacking letter in the report. U+20AC, for example,
// takes the three-byte branch and becomes E2 82 AC.
std::string Utf8(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// Pads to at least four digits. The buffer has room for "U+", the eight digits a 32-bit value can
// need, and the terminator.
std::string Hex(uint32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", cp);
  return buffer;
}

// Turns a TextPlaceholders result back into readable form: 's', 'd' becomes "%s %d".
std::string Describe(const std::vector<char>& placeholders) {
  if (placeholders.empty()) return "none";
  std::string s;
  for (char c : placeholders) {
    if (!s.empty()) s += ' ';
    s += '%';
    s += c;
  }
  return s;
}

// Counts faults while writing them. It keeps a reference to the stream, which must therefore
// outlive the checker.
class c_TextChecker {
 public:
  explicit c_TextChecker(std::ostream& report) : m_Report(report) {}
  void Fault(const std::string& element, const std::string& what) {
    ++m_Faults;
    m_Report << kText << ": " << element << ": " << what << '\n';
  }
  int Faults() const { return m_Faults; }

 private:
  std::ostream& m_Report;
  int m_Faults = 0;
};

// Whether every bitmap font has the letter (a label may use any of them).
bool InBitmapFonts(uint32_t cp) {
  // The answer is remembered per code point for the life of the program, because the same letters
  // recur across thousands of characters and each miss asks all the fonts. A font that fails to
  // load counts as lacking the letter.
  static std::map<uint32_t, bool> known;
  if (auto it = known.find(cp); it != known.end()) return it->second;
  bool all = true;
  for (const char* name : kBitmapFonts) {
    engine::BitmapFont* font = engine::BitmapFont::getOrLoad(std::string("fonts/") + name + ".fnt");
    if (!font || !font->getGlyph(cp)) all = false;
  }
  return known[cp] = all;
}

}  // namespace

std::vector<char> TextPlaceholders(const std::string& text) {
  std::vector<char> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    size_t j = i + 1;
    if (j < text.size() && text[j] == '%') {
      // Jumps to the second '%' so that it cannot start a conversion of its own: "%%d" holds no
      // placeholder.
      i = j;
      continue;
    }
    while (j < text.size() && std::strchr("-+ #0123456789.*", text[j])) ++j;
    while (j < text.size() && std::strchr("hlLqjzt", text[j])) ++j;
    // A '%' with no conversion after it, as in "50%", adds nothing, and the scan goes on at the
    // next character. A space is a valid printf flag, so "100% sure" does yield 's'.
    if (j < text.size() && std::strchr("diouxXeEfFgGaAcspn", text[j])) {
      char c = text[j];
      if (c == 'i') c = 'd';
      out.push_back(c);
      i = j;
    }
  }
  return out;
}

int RunTextCheck(std::ostream& report) {
  c_TextChecker check(report);
  c_DataFile data(kText);
  const xml_node* root = data.Root();
  if (!root) return 0;  // the content check reports a missing text table

  std::map<std::string, engine::Language> names;
  // Maps element names back to languages, so that the loop below can recognise an element by its
  // name.
  for (engine::Language language : kGameLanguages) names[c_Localization::LanguageElement(language)] = language;
  std::map<std::string, s_Language> languages;
  for (const xml_node* element = root->first_node(); element; element = element->next_sibling()) {
    if (element->type() != rapidxml::node_element) continue;
    auto known = names.find(element->name());
    if (known == names.end()) {
      check.Fault(element->name(), "no language the game speaks is called so; its texts are never shown");
      continue;
    }
    s_Language& language = languages[element->name()];
    language.Language = known->second;
    for (const xml_node* entry = element->first_node(); entry; entry = entry->next_sibling()) {
      if (entry->type() != rapidxml::node_element) continue;
      const char* id = Attribute(entry, "id");
      const char* text = Attribute(entry, "text");
      // emplace leaves an existing key alone, which is what keeps the first of two entries with
      // the same id. A missing attribute is stored as an empty string.
      language.Texts.emplace(id ? id : "", text ? text : "");
    }
  }
  auto english = languages.find("english");
  // Without the English there is nothing to compare with, but faults already found for unknown
  // language elements still count.
  if (english == languages.end()) return check.Faults();  // the content check reports it

  for (const auto& [name, language] : languages) {
    // Keys and placeholders against the English.
    if (name != "english") {
      int missing = 0;
      for (const auto& [key, text] : english->second.Texts) {
        auto found = language.Texts.find(key);
        if (found == language.Texts.end()) {
          if (++missing <= kNamedPerLanguage) check.Fault(name, "text \"" + key + "\" is missing (the English has it)");
          continue;
        }
        const std::vector<char> want = TextPlaceholders(text), got = TextPlaceholders(found->second);
        // Order matters as well as type, since printf arguments are taken by position: "%d %s"
        // against an English "%s %d" is a fault.
        if (want != got) {
          check.Fault(name, "text \"" + key + "\" has placeholders " + Describe(got) + " where the English has " +
                                Describe(want));
        }
      }
      // With 15 texts missing, 12 have been named above and this line reports the other 3.
      if (missing > kNamedPerLanguage) {
        check.Fault(name, std::to_string(missing - kNamedPerLanguage) + " more English texts are missing");
      }
      // The opposite direction: keys this language has and the English lacks. These are all named,
      // without a cap.
      for (const auto& [key, text] : language.Texts) {
        if (!english->second.Texts.count(key)) {
          check.Fault(name, "text \"" + key + "\" has no English text: no screen asks for it");
        }
      }
    }
    // Every letter in the font that draws the language.
    const bool platform = UsesPlatformFont(language.Language);
    engine::TrueTypeFont* face = nullptr;
    if (platform) {
      if (!engine::TrueTypeFont::hasFaceFor(language.Language)) {
        check.Fault(name, "no installed font draws its letters (scripts/setup installs one)");
        continue;
      }
      face = engine::TrueTypeFont::getOrLoadFor(kPlatformFamily, 22, language.Language);
      if (!face) continue;
    }
    std::set<uint32_t> reported;
    int unnamed = 0;
    for (const auto& [key, text] : language.Texts) {
      for (uint32_t cp : CodePoints(text)) {
        if (cp < 0x20) continue;  // line breaks are no letters
        const bool drawn = platform ? face->hasGlyph(cp) : InBitmapFonts(cp);
        // Only undrawn letters reach the set, and insert fails for one already there, so a letter
        // is reported once per language, with the first key (in key order) that uses it.
        if (drawn || !reported.insert(cp).second) continue;
        // The size includes the letter just inserted, so the twelfth is still named and the
        // thirteenth is the first to be merely counted.
        if (static_cast<int>(reported.size()) > kNamedPerLanguage) {
          ++unnamed;
          continue;
        }
        check.Fault(name, "text \"" + key + "\" uses \"" + Utf8(cp) + "\" (" + Hex(cp) + "), which " +
                              (platform ? std::string("its font lacks") : std::string("a bitmap font lacks")));
      }
    }
    if (unnamed > 0) check.Fault(name, std::to_string(unnamed) + " more letters are missing from its font");
  }
  return check.Faults();
}
