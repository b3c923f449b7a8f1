// Labels: wrapping, line counts, alignment and bad fonts. The bitmap font is written by
// the test: every letter is 4 pixels wide with an advance of 5, lines are 10 high.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/TrueTypeFont.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Builds the font as BMFont text. Extra lines go at the end, so a test can add kernings or broken
// lines to a font that otherwise works.
std::string fontText(const std::string& extraLines = "") {
  std::string text = "info face=\"test\" size=10\ncommon lineHeight=10 base=8 scaleW=128 scaleH=8 pages=1\n"
                     "page id=0 file=\"page.png\"\nchars count=27\n";
  for (char c = 'a'; c <= 'z'; ++c) {
    int i = c - 'a';
    // Glyphs sit side by side on the page, so 'a' starts at x 0 and 'z' at 100, inside the 128
    // pixel width. The yoffset of 1 is why the tests find glyph tops one below their line's top.
    text += "char id=" + std::to_string(static_cast<int>(c)) + " x=" + std::to_string(i * 4) +
            " y=0 width=4 height=8 xoffset=0 yoffset=1 xadvance=5 page=0 chnl=15\n";
  }
  // The space has an advance but no size: it adds 5 to a line's width and yields no quad in
  // glyphBoxes.
  text += "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n";
  return text + extraLines;
}

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Director::getInstance()->initWindow("test", 128, 64, true));
    // Each test gets a directory of its own name, emptied first, so files from another test or an
    // earlier run can't be picked up.
    dir = fs::path(QM_TEST_BINARY_DIR) / "render_fixtures" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    Image* page = Image::create(128, 8);
    for (size_t i = 0; i < page->getData().size(); ++i) page->getData()[i] = 255;
    // The font names its page as plain "page.png", so the image is written beside the .fnt file.
    ASSERT_TRUE(page->saveToPNG((dir / "page.png").string()));
    fontPath = write("test.fnt", fontText());
    // The sink captures this, so TearDown must put the previous one back before the fixture goes
    // away. Levels other than Error are dropped, so errors.empty() means no error was logged.
    previousSink = setLogSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
  }
  void TearDown() override {
    setLogSink(previousSink);
    Director::getInstance()->shutdown();
  }
  std::string write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is handed out.
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  // The drawn glyph quads of a label, in its own space.
  std::vector<Rect> glyphBoxes(Label* label) {
    // Changes the label: anchor and position are set to zero and the transform is the identity, so
    // the boxes come out in the label's own space with y upwards. Corners 0 and 2 are opposite
    // corners of a quad.
    RenderQueue queue;
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(0, 0);
    label->visit(queue, Transform::identity(), 255);
    std::vector<Rect> boxes;
    for (const DrawCommand& c : queue.commands()) {
      boxes.push_back(Rect(c.corners[0].x, c.corners[0].y, c.corners[2].x - c.corners[0].x, c.corners[2].y - c.corners[0].y));
    }
    return boxes;
  }

  fs::path dir;
  std::string fontPath;
  std::vector<std::string> errors;
  LogSink previousSink;
};

struct WrapCase {
  const char* text;
  float width;
  int lines;
  float contentWidth;  // widest line when not wrapping, else the wrap width
};

