/*
 * Turns a sprite frame or a whole texture into one textured quad in the render queue. The
 * factories build an autoreleased sprite, run init for the centred anchor, then call
 * setSpriteFrame or setTexture, which fill the texture, the visible rectangle and the content size
 * together. The visible rectangle is measured in the untrimmed image, top-left origin, so draw has
 * to intersect it with the trimmed pixels before it can place corners and texture coordinates.
 */
#include "engine/Sprite.h"

#include <algorithm>
#include <utility>

#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace engine {

Sprite* Sprite::create() {
  auto* sprite = new Sprite();
  sprite->init();
  sprite->autorelease();
  return sprite;
}

Sprite* Sprite::create(const std::string& imagePath) {
  Texture2D* texture = TextureCache::getInstance()->addImage(imagePath);
  return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
  return frame ? createWithSpriteFrame(frame) : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  auto* sprite = new Sprite();
  sprite->initWithSpriteFrame(frame);
  sprite->autorelease();
  return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  auto* sprite = new Sprite();
  sprite->initWithTexture(texture);
  sprite->autorelease();
  return sprite;
}

Sprite::~Sprite() {
  if (m_frame) m_frame->release();
  if (m_texture) m_texture->release();
}

bool Sprite::init() {
  Node::init();
  m_anchorPoint = Vec2(0.5f, 0.5f);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  init();
  setSpriteFrame(frame);
  return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
  init();
  setTexture(texture);
  return true;
}

// A null frame clears both references, but the texture rectangle and content size keep their last
// values, so the node still takes up its old space while draw returns early.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
  safeAssign(m_frame, frame);
  safeAssign(m_texture, frame ? frame->getTexture() : nullptr);
  if (frame) {
    const Size& size = frame->getOriginalSize();
    m_textureRect = Rect(0, 0, size.width, size.height);
    setContentSize(size);
  }
}

SpriteFrame* Sprite::setSpriteFrame(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
  // Goes through the virtual overload, so a subclass that overrides it also sees changes made by
  // name.
  if (frame) setSpriteFrame(frame);
  return frame;
}

void Sprite::setTexture(Texture2D* texture) {
  // The frame has to go: draw would otherwise apply the old frame's rectangle, rotation and
  // trimming to the new texture.
  safeAssign(m_frame, static_cast<SpriteFrame*>(nullptr));
  safeAssign(m_texture, texture);
  if (texture) {
    m_textureRect = Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
    setContentSize(texture->getContentSize());
  }
}

// The rectangle is not clamped here. Parts of it without pixels stay blank, because draw
// intersects it with the trimmed area while the content size follows the full rectangle.
void Sprite::setTextureRect(const Rect& rect) {
  m_textureRect = rect;
  setContentSize(rect.size);
}

void Sprite::draw(RenderQueue& queue, const Transform& transform, uint8_t opacity) {
  if (!m_texture || opacity == 0) return;
  const float texW = static_cast<float>(m_texture->getPixelsWide());
  const float texH = static_cast<float>(m_texture->getPixelsHigh());
  if (texW <= 0 || texH <= 0) return;

  // Without a frame the whole texture counts as an upright, untrimmed frame, so the arithmetic
  // below serves both cases.
  Rect frameRect(0, 0, texW, texH);
  bool rotated = false;
  Vec2 offset;
  Size original(texW, texH);
  if (m_frame) {
    frameRect = m_frame->getRect();
    rotated = m_frame->isRotated();
    offset = m_frame->getOffset();
    original = m_frame->getOriginalSize();
  }
  // Where the trimmed pixels sit in the untrimmed image (top-left origin); the offset
  // moves their centre, y upwards.
  const float fw = frameRect.size.width, fh = frameRect.size.height;
  // Example: a 60x40 trimmed frame of a 100x80 original with offset (5,10) gives trimX = 20 + 5 =
  // 25 and trimY = 20 - 10 = 10.
  const float trimX = (original.width - fw) / 2 + offset.x;
  const float trimY = (original.height - fh) / 2 - offset.y;
  // The part of the texture rectangle that has pixels.
  const float vx0 = std::max(m_textureRect.getMinX(), trimX);
  const float vy0 = std::max(m_textureRect.getMinY(), trimY);
  const float vx1 = std::min(m_textureRect.getMaxX(), trimX + fw);
  const float vy1 = std::min(m_textureRect.getMaxY(), trimY + fh);
  if (vx1 <= vx0 || vy1 <= vy0) return;

  // Node space has y upwards and spans the texture rectangle.
  const float W = m_textureRect.size.width, H = m_textureRect.size.height;
  // With that example and the full 100x80 rectangle, x runs from 25 to 85, yTop is 80 - 10 = 70
  // and yBottom is 80 - 50 = 30.
  float x0 = vx0 - m_textureRect.getMinX(), x1 = vx1 - m_textureRect.getMinX();
  float yTop = H - (vy0 - m_textureRect.getMinY()), yBottom = H - (vy1 - m_textureRect.getMinY());
  // Frame pixels (upright, top-left origin).
  const float u0 = vx0 - trimX, u1 = vx1 - trimX, v0 = vy0 - trimY, v1 = vy1 - trimY;

  // Maps an upright frame pixel to a 0..1 texture coordinate. For a rotated 60x40 frame at
  // (200,100), the upright top-left (0,0) maps to pixel (240,100) and the bottom-left (0,40) to
  // (200,100).
  auto uv = [&](float u, float v) {
    float px, py;
    if (rotated) {
      // Turned clockwise: the upright top-left corner is at the stored top-right.
      px = frameRect.getMinX() + fh - v;
      py = frameRect.getMinY() + u;
    } else {
      px = frameRect.getMinX() + u;
      py = frameRect.getMinY() + v;
    }
    return Vec2(px / texW, py / texH);
  };

  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::TexturedQuad;
  cmd.additive = m_additive;
  cmd.globalZ = m_globalZOrder;
  cmd.texture = m_texture;
  Vec2 local[4] = {{x0, yBottom}, {x1, yBottom}, {x1, yTop}, {x0, yTop}};
  // Same corner order as local: bottom-left, bottom-right, top-right, top-left. The bottom takes
  // v1 because v grows downwards.
  cmd.uvs[0] = uv(u0, v1);
  cmd.uvs[1] = uv(u1, v1);
  cmd.uvs[2] = uv(u1, v0);
  cmd.uvs[3] = uv(u0, v0);
  // A flip mirrors the picture inside the content box; corners are swapped so that the
  // quad keeps its winding.
  if (m_flippedX) {
    // With W = 100 a quad from 25 to 85 moves to 15 to 75, so the trimmed margins change sides
    // too. The coordinates are swapped along with the corners, which keeps each texel on its
    // mirrored corner.
    for (Vec2& p : local) p.x = W - p.x;
    std::swap(local[0], local[1]);
    std::swap(local[2], local[3]);
    std::swap(cmd.uvs[0], cmd.uvs[1]);
    std::swap(cmd.uvs[2], cmd.uvs[3]);
  }
  if (m_flippedY) {
    for (Vec2& p : local) p.y = H - p.y;
    std::swap(local[0], local[3]);
    std::swap(local[1], local[2]);
    std::swap(cmd.uvs[0], cmd.uvs[3]);
    std::swap(cmd.uvs[1], cmd.uvs[2]);
  }
  // The transform comes last because the flips work in the node's own space, against W and H.
  for (int i = 0; i < 4; ++i) cmd.corners[i] = transform.apply(local[i]);
  cmd.color = Color4B(m_color.r, m_color.g, m_color.b, opacity);
  queue.add(cmd);
}

}  // namespace engine
