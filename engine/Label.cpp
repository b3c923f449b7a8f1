/*
 * Turns a UTF-8 string into textured quads and queues them for drawing. updateContent does the
 * whole job: it decodes the text to code points, wraps them into lines, sizes the node and builds
 * the quads. A bitmap font yields a quad for each visible glyph, taken from the font's pages,
 * while a TrueType font has its lines drawn into one picture shown by a single quad. Setters that
 * affect the layout mark the label dirty and rebuild at once; draw and the size queries rebuild
 * only if it is still dirty. The quads borrow their textures, so they must be rebuilt whenever the
 * font or the text texture changes.
 */
#include "engine/Label.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <cstring>

#include "engine/BitmapFont.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/TrueTypeFont.h"

namespace engine {

namespace {

// The byte offset leads back to the original string, so that a range of characters can be cut out
// as UTF-8 again.
struct Char {
  uint32_t codepoint;
  uint32_t byteOffset;
};

// UTF-8 to code points; a malformed byte is dropped (it names no character).
void decodeUtf8(const std::string& text, std::vector<Char>& out) {
  out.clear();
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size(), i = 0;
  while (i < n) {
    unsigned char c = s[i];
    uint32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      ++i;
      continue;
    }
    // Keeps the loop below from reading past the end when the text stops in the middle of a
    // character.
    if (i + len > n) break;
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits. For C3 A9 the lead byte gives 3, then 3 << 6 is
      // 0xC0, and with 0x29 added the result is U+00E9.
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (!ok) {
      // Steps one byte and not len, so a good character right after a bad lead byte survives: C3
      // 41 still gives "A".
      ++i;
      continue;
    }
    out.push_back({cp, static_cast<uint32_t>(i)});
    i += len;
  }
}

}  // namespace

// The label's fonts and the result of its last layout. At most one of the two fonts is set;
// without either, no lines or quads are made.
struct Label::Layout {
  // Font
  BitmapFont* bitmapFont = nullptr;  // retained
  TrueTypeFont* ttfFont = nullptr;   // retained
  // Remembered here so that a bitmap font set later and each rebuilt text texture get it too.
  bool aliased = false;
  float boxHeight = 0;

  // Result
  struct Quad {
    float x0, y0, x1, y1;  // node space, y upwards
    Vec2 uv0, uv1;         // top-left and bottom-right texture coordinates
    Texture2D* texture;    // not retained: the font's page or the text texture
  };
  struct Line {
    // A half-open range of indices into chars, not bytes.
    size_t begin, end;  // characters
    float width;
  };
  std::vector<Quad> quads;
  std::vector<Line> lines;
  std::vector<Char> chars;
  // Points at the label's m_text; updateContent sets it before wrap, since measuring TrueType text
  // goes through bytes().
  const std::string* text = nullptr;  // the label's text while laying out
  Texture2D* textTexture = nullptr;   // retained (TrueType text)

  ~Layout() {
    if (bitmapFont) bitmapFont->release();
    if (ttfFont) ttfFont->release();
    if (textTexture) textTexture->release();
  }
  bool hasFont() const { return bitmapFont || ttfFont; }
  float lineHeight() const {
    return bitmapFont ? bitmapFont->getLineHeight() : ttfFont ? ttfFont->getLineHeight() : 0;
  }
  // A previous of 0 means the start of a line, with no kerning. Kerning is applied for bitmap
  // fonts only.
  float advance(uint32_t previous, uint32_t cp) const {
    if (bitmapFont) {
      const BitmapFont::Glyph* g = bitmapFont->getGlyph(cp);
      // With a line height of 20, a font without a space glyph gets a space 5 wide; other missing
      // characters take no width.
      if (!g) return cp == ' ' ? bitmapFont->getLineHeight() / 4 : 0;  // a font without a space still parts words
      return g->xAdvance + (previous ? bitmapFont->getKerning(previous, cp) : 0);
    }
    return ttfFont ? ttfFont->getAdvance(cp) : 0;
  }
  // The UTF-8 bytes of chars [begin, end).
  std::string bytes(size_t begin, size_t end) const {
    if (begin >= end) return std::string();
    uint32_t from = chars[begin].byteOffset;
    uint32_t to = end < chars.size() ? chars[end].byteOffset : static_cast<uint32_t>(text->size());
    return text->substr(from, to - from);
  }
  // Width of chars [begin, end) without trailing spaces.
  float measure(size_t begin, size_t end) const {
    while (end > begin && chars[end - 1].codepoint == ' ') --end;
    // TrueType text is measured as SDL_ttf draws it, so that no line is cut short.
    if (ttfFont) return ttfFont->measure(bytes(begin, end));
    float width = 0;
    uint32_t previous = 0;
    for (size_t i = begin; i < end; ++i) {
      width += advance(previous, chars[i].codepoint);
      previous = chars[i].codepoint;
    }
    return width;
  }
  // The range may keep trailing spaces while the width leaves them out, so they do not shift
  // centred or right-aligned lines.
  void addLine(size_t begin, size_t end) { lines.push_back({begin, end, measure(begin, end)}); }