TEST_F(LabelTest, WrapsAtSpacesAndInsideWordsLongerThanTheLine) {
  const WrapCase cases[] = {
      {"", 0, 0, 0},
      {"abc", 0, 1, 15},
      {"abc def", 0, 1, 35},
      {"abc def", 100, 1, 100},
      {"abc def", 20, 2, 20},          // "abc" | "def"
      {"ab cd ef", 25, 2, 25},         // "ab cd" fills 25 exactly | "ef"
      {"abcdefghij", 20, 3, 20},       // 4 + 4 + 2 letters: the word breaks inside
      {"ab abcdefghij", 20, 4, 20},    // "ab" | "abcd" | "efgh" | "ij"
      {"a\nb", 0, 2, 5},
      {"a\n\nb", 0, 3, 5},
      {"abc   def", 20, 2, 20},        // spaces at the break vanish
      {"a b c d e f g h", 15, 4, 15},  // "a b" | "c d" | "e f" | "g h"
  };
  for (const WrapCase& c : cases) {
    // A width of 0 means no wrapping. Each character advances 5, so a width of 20 holds four: "abc
    // def" needs 35 and breaks in two, while "ab cd" is exactly 25 and still fits.
    Label* label = Label::createWithBMFont(fontPath, c.text, TextHAlignment::LEFT, static_cast<int>(c.width));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringNumLines(), c.lines) << '"' << c.text << "\" width " << c.width;
    EXPECT_FLOAT_EQ(label->getContentSize().width, c.contentWidth) << '"' << c.text << "\" width " << c.width;
    EXPECT_FLOAT_EQ(label->getContentSize().height, 10.0f * static_cast<float>(c.lines)) << c.text;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(LabelTest, LineCountFollowsLaterChangesOfTextAndWidth) {
  Label* label = Label::createWithBMFont(fontPath, "abc def ghi");
  EXPECT_EQ(label->getStringNumLines(), 1);
  // The text is 11 characters, 55 wide, so at 20 each word gets its own line. The width stays set
  // for the strings that follow.
  label->setWidth(20);
  EXPECT_EQ(label->getStringNumLines(), 3);
  label->setString("abc");
  EXPECT_EQ(label->getStringNumLines(), 1);
  label->setLineSpacing(-5);
  label->setString("a\nb\nc");
  EXPECT_FLOAT_EQ(label->getContentSize().height, 20);  // 3 lines of 10, two gaps of -5
  // The node's box sees the laid-out size at once.
  EXPECT_FLOAT_EQ(label->getBoundingBox().size.height, 20);
}

TEST_F(LabelTest, MissingCharactersAndBrokenUtf8AreSkipped) {
  // The literals are split before the b because a hex escape would otherwise swallow it as another
  // digit. The first holds a valid character the font lacks; the rest hold a stray byte or a
  // sequence cut short.
  const char* texts[] = {"a\xE2\x82\xAC" "b", "a\xFF" "b", "a\xE2\x82" "b", "\xC3" "ab", "ab\xF0\x9F"};
  for (const char* text : texts) {
    Label* label = Label::createWithBMFont(fontPath, text);
    EXPECT_EQ(label->getStringNumLines(), 1) << text;
    // Just the two letters count, 2 x 5. A cut-off sequence must not take the following letter
    // with it, nor leave a gap.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 10) << text;
    EXPECT_EQ(glyphBoxes(label).size(), 2u) << text;
  }
}

TEST_F(LabelTest, ALetterTheFontLacksIsRememberedOnceWhenDrawn) {
  // The list belongs to the class, not to one label, so leftovers from other labels are cleared
  // first.
  Label::forgetMissingCharacters();
  Label* label = Label::createWithBMFont(fontPath, "a\xE2\x82\xAC b \xE2\x82\xAC\nc");
  // Called for its drawing, not its result: visiting the label is what records the missing letter.
  // It occurs twice in the text and is listed once.
  glyphBoxes(label);
  EXPECT_EQ(Label::missingCharacters(), std::vector<uint32_t>{0x20AC});  // spaces and line breaks are no letters
  Label::forgetMissingCharacters();
  label->setString("abc");
  glyphBoxes(label);
  EXPECT_TRUE(Label::missingCharacters().empty());
}

TEST_F(LabelTest, HorizontalAlignmentPlacesEachLineInTheWidth) {
  struct Case {
    TextHAlignment alignment;
    float firstX, secondX;  // "ab" (10 wide) then "abcd" (20 wide) in a width of 40
  } cases[] = {{TextHAlignment::LEFT, 0, 0}, {TextHAlignment::CENTER, 15, 10}, {TextHAlignment::RIGHT, 30, 20}};
  for (const Case& c : cases) {
    Label* label = Label::createWithBMFont(fontPath, "ab\nabcd", c.alignment, 40);
    // The offset is the unused width: nothing for left, half for centre, (40 - 10) / 2 = 15, and
    // the whole for right, 40 - 10 = 30.
    std::vector<Rect> boxes = glyphBoxes(label);
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_FLOAT_EQ(boxes[0].origin.x, c.firstX) << static_cast<int>(c.alignment);
    // The first line has two glyphs, so index 2 is the first glyph of the second line.
    EXPECT_FLOAT_EQ(boxes[2].origin.x, c.secondX) << static_cast<int>(c.alignment);
    // The first line is on top: its glyphs hang 1 below the top of a 20-high box.
    EXPECT_FLOAT_EQ(boxes[0].getMaxY(), 19);
    EXPECT_FLOAT_EQ(boxes[2].getMaxY(), 9);
  }
}

TEST_F(LabelTest, VerticalAlignmentPlacesTheTextInATallerBox) {
  struct Case {
    TextVAlignment alignment;
    float glyphTop;  // 20 high text in a 60 high box; glyphs hang 1 below their line's top
  } cases[] = {{TextVAlignment::TOP, 59}, {TextVAlignment::CENTER, 39}, {TextVAlignment::BOTTOM, 19}};
  // The 60 high box leaves 40 free. Centred, 20 of it lies below the text, whose top is then at 40
  // and its glyphs at 39; at the bottom the text's top is at 20 and the glyphs at 19.
  for (const Case& c : cases) {
    Label* label = Label::createWithBMFont(fontPath, "ab\ncd");
    label->setDimensions(40, 60);
    label->setVerticalAlignment(c.alignment);
    EXPECT_EQ(label->getContentSize(), Size(40, 60));
    std::vector<Rect> boxes = glyphBoxes(label);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_FLOAT_EQ(boxes[0].getMaxY(), c.glyphTop) << static_cast<int>(c.alignment);
  }
}

TEST_F(LabelTest, KerningMovesTheNextGlyph) {
  std::string path = write("kerned.fnt", fontText("kernings count=1\nkerning first=97 second=98 amount=-2\n"));
  Label* label = Label::createWithBMFont(path, "ab");
  std::vector<Rect> boxes = glyphBoxes(label);
  ASSERT_EQ(boxes.size(), 2u);
  // 97 and 98 are a and b. The b would start at 5 and moves back 2 to 3; the label's width shrinks
  // with it, 3 + 5 = 8.
  EXPECT_FLOAT_EQ(boxes[1].origin.x, 3);
  EXPECT_FLOAT_EQ(label->getContentSize().width, 8);
}

TEST_F(LabelTest, BadFontsDrawNothingAndSayWhichFile) {
  struct Case {
    const char* name;
    std::string text;
    const char* expectedInError;
  } cases[] = {
      {"empty.fnt", "", "missing or empty"},
      {"nocommon.fnt", "info face=x\nchar id=97 x=0 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=5\n", "common"},
      {"badheight.fnt", "common lineHeight=ten base=8\n", "lineHeight"},
  };
  for (const auto& c : cases) {
    errors.clear();
    std::string path = write(c.name, c.text);
    // A bad font still gives a label, one that draws nothing, so callers get an object and not
    // null.
    Label* label = Label::createWithBMFont(path, "abc");
    ASSERT_NE(label, nullptr) << c.name;
    EXPECT_TRUE(glyphBoxes(label).empty()) << c.name;
    // Asks for the same bad file a second time. It must fail again without logging again, which
    // the count of one error below checks.
    EXPECT_FALSE(label->setBMFontFilePath(path)) << c.name;
    ASSERT_FALSE(errors.empty()) << c.name;
    EXPECT_NE(errors[0].find(c.name), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.expectedInError), std::string::npos) << errors[0];
    EXPECT_EQ(errors.size(), 1u) << c.name << ": a font is reported once";
  }
  errors.clear();
  Label* missing = Label::createWithBMFont((dir / "absent.fnt").string(), "abc");
  EXPECT_TRUE(glyphBoxes(missing).empty());
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LabelTest, BadLinesAreSkippedAndTheRestOfTheFontWorks) {
  // The extra lines are a glyph whose x is no number, a glyph at x 400 on a 128 wide page, a
  // kerning without a numeric first id, and a page whose path leads out of the font's directory.
  std::string path = write("partly.fnt", fontText("char id=33 x=oops y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=5\n"
                                                  "char id=34 x=400 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=5\n"
                                                  "kerning first=a second=98 amount=1\n"
                                                  "page id=1 file=\"../../secret.png\"\n"));
  // The text uses ids 33 and 34, the two broken glyphs, so only a and b may give quads.
  Label* label = Label::createWithBMFont(path, "ab!\"");
  EXPECT_EQ(glyphBoxes(label).size(), 2u);
  ASSERT_FALSE(errors.empty());
  for (const std::string& e : errors) EXPECT_NE(e.find("partly.fnt"), std::string::npos) << e;
}

