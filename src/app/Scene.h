#pragma once

#include <vector>
// The base of every screen: the intro screen, the gameplay scene, the HUD and every
// menu. Scenes are found by their node name; only an active scene updates its children.

#include "app/DataFile.h"
#include "engine/Node.h"

namespace engine {
class Scene;
}

class c_Scene : public engine::Node {
 public:
  c_Scene();
  explicit c_Scene(const char* name);
  ~c_Scene() override;

  // A menu entry, or its information button, was touched (menus override them).
  virtual void MenuItemClick(int index);
  virtual void MenuItemInfo(int index);
  // The map's scripted animation has finished (the gameplay scene overrides it).
  virtual void Ready();
  virtual void SetActive(bool active);
  bool IsActive() const { return m_Active; }

  // When active: each child's update in child order, then the node's own.
  void update(float dt) override;

  // Puts `replacement` in the place of the first child equal to `old`, with no other
  // bookkeeping.
  void ReplaceChild(engine::Node* replacement, engine::Node* old);

  // Content size = the window's, then the scene's resources block: from `definition`
  // when given, else from "scenes/NAME.data".
  void Init(xml_node* definition);

 protected:
  bool m_Active = false;

 private:
  std::vector<engine::Node*> m_UpdatePass;  // the children held during update
};
