// Feeds arbitrary bytes as a map file to the map checks: the one-file check that lists
// what building the map would log, and the check of the maps together. Neither may
// crash or overflow, whatever the sizes and cells say.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "content/MapCheck.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "world/MapCheck.h"

namespace fs = std::filesystem;

namespace {
std::string g_Root;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
  g_Root = (fs::temp_directory_path() / ("quillmoor-fuzz-map-" + std::to_string(getpid()))).string();
  fs::create_directories(g_Root + "/scenes/maps");
  engine::FileUtils::getInstance()->setResourceRoot(g_Root);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(g_Root + "/scenes/maps/fuzz.data", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::ostringstream report;
  CheckMapFile("fuzz", report);
  RunMapCheck(report);
  return 0;
}
