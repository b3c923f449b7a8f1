#pragma once
// A scene made only of the engine's own parts: a tiled grass background, a walking
// figure, a label and coloured layers. The program shows it until the game's own
// start-up takes over; without the art it still draws coloured shapes.

#include "engine/Events.h"
#include "engine/Scene.h"

namespace engine {
class Node;
}

class c_TestScene : public engine::Scene {
 public:
  static c_TestScene* create();
  ~c_TestScene() override;
  bool init() override;

 private:
  c_TestScene() = default;
  void BuildBackground();
  void BuildFigure();
  void BuildTitle();
  void MoveMarker(const engine::Vec2& location);

  engine::EventListenerTouchOneByOne m_touchListener;
  engine::EventListenerKeyboard m_keyListener;
  engine::Node* m_figure = nullptr;  // children of the scene, owned by it
  engine::Node* m_marker = nullptr;
};
