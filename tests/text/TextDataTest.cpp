/*
 * Tests the game's texts at both ends: the built text.data that the game loads, and the merger
 * that joins text sources into such a table. The built-text tests parse the file and compare keys,
 * search the French for unwanted forms, and read a few keys through c_Localization. The merge
 * tests feed sources from strings, then parse the output again with c_DataFile, so they judge what
 * a reader of the table gets and not its exact layout.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "app/DataFile.h"
#include "app/Localization.h"
#include "tools/textmerge/TextMerge.h"

namespace {

const std::string kBuiltText = std::string(QM_BUILT_DATA_DIR) + "/scenes/text.data";

// Maps each language element to the ids of its texts. A language with no texts still gets an
// entry, an empty set, so it shows up as lacking each English key. An id given twice counts once.
std::map<std::string, std::set<std::string>> KeysByLanguage(const xml_node* root) {
  std::map<std::string, std::set<std::string>> keys;
  for (const xml_node* language = root->first_node(); language; language = language->next_sibling()) {
    if (language->type() != rapidxml::node_element) continue;
    std::set<std::string>& set = keys[language->name()];
    for (const xml_node* t = language->first_node(); t; t = t->next_sibling()) {
      if (t->type() == rapidxml::node_element && Attribute(t, "id")) set.insert(Attribute(t, "id"));
    }
  }
  return keys;
}

TEST(BuiltTexts, EveryLanguageCarriesTheSameKeys) {
  c_DataFile file(kBuiltText.c_str());
  ASSERT_NE(file.Root(), nullptr) << kBuiltText << " is missing or malformed";
  std::map<std::string, std::set<std::string>> keys = KeysByLanguage(file.Root());
  ASSERT_TRUE(keys.count("english"));
  ASSERT_TRUE(keys.count("french"));
  const std::set<std::string>& english = keys["english"];
  for (const auto& [language, set] : keys) {
    for (const std::string& key : english) EXPECT_TRUE(set.count(key)) << "<" << language << "> lacks " << key;
    for (const std::string& key : set) EXPECT_TRUE(english.count(key)) << "<english> lacks " << key << " of <" << language << ">";
  }
}

// French speaks to the player one way throughout (tu), and in words that fit a girl as well
// as a boy: the forms below agree only with a boy (or speak as vous).
TEST(BuiltTexts, FrenchSpeaksToThePlayerAsTuInWordsThatFitAGirlOrABoy) {
  c_DataFile file(kBuiltText.c_str());
  ASSERT_NE(file.Root(), nullptr) << kBuiltText << " is missing or malformed";
  const xml_node* french = file.Root()->first_node("french");
  ASSERT_NE(french, nullptr);
  // The participle patterns end in a lookahead and not in \b, because the bytes of a UTF-8 "é" are
  // not word characters in the default locale, and \b would find no boundary between it and a
  // space. "tu es perdu." is caught: \w+ takes "perd", then "u", then the full stop. "tu es
  // perdue" passes, since an "e" follows the "u".
  const struct {
    const char* what;
    std::regex form;
  } faults[] = {
      {"vous", std::regex(R"(\b([Vv]ous|[Vv]otre|[Vv]os)\b)")},
      {"an imperative of vous", std::regex(R"(\b(Choisissez|Touchez|Vérifiez|Faites|tournez|prenez|Appuyez)\b)")},
      {"a participle after tu es or tu t'es", std::regex(R"(\b[Tt]u (t'es|es) \w+(é|i|u)(?=[ ,.!?;:]|$))")},
      {"a participle after a t' it agrees with", std::regex(R"(\bt'(ai|a) (rattrapé|englouti|attendu|sauvé|trouvé|vu)(?=[ ,.!?;:]|$))")},
      {"a boy's word for the player", std::regex(R"(\b(Doucement, voyageur|Bonne chance, voyageur|Adieu, voyageur|Bon vent, voyageur|Pas encore, voyageur|homme du sud|Nouveau voisin|mon petit|tu seras prêt|Tu es prêt|Sois béni|l'ami\.))")},
  };
  int checked = 0;
  for (const xml_node* t = french->first_node(); t; t = t->next_sibling()) {
    const char* id = Attribute(t, "id");
    const char* text = Attribute(t, "text");
    if (!id || !text) continue;
    ++checked;
    for (const auto& fault : faults) {
      EXPECT_FALSE(std::regex_search(text, fault.form)) << id << " uses " << fault.what << ": " << text;
    }
  }
  // Without this, a French section with few or no readable texts would pass unsearched.
  EXPECT_GT(checked, 100);
}

TEST(BuiltTexts, CoreKeysReadInEveryLanguage) {
  c_DataFile file(kBuiltText.c_str());
  ASSERT_NE(file.Root(), nullptr);
  for (engine::Language language : {engine::Language::English, engine::Language::French}) {
    c_Localization texts;
    texts.Init(kBuiltText.c_str(), language);
    for (const char* key : {"code_19", "code_20", "code_21", "code_22", "code_23", "code_28"}) {
      const char* text = texts.GetString(key);
      // The null check must come first: EXPECT_STRNE counts a null pointer as different from "",
      // so a missing key would pass it.
      ASSERT_NE(text, nullptr) << key;
      EXPECT_STRNE(text, "") << key;
    }
  }
}

TEST(TextMerge, JoinsLanguagesInSourceOrderAndKeepsTheFirstOfADuplicate) {
  textmerge::Merger merger;
  ASSERT_TRUE(merger.AddSource("a.xml", "<root><english><t id=\"one\" text=\"One\"/><t id=\"two\" text=\"Two\"/></english>"
                                        "<french><t id=\"one\" text=\"Un\"/></french></root>"));
  ASSERT_TRUE(merger.AddSource("b.xml", "<root>\n<french>\n<t id=\"two\" text=\"Deux\"/>\n"
                                        "<t id=\"one\" text=\"Encore un\"/>\n</french>\n"
                                        "<english><t id=\"three\" text=\"Three\"/></english></root>"));
  ASSERT_EQ(merger.Warnings().size(), 1u);
  EXPECT_EQ(merger.Warnings()[0].format("warning"),
            "b.xml:4: warning: \"one\" is given again in <french> (first at a.xml:1); the first is kept");

  // The string must stay alive while the tree parsed from its buffer is read.
  std::string output = merger.Output();
  c_DataFile merged("text.data", output.data(), output.size());
  ASSERT_NE(merged.Root(), nullptr);
  std::vector<std::string> order;
  for (const xml_node* t = merged.Root()->first_node("english")->first_node(); t; t = t->next_sibling()) {
    order.push_back(Attribute(t, "id"));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"one", "two", "three"}));
  c_Localization french;
  french.Load(merged.Root(), engine::Language::French);
  EXPECT_STREQ(french.GetString("one"), "Un");
  EXPECT_STREQ(french.GetString("two"), "Deux");
  EXPECT_EQ(french.GetString("three"), nullptr);

  // The duplicate's warning stays at index 0. Only "three" is missing from a language, the French,
  // so exactly one warning is added.
  merger.CheckCompleteness();
  ASSERT_EQ(merger.Warnings().size(), 2u);
  EXPECT_NE(merger.Warnings()[1].text.find("\"three\""), std::string::npos);
}

// The text is unescaped, escaped again for the output and unescaped once more. &#x2713; must come
// back as the bytes E2 9C 93, &#10; as a real newline, and the percent signs untouched.
TEST(TextMerge, TextsSurviveTheRoundTripUnchanged) {
  const std::string tricky = "Fish & \"chips\" <3 ' caf\xC3\xA9 \xE2\x9C\x93\n%s: %d%%";
  textmerge::Merger merger;
  ASSERT_TRUE(merger.AddSource("a.xml", "<root><english><t id=\"k\" text=\"Fish &amp; &quot;chips&quot; &lt;3 &apos; "
                                        "caf\xC3\xA9 &#x2713;&#10;%s: %d%%\"/></english></root>"));
  std::string output = merger.Output();
  c_DataFile merged("text.data", output.data(), output.size());
  c_Localization texts;
  texts.Load(merged.Root(), engine::Language::English);
  ASSERT_NE(texts.GetString("k"), nullptr);
  EXPECT_EQ(std::string(texts.GetString("k")), tricky);
}

// Lines count from 1, and blank ones count too, so the text after an empty line is reported at 4.
// In the UTF-8 case, C3 opens a two-byte character, but 28 is no continuation byte (80 to BF).
TEST(TextMerge, MalformedSourcesAreRefusedWithFileAndLine) {
  struct Case {
    const char* source;
    int line;
    const char* says;
  } cases[] = {
      {"<root>\n<english>\n<t id=\"a\" text=\"A\">\n</english>\n</root>", 5, "not well-formed"},  // found at the end
      {"<root>\n<english>\n<t text=\"A\"/>\n</english></root>", 3, "no \"id\""},
      {"<root>\n<english>\n\n<t id=\"a\"/>\n</english></root>", 4, "no \"text\""},
      {"<root>\n<English><t id=\"a\" text=\"A\"/></English></root>", 2, "lower-case"},
      {"<texts><english/></texts>", 1, "only one is <root>"},
      {"", 1, "no <root>"},
      {"<root><english>\n<t id=\"a\" text=\"bad \xC3\x28 byte\"/></english></root>", 2, "UTF-8"},
      {"<root><english><t id=\"a\" text=\"&bogus;\"/></english>", 1, "not well-formed"},
  };
  for (const Case& c : cases) {
    textmerge::Merger merger;
    EXPECT_FALSE(merger.AddSource("bad.xml", c.source)) << c.source;
    ASSERT_FALSE(merger.Errors().empty()) << c.source;
    EXPECT_EQ(merger.Errors()[0].file, "bad.xml");
    EXPECT_EQ(merger.Errors()[0].line, c.line) << c.source << "\n" << merger.Errors()[0].text;
    EXPECT_NE(merger.Errors()[0].text.find(c.says), std::string::npos) << merger.Errors()[0].text;
    // Several cases open a valid <english> before the fault, so a source must not be merged piece
    // by piece as it is read and then left half in.
    EXPECT_TRUE(merger.Languages().empty()) << "nothing of a refused source is kept";
  }
}

}  // namespace
