#pragma once
// What the monster spawn cycle needs to ask of the live map and to do on it. The world
// map implements this; tests use a small grid of their own.

#include <string>
#include <vector>

class c_MonsterList;
class c_SpawnMonster;

struct s_TileArea {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class c_SpawnMap {
 public:
  virtual ~c_SpawnMap() = default;

  virtual const char* GetMapName() const = 0;
  // The player's tile and facing (0 up, 1 right, 2 down, 3 left).
  virtual void GetPlayerTile(int* x, int* y, int* facing) const = 0;

  // A random tile whose name is one of `tiles` (inside `area` when given) where a
  // monster of `kind` may be placed under the map's monster rules; false when none.
  virtual bool FindRandomTile(const c_MonsterList& kind, const std::vector<std::string>& tiles, const s_TileArea* area,
                              int* x, int* y) = 0;
  // Places the spawn point's monster on the tile; false when it could not.
  virtual bool CreateNewMonster(c_SpawnMonster& spawn, int x, int y) = 0;

  // Tile questions for dropping loot; any coordinates may be asked, outside the grid
  // answers as an empty tile.
  virtual bool IsInGrid(int x, int y) const = 0;
  virtual bool HasMonster(int x, int y) const = 0;
  virtual bool IsBlocked(int x, int y) const = 0;          // block value 1
  virtual bool HasNoCross(int x, int y, int side) const = 0;
  virtual int WaterType(int x, int y) const = 0;           // 0 for dry land
  virtual bool HasObject(int x, int y) const = 0;
  virtual bool IsTowardCave(int x, int y) const = 0;       // a transition toward a cave

  // Puts an object on a tile, not tied to any spawn point.
  virtual void CreateNewObject(int objectId, int x, int y) = 0;
  // The pick-up animation of an object with its count, shown at a tile.
  virtual void PlayPickupAnimation(int objectId, int x, int y, int count) = 0;
};
