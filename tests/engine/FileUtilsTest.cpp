#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"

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
  std::vector<char> data = {'a', '\0', 'b'};
  ASSERT_TRUE(FileUtils::getInstance()->writeDataToFile(data, path));
  EXPECT_EQ(FileUtils::getInstance()->getDataFromFile(path), data);
  EXPECT_FALSE(FileUtils::getInstance()->writeDataToFile(data, (dir / "missing" / "data.bin").string()));
}

}  // namespace
