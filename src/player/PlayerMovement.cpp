// The player on the tile map: input turned into steps, collision against the
// neighbouring tiles, and everything that happens on entering a tile.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/Sound.h"
#include "content/MonsterList.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "monsters/MapMonster.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/Tile.h"

namespace {

// Weaker than Held: a count of zero still counts as owned, because only the kNeverOwned marker
// rules an object out.
bool Owned(int id) {
  return g_UserData && id >= 0 && id < c_UserData::kObjectKinds &&
         g_UserData->Inventory[id] != c_UserData::kNeverOwned;
}

bool Held(int id) { return Owned(id) && g_UserData->Inventory[id] >= 1; }

bool ConditionSet(int id) { return g_UserData && id >= 0 && id < c_UserData::kConditions && g_UserData->Condition[id]; }

bool QuestDone(int id) { return g_UserData && id >= 0 && id < c_UserData::kQuests && g_UserData->CompletedQuest[id]; }

int Kills(int kind) {
  return g_UserData && kind >= 0 && kind < c_UserData::kMonsterKinds ? g_UserData->MonsterKilled[kind] : 0;
}

// The comparisons are strict, so boxes that merely touch do not overlap. Collide depends on this:
// it sets the player flush against a box, which must not count as a new collision.
bool Overlap(float a0, float a1, float b0, float b1) { return a0 < b1 && a1 > b0; }

// A neighbour's collision box in map pixels.
struct s_Box {
  float x0, y0, x1, y1;
};

// A tile's grid position times the pitch is its centre, and the bounding box is relative to that
// point. The box can depend on the side it is seen from; Collide passes -1 for diagonal
// neighbours.
s_Box WorldBox(const c_Tile* tile, int direction) {
  const s_Rect r = tile->GetBoundingBox(direction);
  const float cx = static_cast<float>(tile->GridX) * static_cast<float>(c_Player::Pitch());
  const float cy = static_cast<float>(tile->GridY) * static_cast<float>(c_Player::Pitch());
  return {cx + r.x, cy + r.y, cx + r.x + r.width, cy + r.y + r.height};
}

bool IsMap(const c_Map* map, const char* name) { return map && map->getName() == name; }

// Quest flags of a story scene: ranges inclusive.
struct s_QuestRange {
  int from, to;
};

// The finished ranges are applied first, so a quest named in both lists ends up open. A single
// quest is written as a range with equal ends. Callers must have checked g_UserData.
void MarkQuests(std::initializer_list<s_QuestRange> done, std::initializer_list<s_QuestRange> open) {
  for (const s_QuestRange& range : done) {
    for (int q = range.from; q <= range.to; ++q) g_UserData->SetCompletedQuest(q);
  }
  for (const s_QuestRange& range : open) {
    for (int q = range.from; q <= range.to; ++q) g_UserData->ResetQuestCompleted(q);
  }
}

void PlaySound(const char* name, int volume) {
  if (g_Sound) g_Sound->playSound(name, volume);
}

void OpenDialog(int page) {
  if (g_Game && g_Game->Seams.PushMenu) g_Game->Seams.PushMenu("dialog", page);
}

}  // namespace

// The width of a tile in map pixels. Positions are grid coordinates times this value, so an exact
// multiple is the centre of a tile.
int c_Player::Pitch() { return g_TileSize * g_GlobalScaling; }

// The distance for one frame. With tiles of 96, scaling 1 and a frame of 1/60 second it is 1.25 *
// 4.1 = 5.125 pixels.
float c_Player::StepSize(float dt) const {
  float k = 1.25f;
  // The two bonuses do not add up: owning 174 gives 0.15, and 173 matters only without it.
  if (Owned(174)) {
    k += 0.15f;
  } else if (Owned(173)) {
    k += 0.1f;
  }
  // NaN and negative frame times walk nowhere.
  if (!(dt > 0)) dt = 0;
  const float speed = std::min(dt, 0.1f) * k * (4.1f * static_cast<float>(g_GlobalScaling)) * 60.0f *
                      static_cast<float>(g_TileSize) / 96.0f;
  // Caps the step just below half a tile (47 of 96 pixels), so a step of this length from a tile's
  // centre cannot leave that tile, however long the frame took.
  const int cap = g_TileSize * g_GlobalScaling * 47 / 96;
  if (speed > static_cast<float>(cap)) return static_cast<float>(g_TileSize * g_GlobalScaling * 47) / 96.0f;
  return speed;
}

// Gives the reach to the left or top of the player's point and the full width of the box. Tiles of
// 96 at scaling 1 give 40 and 80, so the box runs from 40 before the point to 40 after it.
// Rounding comes before scaling, which keeps the proportions equal at each scale.
void c_Player::BoxExtent(int* back, int* width) {
  *back = g_GlobalScaling * static_cast<int>(std::floor(0.42 * g_TileSize));
  *width = g_GlobalScaling * static_cast<int>(std::floor(0.84 * g_TileSize));
}

