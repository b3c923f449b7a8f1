/*
 * Checks PNG bytes in memory and, where libpng is built in, decodes them into the caller's pixels.
 * readPngInfo walks the chunks and reports the size and whether the layout is plain RGBA, the one
 * layout decodePngInPlace accepts. During a decode one s_Source carries both the read position and
 * the error text through libpng's callbacks, and a failure jumps back into decodeRows, which frees
 * libpng's structures and returns false.
 */
#include "engine/PngReader.h"

#include <array>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#if defined(QM_HAVE_LIBPNG)
#include <png.h>
#endif

namespace engine {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint32_t kLargestSide = 16384;  // as Image::create

uint32_t crc32Of(const uint8_t* data, size_t size) {
  // Built on the first call, one entry per byte value. For n = 128, seven shifts bring c to 1 and
  // the eighth step gives 0xEDB88320.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

uint32_t bigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

bool looksLikePng(const char* bytes, size_t size) {
  return bytes && size >= sizeof kSignature && std::memcmp(bytes, kSignature, sizeof kSignature) == 0;
}

bool readPngInfo(const char* bytes, size_t size, PngInfo& info, std::string& error) {
  if (!looksLikePng(bytes, size)) {
    error = "not a PNG file";
    return false;
  }
  const auto* p = reinterpret_cast<const uint8_t*>(bytes);
  size_t at = sizeof kSignature;
  bool first = true;
  while (at < size) {
    // An empty chunk takes 12 bytes: length, type and checksum, 4 each. This test also keeps the
    // subtraction in the next one from wrapping.
    if (size - at < 12) {
      error = "cut short inside the chunk at byte " + std::to_string(at);
      return false;
    }
    const uint32_t length = bigEndian32(p + at);
    if (length > size - at - 12) {
      error = "cut short: the chunk at byte " + std::to_string(at) + " reaches past the end of the file";
      return false;
    }
    const uint8_t* type = p + at + 4;
    const std::string name(reinterpret_cast<const char*>(type), 4);
    // A damaged ancillary chunk (a lower-case first letter) is skipped by the decoder; a
    // damaged critical one makes the picture unreadable.
    const bool critical = (type[0] & 0x20) == 0;
    // The checksum covers the type and the data, but not the length.
    if (critical && crc32Of(type, 4 + size_t{length}) != bigEndian32(type + 4 + length)) {
      error = "damaged: the checksum of its '" + name + "' chunk at byte " + std::to_string(at) + " is wrong";
      return false;
    }
    if (first) {
      // A length of 13 guarantees the bytes read below, up to header[12].
      if (name != "IHDR" || length != 13) {
        error = "damaged: it does not begin with its header (IHDR)";
        return false;
      }
      const uint8_t* header = type + 4;
      const uint32_t w = bigEndian32(header), h = bigEndian32(header + 4);
      if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide) {
        error = "a picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels cannot be made";
        return false;
      }
      // Filled before the later chunks are checked, so info can be set even when the result is
      // false.
      info.width = static_cast<int>(w);
      info.height = static_cast<int>(h);
      // Bit depth 8, colour type 6 (RGBA), no interlacing.
      info.plainRgba = header[8] == 8 && header[9] == 6 && header[12] == 0;
      first = false;
    }
    if (name == "IEND") return true;
    // The header chunk starts at 8 and holds 13 bytes, so the next one starts at 8 + 12 + 13 = 33.
    at += 12 + size_t{length};
  }
  error = "cut short: it has no end (IEND)";
  return false;
}

#if defined(QM_HAVE_LIBPNG)

namespace {

struct s_Source {
  const uint8_t* data;
  size_t size;
  size_t at;
  char message[200];
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<s_Source*>(png_get_io_ptr(png));
  // The position never passes the size, so the subtraction cannot wrap. png_error does not return,
  // so the copy runs only with enough bytes left.
  if (count > source->size - source->at) png_error(png, "the file ends inside its picture");
  std::memcpy(out, source->data + source->at, count);
  source->at += count;
}

// libpng's error handler must not return. The text is copied first, cut to 199 characters, because
// the jump abandons libpng's frames.
[[noreturn]] void onError(png_structp png, png_const_charp message) {
  auto* source = static_cast<s_Source*>(png_get_error_ptr(png));
  std::snprintf(source->message, sizeof source->message, "%s", message);
  std::longjmp(png_jmpbuf(png), 1);
}

void onWarning(png_structp, png_const_charp) {}

// Plain C on purpose: nothing between setjmp and a longjmp out of libpng has a destructor.
bool decodeRows(s_Source& source, uint32_t* words, int pitch) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, onError, onWarning);
  if (!png) {
    std::snprintf(source.message, sizeof source.message, "libpng cannot start");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // Volatile keeps the value defined when a longjmp returns to the setjmp below.
  volatile bool ok = false;
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &source, readBytes);
    png_read_info(png, info);
    // Refuses other layouts before a pixel is written, since the loop below counts on 4 bytes per
    // pixel and a single pass.
    if (png_get_bit_depth(png, info) != 8 || png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB_ALPHA ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
      png_error(png, "not 8-bit RGBA rows");
    }
    // R G B A bytes become B G R A: the 0xAARRGGBB words of a little-endian machine.
    png_set_bgr(png);
    png_read_update_info(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    auto* row = reinterpret_cast<uint8_t*>(words);
    for (png_uint_32 y = 0; y < height; ++y, row += pitch) png_read_row(png, row, nullptr);
    // Reads on to IEND, so a file that breaks off after its last row still fails, with the rows
    // already written.
    png_read_end(png, nullptr);
    ok = true;
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return ok;
}

}  // namespace

bool canDecodePngInPlace() { return std::endian::native == std::endian::little; }

// The buffer must hold every row at this pitch, which is in bytes. After a failure it may be
// partly overwritten.
bool decodePngInPlace(const char* bytes, size_t size, uint32_t* words, int pitch, std::string& error) {
  if (!canDecodePngInPlace()) {
    error = "this build does not decode pictures in place";
    return false;
  }
  s_Source source{reinterpret_cast<const uint8_t*>(bytes), size, 0, {}};
  if (decodeRows(source, words, pitch)) return true;
  error = source.message;
  return false;
}

#else

bool canDecodePngInPlace() { return false; }

bool decodePngInPlace(const char*, size_t, uint32_t*, int, std::string& error) {
  error = "this build does not decode pictures in place";
  return false;
}

#endif

}  // namespace engine
