#pragma once
// Menus opened over the real gameplay scene on the shipped data, and keys pressed the
// way the window hands them over.

#include <string>

#include "app/Input.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "engine/Events.h"
#include "engine/Ref.h"
#include "game/Game.h"
#include "interface/Interface.h"
#include "save/UserData.h"
#include "tests/game/RealGame.h"

namespace qm_test {

class ScreensOverTheWorld : public WorldStartUpTest {
 public:
  // A game under way on "beginning", past the fade in and the opening.
  void StartGame() {
    Start(1280, 720);
    PastTheOpening();
    ASSERT_EQ(g_SceneManager->GetMenuCount(), 0);
  }

  void Frame() {
    m_Root->update(1.0f / 60);
    engine::AutoreleasePool::getInstance()->clear();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  void Open(const char* name, int value) {
    g_SceneManager->PushMenu(name, value, true);
    Frame();
  }
  // Escape down and up, as the window hands them over, then a few frames.
  void Back(int frames = 3) {
    g_Input->OnKeyPressed(engine::KeyCode::BACK);
    g_Input->OnKeyReleased(engine::KeyCode::BACK);
    Frames(frames);
  }
  static std::string Top() {
    const c_Scene* top = g_SceneManager->GetTopScene();
    return top ? top->getName() : "";
  }
  // The top screen's button pressed as a tap (or Enter on its focus) presses it; false
  // when the screen has no such button shown.
  static bool Press(const char* button) {
    auto* screen = dynamic_cast<c_Interface*>(g_SceneManager->GetTopScene());
    c_InterfaceTouch* found = screen ? screen->FindButton(button) : nullptr;
    if (!found || !found->isVisible()) return false;
    return c_Interface::PressButton(found);
  }
  bool Quest(int id) const { return g_UserData->CompletedQuest[id] != 0; }
};

}  // namespace qm_test
