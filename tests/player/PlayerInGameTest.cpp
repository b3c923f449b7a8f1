// The player inside the real gameplay scene built from the shipped data: its sprites on
// the map, its frame run by the map, and the calls the world, the HUD and the content
// make on it arriving without any hook to connect.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Input.h"
#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/Resources.h"
#include "app/SceneManager.h"
#include "engine/Action.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

// Runs the player inside a complete c_Game built from the shipped data rather than a hand-drawn
// map. SetUp publishes each service through its global before the game is created, and TearDown
// releases the game before the record, resources and texts it was given. The tests then drive one
// outside caller at a time (the game's frame, the HUD's frame or a tile) and look at what reached
// the player. g_Input stays null throughout, so the key and touch fields hold what a test puts in
// them.
class PlayerInGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", 1280, 720, true));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    m_OldRoot = files->getResourceRoot();
    m_OldWritable = files->getWritablePath();
    files->setResourceRoot(QM_BUILT_DATA_DIR);
    // The process id keeps test programs that run side by side out of each other's folder.
    m_Dir = std::filesystem::temp_directory_path() / ("quillmoor_player_game_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir);
    // Whatever the game writes through the writable path lands in the folder that TearDown
    // deletes.
    files->setWritablePath(m_Dir.string() + "/");
    g_GlobalScaling = 1;
    g_TileSize = 64;
    m_OldInput = g_Input;
    g_Input = nullptr;
    m_Texts = std::make_unique<c_Localization>();
    m_Texts->Init();
    g_Localization = m_Texts.get();
    m_Record.reset(new c_UserData());
    m_Record->Init();
    g_UserData = m_Record.get();
    m_Resources = std::make_unique<c_Resources>();
    g_Resources = m_Resources.get();
    m_Game = c_Game::create("game");
    // The fixture takes its own reference, which the release in TearDown gives back.
    m_Game->retain();
    m_Game->init();
    m_Game->SetActive(true);
  }

  void TearDown() override {
    if (m_Game) m_Game->release();
    m_Game = nullptr;
    DisconnectGameServices();
    engine::AutoreleasePool::getInstance()->clear();
    engine::ActionManager::getInstance()->clear();
    engine::AudioEngine::end();
    // Each global is cleared before its owner is reset, so it is never left pointing at a deleted
    // object.
    g_UserData = nullptr;
    m_Record.reset();
    g_Resources = nullptr;
    m_Resources.reset();
    g_Localization = nullptr;
    m_Texts.reset();
    g_Input = m_OldInput;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(m_OldRoot);
    files->setWritablePath(m_OldWritable);
    std::error_code ignored;
    std::filesystem::remove_all(m_Dir, ignored);
    engine::Director::getInstance()->shutdown();
  }

  c_Player* Player() const { return m_Game->m_Map->Player; }

  std::unique_ptr<c_Localization> m_Texts;
  std::unique_ptr<c_UserData> m_Record;
  std::unique_ptr<c_Resources> m_Resources;
  c_Game* m_Game = nullptr;
  c_Input* m_OldInput = nullptr;
  std::filesystem::path m_Dir;
  std::string m_OldRoot, m_OldWritable;
};

TEST_F(PlayerInGameTest, TheFigureLiesOnTheMapRootAroundTheSecondLayer) {
  c_Map* map = m_Game->m_Map;
  c_Player* p = Player();
  ASSERT_EQ(g_Player, p);
  const auto& children = map->MapRoot->getChildren();
  // Position in the root's child list. A node that is not there would get the list's size and
  // could still pass as last, so the parents are asserted before the order is compared.
  const auto at = [&](const engine::Node* node) {
    return std::find(children.begin(), children.end(), node) - children.begin();
  };
  ASSERT_EQ(p->Boat->getParent(), map->MapRoot);
  ASSERT_EQ(p->BottomRoot->getParent(), map->MapRoot);
  ASSERT_EQ(p->FishSprite->getParent(), map->MapRoot);
  ASSERT_EQ(p->TopRoot->getParent(), map->MapRoot);
  ASSERT_EQ(map->SecondLayerRoot->getParent(), map->MapRoot);
  EXPECT_LT(at(p->Boat), at(p->BottomRoot));
  EXPECT_LT(at(p->BottomRoot), at(p->FishSprite));
  EXPECT_LT(at(p->FishSprite), at(map->SecondLayerRoot));
  EXPECT_LT(at(map->SecondLayerRoot), at(p->TopRoot));
  EXPECT_NE(p->HitFlash, nullptr) << "Init ran";
  EXPECT_NE(p->SleepSprite, nullptr);
  EXPECT_EQ(p->GridX, m_Record->PlayerX);
  EXPECT_EQ(p->GridY, m_Record->PlayerY);
}

TEST_F(PlayerInGameTest, TheRunningGameWalksThePlayerEveryFrame) {
  c_Player* p = Player();
  const float x = p->PosX;
  // Set once before the loop: without an input layer the push lasts through all five frames.
  p->KeyMove = true;
  p->KeyX = 1;
  for (int frame = 0; frame < 5; ++frame) m_Game->update(1.0f / 60);
  EXPECT_GT(p->PosX, x);
  EXPECT_STREQ(p->GetAnimation(), "Marche_Droit");
}

TEST_F(PlayerInGameTest, TheHudFrameEndsATouchThatIsNotHeldAgain) {
  c_Player* p = Player();
  p->TouchMove = true;
  m_Game->m_HUD->update(1.0f / 60);
  EXPECT_FALSE(p->TouchMove);
}

TEST_F(PlayerInGameTest, TheWorldStopsAndTurnsThePlayerForTheVisitor) {
  c_Player* p = Player();
  c_Tile* right = m_Game->m_Map->GetTile(p->GridX + 1, p->GridY);
  ASSERT_NE(right, nullptr);
  // Frees the tile, whatever the shipped map has there, so that the visitor can be placed on it.
  right->Block = 0;
  right->LoadTempNPC();
  EXPECT_TRUE(p->AutoWalk) << "stopped on its own tile";
  EXPECT_EQ(p->AutoWalkX, p->GridX * c_Player::Pitch());
  // Two and a half seconds of the tile's frames alone. The player's own update is not run, so the
  // turn to the right has to come from the tile.
  for (int frame = 0; frame < 150; ++frame) right->update(1.0f / 60);
  EXPECT_EQ(p->Facing, c_Player::Right);
  EXPECT_STREQ(p->GetAnimation(), "Arret_Droit");
}

}  // namespace
