// Feeds arbitrary bytes to the atlas reader the game and the content check share, then
// keeps the frames that fit a texture as the loader does: any atlas is read or refused
// with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/SpriteFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::AtlasContents atlas;
  std::vector<std::string> problems;
  const bool read = engine::readAtlas("res/fuzz.plist", reinterpret_cast<const char*>(data), size, atlas, problems);
  if (!read && problems.empty()) __builtin_trap();
  if (read) {
    if (atlas.texturePath.rfind("res/", 0) != 0 || atlas.texturePath.find("..") != std::string::npos) __builtin_trap();
    engine::dropFramesOutside("res/fuzz.plist", 2048, 2048, atlas, problems);
    for (const engine::AtlasFrame& frame : atlas.frames) {
      if (frame.rect.origin.x < 0 || frame.rect.origin.y < 0) __builtin_trap();
    }
  }
  return 0;
}
