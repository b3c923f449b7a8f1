// The monsters of a map: placing a spawn point's monster, the death fade, and freezing
// them all while a menu is open.

#include <algorithm>

#include "app/Quillmoor.h"
#include "content/MonsterList.h"
#include "content/SpawnMonster.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "monsters/MapMonster.h"
#include "player/Player.h"
#include "world/Map.h"
#include "world/Tile.h"

bool c_Map::CreateNewMonster(c_SpawnMonster& spawn, int x, int y) {
  const c_MonsterList* kind = g_Game ? g_Game->GetMonsterKind(spawn.MonsterId) : nullptr;
  c_Tile* tile = GetTile(x, y);
  // A spawn point the map cannot hold is reported once; it is tried again each frame.
  const char* fault = !kind             ? "its monster kind is not defined"
                      : !tile           ? "the tile is outside the map"
                      : tile->Block == 1 ? "the tile is blocked"
                                        : nullptr;
  if (fault) {
    if (!spawn.PlacementReported) {
      spawn.PlacementReported = true;
      engine::logError("scenes/monsters.data: Spawn id %d: tile (%d, %d) of map \"%s\": %s; the monster is not placed",
                       spawn.Id, x, y, getName().c_str(), fault);
    }
    return false;
  }
  // Another monster stands there already (a random tile taken meanwhile): not now.
  if (tile->Monster) return false;
  if (kind->ExtraBig) {
    const c_Tile* left = GetTile(x - 1, y);
    const c_Tile* right = GetTile(x + 1, y);
    if ((left && left->Monster) || (right && right->Monster)) return false;
    if (Player->GridY == y && (Player->GridX == x - 1 || Player->GridX == x + 1)) return false;
  }
  c_MapMonster* monster = new c_MapMonster(&spawn, this);
  Monsters.push_back(monster);  // the list keeps the reference made here
  monster->SetPosX(x);
  monster->SetPosY(y);
  const float scale = static_cast<float>(g_GlobalScaling * g_TileSize / 32);
  monster->setScale(scale);
  if (kind->Id == monsters::kMirroredKind) monster->setScaleX(static_cast<float>(g_GlobalScaling * (g_TileSize / -32)));
  monster->SetOpacity(0);
  for (c_Sprite* half : {monster->Bottom, monster->Top}) {
    if (half) half->SetOpacity(0);
  }
  if (EffectLayer) EffectLayer->addChild(monster);
  tile->SetMonster(monster, false, true);
  return true;
}

void c_Map::CreateDeadAnimation(int, int, c_MapMonster* monster) {
  if (monster) monster->DyingTimer = 0.8f;
}

void c_Map::UpdateMonsters(float dt) {
  for (size_t i = 0; i < Monsters.size();) {
    c_MapMonster* monster = Monsters[i];
    if (monster->DyingTimer == 0 || monster->IsFrozen()) {
      ++i;
      continue;
    }
    monster->DyingTimer -= dt;
    for (c_Sprite* sprite : {static_cast<c_Sprite*>(monster), monster->Bottom, monster->Top}) {
      if (sprite) sprite->SetOpacity(std::max(0.0f, sprite->GetOpacity() - 0.03f));
    }
    if (monster->DyingTimer > 0) {
      ++i;
      continue;
    }
    // A tile that still names it (it died mid-step) forgets it before it goes.
    for (c_Tile* tile : Grid) {
      if (tile->Monster == monster) tile->Monster = nullptr;
    }
    monster->removeFromParent();
    Monsters.erase(Monsters.begin() + static_cast<long>(i));
    monster->release();
  }
}

void c_Map::PauseMonsters() {
  for (c_MapMonster* monster : Monsters) monster->Pause();
}

void c_Map::ResumeMonsters() {
  for (c_MapMonster* monster : Monsters) monster->Resume();
}

c_MapMonster* c_Map::FindMonster(const c_SpawnMonster* spawn) const {
  for (c_MapMonster* monster : Monsters) {
    if (monster->Spawn == spawn && monster->DyingTimer == 0) return monster;
  }
  return nullptr;
}
