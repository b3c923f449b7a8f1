/*
 * Builds an autoreleased root node that takes the director's visible size when it is initialised.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

Scene* Scene::create() {
  auto* scene = new Scene();
  scene->init();
  scene->autorelease();
  return scene;
}

bool Scene::init() {
  Node::init();
  setContentSize(Director::getInstance()->getVisibleSize());
  return true;
}

}  // namespace engine
