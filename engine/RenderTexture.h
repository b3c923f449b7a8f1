#pragma once
// An off-screen drawing target: draw nodes into it, read it back as an Image, or show
// it through its sprite.

#include "engine/Node.h"
#include "engine/Renderer.h"

namespace engine {

class Image;
class Sprite;
class Texture2D;

class RenderTexture : public Node {
 public:
  static RenderTexture* create(int width, int height);
  ~RenderTexture() override;
  // Clears the target to a colour and starts collecting.
  void beginWithClear(const Color4B& color);
  void begin();
  // Draws a node (and its visible children) into the target, placed by its transform
  // as if the target were the screen.
  void drawNode(Node* node);
  // Finishes drawing into the target.
  void end();
  // The target's pixels (rows from the top). The caller owns one reference.
  Image* newImage() const;
  Texture2D* getTexture() const { return m_texture; }
  // A sprite showing the target, child of this node.
  Sprite* getSprite() const { return m_sprite; }

 protected:
  RenderTexture() = default;
  bool initWithSize(int width, int height);
  Texture2D* m_texture = nullptr;
  Sprite* m_sprite = nullptr;
  int m_width = 0, m_height = 0;
  bool m_collecting = false;
  bool m_clearPending = false;
  Color4B m_clearColor;
  RenderQueue m_queue;  // kept so that its storage is reused between uses
};

}  // namespace engine
