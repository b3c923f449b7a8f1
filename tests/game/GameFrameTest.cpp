// The gameplay scene's frame on the shipped data: the clock, the night overlay, map
// changes through doors, deaths and teleports, the opening sequence and the hourly save.

#include <gtest/gtest.h>

#include <limits>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/Resources.h"
#include "app/Sprite.h"
#include "engine/Action.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Ref.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "interface/InterfaceLabel.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

// Sets a flag when the node it is put on is deleted with its parent.
class c_Witness : public engine::Node {
 public:
  explicit c_Witness(bool* gone) : m_Gone(gone) {}
  ~c_Witness() override { *m_Gone = true; }

 private:
  // Written from the destructor, so the flag must outlive the node.
  bool* m_Gone;
};

class GameFrameTest : public ::testing::Test {
 protected:
  // The data root is set before anything is loaded. The globals only borrow what the fixture owns,
  // so each is set once its object exists and cleared in TearDown before the object goes.
  void SetUp() override {
    ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", 1280, 720, true));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    m_OldRoot = files->getResourceRoot();
    m_OldWritable = files->getWritablePath();
    files->setResourceRoot(QM_BUILT_DATA_DIR);
    // The process id keeps test processes that run side by side out of each other's save folder.
    m_Dir = std::filesystem::temp_directory_path() / ("quillmoor_frame_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir);
    files->setWritablePath(m_Dir.string() + "/");
    g_GlobalScaling = 1;
    g_TileSize = 64;
    m_Texts = std::make_unique<c_Localization>();
    m_Texts->Init();
    g_Localization = m_Texts.get();
    m_Record.reset(new c_UserData());
    m_Record->Init();
    // A finished intro keeps the opening sequence from starting by itself; the test of that
    // sequence sets this back to 0 before the game is built.
    m_Record->IntroCompleted = 1;
    g_UserData = m_Record.get();
    m_Resources = std::make_unique<c_Resources>();
    g_Resources = m_Resources.get();
  }

  // The game goes first, while the record, the texts and the resources it reaches through the
  // globals still exist. The pool is emptied next, because it may hold the last reference to nodes
  // the game let go.
  void TearDown() override {
    if (m_Game) m_Game->release();
    m_Game = nullptr;
    engine::AutoreleasePool::getInstance()->clear();
    engine::ActionManager::getInstance()->clear();
    engine::AudioEngine::end();
    g_UserData = nullptr;
    m_Record.reset();
    g_Resources = nullptr;
    m_Resources.reset();
    g_Localization = nullptr;
    m_Texts.reset();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(m_OldRoot);
    files->setWritablePath(m_OldWritable);
    std::error_code ignored;
    std::filesystem::remove_all(m_Dir, ignored);
    engine::Director::getInstance()->shutdown();
  }

  // The running game on `map` at (x, y).
  c_Game* Start(const char* map, int x, int y) {
    // The game takes its map and position from the record while it is built, so they are written
    // before create and init.
    m_Record->SetMap(map);
    m_Record->SetPos(x, y);
    m_Game = c_Game::create("game");
    m_Game->retain();
    m_Game->init();
    m_Game->SetActive(true);
    return m_Game;
  }

  // Looked up on every call, because a map change brings a new player and a kept pointer would be
  // left with the old map.
  c_Player* Player() const { return m_Game->m_Map->Player; }
  void Stand(int x, int y) {
    Player()->SetPlayerPosX(x);
    Player()->SetPlayerPosY(y);
  }
  void Frames(int count, float dt = 1.0f / 60) {
    for (int i = 0; i < count; ++i) m_Game->update(dt);
  }
  // Runs frames until the map change is over; false when it takes too long.
  bool UntilSettled(float dt = 1.0f / 60) {
    // At least one frame runs even when nothing is fading, so a call with no transition under way
    // still moves the game on by one update. The bound of 2000 frames is about 33 seconds at the
    // default step.
    for (int i = 0; i < 2000; ++i) {
      m_Game->update(dt);
      if (!m_Game->m_TransitionRunning) return true;
    }
    return false;
  }
  bool Saved() const { return std::filesystem::exists(m_Dir / "save.db"); }
  // Removing a file that is not there is no error, so this can be called at any time to make sure
  // that Saved answers for a later write.
  void ForgetSave() const { std::filesystem::remove(m_Dir / "save.db"); }

  std::unique_ptr<c_Localization> m_Texts;
  std::unique_ptr<c_UserData> m_Record;
  std::unique_ptr<c_Resources> m_Resources;
  c_Game* m_Game = nullptr;
  std::filesystem::path m_Dir;
  std::string m_OldRoot, m_OldWritable;
};

struct s_NightCase {
  float clock;
  int type;
  float opacity;
};

TEST(GameClock, TheNightOverlayFollowsDuskNightAndDawnOutdoorsOnly) {
  const s_NightCase cases[] = {
      {12 * 3600, c_Map::Outside, 0},      {20 * 3600, c_Map::Outside, 0},     {21 * 3600, c_Map::Outside, 0.4f},
      {22 * 3600, c_Map::Outside, 0.8f},   {23 * 3600, c_Map::OutsideNoMap, 0.8f}, {2 * 3600, c_Map::Outside, 0.8f},
      {4 * 3600, c_Map::Outside, 0.8f},    {5 * 3600, c_Map::Outside, 0.4f},   {6 * 3600, c_Map::Outside, 0},
      {23 * 3600, c_Map::Inside, 0},       {23 * 3600, c_Map::Cave, 0},
  };
  for (const s_NightCase& c : cases) {
    EXPECT_NEAR(c_Game::NightOpacity(c.clock, c.type), c.opacity, 1e-4) << c.clock << " on type " << c.type;
  }
}

TEST_F(GameFrameTest, TheClockRunsAtItsSpeedAndTheDayStartsAgainAtMidnight) {
  m_Record->Time = 23 * 3600;
  c_Game* game = Start("beginning", 15, 12);
  game->update(0.05f);
  EXPECT_NEAR(game->Clock, 23 * 3600 + 7, 0.01);
  EXPECT_EQ(m_Record->Time, 23u * 3600 + 7);
  EXPECT_NEAR(game->m_NightOverlay->GetOpacity(), c_Game::kFullNight, 0.01f);
  game->Clock = 86400 - 3;
  game->update(0.05f);
  EXPECT_EQ(m_Record->Time, 86404u);
  EXPECT_FLOAT_EQ(game->Clock, 0);
  // Paused, the clock stands.
  game->SetGamePaused(true);
  game->update(0.05f);
  EXPECT_FLOAT_EQ(game->Clock, 0);
}

// A cool-down that came from a save as no number ends in the running game.
TEST_F(GameFrameTest, AVideoCoolDownThatIsNoNumberEnds) {
  c_Game* game = Start("beginning", 15, 12);
  for (float odd : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -5.0f}) {
    m_Record->VideoCooldown = odd;
    game->update(0.05f);
    EXPECT_EQ(m_Record->VideoCooldown, 0.0f) << odd;
  }
  m_Record->VideoCooldown = 3.0f;
  game->update(0.5f);
  EXPECT_FLOAT_EQ(m_Record->VideoCooldown, 2.5f);
}

