#pragma once
// One monster kind: its looks, strength, speed, where it may walk and what it drops.
// Read from "scenes/monsters.data" by c_Game::InitMonsters.

#include <memory>
#include <string>
#include <vector>

#include "content/ObjectList.h"

class c_MonsterList {
 public:
  char Resource[50] = {};
  char MovementResource[50] = {};  // empty: the resource is used while moving
  char Label[50] = {};
  char AttackResource[50] = {};    // "AttackResource": shown while it strikes; empty: none
  std::unique_ptr<std::string> AttackSound;
  std::unique_ptr<std::string> MoveSound;
  int Id = 0;
  int HP = 0;
  int HPChallenge = 0;
  int Damage = 0;
  int DamageChallenge = 0;
  int Speed = 0;
  double AnimationSpeed = 0;
  double AnimationSpeedMove = 0;
  bool Water = false;
  std::vector<int> DropIds;
  std::vector<int> DropChances;    // percent, parallel to DropIds
  int CurrencyDropId = -1;
  int CurrencyDropChance = 100;
  std::vector<std::string> PossibleTiles;
  int OffsetX = 0, OffsetY = 0;
  bool Boss = false;
  int Progress = 0;
  bool Swap = false;
  bool Big = false, Bigger = false, ExtraBig = false;
  bool UseTop = false;
  bool Chicken = false;
  bool AutoLoot = false;
  s_Rect BoundingBox;

  // The loot drawn for one kill, or -1.
  int FindLoot() const;
  // The currency drawn for one kill, or -1.
  int Dropcurrency() const;
  // Whether the kind may stand on a tile of this name.
  bool CanMoveTo(const char* tileName) const;
};
