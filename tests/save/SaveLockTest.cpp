// One game at a time on a save folder: a second game started on the same folder is told
// and plays without saving, so that its older progress never goes over the first one's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "tests/app/RunProgram.h"
#include "save/SaveLock.h"

namespace savetest {
namespace {

class SaveLock : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Dir = qm_test::FreshTestFolder("save-lock-test");
    fs::create_directories(m_Dir / "save");
    // Escape until no menu is left, then once more: the game saves and ends.
    std::ofstream script(m_Dir / "leave.script");
    script << "wait 30\n";
    for (int i = 0; i < 6; ++i) script << "key press back\nwait 5\n";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_Dir, ignored);
  }
  int Run() {
    return qm_test::RunProgram({"--save-dir", (m_Dir / "save").string(), "--scene", "game", "--fixed-dt", "0.016",
                                "--frames", "120", "--script", (m_Dir / "leave.script").string()},
                               m_Err);
  }
  fs::path m_Dir;
  std::string m_Err;
};

TEST_F(SaveLock, ASecondGameOnTheFolderPlaysWithoutSaving) {
  ASSERT_EQ(Run(), 0) << m_Err;  // the first start writes the save, Escape saves it again
  const std::vector<unsigned char> first = ReadFile(m_Dir / "save" / "save.db");
  ASSERT_FALSE(first.empty());

  c_SaveLock other;  // the game that plays on the folder now
  std::string why;
  ASSERT_EQ(other.Acquire((m_Dir / "save").string() + "/", why), c_SaveLock::e_Result::Held) << why;
  Run();
  EXPECT_NE(m_Err.find("another Quillmoor"), std::string::npos) << "the second game says why it does not save";
  EXPECT_NE(m_Err.find("not saving: another Quillmoor"), std::string::npos) << "Escape tried to save: " << m_Err;
  EXPECT_TRUE(ReadFile(m_Dir / "save" / "save.db") == first) << "the second game's Escape saved over the first's";

  other.Release();
  EXPECT_EQ(Run(), 0) << m_Err;
  EXPECT_EQ(m_Err.find("another Quillmoor"), std::string::npos) << "the lock goes with the game that held it";
}

}  // namespace
}  // namespace savetest
