// The eat key (E) and the controller's west button press the HUD's food button: in the
// running program, through the platform's events and the real input, each does what a
// finger on the button does, in every situation the button meets.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/Input.h"
#include "app/SceneManager.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/sdl/SdlEvents.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "interface/InterfaceTouch.h"
#include "save/UserData.h"
#include "tests/game/RealGame.h"

namespace {

constexpr int kBerries = 9;  // a food every new game finds first

enum class e_Way { Finger, EatKey, ControllerButton };

const char* WayName(e_Way way) {
  switch (way) {
    case e_Way::Finger: return "a finger on the food button";
    case e_Way::EatKey: return "E";
    case e_Way::ControllerButton: return "the controller's west button";
  }
  return "";
}

// What a press changed.
struct s_Outcome {
  int Hp = 0;
  int Berries = 0;
  bool SelectorOpen = false;
  bool EatPause = false;
  int Menus = 0;
  bool operator==(const s_Outcome&) const = default;
};

std::string Describe(const s_Outcome& o) {
  return "hp " + std::to_string(o.Hp) + ", berries " + std::to_string(o.Berries) + ", selector " +
         (o.SelectorOpen ? "open" : "closed") + ", eating pause " + (o.EatPause ? "on" : "off") + ", menus " +
         std::to_string(o.Menus);
}

class EatKeyTest : public qm_test::WorldStartUpTest {
 protected:
  // A player past the movement choice and the opening, hurt, with berries on the food
  // button.
  void Begin() {
    if (m_Root) TearDown();
    Quillmoor::FirstBaseScene = "game";  // the tear-down set it back
    Start(1280, 720);
    // The program's running scene: the platform's events reach its listeners.
    engine::Director::getInstance()->runWithScene(m_Root);
    g_UserData->FirstLaunch = 1;
    g_UserData->IntroCompleted = 1;
    Frames(30);  // past the fade into the world
    ASSERT_EQ(g_SceneManager->GetMenuCount(), 0) << g_SceneManager->GetTopScene()->getName();
    ASSERT_NE(g_Game->m_HUD, nullptr);
    ASSERT_NE(g_Game->GetObjectKind(kBerries), nullptr);
    ASSERT_GT(g_Game->GetObjectKind(kBerries)->Heal, 0);
    g_UserData->Inventory[kBerries] = 3;
    g_UserData->InterfaceItem = kBerries;
    g_UserData->MaxHp = 12;
    g_UserData->Hp = 4;
    Hud()->m_EatCooldown = 0;
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      m_Root->update(1.0f / 60);
      engine::AutoreleasePool::getInstance()->clear();
    }
  }
  c_MainInterface* Hud() const { return g_Game->m_HUD; }
  engine::EventDispatcher& Dispatcher() const { return *engine::EventDispatcher::getInstance(); }

  // The middle of the food button (or of the empty picture in its place), on the screen.
  engine::Vec2 FoodButtonCentre() const {
    c_InterfaceTouch* button = Hud()->FindButton("action_item_0");
    if (!button || !button->isVisible()) button = Hud()->FindButton("emptyfood");
    const engine::Rect box = button->getBoundingBox();
    return button->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
  }
  void ControllerButton(bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = 0;
    event.cbutton.button = SDL_CONTROLLER_BUTTON_X;
    m_Pad.handleEvent(event, Dispatcher());
  }
  void Key(bool down) {
    // As the window delivers it: SDL's key event, through the platform's mapping.
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = SDLK_e;
    m_Pad.handleEvent(event, Dispatcher());
  }
  // Down on the food button for `frames` frames, then up, then a frame for the release.
  void Press(e_Way way, int frames) {
    const engine::Vec2 at = FoodButtonCentre();
    switch (way) {
      case e_Way::Finger: Dispatcher().dispatchTouchBegan(0, at); break;
      case e_Way::EatKey: Key(true); break;
      case e_Way::ControllerButton: ControllerButton(true); break;
    }
    Frames(frames);
    switch (way) {
      case e_Way::Finger: Dispatcher().dispatchTouchEnded(0, at); break;
      case e_Way::EatKey: Key(false); break;
      case e_Way::ControllerButton: ControllerButton(false); break;
    }
    Frames(2);
  }
  s_Outcome Outcome() const {
    return {g_UserData->Hp, g_UserData->Inventory[kBerries], Hud()->FoodSelectorActif(), Hud()->m_EatCooldown > 0,
            g_SceneManager->GetMenuCount()};
  }

