/*
 * Checks the text table that c_Localization fills from a data file, and the language choice in
 * Device that feeds it. The first tests load fixture files with a given Language; the later ones
 * let Device turn an override or a locale variable into a Language, and the last joins both
 * halves. Device reads process-wide state, so those tests use a fixture that empties four locale
 * variables first and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include "app/Localization.h"
#include "engine/Device.h"

using engine::Device;
using engine::Language;

namespace {

const std::string kLanguages = std::string(QM_FIXTURES_DIR) + "/text/languages.data";

// Each case fills a fresh table, so no text from the previous language can hide a failed load. The
// key lang holds the name of the language block it was read from: a Dutch device ends up with
// "english".
TEST(Localization, ChoosesTheDeviceLanguageOrEnglish) {
  struct Case {
    Language device;
    const char* expected;
  } cases[] = {
      {Language::English, "english"},
      {Language::French, "french"},
      {Language::German, "german"},
      {Language::Indonesian, "indonesian"},
      {Language::Chinese, "chinese"},
      {Language::Dutch, "english"},       // a language the game has no texts element for
      {Language::Portuguese, "english"},  // an element the file lacks
      {Language::Other, "english"},
  };
  for (const Case& c : cases) {
    c_Localization texts;
    texts.Init(kLanguages.c_str(), c.device);
    ASSERT_NE(texts.GetString("lang"), nullptr) << static_cast<int>(c.device);
    EXPECT_STREQ(texts.GetString("lang"), c.expected) << static_cast<int>(c.device);
  }
}

// Callers can tell an absent key from an empty text: the first gives null, the second an empty
// string. The key code_1 is probed because code_19 exists and begins with the same six characters.
TEST(Localization, FirstEntryWinsAndAbsentKeysAreNull) {
  c_Localization texts;
  texts.Init(kLanguages.c_str(), Language::English);
  EXPECT_STREQ(texts.GetString("code_19"), "first");
  EXPECT_STREQ(texts.GetString("quote"), "a \"b\" & c");
  EXPECT_STREQ(texts.GetString("no_text"), "") << "a missing text reads as empty";
  EXPECT_STREQ(texts.GetString(""), "no id") << "a missing id reads as an empty key";
  EXPECT_EQ(texts.GetString("absent"), nullptr);
  EXPECT_EQ(texts.GetString("code_1"), nullptr) << "keys are compared whole, not as prefixes";
  EXPECT_EQ(texts.GetString(nullptr), nullptr);
  EXPECT_EQ(texts.GetString("lang"), texts.GetString("lang")) << "the text stays where it is";
}

TEST(Localization, MissingFileOrMissingEnglishLeavesTheTableEmpty) {
  c_Localization noEnglish;
  noEnglish.Init((std::string(QM_FIXTURES_DIR) + "/text/no_english.data").c_str(), Language::French);
  EXPECT_EQ(noEnglish.Count(), 0);
  c_Localization missing;
  missing.Init((std::string(QM_FIXTURES_DIR) + "/text/absent.data").c_str(), Language::English);
  EXPECT_EQ(missing.Count(), 0);
  EXPECT_EQ(missing.GetString("code_19"), nullptr);
}

// Restores the locale variables a test changes.
class LocaleEnvironment : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // The value is copied before the variable is removed, as the pointer from getenv may not
      // survive unsetenv. An empty optional marks a variable that was not set, which differs from
      // one set to an empty string.
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (auto& [name, value] : saved) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
    Device::setLanguageOverride("");
  }
  // Listed from strongest to weakest, the order EnvironmentOrderAndTheOverride expects. The saved
  // list keeps these pointers, which works because string literals last for the whole run.
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

// The language letters decide, whether the region follows _ or -, and their case does not matter:
// EN_us gives English. The numbers are checked apart from the names, so that reordering the enum
// cannot go unnoticed.
TEST_F(LocaleEnvironment, LocaleCodesGiveTheEngineLanguage) {
  struct Case {
    const char* code;
    Language language;
    int number;
  } cases[] = {
      {"fr_FR.UTF-8", Language::French, 2},   {"pt-BR", Language::Portuguese, 11},
      {"de", Language::German, 4},            {"zh_CN.GB2312", Language::Chinese, 1},
      {"ko_KR", Language::Korean, 8},         {"ja_JP.UTF-8", Language::Japanese, 9},
      {"pl_PL", Language::Polish, 14},        {"tr_TR", Language::Turkish, 15},
      {"th_TH", Language::Thai, 20},          {"id_ID", Language::Indonesian, 21},
      {"ru_RU.KOI8-R", Language::Russian, 7}, {"it_IT@euro", Language::Italian, 3},
      {"es_ES", Language::Spanish, 5},        {"EN_us", Language::English, 0},
      {"C", Language::English, 0},            {"POSIX", Language::English, 0},
      {"", Language::English, 0},             {"nl_NL.UTF-8", Language::Dutch, 6},
      {"sv_SE", Language::Other, 99},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Device::languageFromCode(c.code), c.language) << c.code;
    EXPECT_EQ(static_cast<int>(Device::languageFromCode(c.code)), c.number) << c.code;
  }
}

// The variables are set from weakest to strongest and none is removed, so each new result proves
// that the later one wins over those already present.
TEST_F(LocaleEnvironment, EnvironmentOrderAndTheOverride) {
  setenv("LANG", "es_ES.UTF-8", 1);
  EXPECT_EQ(Device::getCurrentLanguage(), Language::Spanish);
  setenv("LC_MESSAGES", "it_IT", 1);
  EXPECT_EQ(Device::getCurrentLanguage(), Language::Italian);
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  EXPECT_EQ(Device::getCurrentLanguage(), Language::French);
  setenv("LANGUAGE", "de:en", 1);
  EXPECT_EQ(Device::getCurrentLanguage(), Language::German) << "the first of a LANGUAGE list";
  setenv("LANGUAGE", ":", 1);
  EXPECT_EQ(Device::getCurrentLanguage(), Language::French) << "an empty LANGUAGE is skipped";
  Device::setLanguageOverride("pt");
  EXPECT_EQ(Device::getCurrentLanguage(), Language::Portuguese);
  Device::setLanguageOverride("");
  EXPECT_EQ(Device::getCurrentLanguage(), Language::French);
}

TEST_F(LocaleEnvironment, PortugueseDeviceWithoutPortugueseTextsReadsEnglish) {
  // The fixture file has German texts, so if the override failed to beat LANG this would read
  // "german" instead of falling back to English.
  setenv("LANG", "de_DE.UTF-8", 1);
  Device::setLanguageOverride("pt_BR");
  c_Localization texts;
  texts.Init(kLanguages.c_str(), Device::getCurrentLanguage());
  EXPECT_STREQ(texts.GetString("lang"), "english");
}

}  // namespace
