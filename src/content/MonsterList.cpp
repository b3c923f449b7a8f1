/*
 * Draws what one kill yields and tells whether a kind may stand on a named tile; the draws change
 * no record, so the caller must place and count the result.
 */
#include "content/MonsterList.h"

#include <cstdlib>

#include "content/ContentLimits.h"
#include "game/Game.h"
#include "save/UserData.h"

int c_MonsterList::FindLoot() const {
  for (size_t i = 0; i < DropIds.size() && i < DropChances.size(); ++i) {
    // The first success wins, so order matters: caps aside, with chances 50 and 50 the second drop
    // comes about 25 times in 100.
    if (lrand48() % 100 >= DropChances[i]) continue;
    const int id = DropIds[i];
    const c_ObjectList* kind = g_Game ? g_Game->GetObjectKind(id) : nullptr;
    if (!kind) continue;  // the loader refuses such drops; never index the record with one
    if (kind->Max == -1 || (g_UserData && g_UserData->Gathered[id] < kind->Max)) return id;
  }
  return -1;
}

int c_MonsterList::Dropcurrency() const {
  if (lrand48() % 100 < CurrencyDropChance) return CurrencyDropId;
  return -1;
}

bool c_MonsterList::CanMoveTo(const char* tileName) const {
  if (!tileName) return false;
  for (const std::string& tile : PossibleTiles) {
    if (tile == tileName) return true;
  }
  return false;
}