TEST_F(GameFrameTest, EachNewHourOfGameTimeSavesOnce) {
  m_Record->Time = 5 * 3600 - 20;
  c_Game* game = Start("beginning", 15, 12);
  // A save made while the game starts must not count.
  ForgetSave();
  game->update(0.1f);  // 14 game seconds: still 4 o'clock
  EXPECT_FALSE(Saved());
  game->update(0.1f);  // 5 o'clock
  EXPECT_TRUE(Saved());
  ForgetSave();
  // The rest of the hour: about 25 real seconds, no save.
  for (int i = 0; i < 250; ++i) game->update(0.1f);
  // The clock stood at 18008 seconds when 5 o'clock was noticed; 250 steps of 14 add 3500 and
  // reach 21508, still 92 short of 6 o'clock. The ten steps below add 140 and cross it.
  EXPECT_EQ(game->m_Hour, 5);
  EXPECT_FALSE(Saved());
  for (int i = 0; i < 10; ++i) game->update(0.1f);
  EXPECT_EQ(game->m_Hour, 6);
  EXPECT_TRUE(Saved());
}

// A walk through the door of the little house and out again, each time with the fade,
// the exchange at full black and the clear-out; the old map is gone each time.
TEST_F(GameFrameTest, ADoorFadesOutExchangesTheMapsAndFadesBackIn) {
  c_Game* game = Start("beginning", 15, 5);
  const struct {
    int doorX, doorY;
    const char* arrival;
    int x, y;
  } legs[] = {{15, 4, "beginning_house1", 6, 8}, {6, 9, "beginning", 15, 5}};
  for (const auto& leg : legs) {
    SCOPED_TRACE(leg.arrival);
    c_Map* old = game->m_Map;
    bool gone = false;
    c_Witness* witness = new c_Witness(&gone);
    old->addChild(witness);
    // The map now holds the only reference, so the witness is deleted exactly when the map lets go
    // of it.
    witness->release();
    Player()->Facing = c_Player::Back;
    Stand(leg.doorX, leg.doorY);
    // This frame only finds the door: it prepares the next map and shows the fader, but does not
    // darken it yet.
    game->update(1.0f / 60);
    ASSERT_EQ(game->m_TransitionRunning, 1);
    ASSERT_NE(game->m_NextMap, nullptr);
    EXPECT_EQ(game->m_NextMap->getName(), leg.arrival);
    EXPECT_TRUE(game->m_Fader->isVisible());
    // 0.04 a frame from the next frame on: black after 25 frames, the exchange in that frame.
    Frames(24);
    EXPECT_EQ(game->m_Map, old);
    EXPECT_NEAR(game->m_Fader->GetOpacity(), 0.96f, 0.01f);
    // Cleared one frame before the exchange, so the save found afterwards can only come from the
    // exchange itself.
    ForgetSave();
    Frames(1);
    ASSERT_NE(game->m_Map, old);
    EXPECT_TRUE(gone);
    EXPECT_EQ(game->m_NextMap, nullptr);
    EXPECT_EQ(game->m_Map->getName(), leg.arrival);
    EXPECT_STREQ(m_Record->Map, leg.arrival);
    EXPECT_EQ(m_Record->PlayerX, leg.x);
    EXPECT_EQ(m_Record->PlayerY, leg.y);
    EXPECT_TRUE(Saved());
    // Everything that reads the map reads the new one.
    EXPECT_EQ(g_Player, game->m_Map->Player);
    EXPECT_EQ(game->LiveMap, game->m_Map);
    EXPECT_EQ(Player()->GridX, leg.x);
    EXPECT_EQ(Player()->Facing, c_Player::Back);
    EXPECT_EQ(game->m_Map->getParent(), game);
    // First child and last child: the new map is put back under the overlays and the HUD, not
    // added on top of them.
    EXPECT_EQ(game->getChildren().front(), game->m_Map);
    EXPECT_EQ(game->getChildren().back(), game->m_Message);
    EXPECT_EQ(g_MainInterface, game->m_HUD);
    ASSERT_TRUE(c_MainInterface::Seams.IsCaveMap);
    EXPECT_FALSE(c_MainInterface::Seams.IsCaveMap());
    // Clears over 20 frames.
    EXPECT_TRUE(UntilSettled());
    EXPECT_FALSE(game->m_Fader->isVisible());
    EXPECT_EQ(game->m_TransitionKind, c_Game::TransitionMap);
  }
}

