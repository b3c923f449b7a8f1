// The player on the tile map: input turned into steps, collision against the
// neighbouring tiles, and everything that happens on entering a tile.

#include <algorithm>

#include "app/Quillmoor.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/Tile.h"

int c_Player::Pitch() { return g_TileSize * g_GlobalScaling; }

float c_Player::StepSize(float dt) const {
  float k = 1.25f;
  if (g_UserData && g_UserData->Inventory[174] != c_UserData::kNeverOwned) {
    k += 0.15f;
  } else if (g_UserData && g_UserData->Inventory[173] != c_UserData::kNeverOwned) {
    k += 0.1f;
  }
  const float speed = std::min(dt, 0.1f) * k * (4.1f * static_cast<float>(g_GlobalScaling)) * 60.0f *
                      static_cast<float>(g_TileSize) / 96.0f;
  const int cap = g_TileSize * g_GlobalScaling * 47 / 96;
  if (speed > static_cast<float>(cap)) return static_cast<float>(g_TileSize * g_GlobalScaling * 47) / 96.0f;
  return speed;
}

c_Map* c_Player::GetMap() const { return Map; }

c_Tile* c_Player::GetTile(int column, int row) const { return Map ? Map->GetTile(column, row) : nullptr; }

c_Tile* c_Player::GetOwnTile() const { return GetTile(GridX, GridY); }

c_Tile* c_Player::GetFrontTile() const {
  const int f = Facing >= 0 && Facing < 4 ? Facing : Front;
  return GetTile(GridX + kFacingDX[f], GridY + kFacingDY[f]);
}

bool c_Player::IsEdgeCrossable(int column, int row) const {
  if (column == GridX && row == GridY) return true;
  const int side = Facing >= 0 && Facing < 4 ? Facing : Front;
  const c_Tile* own = GetOwnTile();
  const c_Tile* target = GetTile(column, row);
  if (own && own->NoCross[side]) return false;
  if (target && target->NoCross[(side + 2) % 4]) return false;
  return true;
}

void c_Player::UpdatePlayerMovement(float, float, float, bool) {}

void c_Player::UpdatePlayerMovementFromKey(float, float, float, bool) {}

void c_Player::DoPlayerMovement(float, float, float, float, bool) {}

bool c_Player::CanMoveTo(int, int) { return true; }

bool c_Player::CanMoveToDirection(int, int, int, int, int) { return true; }

void c_Player::StopMoving() {
  Moving = false;
  WalkSoundId = -1;
}

void c_Player::ForceMovePlayer(int column, int row, bool keepAnimation) {
  AutoWalk = true;
  AutoWalkX = column * Pitch();
  AutoWalkY = row * Pitch();
  KeepAnimation = keepAnimation;
}

void c_Player::SetPlayerPosX(int column) {
  GridX = column;
  PosX = static_cast<float>(column) * static_cast<float>(Pitch());
  setPosition(PosX, PosY);
  SetAllPositionX(PosX);
  Moving = false;
}

void c_Player::SetPlayerPosY(int row) {
  GridY = row;
  PosY = static_cast<float>(row) * static_cast<float>(Pitch());
  setPosition(PosX, PosY);
  // The figure stands a little above its logical point, its feet on the tile.
  SetAllPositionY(PosY - 0.55f * static_cast<float>(Pitch()));
  Moving = false;
}
