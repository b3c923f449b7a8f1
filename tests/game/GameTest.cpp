/*
 * Builds the gameplay scene on the shipped data without a visible window and checks what stands
 * after set-up: the start map, the cleaned record, the order of the layers, the story repairs and
 * the hooks the HUD asks. The fixture fills a fresh record and points the globals at it, a test
 * changes the record, and Build lets the scene read it, so changes meant for set-up have to come
 * before Build. Frames run only in the restart and the monster tests. The restart goes through the
 * scene manager and the connected services instead of Build.
 */
#include "game/Game.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/Resources.h"
#include "app/SceneManager.h"
#include "app/Sprite.h"
#include "content/ContentText.h"
#include "engine/Action.h"
#include "engine/AudioEngine.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "hud/MainInterface.h"
#include "monsters/MapMonster.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

// The shipped data, a headless 1280 x 720 screen, a new-game record and a save folder
// of the test's own.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", 1280, 720, true));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    m_OldRoot = files->getResourceRoot();
    m_OldWritable = files->getWritablePath();
    files->setResourceRoot(QM_BUILT_DATA_DIR);
    m_Dir = std::filesystem::temp_directory_path() / ("quillmoor_game_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir);
    files->setWritablePath(m_Dir.string() + "/");
    g_GlobalScaling = 1;
    g_TileSize = 64;
    m_Texts = std::make_unique<c_Localization>();
    m_Texts->Init();
    g_Localization = m_Texts.get();
    m_Record.reset(new c_UserData());
    m_Record->Init();
    g_UserData = m_Record.get();
    m_Resources = std::make_unique<c_Resources>();
    g_Resources = m_Resources.get();
  }

  void TearDown() override {
    // The scene manager goes before the test's own scene reference, and both before the record and
    // the texts, because the scenes reach those through the globals. DisconnectGameServices also
    // runs after tests that never connected.
    if (g_SceneManager) g_SceneManager->release();
    g_SceneManager = nullptr;
    if (m_Game) m_Game->release();
    m_Game = nullptr;
    DisconnectGameServices();
    engine::AutoreleasePool::getInstance()->clear();
    engine::ActionManager::getInstance()->clear();
    // The sounds the scene registered go with the test.
    engine::AudioEngine::end();
    // Undoes the Japanese device of the font test, which would otherwise carry over into later
    // tests.
    engine::Device::setLanguageOverride("");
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

  // A gameplay scene built as loading step 5 builds it; the test keeps one reference.
  c_Game* Build() {
    m_Game = c_Game::create("game");
    m_Game->retain();
    m_Game->init();
    return m_Game;
  }

  static bool Done(int quest) { return g_UserData->CompletedQuest[quest] != 0; }
  static void SetQuests(int first, int last, bool done) {
    for (int id = first; id <= last; ++id) g_UserData->CompletedQuest[id] = done ? 1 : 0;
  }

  std::unique_ptr<c_Localization> m_Texts;
  std::unique_ptr<c_UserData> m_Record;
  std::unique_ptr<c_Resources> m_Resources;
  c_Game* m_Game = nullptr;
  std::filesystem::path m_Dir;
  std::string m_OldRoot, m_OldWritable;
};

struct s_StartCase {
  const char* saved;
  const char* built;
  int x, y;
};

TEST_F(GameTest, TheEmptyStartMapsOpenOnTheMapsTheyLeadTo) {
  const s_StartCase cases[] = {
      {"empty", "dinocave1", 23, 24},
      {"empty2", "ending", 19, 24},
      {"beginning", "beginning", 15, 12},
  };
  for (const s_StartCase& c : cases) {
    SCOPED_TRACE(c.saved);
    // Each build writes the map it really opened into the record, so the record starts over for
    // the next case.
    m_Record->Init();
    m_Record->SetMap(c.saved);
    // The same position is saved in each case, so 23, 24 and 19, 24 can only come from the change
    // of map at the start.
    m_Record->SetPos(15, 12);
    // Build overwrites m_Game, so the reference to the last scene has to be given back first or
    // that scene would never be freed.
    if (m_Game) m_Game->release();
    c_Game* game = Build();
    ASSERT_NE(game->m_Map, nullptr);
    EXPECT_EQ(game->m_Map->getName(), c.built);
    EXPECT_STREQ(m_Record->Map, c.built);
    EXPECT_EQ(m_Record->PlayerX, c.x);
    EXPECT_EQ(m_Record->PlayerY, c.y);
    EXPECT_EQ(g_Player, game->m_Map->Player);
    EXPECT_EQ(g_Player->GridX, c.x);
    EXPECT_EQ(g_Player->GridY, c.y);
  }
}

