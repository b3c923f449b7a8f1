// The gameplay scene's frame: the day and night clock, deaths, the spawn timers, the
// opening sequence, the fade of a map change with the exchange of maps at full black,
// the arrival events, and the save at every change of the game hour.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "app/Sprite.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "game/StoryGroups.h"
#include "hud/MainInterface.h"
#include "interface/InterfaceLabel.h"
#include "interface/InterfaceTouch.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "services/InBrain.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

// Drives the gameplay scene one frame at a time. update() advances the clock and, unless paused,
// the opening, deaths and spawns; then it either steps a running fade or looks for a transition
// under the player. RunFade() calls ExchangeMaps() at full black, which swaps in m_NextMap or
// backs out through CancelExchange(), and both set a negative speed so that the screen clears
// again. m_TransitionKind, m_TransitionRunning, m_FadeLevel and m_FadeSpeed tie these steps
// together, and the user record carries position and story progress between maps.
constexpr int kCandle = 43;
constexpr int kLantern = 160;

bool IsMap(const c_Map* map, const char* name) { return map && map->getName() == name; }

// The kNeverOwned marker counts as none; compared raw, it would pass for a real amount in the
// candle and lantern tests.
int Held(const c_UserData& record, int kind) {
  const uint16_t count = record.Inventory[kind];
  return count == c_UserData::kNeverOwned ? 0 : count;
}

// Gives up this scene's reference and nulls the caller's own pointer, so a second Drop on it does
// nothing.
template <typename T>
void Drop(T*& node) {
  if (node) node->release();
  node = nullptr;
}

void OpenMenu(const char* name, int value) {
  if (g_SceneManager) g_SceneManager->PushMenu(name, value, true);
}

using story::ClearQuests;
using story::MarkQuests;

// Indexed by Facing, so the order must match its values: 1 is "Arret_Droit", the same pair that
// ArrivalEvents sets, and ExchangeMaps falls back to 2.
const char* const kStillByFacing[4] = {"Arret_Arriere", "Arret_Droit", "Arret_Devant", "Arret_Gauche"};

}  // namespace

float c_Game::NightOpacity(float clock, int mapType) {
  if (mapType != c_Map::Outside && mapType != c_Map::OutsideNoMap) return 0;
  if (clock >= 72000 && clock < 79200) return (clock - 72000) / 7200 * kFullNight;
  if (clock >= 79200 || clock < 14400) return kFullNight;
  if (clock < 21600) return (7200 - (clock - 14400)) / 7200 * kFullNight;
  return 0;
}

void c_Game::update(float dt) {
  // Diamonds earned by surveys arrive whenever the provider reports them, even while the
  // world is not the running scene.
  InBrain::CreditSurveyReward();
  if (!IsActive()) return;
  c_UserData* record = g_UserData;
  CheckForTutorial(7, static_cast<int>(Clock), 0, nullptr);
  UpdateReviveDelay(dt);
  if (record) {
    // A cool-down that is no number (or no longer a sensible one) is over.
    const float left = record->VideoCooldown - dt;
    record->VideoCooldown = std::isfinite(left) && left > 0 ? std::min(left, c_UserData::kMaxVideoCooldown) : 0.0f;
  }

  c_Player* player = m_Map ? m_Map->Player : nullptr;
  if (!m_Paused) {
    RunOpening(dt);
    CheckDeaths();
    if (record && m_Map && m_Map->MapType == c_Map::Cave && m_LightOverlay && Held(*record, kLantern) == 0 &&
        Held(*record, kCandle) == 1 && record->Candle <= 90) {
      // The light circle shrinks as the candle burns down.
      const float f = (record->Candle / -90 + 2) * 58;
      m_LightOverlay->setScaleX(static_cast<float>(GetVisibleWidth()) / f);
      m_LightOverlay->setScaleY(static_cast<float>(GetVisibleHeight()) / f);
    }
    Clock += dt * kClockSpeed;
    if (player && player->Sleeping) {
      Clock += dt * kSleepClockSpeed;
      // Morning: the player gets out of bed, one tile to the left.
      if (Clock > 21600 && Clock < 72000) player->ForceMovePlayer(player->GridX - 1, player->GridY, false);
    }
    for (const auto& spawn : Spawns) spawn->update(dt);
    for (const auto& seed : Seeds) seed->update(dt);
    UpdateMonsterSpawns(dt);
  }

  if (record) {
    // Held to the day: a clock the record cannot hold is a new day.
    record->Time = Clock > 0 && Clock < 4294967040.0f ? static_cast<uint32_t>(Clock) : 0;
  }
  if (!(Clock < 86400) || !(Clock >= 0)) Clock = 0;
  if (record) {
    // Where the player stands, for whoever watches the game from outside (the browser's
    // page); told again only when it changes.
    char place[sizeof record->Map + 32];
    std::snprintf(place, sizeof place, "%.*s:%d,%d", static_cast<int>(sizeof record->Map), record->Map,
                  static_cast<int>(record->PlayerX), static_cast<int>(record->PlayerY));
    if (engine::Device::getPlace() != place) engine::Device::setPlace(place);
  }

  if (m_NightOverlay) {
    const float night = m_Map ? m_Map->DarkOpacity(Clock) : 0;
    m_NightOverlay->SetOpacity(night);
    // A clear overlay is not drawn at all: blending the whole screen for nothing is dear.
    m_NightOverlay->setVisible(night > 0);
  }
  // The map's windows and fires follow the night (their flicker stands still under a menu).
  if (m_Map) m_Map->UpdateLights(m_Paused ? 0 : dt);

  if (m_TransitionRunning) {
    RunFade(dt);
  } else {
    CheckTransition();
  }

  c_Scene::update(dt);

  const int hour = static_cast<int>(Clock / 3600);
  if (hour != m_Hour) {
    if ((hour == 22 || hour == 4) && m_Map && m_Map->VolumeNight != 0) SetAmbient();
    if (record) record->SaveUserData();
    m_Hour = hour;
  }
}

