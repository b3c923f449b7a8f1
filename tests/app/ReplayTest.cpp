// A recording handed over with a bug report is outside input: played with --replay, it
// writes nothing but what the command line names, asks for no more than a real session
// produces, leaves no temporary folder behind when refused, and a recording cut short
// is reported as cut.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/RunProgram.h"
#include "engine/Recording.h"

namespace fs = std::filesystem;

namespace {

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Dir = qm_test::FreshTestFolder("replay-test");
    fs::create_directories(m_Dir / "tmp");
    // The replay's temporary save folder is made here, where the test can count them.
    const char* old = std::getenv("TMPDIR");
    m_OldTmp = old ? old : "";
    m_HadTmp = old != nullptr;
    setenv("TMPDIR", (m_Dir / "tmp").c_str(), 1);
    static const std::string digest = engine::digestDataFolder(QM_BUILT_DATA_DIR);
    m_Head = "recording 1\ndata " + digest + "\nseed 7\nnosave save.db\n";
  }
  void TearDown() override {
    if (m_HadTmp) {
      setenv("TMPDIR", m_OldTmp.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    std::error_code ignored;
    fs::remove_all(m_Dir, ignored);
  }

  std::string Write(const std::string& name, const std::string& text) const {
    const fs::path path = m_Dir / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(m_Dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The program as the player starts it, on the built data; its exit code, with what it
  // printed in m_Err.
  int Replay(const std::string& recording, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--replay", recording};
    args.insert(args.end(), more.begin(), more.end());
    return qm_test::RunProgram(args, m_Err);
  }

  int LeftoverFolders() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(m_Dir / "tmp")) {
      if (entry.path().filename().string().rfind("quillmoor-replay-", 0) == 0) ++count;
    }
    return count;
  }

  fs::path m_Dir;
  std::string m_Head;
  std::string m_Err;
  std::string m_OldTmp;
  bool m_HadTmp = false;
};

TEST_F(ReplayTest, ARecordingNeverWritesAFileAndARefusalLeavesNothingBehind) {
  const std::string victim = (m_Dir / "victim.db").string();
  const std::string relativeVictim = "../" + m_Dir.filename().string() + "/victim.db";
  struct Case {
    const char* what;
    std::string body;  // after the header
    int line;          // the line the refusal names
    const char* complaint;
  } cases[] = {
      {"a screenshot over a file elsewhere", "frame 0.016\nscreenshot " + victim + "\nframe 0.016\nended 2\n", 6,
       "would write a file"},
      {"a screenshot by a relative path", "frame 0.016\nscreenshot " + relativeVictim + "\nended 1\n", 6,
       "would write a file"},
      {"frame times in the header", "", 5, "--frame-times"},
      {"a record dump in the header", "", 5, "--dump-record"},
      {"a recording of its own in the header", "", 5, "--record"},
      {"a wait that runs for ever", "wait 10000000\nwait 10000000\nended 0\n", 5, "no part of a recording"},
  };
  const std::string options[] = {"", "", "option --frame-times\noption " + victim + "\n",
                                 "option --dump-record=" + victim + "\n", "option --record\noption " + victim + "\n",
                                 ""};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    Write("victim.db", "the player's progress");
    // The options come before the save lines in a real header; here they follow them.
    const std::string path = Write("bug.replay", m_Head + options[i] + c.body);
    EXPECT_EQ(Replay(path), 2) << m_Err;
    EXPECT_EQ(Read("victim.db"), "the player's progress");
    EXPECT_NE(m_Err.find("bug.replay:" + std::to_string(c.line) + ": "), std::string::npos) << m_Err;
    EXPECT_NE(m_Err.find(c.complaint), std::string::npos) << m_Err;
    EXPECT_EQ(LeftoverFolders(), 0);
  }
}

TEST_F(ReplayTest, ARecordingAsksForNoMoreSaveThanARealSessionHas) {
  // 9 bytes of text asking for gigabytes.
  const std::string path = Write("huge.replay", m_Head + "save big.db 1000000000\nfill 1000000000 00\nend\n");
  EXPECT_EQ(Replay(path), 2);
  EXPECT_NE(m_Err.find("huge.replay:5: "), std::string::npos) << m_Err;
  std::string many = m_Head;
  for (int i = 0; i < 4; ++i) {
    many += "save s" + std::to_string(i) + ".db 2000000\nfill 2000000 00\nend\n";
  }
  EXPECT_EQ(Replay(Write("many.replay", many)), 2);
  EXPECT_NE(m_Err.find("many.replay:11: "), std::string::npos) << m_Err;
  EXPECT_NE(m_Err.find("save files come to more than"), std::string::npos) << m_Err;
  EXPECT_EQ(LeftoverFolders(), 0);
}

TEST_F(ReplayTest, ARecordingOfOtherDataOrWithBadOptionsIsRefusedAtItsLine) {
  std::string other = m_Head;
  other.replace(other.find("data ") + 5, 24, "fnv1a64-0000000000000000");
  EXPECT_EQ(Replay(Write("other.replay", other + "ended 0\n")), 2);
  EXPECT_NE(m_Err.find("other.replay:2: recorded with other data"), std::string::npos) << m_Err;
  EXPECT_EQ(Replay(Write("size.replay", m_Head + "option --lang\noption fr\noption --size\noption 1x1\nended 0\n")), 2);
  EXPECT_NE(m_Err.find("size.replay:7: "), std::string::npos) << m_Err;
  EXPECT_EQ(LeftoverFolders(), 0);
}

TEST_F(ReplayTest, ARecordingRefusedAfterItsFolderIsMadeLeavesNoFolder) {
  // The game's own options are looked at once the save folder is made.
  const std::string path = Write("odd.replay", m_Head + "option --no-such-option\nended 0\n");
  EXPECT_EQ(Replay(path), 2);
  EXPECT_NE(m_Err.find("odd.replay"), std::string::npos) << m_Err;
  EXPECT_NE(m_Err.find("--no-such-option"), std::string::npos) << m_Err;
  EXPECT_EQ(LeftoverFolders(), 0);
}

TEST_F(ReplayTest, ARecordingCutShortIsReportedAsCut) {
  const std::string frames = "frame 0.016\nframe 0.016\nframe 0.016\n";
  EXPECT_EQ(Replay(Write("whole.replay", m_Head + frames + "ended 3\n")), 0) << m_Err;
  EXPECT_EQ(LeftoverFolders(), 0);

  EXPECT_EQ(Replay(Write("cut.replay", m_Head + frames)), 1) << m_Err;
  EXPECT_NE(m_Err.find("cut short"), std::string::npos) << m_Err;
  EXPECT_EQ(LeftoverFolders(), 0);

  // Lines lost in the middle: the closing count does not match.
  EXPECT_EQ(Replay(Write("holed.replay", m_Head + frames + "ended 5\n")), 2) << m_Err;
  EXPECT_NE(m_Err.find("holed.replay:8: "), std::string::npos) << m_Err;
}

}  // namespace