TEST_F(LabelTest, TrueTypeLabelsFallBackToTheDefaultFontAndWrap) {
  if (!fs::exists(TrueTypeFont::kDefaultFontPath)) GTEST_SKIP() << "no default TrueType font on this machine";
  Label* label = Label::createWithTTF("Hello", "Comic Sans MS", 20);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getStringNumLines(), 1);
  EXPECT_GT(label->getContentSize().width, 20);
  // Unlike the bitmap labels, with a quad for each glyph, this one-line text is drawn as a single
  // quad.
  EXPECT_EQ(glyphBoxes(label).size(), 1u);

  Label* wrapped = Label::createWithTTF("hello world hello world", "Comic Sans MS", 20, 80);
  // Only a lower bound, since where the lines break depends on the default font found on the
  // machine.
  EXPECT_GE(wrapped->getStringNumLines(), 2);
  EXPECT_FLOAT_EQ(wrapped->getContentSize().width, 80);

  // Drawn white text tinted by the label's colour.
  Scene* scene = Scene::create();
  Label* shown = Label::createWithTTF("MMMM", "Comic Sans MS", 30);
  shown->setColor(Color3B(255, 0, 0));
  shown->setAnchorPoint(Vec2(0, 0));
  scene->addChild(shown);
  Director::getInstance()->runWithScene(scene);
  Director::getInstance()->drawFrame(0);
  Image* image = Director::getInstance()->captureScreen();
  ASSERT_NE(image, nullptr);
  int red = 0, other = 0;
  for (int y = 0; y < image->getHeight(); ++y) {
    for (int x = 0; x < image->getWidth(); ++x) {
      Color4B p = image->getPixel(x, y);
      // Smoothed glyph edges may be darker red, so they count neither as red nor as other.
      // Untinted white text would show in other through its green and blue.
      if (p.r > 128 && p.g == 0 && p.b == 0) ++red;
      if (p.g > 0 || p.b > 0) ++other;
    }
  }
  image->release();
  EXPECT_GT(red, 20);
  EXPECT_EQ(other, 0);

  // A label that outlives the director's shutdown still closes its font safely.
  Label* survivor = Label::createWithTTF("still here", "Comic Sans MS", 12);
  // The extra reference keeps the label alive through the shutdown, so its release happens with
  // the director already down.
  survivor->retain();
  Director::getInstance()->shutdown();
  survivor->release();
  // Starts the director again to show that TrueType labels work after a restart.
  ASSERT_TRUE(Director::getInstance()->initWindow("test", 128, 64, true));
  EXPECT_EQ(Label::createWithTTF("again", "Comic Sans MS", 12)->getStringNumLines(), 1);
}

}  // namespace
