/*
 * Runs the life of a monster spawn point: waiting, appearing on the live map, being killed and
 * dropping its loot. Init takes up the saved slot, update counts down and calls Spawn, and
 * HasBeenKilled starts the wait again and hands out loot through Drop or AutoLoot. The countdown
 * lives in the object and is copied in whole seconds to the slot in g_UserData, whose Present flag
 * decides whether the countdown runs at all.
 */
#include "content/SpawnMonster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/Sound.h"
#include "content/ContentLimits.h"
#include "content/MonsterList.h"
#include "content/NPC.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "player/Player.h"
#include "save/UserData.h"

namespace {

// Null without a record or for an id out of range, so callers must test the result before using
// it.
s_SpawnSlot* SlotOf(int id) {
  if (!g_UserData || !content::InRange(id, content::kMaxSpawns)) return nullptr;
  return &g_UserData->MonsterSpawn[id];
}

// Seconds as the record keeps them, truncated; a countdown beyond the record's range is held at its top.
int32_t WholeSeconds(float seconds) {
  // Written as a negated test so that NaN also gives 0.
  if (!(seconds > 0)) return 0;
  // 2147483520 is the largest float below 2 to the power 31; a larger one would not fit the
  // int32_t cast.
  if (seconds >= 2147483520.0f) return 2147483520;
  return static_cast<int32_t>(seconds);
}

// The range is half open: 14400 is already day, 79200 is already night.
bool IsDay(float clock) { return clock >= 14400 && clock < 79200; }

int Held(int kind) {
  if (!g_UserData || !content::InRange(kind, content::kMaxObjectKinds)) return 0;
  uint16_t count = g_UserData->Inventory[kind];
  return count == c_UserData::kNeverOwned ? 0 : count;
}

}  // namespace

void c_SpawnMonster::Init(const char* map, int monsterId, int id, int x, int y, int timer, bool random, bool noMove,
                          bool noWander, bool nightOnly, bool challengeOnly) {
  std::strncpy(Map, map ? map : "", sizeof(Map) - 1);
  Map[sizeof(Map) - 1] = '\0';
  MonsterId = monsterId;
  Id = id;
  X = x;
  Y = y;
  RespawnDelay = timer == -1 ? content::kNeverRespawn : timer;
  RandomPosition = random;
  NoMove = noMove;
  NoWander = noWander;
  NightOnly = nightOnly;
  ChallengeOnly = challengeOnly;
  Countdown = 0;
  // A monster still present returns to its saved tile. The countdown is restored too, so a spawn
  // point ended by StopSpawning stays ended after loading.
  if (const s_SpawnSlot* slot = SlotOf(id)) {
    if (slot->Present) {
      X = slot->Column;
      Y = slot->Row;
    }
    Countdown = static_cast<float>(slot->RespawnSeconds);
  }
}

bool c_SpawnMonster::IsOnLiveMap() const {
  return g_Game && g_Game->LiveMap && std::strcmp(g_Game->LiveMap->GetMapName(), Map) == 0;
}

// Each return before the slot is written leaves it not present with the countdown at 0, so update
// tries again on its next call.
void c_SpawnMonster::Spawn() {
  if (!IsOnLiveMap() || !g_UserData) return;
  if (Countdown > 0) return;
  if (NightOnly && IsDay(g_Game->Clock)) return;
  // -1 means no condition; a number out of range can never be met, so the monster stays away.
  if (Condition != -1 && !(content::InRange(Condition, content::kMaxConditions) && g_UserData->Condition[Condition])) {
    return;
  }
  s_SpawnSlot* slot = SlotOf(Id);
  const c_MonsterList* kind = g_Game->GetMonsterKind(MonsterId);
  if (!slot || !kind) return;
  c_SpawnMap* map = g_Game->LiveMap;
  int x = X, y = Y;
  if (RandomPosition) {
    // A monster already present keeps its saved tile; only a new arrival draws a random one.
    if (slot->Present) {
      x = slot->Column;
      y = slot->Row;
    } else if (!map->FindRandomTile(*kind, kind->PossibleTiles, HasArea ? &Area : nullptr, &x, &y)) {
      return;
    }
  }
  int px = 0, py = 0, facing = 0;
  map->GetPlayerTile(&px, &py, &facing);
  // Never on top of the player: a fixed spawn point waits until the player has left its tile.
  if (x == px && y == py) return;
  if (!map->CreateNewMonster(*this, x, y)) return;
  slot->Present = 1;
  slot->Column = static_cast<int16_t>(x);
  slot->Row = static_cast<int16_t>(y);
  Countdown = 0;
  X = x;
  Y = y;
}

