/*
 * Sets up an object spawn point from its attributes, then lets the saved slot of the same id
 * override position and countdown.
 */
#include "content/SpawnList.h"

#include <cstring>

#include "content/ContentLimits.h"
#include "save/UserData.h"

void c_SpawnList::Init(const char* map, int objectId, int id, int x, int y, int timer, bool random, bool nightOnly) {
  std::strncpy(Map, map ? map : "", sizeof(Map) - 1);
  Map[sizeof(Map) - 1] = '\0';
  ObjectId = objectId;
  Id = id;
  X = x;
  Y = y;
  // A day object with timer -1 is gone for good once taken; a night object keeps -1.
  RespawnDelay = (timer == -1 && !nightOnly) ? content::kNeverRespawn : timer;
  RandomPosition = random;
  NightOnly = nightOnly;
  Countdown = 0;
  // Without a record, or with an id outside the table, the attributes stand and the countdown
  // stays 0.
  if (g_UserData && content::InRange(id, content::kMaxSpawns)) {
    const s_SpawnSlot& slot = g_UserData->ObjectSpawn[id];
    if (slot.Present) {
      X = slot.Column;
      Y = slot.Row;
    }
    Countdown = static_cast<float>(slot.RespawnSeconds);
  }
}