TEST_F(GameFrameTest, AMapReachedWhileAMenuIsOpenWaitsUnderTheMenu) {
  c_Game* game = Start("beginning", 15, 5);
  Player()->Facing = c_Player::Back;
  Stand(15, 4);
  game->update(1.0f / 60);
  ASSERT_EQ(game->m_TransitionRunning, 1);
  // A menu opens during the fade (the map key, a tutorial, a pop-up).
  Frames(5);
  game->SetGamePaused(true);
  ASSERT_TRUE(UntilSettled());
  ASSERT_EQ(game->m_Map->getName(), "beginning_house1");
  EXPECT_FALSE(game->m_Map->IsActive()) << "the new map stays still under the menu";
  const float clock = game->Clock;
  Frames(30);
  EXPECT_FLOAT_EQ(game->Clock, clock);
  game->SetGamePaused(false);
  EXPECT_TRUE(game->m_Map->IsActive());
}

// A survey provider that has 40 diamonds to credit once.
class c_OneSurvey : public engine::SurveyProvider {
 public:
  bool init(const std::string&) override { return true; }
  bool destroyCallbacks() override { return true; }
  int isRewardAvailable() override { return Reward; }
  bool resetReward() override {
    Reward = -1;
    return true;
  }
  bool showSurvey() override { return true; }
  int Reward = 40;
};