void c_SpawnMonster::update(float dt) {
  s_SpawnSlot* slot = SlotOf(Id);
  if (!slot || !g_Game) return;
  // Night monsters of the other maps leave at daybreak; the live map's own leave through the map.
  if (NightOnly && slot->Present && IsDay(g_Game->Clock) && !IsOnLiveMap()) HasBeenKilled(true);
  // The countdown runs only while the monster is away.
  if (slot->Present) return;
  if (ChallengeOnly && !g_UserData->ChallengeMode) return;
  // At 1,000,000,000 neighbouring floats lie 64 apart, so taking off a frame's time rounds back to
  // the same value and the wait never shrinks.
  Countdown = std::max(Countdown - dt, 0.0f);
  Spawn();
  // Saved after Spawn, which may have reset the countdown to 0.
  slot->RespawnSeconds = WholeSeconds(Countdown);
}

void c_SpawnMonster::StopSpawning() {
  // The delay changes as well, so that an ordinary kill later on starts the same endless wait.
  RespawnDelay = content::kNeverRespawn;
  Countdown = static_cast<float>(content::kNeverRespawn);
  if (s_SpawnSlot* slot = SlotOf(Id)) {
    slot->Present = 0;
    slot->RespawnSeconds = content::kNeverRespawn;
  }
}

// With byDaylight the monster merely leaves: the slot is cleared and no loot is drawn. Otherwise
// loot and currency are drawn separately and aimed at the tile in front of the player.
void c_SpawnMonster::HasBeenKilled(bool byDaylight) {
  float countdown = static_cast<float>(RespawnDelay);
  // Long delays vary by up to five seconds either way so that a pack does not return at once.
  if (RespawnDelay != content::kNeverRespawn && RespawnDelay >= 10) countdown += static_cast<float>(lrand48() % 11 - 5);
  // One second is enough, since Spawn holds a night monster back until IsDay is false.
  if (NightOnly && byDaylight) countdown = 1;
  Countdown = countdown;
  if (s_SpawnSlot* slot = SlotOf(Id)) {
    slot->Present = 0;
    slot->Column = 0;
    slot->Row = 0;
    slot->RespawnSeconds = WholeSeconds(countdown);
  }
  if (byDaylight || !g_Game) return;

  const c_MonsterList* kind = g_Game->GetMonsterKind(MonsterId);
  if (!kind) return;
  int x = 0, y = 0, facing = 0;
  if (g_Game->LiveMap) {
    g_Game->LiveMap->GetPlayerTile(&x, &y, &facing);
    // Indexed by facing: 0 up, 1 right, 2 down, 3 left, with y growing downward.
    static const int kStepX[4] = {0, 1, 0, -1}, kStepY[4] = {-1, 0, 1, 0};
    if (facing >= 0 && facing < 4) {
      x += kStepX[facing];
      y += kStepY[facing];
    }
  }
  int loot = kind->FindLoot();
  if (loot == 108) {
    // This loot only matters while the quest that asks for it is under way.
    const c_NPC* npc = g_Game->GetNPC(8);
    if (!npc || npc->GetCurrentQuest() != 58) loot = -1;
  }
  if (loot != -1) {
    if (kind->AutoLoot) {
      AutoLoot(loot, x, y);
    } else {
      Drop(loot, x, y);
    }
  }
  int currency = kind->Dropcurrency();
  if (currency != -1) Drop(currency, x, y);
}

