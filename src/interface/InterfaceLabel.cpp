#include "interface/InterfaceLabel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/Sprite.h"

namespace {

struct s_PlatformFontSize {
  const char* font;
  float size;
};

constexpr s_PlatformFontSize kPlatformFontSizes[] = {
    {"font_extra_extra_small", 17}, {"font_extra_small", 22}, {"font_smaller", 30},
    {"font_small", 33},             {"font_medium", 45},
};

}  // namespace

float c_InterfaceLabel::PlatformFontPixels(float size) {
  // The platform sizes are points of a screen of twice the density: on ours a text of
  // half the size stands as tall as the bitmap fonts' letters the layouts are made for.
  return size * 0.5f;
}

c_InterfaceLabel::c_InterfaceLabel(const char* name, bool tooltip) : m_Tooltip(tooltip) {
  engine::Label::init();
  if (name) setName(name);
  if (tooltip) setVisible(false);
  setAnchorPoint(engine::Vec2(0, 1));
  setGlobalZOrder(3);
}

c_InterfaceLabel::~c_InterfaceLabel() = default;

void c_InterfaceLabel::SetFont(const char* font) { SetFont(font, false); }

void c_InterfaceLabel::SetFont(const char* font, bool counter) {
  if (!font) return;
  if (UsePlatformFont && !counter) {
    // A font name of its own keeps the size the label has now.
    for (const s_PlatformFontSize& entry : kPlatformFontSizes) {
      if (std::strcmp(entry.font, font) == 0) m_PlatformFontSize = entry.size;
    }
    setSystemFont("Comic Sans MS", PlatformFontPixels(m_PlatformFontSize));
    return;
  }
  setBMFontFilePath(std::string("fonts/") + font + ".fnt");
  // A pixel between lines: the font's own line height leaves none under an accent.
  setLineSpacing(kLineGap);
  setAliasTexParameters();
}

void c_InterfaceLabel::SetOpacity(float opacity) {
  opacity = std::clamp(opacity, 0.0f, 1.0f);
  // Clamped first, because a float outside the byte's range has no defined conversion. The
  // fraction is cut: 0.5 gives 127, which GetOpacity returns as about 0.498.
  setOpacity(static_cast<uint8_t>(opacity * 255.0f));
}

float c_InterfaceLabel::GetOpacity() const { return static_cast<float>(getOpacity()) / 255.0f; }

// Without a parent there is no top edge to measure from, so y is stored as given and setParent
// mirrors it later.
void c_InterfaceLabel::setPosition(float x, float y) {
  if (m_parent) {
    engine::Label::setPosition(x, MirrorY(m_parent, y));
    m_Positioned = true;
  } else {
    engine::Label::setPosition(x, y);
  }
}

void c_InterfaceLabel::setPositionX(float x) { engine::Label::setPosition(x, m_position.y); }

float c_InterfaceLabel::getPositionY() const { return MirrorY(m_parent, m_position.y); }

void c_InterfaceLabel::setParent(engine::Node* parent) {
  engine::Label::setParent(parent);
  // Only a position not yet mirrored goes through here; mirroring one twice would undo it.
  if (!m_Positioned) setPosition(m_position.x, m_position.y);
}