int c_Player::TileNumber(const c_Tile* tile) {
  if (!tile) return -1;
  // Map files name tiles "t2490", replaced tiles are "tile_2490": the number follows the prefix.
  const char* name = tile->GetTile().c_str();
  while (*name && (*name < '0' || *name > '9')) ++name;
  // A name without digits gives -1, the same answer as no tile, so callers can compare the result
  // without a separate check.
  if (!*name) return -1;
  return static_cast<int>(std::strtol(name, nullptr, 10));
}

void c_Player::ShowExplanation(const char* key) {
  if (!key || !g_MainInterface) return;
  const char* text = g_Localization ? g_Localization->GetString(key) : nullptr;
  g_MainInterface->SetExplanation(text ? text : key);
}

c_Map* c_Player::GetMap() const { return Map; }

c_Tile* c_Player::GetTile(int column, int row) const { return Map ? Map->GetTile(column, row) : nullptr; }

c_Tile* c_Player::GetOwnTile() const { return GetTile(GridX, GridY); }

// An invalid Facing is treated as Front. The result is null when the player looks over the map's
// edge.
c_Tile* c_Player::GetFrontTile() const {
  const int f = Facing >= 0 && Facing < 4 ? Facing : Front;
  return GetTile(GridX + kFacingDX[f], GridY + kFacingDY[f]);
}

// An edge is closed if either tile forbids it: the player's own tile on the side faced, or the
// target on the opposite side, which is two steps round the four. A missing target does not close
// it here; CanMoveToDirection handles that.
bool c_Player::IsEdgeCrossable(int column, int row) const {
  if (column == GridX && row == GridY) return true;
  const int side = Facing >= 0 && Facing < 4 ? Facing : Front;
  const c_Tile* own = GetOwnTile();
  const c_Tile* target = GetTile(column, row);
  if (own && own->NoCross[side]) return false;
  if (target && target->NoCross[(side + 2) % 4]) return false;
  return true;
}

bool c_Player::IsObtaining() const { return std::strcmp(m_Animation, "Obtient_Devant") == 0; }

// Shared gate for touch, keys and auto-walk. It also has effects: a permitted step by the player
// ends fishing, and a forced step that has already arrived ends the auto-walk.
bool c_Player::MovementAllowed(bool forced, bool fromKeys) {
  // While an auto-walk runs, the player's own input is ignored and forced calls alone move the
  // figure.
  if (AutoWalk && !forced) return false;
  if (g_Game && g_Game->m_TransitionRunning) return false;
  if (IsObtaining()) {
    WalkSoundId = -1;
    return false;
  }
  // Until the intro is done the player can walk on the two starting maps only.
  if (g_UserData && !g_UserData->IntroCompleted && !IsMap(Map, "beginning_house1") && !IsMap(Map, "beginning")) {
    return false;
  }
  if (g_MainInterface && g_MainInterface->SeedSelectorOpen()) return false;
  // With the food selector open the arrows move in the grid, not the player.
  if (fromKeys && g_MainInterface && g_MainInterface->FoodSelectorActif()) return false;
  if (fromKeys && g_Game) {
    if (g_Game->m_Paused) return false;
    if (g_Game->m_UpperBar && g_Game->m_UpperBar->isVisible()) return false;
  }
  // Covers a target equal to the present position. The exact comparison works because
  // DoPlayerMovement sets the coordinates to the target values when it reaches or passes them.
  if (forced && PosX == static_cast<float>(AutoWalkX) && PosY == static_cast<float>(AutoWalkY)) {
    AutoWalk = HoldAnimation = KeepAnimation = false;
    return false;
  }
  if (!forced) {
    FishingTimer = 0;
    Caught = false;
  }
  return true;
}