// Tries the tile itself, then its four neighbours in fixed order. When none will take the object,
// it is lost without a message.
void c_SpawnMonster::Drop(int objectId, int x, int y) const {
  c_SpawnMap* map = g_Game ? g_Game->LiveMap : nullptr;
  if (!map) return;
  if (!map->IsInGrid(x, y)) {
    engine::logDebug("loot %d of monster spawn %d would fall outside the map; it is lost", objectId, Id);
    return;
  }
  if (!map->HasObject(x, y)) {
    map->CreateNewObject(objectId, x, y);
    return;
  }
  static const int kTryX[4] = {1, -1, 0, 0}, kTryY[4] = {0, 0, 1, -1};  // right, left, below, above
  for (int i = 0; i < 4; ++i) {
    if (CanDropTo(x, y, kTryX[i], kTryY[i])) {
      map->CreateNewObject(objectId, x + kTryX[i], y + kTryY[i]);
      return;
    }
  }
}

// Gives the loot straight to the player's record instead of laying it on the map. Callers must
// make sure g_Game exists, as HasBeenKilled does.
void c_SpawnMonster::AutoLoot(int objectId, int x, int y) const {
  c_UserData* record = g_UserData;
  if (!record) return;
  if (objectId == 132 || objectId == 217) {
    // These are caught with object 131, which is used up.
    if (Held(131) < 1) return;
    record->AddInventory(objectId, 1, false);
    record->AddGathered(objectId, 1);
    record->AddInventory(131, -1, true);
    // The fourth 132 is exchanged: four are taken away and one 152 is added, which also counts as
    // a creation.
    if (objectId == 132 && record->Inventory[132] == 4) {
      record->AddInventory(132, -4, true);
      record->AddInventory(152, 1, false);
      record->AddCreation(152, 1);
      g_Game->NewRecipe[52] = false;
    }
  } else {
    record->AddInventory(objectId, 1, false);
    record->AddGathered(objectId, 1);
  }
  const int food = record->InterfaceItem;
  // The changes above may have used up the item in InterfaceItem, so its count is read again here.
  if (food != -1 && Held(food) == 0 && g_Game->m_HUD) g_Game->m_HUD->SetFood(false);
  if (g_Game->LiveMap) g_Game->LiveMap->PlayPickupAnimation(objectId, x, y, 1);
  g_Game->CheckForAvailablerecipe();
  if (g_Sound) {
    g_Sound->playSound("sound_pickup_item", 100);
    if (g_Player && g_Player->SameAnimation("Obtient_Devant")) g_Sound->playSound("sound_got_special_item", 80);
  }
  g_Game->CheckForTutorial(2, objectId, 0, nullptr);
  g_Game->CheckForTutorial(3, objectId, 0, nullptr);
  if (g_Player) g_Player->SetBeep();
}

bool c_SpawnMonster::CanDropTo(int x, int y, int dx, int dy) const {
  c_SpawnMap* map = g_Game ? g_Game->LiveMap : nullptr;
  if (!map) return false;
  const int side = dx == -1 ? 3 : dx == 1 ? 1 : dy == 1 ? 2 : 0;
  // Side 1, right, gives 3, left. The edge is tested from both tiles, as either one may bar the
  // crossing.
  const int opposite = (side + 2) % 4;
  const int tx = x + dx, ty = y + dy;
  if (!map->IsInGrid(tx, ty) || map->HasMonster(tx, ty) || map->IsBlocked(tx, ty)) return false;
  if (map->HasNoCross(x, y, side) || map->HasNoCross(tx, ty, opposite)) return false;
  // Keeps loot from passing between land and water, or between different kinds of water.
  if (map->WaterType(x, y) != map->WaterType(tx, ty)) return false;
  if (map->HasObject(tx, ty) || map->IsTowardCave(tx, ty)) return false;
  int px = 0, py = 0, facing = 0;
  map->GetPlayerTile(&px, &py, &facing);
  return !(tx == px && ty == py);
}

// True for ids in the listed ranges unless the kind is one of the four exceptions: id 120 with
// kind 6 stops, with kind 4 it does not, and id 50 never does.
bool StopsOnFirstArrivalInHoarfell(int id, int kind) {
  const bool older = (id >= 0 && id <= 40) || (id >= 100 && id <= 198) || (id >= 226 && id <= 263) ||
                     (id >= 300 && id <= 445) || (id >= 1000 && id <= 1290);
  return older && kind != 4 && kind != 5 && kind != 7 && kind != 25;
}
