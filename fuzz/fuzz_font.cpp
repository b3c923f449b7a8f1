// Feeds arbitrary text to the bitmap-font reader the game and the content check share,
// then drops the glyphs beyond their pages as the loader does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::BitmapFont::Description font;
  std::vector<std::string> problems;
  if (!engine::BitmapFont::readFont(text, "fonts/", "fonts/fuzz.fnt", font, problems)) {
    if (problems.empty()) __builtin_trap();
    return 0;
  }
  if (font.lineHeight <= 0) __builtin_trap();
  std::vector<std::pair<int, int>> pages(font.pages.size(), {256, 256});
  engine::BitmapFont::dropGlyphsOutside("fonts/fuzz.fnt", pages, font, problems);
  for (const auto& [id, glyph] : font.glyphs) {
    const size_t page = static_cast<size_t>(glyph.page);
    if (page < pages.size() && (glyph.x + glyph.width > 256 || glyph.y + glyph.height > 256)) __builtin_trap();
  }
  return 0;
}