// Turns a touch position, relative to the centre of the control, into a step. A touch on the
// centre or a broken length leaves the step at zero, but DoPlayerMovement still runs for the tile,
// bed and sound checks.
void c_Player::UpdatePlayerMovement(float touchX, float touchY, float dt, bool forced) {
  if (!MovementAllowed(forced, false)) return;
  const float speed = StepSize(dt);
  const float centreX = g_MainInterface ? g_MainInterface->m_MoveCentreX : 0;
  const float centreY = g_MainInterface ? g_MainInterface->m_MoveCentreY : 0;
  const float size = g_MainInterface ? g_MainInterface->m_MoveFactor : 1;
  float stepX = 0, stepY = 0, factor = 1;
  const float dx = touchX - centreX, dy = touchY - centreY;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length > 0 && std::isfinite(length)) {
    float ux = dx / length, uy = dy / length;
    const bool joystick = g_UserData && g_UserData->MovementMode == 1;
    if (!joystick) {
      // The pad walks along one axis only; an exact diagonal goes vertically.
      const float ax = std::fabs(ux), ay = std::fabs(uy);
      ux = ux > 0.5f && ax > ay ? 1.0f : ux < -0.5f && ax > ay ? -1.0f : 0.0f;
      // Measured again after ux was snapped, so both axes cannot win. A direction of (0.8, 0.6)
      // becomes (1, 0); an exact diagonal has already lost its ux and becomes vertical.
      const float nx = std::fabs(ux);
      uy = uy > 0.5f && ay > nx ? 1.0f : uy < -0.5f && ay > nx ? -1.0f : 0.0f;
    }
    if (g_MainInterface) {
      // The knob follows the finger up to 105 units from the centre and stays on that circle
      // beyond it.
      const float reach = std::min(length, 105.0f * size);
      g_MainInterface->m_KnobX = ux * reach;
      g_MainInterface->m_KnobY = uy * reach;
    }
    // The joystick reaches full speed at 35 units times the size; at 17.5 units with size 1 the
    // player walks at half speed.
    if (joystick) factor = std::min(length, 35.0f * size) / (35.0f * size);
    stepX = speed * ux * factor;
    stepY = speed * uy * factor;
  }
  if (stepX != 0 || stepY != 0) Moving = true;
  // Speed and factor go separately because Collide slides by their product but limits its
  // corrections by the full speed.
  DoPlayerMovement(stepX, stepY, speed, factor, forced);
}

void c_Player::UpdatePlayerMovementFromKey(float keyX, float keyY, float dt, bool forced) {
  if (!MovementAllowed(forced, true)) return;
  const float speed = StepSize(dt);
  float stepX = speed * keyX, stepY = speed * keyY;
  // Keeps a diagonal from being faster than a straight walk; 1.41 stands for the square root of
  // two, so a step of 5 on both axes becomes about 3.55 on each.
  if (stepX != 0 && stepY != 0) {
    stepX /= 1.41f;
    stepY /= 1.41f;
  }
  if (stepX != 0 || stepY != 0) Moving = true;
  DoPlayerMovement(stepX, stepY, speed, 1, forced);
}

