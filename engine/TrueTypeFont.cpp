/*
 * Loads TrueType fonts by path and whole point size, and measures and draws text with them. Loaded
 * fonts sit in one shared cache, which also remembers files that failed to open. The cache and a
 * count of open fonts together decide when SDL_ttf stops: a purge stops it at once if no font is
 * left open, otherwise the destructor of the last open font does.
 */
#include "engine/TrueTypeFont.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// SDL_ttf stays started while any font is open, even past a purge of the cache.
int g_openFonts = 0;
// Set by a purge that leaves fonts open, and cleared by a load that misses the cache, since
// SDL_ttf is then needed again.
bool g_quitPending = false;

std::map<std::pair<std::string, int>, TrueTypeFont*>& fontCache() {
  static std::map<std::pair<std::string, int>, TrueTypeFont*> cache;
  return cache;
}

// The suffix test is case-sensitive, and the length check keeps size() - 4 from wrapping round.
// Opening the file proves only that it can be read, not that it holds a font.
bool isReadableTtf(const std::string& name) {
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ttf") != 0) return false;
  SDL_RWops* rw = SDL_RWFromFile(name.c_str(), "rb");
  if (!rw) return false;
  SDL_RWclose(rw);
  return true;
}

}  // namespace

TrueTypeFont* TrueTypeFont::getOrLoad(const std::string& fontName, float size) {
  // Sizes are rounded before the lookup, so 11.6 and 12.4 share the 12-point font, while 0.4
  // becomes 0 and is refused.
  int points = static_cast<int>(std::lround(size));
  if (points <= 0 || points > 1000) {
    logError("font '%s': size %g is not usable", fontName.c_str(), static_cast<double>(size));
    return nullptr;
  }
  // The key uses the resolved path, so all names that fall back share one entry per size.
  std::string path = isReadableTtf(fontName) ? fontName : std::string(kDefaultFontPath);
  auto key = std::make_pair(path, points);
  auto& cache = fontCache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  g_quitPending = false;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    logError("cannot start the TrueType renderer: %s", TTF_GetError());
    return nullptr;
  }
  TTF_Font* ttf = TTF_OpenFont(path.c_str(), points);
  TrueTypeFont* font = nullptr;
  if (!ttf) {
    logError("font '%s' (for '%s'): cannot be opened: %s", path.c_str(), fontName.c_str(), TTF_GetError());
  } else {
    font = new TrueTypeFont();
    font->m_font = ttf;
    ++g_openFonts;
  }
  cache[key] = font;  // a failure is remembered so that it is reported once
  return font;
}

void TrueTypeFont::purgeCache() {
  std::map<std::pair<std::string, int>, TrueTypeFont*> cache;
  // Emptying the shared map first means no released font can still be found in it. Fonts retained
  // elsewhere survive and keep g_openFonts above zero.
  cache.swap(fontCache());
  for (auto& entry : cache) {
    if (entry.second) entry.second->release();
  }
  if (g_openFonts > 0) {
    g_quitPending = true;
  } else if (TTF_WasInit()) {
    TTF_Quit();
  }
}

TrueTypeFont::~TrueTypeFont() {
  if (!m_font) return;
  TTF_CloseFont(m_font);
  if (--g_openFonts == 0 && g_quitPending && TTF_WasInit()) {
    g_quitPending = false;
    TTF_Quit();
  }
}

float TrueTypeFont::getLineHeight() const { return static_cast<float>(TTF_FontLineSkip(m_font)); }

bool TrueTypeFont::hasGlyph(uint32_t codepoint) const { return TTF_GlyphIsProvided32(m_font, codepoint) != 0; }

float TrueTypeFont::getAdvance(uint32_t codepoint) const {
  int advance = 0;
  if (!hasGlyph(codepoint) || TTF_GlyphMetrics32(m_font, codepoint, nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
    return 0;
  }
  return static_cast<float>(advance);
}

float TrueTypeFont::measure(const std::string& utf8) const {
  int w = 0, h = 0;
  if (utf8.empty() || TTF_SizeUTF8(m_font, utf8.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

Image* TrueTypeFont::renderLine(const std::string& utf8) const {
  if (utf8.empty()) return nullptr;
  SDL_Surface* drawn = TTF_RenderUTF8_Blended(m_font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!drawn) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (!rgba) return nullptr;
  Image* image = Image::create(rgba->w, rgba->h);
  if (image) {
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
      // Rows are copied one at a time because a surface's pitch may be larger than width * 4,
      // while the image is packed without gaps.
      std::memcpy(image->getData().data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                  static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                  static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace engine
