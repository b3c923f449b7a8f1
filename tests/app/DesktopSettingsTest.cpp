/*
 * Checks that the window settings survive a trip through text and disk, and that unusable input
 * costs no more than a return to the defaults. The first test drives Parse and Format on strings
 * alone. The file tests give Load and Save a path in a folder made afresh for each test, and put a
 * good file, damaged ones, a folder or a pipe there before looking at both the returned settings
 * and what is left on disk.
 */
#include "app/DesktopSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(DesktopSettingsTest, ReadsWhatItWritesAndRefusesAnythingElse) {
  s_DesktopSettings read;
  std::string problem;
  const s_DesktopSettings written{true, 1600, 900};
  ASSERT_TRUE(c_DesktopSettings::Parse(c_DesktopSettings::Format(written), read, problem)) << problem;
  EXPECT_EQ(read, written);
  // One text covers the leeway Parse gives: an indented comment, a blank line, no spaces around
  // the equals sign, a carriage return before the line end, and stray spaces around a value.
  ASSERT_TRUE(c_DesktopSettings::Parse("  # a comment\n\nfullscreen=0\r\nwindow =  800x480 \n", read, problem));
  EXPECT_EQ(read, (s_DesktopSettings{false, 800, 480}));

  const struct {
    const char* text;
    const char* said;
  } bad[] = {
      {"fullscreen = yes\n", "fullscreen is 0 or 1"},
      {"fullscreen = 2\n", "fullscreen is 0 or 1"},
      {"window = 100x100\n", "window is WIDTHxHEIGHT"},
      {"window = 99999999999x720\n", "window is WIDTHxHEIGHT"},
      {"window = -1280x720\n", "window is WIDTHxHEIGHT"},
      {"window = 1280\n", "window is WIDTHxHEIGHT"},
      {"window = 1280x720x3\n", "window is WIDTHxHEIGHT"},
      {"volume = 3\n", "names no setting"},
      {"fullscreen\n", "is not \"name = value\""},
      {"\x01\x02\xff\n", "is not \"name = value\""},
  };
  for (const auto& c : bad) {
    // The settings start at values that none of the bad texts hold, so a parser that stored a
    // field before refusing the line would show up in the comparison below.
    s_DesktopSettings untouched{true, 1024, 768};
    problem.clear();
    EXPECT_FALSE(c_DesktopSettings::Parse(c.text, untouched, problem)) << c.text;
    EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
    EXPECT_EQ(problem.rfind("line 1", 0), 0u) << problem;
    EXPECT_EQ(untouched, (s_DesktopSettings{true, 1024, 768}));
  }
}

class DesktopSettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two runs of the test binary at the same time out of each other's
    // folder.
    m_Dir = std::filesystem::path(QM_TEST_BINARY_DIR) / ("desktop-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_Dir);
    std::filesystem::create_directories(m_Dir);
    m_Path = (m_Dir / "settings.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(m_Dir); }
  void Write(const std::string& text) { std::ofstream(m_Path, std::ios::binary) << text; }
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path m_Dir;
  std::string m_Path;
};

TEST_F(DesktopSettingsFileTest, AMissingFileGivesTheDefaultsAndAGoodOneItsSettings) {
  EXPECT_EQ(c_DesktopSettings::Load(m_Path), s_DesktopSettings{});
  EXPECT_FALSE(std::filesystem::exists(m_Path));
  ASSERT_TRUE(c_DesktopSettings::Save(m_Path, {true, 1920, 1080}));
  EXPECT_EQ(c_DesktopSettings::Load(m_Path), (s_DesktopSettings{true, 1920, 1080}));
}

TEST_F(DesktopSettingsFileTest, EachDamagedFileIsKeptAsideAndReplacedWithTheDefaults) {
  // The last text needs its length of 25: 17 characters of the setting, the zero byte and the 7
  // after it. Without the length the string would end at the zero byte and be a well-formed
  // setting.
  const std::string damages[] = {std::string("fullscreen = maybe\n"), std::string(100000, 'x'),
                                 std::string("window = 1280x720\0garbage", 25)};
  const std::string kept[] = {m_Path + ".damaged", m_Path + ".damaged-2", m_Path + ".damaged-3"};
  for (size_t i = 0; i < std::size(damages); ++i) {
    const std::string& damage = damages[i];
    Write(damage);
    EXPECT_EQ(c_DesktopSettings::Load(m_Path), s_DesktopSettings{});
    // A later damaged file never takes the place of an earlier one.
    for (size_t k = 0; k <= i; ++k) EXPECT_EQ(Read(kept[k]), damages[k]) << kept[k];
    s_DesktopSettings again;
    std::string problem;
    EXPECT_TRUE(c_DesktopSettings::Parse(Read(m_Path), again, problem)) << problem;
    EXPECT_EQ(again, s_DesktopSettings{});
  }
}

TEST_F(DesktopSettingsFileTest, AFolderInThePlaceOfTheFileGivesTheDefaultsAndStays) {
  std::filesystem::create_directories(m_Path);
  EXPECT_EQ(c_DesktopSettings::Load(m_Path), s_DesktopSettings{});
  EXPECT_TRUE(std::filesystem::is_directory(m_Path));
  EXPECT_FALSE(std::filesystem::exists(m_Path + ".damaged"));
}

// A named pipe in the file's place is neither waited on when read nor when the window
// is remembered at the end: the defaults are used and nothing is written.
TEST_F(DesktopSettingsFileTest, APipeInThePlaceOfTheFileIsNeverWaitedOn) {
  ASSERT_EQ(::mkfifo(m_Path.c_str(), 0600), 0);
  EXPECT_EQ(c_DesktopSettings::Load(m_Path), s_DesktopSettings{});
  // Nothing has the other end of the pipe open, so an ordinary blocking open would hang here
  // instead of failing.
  EXPECT_FALSE(c_DesktopSettings::Save(m_Path, {true, 1280, 720}));
  EXPECT_TRUE(std::filesystem::is_fifo(m_Path));
}

}  // namespace