// Carries out a step from any source. The order matters: the facing is settled before the boss
// check that poses the figure, collision comes before the position is stored, and the grid
// position is updated before EnterTile reads it.
void c_Player::DoPlayerMovement(float dx, float dy, float speed, float factor, bool forced) {
  const float adx = std::fabs(dx), ady = std::fabs(dy);
  // 1. Out of bed only to the left or to the front.
  if (!forced && Sleeping) {
    if (dx < 0 && adx >= ady) {
      // Leaving the bed is an auto-walk onto the next tile. This call returns at once, and the
      // forced steps that follow pass this block and clear Sleeping further down.
      ForceMovePlayer(GridX - 1, GridY, false);
    } else if (dy > 0 && ady > adx) {
      ForceMovePlayer(GridX, GridY + 1, false);
    } else {
      WalkSoundId = -1;
    }
    return;
  }

  // 2. Direction and walking animation.
  int direction = Facing;
  // Sideways movement wins a tie here, and a zero step keeps the old direction.
  if (adx >= ady) {
    if (dx > 0) direction = Right;
    if (dx < 0) direction = Left;
  } else {
    direction = dy > 0 ? Front : Back;
  }
  const bool changed = direction != Facing;
  bool choose;
  if (AutoWalk) {
    // An auto-walk that keeps its animation changes it only when a held pose no longer fits the
    // direction. In a normal walk a held pose lasts until the direction changes.
    choose = !KeepAnimation || (HoldAnimation && changed);
  } else {
    choose = !(HoldAnimation && !changed);
  }
  // With equal parts, as in a diagonal from the keys or a zero step, the figure keeps its facing
  // and picture instead of flickering between two directions.
  if (choose && adx != ady) {
    const char* name;
    if (adx > ady) {
      Facing = dx > 0 ? Right : Left;
      name = dx > 0 ? "Marche_Droit" : "Marche_Gauche";
    } else {
      Facing = dy > 0 ? Front : Back;
      name = dy > 0 ? "Marche_Devant" : "Marche_Arriere";
    }
    if (!SameAnimation(name)) SetAllImage(name, false);
  }

  // 3. Any step wakes the sleeper.
  Sleeping = false;
  SleepTimer = 0;
  if (SleepSprite) SleepSprite->setVisible(false);

  // 4. A boss fight holds the player in place: pushes only turn it.
  if (BossCombat) {
    char attack[32], standing[32];
    std::snprintf(attack, sizeof attack, "Attack_%s", DirectionWord(Facing));
    std::snprintf(standing, sizeof standing, "Arret_%s", DirectionWord(Facing));
    // An attack still playing is allowed to finish; after that the standing pose replaces it.
    const bool attacking =
        std::strcmp(m_Animation, attack) == 0 && LayerBottom[LayerBody]->getNumberOfRunningActions() > 0;
    if (!attacking && !SameAnimation(standing)) SetAllImage(standing, false);
    const c_Tile* front = GetFrontTile();
    // Pushing towards a monster gives no message, since that is where the fight is.
    if (!(front && front->Monster) && !IsMap(Map, "volcano3")) ShowExplanation("code_11");
    // An auto-walk is cancelled as well, so code that wants to move the player out of a fight must
    // end boss combat first, as SummonWave does.
    AutoWalk = false;
    Moving = false;
    WalkSoundId = -1;
    return;
  }

  // 5. The new position; an auto-walk stops on its target.
  const float oldX = PosX, oldY = PosY;
  float x = PosX + dx, y = PosY + dy;
  if (AutoWalk) {
    const float tx = static_cast<float>(AutoWalkX), ty = static_cast<float>(AutoWalkY);
    // Stops an overshoot: with the target at 960, a step of 5 from 957 gives 962 and is set back
    // to 960.
    if ((dx > 0 && x >= tx) || (dx < 0 && x <= tx)) x = tx;
    if ((dy > 0 && y >= ty) || (dy < 0 && y <= ty)) y = ty;
    // The walk ends when both axes have arrived. The held pose is released with it, so normal
    // animation resumes.
    if (x == tx && y == ty) AutoWalk = HoldAnimation = KeepAnimation = false;
  }

  // 6. Collision against the neighbours' boxes.
  if (!forced) Collide(oldX, oldY, dx, dy, speed * factor, speed, &x, &y);

  // 7. The tile under the player.
  PosX = x;
  PosY = y;
  const int pitch = Pitch();
  // Tile borders lie halfway between centres: with a pitch of 96, x = 143 is still column 1 and x
  // = 144 is column 2.
  const int column = RoundToTile(x / static_cast<float>(pitch));
  const int row = RoundToTile(y / static_cast<float>(pitch));
  setPosition(PosX, PosY);
  // A shake or a lunge running keeps its offset while the player walks.
  SetAllPositionX(PosX + static_cast<float>(ShakeOffset + LungeX));
  SetAllPositionY(PosY - 0.55f * static_cast<float>(pitch) + static_cast<float>(LungeY));

  // 8. Entering a new tile.
  if (column != GridX || row != GridY) {
    GridX = column;
    GridY = row;
    EnterTile();
  }

  // 9. The bed at night.
  const c_Tile* own = GetOwnTile();
  // Sleep needs the exact centre of the bed tile, the kind of position an auto-walk or a direct
  // placement gives. Being somewhere on the tile is not enough.
  if (own && own->Sleep && !Sleeping && PosX == static_cast<float>(GridX) * static_cast<float>(pitch) &&
      PosY == static_cast<float>(GridY) * static_cast<float>(pitch)) {
    const float clock = g_Game ? g_Game->Clock : 0;
    // The night runs across the end of the day, hence the "or". Without a game the clock counts as
    // 0, which is night.
    if (clock <= 21600 || clock >= 72000) Sleep();
  }

  // 10. Footsteps.
  if (g_Sound && (dx != 0 || dy != 0) && !(WalkSoundId >= 0 && g_Sound->IsPlaying(WalkSoundId))) {
    // The id is kept so that the next sound waits for this one to end. Code that stops the player
    // sets it to -1, and the next step is then heard at once.
    WalkSoundId = g_Sound->playSound("sound_walk", 20);
  }

  // 11.
  SetFallSound();
}

int c_Player::RoundToTile(float value) {
  // Far outside the grid (a broken position) the tile saturates instead of overflowing.
  if (!std::isfinite(value)) return -1000000;
  const float r = std::round(value);
  return static_cast<int>(std::clamp(r, -1000000.0f, 1000000.0f));
}