void c_Game::CheckDeaths() {
  // PlayerDied sets another kind, and RunFade puts TransitionMap back only when the screen is
  // clear. Without this test a death would start its fade again every frame.
  if (m_TransitionKind != TransitionMap || !g_UserData || !m_Map) return;
  c_Player* player = m_Map->Player;
  if (g_UserData->Hp < 1) {
    PlayerDied(false);
    player->SetInBossCombat(false);
  } else if (m_Map->MapType == c_Map::Cave && Held(*g_UserData, kCandle) == 0 && Held(*g_UserData, kLantern) == 0) {
    PlayerDied(true);
    player->SetInBossCombat(false);
  }
}

void c_Game::RunOpening(float dt) {
  // Each line runs while its timer is set on its map; the timer counts down and the
  // action runs when it is spent.
  auto spent = [&](float& timer, const char* map) {
    // Zero means not set, so each action below must zero its timer; one left negative would fire
    // again on the next frame. A timer bound to another map does not count down.
    if (timer == 0 || !IsMap(m_Map, map)) return false;
    timer -= dt;
    return timer <= 0;
  };
  if (spent(m_StoryTimerA, "beginning")) {
    m_StoryTimerA = 0;
    OpenDialog(221);
  }
  if (spent(m_StoryTimerB, "beginning")) {
    // Set before the player has left: it counts only once "futuretownresidence" is the current
    // map, so the fade to black uses up none of the 4.
    m_StoryTimerA = 4;
    m_StoryTimerB = 0;
    Teleport(24, 13, "futuretownresidence");
  }
  if (spent(m_StoryTimerA, "futuretownresidence")) {
    m_StoryTimerA = 0;
    OpenDialog(222);
    SetCutscene();
  }
  if (spent(m_StoryTimerB, "futuretownresidence")) {
    m_StoryTimerA = 3;
    m_StoryTimerB = 0;
    Teleport(45, 30, "medievalland");
    SetCutscene();
  }
  if (spent(m_StoryTimerA, "medievalland")) {
    m_StoryTimerA = 0;
    OpenDialog(223);
    SetCutscene();
  }
  if (spent(m_StoryTimerB, "medievalland")) {
    m_StoryTimerA = 3;
    m_StoryTimerB = 0;
    Teleport(24, 24, "dinocave1");
    SetCutscene();
  }
  if (spent(m_StoryTimerA, "dinocave1")) {
    m_StoryTimerA = 0;
    OpenDialog(224);
  }
  if (spent(m_StoryTimerB, "dinocave1")) {
    m_StoryTimerB = 0;
    SetTransit("empty", 34, 23, 0.01f);
  }
}

void c_Game::OpenDialog(int id) { OpenMenu("dialog", id); }

