#pragma once
// Every picture of the game. An image name becomes frames of the sprite-frame cache:
// numbered frames "NAME_001.png"... play as an animation, otherwise the still image
// "NAME.png" (or its challenge-mode variant) is shown. Positions are top-down: y is
// measured downwards from the parent's top edge.

#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace engine {
class SpriteFrame;
}

class c_Sprite : public engine::Sprite {
 public:
  // An empty sprite: no image, looping, anchored at its top-left corner.
  c_Sprite();
  // Shows the image `name` (an animation of `duration` seconds per run when numbered
  // frames exist), anchored at its top-left corner.
  c_Sprite(const char* name, float duration, bool loop);
  ~c_Sprite() override;

  // The cache frames "STEM_001.png", "STEM_002.png", ... (at most 100), up to the first
  // missing number; empty when "STEM_001.png" is missing. The stem is never used as a
  // printf format, so any character in a data file's image name is harmless.
  static std::vector<engine::SpriteFrame*> getAnimation(const std::string& stem);

  // Changes the image, keeping the anchor. Clothing parts ("f_..." and "m_...") pick
  // their "_top" or "_bottom" layer by `top`.
  void SetImage(const char* name, bool top);
  // The name last shown, or null for a sprite made without one.
  const char* GetImageName() const { return m_HasName ? m_ImageName.c_str() : nullptr; }

  // Opacity from 0 (clear) to 1 (opaque); values outside are clamped.
  void SetOpacity(float opacity);
  float GetOpacity() const;

  void setPosition(float x, float y) override;
  using engine::Sprite::setPosition;
  void setPositionX(float x) override;
  float getPositionY() const override;
  void setParent(engine::Node* parent) override;
  void update(float dt) override;

  // A fresh allowance of "NoTexture" reports, as at the start of a run.
  static void ResetNoTextureReports();

  float m_Duration = 0;
  bool m_Loop = true;
  bool m_Positioned = false;

 private:
  // Shows the image: the constructor's form (plain rules) or SetImage's (clothing layers).
  void ShowImage(const char* name, bool fromSetImage, bool top);

  std::string m_ImageName;
  bool m_HasName = false;
};

// Top-down coordinates shared by the sprite, the clipping node and the interface label:
// mirrors a y between "down from the parent's top edge" and the engine's bottom-up
// space (the same mirror both ways); without a parent y is kept.
float MirrorY(const engine::Node* parent, float y);