// Corrects the proposed position in px and py. The four straight neighbours come first and the
// diagonals after them, each working on the position left by the one before. The value s is how
// far the player slides round a corner, and speed limits the total correction.
void c_Player::Collide(float oldX, float oldY, float dx, float dy, float s, float speed, float* px, float* py) {
  int b, w;
  BoxExtent(&b, &w);
  const float fb = static_cast<float>(b), fw = static_cast<float>(w);
  const float inX = *px, inY = *py;
  float x = *px, y = *py;
  // Sliding is tried against a blocker on the main axis of the movement, so a slight sideways
  // drift does not steer the player round things.
  const bool xDominant = std::fabs(dx) >= std::fabs(dy);
  const int c = GridX, r = GridY;

  struct s_Side {
    int dx, dy, view;  // the neighbour and the side it is seen from
    bool active;
  };
  // A step along one axis leaves the other at zero, and then both neighbours on that other axis
  // are checked.
  const s_Side sides[4] = {
      {-1, 0, 1, dx <= 0}, {1, 0, 3, dx >= 0}, {0, -1, 2, dy <= 0}, {0, 1, 0, dy >= 0}};
  for (const s_Side& side : sides) {
    if (!side.active) continue;
    // A missing neighbour simply blocks: the map's edge is a wall a tile wide.
    const c_Tile* tile = GetTile(c + side.dx, r + side.dy);
    s_Box box;
    if (tile) {
      box = WorldBox(tile, side.view);
    } else {
      const float cx = static_cast<float>((c + side.dx)) * static_cast<float>(Pitch());
      const float cy = static_cast<float>((r + side.dy)) * static_cast<float>(Pitch());
      const float half = static_cast<float>(Pitch() / 2);
      box = {cx - half, cy - half, cx + half, cy + half};
    }
    // The box first: asking whether the way is open may explain a refusal ("code_13"),
    // which only a push into the neighbour should show.
    if (side.dx != 0) {
      if (!Overlap(x - fb, x - fb + fw, box.x0, box.x1) || CanMoveTo(side.dx, side.dy)) continue;
      const bool wasOverlapping = Overlap(oldX - fb, oldX - fb + fw, box.x0, box.x1);
      // Places the player's box flush with the obstacle. With a reach of 40 and a width of 80, a
      // left neighbour ending at 480 gives x = 520, and a right neighbour starting at 576 gives x
      // = 536.
      x = side.dx < 0 ? box.x1 + fb : box.x0 + fb - fw;
      if (!wasOverlapping && xDominant) {
        // On first contact, a player whose point lies above or below the box is carried round the
        // corner, provided the diagonal tile can be reached. Map objects are exempt, so pushing
        // against one does not slide the player off it.
        int slide = 0;
        if (y > box.y1) slide = 1;
        if (y < box.y0) slide = -1;
        if (slide != 0 && CanMoveTo(side.dx, slide) && !(tile && tile->MapObject)) y = oldY + static_cast<float>(slide) * s;
      }
    } else {
      if (!Overlap(y - fb, y - fb + fw, box.y0, box.y1) || CanMoveTo(side.dx, side.dy)) continue;
      const bool wasOverlapping = Overlap(oldY - fb, oldY - fb + fw, box.y0, box.y1);
      y = side.dy < 0 ? box.y1 + fb : box.y0 + fb - fw;
      // This only explains the refusal while condition 0 or 1 is still unset; the blocking itself
      // was decided above.
      if (side.dy > 0 && c == 11 && (r + 1 == 34 || r + 1 == 33) && !(ConditionSet(0) && ConditionSet(1))) {
        ShowExplanation("code_5");
      }
      if (!wasOverlapping && !xDominant) {
        int slide = 0;
        if (x < box.x0) slide = -1;
        if (x > box.x1) slide = 1;
        if (slide != 0 && CanMoveTo(slide, side.dy) && !(tile && tile->MapObject)) x = oldX + static_cast<float>(slide) * s;
      }
    }
  }

  static constexpr int kDiagonals[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const auto& d : kDiagonals) {
    const c_Tile* tile = GetTile(c + d[0], r + d[1]);
    // A missing diagonal is skipped, because the straight neighbours already wall off the map's
    // edge.
    if (!tile) continue;
    const s_Box box = WorldBox(tile, -1);
    // A corner counts when the boxes overlap on both axes, unlike the straight neighbours, which
    // are tested along their own axis alone.
    if (!Overlap(x - fb, x - fb + fw, box.x0, box.x1) || !Overlap(y - fb, y - fb + fw, box.y0, box.y1)) continue;
    if (CanMoveTo(d[0], d[1])) continue;
    // The axis that did not overlap before this step is the one the player came in on, so that one
    // is pushed back. If both overlapped already, the position is left alone and the player is not
    // thrown out of the box.
    if (!Overlap(oldX - fb, oldX - fb + fw, box.x0, box.x1)) {
      x = d[0] < 0 ? box.x1 + fb : box.x0 + fb - fw;
      // Moves away from the corner: a tile above (d[1] = -1) pushes the player down by s.
      if (xDominant) y = oldY - static_cast<float>(d[1]) * s;
    } else if (!Overlap(oldY - fb, oldY - fb + fw, box.y0, box.y1)) {
      y = d[1] < 0 ? box.y1 + fb : box.y0 + fb - fw;
      if (!xDominant) x = oldX - static_cast<float>(d[0]) * s;
    }
  }

  // Never pushed back by more than one step a frame.
  if (!AutoWalk) {
    // Measured from the proposed position, not the old one. At a speed of 5 a correction of 5.5
    // passes, while one of 30 is cut to 5 and the rest follows in later frames.
    if (std::fabs(x - inX) > 1.1f * speed) x = inX + (x > inX ? speed : -speed);
    if (std::fabs(y - inY) > 1.1f * speed) y = inY + (y > inY ? speed : -speed);
  }
  *px = x;
  *py = y;
}

