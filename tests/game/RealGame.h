#pragma once
// The program's real start-up for tests: the root scene, its loading steps and the
// singletons on the shipped data, headless, at the size of a real screen, with a save
// folder of the test's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "game/Game.h"
#include "save/UserData.h"

namespace qm_test {

class GameStartUpTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (m_Root) m_Root->release();
    m_Root = nullptr;
    engine::AutoreleasePool::getInstance()->clear();
    engine::ActionManager::getInstance()->clear();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!m_OldRoot.empty()) files->setResourceRoot(m_OldRoot);
    if (!m_OldWritable.empty()) files->setWritablePath(m_OldWritable);
    std::error_code ignored;
    if (!m_SaveDir.empty()) std::filesystem::remove_all(m_SaveDir, ignored);
    engine::Director::getInstance()->shutdown();
  }

  // The program's start on a screen of that size, up to the end of the loading frames;
  // `saved`, when given, writes the save the program then loads (a new record it edits).
  void Start(int width, int height, const std::function<void(c_UserData&)>& saved = {}) {
    if (m_Root) TearDown();
    ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", width, height, true));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    m_OldRoot = files->getResourceRoot();
    m_OldWritable = files->getWritablePath();
    files->setResourceRoot(QM_BUILT_DATA_DIR);
    m_SaveDir = std::filesystem::path(QM_TEST_BINARY_DIR) / "wiring-save" /
                (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(width));
    std::filesystem::remove_all(m_SaveDir);
    std::filesystem::create_directories(m_SaveDir);
    files->setWritablePath(m_SaveDir.string() + "/");
    if (saved) {
      std::unique_ptr<c_UserData> record(new c_UserData());
      record->Init();
      saved(*record);
      ASSERT_TRUE(record->SaveUserData());
    }
    m_Root = Quillmoor::create();
    ASSERT_NE(m_Root, nullptr);
    m_Root->retain();
    for (int frame = 0; frame < Quillmoor::kLoadingSteps; ++frame) m_Root->update(1.0f / 60);
    ASSERT_EQ(m_Root->GetLoadingStep(), -1);
    ASSERT_NE(g_Game, nullptr);
  }

  // After Start: past the first fade and the opening's first moment (so that its own
  // dialogue does not come up), every menu closed: the world as the player first stands in it.
  void PastTheOpening() {
    const auto frame = [this] {
      m_Root->update(1.0f / 60);
      engine::AutoreleasePool::getInstance()->clear();
    };
    for (int step = 0; step < 120 && g_SceneManager->IsFading(); ++step) frame();
    g_Game->m_StoryTimerA = 0;
    g_UserData->FirstLaunch = 1;
    frame();
    g_SceneManager->RemoveAllMenus();
    frame();
  }

  Quillmoor* m_Root = nullptr;
  std::string m_OldRoot, m_OldWritable;
  std::filesystem::path m_SaveDir;
};

// The start straight into the world, as --scene game does (the intro would ask for its
// own screens).
class WorldStartUpTest : public GameStartUpTest {
 protected:
  void SetUp() override { Quillmoor::FirstBaseScene = "game"; }
  void TearDown() override {
    GameStartUpTest::TearDown();
    Quillmoor::FirstBaseScene = "introscreen";
  }
};

}  // namespace qm_test