TEST_F(GameFrameTest, SurveyDiamondsAreCreditedWhileTheWorldIsNotTheRunningScene) {
  c_Game* game = Start("beginning", 15, 5);
  game->SetActive(false);  // the title screen is in front
  c_OneSurvey survey;
  engine::Platform::setSurveyProvider(&survey);
  const int start = m_Record->Diamonds;
  Frames(1);
  engine::Platform::setSurveyProvider(nullptr);
  EXPECT_EQ(m_Record->Diamonds, start + 40);
  EXPECT_EQ(survey.Reward, -1);
}

// A saved place the player cannot stand on: the map's own free tile nearest to it (the
// map's respawn point belongs to another map, woodenhouse1, here).
TEST_F(GameFrameTest, ABlockedSavedTileFallsBackToTheNearestFreeTileOfTheSameMap) {
  c_Game* game = Start("medievalland", 30, 30);
  const c_Map* map = game->m_Map;
  ASSERT_NE(map->RespawnMap, "medievalland");
  const auto free = [map](int x, int y) {
    const c_Tile* tile = map->GetTile(x, y);
    return tile && tile->Block == 0 && !tile->NPC;
  };
  // A wall with free ground on its right.
  int wallX = -1, wallY = -1;
  for (int y = 1; y < map->Height && wallX < 0; ++y) {
    for (int x = 1; x + 1 < map->Width; ++x) {
      if (map->GetTile(x, y)->Block == 1 && free(x + 1, y)) {
        wallX = x;
        wallY = y;
        break;
      }
    }
  }
  ASSERT_GE(wallX, 0);
  const struct {
    int x, y, farthest;
  } saved[] = {{wallX, wallY, 1}, {0, 0, 2}};
  for (const auto& c : saved) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    m_Game->release();
    m_Game = nullptr;
    game = Start("medievalland", c.x, c.y);
    ASSERT_EQ(game->m_Map->getName(), "medievalland");
    const int x = Player()->GridX, y = Player()->GridY;
    EXPECT_TRUE(free(x, y));
    EXPECT_LE(std::abs(x - c.x) + std::abs(y - c.y), c.farthest);
    EXPECT_EQ(m_Record->PlayerX, x);
    EXPECT_EQ(m_Record->PlayerY, y);
  }
}

TEST_F(GameFrameTest, ALockedDoorWaitsForItsCondition) {
  c_Game* game = Start("dinocave1", 20, 2);
  m_Record->Condition[23] = 0;
  Stand(20, 1);
  // The player stays on the door tile between the two frames and only the condition changes, so
  // the door has to be examined again while it is stood on, not just when it is stepped on.
  game->update(1.0f / 60);
  EXPECT_EQ(game->m_TransitionRunning, 0);
  m_Record->Condition[23] = 1;
  game->update(1.0f / 60);
  EXPECT_EQ(game->m_TransitionRunning, 1);
  EXPECT_EQ(game->m_NextMap->getName(), "dinoland");
}

TEST_F(GameFrameTest, DeathInTheDarkLandsOnTheLightRespawnPointWithoutHealing) {
  // Never owned and owned none both mean no light here, so the first frame in the cave kills.
  m_Record->Inventory[43] = c_UserData::kNeverOwned;
  m_Record->Inventory[160] = 0;
  m_Record->SetHp(3);
  c_Game* game = Start("dinocave2", 2, 15);
  game->update(1.0f / 60);
  ASSERT_EQ(game->m_TransitionKind, c_Game::TransitionLight);
  EXPECT_TRUE(game->m_Message->isVisible());
  const char* noLight = g_Localization->GetString("NoLight");
  EXPECT_EQ(game->m_Message->getString(), noLight ? noLight : "NoLight");
  EXPECT_EQ(game->m_Message->getColor().g, 255);
  EXPECT_FLOAT_EQ(game->m_Message->getScale(), 1.5f);
  // The message stays readable over the black.
  Frames(50);
  EXPECT_EQ(game->m_Message->getOpacity(), 255);
  ASSERT_TRUE(UntilSettled());
  EXPECT_EQ(game->m_Map->getName(), "dinoland");
  EXPECT_EQ(Player()->GridX, 48);
  EXPECT_EQ(Player()->GridY, 31);
  EXPECT_EQ(m_Record->Hp, 3);
  EXPECT_FALSE(game->m_Message->isVisible());
  EXPECT_FALSE(game->m_LightOverlay->isVisible());
}