// Judges a neighbouring tile from the player's grid position. It can put up an explanation through
// CanMoveToDirection, so call it only when the player really pushes that way.
bool c_Player::CanMoveTo(int dx, int dy) {
  if (dx == 0 && dy == 0) return true;
  if (dy == 0 && (dx == 1 || dx == -1)) return CanMoveToDirection(GridX, GridY, dx, 0, dx < 0 ? Left : Right);
  if (dx == 0 && (dy == 1 || dy == -1)) return CanMoveToDirection(GridX, GridY, 0, dy, dy < 0 ? Back : Front);
  if ((dx == 1 || dx == -1) && (dy == 1 || dy == -1)) {
    const int sideX = dx < 0 ? Left : Right, sideY = dy < 0 ? Back : Front;
    // A diagonal is open if one of its two right-angled routes is open: for up and right, either
    // right then up or up then right. Both legs of a route must pass, so the player cannot squeeze
    // between two blocked tiles.
    if (CanMoveToDirection(GridX, GridY, dx, 0, sideX) && CanMoveToDirection(GridX + dx, GridY, 0, dy, sideY)) {
      return true;
    }
    return CanMoveToDirection(GridX, GridY, 0, dy, sideY) && CanMoveToDirection(GridX, GridY + dy, dx, 0, sideX);
  }
  return true;
}

// Tests one leg, starting at column and row, which for the second leg of a diagonal is not the
// player's tile. The side is the edge by which the starting tile is left.
bool c_Player::CanMoveToDirection(int column, int row, int dx, int dy, int side) {
  const c_Tile* target = GetTile(column + dx, row + dy);
  if (!target) return false;
  if (target->Monster) {
    const c_MonsterList* kind = target->Monster->Kind();
    // Kinds marked Chicken can be walked through; a monster without a kind blocks like the others.
    if (!(kind && kind->Chicken)) return false;
  }
  if (IsObtaining()) return false;
  // While the sleeper is shown, right and back are closed, matching the exits to the left and
  // front in DoPlayerMovement.
  if (SleepSprite && SleepSprite->isVisible() && (dx == 1 || dy == -1)) return false;
  if (target->Block >= 1 && target->Block <= 7) return false;
  const c_Tile* from = GetTile(column, row);
  if (side >= 0 && side < 4) {
    if (from && from->NoCross[side]) return false;
    if (target->NoCross[(side + 2) % 4]) return false;
  }
  if (target->MapObject && target->MapObject->Kind && target->MapObject->Kind->Block) return false;
  if (BossCombat) return false;
  // A cave entrance needs at least one of object 43 or 160 actually in hand; having once owned it
  // does not do.
  if (target->IsTransition && target->TowardCave && !Held(43) && !Held(160)) {
    const c_Tile* own = GetOwnTile();
    // The message is held back while the player's own tile waits for a condition that is not yet
    // set. The entrance stays closed in either case.
    if (!own || own->AcceptCondition < 0 || ConditionSet(own->AcceptCondition)) ShowExplanation("code_13");
    return false;
  }
  return true;
}

void c_Player::StopMoving() {
  Moving = false;
  char name[32];
  std::snprintf(name, sizeof name, "Arret_%s", DirectionWord(Facing));
  if (!SameAnimation(name)) SetAllImage(name, false);
  WalkSoundId = -1;
}

// Only records the target; forced steps do the walking, without collision. With keepAnimation the
// current picture stays during the walk, which the grappling hook and the wyrm's push use.
void c_Player::ForceMovePlayer(int column, int row, bool keepAnimation) {
  const long long pitch = Pitch();
  // A target beyond the int range (a broken tile number) is held at its edge.
  AutoWalkX = static_cast<int>(std::clamp(static_cast<long long>(column) * pitch, -2000000000LL, 2000000000LL));
  AutoWalkY = static_cast<int>(std::clamp(static_cast<long long>(row) * pitch, -2000000000LL, 2000000000LL));
  AutoWalk = true;
  KeepAnimation = keepAnimation;
}

// Places the player without walking: EnterTile does not run, so nothing is picked up and no event
// fires.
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

