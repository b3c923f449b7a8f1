/*
 * Averages frame times and turns the figures into quads. addFrame gathers half a second of frames,
 * rewrites m_text and starts a new sum; draw looks up each character of that text in kGlyphs and
 * queues a dark panel, then the lit pixels over it. Between updates the last figures stay, and
 * before the first the text shows dashes.
 */
#include "engine/FrameTimeReadout.h"

#include <cstdio>

#include "engine/Renderer.h"

namespace engine {

namespace {

constexpr double kAveragePeriod = 0.5;  // seconds of frames behind each figure
constexpr int kPixel = 2;               // screen pixels per pixel of the font
constexpr int kRows = 5;

struct Glyph {
  char c;
  int width;
  uint8_t rows[kRows];  // the leftmost pixel in the highest bit used
};

// Rows are read in binary: the 2, 6, 2, 2, 7 of '1' are 010, 110, 010, 010, 111. A character
// without an entry is skipped by draw.
constexpr Glyph kGlyphs[] = {
    {'0', 3, {7, 5, 5, 5, 7}}, {'1', 3, {2, 6, 2, 2, 7}}, {'2', 3, {7, 1, 7, 4, 7}}, {'3', 3, {7, 1, 7, 1, 7}},
    {'4', 3, {5, 5, 7, 1, 1}}, {'5', 3, {7, 4, 7, 1, 7}}, {'6', 3, {7, 4, 7, 5, 7}}, {'7', 3, {7, 1, 1, 1, 1}},
    {'8', 3, {7, 5, 7, 5, 7}}, {'9', 3, {7, 5, 7, 1, 7}}, {'.', 1, {0, 0, 0, 0, 1}}, {'-', 3, {0, 0, 7, 0, 0}},
    {'f', 3, {3, 4, 6, 4, 4}}, {'p', 3, {6, 5, 6, 4, 4}}, {'s', 3, {3, 4, 2, 1, 6}}, {'m', 5, {0, 26, 21, 21, 21}},
    {' ', 2, {0, 0, 0, 0, 0}},
};

const Glyph* glyphOf(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.c == c) return &g;
  }
  return nullptr;
}

void addFill(RenderQueue& queue, float x, float y, float w, float h, const Color4B& color) {
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::SolidQuad;
  cmd.corners[0] = Vec2(x, y);
  cmd.corners[1] = Vec2(x + w, y);
  cmd.corners[2] = Vec2(x + w, y + h);
  cmd.corners[3] = Vec2(x, y + h);
  cmd.color = color;
  queue.add(cmd);
}

}  // namespace

void FrameTimeReadout::addFrame(double interval, double work) {
  m_intervalSum += interval;
  m_workSum += work;
  ++m_frames;
  // Past this line neither divisor can be zero. Thirty frames of 1/60 s with 0.126 s of work in
  // all give 60 fps and 4.2 ms.
  if (m_intervalSum < kAveragePeriod) return;
  const double fps = m_frames / m_intervalSum;
  const double ms = m_workSum * 1000.0 / m_frames;
  // The caps bound the text: "9999 fps 9999.0 ms" is 18 characters, within m_text.
  std::snprintf(m_text, sizeof m_text, "%.0f fps %.1f ms", fps > 9999 ? 9999.0 : fps, ms > 9999 ? 9999.0 : ms);
  m_intervalSum = m_workSum = 0;
  m_frames = 0;
}

void FrameTimeReadout::draw(RenderQueue& queue, const Size& screen) const {
  int columns = 0;
  for (const char* p = m_text; *p; ++p) {
    if (const Glyph* g = glyphOf(*p)) columns += g->width + 1;
  }
  const float margin = 4, pad = 3;
  // The gap after the last glyph is taken off: "60 fps 4.2 ms" counts 49 columns, so the text is
  // 96 by 10 pixels and the panel 102 by 16.
  const float textW = static_cast<float>((columns - 1) * kPixel), textH = static_cast<float>(kRows * kPixel);
  const float left = screen.width - margin - pad * 2 - textW, bottom = screen.height - margin - pad * 2 - textH;
  addFill(queue, left, bottom, textW + pad * 2, textH + pad * 2, Color4B(0, 0, 0, 170));
  float x = left + pad;
  const float top = bottom + pad + textH;
  const Color4B ink(255, 255, 160, 255);
  for (const char* p = m_text; *p; ++p) {
    const Glyph* g = glyphOf(*p);
    if (!g) continue;
    for (int row = 0; row < kRows; ++row) {
      // One quad per run of lit pixels in the row.
      int col = 0;
      while (col < g->width) {
        // The shift puts column col in the lowest bit; a row of 5 (101) makes two runs, a row of 7
        // one.
        if (!(g->rows[row] >> (g->width - 1 - col) & 1)) {
          ++col;
          continue;
        }
        int end = col;
        while (end < g->width && (g->rows[row] >> (g->width - 1 - end) & 1)) ++end;
        addFill(queue, x + static_cast<float>(col * kPixel), top - static_cast<float>((row + 1) * kPixel),
                static_cast<float>((end - col) * kPixel), static_cast<float>(kPixel), ink);
        col = end;
      }
    }
    x += static_cast<float>((g->width + 1) * kPixel);
  }
}

}  // namespace engine
