#include "app/IntroScreen.h"

#include <new>

#include "app/SceneManager.h"
#include "menus/TitleScreens.h"

c_IntroScreen* c_IntroScreen::create(const char* name) {
  c_IntroScreen* scene = new (std::nothrow) c_IntroScreen(name);
  if (!scene) return nullptr;
  scene->autorelease();
  return scene;
}

// The intro screen reads no scene file.
bool c_IntroScreen::init() { return engine::Node::init(); }

void c_IntroScreen::SetActive(bool active) {
  m_Active = active;
  if (!active || !g_SceneManager) return;
  // The program's start plays the studio card and the title first; coming back from
  // the game goes straight to the title.
  if (!m_OpeningPlayed) {
    m_OpeningPlayed = true;
    g_SceneManager->PushMenu("intro", c_Intro::kProgramStart, true);
  } else {
    g_SceneManager->PushMenu("mainmenu", 0, true);
  }
}

void c_IntroScreen::update(float dt) {
  if (m_Active) c_Scene::update(dt);
}
