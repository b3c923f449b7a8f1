// Feeds arbitrary bytes to the PNG checks a picture file passes when it is read, and
// decodes what passes into a texture's worth of words as its first draw would: any file
// is read or refused with a reason, never a crash or a write outside the picture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/PngReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  engine::PngInfo info;
  std::string error;
  if (!engine::readPngInfo(bytes, size, info, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (info.width < 1 || info.height < 1 || info.width > 16384 || info.height > 16384) __builtin_trap();
  // Pictures of up to a million pixels are decoded (larger ones only cost the fuzzer time).
  if (!info.plainRgba || static_cast<size_t>(info.width) * static_cast<size_t>(info.height) > (1u << 20)) return 0;
  std::vector<uint32_t> words(static_cast<size_t>(info.width) * static_cast<size_t>(info.height));
  if (!engine::decodePngInPlace(bytes, size, words.data(), info.width * 4, error) && error.empty()) __builtin_trap();
  return 0;
}
