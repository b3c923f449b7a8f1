// What the game does to a built map: conditions met, tiles replaced, the second layer,
// the visible window, random free tiles and objects placed.

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/Quillmoor.h"
#include "content/MonsterList.h"
#include "content/ObjectList.h"
#include "content/SpawnMonster.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/Tile.h"

namespace {

// Indexed by facing: up, right, down, left. Callers check that the facing is 0 to 3 first.
const int kStepX[4] = {0, 1, 0, -1};
const int kStepY[4] = {-1, 0, 1, 0};

// An odd count leaves one column or row in the middle for the player: 12 becomes 13, and 13 stays.
int RaiseToOdd(int n) { return n % 2 == 0 ? n + 1 : n; }

}  // namespace

// Applies the condition tiles waiting for `condition`, or for every condition set in the record
// when it is -1. An `object` of -1 matches whatever object a tile wants. Returns whether a tile
// applied, which tells the caller if the object was of use here.
bool c_Map::SetConditionsTiles(int condition, int object) {
  std::vector<int> numbers;
  if (condition == -1) {
    if (g_UserData) {
      for (int n = 0; n < c_UserData::kConditions; ++n) {
        if (g_UserData->Condition[n]) numbers.push_back(n);
      }
    }
  } else {
    numbers.push_back(condition);
  }
  bool used = false;
  for (int n : numbers) {
    for (size_t i = 0; i < ConditionTiles.size();) {
      c_Tile* t = ConditionTiles[i];
      // A button tile applies whatever object is given. The floor flags must also agree with the
      // level the map is on now.
      const bool applies = t->Condition == n && (object == -1 || t->WantedObject == object || t->Button) &&
                           !(t->UpperFloorOnly && !UpperLevel) && !(t->LowerFloorOnly && UpperLevel);
      if (!applies) {
        ++i;
        continue;
      }
      used = true;
      if (t->SecondLayer) {
        // Whatever stood on the second layer there goes, however many tiles it was.
        while (GetTileLayer2(t->GridX, t->GridY)) RemoveTile2(t->GridX, t->GridY);
        // A second-layer tile is itself moved into the map, so it leaves this list without being
        // released and cannot apply again. The index stays, as the next tile has moved into its
        // place. Ground tiles stay listed, since they are only copied from.
        ConditionTiles.erase(ConditionTiles.begin() + static_cast<long>(i));
        AddSecondLayerTile(t, false);
        continue;
      }
      ApplyConditionTile(t);
      ++i;
    }
  }
  return used;
}

// Copies the condition tile's rules and picture onto the ground tile at the same place. The ground
// tile itself stays in the grid, so an object or monster it holds is not touched here.
void c_Map::ApplyConditionTile(c_Tile* t) {
  c_Tile* g = GetTile(t->GridX, t->GridY);
  if (!g) return;  // reported when the map was read
  g->WantedObject = t->WantedObject;
  g->Sleep = t->Sleep;
  g->Block = t->Block;
  g->LowerFloorOnly = t->LowerFloorOnly;
  g->UpperFloorOnly = t->UpperFloorOnly;
  g->SecondLayer = false;
  g->Condition = t->Condition;
  g->NoMonster = t->NoMonster;
  g->Button = t->Button;
  g->AcceptCondition = t->AcceptCondition;
  g->Fire = t->Fire;
  g->RockCrusher = t->RockCrusher;
  g->setGlobalZOrder(t->getGlobalZOrder());
  g->ShowFrame(t->GetPicture() ? t->GetPicture() : "", g->m_Duration);
  g->setName(t->GetTile());
  g->GiveItem = t->GiveItem;
  g->GiveAmount = t->GiveAmount;
  g->SetDoT(t->Hurts, t->Damage, t->DamageAnimationName.empty() ? nullptr : t->DamageAnimationName.c_str());
  for (int side = 0; side < 4; ++side) g->NoCross[side] = t->NoCross[side];
  // Without a box of its own, the condition tile leaves the ground tile's former box in force.
  if (t->HasBoundingBox) g->SetBoundingBox(t->BoundingBox);
  // The light is set even when none is listed for this tile; the kind is then 0.
  int light = 0;
  for (const auto& [tile, kind] : ConditionLights) {
    if (tile == t) light = kind;
  }
  SetTileLight(g, light);
}