void c_Game::CheckTransition() {
  if (!m_Map || !g_UserData) return;
  c_Player* player = m_Map->Player;
  c_Tile* tile = player ? m_Map->GetTile(player->GridX, player->GridY) : nullptr;
  if (!tile || !tile->IsTransition) return;
  const int condition = tile->TransitionCondition;
  // A condition of -1 leaves the way open. Any other value must be a valid index whose condition
  // is set, so an index out of range keeps the way shut.
  if (condition != -1 && !(condition >= 0 && condition < c_UserData::kConditions && g_UserData->Condition[condition])) {
    return;
  }
  const bool pad = (IsMap(m_Map, "futuretowncenter") && tile->GridX == 53 && tile->GridY == 40) ||
                   (IsMap(m_Map, "futurelab") && tile->GridX == 29 && tile->GridY == 31);
  if (pad) {
    const float pitch = static_cast<float>(g_TileSize * g_GlobalScaling);
    // The pad works only with the player standing right on it.
    if (player->PosX != static_cast<float>(tile->GridX) * pitch ||
        player->PosY != static_cast<float>(tile->GridY) * pitch) {
      player->ForceMovePlayer(tile->GridX, tile->GridY, true);
      return;
    }
    m_Map->CreateTileLayer2(tile->GridX, tile->GridY - 1, "2400")->setGlobalZOrder(1);
    m_Map->CreateTileLayer2(tile->GridX, tile->GridY, "2399")->setGlobalZOrder(1);
    player->ResetPlayerAnim();
    if (g_Sound) g_Sound->playSound("teleport", 80);
    SetTransit(tile->TransitionMap.c_str(), tile->TransitionX, tile->TransitionY, 0.01f);
  } else {
    SetTransit(tile->TransitionMap.c_str(), tile->TransitionX, tile->TransitionY, 0.04f);
  }
  // Kept until ExchangeMaps, which hands it to the new map before init() and stores it in the
  // record's MapFlag.
  m_UpperLevel = tile->TowardUpperLevel;
}

void c_Game::RunFade(float dt) {
  if (m_Message && m_Message->getOpacity() != 255) {
    const float opacity = static_cast<float>(m_Message->getOpacity()) + dt * m_FadeSpeed * 60 * 255;
    m_Message->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0.0f, 255.0f)));
  }
  if (!m_Fader) return;
  // Counted in a float of its own: the sprite keeps only 256 steps.
  m_FadeLevel = std::clamp(m_FadeLevel + dt * m_FadeSpeed * 60, 0.0f, 1.0f);
  // 25 steps of 0.04 make black, whatever the rounding of the sum.
  if (m_FadeLevel > 0.9999f) m_FadeLevel = 1;
  if (m_FadeLevel < 0.0001f) m_FadeLevel = 0;
  m_Fader->SetOpacity(m_FadeLevel);
  if (m_FadeLevel >= 1 && m_FadeSpeed >= 0) {
    ExchangeMaps();
    return;
  }
  if (m_FadeLevel <= 0) {
    if (m_Message) m_Message->setVisible(false);
    m_Fader->SetOpacity(0);
    m_Fader->setVisible(false);
    m_TransitionKind = TransitionMap;
    m_TransitionRunning = 0;
    if (m_LeaveAfterFaint) {
      m_LeaveAfterFaint = false;
      c_TouchActions::EndGame();
    }
  }
}

void c_Game::CancelExchange(const char* why) {
  // The player stays where they are and the screen clears again; a death still heals.
  engine::logError("%s; the player stays on %s", why, m_Map ? m_Map->getName().c_str() : "the map");
  Drop(m_NextMap);
  // The globals must point at the map that stays, because the one just dropped may no longer
  // exist.
  if (m_Map) {
    g_Player = m_Map->Player;
    LiveMap = m_Map;
  }
  // Health is still below 1 after a death by wounds; unless it is raised here, CheckDeaths would
  // start another death as soon as the screen is clear.
  if (m_TransitionKind == TransitionDeath && g_UserData) g_UserData->SetHp(8);
  m_FadeSpeed = -0.05f;
  // 254 rather than 255, because RunFade skips a message at 255. At dt 1/60 the first step takes
  // off 12.75 and leaves 241.
  if (m_Message) m_Message->setOpacity(254);
}

