/*
 * Draws nodes into an off-screen texture instead of the window. Between begin and end, drawNode
 * only gathers draw commands in the queue; end points the renderer at the texture, clears it if
 * asked, replays the sorted queue and points the renderer back at the screen. newImage makes the
 * same switch to read the pixels back.
 */
#include "engine/RenderTexture.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
  auto* target = new RenderTexture();
  if (!target->initWithSize(width, height)) {
    // Nothing else holds the object yet, and the destructor skips members that were never set.
    delete target;
    return nullptr;
  }
  target->autorelease();
  return target;
}

bool RenderTexture::initWithSize(int width, int height) {
  Node::init();
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    logError("a render target of %dx%d pixels cannot be made", width, height);
    return false;
  }
  Renderer* renderer = Director::getInstance()->getRenderer();
  if (!renderer) {
    logError("a render target cannot be made before the director opens its window");
    return false;
  }
  void* handle = renderer->createTargetTexture(width, height);
  if (!handle) return false;
  // Not autoreleased: the first reference belongs to this object until its destructor.
  m_texture = new Texture2D();
  m_texture->m_width = width;
  m_texture->m_height = height;
  m_texture->m_handle = handle;
  m_width = width;
  m_height = height;
  setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
  m_sprite = Sprite::createWithTexture(m_texture);
  m_sprite->setAnchorPoint(Vec2(0, 0));
  // Held in addition to the parent's reference, so m_sprite stays valid even if the sprite is
  // removed from this node.
  m_sprite->retain();
  addChild(m_sprite);
  // A fresh target starts transparent.
  beginWithClear(Color4B(0, 0, 0, 0));
  end();
  return true;
}

RenderTexture::~RenderTexture() {
  if (m_sprite) m_sprite->release();
  if (m_texture) m_texture->release();
}

void RenderTexture::beginWithClear(const Color4B& color) {
  begin();
  // Must follow begin, which resets the flag.
  m_clearPending = true;
  m_clearColor = color;
}

void RenderTexture::begin() {
  m_queue.clear();
  m_collecting = true;
  m_clearPending = false;
}

void RenderTexture::drawNode(Node* node) {
  if (!node) return;
  if (!m_collecting) {
    logError("render target: drawNode called outside begin/end; ignored");
    return;
  }
  node->visit(m_queue, Transform::identity(), 255);
}

void RenderTexture::end() {
  if (!m_collecting) return;
  // Reset before the checks below, so collecting stops even when there is nothing to draw with.
  m_collecting = false;
  Renderer* renderer = Director::getInstance()->getRenderer();
  if (!renderer || !m_texture->getBackendHandle()) return;
  renderer->setTarget(m_texture->getBackendHandle());
  // Clearing fills the current target, so it has to come after setTarget.
  if (m_clearPending) renderer->clear(m_clearColor);
  m_queue.sort();
  renderer->drawQueue(m_queue);
  renderer->setTarget(nullptr);
  m_queue.clear();
}

Image* RenderTexture::newImage() const {
  Renderer* renderer = Director::getInstance()->getRenderer();
  if (!renderer || !m_texture->getBackendHandle()) return nullptr;
  auto* image = Image::create(m_width, m_height);
  if (!image) return nullptr;
  image->retain();  // the caller's reference; the pool drops the other
  renderer->setTarget(m_texture->getBackendHandle());
  bool ok = renderer->readPixels(m_width, m_height, image->getData());
  renderer->setTarget(nullptr);
  if (!ok) {
    // Gives up the caller's reference; the pool's next drain drops the last one.
    image->release();
    return nullptr;
  }
  return image;
}

}  // namespace engine
