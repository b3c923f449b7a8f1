// The gameplay scene's side of fighting: the revive offer when the player runs out of
// health, the revive delay, the monster spawn points' cycle and the death by wounds.
//
// The frame loop (clock, travel, light, arrivals) and the full death with its fade to
// the respawn map belong to the world's run time; until they land, `update` and
// `PlayerDied` below do just what fighting needs, each in one place to replace.

#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"

namespace {

constexpr int kReviveTutorial = 2;

}  // namespace

void c_Game::PlayerOutOfHealth() {
  ++WoundDeaths;
  c_Player* player = m_Map ? m_Map->Player : nullptr;
  if (player) player->DarkDeath = false;
  const bool tutorialRead = g_UserData && g_UserData->TutorialRead[kReviveTutorial];
  if (m_ReviveDelay > 0 || !tutorialRead || (player && player->InBossCombat())) {
    PlayerDied(false);
    if (player) player->SetInBossCombat(false);
    return;
  }
  // The offer is a menu over the game; while it is open the game stands still. Should
  // it not open, the next frame finds no health left and the player dies.
  if (g_SceneManager) g_SceneManager->PushMenu("popupdiewatchmovie", 0, true);
}

void c_Game::UpdateReviveDelay(float dt) {
  if (m_ReviveDelay <= 0) return;
  m_ReviveDelay -= dt;
  if (m_ReviveDelay < 0) m_ReviveDelay = 0;
}

void c_Game::UpdateMonsterSpawns(float dt) {
  for (const auto& spawn : MonsterSpawns) {
    if (spawn) spawn->update(dt);
  }
}

void c_Game::PlayerDied(bool dark) {
  if (!m_Map || !g_UserData) return;
  c_Player* player = m_Map->Player;
  if (g_Sound) g_Sound->playSound("sound_death", 100);
  // The respawn point of this map; a respawn on another map waits for travel.
  if (m_Map->getName() == (dark ? m_Map->LightRespawnMap : m_Map->RespawnMap) && player) {
    player->StopMoving();
    player->SetPlayerPosX(dark ? m_Map->LightRespawnX : m_Map->RespawnX);
    player->SetPlayerPosY(dark ? m_Map->LightRespawnY : m_Map->RespawnY);
    m_Map->CenterCamera();
  } else {
    engine::logDebug("the player died on \"%s\"; the respawn map is \"%s\"", m_Map->getName().c_str(),
                     m_Map->RespawnMap.c_str());
  }
  // On arrival after a death the player has 8 hit points.
  g_UserData->SetHp(8);
  if (player) player->SetInBossCombat(false);
}

void c_Game::update(float dt) {
  if (!m_Active) return;
  UpdateReviveDelay(dt);
  if (!m_Paused) {
    if (!m_TransitionRunning && g_UserData && g_UserData->Hp < 1) {
      PlayerDied(false);
      if (m_Map && m_Map->Player) m_Map->Player->SetInBossCombat(false);
    }
    UpdateMonsterSpawns(dt);
  }
  c_Scene::update(dt);
}