TEST_F(GameTest, SetUpReadsTheVersionClockAndTimersAndClearsTheBossConditions) {
  // 12600 seconds, half past three: the clock keeps all of it, while the hour is cut to 3.
  m_Record->Time = 3 * 3600 + 1800;
  m_Record->IntroCompleted = 0;
  // 135 and 139 are the neighbours on either side: they must survive while 136 to 138 are cleared.
  for (int id : {135, 136, 137, 138, 139}) m_Record->Condition[id] = 1;
  c_Game* game = Build();
  EXPECT_STREQ(game->m_Version, "1.0");
  EXPECT_FLOAT_EQ(game->Clock, 3 * 3600 + 1800);
  EXPECT_EQ(game->m_Hour, 3);
  EXPECT_FLOAT_EQ(game->m_StoryTimerA, 5);
  EXPECT_EQ(m_Record->Condition[135], 1);
  EXPECT_EQ(m_Record->Condition[136], 0);
  EXPECT_EQ(m_Record->Condition[137], 0);
  EXPECT_EQ(m_Record->Condition[138], 0);
  EXPECT_EQ(m_Record->Condition[139], 1);

  m_Record->IntroCompleted = 1;
  // The old scene's reference is given up here and Build puts the new one in m_Game, so TearDown
  // releases just that one.
  game->release();
  game = Build();
  EXPECT_FLOAT_EQ(game->m_StoryTimerA, 0);
}

TEST_F(GameTest, TheContentIsLoadedBeforeTheRecordDropsUnknownSpawnSlots) {
  int known = -1;
  {
    // This scene only loads the content to learn a spawn id that exists, and is gone at the end of
    // the block, before the real one is built.
    c_Game probe("game");
    probe.LoadContent();
    ASSERT_FALSE(probe.Spawns.empty());
    known = probe.Spawns.front()->Id;
  }
  int unknown = c_UserData::kSpawnSlots - 1;
  while (unknown > 0 && unknown == known) --unknown;
  m_Record->ObjectSpawn[known].Present = 1;
  m_Record->ObjectSpawn[unknown].Present = 1;
  m_Record->ObjectSpawn[unknown].RespawnSeconds = 40;
  // If the record were cleaned before the content is loaded, no id would be known yet and the
  // first slot would be lost along with the second.
  Build();
  EXPECT_EQ(m_Record->ObjectSpawn[known].Present, 1);
  EXPECT_EQ(m_Record->ObjectSpawn[unknown].Present, 0);
  EXPECT_EQ(m_Record->ObjectSpawn[unknown].RespawnSeconds, 0);
}

TEST_F(GameTest, TheMapIsBuiltBeforeTheHudAndTheOverlaysLieBetweenThem) {
  c_Game* game = Build();
  const std::vector<engine::Node*>& children = game->getChildren();
  // Gives the place among the children, where a later child lies over an earlier one, or -1 for a
  // node that is no direct child. The map is checked for -1 first, as a missing map would
  // otherwise pass as the lowest layer.
  auto at = [&](const engine::Node* node) {
    for (size_t i = 0; i < children.size(); ++i) {
      if (children[i] == node) return static_cast<int>(i);
    }
    return -1;
  };
  ASSERT_GE(at(game->m_Map), 0);
  EXPECT_LT(at(game->m_Map), at(game->m_NightOverlay));
  EXPECT_LT(at(game->m_NightOverlay), at(game->m_HUD));
  EXPECT_LT(at(game->m_LightOverlay), at(game->m_HUD));
  EXPECT_LT(at(game->m_HUD), at(game->m_Fader));
  EXPECT_LT(at(game->m_Fader), at(game->m_Message));
  // The HUD answers for the map it was built over.
  EXPECT_EQ(g_MainInterface, game->m_HUD);
  ASSERT_TRUE(c_MainInterface::Seams.IsCaveMap);
  EXPECT_FALSE(c_MainInterface::Seams.IsCaveMap());
  // The type is changed on the map in place: the hook has to look at the map on each call, not
  // remember its answer.
  game->m_Map->MapType = c_Map::Cave;
  EXPECT_TRUE(c_MainInterface::Seams.IsCaveMap());
  // Nothing covers the map until a transition, a death or a cut-scene needs it.
  EXPECT_FALSE(game->m_Fader->isVisible());
  EXPECT_FALSE(game->m_Message->isVisible());
  EXPECT_FALSE(game->m_UpperBar->isVisible());
  EXPECT_FALSE(game->m_LightOverlay->isVisible());
}

