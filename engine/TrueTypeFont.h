#pragma once
// A TrueType font at one size, through SDL_ttf. A family name (the platform font of
// some languages) means the desktop's face for the device's language; when none is
// installed the default font draws instead.

#include <cstdint>
#include <string>

#include "engine/Device.h"
#include "engine/Ref.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Image;

class TrueTypeFont : public Ref {
 public:
  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // A .ttf, .ttc or .otf path that exists is used as it is; any other name is a family,
  // found for the device's language (engine/PlatformFont.h).
  // Null (logged) when no font can be opened.
  static TrueTypeFont* getOrLoad(const std::string& fontName, float size);
  // The same for a language other than the device's (the data check reads them all).
  static TrueTypeFont* getOrLoadFor(const std::string& fontName, float size, Language language);
  // For Japanese, Korean, Chinese and Thai: whether a face of the desktop draws their
  // letters (else the default font stands in and shows boxes).
  static bool hasFaceFor(Language language);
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