// Returns true when the saved position was used, and false when another had to be found or there
// is no user data or map.
bool c_Player::PlaceOnSavedTile() {
  if (!g_UserData || !Map) return false;
  const int x = g_UserData->PlayerX, y = g_UserData->PlayerY;
  // A map without tiles (the story's empty maps, a map that could not be read) keeps
  // the saved place: there is nothing to stand on either way.
  if (Map->Grid.empty()) {
    SetPlayerPosX(x);
    SetPlayerPosY(y);
    return true;
  }
  // The Block values 1 to 7 are the ones CanMoveToDirection refuses, so the player does not start
  // inside an obstacle.
  const auto standable = [this](int cx, int cy) {
    const c_Tile* tile = GetTile(cx, cy);
    return tile && tile->Block != 1 && !(tile->Block >= 2 && tile->Block <= 7);
  };
  if (standable(x, y)) {
    SetPlayerPosX(x);
    SetPlayerPosY(y);
    return true;
  }
  // The map's own free tile nearest the saved one (the respawn point may be another map's).
  int px = 0, py = 0;
  long long best = -1;
  for (int row = 0; row < Map->Height; ++row) {
    for (int col = 0; col < Map->Width; ++col) {
      // The search also avoids tiles with an NPC; the saved tile itself is accepted even with one
      // on it.
      if (!standable(col, row) || GetTile(col, row)->NPC) continue;
      const long long d = std::llabs(static_cast<long long>(col) - x) + std::llabs(static_cast<long long>(row) - y);
      // Distance is counted in steps along both axes: from (5, 5), the tile (7, 6) is 3 away. On a
      // tie the first tile found wins, going row by row from the top left.
      if (best < 0 || d < best) {
        best = d;
        px = col;
        py = row;
      }
    }
  }
  // With no free tile at all the player goes to the middle of the map.
  if (best < 0) px = Map->Width / 2, py = Map->Height / 2;
  engine::logError("scenes/maps/%s.data: the saved position (%d, %d) is %s; the player starts on (%d, %d)",
                   Map->getName().c_str(), x, y, GetTile(x, y) ? "not a free tile" : "outside the map", px, py);
  SetPlayerPosX(px);
  SetPlayerPosY(py);
  // Stores the replacement, so that the user data and the figure agree on the position.
  g_UserData->SetPos(px, py);
  return false;
}

// Runs after GridX and GridY have changed. The position is stored first, even when the rest is cut
// short. The event methods further down use g_UserData and the map unchecked and rely on the test
// made here.
void c_Player::EnterTile() {
  c_Map* map = Map;
  if (g_UserData) g_UserData->SetPos(GridX, GridY);
  UpdateFog();
  if (map) map->ReloadTiles();
  // Picking up comes before the story scenes, whose triggers read the inventory.
  PickUpObject(GridX, GridY, false, nullptr);
  SetBeep();
  if (!g_UserData || !map) return;
  // Updated on outside maps only, so the last outdoor position survives while the player is
  // indoors.
  if (map->MapType == c_Map::Outside) {
    g_UserData->OutdoorX = GridX;
    g_UserData->OutdoorY = GridY;
  }
  RunTileEvents();
  // The grappling hook carries the player one tile on across the gap.
  const int picture = TileNumber(GetOwnTile());
  // The forced walk enters the next tile and brings the player back here, so a row of these tiles
  // carries the player on until one with another picture is reached. Facing anything but Back
  // leads downwards.
  if (picture == 2490 || picture == 2491 || picture == 2494 || picture == 2495) {
    if (!SameAnimation("Grapin_Arriere")) SetAllImage("Grapin_Arriere", false);
    ForceMovePlayer(GridX, Facing == Back ? GridY - 1 : GridY + 1, true);
  }
  RunStoryScenes();
  RunLateTileEvents();
  if (g_Game) {
    g_Game->CheckForTutorial(17, 0, 0, nullptr);
    g_Game->CheckForTutorial(19, 0, 0, nullptr);
    g_Game->CheckForTutorial(18, 0, 0, nullptr);
  }
}