struct s_FontCase {
  const char* language;
  bool platform;
};

TEST_F(GameTest, TheDeathMessageUsesThePlatformFontWhereTheBitmapFontHasNoLetters) {
  const s_FontCase cases[] = {{"ja", true}, {"ko", true}, {"zh", true}, {"th", true},
                              {"en", false}, {"fr", false}, {"ru", false}};
  for (const s_FontCase& c : cases) {
    SCOPED_TRACE(c.language);
    const s_MessageFont font = MessageFontFor(static_cast<int>(engine::Device::languageFromCode(c.language)));
    EXPECT_EQ(font.Platform, c.platform);
    if (c.platform) {
      EXPECT_STREQ(font.Name, "Comic Sans MS");
      EXPECT_FLOAT_EQ(font.Size, 45);
    } else {
      EXPECT_STREQ(font.Name, "fonts/font_medium.fnt");
    }
  }
  // A Japanese device builds the label with it and the localized text, in red.
  engine::Device::setLanguageOverride("ja");
  // The language is set before Build, because the label's font is chosen while the scene is built.
  c_Game* game = Build();
  ASSERT_NE(game->m_Message, nullptr);
  EXPECT_EQ(game->m_Message->getName(), "Died");
  const char* died = g_Localization->GetString("Died");
  EXPECT_EQ(game->m_Message->getString(), died ? died : "Died");
  EXPECT_EQ(game->m_Message->getColor().r, 200);
  EXPECT_EQ(game->m_Message->getColor().g, 0);
}

TEST_F(GameTest, EnteringAtStageTwoWithQuest239OpenReplaysTheChapter) {
  m_Record->FirstLaunch = 2;
  // The quests start as the opposite of what the repair should leave: 225 to 233 are open and due
  // to be done, 234 to 291 are done and in part due to be open. A repair that did nothing would
  // fail at once.
  SetQuests(225, 233, false);
  SetQuests(234, 291, true);
  m_Record->CompletedQuest[239] = 0;
  c_Game* game = Build();
  game->SetActive(true);
  for (int id = 225; id <= 233; ++id) EXPECT_TRUE(Done(id)) << "quest " << id;
  for (int id : {234, 240, 246, 247, 250, 251, 253, 256, 264, 265, 266, 275, 277, 283, 290, 291}) {
    EXPECT_FALSE(Done(id)) << "quest " << id;
  }
  // Quests the repair does not name are left alone.
  for (int id : {254, 255, 276, 284, 289}) EXPECT_TRUE(Done(id)) << "quest " << id;
  // The chapter scene: bars on, the HUD away, the player turned right.
  EXPECT_TRUE(game->m_UpperBar->isVisible());
  EXPECT_TRUE(game->m_LowerBar->isVisible());
  EXPECT_EQ(game->m_Map->Player->Facing, 1);
  game->Ready();
  EXPECT_FALSE(game->m_UpperBar->isVisible());
}

struct s_RepairCase {
  const char* label;
  int stage;
  std::vector<int> done;      // completed before
  uint16_t kind101;           // Inventory[101]
  const char* map;
  bool scene;
  // Quests to check, not the full outcome: one that is in neither list may have either value.
  std::vector<int> doneAfter, openAfter;
};

TEST_F(GameTest, StoryRepairsFollowTheStage) {
  // The third and fourth rows share stage 4 and kind 101 held, but not the map or the quests
  // already done: 265 is reopened in the third and completed in the fourth. In the fifth, 225, 233
  // and 240 were done and are all open afterwards.
  const s_RepairCase cases[] = {
      {"stage 2, quest 239 done: nothing", 2, {225, 233, 239, 251}, c_UserData::kNeverOwned, "beginning", false,
       {225, 233, 239, 251}, {226}},
      {"stage 4 without kind 101: second act open, 246 open", 4, {250, 251}, 0, "beginning", true,
       {225, 240, 244, 245, 265, 290}, {246, 247, 250, 251}},
      {"stage 4, kind 101 held, 245 open", 4, {241, 246, 265}, 1, "beginning", true, {225, 240, 290},
       {241, 246, 265}},
      {"stage 4 on the town centre with 250 open", 4, {}, 1, "futuretowncenter", true, {245, 246, 265}, {247, 250}},
      {"stage 1 on the cave before quest 230", 1, {225, 233, 240}, c_UserData::kNeverOwned, "dinocave1", true, {},
       {225, 233, 240, 251}},
      {"stage 5 before quest 253", 5, {}, 1, "beginning", true, {246, 247, 250}, {251, 253}},
  };
  for (const s_RepairCase& c : cases) {
    SCOPED_TRACE(c.label);
    // RepairStory works on the record it is given and needs no scene, so each case gets its own
    // record and the fixture's stays untouched.
    c_UserData record{};
    record.Init();
    record.FirstLaunch = c.stage;
    record.Inventory[101] = c.kind101;
    for (int id : c.done) record.CompletedQuest[id] = 1;
    EXPECT_EQ(c_Game::RepairStory(record, c.map), c.scene);
    for (int id : c.doneAfter) EXPECT_TRUE(record.CompletedQuest[id]) << "quest " << id;
    for (int id : c.openAfter) EXPECT_FALSE(record.CompletedQuest[id]) << "quest " << id;
  }
}

