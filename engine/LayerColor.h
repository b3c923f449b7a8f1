#pragma once
// A solid-colour rectangle the size of its content (by default the visible screen).

#include "engine/Node.h"

namespace engine {

class LayerColor : public Node {
 public:
  static LayerColor* create();
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool init() override;
  // Sets colour and opacity together.
  void setColor4B(const Color4B& color);
  void draw(RenderQueue& queue, const Transform& transform, uint8_t opacity) override;

 protected:
  LayerColor() = default;
};

}  // namespace engine
