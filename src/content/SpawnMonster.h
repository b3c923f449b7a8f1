#pragma once
// One monster spawn point: where and when a monster of a kind lives, and the live
// respawn countdown. Its lasting state is the progress record's MonsterSpawn slot.

#include "content/SpawnMap.h"

class c_SpawnMonster {
 public:
  char Map[50] = {};
  int MonsterId = 0;
  int Id = 0;                 // 0 to 2,499: the MonsterSpawn slot
  int X = 0, Y = 0;
  int RespawnDelay = 0;       // seconds; 1,000,000,000 = never
  float Countdown = 0;
  bool RandomPosition = false;
  bool NoMove = false;
  bool NoWander = false;
  int Condition = -1;         // story condition needed before it is placed; -1 = none
  bool NightOnly = false;
  bool ChallengeOnly = false;
  s_TileArea Area;
  bool HasArea = false;
  bool PlacementReported = false;  // the map refused its tile, and said so once

  void Init(const char* map, int monsterId, int id, int x, int y, int timer, bool random, bool noMove, bool noWander,
            bool nightOnly, bool challengeOnly);

  // Places the monster when its time has come and its map is the live one.
  void Spawn();
  void update(float dt);
  // The monster was killed (byDaylight false) or a night monster was removed at daybreak.
  void HasBeenKilled(bool byDaylight);
  // The monster never comes back.
  void StopSpawning();
  // Whether loot may drop from tile (x, y) onto (x + dx, y + dy) of the live map.
  bool CanDropTo(int x, int y, int dx, int dy) const;

 private:
  bool IsOnLiveMap() const;
  void Drop(int objectId, int x, int y) const;
  void AutoLoot(int objectId, int x, int y) const;
};

// Whether the monsters of this spawn point leave for good on the player's first arrival
// in Hoarfell: the older lands go quiet then, all but a few everyday kinds.
bool StopsOnFirstArrivalInHoarfell(int spawnId, int monsterKind);
