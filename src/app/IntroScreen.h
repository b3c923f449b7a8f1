#pragma once
// The base scene "introscreen": the backdrop of the title menus. Entering it opens the
// main menu.

#include "app/Scene.h"

class c_IntroScreen : public c_Scene {
 public:
  static c_IntroScreen* create(const char* name);
  bool init() override;
  void SetActive(bool active) override;
  void update(float dt) override;

 protected:
  explicit c_IntroScreen(const char* name) : c_Scene(name) {}
};
