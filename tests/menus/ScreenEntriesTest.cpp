// The ways into screens that ask first or that only one button reaches, on the shipped
// layouts over the real gameplay scene.

#include <gtest/gtest.h>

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
