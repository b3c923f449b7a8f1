// Feeds arbitrary bytes as the layout file to the layout check, which reads it with the
// interface's own readers (positions bounded, references looked up).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "interface/LayoutCheck.h"
#include "interface/LayoutValues.h"

namespace fs = std::filesystem;

namespace {
// Set once in LLVMFuzzerInitialize, which libFuzzer runs before the first input; each input then
// rewrites the layout file under it.
std::string g_Root;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
  // The process id keeps fuzzers running side by side from overwriting each other's layout file.
  g_Root = (fs::temp_directory_path() / ("quillmoor-fuzz-layout-" + std::to_string(getpid()))).string();
  fs::create_directories(g_Root + "/scenes");
  fs::create_directories(g_Root + "/fonts");
  std::ofstream(g_Root + "/fonts/font_small.fnt") << "common lineHeight=10\n";
  engine::FileUtils::getInstance()->setResourceRoot(g_Root);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    // Truncation drops the tail of a longer earlier input, and the inner block closes the stream,
    // so the bytes are flushed before CheckLayoutFile runs.
    std::ofstream out(g_Root + "/scenes/interface.data", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  static const std::set<std::string> kFrames = {"menu_button.png", "heart.png", "candle_001.png"};
  std::ostringstream report;
  // The report is discarded: a rejected layout is a normal outcome, and only a crash or sanitizer
  // stop counts.
  CheckLayoutFile("scenes/interface.data", kFrames, report);
  return 0;
}
