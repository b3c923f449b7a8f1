// The ways into screens that ask first or that only one button reaches, on the shipped
// layouts over the real gameplay scene.

#include <gtest/gtest.h>

#include "hud/MainInterface.h"
#include "world/Map.h"
#include "tests/menus/ScreensOverTheWorld.h"

namespace {

using ScreenEntriesTest = qm_test::ScreensOverTheWorld;

TEST_F(ScreenEntriesTest, TheTitlesChallengeAsksBeforeItStartsAgain) {
  StartGame();
  g_UserData->CompletedQuest[281] = 1;
  Open("mainmenu", 0);
  ASSERT_EQ(Top(), "mainmenu");
  ASSERT_TRUE(Press("ChallengeBackground"));
  Frames(2);
  EXPECT_EQ(Top(), "popupchallenge");
  EXPECT_FALSE(g_SceneManager->m_ResetRequested);
  // "No" leaves the game as it is.
  ASSERT_TRUE(Press("menuitemno"));
  Frames(2);
  EXPECT_EQ(Top(), "mainmenu");
  EXPECT_FALSE(g_SceneManager->m_ResetRequested);
  EXPECT_EQ(g_UserData->CompletedQuest[281], 1);
  // The challenge itself is the pop-up's to start.
  ASSERT_TRUE(Press("ChallengeBackground"));
  Frames(2);
  ASSERT_EQ(Top(), "popupchallenge");
  ASSERT_TRUE(Press("menuitemchallenge"));
  EXPECT_TRUE(g_SceneManager->m_ResetRequested);
  EXPECT_TRUE(g_SceneManager->m_ResetChallenge);
}

TEST_F(ScreenEntriesTest, TheCraftingListsDiamondsOpenTheDiamondShop) {
  StartGame();
  Open("menu", 0);
  Open("menucreation", 0);
  ASSERT_EQ(Top(), "menucreation");
  ASSERT_TRUE(Press("DiamondIcon"));
  Frames(2);
  EXPECT_EQ(Top(), "menushop");
  Back();
  EXPECT_EQ(Top(), "menucreation");
}

}  // namespace

namespace {

// The map button opens the full map; a map with no number in the discovery table (the
// houses, huts, the inn, the ship) has no minimap, and no button.
TEST_F(ScreenEntriesTest, TheMapButtonShowsOnlyOnMapsWithAMinimap) {
  StartGame();
  const struct {
    const char* map;
    int x, y;
    bool button;
  } cases[] = {{"beginning_house1", 5, 5, false}, {"beginning", 15, 12, true}, {"ship", 5, 12, false}};
  for (const auto& c : cases) {
    g_Game->SetTransit(c.map, c.x, c.y, 0.04f);
    Frames(90);
    ASSERT_EQ(g_Game->m_Map->getName(), c.map);
    c_InterfaceTouch* icon = g_Game->m_HUD->FindButton("mapicon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->isVisible(), c.button) << c.map;
  }
}

}  // namespace
