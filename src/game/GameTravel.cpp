// The starts of the map changes that are not doors: teleports and deaths (by wounds or
// in the dark); and the visiting NPC's arrival.

#include <cstring>
#include <string>

#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "app/Sprite.h"
#include "content/ContentLimits.h"
#include "content/NPC.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "interface/InterfaceLabel.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

// The monster waves of the boss arena, started again by a teleport or a death.
constexpr int kFirstWave = 1932;
constexpr int kLastWaveSlot = 1945;

struct s_Place {
  const char* map;
  int x, y;
};

// Teleport types 1 to 4: the four lands.
const s_Place kLands[] = {{"dinoland", 29, 41}, {"medievalland", 45, 44}, {"icekingdom", 52, 50},
                          {"futuretowncenter", 47, 40}};

template <typename T>
void Drop(T*& node) {
  if (node) node->release();
  node = nullptr;
}

}  // namespace

void c_Game::StartFade(float speed, int kind) {
  m_FadeSpeed = speed;
  m_TransitionKind = kind;
  m_TransitionRunning = 1;
  if (m_Fader) {
    m_Fader->SetOpacity(0);
    m_FadeLevel = 0;
    m_Fader->setVisible(true);
  }
}

void c_Game::ResetWaves(int lastLiveTimer) {
  if (!g_UserData) return;
  for (int id : {111, 136, 137, 138, 139}) g_UserData->Condition[id] = 0;
  for (int id = kFirstWave; id <= lastLiveTimer; ++id) {
    if (c_SpawnMonster* spawn = FindMonsterSpawn(id)) spawn->Countdown = 0;
  }
  for (int id = kFirstWave; id <= kLastWaveSlot; ++id) {
    g_UserData->MonsterSpawn[id].Present = 0;
    g_UserData->MonsterSpawn[id].RespawnSeconds = 0;
  }
}

void c_Game::Teleport(int typeOrColumn, int row, const char* map) {
  if (!g_UserData || !m_Map) return;
  std::string destination;
  if (map) {
    destination = map;
    m_DestX = typeOrColumn;
    m_DestY = row;
  } else if (typeOrColumn == 0) {
    const bool cave = m_Map->MapType == c_Map::Cave;
    destination = cave ? m_Map->LightRespawnMap : m_Map->RespawnMap;
    m_DestX = cave ? m_Map->LightRespawnX : m_Map->RespawnX;
    m_DestY = cave ? m_Map->LightRespawnY : m_Map->RespawnY;
  } else if (typeOrColumn >= 1 && typeOrColumn <= 4) {
    const s_Place& land = kLands[typeOrColumn - 1];
    destination = land.map;
    m_DestX = land.x;
    m_DestY = land.y;
  } else {
    return;  // no such teleport
  }

  if (c_Player* player = m_Map->Player) {
    // The beam of light stands where the player stands, a little raised.
    const float pitch = static_cast<float>(g_TileSize * g_GlobalScaling);
    const float dx = player->PosX - static_cast<float>(player->GridX) * pitch;
    const float dy = player->PosY - static_cast<float>(player->GridY) * pitch;
    const struct {
      int row;
      const char* frame;
      float depth;
    } parts[2] = {{player->GridY, "2499", 0.38f}, {player->GridY - 1, "2500", 0.42f}};
    for (const auto& part : parts) {
      c_Tile* beam = m_Map->CreateTileLayer2(player->GridX, part.row, part.frame);
      beam->ShowFrame(part.frame, 0.2f);
      beam->setGlobalZOrder(part.depth);
      beam->setPosition(beam->getPositionX() + dx,
                        beam->getPositionY() + dy - static_cast<float>(23 * g_GlobalScaling));
    }
  }
  StartFade(0.01f, TransitionLight);
  if (g_Sound) g_Sound->playSound("teleport", 80);
  Drop(m_NextMap);
  m_NextMap = new c_Map(destination.c_str());
  ResetWaves(1943);
}

void c_Game::PlayerDied(bool dark) {
  if (!m_Map) return;
  const float s = static_cast<float>(g_GlobalScaling);
  std::string destination;
  const char* text = nullptr;
  if (dark) {
    // A cave without a lit place to wake up in sends the player to its respawn point.
    const bool lit = !m_Map->LightRespawnMap.empty();
    if (!lit) {
      engine::logError("scenes/maps/%s.data: no LightRespawnMap; the player wakes at the respawn point",
                       m_Map->getName().c_str());
    }
    destination = lit ? m_Map->LightRespawnMap : m_Map->RespawnMap;
    m_DestX = lit ? m_Map->LightRespawnX : m_Map->RespawnX;
    m_DestY = lit ? m_Map->LightRespawnY : m_Map->RespawnY;
    m_TransitionKind = TransitionLight;
    text = "NoLight";
  } else {
    destination = m_Map->RespawnMap;
    m_DestX = m_Map->RespawnX;
    m_DestY = m_Map->RespawnY;
    m_UpperLevel = false;
    m_TransitionKind = TransitionDeath;
    text = "Died";
  }
  if (m_Message) {
    const char* localized = g_Localization ? g_Localization->GetString(text) : nullptr;
    m_Message->setString(localized ? localized : text);
    m_Message->setScale((dark ? 1.5f : 1.8f) * s);
    m_Message->setColor(dark ? engine::Color3B(255, 255, 255) : engine::Color3B(200, 0, 0));
    m_Message->setOpacity(255);
    m_Message->setVisible(true);
  }
  StartFade(0.01f, m_TransitionKind);
  if (g_Sound) g_Sound->playSound("sound_death", 100);
  Drop(m_NextMap);
  m_NextMap = new c_Map(destination.c_str());
  ResetWaves(kLastWaveSlot);
}

void c_Game::VisitorArrived(c_Tile* tile) {
  c_Map* map = tile && tile->Map ? tile->Map : m_Map;
  c_Player* player = map ? map->Player : nullptr;
  if (!player || !tile) return;
  // The player turns to the visitor (on the right, unless that tile could not take it)
  // and talks to it.
  static const int kStepX[] = {0, 1, 0, -1}, kStepY[] = {-1, 0, 1, 0};
  for (int side = 0; side < 4; ++side) {
    if (player->GridX + kStepX[side] != tile->GridX || player->GridY + kStepY[side] != tile->GridY) continue;
    player->SetAllImage((std::string("Arret_") + c_Player::DirectionWord(side)).c_str(), true);
    player->Facing = side;
    player->Action();
    return;
  }
  // Not beside the player (every tile around it was taken): the conversation opens all
  // the same.
  if (tile->NPC && g_SceneManager) g_SceneManager->PushMenu("dialog", tile->NPC->GetQuest(), true);
}
