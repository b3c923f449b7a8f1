#pragma once
// PNG files as pictures are kept until they are drawn: what the header says, whether the
// file is whole, and (where the build has libpng) decoding 8-bit RGBA rows straight into
// a texture's own pixels.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct PngInfo {
  int width = 0, height = 0;
  // 8 bits each of red, green, blue and alpha, rows not interlaced: the pixels are the
  // file's own bytes, which decodePngInPlace writes as they are.
  bool plainRgba = false;
};

// Whether the bytes begin as a PNG file does.
bool looksLikePng(const char* bytes, size_t size);

// The header of a PNG, once every chunk of the file is whole: its length inside the
// file, the checksum of each critical chunk right, IHDR first, IEND reached. False with
// the reason otherwise.
bool readPngInfo(const char* bytes, size_t size, PngInfo& info, std::string& error);

// Whether this build decodes plain RGBA PNGs in place (the browser build does not).
bool canDecodePngInPlace();

// Decodes a PNG whose info says plainRgba into `words`: 0xAARRGGBB, its rows from the
// top, `pitch` bytes apart. False with the reason when it cannot be read to its end.
bool decodePngInPlace(const char* bytes, size_t size, uint32_t* words, int pitch, std::string& error);

}  // namespace engine
