// The command line is outside input: numbers that do not fit are refused rather than
// wrapped, and a file the program is told to write is never waited on (a named pipe)
// nor written through when it is not a regular file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/RunProgram.h"

namespace fs = std::filesystem;

namespace {

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Dir = qm_test::FreshTestFolder("command-line-test");
    fs::create_directories(m_Dir / "save");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_Dir, ignored);
  }
  int Run(std::vector<std::string> more) {
    std::vector<std::string> args = {"--save-dir", (m_Dir / "save").string()};
    args.insert(args.end(), more.begin(), more.end());
    return qm_test::RunProgram(args, m_Err);
  }
  fs::path m_Dir;
  std::string m_Err;
};

TEST_F(CommandLineTest, NumbersThatDoNotFitAreRefused) {
  const std::vector<std::string> cases[] = {
      {"--start", "beginning:99999999999,1"},
      {"--start", "beginning:1,4294967311"},
      {"--start", "beginning:+3,4"},
      {"--start", "beginning:3,4 "},
      {"--preview-map", "empty", "--at", "99999999999,1"},
      {"--survey-credit", "4294967297"},
      {"--scene", "game", "--menu", "detailitem:99999999999"},
      {"--clock", "99999"},
      {"--clock", "1e3"},
  };
  for (const std::vector<std::string>& c : cases) {
    SCOPED_TRACE(c[0] + " " + c[1]);
    EXPECT_EQ(Run(c), 2) << m_Err;
    EXPECT_NE(m_Err.find(c[c.size() - 1]), std::string::npos) << "the refusal names the value: " << m_Err;
  }
}

TEST_F(CommandLineTest, AFileToWriteThatIsAPipeOrAFolderIsRefusedWithoutWaiting) {
  const std::string pipe = (m_Dir / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = (m_Dir / "folder").string();
  fs::create_directories(folder);
  for (const std::string& target : {pipe, folder}) {
    for (const char* option : {"--frame-times", "--record", "--dump-record", "--screenshot"}) {
      SCOPED_TRACE(std::string(option) + " " + target);
      EXPECT_EQ(Run({"--scene", "test", "--frames", "2", option, target}), 1) << m_Err;
      EXPECT_NE(m_Err.find(target), std::string::npos) << m_Err;
    }
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
