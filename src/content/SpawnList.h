#pragma once
// One object spawn point: where and when an object kind appears on a map. Its live
// countdown runs on the map (the world's spawn cycle); its lasting state is the
// progress record's ObjectSpawn slot of the same id.

#include <string>
#include <vector>

class c_SpawnList {
 public:
  char Map[50] = {};
  int ObjectId = 0;
  int Id = 0;                 // 0 to 2,499: the ObjectSpawn slot
  int X = 0, Y = 0;
  int RespawnDelay = 0;       // seconds; never back when 1,000,000,000
  int AreaX1 = 0, AreaY1 = 0, AreaX2 = 0, AreaY2 = 0;
  bool HasArea = false;
  float Countdown = 0;        // seconds left before the object comes back
  bool RandomPosition = false;
  bool NightOnly = false;
  std::vector<std::string> PossibleTiles;

  // Fills the spawn point from its attributes and its saved slot (when the record
  // exists): a saved position replaces (x, y) while the object is present.
  void Init(const char* map, int objectId, int id, int x, int y, int timer, bool random, bool nightOnly);

  // On the live map (world/ObjectSpawn.cpp):
  // Puts the object on its map when that map is live, its time has come and, for a
  // night object, it is night.
  void Spawn();
  // Every frame for every spawn point: the countdown runs while the object is away.
  void update(float dt);
  // The player took the object: the countdown starts over.
  void HasBeenPickedUp();
};
