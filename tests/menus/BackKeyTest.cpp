// Escape (a controller's Back) on every screen the scene table opens, pressed the way a
// player presses it, over the real gameplay scene: it does what the screen's own back or
// close button does, or its one way forward, or nothing; it never takes a screen away
// without what closing it does.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/Input.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Ref.h"
#include "game/Game.h"
#include "menus/Dialog.h"
#include "menus/RewardScreens.h"
#include "menus/TitleScreens.h"
#include "menus/Tutorial.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "tests/menus/ScreensOverTheWorld.h"

namespace {

using BackKeyTest = qm_test::ScreensOverTheWorld;

struct s_Case {
  const char* screen;
  int value;
  // What the record and the stack say once Back has been pressed; empty when fine,
  // else what is wrong.
  std::function<std::string(BackKeyTest&)> run;
};

// Back pops this screen, uncovering the main menu it was opened from.
std::string BacksToTheMenu(BackKeyTest& t, const char* screen, int value);

}  // namespace

namespace {


std::string Expect(bool ok, const std::string& what) { return ok ? "" : what; }

std::string BacksToTheMenu(BackKeyTest& t, const char* screen, int value) {
  BackKeyTest& p = t;
  p.Open(screen, value);
  if (p.Top() != screen) return "did not open";
  p.Back();
  return Expect(p.Top() == "menu" && g_SceneManager->GetMenuCount() == 1,
                "Back left " + p.Top() + " on top with " + std::to_string(g_SceneManager->GetMenuCount()) + " menus");
}

std::string ClosesEveryMenu(BackKeyTest& t, const char* screen, int value) {
  BackKeyTest& p = t;
  p.Open(screen, value);
  if (p.Top() != screen) return "did not open";
  p.Back();
  return Expect(g_SceneManager->GetMenuCount() == 0, "Back left " + p.Top() + " on top");
}

std::string StaysOpen(BackKeyTest& t, const char* screen, int value) {
  BackKeyTest& p = t;
  p.Open(screen, value);
  if (p.Top() != screen) return "did not open";
  p.Back();
  return Expect(p.Top() == screen, "Back took the screen away without a choice: " + p.Top() + " on top");
}

// Every screen of the scene table, with what Back does on it. The main menu is open
// below each one (its "menu" is the screen that a pop uncovers).
std::vector<s_Case> Cases() {
  using T = BackKeyTest;
  auto back = [](const char* s, int v) { return s_Case{s, v, [s, v](T& t) { return BacksToTheMenu(t, s, v); }}; };
  auto closeAll = [](const char* s, int v) { return s_Case{s, v, [s, v](T& t) { return ClosesEveryMenu(t, s, v); }}; };
  auto stays = [](const char* s, int v) { return s_Case{s, v, [s, v](T& t) { return StaysOpen(t, s, v); }}; };
  std::vector<s_Case> cases = {
      back("mainsettings", 0),          back("popupconfirmreset", 0),   back("popupconfirmteleport", 0),
      back("popupteleporthelmet", 0),   back("charactercreation", 0),   back("menu", 0),
      back("gamesettings", 0),          back("fullmap", 0),             back("help", 0),
      back("menuitem", 0),              back("menutools", 0),           back("menufood", 0),
      back("menuequipment", 0),         back("menushop", 0),            back("menumap", 0),
      back("menuquest", 0),             back("detailitem", 12),         back("detailquest", 225),
      back("menucreation", 0),          back("detailcreation", 0),      back("popupchallenge", 0),
      back("paused", 0),                back("menunpcshop", 4),         back("menuconvert", 49),
      back("popupwarningdatacorrupted", 0), back("popupwarningunabletosave", 0), back("controls", 0),
      back("popupquitunsaved", 0),  // keep playing
      back("popupwarningsaveinuse", 0),
      closeAll("popupcontinuegame", 0), closeAll("menuwatchvideo", 0),
      // Several ways on and no way back: Back chooses none of them.
      stays("choosereward", 0),         stays("popupdiewatchmovie", 0),
  };
  cases.push_back({"movementselection", 0, [](T& t) {
                     g_UserData->FirstLaunch = 0;
                     const std::string wrong = StaysOpen(t, "movementselection", 0);
                     return wrong.empty() ? Expect(g_UserData->FirstLaunch == 0, "the story moved on") : wrong;
                   }});
  cases.push_back({"buyquantity", 1000000 * 30 + 1000 * 4 + 40, [](T& t) {
                     return BacksToTheMenu(t, "buyquantity", 1000000 * 30 + 1000 * 4 + 40);
                   }});
  cases.push_back({"mainmenu", 0, [](T& t) {
                     BackKeyTest& p = t;
                     p.Open("mainmenu", 0);
                     if (p.Top() != "mainmenu") return std::string("did not open");
                     p.Back();
                     // The title's way out: the game is saved and ends (not a black screen).
                     const bool ending = engine::Director::getInstance()->isEnding();
                     return Expect(ending, "Back on the title left " + p.Top() + " on top");
                   }});
  cases.push_back({"intro", c_Intro::kProgramStart, [](T& t) {
                     BackKeyTest& p = t;
                     p.Open("intro", c_Intro::kProgramStart);
                     p.Back();
                     return Expect(p.Top() == "mainmenu", "the studio card gave way to " + p.Top());
                   }});
  cases.push_back({"chapter", 4, [](T& t) {
                     BackKeyTest& p = t;
                     g_UserData->Condition[21] = 0;
                     p.Open("chapter", 4);
                     p.Back();
                     if (p.Top() != "menu") return "the card gave way to " + p.Top();
                     if (!g_UserData->Condition[21]) return std::string("condition 21 not set");
                     for (int quest = 225; quest <= 240; ++quest) {
                       if (!p.Quest(quest)) return "quest " + std::to_string(quest) + " not set";
                     }
                     return std::string();
                   }});
  cases.push_back({"credits", 0, [](T& t) { return BacksToTheMenu(t, "credits", 0); }});
  cases.push_back({"dialog", 225, [](T& t) {
                     BackKeyTest& p = t;
                     p.Open("dialog", 225);
                     // While the page types out there is no way back yet.
                     p.Back();
                     if (p.Top() != "dialog") return "the dialogue went while typing: " + p.Top();
                     auto* dialog = dynamic_cast<c_Dialog*>(g_SceneManager->GetTopScene());
                     dialog->SelectItem();
                     p.Frames(60);
                     p.Back();
                     return Expect(p.Top() == "menu", "the read page's close gave way to " + p.Top());
                   }});
  cases.push_back({"tutorial", 1, [](T& t) {
                     BackKeyTest& p = t;
                     p.Open("tutorial", 1);
                     auto* tutorial = dynamic_cast<c_Tutorial*>(g_SceneManager->GetTopScene());
                     if (!tutorial) return std::string("did not open");
                     tutorial->SkipText();
                     p.Frames(60);
                     p.Back();
                     return Expect(p.Top() == "menu", "the tutorial's close gave way to " + p.Top());
                   }});
  cases.push_back({"popupwheel", 0, [](T& t) {
                     BackKeyTest& p = t;
                     const int diamonds = g_UserData->Diamonds, objects = g_UserData->Inventory[2];
                     p.Open("popupwheel", 0);
                     auto* wheel = dynamic_cast<c_PopUpWheel*>(g_SceneManager->GetTopScene());
                     if (!wheel) return std::string("did not open");
                     p.Back();
                     if (p.Top() != "popupwheel" || wheel->m_SpinTimer <= 0) return std::string("Back did not spin");
                     p.Frames(200);
                     p.Back();
                     const bool paid = g_UserData->Diamonds > diamonds || g_UserData->Inventory[2] != objects ||
                                       p.Top() == "choosereward";
                     if (!paid) return "the prize was lost; " + p.Top() + " on top";
                     return Expect(p.Top() != "popupwheel", "the wheel stayed after paying");
                   }});
  cases.push_back({"postcard", 0, [](T& t) {
                     BackKeyTest& p = t;
                     p.Open("postcard", 0);
                     p.Back(1);
                     return Expect(g_Game->m_TransitionRunning && g_Game->m_NextMap &&
                                       g_Game->m_NextMap->getName() == "empty2",
                                   "the trip home did not start");
                   }});
  cases.push_back({"finalcutscene", 0, [](T& t) {
                     BackKeyTest& p = t;
                     p.Open("finalcutscene", 0);
                     p.Frames(240);  // past the first fade, once the skip button shows
                     p.Back();
                     return Expect(p.Top() == "popupcontinuegame", "the ending gave way to " + p.Top());
                   }});
  return cases;
}

TEST_F(BackKeyTest, EveryScreenOfTheSceneTableDoesWhatItsWayBackOrOnDoes) {
  std::map<std::string, s_Case> cases;
  for (const s_Case& c : Cases()) cases.emplace(c.screen, c);
  for (const std::string& name : c_SceneManager::MenuNames()) {
    SCOPED_TRACE(name);
    auto found = cases.find(name);
    ASSERT_NE(found, cases.end()) << name << ": a screen of the table with no case here";
    StartGame();
    Open("menu", 0);
    ASSERT_EQ(Top(), "menu");
    const std::string wrong = found->second.run(*this);
    EXPECT_EQ(wrong, "") << name;
  }
}

// The chapter card of the story's end leads to the credits, and the credits after the
// ending to the pop-up that asks how to go on.
TEST_F(BackKeyTest, TheLastChapterAndTheCreditsAfterTheEndingLeadOn) {
  StartGame();
  Open("chapter", 8);
  Back();
  EXPECT_EQ(Top(), "credits");
  g_Game->SetTransit("empty2", 34, 23, 0.04f);
  Frames(120);
  ASSERT_EQ(g_Game->m_Map->getName(), "empty2");
  Open("credits", 0);
  Back();
  EXPECT_EQ(Top(), "popupcontinuegame");
}

// Back while the player faints: nothing is cut short; the game ends once the player is
// up again where they wake, and that is what the save holds.
TEST_F(BackKeyTest, BackDuringAFaintLeavesOnceThePlayerIsUp) {
  StartGame();
  g_UserData->SetHp(0);
  Frames(10);
  ASSERT_TRUE(g_Game->Fainting());
  Back();
  EXPECT_FALSE(engine::Director::getInstance()->isEnding());
  for (int frame = 0; frame < 400 && !engine::Director::getInstance()->isEnding(); ++frame) Frame();
  EXPECT_TRUE(engine::Director::getInstance()->isEnding());
  EXPECT_FALSE(g_Game->Fainting());
  EXPECT_EQ(g_UserData->Hp, 8);
  auto* saved = new c_UserData();
  saved->Init();
  saved->LoadUserData();
  EXPECT_EQ(saved->Hp, 8);
  delete saved;
}

}  // namespace