// Hides the tiles around the player that the last step may have shown, then shows those the screen
// needs now. The window is worked out from the player's tile, not the pixel position, so it holds
// for the whole step.
void c_Map::ReloadTiles() {
  const int pitch = g_GlobalScaling * g_TileSize;
  if (pitch <= 0) return;
  const int w = GetVisibleWidth(), h = GetVisibleHeight();
  // Rounds up to whole tiles: 800 pixels at a pitch of 64 give 13 columns, and 600 give 10 rows,
  // raised to 11.
  const int columns = RaiseToOdd((w + pitch - 1) / pitch), rows = RaiseToOdd((h + pitch - 1) / pitch);
  // Wide enough that a player placed far outside the grid (a bad save, a preview tile)
  // cannot overflow the window around it.
  const long long px = Player->GridX, py = Player->GridY;
  // The band around the player, widened towards the side where the camera stops at the
  // map's edge (the player is then off the screen's centre): every tile the screen shows
  // from where the camera stands for this tile, and one more for the step under way.
  struct s_Span {
    long long first, last;
  };
  // (A player off the grid, from a bad save, keeps the plain band: nothing is drawn.)
  const bool onGrid = px >= 0 && py >= 0 && px < Width && py < Height;
  const auto band = [&](long long at, int half, long long root, int screen, int extra) {
    if (!onGrid) return s_Span{at - half - extra, at + half + extra};
    const long long p = pitch;
    // Plain division rounds towards zero, which is wrong left of or above the origin: -70 / 64
    // gives -1, while this gives -2.
    const auto floorDiv = [](long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const long long first = floorDiv(-root - p / 2, p), last = floorDiv(screen - root + p / 2, p);
    // Takes the wider of the plain band and what the stopped camera sees. On a wide map with pitch
    // 64, an 800 pixel screen and the player in column 2, the root stops at 32: the plain band
    // ends at column 9, but the screen reaches column 12, so the span ends at 13.
    return s_Span{std::min(at - half, first - 1) - extra, std::max(at + half, last + 1) + extra};
  };
  const auto clampPixels = [](long long v) { return std::clamp(v, -1000000000LL, 1000000000LL); };
  const int s = g_GlobalScaling;
  const long long rootX = CameraAxis(clampPixels(w / 2 - px * pitch), w, Width, g_TileSize, s);
  const long long rootY = CameraAxis(clampPixels(h / 2 - py * pitch + 60LL * s), h, Height, g_TileSize, s);
  // Clips the span to the grid, as the actions use the tile without a null check.
  auto each = [&](const s_Span& across, const s_Span& down, auto&& act) {
    for (long long y = std::max(0LL, down.first); y <= std::min<long long>(Height - 1, down.last); ++y) {
      for (long long x = std::max(0LL, across.first); x <= std::min<long long>(Width - 1, across.last); ++x) {
        act(GetTile(static_cast<int>(x), static_cast<int>(y)));
      }
    }
  };
  const int halfColumns = (columns + 1) / 2, halfRows = (rows + 1) / 2;
  const s_Span across = band(px, halfColumns, rootX, w, 0), down = band(py, halfRows, rootY, h, 0);
  // What the last step showed lies within one tile more.
  each(band(px, halfColumns, rootX, w, 1), band(py, halfRows, rootY, h, 1), [](c_Tile* tile) { tile->setVisible(false); });
  each(across, down, [](c_Tile* tile) {
    tile->setVisible(true);
    tile->SetDialogBubble();
  });
  // The second layer is a plain list that can hold tiles outside the grid, such as the upper part
  // of an object at the edge, hence the extra grid test.
  for (c_Tile* tile : SecondLayer) {
    const bool near = tile->GridX >= across.first && tile->GridX <= across.last && tile->GridY >= down.first &&
                      tile->GridY <= down.last;
    tile->setVisible(near && IsInGrid(tile->GridX, tile->GridY));
  }
}

void c_Map::ReplaceTile(int x, int y, const char* frame) {
  c_Tile* tile = GetTile(x, y);
  if (!tile || !frame) return;
  tile->ShowFrame(frame, 0.8f);
  // The name follows the picture, because FindRandomTile picks tiles by name. Block and the other
  // rules of the tile stay as they were.
  tile->setName(std::string("tile_") + frame);
}

// Several second-layer tiles can share a place; this returns the first in the list, or null.
c_Tile* c_Map::GetTileLayer2(int x, int y) const {
  for (c_Tile* tile : SecondLayer) {
    if (tile->GridX == x && tile->GridY == y) return tile;
  }
  return nullptr;
}

c_Tile* c_Map::CreateTileLayer2(int x, int y, const char* frame) {
  c_Tile* tile = new c_Tile();
  PlaceTile(tile, x, y, g_GlobalScaling * g_TileSize / 32, 2.0f, frame ? frame : "");
  tile->Block = 0;
  tile->setGlobalZOrder(0.4f);
  AddSecondLayerTile(tile, true);
  return tile;
}

// The release comes last, since the tile may be destroyed by it and the steps before still use it.
void c_Map::DeleteSecondLayerTile(size_t index) {
  c_Tile* tile = SecondLayer[index];
  // Its light goes with it.
  for (size_t i = Lights.size(); i-- > 0;) {
    if (Lights[i].Tile == tile) Lights.erase(Lights.begin() + static_cast<long>(i));
  }
  tile->RemoveObject();
  tile->removeFromParent();
  SecondLayer.erase(SecondLayer.begin() + static_cast<long>(index));
  tile->release();
}

// Removes one tile per call, which is why SetConditionsTiles repeats it until the place is empty.
void c_Map::RemoveTile2(int x, int y) {
  for (size_t i = 0; i < SecondLayer.size(); ++i) {
    if (SecondLayer[i]->GridX == x && SecondLayer[i]->GridY == y) {
      DeleteSecondLayerTile(i);
      return;
    }
  }
}

// Draws tiles until one is free, is not the player's and has a listed name. The area's corners are
// included. On failure *x and *y keep their old values.
bool c_Map::FindRandomTile(const std::vector<std::string>& names, int* x, int* y, bool inArea, int x1, int y1, int x2,
                           int y2, bool forMonster) {
  if (!inArea) {
    x1 = 0;
    y1 = 0;
    x2 = Width - 1;
    y2 = Height - 1;
  }
  // From x1 3 to x2 5 the width is 3, so columns 3, 4 and 5 can be drawn. Swapped corners give
  // zero or less and are refused below, before the remainder is taken.
  const long width = static_cast<long>(x2) - x1 + 1, height = static_cast<long>(y2) - y1 + 1;
  if (width <= 0 || height <= 0 || names.empty()) return false;
  // Random draws, as many as it takes in practice; when no tile can qualify (all taken,
  // or none of the names on the map) the search gives up and nothing spawns this time.
  for (int draw = 0; draw < kMaxRandomDraws; ++draw) {
    const int dx = static_cast<int>(x1 + lrand48() % width);
    const int dy = static_cast<int>(y1 + lrand48() % height);
    // Objects need a place with nothing on the second layer; monsters may stand beneath it.
    if (!forMonster && GetTileLayer2(dx, dy)) continue;
    const c_Tile* tile = GetTile(dx, dy);
    if (!tile || tile->MapObject || tile->Monster || tile->NPC) continue;
    if (forMonster && tile->NoMonster) continue;
    if (dx == Player->GridX && dy == Player->GridY) continue;
    if (std::find(names.begin(), names.end(), tile->GetTile()) == names.end()) continue;
    *x = dx;
    *y = dy;
    return true;
  }
  return false;
}

bool c_Map::FindRandomTile(const c_MonsterList&, const std::vector<std::string>& tiles, const s_TileArea* area, int* x,
                           int* y) {
  if (area) return FindRandomTile(tiles, x, y, true, area->x1, area->y1, area->x2, area->y2, true);
  return FindRandomTile(tiles, x, y, false, 0, 0, 0, 0, true);
}

// Returns the object wanted by a condition tile ahead of the player, else by one on the player's
// own tile, else -1. With a facing outside 0 to 3 both passes look at the player's tile.
int c_Map::GetConditionObject() const {
  const int facing = Player->Facing;
  const int fx = Player->GridX + (facing >= 0 && facing < 4 ? kStepX[facing] : 0);
  const int fy = Player->GridY + (facing >= 0 && facing < 4 ? kStepY[facing] : 0);
  for (int pass = 0; pass < 2; ++pass) {
    const int x = pass == 0 ? fx : Player->GridX, y = pass == 0 ? fy : Player->GridY;
    for (const c_Tile* tile : ConditionTiles) {
      if (tile->GridX == x && tile->GridY == y && tile->WantedObject != -1) return tile->WantedObject;
    }
  }
  return -1;
}

// Links the two by number: the first condition tile whose Condition equals what this tile accepts.
// A second-layer tile that SetConditionsTiles has already applied has left the list and is no
// longer found.
c_Tile* c_Map::GetConditionTile(const c_Tile* tile) const {
  // A tile that accepts nothing has no condition tile.
  if (!tile || tile->AcceptCondition == -1) return nullptr;
  for (c_Tile* candidate : ConditionTiles) {
    if (candidate->Condition == tile->AcceptCondition) return candidate;
  }
  return nullptr;
}

// Puts an object on a tile, which then owns it; the returned pointer is only borrowed. Null means
// that nothing was placed.
c_MapObject* c_Map::CreateNewObject(c_SpawnList* spawn, c_ObjectList* kind, int x, int y) {
  c_Tile* tile = GetTile(x, y);
  if (!tile || !kind) {
    engine::logError("map %s: no object can be put at (%d, %d)%s", getName().c_str(), x, y,
                     kind ? "" : ": unknown object kind");
    return nullptr;
  }
  if (tile->MapObject) {
    // Two objects never share a tile: the one lying there stays.
    engine::logError("map %s: tile (%d, %d) already holds an object", getName().c_str(), x, y);
    return nullptr;
  }
  c_MapObject* object = new c_MapObject(spawn, kind);
  tile->addChild(object);
  object->release();
  tile->MapObject = object;
  // Starts invisible; the object fades in through its own updates.
  object->SetOpacity(0);

  if (kind->OffsetX != 0 || kind->OffsetY != 0) {
    // The object's upper part is drawn above the player.
    c_Tile* upper = new c_Tile();
    // The offset is in tiles: an OffsetY of -1 for an object on (5, 7) puts the upper part on (5,
    // 6). That part is a second object with the same spawn and kind, while the caller gets the
    // lower one.
    PlaceTile(upper, x + kind->OffsetX, y + kind->OffsetY, g_GlobalScaling * g_TileSize / 32, 2.0f,
              "item_transparent");
    upper->Block = 0;
    upper->setGlobalZOrder(0.4f);
    AddSecondLayerTile(upper, false);
    c_MapObject* top = new c_MapObject(spawn, kind, (std::string(kind->Resource) + "_oy").c_str());
    top->setGlobalZOrder(0.45f);
    top->SetOpacity(0);
    upper->addChild(top);
    top->release();
    upper->MapObject = top;
  }
  return object;
}

// Makes an object that lies on no tile. The caller owns the reference and has to release it, as
// PlayPickupAnimation does.
c_MapObject* c_Map::CreateNewObject(c_SpawnList* spawn, c_ObjectList* kind) {
  c_MapObject* object = new c_MapObject(spawn, kind);
  object->SetOpacity(0);
  return object;
}

// Moves an object from its tile to the second-layer root to fade away, with the same handover of
// references as CreatePickUpAnimation. A Timer of 1 makes UpdateDisappearing fade it from the
// first frame, and from 0.7 it is gone after about 47 frames.
void c_Map::CreateDisapearAnimation(int x, int y, c_MapObject* object) {
  if (!object) return;
  const int pitch = g_TileSize * g_GlobalScaling;
  object->retain();
  if (object->getParent()) object->removeFromParentAndCleanup(false);
  Disappearing.push_back(object);
  object->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  object->m_Positioned = false;
  object->setPosition(static_cast<float>(x * pitch), static_cast<float>(y * pitch));
  object->SetOpacity(0.7f);
  object->Timer = 1.0f;
  object->setGlobalZOrder(0.45f);
  SecondLayerRoot->addChild(object);
  object->release();
}

void c_Map::GetPlayerTile(int* x, int* y, int* facing) const {
  *x = Player->GridX;
  *y = Player->GridY;
  *facing = Player->Facing;
}

bool c_Map::HasMonster(int x, int y) const {
  const c_Tile* tile = GetTile(x, y);
  return tile && tile->Monster;
}

// Only a Block of 1 counts: water, which is 2 or more, is not blocked here, nor is a place outside
// the grid.
bool c_Map::IsBlocked(int x, int y) const {
  const c_Tile* tile = GetTile(x, y);
  return tile && tile->Block == 1;
}

bool c_Map::HasNoCross(int x, int y, int side) const {
  const c_Tile* tile = GetTile(x, y);
  return tile && side >= 0 && side < 4 && tile->NoCross[side];
}

// A Block of 3 is water type 2. Dry or missing tiles give 0, unlike the lookup in FindFish, which
// uses -1.
int c_Map::WaterType(int x, int y) const {
  const c_Tile* tile = GetTile(x, y);
  return tile && tile->Block >= 2 ? tile->Block - 1 : 0;
}

bool c_Map::HasObject(int x, int y) const {
  const c_Tile* tile = GetTile(x, y);
  return tile && tile->MapObject;
}

bool c_Map::IsTowardCave(int x, int y) const {
  const c_Tile* tile = GetTile(x, y);
  return tile && tile->IsTransition && tile->TowardCave;
}

// An unknown id becomes a null kind, which the overload called here logs and refuses.
void c_Map::CreateNewObject(int objectId, int x, int y) {
  CreateNewObject(nullptr, g_Game ? g_Game->GetObjectKind(objectId) : nullptr, x, y);
}
