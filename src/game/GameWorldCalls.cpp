#include "game/GameWorldCalls.h"

#include "content/SpawnList.h"
#include "game/Game.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace game_world {

void SpawnObject(c_Map* map, c_SpawnList& spawn) {
  if (!map || !g_Game || map->getName() != spawn.Map) return;
  c_Tile* tile = map->GetTile(spawn.X, spawn.Y);
  // An object already there (from the map itself) stays; a tile outside the map is
  // reported by the map.
  if (tile && tile->MapObject) return;
  map->CreateNewObject(&spawn, g_Game->GetObjectKind(spawn.ObjectId), spawn.X, spawn.Y);
}

}  // namespace game_world