  engine::SdlInput m_Pad;
};

// Each situation, played once with a finger on the button, once with E and once with the
// controller's button: the three end the same, and as the button's rules say.
TEST_F(EatKeyTest, TheKeyAndTheControllerButtonDoWhatTheFoodButtonDoes) {
  const struct {
    const char* name;
    std::function<void()> before;
    int heldFrames;
    bool eats;
    bool opensSelector;
  } cases[] = {
      {"hurt, berries on the button: a short press eats", [] {}, 1, true, false},
      {"a press within one frame eats", [] {}, 0, true, false},
      {"a long press opens the food selector and eats nothing", [] {}, 30, false, true},
      {"full hearts: nothing", [] { g_UserData->Hp = g_UserData->MaxHp; }, 1, false, false},
      {"the pause after eating: nothing", [this] { Hud()->m_EatCooldown = 3; }, 1, false, false},
      {"the berries ran out: nothing",
       [this] {
         g_UserData->Inventory[kBerries] = 0;
         Frames(1);
         g_UserData->InterfaceItem = kBerries;
       },
       1, false, false},
      {"nothing on the button: nothing", [] { g_UserData->InterfaceItem = -1; }, 1, false, false},
      {"nothing on the button, held: the selector opens", [] { g_UserData->InterfaceItem = -1; }, 30,
       false, true},
      {"the food selector open: nothing",
       [this] {
         Hud()->ShowFoodSelector();
         Frames(1);
       },
       1, false, true},
      {"in the in-game menu: nothing",
       [this] {
         g_SceneManager->PushMenu("menu", 0, true);
         Frames(2);
       },
       1, false, false},
      {"a tutorial page up: nothing",
       [this] {
         g_SceneManager->PushMenu("tutorial", 1, true);
         Frames(2);
       },
       1, false, false},
      {"in a dialogue: nothing",
       [this] {
         g_SceneManager->PushMenu("dialog", 225, true);
         Frames(2);
       },
       1, false, false},
  };
  for (const auto& c : cases) {
    for (e_Way way : {e_Way::Finger, e_Way::EatKey, e_Way::ControllerButton}) {
      SCOPED_TRACE(std::string(c.name) + ", by " + WayName(way));
      Begin();
      if (HasFatalFailure()) return;
      c.before();
      const s_Outcome before = Outcome();
      Press(way, c.heldFrames);
      const s_Outcome after = Outcome();
      s_Outcome expected = before;
      if (c.eats) {
        expected.Hp = std::min(g_UserData->MaxHp, before.Hp + g_Game->GetObjectKind(kBerries)->Heal);
        expected.Berries = before.Berries - 1;
        expected.EatPause = true;
      }
      if (c.opensSelector) expected.SelectorOpen = true;
      EXPECT_EQ(after, expected) << "before: " << Describe(before) << "\nafter: " << Describe(after)
                                 << "\nexpected: " << Describe(expected);
    }
  }
}

// The key is one more finger: walking with the arrow keys or acting with Space at the
// same time does not keep it from eating, and it does not walk or act itself.
TEST_F(EatKeyTest, TheKeyEatsWhileWalkingAndDoesNothingElse) {
  Begin();
  const int item = g_UserData->ActionItem;
  Dispatcher().dispatchKeyPressed(engine::KeyCode::RIGHT_ARROW);
  Frames(5);
  Press(e_Way::EatKey, 1);
  Dispatcher().dispatchKeyReleased(engine::KeyCode::RIGHT_ARROW);
  EXPECT_EQ(g_UserData->Inventory[kBerries], 2);
  EXPECT_EQ(g_UserData->ActionItem, item);
  EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);
}

// A window over the game (the desktop's video break, the rating prompt) takes the key:
// the food button under it is not pressed.
TEST_F(EatKeyTest, AHeldKeyLetGoByTheGameDoesNotEatOnItsRelease) {
  Begin();
  Key(true);
  Frames(1);
  g_Input->ReleaseHeldKeys();
  Key(false);
  Frames(2);
  EXPECT_EQ(g_UserData->Inventory[kBerries], 3);
  EXPECT_FALSE(Hud()->FoodSelectorActif());
}

}  // namespace