TEST_F(GameTest, PausingStopsTheMapAndResumingStartsIt) {
  c_Game* game = Build();
  game->SetGamePaused(true);
  EXPECT_EQ(game->m_Paused, 1);
  EXPECT_FALSE(game->m_Map->IsActive());
  ASSERT_TRUE(c_MainInterface::Seams.IsPaused);
  EXPECT_TRUE(c_MainInterface::Seams.IsPaused());
  game->SetGamePaused(false);
  EXPECT_EQ(game->m_Paused, 0);
  EXPECT_TRUE(game->m_Map->IsActive());
}

// A bad start or arrival tile can leave the player anywhere: resuming looks at the tile
// in front without leaving the grid or the int range.
TEST_F(GameTest, ResumingWithThePlayerFarOutsideTheGridLooksAtNoTile) {
  c_Game* game = Build();
  // Column, row and facing. In the first four rows one more step in the facing direction would
  // leave the int range, and signed overflow is undefined in C++: facing 1 is right, so INT_MAX
  // would need INT_MAX + 1. In the last row the player is off the grid but the column in front is
  // 0.
  const int far[][3] = {{INT_MAX, 5, 1}, {5, INT_MIN, 0}, {INT_MIN, 5, 3}, {5, INT_MAX, 2}, {-1, 0, 1}};
  for (const auto& at : far) {
    SCOPED_TRACE(testing::Message() << at[0] << "," << at[1] << " facing " << at[2]);
    game->m_Map->Player->GridX = at[0];
    game->m_Map->Player->GridY = at[1];
    game->m_Map->Player->Facing = at[2];
    game->SetGamePaused(true);
    game->SetGamePaused(false);
    EXPECT_EQ(game->m_Paused, 0);
  }
}

TEST_F(GameTest, CandleLightFollowsTheLightsHeldInACave) {
  c_Game* game = Build();
  game->m_Map->MapType = c_Map::Cave;
  struct s_Case {
    uint16_t candles, lights;
    int candle;
    const char* image;
    // The overlay is scaled to the screen width over this number: 1280 / 87 is about 14.7 for one
    // light and 1280 / 58 about 22.1 for two, whether both are candles or one is of each kind.
    float divisor;
  } cases[] = {
      {c_UserData::kNeverOwned, 0, 119, "black_big", 64},
      {1, c_UserData::kNeverOwned, 45, "candleeffect", 87},
      {2, 0, 45, "candleeffect", 58},
      {1, 1, 45, "candleeffect", 58},
  };
  for (const s_Case& c : cases) {
    // kNeverOwned must count as no light at all, not as the number it is stored as.
    m_Record->Inventory[43] = c.candles;
    m_Record->Inventory[160] = c.lights;
    m_Record->Candle = c.candle;
    game->SetCandle();
    SCOPED_TRACE(c.image);
    EXPECT_TRUE(game->m_LightOverlay->isVisible());
    EXPECT_STREQ(game->m_LightOverlay->GetImageName(), c.image);
    EXPECT_NEAR(game->m_LightOverlay->getScaleX(), 1280 / c.divisor, 0.01);
  }
  game->m_Map->MapType = c_Map::Outside;
  game->SetCandle();
  EXPECT_FALSE(game->m_LightOverlay->isVisible());
}

