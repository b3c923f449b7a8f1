// An object spawn point's life on the live map: placed when its time has come, counted
// down while the object is away, started over when the player takes it.

#include <stdlib.h>

#include <cstring>

#include "content/ContentLimits.h"
#include "content/SpawnList.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

s_SpawnSlot* SlotOf(int id) {
  if (!g_UserData || !content::InRange(id, content::kMaxSpawns)) return nullptr;
  return &g_UserData->ObjectSpawn[id];
}

bool IsDay(float clock) { return clock >= 14400 && clock < 79200; }

// The live map, when the gameplay scene has one.
c_Map* LiveMap() { return g_Game ? dynamic_cast<c_Map*>(g_Game->LiveMap) : nullptr; }

// Seconds as the record keeps them, truncated; beyond its range held at its top.
int32_t WholeSeconds(float seconds) {
  if (!(seconds > 0)) return 0;
  if (seconds >= 2147483520.0f) return 2147483520;
  return static_cast<int32_t>(seconds);
}

}  // namespace

void c_SpawnList::Spawn() {
  // Every spawn point of every map is asked every frame: the cheap answers first.
  if (Countdown > 0) return;
  s_SpawnSlot* slot = SlotOf(Id);
  if (!slot) return;
  c_Map* map = LiveMap();
  if (!map || map->getName() != Map) return;
  if (NightOnly && IsDay(g_Game->Clock)) return;
  int x = X, y = Y;
  if (RandomPosition) {
    const bool saved = slot->Present && map->IsInGrid(slot->Column, slot->Row);
    if (saved) {
      x = slot->Column;
      y = slot->Row;
    } else if (!map->FindRandomTile(PossibleTiles, &x, &y, HasArea, AreaX1, AreaY1, AreaX2, AreaY2, false)) {
      return;
    }
  }
  if (!map->IsInGrid(x, y)) {
    engine::logError("scenes/maps/%s.data: object spawn point %d: tile (%d, %d) is outside the %d x %d grid; "
                     "nothing is placed",
                     Map, Id, x, y, map->Width, map->Height);
    return;
  }
  const c_Tile* tile = map->GetTile(x, y);
  if (tile->MapObject || (map->Player && x == map->Player->GridX && y == map->Player->GridY)) return;
  if (!map->CreateNewObject(this, g_Game->GetObjectKind(ObjectId), x, y)) return;
  slot->Present = 1;
  slot->Column = static_cast<int16_t>(x);
  slot->Row = static_cast<int16_t>(y);
  Countdown = 0;
  X = x;
  Y = y;
}

void c_SpawnList::update(float dt) {
  s_SpawnSlot* slot = SlotOf(Id);
  if (!slot || !g_Game) return;
  // A night object lying on another map is gone by day.
  if (slot->Present && NightOnly && IsDay(g_Game->Clock)) {
    const c_Map* map = LiveMap();
    if (!map || map->getName() != Map) HasBeenPickedUp();
  }
  if (slot->Present) return;
  Countdown -= dt;
  if (Countdown < 0) Countdown = 0;
  Spawn();
  // Spawn may have placed it; the countdown is saved either way.
  slot->RespawnSeconds = WholeSeconds(Countdown);
}

void c_SpawnList::HasBeenPickedUp() {
  Countdown = static_cast<float>(RespawnDelay);
  if (RespawnDelay >= 15 && RespawnDelay < content::kNeverRespawn) {
    Countdown += static_cast<float>(lrand48() % 11 - 5);
  }
  if (s_SpawnSlot* slot = SlotOf(Id)) {
    slot->RespawnSeconds = RespawnDelay;
    slot->Column = 0;
    slot->Row = 0;
    slot->Present = 0;
  }
}
