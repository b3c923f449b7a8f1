#pragma once
// Every text the player sees, by key, in the device's language, read once at start-up
// from "scenes/text.data" (one element per language: "english", "french"...).

#include <map>
#include <string>

#include "app/DataFile.h"
#include "engine/Device.h"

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