  // Breaks the text into lines: at "\n", and with a width at the last space that fits;
  // a word longer than the line breaks inside.
  void wrap(float maxWidth) {
    lines.clear();
    if (chars.empty()) return;
    size_t paragraph = 0;
    // Runs one past the last character so that the end of the text closes the final paragraph.
    // "a\n" therefore gives two lines, the second one empty.
    for (size_t i = 0; i <= chars.size(); ++i) {
      if (i < chars.size() && chars[i].codepoint != '\n') continue;
      wrapParagraph(paragraph, i, maxWidth);
      paragraph = i + 1;
    }
  }
  // Greedy wrapping of one paragraph. With a width of 50 and characters 10 wide, "aaa bbb" reaches
  // exactly 50 at the first b, which still fits; the second b would make 60, so the line ends at
  // the space and the next one starts at the first b.
  void wrapParagraph(size_t begin, size_t end, float maxWidth) {
    if (maxWidth <= 0) {
      addLine(begin, end);
      return;
    }
    size_t start = begin, breakAt = SIZE_MAX;
    float width = 0;
    uint32_t previous = 0;
    size_t i = begin;
    while (i < end) {
      uint32_t cp = chars[i].codepoint;
      float adv = advance(previous, cp);
      if (cp == ' ') {
        // A space at the start of a line is no break point, as breaking there would give an empty
        // line. Spaces themselves never start a new line, however wide they run.
        if (i > start) breakAt = i;
        width += adv;
        previous = cp;
        ++i;
        continue;
      }
      // Requiring i > start puts at least one character on each line; without it a character wider
      // than maxWidth would loop forever.
      if (width + adv > maxWidth && i > start) {
        bool atSpace = breakAt != SIZE_MAX && breakAt > start;
        size_t lineEnd = atSpace ? breakAt : i;
        addLine(start, lineEnd);
        start = lineEnd;
        while (start < end && chars[start].codepoint == ' ') ++start;
        // Goes back to the start of the new line: the characters after the break were added to the
        // old line's width and must be measured again.
        i = start;
        width = 0;
        previous = 0;
        breakAt = SIZE_MAX;
        continue;
      }
      width += adv;
      previous = cp;
      ++i;
    }
    // Adds what is left; for an empty paragraph this is an empty line, which keeps blank lines in
    // the text.
    addLine(start, end);
  }
};

Label* Label::create() {
  auto* label = new Label();
  label->init();
  label->autorelease();
  return label;
}

Label* Label::createWithBMFont(const std::string& fntPath, const std::string& text, TextHAlignment alignment,
                               int maxLineWidth) {
  Label* label = create();
  label->setBMFontFilePath(fntPath);
  label->m_hAlignment = alignment;
  label->m_width = static_cast<float>(std::max(0, maxLineWidth));
  label->setString(text);
  // Needed for an empty text: setting the font has already cleared m_dirty, so setString returns
  // early and the width assigned above would not reach the content size.
  label->updateContent();
  return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontName, float fontSize, float maxLineWidth) {
  Label* label = create();
  label->setSystemFont(fontName, fontSize);
  label->m_width = std::max(0.0f, maxLineWidth);
  label->setString(text);
  // As in createWithBMFont, lets the width take effect even when the text is empty.
  label->updateContent();
  return label;
}

