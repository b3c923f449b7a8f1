// The least of the map's run time that the player's actions need: the pick-up animation,
// the explosion, the catch from the water and a spawn point's pick-up. The map's run-time
// work replaces this file as a whole.

#include <cstdlib>

#include "app/Quillmoor.h"
#include "app/Resources.h"
#include "content/ContentLimits.h"
#include "content/SpawnList.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/Tile.h"

// Moves the object from wherever it hangs to the second layer and lists it in Disappearing.
// Special or shown objects appear above the player, others above tile (x, y).
void c_Map::CreatePickUpAnimation(int x, int y, c_MapObject* object, int, bool show) {
  if (!object || !SecondLayerRoot) return;
  const int s = g_GlobalScaling, t = g_TileSize, pitch = t * s;
  // The old parent may hold the last reference, so one is taken before detaching and given back
  // once the new parent has the object.
  object->retain();
  if (object->getParent()) object->removeFromParentAndCleanup(false);
  const c_ObjectList* kind = object->Kind;
  const bool special = kind && kind->Special;
  if (kind) {
    const std::string raised = std::string(kind->Resource) + "_oy";
    // The raised picture is optional: when no resource has that name, the kind's icon is shown
    // instead.
    const bool hasRaised = (special || show) && g_Resources && g_Resources->FindResourceByName(raised.c_str());
    object->SetImage(hasRaised ? raised.c_str() : kind->GetIconResource(), false);
  }
  Disappearing.push_back(object);
  object->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  object->m_Positioned = false;
  object->setGlobalZOrder(0.45f);
  object->SetOpacity(1);
  object->setVisible(false);
  if (special || show) {
    // With 96-pixel tiles at scaling 1 the pitch is 96: scale 3 here, 2 for ordinary objects. The
    // object then sits 96 + 45 = 141 pixels above the player's position.
    object->setScale(static_cast<float>(pitch * 3) / 96.0f);
    const float px = Player ? Player->PosX : static_cast<float>(x * pitch);
    const float py = Player ? Player->PosY : static_cast<float>(y * pitch);
    object->setPosition(px, py - static_cast<float>(s * t) - static_cast<float>(s * (t * 45 / 96)));
    object->Timer = 1.5f;
    if (show) {
      object->Rise = 0;
      object->Shown = true;
    }
    if (Player) Player->SetAllImage("Obtient_Devant", false);
  } else {
    object->setScale(static_cast<float>(pitch * 2) / 96.0f);
    object->setPosition(static_cast<float>(x * pitch), static_cast<float>(y * pitch - pitch / 2));
    object->Timer = 1.2f;
  }
  SecondLayerRoot->addChild(object);
  object->release();
}

void c_Map::PlayPickupAnimation(int objectId, int x, int y, int count) {
  c_ObjectList* kind = g_Game ? g_Game->GetObjectKind(objectId) : nullptr;
  if (!kind) return;
  c_MapObject* object = CreateNewObject(nullptr, kind);
  if (object) CreatePickUpAnimation(x, y, object, count, false);
}

void c_Map::CreateExplosion(int dx, int dy, bool entrance) {
  engine::logDebug("map %s: %s at (%d, %d) from the player", getName().c_str(), entrance ? "entrance" : "explosion",
                   dx, dy);
}

// Settles the water type first, then walks the fish list in order; the first entry to pass every
// test is the catch, and -1 means none.
int c_Map::FindFish() {
  if (!Player) return -1;
  static const int kStepX[4] = {0, 1, 0, -1}, kStepY[4] = {-1, 0, 1, 0};
  int water = -1;
  const int f = Player->Facing & 3;
  const c_Tile* front = GetTile(Player->GridX + kStepX[f], Player->GridY + kStepY[f]);
  // Block 2 is water type 1, Block 3 type 2. The faced tile has priority over the neighbours tried
  // below: right, left, down, up.
  if (front && front->Block >= 2) {
    water = front->Block - 1;
  } else {
    static const int kTryX[4] = {1, -1, 0, 0}, kTryY[4] = {0, 0, 1, -1};
    for (int i = 0; i < 4 && water == -1; ++i) {
      const c_Tile* tile = GetTile(Player->GridX + kTryX[i], Player->GridY + kTryY[i]);
      if (tile && tile->Block >= 2) water = tile->Block - 1;
    }
  }
  for (size_t i = 0; i < FishIds.size(); ++i) {
    if (FishWaterTypes[i] != water && FishWaterTypes[i] != -1) continue;
    // Each entry rolls 0 to 99 on its own, so order matters: with chances of 30 and 50, the second
    // is reached in 70% of tries and caught in 35%.
    if (lrand48() % 100 >= FishChances[i]) continue;
    const int id = FishIds[i];
    const c_ObjectList* kind = g_Game ? g_Game->GetObjectKind(id) : nullptr;
    if (!kind || !g_UserData) continue;
    if (kind->Max != -1 && g_UserData->Gathered[id] >= kind->Max) continue;
    if (id == 193 && g_UserData->Inventory[195] == c_UserData::kNeverOwned) continue;
    return id;
  }
  return -1;
}

void c_SpawnList::HasBeenPickedUp() {
  Countdown = static_cast<float>(RespawnDelay);
  // The spread is -5 to 5 seconds: a delay of 60 gives 55 to 65. Delays under 15 and those from
  // kNeverRespawn up stay exact.
  if (RespawnDelay >= 15 && RespawnDelay < content::kNeverRespawn) Countdown += static_cast<float>(lrand48() % 11 - 5);
  if (g_UserData && Id >= 0 && Id < c_UserData::kSpawnSlots) {
    s_SpawnSlot& slot = g_UserData->ObjectSpawn[Id];
    slot.RespawnSeconds = RespawnDelay;
    slot.Column = 0;
    slot.Row = 0;
    slot.Present = 0;
  }
}