TEST_F(GameFrameTest, ACaveWithoutALightRespawnPointSendsThePlayerToItsRespawnPoint) {
  m_Record->Inventory[43] = 1;
  c_Game* game = Start("dinocave2", 2, 15);
  game->m_Map->LightRespawnMap.clear();
  // The candle keeps the cave itself from killing, so the destination comes from this call alone.
  // With no light respawn map set, it falls back to the map's ordinary respawn point.
  game->PlayerDied(true);
  ASSERT_NE(game->m_NextMap, nullptr);
  EXPECT_EQ(game->m_NextMap->getName(), game->m_Map->RespawnMap);
  EXPECT_EQ(game->m_DestX, game->m_Map->RespawnX);
}

TEST_F(GameFrameTest, DeathByWoundsRespawnsWithEightHitPoints) {
  m_Record->MonsterSpawn[1940].Present = 1;
  m_Record->Condition[137] = 1;
  c_Game* game = Start("beginning_house1", 6, 5);
  // Written straight to the field: the next frame finds the 0 and starts the death.
  m_Record->Hp = 0;
  game->m_UpperLevel = true;
  game->update(1.0f / 60);
  ASSERT_EQ(game->m_TransitionKind, c_Game::TransitionDeath);
  EXPECT_FALSE(game->m_UpperLevel);
  EXPECT_EQ(game->m_Message->getColor().r, 200);
  EXPECT_EQ(game->m_Message->getColor().g, 0);
  EXPECT_EQ(m_Record->MonsterSpawn[1940].Present, 0);
  EXPECT_EQ(m_Record->Condition[137], 0);
  ASSERT_TRUE(UntilSettled());
  EXPECT_EQ(game->m_Map->getName(), "beginning");
  EXPECT_EQ(Player()->GridX, 15);
  EXPECT_EQ(Player()->GridY, 12);
  EXPECT_EQ(m_Record->Hp, 8);
}

// A story scene starts (the letterbox, the HUD away, the visitor beside the player) just as
// the player falls: waking up elsewhere ends it, or the player could never move again. Its
// pages are still unread, so it starts again at the next step.
TEST_F(GameFrameTest, FallingAsAStorySceneStartsWakesThePlayerWithTheHudBack) {
  c_Game* game = Start("beginning_house1", 6, 5);
  game->SetCutscene();
  ASSERT_TRUE(game->m_UpperBar->isVisible());
  m_Record->Hp = 0;
  game->update(1.0f / 60);
  ASSERT_EQ(game->m_TransitionKind, c_Game::TransitionDeath);
  ASSERT_TRUE(UntilSettled());
  EXPECT_EQ(game->m_Map->getName(), "beginning");
  EXPECT_FALSE(game->m_UpperBar->isVisible());
  EXPECT_FALSE(game->m_LowerBar->isVisible());
}

struct s_TeleportCase {
  int type;
  const char* map;
  const char* lands;
  int x, y;
};

TEST_F(GameFrameTest, TeleportsGoByTypeOrByMapName) {
  const s_TeleportCase cases[] = {
      {3, nullptr, "icekingdom", 52, 50}, {1, nullptr, "dinoland", 29, 41}, {0, nullptr, "beginning", 15, 12},
      {20, "beginning_house1", "beginning_house1", 20, 4},
  };
  c_Game* game = Start("beginning", 15, 12);
  for (const s_TeleportCase& c : cases) {
    SCOPED_TRACE(c.lands);
    // With a map name the first argument is not a type but the column: 20 comes back as m_DestX.
    // No frame runs between the calls, so each one replaces the map the call before was about to
    // enter. At 0.01 a frame the screen takes 100 frames to turn black, four times as long as at a
    // door.
    game->Teleport(c.type, c.map ? 4 : 0, c.map);
    EXPECT_EQ(game->m_TransitionKind, c_Game::TransitionLight);
    EXPECT_FLOAT_EQ(game->m_FadeSpeed, 0.01f);
    ASSERT_NE(game->m_NextMap, nullptr);
    EXPECT_EQ(game->m_NextMap->getName(), c.lands);
    EXPECT_EQ(game->m_DestX, c.x);
  }
  // The last one (a column off the house's grid) goes to the house's respawn map's point
  // only when that is the house itself; here it is not, so the player stays.
  ASSERT_TRUE(UntilSettled());
  EXPECT_EQ(game->m_Map->getName(), "beginning");
}

