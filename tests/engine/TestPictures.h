// Small pictures the engine's tests draw and read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace enginetest {

// An 8x8 picture whose column x has red 30 * x and row y green 30 * y, blue as given;
// with a clear corner, its bottom-right quarter is half clear.
inline engine::Image* GradientPage(uint8_t blue, bool halfClearCorner) {
  engine::Image* page = engine::Image::create(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      uint8_t* p = page->getData().data() + (y * 8 + x) * 4;
      p[0] = static_cast<uint8_t>(30 * x);
      p[1] = static_cast<uint8_t>(30 * y);
      p[2] = blue;
      p[3] = halfClearCorner && x >= 4 && y >= 4 ? 128 : 255;
    }
  }
  return page;
}

// A small headless window, a folder of the test's own holding "page.png" (a gradient
// page), and the errors the engine logs meanwhile.
class PageFolderTest : public ::testing::Test {
 protected:
  static constexpr int kW = 32, kH = 32;
  void MakePageFolder(const char* folder, uint8_t blue, bool halfClearCorner) {
    ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", kW, kH, true));
    dir = std::filesystem::path(QM_TEST_BINARY_DIR) / folder /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(GradientPage(blue, halfClearCorner)->saveToPNG((dir / "page.png").string()));
    previousSink = engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Error) errors.push_back(line);
    });
  }
  void TearDown() override {
    engine::setLogSink(previousSink);
    engine::Director::getInstance()->shutdown();
  }
  std::filesystem::path dir;
  std::vector<std::string> errors;
  engine::LogSink previousSink;
};

}  // namespace enginetest