void c_Player::RunTileEvents() {
  c_Map* map = Map;
  const int x = GridX, y = GridY;
  if (IsMap(map, "futurelab") && x == 29 && y == 31) g_UserData->SetCondition(21);
  if (IsMap(map, "futuretowncenter") && x == 53 && y == 40) {
    // The cells of the maps lie one after another, kMapCells apiece, so this points at the block
    // with index 11. One discovered cell there is enough for condition 21.
    const uint8_t* cells = g_UserData->DiscoveredMap + 11 * c_UserData::kMapCells;
    if (std::any_of(cells, cells + c_UserData::kMapCells, [](uint8_t cell) { return cell != 0; })) {
      g_UserData->SetCondition(21);
    }
  }
  if (IsMap(map, "dinoland") && x == 51 && (y == 32 || y == 33) && !ConditionSet(33)) {
    // The earthquake: the map shakes it, the scene holds the player still meanwhile.
    if (g_Game) g_Game->SetCutscene();
    PlaySound("grondement", 100);
    map->EarthquakeDelay = 0.1f;
  }
  // Has to follow the check of the same tile above, which may just have set condition 21 and made
  // the message needless.
  if (IsMap(map, "futuretowncenter") && x == 53 && y == 40 && !ConditionSet(21)) ShowExplanation("code_25");
  if (IsMap(map, "volcano2") && x == 64 && y == 35 && !ConditionSet(30) && Facing == Back) ShowExplanation("code_31");
  if (IsMap(map, "volcano3") && x == 35 && y == 23 && !ConditionSet(31) && Facing == Back) ShowExplanation("code_31");
  if (IsMap(map, "icedragoncave2") && x >= 27 && x <= 29 && y == 18) {
    // The plate on these tiles serves two steps of the story. This first one works while neither
    // 111 nor 112 is set.
    if (!ConditionSet(111) && !ConditionSet(112)) {
      g_UserData->SetCondition(111);
      map->SetConditionsTiles(111, -1);
      PlaySound("sound_push_button", 100);
    }
    // The second use needs stage 7 and condition 135. It is over once 139 is set, or 140, which
    // the wave boss's death sets.
    if (g_UserData->FirstLaunch == 7 && !ConditionSet(139) && !ConditionSet(140) && ConditionSet(135)) {
      g_UserData->SetCondition(139);
      map->SetConditionsTiles(139, -1);
      PlaySound("sound_push_button", 100);
    }
  }
}

// Dialogs are opened after the story scenes, so they see the quests as those have left them.
void c_Player::RunLateTileEvents() {
  if (IsMap(Map, "ship") && Owned(195) && QuestDone(145) && !ConditionSet(126)) OpenDialog(255);
  // Condition 140 comes from the wave boss's death in MonsterDied, so this dialog belongs to the
  // time after that fight.
  if (IsMap(Map, "ending_house1") && GridY <= 7 && !QuestDone(289) && ConditionSet(140)) OpenDialog(289);
}

// Checks the five scenes in story order each time a tile is entered. Each trigger reads saved
// progress, so a scene that cannot play here gets another chance on a later tile.
void c_Player::RunStoryScenes() {
  for (int scene = 1; scene <= 5; ++scene) {
    const c_Tile* right = GetTile(GridX + 1, GridY);
    // PlayStoryScene turns the player to the right, so the tile there must exist and be free. It
    // is tested again before each scene, and a blocked tile ends the whole check.
    if (!right || right->Block == 1 || right->Monster || right->MapObject) return;
    // Read as the stage of the story. Scenes 1 to 3 ask for a certain stage, and scenes 3 to 5 for
    // a quest that is still open.
    const int stage = g_UserData->FirstLaunch;
    bool fires = false;
    switch (scene) {
      case 1:
        fires = Owned(101) && stage == 3;
        // Sets the quest list to one known state, finishing the earlier quests and reopening the
        // later ones, whatever the player had done out of order.
        if (fires) MarkQuests({{225, 239}, {290, 290}}, {{240, 253}, {256, 275}, {277, 283}, {291, 291}});
        break;
      case 2:
        fires = Kills(30) >= 1 && Owned(17) && stage == 6;
        if (fires) MarkQuests({{225, 253}, {265, 265}, {290, 291}}, {{256, 264}, {266, 275}, {277, 283}});
        break;
      case 3:
        fires = Owned(225) && stage == 7 && !QuestDone(270);
        if (fires) MarkQuests({{225, 253}, {256, 265}, {290, 291}}, {{266, 275}, {277, 283}});
        break;
      case 4:
        fires = Owned(18) && Owned(25) && Kills(46) == 20 && Kills(47) == 25 && Kills(48) == 30 && !QuestDone(275);
        if (fires) MarkQuests({{225, 253}, {256, 270}, {290, 291}}, {{271, 275}, {277, 283}});
        break;
      default:
        fires = Kills(49) >= 1 && !QuestDone(280);
        if (fires) {
          MarkQuests({{225, 253}, {256, 275}, {290, 291}}, {{277, 283}});
          // Taking 225 away also rules out scene 3, which requires it.
          g_UserData->Inventory[225] = c_UserData::kNeverOwned;
          g_UserData->Inventory[111] = c_UserData::kNeverOwned;
        }
        break;
    }
    // The loop goes on after a scene, so another whose trigger also holds can follow on the same
    // tile.
    if (fires) PlayStoryScene();
  }
}

void c_Player::PlayStoryScene() {
  if (g_Game) g_Game->SetCutscene();
  SetAllImage("Arret_Droit", false);
  // Set along with the picture, so that GetFrontTile now returns the tile that RunStoryScenes
  // found free.
  Facing = Right;
  if (Map) Map->CallVisitor();
}
