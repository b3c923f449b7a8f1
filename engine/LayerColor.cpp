/*
 * Queues one solid quad per draw, built from state that Node holds: the factories store colour,
 * opacity and content size there.
 */
#include "engine/LayerColor.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color) {
  Size size = Director::getInstance()->getVisibleSize();
  return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* layer = new LayerColor();
  layer->init();
  layer->setColor4B(color);
  // Comes after init, which sets the visible screen size and would overwrite the requested one.
  layer->setContentSize(Size(width, height));
  layer->autorelease();
  return layer;
}

bool LayerColor::init() {
  Node::init();
  setContentSize(Director::getInstance()->getVisibleSize());
  return true;
}

void LayerColor::setColor4B(const Color4B& color) {
  setColor(Color3B(color.r, color.g, color.b));
  setOpacity(color.a);
}

void LayerColor::draw(RenderQueue& queue, const Transform& transform, uint8_t opacity) {
  // A zero or negative side queues nothing.
  if (opacity == 0 || m_contentSize.width <= 0 || m_contentSize.height <= 0) return;
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::SolidQuad;
  cmd.globalZ = m_globalZOrder;
  const float w = m_contentSize.width, h = m_contentSize.height;
  cmd.corners[0] = transform.apply(Vec2(0, 0));
  cmd.corners[1] = transform.apply(Vec2(w, 0));
  cmd.corners[2] = transform.apply(Vec2(w, h));
  cmd.corners[3] = transform.apply(Vec2(0, h));
  // The opacity argument already has this node's m_opacity multiplied in by Node::visit, so using
  // m_opacity here would apply it twice.
  cmd.color = Color4B(m_color.r, m_color.g, m_color.b, opacity);
  queue.add(cmd);
}

}  // namespace engine