TEST_F(GameTest, ARestartPutsANewSceneInPlaceAndLeavesNothingPointingAtTheOld) {
  ConnectGameServices();
  g_SceneManager = c_SceneManager::create();
  g_SceneManager->retain();
  // The test keeps no reference of its own to this scene: after Add the manager holds it, and
  // after Reset the pointer may only be compared, not followed.
  c_Game* first = c_Game::create("game");
  first->init();
  g_SceneManager->Add(first);
  g_SceneManager->SwitchTo("game");
  g_Game = first;

  // Diamonds survive Reset(false), the saved map does not: the new scene opens on the map a new
  // game starts on.
  m_Record->Diamonds = 7;
  m_Record->SetMap("ending");
  m_Record->Reset(false);

  c_Game* second = g_Game;
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(g_SceneManager->Find("game"), second);
  ASSERT_NE(second->m_Map, nullptr);
  EXPECT_EQ(second->m_Map->getName(), "beginning");
  EXPECT_EQ(g_Player, second->m_Map->Player);
  EXPECT_EQ(g_MainInterface, second->m_HUD);
  EXPECT_EQ(m_Record->Diamonds, 7);

  // Everything that reaches the gameplay scene now reaches the new one (ASan catches a
  // call into the old).
  ASSERT_TRUE(c_UserData::Hooks.ObjectType);
  c_UserData::Hooks.ObjectType(1);
  ASSERT_TRUE(c_UserData::Hooks.IsObjectSpawn);
  c_UserData::Hooks.IsObjectSpawn(0);
  ASSERT_TRUE(c_MainInterface::Seams.IsCaveMap);
  c_MainInterface::Seams.IsCaveMap();
  ASSERT_TRUE(c_MainInterface::Seams.IsPaused);
  c_MainInterface::Seams.IsPaused();
  second->PlayerLearnedRecipe(0);
  m_Record->SetHp(3);
  g_SceneManager->update(1.0f / 60);
  engine::AutoreleasePool::getInstance()->clear();

  // The scene going away takes its answers with it.
  g_SceneManager->release();
  // Set to null so that TearDown does not release the manager a second time.
  g_SceneManager = nullptr;
  EXPECT_EQ(g_Game, nullptr);
  EXPECT_FALSE(c_MainInterface::Seams.IsCaveMap);
  EXPECT_FALSE(c_UserData::Hooks.ObjectType);
  EXPECT_FALSE(c_MainInterface::Seams.IsPaused);
}

TEST_F(GameTest, TheContentTextsComeFromTheTextTableOnceConnected) {
  ConnectGameServices();
  const char* loading = g_Localization->GetString("code_28");
  ASSERT_NE(loading, nullptr);
  // Connected, the key gives the table's text; disconnected, the lookup falls back to the key
  // itself.
  EXPECT_EQ(LocalizedText("code_28"), loading);
  DisconnectGameServices();
  EXPECT_EQ(LocalizedText("code_28"), "code_28");
}

}  // namespace

namespace {

// The real gameplay scene on "dinoland": its frame runs the monster spawn points, so
// the land fills with its kinds by day, its night kinds only at night, and a menu
// over the game freezes them.
TEST_F(GameTest, TheFrameBringsTheLandsMonstersByDayAndByNight) {
  for (const bool night : {false, true}) {
    SCOPED_TRACE(night ? "night" : "day");
    m_Record->Init();
    m_Record->SetMap("dinoland");
    m_Record->SetPos(49, 37);
    // One o'clock at night against noon. Build reads the time from the record, so it is set before
    // that.
    m_Record->Time = night ? 3600 : 12 * 3600;
    if (m_Game) m_Game->release();
    c_Game* game = Build();
    ASSERT_NE(game->m_Map, nullptr);
    game->SetActive(true);
    // Five frames, a twelfth of a second, are enough for the spawn points to put monsters on the
    // map.
    for (int frame = 0; frame < 5; ++frame) game->update(1.0f / 60);
    ASSERT_FALSE(game->m_Map->Monsters.empty());
    bool nightKind = false;
    for (const c_MapMonster* monster : game->m_Map->Monsters) {
      ASSERT_NE(monster->Spawn, nullptr);
      EXPECT_STREQ(monster->Spawn->Map, "dinoland");
      // The tile under a monster has to name that same monster, so no two of them can share a
      // tile.
      EXPECT_EQ(game->m_Map->GetTile(monster->TileX, monster->TileY)->Monster, monster);
      // One night-only monster is enough at night; by day there must be none.
      nightKind = nightKind || monster->Spawn->NightOnly;
    }
    EXPECT_EQ(nightKind, night);
    game->SetGamePaused(true);
    EXPECT_TRUE(game->m_Map->Monsters.front()->IsFrozen());
    game->SetGamePaused(false);
    EXPECT_FALSE(game->m_Map->Monsters.front()->IsFrozen());
  }
}

}  // namespace
