#pragma once
// Clips its children to a rectangle: the on-screen bounds of its stencil node (the
// stencil itself is not drawn).

#include "engine/Node.h"

namespace engine {

class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);
  ~ClippingNode() override;
  bool init() override;
  // The stencil is retained and transformed as if it were a child of this node.
  void setStencil(Node* stencil);
  Node* getStencil() const { return m_stencil; }
  void visit(RenderQueue& queue, const Transform& parentTransform, uint8_t parentOpacity) override;

 protected:
  ClippingNode() = default;
  Node* m_stencil = nullptr;
};

}  // namespace engine
