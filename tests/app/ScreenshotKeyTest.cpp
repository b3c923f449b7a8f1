// F12 as the program handles it: the picture goes into the save folder, never into the
// folder the program was started from (under `make run`, the repository), and the log
// names the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(ScreenshotKey, F12SavesIntoTheSaveFolderAndSaysWhere) {
  const fs::path base = fs::path(QM_TEST_BINARY_DIR) / "screenshot-key";
  fs::remove_all(base);
  fs::create_directories(base / "started-here");
  std::ofstream(base / "input.script") << "wait 10\nkey press f12\nwait 5\nquit\n";
  const std::string command = "cd '" + (base / "started-here").string() +
                              "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + QM_GAME_BINARY +
                              "' --headless --fixed-dt 0.016 --data '" + QM_BUILT_DATA_DIR + "' --save-dir '" +
                              (base / "save").string() + "' --script ../input.script > ../log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::stringstream log;
  log << std::ifstream(base / "log").rdbuf();

  EXPECT_TRUE(fs::is_empty(base / "started-here")) << "nothing is left where the program was started";
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(base / "save")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".png") continue;
    ++pictures;
    EXPECT_EQ(name.rfind("quillmoor-", 0), 0u) << name;
    EXPECT_GT(fs::file_size(entry.path()), 1000u) << name;
    EXPECT_NE(log.str().find("screenshot saved to " + entry.path().string()), std::string::npos) << log.str();
  }
  EXPECT_EQ(pictures, 1) << log.str();
}

}  // namespace
