#pragma once
// A text of an interface layer. Like every picture it is placed top-down: y is
// measured downwards from the parent's top edge.

#include "engine/Label.h"

class c_InterfaceLabel : public engine::Label {
 public:
  // Pixels between the lines of a bitmap-font text, below the font's own line height.
  static constexpr float kLineGap = 1;
  // An empty label named `name`, anchored at its top-left corner; a tooltip starts hidden.
  c_InterfaceLabel(const char* name, bool tooltip);
  ~c_InterfaceLabel() override;

  // The bitmap font "fonts/NAME.fnt", or the platform font for the languages the bitmap
  // fonts do not cover.
  void SetFont(const char* font);
  // A counter (digits and a colon: money, counts, the clock) keeps the bitmap font in
  // every language: the bitmap fonts draw digits, and the layouts are made for their size.
  void SetFont(const char* font, bool counter);
  // Opacity from 0 to 1, clamped.
  void SetOpacity(float opacity);
  float GetOpacity() const;
  const char* GetText() const { return getString().c_str(); }

  void setPosition(float x, float y) override;
  using engine::Label::setPosition;
  void setPositionX(float x) override;
  float getPositionY() const override;
  void setParent(engine::Node* parent) override;

  // Japanese, Korean, Chinese and Thai texts use the platform font: set once at
  // start-up from the device language.
  static inline bool UsePlatformFont = false;
  // The pixel size the platform font is drawn at for a size of the layouts' table.
  static float PlatformFontPixels(float size);

  // The platform font's size: a label starts at the platform's usual 12, and a font name
  // outside the five bitmap fonts keeps whatever size it has.
  float m_PlatformFontSize = 12;
  bool m_Tooltip = false;
  bool m_Positioned = false;
  bool m_Flag = false;
};
