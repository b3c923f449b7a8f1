/*
 * Copies one language's texts from a data file into a sorted table and answers lookups from it.
 * The language picks an element name, Load stores that element's entries, and GetString searches
 * them. Pointers it returns point into the table's own strings, so they last only as long as the
 * table.
 */
#include "app/Localization.h"

#include <cstring>

#include "engine/Log.h"

c_Localization* g_Localization = nullptr;

bool c_Localization::StrLess::operator()(const std::string& a, const std::string& b) const {
  return std::strcmp(a.c_str(), b.c_str()) < 0;
}

const char* c_Localization::LanguageElement(engine::Language language) {
  using engine::Language;
  switch (language) {
    case Language::English: return "english";
    case Language::French: return "french";
    case Language::Spanish: return "spanish";
    case Language::Portuguese: return "portuguese";
    case Language::German: return "german";
    case Language::Russian: return "russian";
    case Language::Turkish: return "turkish";
    case Language::Italian: return "italian";
    case Language::Japanese: return "japanese";
    case Language::Korean: return "korean";
    case Language::Polish: return "polish";
    case Language::Chinese: return "chinese";
    case Language::Thai: return "thai";
    case Language::Indonesian: return "indonesian";
    default: return "english";
  }
}

void c_Localization::Init() { Init("scenes/text.data", engine::Device::getCurrentLanguage()); }

void c_Localization::Init(const char* path, engine::Language language) {
  c_DataFile file(path);
  if (!file.Root()) engine::logError("texts: %s has no texts; every text shows empty", path);
  // The table keeps its own copies, because the parsed file is gone once this function returns.
  Load(file.Root(), language);
}

// Adds without clearing: after a second load, a key found in both still gives the earlier text.
void c_Localization::Load(const xml_node* root, engine::Language language) {
  if (!root) return;
  const char* wanted = LanguageElement(language);
  const xml_node* texts = root->first_node(wanted);
  if (!texts && std::strcmp(wanted, "english") != 0) {
    engine::logInfo("texts: no \"%s\" texts, using \"english\"", wanted);
    texts = root->first_node("english");
  }
  if (!texts) {
    engine::logError("texts: no \"english\" texts either; every text shows empty");
    return;
  }
  for (const xml_node* entry = texts->first_node(); entry; entry = entry->next_sibling()) {
    if (entry->type() != rapidxml::node_element) continue;
    // An entry without a text is stored as an empty string, so its lookup gives "" and not null.
    const char* id = Attribute(entry, "id");
    const char* text = Attribute(entry, "text");
    // Equal keys go after the ones already there, so the first read stays first.
    m_Texts.emplace(id ? id : "", text ? text : "");
  }
}

const char* c_Localization::GetString(const char* key) const {
  if (!key) return nullptr;
  // Lands on the first of equal keys, or on the next larger one when the key is absent: with "a"
  // and "c" stored, "b" lands on "c", and the comparison turns that into null.
  auto it = m_Texts.lower_bound(key);
  if (it == m_Texts.end() || std::strcmp(it->first.c_str(), key) != 0) return nullptr;
  return it->second.c_str();
}
