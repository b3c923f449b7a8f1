#pragma once
// A TrueType font at one size, through SDL_ttf. Font names the machine lacks (the
// platform font of some languages) fall back to the default font.

#include <cstdint>
#include <string>

#include "engine/Ref.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Image;

class TrueTypeFont : public Ref {
 public:
  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // A .ttf path that exists is used as it is; any other name means the default font.
  // Null (logged) when no font can be opened.
  static TrueTypeFont* getOrLoad(const std::string& fontName, float size);
  static void purgeCache();
  ~TrueTypeFont() override;

  float getLineHeight() const;
  // Horizontal advance of one character; 0 for a character the font lacks.
  float getAdvance(uint32_t codepoint) const;
  bool hasGlyph(uint32_t codepoint) const;
  // Width of a run of UTF-8 text as drawn (kerning included).
  float measure(const std::string& utf8) const;
  // One line of UTF-8 text drawn white on transparent; null when empty or unrenderable.
  Image* renderLine(const std::string& utf8) const;

 private:
  TrueTypeFont() = default;
  TTF_Font* m_font = nullptr;
};

}  // namespace engine
