/*
 * Opens fonts through SDL_ttf, then measures and draws text with them. getOrLoadFor turns a name
 * into a face, either a font file or a family resolved for a language, and caches the result by
 * face and point size. The cache owns a reference to its fonts, while a count of open fonts and a
 * pending flag put off stopping SDL_ttf until the last one closes. renderLine hands its result on
 * as an Image.
 */
#include "engine/TrueTypeFont.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "engine/Log.h"
#include "engine/PlatformFont.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// SDL_ttf stays started while any font is open, even past a purge of the cache.
int g_openFonts = 0;
// Set when a purge leaves fonts open. The last destructor then stops SDL_ttf, unless a new load
// clears the flag first.
bool g_quitPending = false;

// Keyed by the face (file and index in a collection) and the size in points.
using FontKey = std::pair<std::pair<std::string, int>, int>;

// A null value is a valid entry: that face and size failed to open.
std::map<FontKey, TrueTypeFont*>& fontCache() {
  static std::map<FontKey, TrueTypeFont*> cache;
  return cache;
}

// The length test keeps the subtraction from wrapping on short names. Case counts, so "A.TTF" does
// not end in ".ttf".
bool hasSuffix(const std::string& name, const char* suffix) {
  size_t n = std::strlen(suffix);
  return name.size() >= n && name.compare(name.size() - n, n, suffix) == 0;
}

bool isReadableFontFile(const std::string& name) {
  // Checked first, so a family name never reaches the file system. Only opening is tested here; a
  // file that is not a font fails later, in TTF_OpenFontIndex.
  if (!hasSuffix(name, ".ttf") && !hasSuffix(name, ".ttc") && !hasSuffix(name, ".otf")) return false;
  SDL_RWops* rw = SDL_RWFromFile(name.c_str(), "rb");
  if (!rw) return false;
  SDL_RWclose(rw);
  return true;
}

// A family name is looked up once per language. Only the languages whose letters the
// default font lacks go to the desktop's fonts; every other text keeps the default
// font, so that it looks the same on every machine.
PlatformFontFace resolveFamily(const std::string& family, Language language) {
  // purgeCache leaves this table alone, so a family keeps its face for the whole run and the
  // messages below appear once per family and language.
  static std::map<std::pair<std::string, int>, PlatformFontFace> resolved;
  auto key = std::make_pair(family, static_cast<int>(language));
  if (auto it = resolved.find(key); it != resolved.end()) return it->second;
  const bool ownScript = language == Language::Japanese || language == Language::Korean ||
                         language == Language::Chinese || language == Language::Thai;
  PlatformFontFace face;
  if (ownScript) face = findPlatformFont(family, language);
  if (face.path.empty()) {
    if (ownScript) {
      logError("no installed font draws the letters of '%s' (asked for '%s'); texts fall back to %s",
               fontLanguageTag(language), family.c_str(), TrueTypeFont::kDefaultFontPath);
    }
    face.path = TrueTypeFont::kDefaultFontPath;
    face.index = 0;
  } else {
    logInfo("font '%s' for '%s': %s", family.c_str(), fontLanguageTag(language), face.path.c_str());
  }
  resolved[key] = face;
  return face;
}

}  // namespace

TrueTypeFont* TrueTypeFont::getOrLoad(const std::string& fontName, float size) {
  return getOrLoadFor(fontName, size, Device::getCurrentLanguage());
}

bool TrueTypeFont::hasFaceFor(Language language) {
  // Compares text, as path is a std::string. For languages other than the four in resolveFamily
  // the answer is always false, since they get the default path.
  return resolveFamily("", language).path != kDefaultFontPath;
}

TrueTypeFont* TrueTypeFont::getOrLoadFor(const std::string& fontName, float size, Language language) {
  // Rounding makes close sizes share a font: 23.6 and 24.2 both become 24. A size of 0.4 becomes 0
  // and is refused.
  int points = static_cast<int>(std::lround(size));
  if (points <= 0 || points > 1000) {
    logError("font '%s': size %g is not usable", fontName.c_str(), static_cast<double>(size));
    return nullptr;
  }
  PlatformFontFace face;
  if (isReadableFontFile(fontName)) {
    face.path = fontName;
  } else {
    face = resolveFamily(fontName, language);
  }
  const std::string& path = face.path;
  auto key = std::make_pair(std::make_pair(path, face.index), points);
  auto& cache = fontCache();
  // This may return null without a message, for a failure already reported.
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // A font is wanted again, so a quit left over from an earlier purge must not stop SDL_ttf when
  // the old fonts close.
  g_quitPending = false;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    logError("cannot start the TrueType renderer: %s", TTF_GetError());
    return nullptr;
  }
  TTF_Font* ttf = TTF_OpenFontIndex(path.c_str(), points, face.index);
  TrueTypeFont* font = nullptr;
  if (!ttf) {
    logError("font '%s' (for '%s'): cannot be opened: %s", path.c_str(), fontName.c_str(), TTF_GetError());
  } else {
    // Not autoreleased: the first reference belongs to the cache and is given up in purgeCache, so
    // a caller that keeps the font beyond a purge must retain it.
    font = new TrueTypeFont();
    font->m_font = ttf;
    ++g_openFonts;
  }
  cache[key] = font;  // a failure is remembered so that it is reported once
  return font;
}

void TrueTypeFont::purgeCache() {
  std::map<FontKey, TrueTypeFont*> cache;
  // Emptying the cache also forgets the failures, so those fonts are tried again on the next
  // request.
  cache.swap(fontCache());
  for (auto& entry : cache) {
    if (entry.second) entry.second->release();
  }
  // Read after the releases, which lower the count through the destructor. With three fonts cached
  // and one still retained by a user, the count is 1 and stopping is left to that font's
  // destructor.
  if (g_openFonts > 0) {
    g_quitPending = true;
  } else if (TTF_WasInit()) {
    TTF_Quit();
  }
}

TrueTypeFont::~TrueTypeFont() {
  if (!m_font) return;
  // The font must close before TTF_Quit, which takes down the library the font depends on.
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
  // White throughout, so the letters' shapes and smooth edges are carried by alpha alone.
  SDL_Surface* drawn = TTF_RenderUTF8_Blended(m_font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!drawn) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (!rgba) return nullptr;
  // Null for a line wider than Image::create accepts (16384 pixels); the surface is still freed
  // below. Otherwise the image is autoreleased, so a caller that keeps it must retain it.
  Image* image = Image::create(rgba->w, rgba->h);
  if (image) {
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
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
