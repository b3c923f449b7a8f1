// The display text of dialogue and tutorial pages, laid out with the shipped font the
// pages are shown in, looked at as a page that types itself out letter by letter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ContentText.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "interface/InterfaceLabel.h"

namespace {

class DisplayTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", 1280, 720, true));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    m_OldRoot = files->getResourceRoot();
    files->setResourceRoot(QM_BUILT_DATA_DIR);
    g_TextSeams = s_TextSeams();
    m_Label = new c_InterfaceLabel("page", false);
    m_Label->SetFont("font_extra_small");
    m_Label->setWidth(500);
  }
  void TearDown() override {
    m_Label->release();
    g_TextSeams = s_TextSeams();
    engine::FileUtils::getInstance()->setResourceRoot(m_OldRoot);
    engine::AutoreleasePool::getInstance()->clear();
    engine::Director::getInstance()->shutdown();
  }

  // Lines the dialogue's label shows for this much of the text.
  int Lines(const std::string& text) {
    m_Label->setString(text);
    return m_Label->getStringNumLines();
  }

  // The words of a text, with where each starts and ends.
  struct s_Word {
    size_t begin, end;
  };
  static std::vector<s_Word> Words(const std::string& text) {
    std::vector<s_Word> words;
    size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && text[i] == ' ') ++i;
      const size_t begin = i;
      while (i < text.size() && text[i] != ' ') ++i;
      if (i > begin) words.push_back({begin, i});
    }
    return words;
  }
  static std::string Squeezed(const std::string& text) {
    std::string out;
    for (const s_Word& word : Words(text)) out += (out.empty() ? "" : " ") + text.substr(word.begin, word.end - word.begin);
    return out;
  }

  // Typed out letter by letter, no word that fits on a line ever jumps to the next one
  // half-written: the line its first letter lands on is the line it ends on.
  void ExpectNoWordJumps(const std::string& shown) {
    for (const s_Word& word : Words(shown)) {
      const int first = Lines(shown.substr(0, word.begin + 1));
      const int last = Lines(shown.substr(0, word.end));
      const std::string text = shown.substr(word.begin, word.end - word.begin);
      if (Lines(text) > 1) continue;  // longer than a line: it has to break
      EXPECT_EQ(first, last) << "\"" << text << "\" jumps to the next line while it is typed";
    }
  }

  c_InterfaceLabel* m_Label = nullptr;
  std::string m_OldRoot;
};

TEST_F(DisplayTextTest, WordsNeverJumpToTheNextLineWhileTyped) {
  ASSERT_GT(Lines("a"), 0) << "the shipped font is there";
  const std::string texts[] = {
      "The old ferryman says the river is far too wide to cross before nightfall, so you had better gather some "
      "wood and build a raft of your own before the tide turns against you.",
      "Bring me three flint stones and a bundle of dry grass, and I will show you how a fire is made in these "
      "cold and windy hills where nothing ever burns the way it should.",
      "A b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n o p q r s t u v w x y z "
      "extraordinarily unbelievable circumstances accompany misunderstandings everywhere",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    ASSERT_GE(Lines(text), 2) << "the case must wrap";
    const std::string shown = PrepareDisplayText(text, 1);
    EXPECT_EQ(Squeezed(shown), text) << "only spaces are added, every word stays";
    ExpectNoWordJumps(shown);
    // The spaces only stand at the ends of lines: the finished page looks as the text would.
    EXPECT_EQ(Lines(shown), Lines(text));
  }
}

TEST_F(DisplayTextTest, TextsThatFitOrCannotBeHelpedStayAsTheyAre) {
  const std::string fits = "A short page.";
  EXPECT_EQ(PrepareDisplayText(fits, 1), fits);
  EXPECT_EQ(PrepareDisplayText("", 1), "");
  // One word longer than a whole line: spaces cannot move it anywhere better.
  const std::string word(300, 'w');
  ASSERT_GE(Lines(word), 2);
  EXPECT_EQ(PrepareDisplayText(word, 1), word);
  const std::string after = "first " + word;
  const std::string shown = PrepareDisplayText(after, 1);
  EXPECT_EQ(Squeezed(shown), after);
  EXPECT_EQ(Lines(shown.substr(0, shown.find('w') + 1)), 2) << "the long word starts its own line";
}

TEST_F(DisplayTextTest, TheScaleDoesNotChangeTheLayout) {
  const std::string text =
      "Every morning the baker leaves a loaf of bread on the windowsill for whoever walks past the old mill first.";
  EXPECT_EQ(PrepareDisplayText(text, 2), PrepareDisplayText(text, 1));
  EXPECT_EQ(PrepareDisplayText(text, 4), PrepareDisplayText(text, 1));
}

TEST_F(DisplayTextTest, CharacterLanguagesKeepTheirText) {
  g_TextSeams.IsCharacterLanguage = [] { return true; };
  const std::string text = "aaaa bbbbbbbb cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc dddd";
  EXPECT_EQ(PrepareDisplayText(text, 1), text);
}

}  // namespace
