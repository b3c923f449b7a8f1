#include "game/GameWorldCalls.h"

#include "content/SpawnList.h"
#include "game/Game.h"
#include "player/Player.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace game_world {

void PlayerInit(c_Player*) {}
void PlayerSetAllImage(c_Player*, const char*, bool) {}
void PlayerSetBeep(c_Player*) {}
void PlayerUpdateFog(c_Player*) {}
void PlayerSetFallSound(c_Player*) {}
void PlayerSleep(c_Player*) {}
bool PlayerInBossCombat(const c_Player*) { return false; }

void AddBoat(c_Map*) {}

void AddBottomPlayer(c_Map* map) {
  // The player's figure lives on the map root, so that the camera carries it.
  if (!map || !map->Player || !map->MapRoot || map->Player->getParent()) return;
  map->MapRoot->addChild(map->Player);
  map->CenterCamera();
}

void AddFishSprite(c_Map*) {}
void AddTopPlayer(c_Map*) {}

void SpawnObject(c_Map* map, c_SpawnList& spawn) {
  if (!map || !g_Game || map->getName() != spawn.Map) return;
  c_Tile* tile = map->GetTile(spawn.X, spawn.Y);
  // An object already there (from the map itself) stays; a tile outside the map is
  // reported by the map.
  if (tile && tile->MapObject) return;
  map->CreateNewObject(&spawn, g_Game->GetObjectKind(spawn.ObjectId), spawn.X, spawn.Y);
}

}  // namespace game_world
