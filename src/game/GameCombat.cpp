// The gameplay scene's side of fighting: the revive offer when the player runs out of
// health, the revive delay and the monster spawn points' cycle. The frame loop calls the
// last two (GameFrame.cpp); the death itself is a map change (GameTravel.cpp).

#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "game/Game.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "services/InBrain.h"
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