TEST_F(GameFrameTest, AMapThatCannotBeBuiltLeavesThePlayerAndTheSaveAsTheyWere) {
  c_Game* game = Start("beginning_house1", 6, 5);
  std::vector<std::string> errors;
  engine::LogSink previous = engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) errors.push_back(line);
  });
  // Three ways to fail: no such file, a name that leads out of the maps folder, and an arrival
  // column off the grid of a map whose respawn point lies on another map.
  const struct {
    const char* map;
    int x, y;
    const char* file;
  } cases[] = {{"nosuchmap", 3, 3, "scenes/maps/nosuchmap.data"},
               {"../save", 3, 3, "../save"},
               {"beginning_house1", 300, 4, "scenes/maps/beginning_house1.data"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    errors.clear();
    c_Map* old = game->m_Map;
    ForgetSave();
    game->SetTransit(c.map, c.x, c.y, 0.04f);
    ASSERT_TRUE(UntilSettled());
    EXPECT_EQ(game->m_Map, old);
    EXPECT_EQ(g_Player, old->Player);
    EXPECT_STREQ(m_Record->Map, "beginning_house1");
    EXPECT_EQ(m_Record->PlayerX, 6);
    EXPECT_EQ(m_Record->PlayerY, 5);
    EXPECT_FALSE(Saved());
    bool named = false;
    for (const std::string& line : errors) named = named || line.find(c.file) != std::string::npos;
    EXPECT_TRUE(named) << (errors.empty() ? "(nothing logged)" : errors.back());
    // The game goes on: a door still works.
    game->update(1.0f / 60);
  }
  // The sink writes to a local list, so it must be taken out before the list goes.
  engine::setLogSink(previous);
  // An arrival tile off a map whose respawn point is its own goes to that point.
  game->SetTransit("beginning", 500, 500, 0.04f);
  ASSERT_TRUE(UntilSettled());
  EXPECT_EQ(game->m_Map->getName(), "beginning");
  EXPECT_EQ(m_Record->PlayerX, 15);
  EXPECT_EQ(m_Record->PlayerY, 12);
}

TEST_F(GameFrameTest, TheCandleRunningOutKillsInTheDarkThroughTheRunningGame) {
  m_Record->Inventory[43] = 1;
  m_Record->Inventory[160] = c_UserData::kNeverOwned;
  m_Record->Candle = 0.01f;
  c_Game* game = Start("dinocave2", 2, 15);
  // The revive offer is not there while the revive delay runs: the player dies at once.
  game->m_ReviveDelay = 10;
  // 0.05 is more than the 0.01 left, so the only candle is used up. No frame has run since the
  // start: the call on the HUD itself sets off the death.
  game->m_HUD->SetCandle(0.05f);
  EXPECT_EQ(m_Record->Inventory[43], 0);
  EXPECT_EQ(game->m_TransitionKind, c_Game::TransitionLight);
  ASSERT_NE(game->m_NextMap, nullptr);
  EXPECT_EQ(game->m_NextMap->getName(), "dinoland");
}

// The hooks that remain are connected by the running game and answer for the map it
// runs now, also after a map exchange.
TEST_F(GameFrameTest, TheRunningGameConnectsTheHooksThatRemain) {
  c_Game* game = Start("beginning", 15, 5);
  // At a speed of 1 the screen is black after a single frame, so the one update below already
  // exchanges the maps. The candles are put in the record before it, or the arrival in the dark
  // would start a death.
  game->SetTransit("dinocave2", 2, 15, 1.0f);
  m_Record->Inventory[43] = 2;
  game->update(1.0f / 60);
  ASSERT_EQ(game->m_Map->getName(), "dinocave2");
  const s_GameSeams& seams = game->Seams;
  for (bool connected : {static_cast<bool>(seams.PushMenu), static_cast<bool>(seams.RecipeLearned)}) {
    EXPECT_TRUE(connected);
  }
  const s_HudSeams& hud = c_MainInterface::Seams;
  ASSERT_TRUE(hud.IsCaveMap && hud.IsPaused && hud.ReviveDelay);
  EXPECT_TRUE(hud.IsCaveMap());
  // The delay is changed after the hook was connected: the hook must read the field when asked,
  // not keep a copy.
  game->m_ReviveDelay = 3;
  EXPECT_FLOAT_EQ(hud.ReviveDelay(), 3);
  ASSERT_TRUE(c_Interface::Seams.TransitionRunning);
  EXPECT_TRUE(c_Interface::Seams.TransitionRunning());
  ASSERT_TRUE(UntilSettled());
  EXPECT_FALSE(c_Interface::Seams.TransitionRunning());
}

}  // namespace