Label::Label() : m_layout(std::make_unique<Layout>()) {}

// Defined here because the unique_ptr needs the complete Layout type to destroy it.
Label::~Label() = default;

namespace {

// Each character a font lacks is told once per run (the forget clears the memory too).
std::set<uint32_t>& missingSet() {
  static std::set<uint32_t> missing;
  return missing;
}

// Remembers the code point alone, so a character is logged with the first font found lacking it
// and not again for another font.
void noteMissing(uint32_t cp, const std::string& fontName) {
  if (cp <= ' ') return;  // line breaks and spaces are no letters
  if (!missingSet().insert(cp).second) return;
  logWarning("a text asks for U+%04X, which the font '%s' does not draw", static_cast<unsigned>(cp), fontName.c_str());
}

}  // namespace

std::vector<uint32_t> Label::missingCharacters() { return {missingSet().begin(), missingSet().end()}; }

void Label::forgetMissingCharacters() { missingSet().clear(); }

bool Label::init() {
  Node::init();
  m_anchorPoint = Vec2(0.5f, 0.5f);
  return true;
}

bool Label::setBMFontFilePath(const std::string& fntPath) {
  BitmapFont* font = BitmapFont::getOrLoad(fntPath);
  m_fontName = fntPath;
  safeAssign(m_layout->bitmapFont, font);
  // The other font has to go, because Layout's methods prefer the bitmap font whenever one is set.
  safeAssign(m_layout->ttfFont, static_cast<TrueTypeFont*>(nullptr));
  if (font && m_layout->aliased) font->setAliased(true);
  m_dirty = true;
  // The quads still point at pages of the font just replaced, so they are rebuilt before anything
  // can draw them. With no font loaded this leaves the label without quads.
  updateContent();
  return font != nullptr;
}

bool Label::setSystemFont(const std::string& fontName, float fontSize) {
  TrueTypeFont* font = TrueTypeFont::getOrLoad(fontName, fontSize);
  m_fontName = fontName;
  safeAssign(m_layout->ttfFont, font);
  safeAssign(m_layout->bitmapFont, static_cast<BitmapFont*>(nullptr));
  m_dirty = true;
  updateContent();
  return font != nullptr;
}

void Label::setString(const std::string& text) {
  // Setting the same text again costs nothing, which matters for callers that refresh a label
  // every frame.
  if (text == m_text && !m_dirty) return;
  m_text = text;
  m_dirty = true;
  updateContent();
}

void Label::setWidth(float width) {
  m_width = std::max(0.0f, width);
  m_dirty = true;
  updateContent();
}

void Label::setDimensions(float width, float height) {
  m_width = std::max(0.0f, width);
  m_layout->boxHeight = std::max(0.0f, height);
  m_dirty = true;
  updateContent();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, m_vAlignment); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
  m_hAlignment = h;
  m_vAlignment = v;
  m_dirty = true;
  updateContent();
}

void Label::setLineSpacing(float spacing) {
  m_lineSpacing = spacing;
  m_dirty = true;
  updateContent();
}

// Sampling does not change the layout, so the existing textures are switched and nothing is marked
// dirty.
void Label::setAliasTexParameters() {
  m_layout->aliased = true;
  if (m_layout->bitmapFont) m_layout->bitmapFont->setAliased(true);
  if (m_layout->textTexture) m_layout->textTexture->setAliasTexParameters();
}

int Label::getStringNumLines() {
  if (m_dirty) updateContent();
  return static_cast<int>(m_layout->lines.size());
}

const Size& Label::getContentSize() const {
  // The layout is a cache of the label's settings, so even a const query may bring it up to date.
  if (m_dirty) const_cast<Label*>(this)->updateContent();
  return m_contentSize;
}

