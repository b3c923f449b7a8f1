#pragma once
// A node that shows a sprite frame (or a whole texture) as a textured quad.

#include <string>

#include "engine/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
 public:
  static Sprite* create();
  // Null when the image file cannot be read.
  static Sprite* create(const std::string& imagePath);
  // Null when no frame of that name is cached.
  static Sprite* createWithSpriteFrameName(const std::string& frameName);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Sprite* createWithTexture(Texture2D* texture);
  ~Sprite() override;

  bool init() override;
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithTexture(Texture2D* texture);

  // Shows the frame; the content size becomes the frame's original size. A null frame
  // leaves the sprite without texture (it draws nothing).
  virtual void setSpriteFrame(SpriteFrame* frame);
  // Null when the name is not cached (the sprite keeps its present frame).
  SpriteFrame* setSpriteFrame(const std::string& frameName);
  SpriteFrame* getSpriteFrame() const { return m_frame; }
  Texture2D* getTexture() const { return m_texture; }
  void setTexture(Texture2D* texture);

  // Cuts the visible part: a rectangle in the frame's own pixels (top-left origin,
  // relative to the frame's untrimmed image). The content size becomes the rectangle's.
  void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return m_textureRect; }

  void setFlippedX(bool flipped) { m_flippedX = flipped; }
  void setFlippedY(bool flipped) { m_flippedY = flipped; }
  bool isFlippedX() const { return m_flippedX; }
  bool isFlippedY() const { return m_flippedY; }

  // Additive blending (light effects) instead of normal alpha blending.
  void setAdditiveBlending(bool additive) { m_additive = additive; }
  bool isAdditiveBlending() const { return m_additive; }

  void draw(RenderQueue& queue, const Transform& transform, uint8_t opacity) override;

 protected:
  Sprite() = default;
  SpriteFrame* m_frame = nullptr;  // retained
  Texture2D* m_texture = nullptr;  // retained
  Rect m_textureRect;
  bool m_flippedX = false, m_flippedY = false;
  bool m_additive = false;
};

}  // namespace engine
