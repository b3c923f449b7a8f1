#pragma once
// A text label drawn with a bitmap font ("fonts/NAME.fnt", BMFont text format) or with
// a TrueType font (for languages the bitmap fonts do not cover). Text is UTF-8.

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class BitmapFont;

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

class Label : public Node {
 public:
  static Label* create();
  // A label with a bitmap font; null only when memory runs out (a missing font logs one
  // error and the label draws nothing).
  static Label* createWithBMFont(const std::string& fntPath, const std::string& text,
                                 TextHAlignment alignment = TextHAlignment::LEFT, int maxLineWidth = 0);
  static Label* createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                              float maxLineWidth = 0);
  ~Label() override;
  bool init() override;

  // Bitmap font by path ("fonts/font_small.fnt"). Returns false (and keeps drawing
  // nothing) when the file is missing or malformed.
  bool setBMFontFilePath(const std::string& fntPath);
  // TrueType font: a font name known to the platform or a .ttf path; unknown names fall
  // back to the platform's default font.
  bool setSystemFont(const std::string& fontName, float fontSize);

  void setString(const std::string& text);
  const std::string& getString() const { return m_text; }

  // Wrapping width in the label's own units (0: no wrapping; explicit "\n" still breaks).
  void setWidth(float width);
  float getWidth() const { return m_width; }
  void setMaxLineWidth(float width) { setWidth(width); }
  void setAlignment(TextHAlignment h);
  void setAlignment(TextHAlignment h, TextVAlignment v);
  void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, m_vAlignment); }
  void setVerticalAlignment(TextVAlignment v) { setAlignment(m_hAlignment, v); }
  TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
  TextVAlignment getVerticalAlignment() const { return m_vAlignment; }
  // A fixed box: width as setWidth, height 0 to fit the text. The vertical alignment
  // places the text inside a box taller than the text.
  void setDimensions(float width, float height);
  // Extra space between lines (negative brings them closer).
  void setLineSpacing(float spacing);
  float getLineSpacing() const { return m_lineSpacing; }
  // Nearest-neighbour sampling of the font's pages (bitmap fonts).
  void setAliasTexParameters();

  // Characters some label was asked to draw that its font lacks (drawn as nothing),
  // since the start or the last forget: a text the font cannot show.
  static std::vector<uint32_t> missingCharacters();
  static void forgetMissingCharacters();

  // Number of lines the present text takes after wrapping (0 for an empty text).
  int getStringNumLines();
  // Lays the text out now (normally done lazily before drawing or measuring).
  void updateContent();
  const Size& getContentSize() const;

  void draw(RenderQueue& queue, const Transform& transform, uint8_t opacity) override;

 protected:
  Label();
  struct Layout;
  std::string m_text;
  std::string m_fontName;  // the font file or family, for the missing-letter warning
  float m_width = 0;
  TextHAlignment m_hAlignment = TextHAlignment::LEFT;
  TextVAlignment m_vAlignment = TextVAlignment::TOP;
  float m_lineSpacing = 0;
  bool m_dirty = true;
  std::unique_ptr<Layout> m_layout;
};

}  // namespace engine