void c_Game::ExchangeMaps() {
  c_UserData* record = g_UserData;
  m_FadeLevel = 1;
  m_Fader->SetOpacity(1);
  if (!m_NextMap || !record || !m_Map) {
    CancelExchange("a map change without a map to go to");
    return;
  }
  const std::string name = m_NextMap->getName();
  const std::string file = "scenes/maps/" + name + ".data";

  // The new map is built while the old one still stands: a map that cannot be read, or
  // a destination off its grid, leaves the player where they are and the save as it was.
  char oldMap[sizeof record->Map];
  std::memcpy(oldMap, record->Map, sizeof oldMap);
  const int oldX = record->PlayerX, oldY = record->PlayerY;
  int destX = m_DestX, destY = m_DestY;
  record->SetPos(destX, destY);
  record->SetMap(name.c_str());
  if (std::strcmp(record->Map, name.c_str()) != 0) {
    record->SetPos(oldX, oldY);
    CancelExchange(("map \"" + name + "\" is not a map name").c_str());
    return;
  }
  if (m_UpperLevel) m_NextMap->UpperLevel = true;
  m_NextMap->init();
  if (m_NextMap->Width <= 0 || m_NextMap->Height <= 0) {
    std::memcpy(record->Map, oldMap, sizeof oldMap);
    record->SetPos(oldX, oldY);
    CancelExchange((file + ": the map could not be read").c_str());
    return;
  }
  if (!m_NextMap->IsInGrid(destX, destY)) {
    const bool ownRespawn = m_NextMap->RespawnMap == name && m_NextMap->IsInGrid(m_NextMap->RespawnX, m_NextMap->RespawnY);
    if (!ownRespawn) {
      std::memcpy(record->Map, oldMap, sizeof oldMap);
      record->SetPos(oldX, oldY);
      CancelExchange((file + ": the arrival tile (" + std::to_string(destX) + ", " + std::to_string(destY) +
                      ") is outside the map")
                         .c_str());
      return;
    }
    engine::logError("%s: the arrival tile (%d, %d) is outside the %d x %d map; the player goes to its respawn point",
                     file.c_str(), destX, destY, m_NextMap->Width, m_NextMap->Height);
    destX = m_NextMap->RespawnX;
    destY = m_NextMap->RespawnY;
    record->SetPos(destX, destY);
    m_NextMap->Player->SetPlayerPosX(destX);
    m_NextMap->Player->SetPlayerPosY(destY);
    m_NextMap->ReloadTiles();
  }

  for (engine::Node* node : std::initializer_list<engine::Node*>{m_Message, m_Fader, m_NightOverlay, m_LightOverlay,
                                                                 m_UpperBar, m_LowerBar, m_HUD, m_Map}) {
    if (node && node->getParent() == this) removeChild(node, true);
  }
  Drop(m_Map);
  m_Map = m_NextMap;
  m_NextMap = nullptr;
  record->MapFlag = m_UpperLevel ? 1 : 0;
  g_Player = m_Map->Player;
  LiveMap = m_Map;

  addChild(m_Map);
  c_Player* player = m_Map->Player;
  player->Init();
  const int facing = m_Facing >= 0 && m_Facing < 4 ? m_Facing : 2;
  player->SetAllImage(kStillByFacing[facing], false);
  player->Facing = facing;
  // Reached while a menu is open (it opened during the fade): the map waits under it.
  m_Map->SetActive(m_Paused == 0);
  m_Map->setVisible(true);
  m_Map->AddBoat();
  m_Map->AddBottomPlayer();
  m_Map->AddFishSprite();
  m_Map->AddSecondLayer();
  m_Map->AddTopPlayer();

  for (engine::Node* node : std::initializer_list<engine::Node*>{m_NightOverlay, m_LowerBar, m_UpperBar, m_LightOverlay,
                                                                 m_HUD, m_Fader, m_Message}) {
    if (node) addChild(node);
  }
  MapEntered();
  engine::logInfo("entered %s at (%d, %d)", name.c_str(), player->GridX, player->GridY);

  // Waking up ends a story scene that was starting when the player fell (its visitor stayed
  // behind with the old map): the HUD comes back, and the scene starts again at the next
  // step, its pages being still unread.
  if (m_TransitionKind == TransitionLight || m_TransitionKind == TransitionDeath) Ready();
  if (m_TransitionKind == TransitionLight) {
    player->ResetPlayerAnim();
  } else if (m_TransitionKind == TransitionDeath) {
    record->SetHp(8);
    player->ResetPlayerAnim();
    CheckForTutorial(8, 0, 0, nullptr);
    CheckForTutorial(10, 0, 0, nullptr);
  }
  ArrivalEvents();
  if (IsMap(m_Map, "dinocave1") && g_SceneManager) g_SceneManager->RemoveAllMenus();
  m_FadeSpeed = -0.05f;
  SpawnObjects();
  SpawnMonsters();
  if (m_Paused) m_Map->PauseMonsters();
  player->SetBeep();
  if (m_Message) m_Message->setOpacity(254);
  player->SetFallSound();
  player->UpdateFog();

  if (m_Map->MapType == c_Map::Outside) {
    std::snprintf(record->OutdoorMap, sizeof record->OutdoorMap, "%s", m_Map->getName().c_str());
    record->OutdoorWidth = m_Map->Width;
    record->OutdoorHeight = m_Map->Height;
    record->OutdoorMapId = m_Map->MapId;
    record->OutdoorX = player->GridX;
    record->OutdoorY = player->GridY;
  }
  record->SaveUserData();
}

