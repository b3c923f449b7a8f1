/*
 * Draws a subtree inside a clip rectangle taken from a stencil node, which it holds by reference
 * and never visits. The clip is pushed on the render queue before the children are visited and
 * popped afterwards, so the two calls must stay paired.
 */
#include "engine/ClippingNode.h"

#include "engine/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
  auto* node = new ClippingNode();
  node->init();
  node->setStencil(stencil);
  node->autorelease();
  return node;
}

ClippingNode::~ClippingNode() {
  if (m_stencil) m_stencil->release();
}

bool ClippingNode::init() { return Node::init(); }

void ClippingNode::setStencil(Node* stencil) { safeAssign(m_stencil, stencil); }

void ClippingNode::visit(RenderQueue& queue, const Transform& parentTransform, uint8_t parentOpacity) {
  if (!m_visible) return;
  if (!m_stencil) {
    Node::visit(queue, parentTransform, parentOpacity);
    return;
  }
  // The stencil stands where it would as a child; its screen box is the clip.
  Transform world = parentTransform * getNodeToParentTransform();
  const Size& size = m_stencil->getContentSize();
  // The clip is a Rect, so a rotated stencil cannot clip along its slanted edges.
  Rect box = transformRect(Rect(0, 0, size.width, size.height), world * m_stencil->getNodeToParentTransform());
  queue.pushClip(box);
  Node::visit(queue, parentTransform, parentOpacity);
  queue.popClip();
}

}  // namespace engine
