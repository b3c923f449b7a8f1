/*
 * Checks file reading and writing against real files and Linux device nodes, with no fakes in
 * between. Writes must report failure through their return value, reads must give back the same
 * bytes, and refused paths must leave the output empty with an error naming the path and the
 * reason. Files go in subfolders of the test build directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"

#include <sys/stat.h>

namespace {

using engine::FileUtils;

TEST(FileUtilsTest, WritingReportsAFullDiskAsAFailure) {
  // A short write sits in the stream's buffer until it is closed: the device being full
  // shows only then.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  EXPECT_FALSE(FileUtils::getInstance()->writeDataToFile({'s', 'a', 'v', 'e'}, "/dev/full"));
}

TEST(FileUtilsTest, WrittenDataReadsBack) {
  std::filesystem::path dir = std::filesystem::path(QM_TEST_BINARY_DIR) / "file_utils";
  std::filesystem::create_directories(dir);
  std::string path = (dir / "data.bin").string();
  // The zero byte in the middle shows that length, not a terminator, decides how much is written
  // and read.
  std::vector<char> data = {'a', '\0', 'b'};
  ASSERT_TRUE(FileUtils::getInstance()->writeDataToFile(data, path));
  EXPECT_EQ(FileUtils::getInstance()->getDataFromFile(path), data);
  // The folder "missing" is never created, so the file cannot be opened.
  EXPECT_FALSE(FileUtils::getInstance()->writeDataToFile(data, (dir / "missing" / "data.bin").string()));
}

TEST(FileUtilsTest, OnlyRegularFilesOfABoundedSizeAreRead) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(QM_TEST_BINARY_DIR) / "file_utils_refused";
  // Leftovers of an aborted run must go first, because mkfifo fails when the name already exists.
  fs::remove_all(dir);
  fs::create_directories(dir / "folder.data");
  {
    std::ofstream big(dir / "huge.data", std::ios::binary);
  }
  // Sparse: it takes no room on the disk, but says it holds 65 MB.
  fs::resize_file(dir / "huge.data", static_cast<uintmax_t>(FileUtils::kMaxFileSize) + 1024 * 1024);
  // Nobody writes to this pipe, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo((dir / "pipe.data").c_str(), 0600), 0);
  struct Case {
    std::string path, says;
  } cases[] = {
      {(dir / "folder.data").string(), "is a folder"},
      {(dir / "huge.data").string(), "more than the 64 MB"},
      {(dir / "pipe.data").string(), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {(dir / "missing.data").string(), "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Starts non-empty so that the check below proves a failed read clears the caller's buffer.
    std::vector<char> data = {'x'};
    std::string error;
    EXPECT_FALSE(FileUtils::getInstance()->readFile(c.path, data, error));
    EXPECT_TRUE(data.empty());
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_TRUE(FileUtils::getInstance()->getDataFromFile(c.path).empty());
  }
  std::vector<char> data;
  std::string error;
  {
    std::ofstream empty(dir / "empty.data", std::ios::binary);
  }
  // An empty file is a success with no data; only the return value tells it apart from a refusal.
  EXPECT_TRUE(FileUtils::getInstance()->readFile((dir / "empty.data").string(), data, error)) << error;
  EXPECT_TRUE(data.empty());
  fs::remove_all(dir);
}

}  // namespace
