// Leaving the game ("Exit" on a menu, the back key) writes the record first.

#include <gtest/gtest.h>

#include "SaveTestSupport.h"
#include "app/Input.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "interface/InterfaceTouch.h"

namespace {

using namespace savetest;

// The parameter picks the way out: true releases the back key, false releases the "Exit" touch
// entry.
class Leaving : public SaveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Leaving, SavesTheRecordBeforeTheGameEnds) {
  ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", 320, 200, true));
  // 77 differs from a new game's 25 diamonds, so a row written before this change would fail the
  // byte comparison below.
  m_Record->Diamonds = 77;
  if (GetParam()) {
    c_Input input(nullptr);
    input.OnKeyReleased(engine::KeyCode::BACK);
  } else {
    const c_TouchActions::s_Entry* exit = c_TouchActions::Find("Exit");
    ASSERT_NE(exit, nullptr);
    exit->Release(s_TouchEvent{});
  }
  EXPECT_TRUE(engine::Director::getInstance()->isEnding());
  std::optional<s_SavedRow> saved = ReadSave(SavePath());
  ASSERT_TRUE(saved);
  // The test never calls SaveUserData itself, so a row holding the 77 diamonds can only come from
  // the way out taken above.
  EXPECT_TRUE(saved->Data == Bytes(*m_Record));
  engine::Director::getInstance()->shutdown();
}

// The names end in "/Exit" for false and "/BackKey" for true, so a failure shows which way out
// lost the record.
INSTANTIATE_TEST_SUITE_P(Ways, Leaving, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "BackKey" : "Exit"; });

}  // namespace

// Leaving in the real game when the save fails: the game does not end; it asks whether to
// play on, try again or quit, and quitting without the save ends with a non-zero code.
#include "app/SceneManager.h"
#include "tests/game/RealGame.h"

namespace {

class LeavingUnsaved : public qm_test::GameStartUpTest {
 protected:
  // The world in front with no menu open, as when a player presses Escape in play.
  void Start(int width, int height) {
    Quillmoor::FirstBaseScene = "game";
    qm_test::GameStartUpTest::Start(width, height);
    for (int frame = 0; frame < 120 && g_SceneManager->IsFading(); ++frame) Frames(1);
    g_Game->m_StoryTimerA = 0;
    g_UserData->FirstLaunch = 1;
    Frames(1);
    g_SceneManager->RemoveAllMenus();
    Frames(1);
  }
  void TearDown() override {
    qm_test::GameStartUpTest::TearDown();
    Quillmoor::FirstBaseScene = "introscreen";
  }
  // Runs frames of the real program until the requested menus are open.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) m_Root->update(1.0f / 60);
  }
  void BreakTheSaveFolder() {
    savetest::WriteFile(m_SaveDir / "plainfile", "x");
    engine::FileUtils::getInstance()->setWritablePath((m_SaveDir / "plainfile" / "sub").string() + "/");
  }
};

TEST_F(LeavingUnsaved, AFailedSaveOnLeavingAsksAndQuittingWithoutItSaysSo) {
  Start(1280, 720);
  engine::Director* director = engine::Director::getInstance();
  ASSERT_EQ(g_SceneManager->GetMenuCount(), 0);
  BreakTheSaveFolder();

  c_Input input(nullptr);
  input.OnKeyReleased(engine::KeyCode::BACK);
  Frames(2);
  EXPECT_FALSE(director->isEnding()) << "progress that was not saved is not thrown away unasked";
  ASSERT_NE(g_SceneManager->Find("popupquitunsaved"), nullptr);
  EXPECT_EQ(g_SceneManager->Find("popupwarningunabletosave"), nullptr) << "one question, not two pop-ups";

  // Trying again while the folder is still broken asks again.
  c_TouchActions::Find("RetrySaveAndExit")->Release(s_TouchEvent{});
  Frames(2);
  EXPECT_FALSE(director->isEnding());
  EXPECT_NE(g_SceneManager->Find("popupquitunsaved"), nullptr);

  c_TouchActions::Find("ExitUnsaved")->Release(s_TouchEvent{});
  EXPECT_TRUE(director->isEnding());
  EXPECT_EQ(director->getExitCode(), 1) << "the program's end says that progress was lost";
}

TEST_F(LeavingUnsaved, TryingAgainOnceTheSaveWorksLeavesNormally) {
  Start(1280, 720);
  engine::Director* director = engine::Director::getInstance();
  const std::string good = engine::FileUtils::getInstance()->getWritablePath();
  BreakTheSaveFolder();
  c_Input input(nullptr);
  input.OnKeyReleased(engine::KeyCode::BACK);
  Frames(2);
  ASSERT_NE(g_SceneManager->Find("popupquitunsaved"), nullptr);
  g_UserData->Diamonds = 321;
  engine::FileUtils::getInstance()->setWritablePath(good);
  c_TouchActions::Find("RetrySaveAndExit")->Release(s_TouchEvent{});
  EXPECT_TRUE(director->isEnding());
  EXPECT_EQ(director->getExitCode(), 0);
  std::optional<savetest::s_SavedRow> saved = savetest::ReadSave(m_SaveDir / "save.db");
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->Data == savetest::Bytes(*g_UserData));
}

}  // namespace
