#pragma once
// The real program run inside the test, headless on the built data, as a player starts
// it from the command line; and a folder of the test's own for what the run writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Program.h"

namespace qm_test {

// The exit code of `quillmoor --headless --data BUILT args...`; what the run printed on
// its error output goes to `printed`.
inline int RunProgram(std::vector<std::string> args, std::string& printed) {
  args.insert(args.begin(), {"quillmoor", "--headless", "--data", QM_BUILT_DATA_DIR});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ::testing::internal::CaptureStderr();
  const int code = RunQuillmoor(static_cast<int>(argv.size()), argv.data());
  printed = ::testing::internal::GetCapturedStderr();
  return code;
}

// An empty folder named after the running test, under the test binary's GROUP folder.
inline std::filesystem::path FreshTestFolder(const char* group) {
  const std::filesystem::path dir = std::filesystem::path(QM_TEST_BINARY_DIR) / group /
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace qm_test
