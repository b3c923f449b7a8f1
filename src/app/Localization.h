#pragma once
// Every text the player sees, by key, in the device's language, read once at start-up
// from "scenes/text.data" (one element per language: "english", "french"...).

#include <map>
#include <string>

#include "app/DataFile.h"
#include "engine/Device.h"

// The languages the game speaks, in the order the text table is chosen.
inline constexpr engine::Language kGameLanguages[] = {
    engine::Language::English,  engine::Language::French,   engine::Language::Spanish, engine::Language::Portuguese,
    engine::Language::German,   engine::Language::Russian,  engine::Language::Turkish, engine::Language::Italian,
    engine::Language::Japanese, engine::Language::Korean,   engine::Language::Polish,  engine::Language::Chinese,
    engine::Language::Thai,     engine::Language::Indonesian,
};

// Japanese, Korean, Chinese and Thai are drawn in the platform font; the bitmap fonts
// draw the Latin and Cyrillic languages.
inline bool UsesPlatformFont(engine::Language language) {
  return language == engine::Language::Japanese || language == engine::Language::Korean ||
         language == engine::Language::Chinese || language == engine::Language::Thai;
}

class c_Localization {
 public:
  c_Localization() = default;

  // Reads "scenes/text.data" for the device's language.
  void Init();
  // Reads the language's texts from a data file at this path (falls back to "english").
  void Init(const char* path, engine::Language language);
  void Load(const xml_node* root, engine::Language language);

  // The text of the key (the first entry read when several share it), or null.
  const char* GetString(const char* key) const;
  int Count() const { return static_cast<int>(m_Texts.size()); }

  // The language element chosen for a device language ("english" for any other).
  static const char* LanguageElement(engine::Language language);

 private:
  struct StrLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  std::multimap<std::string, std::string, StrLess> m_Texts;
};

extern c_Localization* g_Localization;
