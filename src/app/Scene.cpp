#include "app/Scene.h"

#include <string>
#include <vector>

#include "app/Resources.h"
#include "engine/Director.h"


c_Scene::c_Scene() = default;

c_Scene::c_Scene(const char* name) {
  if (name) setName(name);
}

c_Scene::~c_Scene() = default;

void c_Scene::MenuItemClick(int) {}
void c_Scene::MenuItemInfo(int) {}
void c_Scene::Ready() {}
void c_Scene::SetActive(bool active) { m_Active = active; }

void c_Scene::update(float dt) {
  if (!m_Active) return;
  // A child may leave the tree while the others update: hold each one for the pass. The
  // copy reuses its room from frame to frame (a steady frame allocates nothing).
  std::vector<engine::Node*>& children = m_UpdatePass;
  children.assign(getChildren().begin(), getChildren().end());
  for (engine::Node* child : children) child->retain();
  for (engine::Node* child : children) {
    if (child->getParent() == this) child->update(dt);
  }
  for (engine::Node* child : children) child->release();
  children.clear();
  engine::Node::update(dt);
}

void c_Scene::ReplaceChild(engine::Node* replacement, engine::Node* old) {
  const std::vector<engine::Node*>& children = getChildren();
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i] == old) {
      replaceChildAt(i, replacement);
      return;
    }
  }
}

void c_Scene::Init(xml_node* definition) {
  setContentSize(engine::Director::getInstance()->getWinSize());
  engine::Node::init();
  if (definition) {
    LoadResourcesBlock(definition);
    return;
  }
  const std::string path = "scenes/" + getName() + ".data";
  c_DataFile file(path.c_str());
  if (!file.Root()) return;
  LoadResourcesBlock(file.Root());
}