void c_Game::MapEntered() {
  SetCandle();
  if (m_HUD) {
    m_HUD->SetMapButton();
    if (m_Map && m_Map->HasMinimapCrop) m_HUD->SetMiniMapIcon(m_Map->MinimapIcon.c_str());
  }
  SetAmbient();
}

void c_Game::ArrivalEvents() {
  c_UserData& record = *g_UserData;
  c_Player* player = m_Map->Player;
  const int x = player->GridX, y = player->GridY;
  const int stage = record.FirstLaunch;
  const auto at = [&](const char* map, int column, int row) { return IsMap(m_Map, map) && x == column && y == row; };
  const auto pose = [&] {
    SetCutscene();
    player->SetAllImage("Arret_Droit", true);
    player->Facing = 1;
  };

  if (at("futuretowncenter", 57, 35) && stage == 1) {
    OpenMenu("chapter", 2);
    record.SetFirstLaunch(2);
    pose();
    if (record.Creation[19] == 0) {
      record.Creation[19] = 1;
      record.AddInventory(19, 1, true);
      record.AddGathered(45, 8);
    }
    if (record.Creation[11] == 0) {
      record.Creation[11] = 1;
      record.AddInventory(11, 1, true);
    }
  }
  if (at("futuretownresidence", 24, 13) && stage == 1 && record.IntroCompleted == 0) SetCutscene();
  if (at("dinocave1", 23, 24) && stage == 1 && record.IntroCompleted == 0) {
    OpenMenu("chapter", 1);
    pose();
  }
  if (at("sewer", 10, 20) && stage == 2) {
    OpenMenu("chapter", 3);
    record.SetFirstLaunch(3);
  }
  if (IsMap(m_Map, "icekingdom") && !record.Condition[126]) {
    record.SetCondition(126);
    for (const auto& spawn : MonsterSpawns) {
      if (StopsOnFirstArrivalInHoarfell(spawn->Id, spawn->MonsterId)) spawn->StopSpawning();
    }
  }
  if (at("dinoland", 52, 41) && stage == 3) {
    OpenMenu("chapter", 4);
    record.SetFirstLaunch(4);
    pose();
  }
  if (at("woodenhouse1", 10, 10) && stage == 4) {
    OpenMenu("chapter", 5);
    record.SetFirstLaunch(5);
    pose();
  }
  if (at("ship", 8, 15) && stage == 5 && !record.Condition[126]) {
    OpenMenu("dialog", 254);
    // The conversation clears the screen itself.
    m_TransitionRunning = 0;
  }
  if (at("futuretowncenter", 46, 40) && stage == 4) {
    story::OpenSecondAct(record, true);
    story::ClearQuests(record, 247, 250);
    story::RestartChapter(record);
    PlayChapterScene();
  }
  if (at("futuretowncenter", 46, 40) && stage == 6) {
    OpenMenu("chapter", 7);
    record.SetFirstLaunch(7);
    pose();
    record.SetCondition(112);
    record.AddInventory(111, 1, true);
  }
  if (at("ending", 19, 24) && !record.CompletedQuest[283]) {
    MarkQuests(record, 225, 253);
    MarkQuests(record, 256, 275);
    MarkQuests(record, 277, 280);
    record.SetCompletedQuest(290);
    record.SetCompletedQuest(291);
    ClearQuests(record, 281, 283);
    pose();
    m_Map->CallVisitor();
  }
  if (IsMap(m_Map, "empty")) OpenMenu("intro", 0);
  if (IsMap(m_Map, "empty2")) OpenMenu("chapter", 8);
}
