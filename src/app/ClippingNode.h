#pragma once
// The engine's clipping node with the sprite's top-down position convention, used by
// interface layers to clip their scrolling lists.

#include "engine/ClippingNode.h"

class c_ClippingNode : public engine::ClippingNode {
 public:
  // Null only when memory runs out; the stencil (which may be null) is retained.
  static c_ClippingNode* create(engine::Node* stencil);

  void setPosition(float x, float y) override;
  using engine::ClippingNode::setPosition;
  void setPositionX(float x) override;
  float getPositionY() const override;
  void setParent(engine::Node* parent) override;

  bool m_Positioned = false;

 protected:
  c_ClippingNode() = default;
};