// Rebuilds everything from the current text, font and box. The quads are cleared before the text
// texture is released because they point at it.
void Label::updateContent() {
  m_dirty = false;
  Layout& L = *m_layout;
  L.quads.clear();
  L.lines.clear();
  if (L.textTexture) {
    L.textTexture->release();
    L.textTexture = nullptr;
  }
  decodeUtf8(m_text, L.chars);
  L.text = &m_text;
  if (!L.hasFont()) {
    // Without a font the node still takes the size of its box, and the line count stays 0.
    setContentSize(Size(m_width, L.boxHeight));
    return;
  }
  L.wrap(m_width);

  const float lineHeight = L.lineHeight();
  const size_t count = L.lines.size();
  // Spacing goes between lines only: three lines of 20 with a spacing of -4 make 60 - 8 = 52. The
  // test for zero keeps the unsigned count - 1 from wrapping around.
  float textHeight = count ? lineHeight * static_cast<float>(count) + m_lineSpacing * static_cast<float>(count - 1) : 0;
  // A strongly negative spacing could otherwise give a height below zero.
  textHeight = std::max(0.0f, textHeight);
  float textWidth = 0;
  for (const Layout::Line& line : L.lines) textWidth = std::max(textWidth, line.width);
  const float boxW = m_width > 0 ? m_width : textWidth;
  const float boxH = L.boxHeight > 0 ? L.boxHeight : textHeight;
  setContentSize(Size(boxW, boxH));

  // The upper edge of the first line. For a box of 100 and text of 40 it is 100 at the top, 70
  // when centred and 40 at the bottom. Text taller than the box starts at the box's top edge and
  // runs out below.
  float top = boxH;  // node space, y upwards
  if (boxH > textHeight) {
    if (m_vAlignment == TextVAlignment::CENTER) top -= (boxH - textHeight) / 2;
    if (m_vAlignment == TextVAlignment::BOTTOM) top -= boxH - textHeight;
  }
  // Left offset of a line: 60 wide in a box of 100, it starts at 20 when centred and at 40 on the
  // right.
  auto alignX = [&](float lineWidth) {
    switch (m_hAlignment) {
      case TextHAlignment::CENTER:
        return (boxW - lineWidth) / 2;
      case TextHAlignment::RIGHT:
        return boxW - lineWidth;
      default:
        return 0.0f;
    }
  };

  if (L.bitmapFont) {
    const BitmapFont& font = *L.bitmapFont;
    for (size_t k = 0; k < count; ++k) {
      const Layout::Line& line = L.lines[k];
      float lineTop = top - static_cast<float>(k) * (lineHeight + m_lineSpacing);
      float pen = alignX(line.width);
      uint32_t previous = 0;
      for (size_t i = line.begin; i < line.end; ++i) {
        uint32_t cp = L.chars[i].codepoint;
        const BitmapFont::Glyph* g = font.getGlyph(cp);
        if (!g) {
          noteMissing(cp, m_fontName);
          pen += L.advance(0, cp);  // a missing character takes no room (but a space parts words)
          continue;
        }
        if (previous) pen += font.getKerning(previous, cp);
        previous = cp;
        Texture2D* page = font.getPage(g->page);
        // A glyph without a picture, such as a space, adds no quad but still moves the pen below.
        if (page && g->width > 0 && g->height > 0) {
          float pw = static_cast<float>(page->getPixelsWide()), ph = static_cast<float>(page->getPixelsHigh());
          // yOffset counts down from the top of the line while node space counts up, hence the
          // subtraction.
          float x0 = pen + g->xOffset, y1 = lineTop - g->yOffset;
          L.quads.push_back({x0, y1 - g->height, x0 + g->width, y1, Vec2(g->x / pw, g->y / ph),
                             Vec2((g->x + g->width) / pw, (g->y + g->height) / ph), page});
        }
        pen += g->xAdvance;
      }
    }
    return;
  }

  // TrueType: each line drawn by SDL_ttf into one picture of the box.
  const int imageW = static_cast<int>(std::ceil(boxW)), imageH = static_cast<int>(std::ceil(boxH));
  // An empty text without a fixed box ends here, with no texture and no quad.
  if (imageW <= 0 || imageH <= 0) return;
  Image* picture = Image::create(imageW, imageH);
  if (!picture) return;
  std::vector<uint8_t>& dst = picture->getData();
  for (size_t k = 0; k < count; ++k) {
    const Layout::Line& line = L.lines[k];
    for (size_t i = line.begin; i < line.end; ++i) {
      if (!L.ttfFont->hasGlyph(L.chars[i].codepoint)) noteMissing(L.chars[i].codepoint, m_fontName);
    }
    std::string utf8 = L.bytes(line.begin, line.end);
    while (!utf8.empty() && (utf8.back() == ' ' || utf8.back() == '\n')) utf8.pop_back();
    Image* drawn = L.ttfFont->renderLine(utf8);
    if (!drawn) continue;
    int ox = static_cast<int>(std::lround(alignX(line.width)));
    // Picture rows count down from the top. With a box of 100, top at 70, a line height of 20 and
    // no extra spacing, the first line starts at row 30 and the second at row 50.
    int oy = static_cast<int>(std::lround(boxH - (top - static_cast<float>(k) * (lineHeight + m_lineSpacing))));
    for (int y = 0; y < drawn->getHeight(); ++y) {
      int ty = oy + y;
      // Lines can stick out of a fixed box; what falls outside the picture is cut off.
      if (ty < 0 || ty >= imageH) continue;
      for (int x = 0; x < drawn->getWidth(); ++x) {
        int tx = ox + x;
        if (tx < 0 || tx >= imageW) continue;
        const uint8_t* s = drawn->getData().data() + (static_cast<size_t>(y) * static_cast<size_t>(drawn->getWidth()) + static_cast<size_t>(x)) * 4;
        uint8_t* d = dst.data() + (static_cast<size_t>(ty) * static_cast<size_t>(imageW) + static_cast<size_t>(tx)) * 4;
        // Keeps the more opaque pixel. Where a negative spacing makes lines overlap, the
        // transparent part of one does not wipe out letters of the other.
        if (s[3] > d[3]) std::memcpy(d, s, 4);
      }
    }
  }
  Texture2D* texture = Texture2D::createWithImage(picture);
  if (!texture) return;
  if (L.aliased) texture->setAliasTexParameters();
  safeAssign(L.textTexture, texture);
  // The picture was rounded up to whole pixels, so the texture coordinates stop at the box's true
  // edge: a width of 99.5 in a picture of 100 ends at 0.995.
  L.quads.push_back({0, 0, boxW, boxH, Vec2(0, 0),
                     Vec2(boxW / static_cast<float>(imageW), boxH / static_cast<float>(imageH)), texture});
}

