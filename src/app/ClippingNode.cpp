/*
 * Keeps positions in the engine's own y direction while callers use a top-down one; a y set before
 * there is a parent is stored as given and mirrored when setParent runs.
 */
#include "app/ClippingNode.h"

#include <new>

#include "app/Sprite.h"

c_ClippingNode* c_ClippingNode::create(engine::Node* stencil) {
  c_ClippingNode* node = new (std::nothrow) c_ClippingNode();
  if (!node) return nullptr;
  if (!node->init()) {
    node->release();
    return nullptr;
  }
  node->setStencil(stencil);
  node->autorelease();
  return node;
}

void c_ClippingNode::setPosition(float x, float y) {
  if (m_parent) {
    engine::ClippingNode::setPosition(x, MirrorY(m_parent, y));
    m_Positioned = true;
  } else {
    engine::ClippingNode::setPosition(x, y);
  }
}

// Passes the stored y straight on, since the override would mirror it again.
void c_ClippingNode::setPositionX(float x) { engine::ClippingNode::setPosition(x, m_position.y); }

float c_ClippingNode::getPositionY() const { return MirrorY(m_parent, m_position.y); }

void c_ClippingNode::setParent(engine::Node* parent) {
  engine::ClippingNode::setParent(parent);
  if (!m_Positioned) setPosition(m_position.x, m_position.y);
}
