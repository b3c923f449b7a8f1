#pragma once
// A bitmap font in the BMFont text format: glyph rectangles on one or more page images,
// their offsets and advances, and kerning pairs. Fonts are shared by path.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Texture2D;

class BitmapFont : public Ref {
 public:
  struct Glyph {
    float x = 0, y = 0, width = 0, height = 0;  // on the page, top-left origin
    float xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
  };

  // The font of that resource path, read once; null (one logged error per file and run
  // of the cache) when it is missing or unusable.
  static BitmapFont* getOrLoad(const std::string& fntPath);
  // Reads a font from its text; `folder` is where its pages are (ends with '/' or is
  // empty). Null with logged errors naming `name` when the text is unusable.
  static BitmapFont* createFromText(const std::string& text, const std::string& folder, const std::string& name);

  // What a font file says, before its pages are loaded.
  struct Description {
    float lineHeight = 0, base = 0;
    std::vector<std::string> pages;  // resource paths by page id, empty where not given
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::unordered_map<uint64_t, float> kerning;
  };
  // The font reader the game and the content check share: the text of a font file,
  // whose pages lie in `folder`. Lines it skips add one message to `problems`; false
  // (with the reason added) when the font cannot be used at all.
  static bool readFont(const std::string& text, const std::string& folder, const std::string& name, Description& out,
                       std::vector<std::string>& problems);
  // Drops (and reports) glyphs beyond their page; pageSizes by page id, {0, 0} unknown.
  static void dropGlyphsOutside(const std::string& name, const std::vector<std::pair<int, int>>& pageSizes,
                                Description& font, std::vector<std::string>& problems);
  // What loading the font would report, without making textures: the file, its lines,
  // its page images and every glyph on them. True when nothing is wrong.
  static bool checkFontFile(const std::string& fntPath, std::vector<std::string>& problems);
  static void purgeCache();
  ~BitmapFont() override;

  const Glyph* getGlyph(uint32_t codepoint) const;
  float getKerning(uint32_t first, uint32_t second) const;
  float getLineHeight() const { return m_lineHeight; }
  float getBase() const { return m_base; }
  // Null for a page whose image could not be loaded (its glyphs draw nothing).
  Texture2D* getPage(int page) const;
  void setAliased(bool aliased);

 private:
  BitmapFont() = default;
  float m_lineHeight = 0, m_base = 0;
  std::vector<Texture2D*> m_pages;  // retained, null where missing
  std::unordered_map<uint32_t, Glyph> m_glyphs;
  std::unordered_map<uint64_t, float> m_kerning;
};

}  // namespace engine
