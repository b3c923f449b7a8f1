#pragma once
// The base scene "introscreen": the backdrop of the title menus. Entering it opens the
// main menu; the first time, at the program's start, the opening plays before it.

#include "app/Scene.h"

class c_IntroScreen : public c_Scene {
 public:
  static c_IntroScreen* create(const char* name);
  bool init() override;
  void SetActive(bool active) override;
  void update(float dt) override;

 protected:
  bool m_OpeningPlayed = false;
  explicit c_IntroScreen(const char* name) : c_Scene(name) {}
};
