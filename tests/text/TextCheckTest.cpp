/*
 * Tests the check of the game's text table, and the fonts found for Japanese, Korean, Chinese and
 * Thai. The table tests write a small text.data into a scratch data directory, point FileUtils at
 * it, run RunTextCheck and compare its report and fault count. The font test asks the machine's
 * installed fonts, so its result depends on where it runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/TextCheck.h"
#include "engine/BitmapFont.h"
#include "engine/FileUtils.h"
#include "engine/PlatformFont.h"
#include "engine/TrueTypeFont.h"

namespace fs = std::filesystem;

namespace {

TEST(TextPlaceholders, ReadsPrintfConversionsInOrder) {
  struct Case {
    const char* text;
    std::vector<char> want;
  } cases[] = {
      {"no placeholder", {}},
      {"%s found %d", {'s', 'd'}},
      {"%i and %d print the same", {'d', 'd'}},
      {"%.1f%% done", {'f'}},
      {"100%% sure", {}},
      {"%-3d|%05.2f|%ld", {'d', 'f', 'd'}},
      {"ends with %", {}},
      {"%2$s is not read as a width", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(TextPlaceholders(c.text), c.want) << c.text;
}

// A text table beside the built fonts, checked as --check-data does.
class TextCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at once out of each other's directory.
    m_Dir = fs::temp_directory_path() / ("qm-textcheck-" + std::to_string(::getpid()));
    fs::create_directories(m_Dir / "scenes");
    fs::create_directory_symlink(fs::path(QM_BUILT_DATA_DIR) / "fonts", m_Dir / "fonts");
  }
  void TearDown() override {
    engine::BitmapFont::purgeCache();
    fs::remove_all(m_Dir);
  }
  std::string Check(const std::string& languages, int* faults) {
    // The stream is a temporary, closed at the end of this statement, so the whole table is
    // written before the check reads it.
    std::ofstream(m_Dir / "scenes/text.data") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root>" << languages
                                              << "</root>";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string previous = files->getResourceRoot();
    files->setResourceRoot(m_Dir.string());
    engine::BitmapFont::purgeCache();
    std::ostringstream report;
    *faults = RunTextCheck(report);
    // FileUtils is shared by the whole process, so later tests need the old root back.
    files->setResourceRoot(previous);
    return report.str();
  }
  fs::path m_Dir;
};

TEST_F(TextCheckTest, CompleteTranslationsPass) {
  int faults = -1;
  const std::string report = Check(
      "<english><t id=\"a\" text=\"%s found %d\"/><t id=\"b\" text=\"Hello\"/></english>"
      "<polish><t id=\"a\" text=\"%s znalazł %d\"/><t id=\"b\" text=\"Cześć, żółw\"/></polish>"
      "<russian><t id=\"a\" text=\"%s нашёл %d\"/><t id=\"b\" text=\"Привет\"/></russian>",
      &faults);
  EXPECT_EQ(faults, 0) << report;
}

// German gives two faults, Spanish two and klingon one. German's "a" has the English letters in
// another order, so order counts. Klingon's "a" lacks the placeholders too, yet only the unknown
// language is counted.
TEST_F(TextCheckTest, NamesEveryKindOfFaultWithItsLanguageAndKey) {
  int faults = 0;
  const std::string report = Check(
      "<english><t id=\"a\" text=\"%s found %d\"/><t id=\"b\" text=\"Hello\"/></english>"
      "<german><t id=\"a\" text=\"%d fand %s\"/></german>"
      "<spanish><t id=\"a\" text=\"%s encontró %d\"/><t id=\"b\" text=\"Hola \xE2\x98\x83\"/>"
      "<t id=\"c\" text=\"de más\"/></spanish>"
      "<klingon><t id=\"a\" text=\"x\"/></klingon>",
      &faults);
  const char* expected[] = {
      "scenes/text.data: german: text \"b\" is missing (the English has it)",
      "scenes/text.data: german: text \"a\" has placeholders %d %s where the English has %s %d",
      "scenes/text.data: spanish: text \"b\" uses \"\xE2\x98\x83\" (U+2603), which a bitmap font lacks",
      "scenes/text.data: spanish: text \"c\" has no English text",
      "scenes/text.data: klingon: no language the game speaks is called so",
  };
  // Each line is looked for on its own, in no fixed order; the exact count below rules out further
  // faults.
  for (const char* line : expected) EXPECT_NE(report.find(line), std::string::npos) << line << "\nin:\n" << report;
  EXPECT_EQ(faults, 5) << report;
}

TEST(PlatformFont, JapaneseKoreanChineseAndThaiFindAFaceWithTheirLetters) {
  struct Case {
    engine::Language language;
    uint32_t letter;
  } cases[] = {
      {engine::Language::Japanese, 0x3042},  // あ
      {engine::Language::Korean, 0xD55C},    // 한
      {engine::Language::Chinese, 0x4E2D},   // 中
      {engine::Language::Thai, 0x0E01},      // ก
  };
  for (const Case& c : cases) {
    const engine::PlatformFontFace face = engine::findPlatformFont("Comic Sans MS", c.language);
    // Going on to the next language lets one run name each missing font.
    if (face.path.empty()) {
      ADD_FAILURE() << "no installed font for " << engine::fontLanguageTag(c.language)
                    << " (scripts/setup installs fonts-wqy-zenhei and fonts-tlwg-loma-ttf)";
      continue;
    }
    engine::TrueTypeFont* font = engine::TrueTypeFont::getOrLoadFor("Comic Sans MS", 22, c.language);
    ASSERT_NE(font, nullptr) << face.path;
    EXPECT_TRUE(font->hasGlyph(c.letter)) << face.path;
  }
  // A language the default font draws needs no face of its own.
  EXPECT_FALSE(engine::TrueTypeFont::hasFaceFor(engine::Language::French));
}

}  // namespace