void Label::draw(RenderQueue& queue, const Transform& transform, uint8_t opacity) {
  if (m_dirty) updateContent();
  if (opacity == 0) return;
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::TexturedQuad;
  cmd.globalZ = m_globalZOrder;
  // The node's colour goes to the queue with each quad, so changing it or the opacity needs no new
  // layout.
  cmd.color = Color4B(m_color.r, m_color.g, m_color.b, opacity);
  for (const Layout::Quad& q : m_layout->quads) {
    cmd.texture = q.texture;
    cmd.corners[0] = transform.apply(Vec2(q.x0, q.y0));
    cmd.corners[1] = transform.apply(Vec2(q.x1, q.y0));
    cmd.corners[2] = transform.apply(Vec2(q.x1, q.y1));
    cmd.corners[3] = transform.apply(Vec2(q.x0, q.y1));
    // Corners run from bottom left counter-clockwise, while uv0 is the top left of the picture.
    // The bottom corners therefore take v from uv1 and the top corners from uv0.
    cmd.uvs[0] = Vec2(q.uv0.x, q.uv1.y);
    cmd.uvs[1] = q.uv1;
    cmd.uvs[2] = Vec2(q.uv1.x, q.uv0.y);
    cmd.uvs[3] = q.uv0;
    queue.add(cmd);
  }
}

}  // namespace engine
