/*
 * Runs one map monster: it chooses an action each frame, holds the tiles it occupies, slides
 * between them and plays its pictures and hit effects. The update method asks Decide for a choice,
 * turns it into a strike or a claimed step, and lets Glide carry a step on over later frames until
 * the arrival is written to the spawn point and the save record. The tile, pixel and target fields
 * and the Moving flag are shared by these stages. While Moving is set, the start tile and the
 * target tile can both point to the monster, so whatever ends a step early must free both.
 */
#include "monsters/MapMonster.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/Quillmoor.h"
#include "app/Sound.h"
#include "content/MonsterList.h"
#include "content/ObjectList.h"
#include "content/SpawnMonster.h"
#include "engine/Action.h"
#include "engine/SpriteFrame.h"
#include "game/Game.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/Tile.h"

namespace {

// Up, right, down, left: the order every neighbour search uses.
const int kStepX[4] = {0, 1, 0, -1};
// The index is also the side number in a tile's NoCross flags and the result of SideToward, so (d
// + 2) % 4 is the opposite side. Reordering these arrays would break the edge tests.
const int kStepY[4] = {-1, 0, 1, 0};

// Player offset from the monster, then the step that closes in, tried in this order.
struct s_ChaseEntry {
  int px, py, sx, sy;
};
// Covers the offsets at a distance of two or three tiles, counted as columns plus rows. An offset
// off the axes has two rows: for (1, -1) the step right is tried first and the step up only if
// that one is refused. A straight offset has a single step, with no way round.
constexpr s_ChaseEntry kChaseTable[] = {
    {0, -2, 0, -1}, {2, 0, 1, 0},   {0, 2, 0, 1},   {-2, 0, -1, 0}, {1, -1, 1, 0},  {1, -1, 0, -1}, {1, 1, 1, 0},
    {1, 1, 0, 1},   {-1, 1, -1, 0}, {-1, 1, 0, 1},  {-1, -1, -1, 0}, {-1, -1, 0, -1}, {0, -3, 0, -1}, {3, 0, 1, 0},
    {0, 3, 0, 1},   {-3, 0, -1, 0}, {1, -2, 1, 0},  {1, -2, 0, -1}, {2, -1, 1, 0},  {2, -1, 0, -1}, {2, 1, 1, 0},
    {2, 1, 0, 1},   {1, 2, 1, 0},   {1, 2, 0, 1},   {-1, 2, 0, 1},  {-1, 2, -1, 0}, {-2, 1, 0, 1},  {-2, 1, -1, 0},
    {-2, -1, 0, -1}, {-2, -1, -1, 0}, {-1, -2, 0, -1}, {-1, -2, -1, 0}};

// The attack pose stays this long so that the blow reads.
constexpr float kAttackPose = 0.3f;
constexpr float kDying = 0.8f;

// The range is half-open: 14400 already counts as day, 79200 already as night.
bool IsDay(float clock) { return clock >= 14400 && clock < 79200; }

// The three size flags share one spacing rule in CanMoveTo. A null kind counts as not big.
bool IsBig(const c_MonsterList* kind) { return kind && (kind->Big || kind->Bigger || kind->ExtraBig); }

// An object that stops a monster: a blocking kind, or a "special" one that shows.
bool StopsMonster(const c_MapObject* object) {
  if (!object || !object->Kind) return false;
  return object->Kind->Block || (object->Kind->Special && !object->Kind->Hidden);
}

// Without a user record the normal health and damage values apply.
bool ChallengeOn() { return g_UserData && g_UserData->ChallengeMode; }

// The side crossed going from one tile to the next: column first, then row.
int SideToward(int fromX, int fromY, int toX, int toY) {
  // The result uses the numbering of kStepX and kStepY. Two equal tiles fall through to 2, as if
  // going down.
  if (toX < fromX) return 3;
  if (toX > fromX) return 1;
  if (toY < fromY) return 0;
  return 2;
}

}  // namespace

// lrand48 gives no negative values, which the callers rely on: they use the remainder of a draw as
// an array index. A replacement for Random must keep to that.
long c_MapMonster::DefaultRandom() { return lrand48(); }

// Leaves the monster at tile (0, 0) with no tile pointing to it; its place comes from later
// SetPosX and SetPosY calls. With a null spawn or no game the kind stays null, and update then
// does nothing beyond the fade-in.
c_MapMonster::c_MapMonster(c_SpawnMonster* spawn, c_Map* map) : Spawn(spawn), m_Map(map) {
  m_Kind = spawn && g_Game ? g_Game->GetMonsterKind(spawn->MonsterId) : nullptr;
  setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  setGlobalZOrder(0.08f);
  PlaceNode();
  if (m_Kind) {
    SetMonsterImage(m_Kind->Resource, static_cast<float>(m_Kind->AnimationSpeed));
    // Its pictures are made now, not in the frame where it first walks or strikes.
    Picture(m_Kind->Resource, static_cast<float>(m_Kind->AnimationSpeed));
    const char* moving = m_Kind->MovementResource[0] ? m_Kind->MovementResource : m_Kind->Resource;
    Picture(moving, static_cast<float>(m_Kind->AnimationSpeedMove));
    if (m_Kind->AttackResource[0]) Picture(m_Kind->AttackResource, kAttackPose);
  }

  HP = m_Kind ? (ChallengeOn() ? m_Kind->HPChallenge : m_Kind->HP) : 1;
  // The draw gives -20 to 20 percent: with 50 health, a remainder of 40 means +20 and so 60. The
  // product is taken in long long so that large health cannot overflow. The division truncates, so
  // health below 5 stays as it is and a positive value cannot fall to zero.
  if (m_Kind && !m_Kind->Boss && HP != monsters::kUntouchable) {
    // Monsters of one kind differ by up to a fifth in health.
    HP = static_cast<int>(HP + static_cast<long long>(HP) * (Random() % 41 - 20) / 100);
  }
  // Taken after the variation, so the life bar is measured against this monster's own full health.
  MaxHP = HP;

  HitSprite = new c_Sprite();
  HitSprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  HitSprite->setVisible(false);
  HitSprite->setGlobalZOrder(0.31f);
  addChild(HitSprite);
  // addChild holds its own reference, so this gives back the one from new and leaves the child to
  // the node tree. The life bar and the two halves are handed over the same way.
  HitSprite->release();
  LifeBar = new c_Sprite("monster_life", 0, false);
  LifeBar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  LifeBar->setVisible(false);
  LifeBar->setGlobalZOrder(2.0f);
  addChild(LifeBar);
  LifeBar->release();
}

c_MapMonster::~c_MapMonster() {
  for (s_Picture& picture : m_Pictures) {
    if (picture.loop) picture.loop->release();
  }
}

// Finds or builds the cached loop for a picture. Null tells ShowPicture to go through
// SetMonsterImage instead, as it must for kinds drawn in two halves, for stills and when the slots
// are used up.
const c_MapMonster::s_Picture* c_MapMonster::Picture(const char* name, float cycle) {
  if (!m_Kind || m_Kind->UseTop) return nullptr;
  for (s_Picture& picture : m_Pictures) {
    // Names are compared by address, so callers must pass the kind's own strings, not copies. A
    // name without an animation keeps its slot with a null first frame and is not looked up again.
    // The cycle counts only on the call that fills the slot.
    if (picture.name == name) return picture.first ? &picture : nullptr;
  }
  for (s_Picture& picture : m_Pictures) {
    if (picture.name) continue;
    picture.name = name;
    std::vector<engine::SpriteFrame*> frames = getAnimation(name);
    if (frames.empty()) return nullptr;  // a still, or missing: the plain way reports it
    picture.first = frames.front();
    // The cycle is the time of a whole run: 0.8 seconds over 4 frames gives 0.2 seconds a frame.
    const float delay = cycle / static_cast<float>(frames.size());
    engine::Animate* animate = engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, delay));
    picture.loop = engine::RepeatForever::create(animate);
    // Keeps the loop alive while it is not running; otherwise stopAllActions could free it and the
    // cached pointer would dangle. The destructor releases it.
    picture.loop->retain();
    return &picture;
  }
  return nullptr;
}

// ---- Pictures and position ----

bool c_MapMonster::Shows(const char* name) const { return std::strcmp(m_Picture, name) == 0; }

void c_MapMonster::ShowPicture(const char* name, float cycle) {
  if (const s_Picture* picture = Picture(name, cycle)) {
    std::snprintf(m_Picture, sizeof m_Picture, "%s", name);
    // Put back after setSpriteFrame, so that changing the frame cannot shift the point the picture
    // is placed and mirrored about.
    const engine::Vec2 anchor = getAnchorPoint();
    // The old loop has to go first, or two loops would set frames on the same node. It also lets
    // the same cached action be run again.
    stopAllActions();
    setSpriteFrame(picture->first);
    setAnchorPoint(anchor);
    runAction(picture->loop);
    return;
  }
  std::snprintf(m_Picture, sizeof m_Picture, "%s", name ? name : "");
  SetMonsterImage(m_Picture, cycle);
}

void c_MapMonster::SetMonsterImage(const char* frame, float cycle) {
  if (!frame) frame = "";
  // ShowPicture passes m_Picture itself as the name. The address test avoids printing the buffer
  // onto itself, which is undefined for snprintf.
  if (frame != m_Picture) std::snprintf(m_Picture, sizeof m_Picture, "%s", frame);
  // Remembered so that a picture changed while the monster is paused stays paused after SetImage.
  const bool paused = isPaused();
  if (!m_Kind || !m_Kind->UseTop) {
    m_Duration = cycle;
    m_Loop = true;
    SetImage(frame, false);
    if (paused) pause();
    return;
  }
  m_Duration = 0;
  SetImage("transparentdot", false);
  // A name that fits m_Picture has at most 63 characters; "_bottom" and the end mark bring it to
  // 71, within this buffer.
  char half[80];
  for (int i = 0; i < 2; ++i) {
    // A reference to the member, so a half made here on first use is kept and reused by later
    // picture changes.
    c_Sprite*& sprite = i == 0 ? Bottom : Top;
    if (!sprite) {
      sprite = new c_Sprite();
      sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
      sprite->setGlobalZOrder(i == 0 ? 0.1f : 0.3f);
      // A half made in the middle of a fade starts at the monster's present opacity instead of
      // popping in whole.
      sprite->SetOpacity(GetOpacity());
      addChild(sprite);
      sprite->release();
    }
    std::snprintf(half, sizeof half, "%s%s", frame, i == 0 ? "_bottom" : "_top");
    sprite->m_Duration = cycle;
    sprite->m_Loop = true;
    sprite->SetImage(half, false);
    if (paused) sprite->pause();
  }
  PlaceHalves();
}

void c_MapMonster::PlaceHalves() {
  // The halves stand at the centre of the monster's own (tiny) picture.
  const engine::Size size = getContentSize();
  for (c_Sprite* half : {Bottom, Top}) {
    if (half) half->setPosition(size.width / 2, size.height / 2);
  }
}

// The one place that sets the node's position. Shake and lunge are added here and never written
// into PixelX or PixelY, so they cannot make the monster drift off its path.
void c_MapMonster::PlaceNode() {
  const int t = g_TileSize, s = g_GlobalScaling;
  const float ox = m_Kind ? static_cast<float>(m_Kind->OffsetX * t * s) : 0.0f;
  const float oy = m_Kind ? static_cast<float>(m_Kind->OffsetY * t * s) : 0.0f;
  // ShakeOffset already includes the scaling, from UpdateFeedback, while LungeX and LungeY are
  // multiplied by it here.
  setPosition(PixelX + ox + static_cast<float>(ShakeOffset + LungeX * s),
              PixelY + oy + static_cast<float>(LungeY * s));
}

// With a tile size of 64 and a scaling of 2, column 3 gives pixel 384. Neither the tiles' Monster
// pointers nor the spawn point change; that is left to the caller.
void c_MapMonster::SetPosX(int column) {
  TileX = column;
  PixelX = static_cast<float>(column * g_TileSize * g_GlobalScaling);
  PlaceNode();
}

void c_MapMonster::SetPosY(int row) {
  TileY = row;
  PixelY = static_cast<float>(row * g_TileSize * g_GlobalScaling);
  PlaceNode();
}

void c_MapMonster::SetPixelPosX(float x) {
  PixelX = x;
  PlaceNode();
}

void c_MapMonster::SetPixelPosY(float y) {
  PixelY = y;
  PlaceNode();
}

// Scaling 2 and tile size 64 give a factor of 4; a negative sign mirrors the picture about its
// anchor.
void c_MapMonster::SetFacing(float sign) {
  setScaleX(sign * static_cast<float>(g_GlobalScaling * g_TileSize) / 32.0f);
}

// For a plain kind, right gives -1 and left gives 1; a swap kind gets the reverse. A null kind
// counts as plain.
void c_MapMonster::FaceRight(bool right) {
  // Most pictures are drawn facing left and are mirrored to look right; "swap" kinds
  // are drawn facing right.
  SetFacing((right == (m_Kind && m_Kind->Swap)) ? 1.0f : -1.0f);
}

// ---- Rules ----

bool c_MapMonster::CanMoveTo(const c_Tile* tile) const {
  if (!tile || !m_Map || !m_Kind) return false;
  const c_MonsterList& kind = *m_Kind;
  const int x = tile->GridX, y = tile->GridY;
  // A tile that already holds this same monster is allowed.
  if ((tile->Monster && tile->Monster != this) || tile->NoMonster) return false;
  if (StopsMonster(tile->MapObject)) return false;
  if (tile->Block == 1) return false;
  // Land kinds need Block 0, and water kinds need a value other than 0. The value 1 was refused
  // above for both.
  if ((tile->Block == 0) == kind.Water) return false;
  const c_Player* player = m_Map->Player;
  if (player && player->GridX == x && player->GridY == y) return false;

  if (kind.ExtraBig) {
    if (player && player->GridY == y && std::abs(player->GridX - x) == 1) return false;
    for (int dx : {-1, 1}) {
      const c_Tile* side = m_Map->GetTile(x + dx, y);
      if (side && (side->Block == 1 || (side->MapObject && side->MapObject->Kind && side->MapObject->Kind->Block))) {
        return false;
      }
    }
  }
  // Here a tile off the grid counts as not clear, unlike in the extra-big test above, where a
  // missing side tile is no obstacle.
  if (kind.Bigger) {
    // Its width sweeps the tile beside the target as it goes.
    auto clear = [&](int cx, int cy) {
      const c_Tile* beside = m_Map->GetTile(cx, cy);
      return beside && beside->Block != 1 && !StopsMonster(beside->MapObject);
    };
    // Going left from column 5 to 4 tests column 3, the tile beyond the target. On a vertical step
    // this is the target itself, and the next test covers the tiles on both sides of it.
    const int sx = x < TileX ? x - 1 : x > TileX ? x + 1 : x;
    if (!clear(sx, y)) return false;
    if (y != TileY && (!clear(x - 1, y) || !clear(x + 1, y))) return false;
  }
  // An edge can be closed from either tile. A step right needs side 1 of the monster's tile and
  // side 3 of the target open. This assumes the target is a direct neighbour.
  const int side = SideToward(TileX, TileY, x, y);
  const c_Tile* own = m_Map->GetTile(TileX, TileY);
  if ((own && own->NoCross[side]) || tile->NoCross[(side + 2) % 4]) return false;
  // Only water kinds get here with a non-zero Block, so this lets the kind pick among such tiles
  // by name.
  if (tile->Block != 0 && !kind.CanMoveTo(tile->GetTile().c_str())) return false;

  const bool big = IsBig(m_Kind);
  // A monster in mid-step can stand on two tiles, its start and its target, and both count for
  // this spacing.
  for (int d = 0; d < 4; ++d) {
    const c_Tile* near = m_Map->GetTile(x + kStepX[d], y + kStepY[d]);
    if (!near || !near->Monster || near->Monster == this) continue;
    // Big monsters keep a tile of room from every other monster, and others from them.
    if (big || IsBig(near->Monster->Kind())) return false;
  }
  return true;
}

bool c_MapMonster::PlayerInReach() const {
  if (!m_Map || !m_Map->Player) return false;
  const c_Player* player = m_Map->Player;
  const int dx = player->GridX - TileX, dy = player->GridY - TileY;
  // Sharing the tile counts as in reach, with no edge to test.
  if (dx == 0 && dy == 0) return true;
  // Open edge from tile (x, y) in direction d.
  auto open = [&](int x, int y, int d) {
    const c_Tile* from = m_Map->GetTile(x, y);
    const c_Tile* to = m_Map->GetTile(x + kStepX[d], y + kStepY[d]);
    // A missing tile has no flags and so closes nothing.
    return !(from && from->NoCross[d]) && !(to && to->NoCross[(d + 2) % 4]);
  };
  if (std::abs(dx) + std::abs(dy) == 1) {
    const int d = dx == 1 ? 1 : dx == -1 ? 3 : dy == 1 ? 2 : 0;
    return open(TileX, TileY, d);
  }
  if (!m_Kind || !m_Kind->ExtraBig) return false;
  // The edge tested is the one next to the player: with the player two columns to the right, it
  // lies between TileX + 1 and TileX + 2.
  if (dy == 0 && std::abs(dx) == 2) {
    const int d = dx > 0 ? 1 : 3;
    return open(TileX + kStepX[d], TileY, d);
  }
  if (std::abs(dx) == 1 && std::abs(dy) == 1) {
    // Tested from the player's own tile, toward the side step 4 names.
    const int d = dx > 0 ? 1 : 3;
    return open(player->GridX, player->GridY, d);
  }
  return false;
}

// The order sets the priority: attack, then flee or chase, then wander. The step is written only
// together with Flee, Chase or Wander.
c_MapMonster::Decision c_MapMonster::Decide(s_Step* step) {
  if (!m_Map || !m_Map->Player || !m_Kind || !Spawn) return Stand;
  const c_Player* player = m_Map->Player;
  const bool reach = PlayerInReach();
  const int playerHp = g_UserData ? g_UserData->Hp : 1;
  // The exact test against 0 works because update clamps the cooldown there. It stands before the
  // NoMove test, so a monster that cannot walk still strikes.
  if (AttackCooldown == 0 && reach && !Moving && HP > 0 && playerHp >= 1) return Attack;
  if (Spawn->NoMove || Moving) return Stand;

  const int pdx = player->GridX - TileX, pdy = player->GridY - TileY;
  const int d = std::abs(pdx) + std::abs(pdy);
  auto accepted = [&](int dx, int dy) { return CanMoveTo(m_Map->GetTile(TileX + dx, TileY + dy)); };
  auto take = [&](int dx, int dy) {
    step->dx = dx;
    step->dy = dy;
  };

  if (m_Kind->Chicken) {
    if (d <= 5) {
      int candidates[4], count = 0;
      for (int i = 0; i < 4; ++i) {
        const int nx = TileX + kStepX[i], ny = TileY + kStepY[i];
        if (!accepted(kStepX[i], kStepY[i])) continue;
        // One step changes this distance by exactly one, so the test keeps only the steps that
        // lead away. With the player two columns to the right, a step right gives 1 and is
        // dropped; the other three give 3.
        if (std::abs(player->GridX - nx) + std::abs(player->GridY - ny) >= d) candidates[count++] = i;
      }
      if (count == 0) return Stand;  // cornered: it will not wander towards the player either
      const int pick = candidates[Random() % count];
      take(kStepX[pick], kStepY[pick]);
      return Flee;
    }
  } else if (!reach) {
    const bool persistent = m_Kind->Id == monsters::kAlwaysChasing ||
                            (m_Kind->Id == monsters::kMirroredKind && g_UserData && g_UserData->Condition[25]);
    // The table ends at distance 3, so a persistent kind further away matches nothing in it and
    // goes on to the direct steps below.
    if (d == 2 || d == 3 || persistent) {
      for (const s_ChaseEntry& e : kChaseTable) {
        if (e.px == pdx && e.py == pdy && accepted(e.sx, e.sy)) {
          take(e.sx, e.sy);
          return Chase;
        }
      }
      // Columns are tried before rows, and only steps towards the player. If both are blocked, the
      // monster may still wander.
      if (persistent) {
        if (pdx < 0 && accepted(-1, 0)) {
          take(-1, 0);
          return Chase;
        }
        if (pdx > 0 && accepted(1, 0)) {
          take(1, 0);
          return Chase;
        }
        if (pdy < 0 && accepted(0, -1)) {
          take(0, -1);
          return Chase;
        }
        if (pdy > 0 && accepted(0, 1)) {
          take(0, 1);
          return Chase;
        }
      }
    }
  }
  // A monster in reach waits here for its cooldown instead of wandering off.
  if (reach && !m_Kind->Chicken) return Stand;
  if (Spawn->NoWander) return Stand;
  // Drawn once per frame, so an idle monster sets out about once in a hundred frames, and more
  // often in real time at a higher frame rate. The direction uses a second draw.
  if (Random() % 100 != 0) return Stand;
  int open[4], count = 0;
  for (int i = 0; i < 4; ++i) {
    if (accepted(kStepX[i], kStepY[i])) open[count++] = i;
  }
  if (count == 0) return Stand;
  const int pick = open[Random() % count];
  take(kStepX[pick], kStepY[pick]);
  return Wander;
}

// ---- Acting ----

void c_MapMonster::StartStep(int x, int y) {
  c_Tile* target = m_Map->GetTile(x, y);
  if (!target) return;
  m_FromX = TileX;
  m_FromY = TileY;
  TargetX = x;
  TargetY = y;
  // Claims the target before the glide begins, so that no other monster chooses it meanwhile. The
  // start tile is freed only when Glide arrives.
  target->SetMonster(this, true, true);
  Moving = true;
  const char* moving = m_Kind->MovementResource[0] ? m_Kind->MovementResource : m_Kind->Resource;
  if (!Shows(moving) || m_ShowsAttack) {
    m_ShowsAttack = false;
    ShowPicture(moving, static_cast<float>(m_Kind->AnimationSpeedMove));
  }
  const c_Player* player = m_Map->Player;
  const int dx = x - player->GridX, dy = y - player->GridY;
  if (std::abs(dx) <= 8 && std::abs(dy) <= 5 && m_Kind->MoveSound && g_Sound) {
    // Truncated to whole tiles: 3 columns and 4 rows give 5, so the volume is 6. The lower bound
    // of 1 avoids a division by zero.
    const int distance = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    g_Sound->playSound(m_Kind->MoveSound->c_str(), 30 / std::max(1, distance));
  }
}

void c_MapMonster::Glide(float dt) {
  const float pitch = static_cast<float>(g_GlobalScaling * g_TileSize);
  // The time is capped at 0.1 seconds, so a long frame cannot cause a big jump. With speed 2,
  // scaling 1 and tile size 96, a frame of 1/60 second moves 2 pixels.
  const float length = std::min(dt, 0.1f) * static_cast<float>(g_GlobalScaling) * static_cast<float>(m_Kind->Speed) *
                       60.0f * static_cast<float>(g_TileSize) / 96.0f;
  const float tx = static_cast<float>(TargetX) * pitch, ty = static_cast<float>(TargetY) * pitch;
  if (TargetX != m_FromX) {
    const bool right = TargetX > m_FromX;
    PixelX = right ? std::min(PixelX + length, tx) : std::max(PixelX - length, tx);
    // Rounds back towards the start, so the tile changes only on arrival. With a pitch of 64,
    // going from column 3 to 4, pixel 250 is still column 3; going back, pixel 193 is still column
    // 4.
    TileX = static_cast<int>(right ? std::floor(PixelX / pitch) : std::ceil(PixelX / pitch));
    FaceRight(right);
  } else {
    const bool down = TargetY > m_FromY;
    PixelY = down ? std::min(PixelY + length, ty) : std::max(PixelY - length, ty);
    TileY = static_cast<int>(down ? std::floor(PixelY / pitch) : std::ceil(PixelY / pitch));
  }
  PlaceNode();
  // The exact comparison is sound because min and max above set the position to the target value
  // itself once it is reached.
  if (PixelX != tx || PixelY != ty) return;

  SetPosX(TargetX);
  SetPosY(TargetY);
  Spawn->X = TargetX;
  Spawn->Y = TargetY;
  // Only spawn points with a slot in the save record are stored; others keep their new place in
  // the spawn point alone.
  if (g_UserData && Spawn->Id >= 0 && Spawn->Id < c_UserData::kSpawnSlots) {
    g_UserData->MonsterSpawn[Spawn->Id].Column = static_cast<int16_t>(TargetX);
    g_UserData->MonsterSpawn[Spawn->Id].Row = static_cast<int16_t>(TargetY);
  }
  c_Tile* from = m_Map->GetTile(m_FromX, m_FromY);
  // Freed only if the tile still names this monster, so that another occupant is not wiped out.
  if (from && from->Monster == this) from->SetMonster(nullptr, true, true);
  Moving = false;
  m_ShowsAttack = false;
  ShowPicture(m_Kind->Resource, static_cast<float>(m_Kind->AnimationSpeed));
}

void c_MapMonster::AttackPlayer() {
  if (!m_Map || !m_Map->Player || !m_Kind) return;
  c_Player* player = m_Map->Player;
  player->GetAttacked(ChallengeOn() ? m_Kind->DamageChallenge : m_Kind->Damage);
  if (m_Kind->AttackSound && g_Sound) g_Sound->playSound(m_Kind->AttackSound->c_str(), 50);
  LungeFrames = 4;
  AttackCooldown = 1.0f;
  const int dx = player->GridX - TileX, dy = player->GridY - TileY;
  LungeX = dx < 0 ? -10 : dx > 0 ? 10 : 0;
  LungeY = 0;
  // A row difference overrides the column one: a player at (1, -1) gives a lunge of (0, -10), not
  // a diagonal.
  if (dy < 0) {
    LungeX = 0;
    LungeY = -10;
  } else if (dy > 0) {
    LungeX = 0;
    LungeY = 10;
  }
  if (HP == monsters::kUntouchable) LungeX = LungeY = 0;
  PlaceNode();
  if (m_Kind->AttackResource[0]) {
    // Marks the attack picture as showing, so that either the end of the pose or the start of a
    // step replaces it.
    m_ShowsAttack = true;
    ShowPicture(m_Kind->AttackResource, kAttackPose);
    m_AttackPose = kAttackPose;
  }
}

void c_MapMonster::IsAttacked() {
  HitSprite->m_Duration = 0.1f;
  HitSprite->m_Loop = true;
  HitSprite->SetImage("attack", false);
  const engine::Size size = getContentSize();
  HitSprite->setPosition(size.width / 2, size.height / 2);
  HitSprite->setVisible(true);
  HitFlashTimer = 0.1f;
  LifeBar->setPosition(size.width / 2, size.height / 2 - 22);
  // The bar is 16 units wide at full health: 30 of 120 gives 4. At least 1 is drawn, so a nearly
  // dead monster still shows a sliver, and below 1 health the bar is hidden.
  const int width = MaxHP > 0 ? static_cast<int>(static_cast<long long>(HP) * 16 / MaxHP) : 0;
  LifeBar->setScaleX(static_cast<float>(std::max(1, width)));
  LifeBar->setVisible(HP >= 1);
  ShakeFrames = 9;
}

void c_MapMonster::LeaveTiles() {
  if (!m_Map) return;
  // Each tile is cleared only if it still points to this monster; the target is matched by spawn
  // point instead.
  if (c_Tile* own = m_Map->GetTile(TileX, TileY); own && own->Monster == this) own->SetMonster(nullptr, false, true);
  if (Moving) {
    c_Tile* target = m_Map->GetTile(TargetX, TargetY);
    if (target && target->Monster && target->Monster->Spawn == Spawn) target->SetMonster(nullptr, false, true);
  }
  if (c_Tile* from = m_Map->GetTile(m_FromX, m_FromY); Moving && from && from->Monster == this) {
    from->SetMonster(nullptr, false, true);
  }
}

// The flash and the attack pose run in seconds, the shake and the lunge in frames.
void c_MapMonster::UpdateFeedback(float dt) {
  if (HitFlashTimer > 0) {
    HitFlashTimer -= dt;
    if (HitFlashTimer <= 0) {
      HitFlashTimer = 0;
      HitSprite->setVisible(false);
    }
  }
  const int s = g_GlobalScaling;
  if (ShakeFrames > 0) {
    --ShakeFrames;
    const int amplitude = (g_TileSize == 64 ? 3 : 4) * s;
    // From 9 frames, the counts 8, 6, 4 and 2 set plus, minus, plus and minus the amplitude; odd
    // counts hold the offset, and 0 clears it.
    if (ShakeFrames > 0 && ShakeFrames % 2 == 0) ShakeOffset = ShakeOffset == amplitude ? -amplitude : amplitude;
    if (ShakeFrames == 0) ShakeOffset = 0;
    PlaceNode();
  }
  if (LungeFrames > 0) {
    --LungeFrames;
    if (LungeFrames == 0) {
      LungeX = LungeY = 0;
      PlaceNode();
    }
  }
  if (m_AttackPose > 0) {
    m_AttackPose -= dt;
    if (m_AttackPose <= 0) {
      m_AttackPose = 0;
      // If a step has begun meanwhile, its picture stays and only the timer ends.
      if (m_ShowsAttack && !Moving && m_Kind) {
        m_ShowsAttack = false;
        ShowPicture(m_Kind->Resource, static_cast<float>(m_Kind->AnimationSpeed));
      }
    }
  }
}

void c_MapMonster::update(float dt) {
  if (m_Frozen) return;
  // Comes before the transition test, so the fade-in goes on while the map is covered. At 2.4 per
  // second it takes about 0.4 seconds. A dying monster is left out, or this would work against its
  // fade.
  if (GetOpacity() < 1 && DyingTimer == 0) {
    const float opacity = std::min(1.0f, GetOpacity() + dt * 2.4f);
    SetOpacity(opacity);
    for (c_Sprite* half : {Bottom, Top}) {
      if (half) half->SetOpacity(opacity);
    }
  }
  if (g_Game && (g_Game->m_TransitionRunning || (g_Game->m_Fader && g_Game->m_Fader->isVisible()))) return;
  if (!m_Map || !m_Kind || !Spawn) return;
  AttackCooldown = std::max(AttackCooldown - dt, 0.0f);

  if (DyingTimer == 0 && g_UserData && g_Game) {
    const bool present = Spawn->Id >= 0 && Spawn->Id < c_UserData::kSpawnSlots &&
                         g_UserData->MonsterSpawn[Spawn->Id].Present;
    const bool daybreak = Spawn->NightOnly && present && IsDay(g_Game->Clock) &&
                          !(m_Map->Player && m_Map->Player->InBossCombat());
    // The Warden's imps leave the hall once the Warden is beaten.
    const bool wardenGone = Spawn->Id >= 1916 && Spawn->Id <= 1930 && g_UserData->MonsterKilled[30] != 0;
    if (daybreak || wardenGone) {
      // Must run while Moving is still set, since only then does it free the step's target and
      // start tiles.
      LeaveTiles();
      Moving = false;
      Spawn->HasBeenKilled(true);
      // Any value but 0 ends this update below and keeps the removal from running again next
      // frame.
      DyingTimer = kDying;
    }
  }
  if (DyingTimer != 0) return;

  s_Step step;
  const Decision decision = Decide(&step);
  if (decision == Attack) {
    // The strike faces the player the way a step towards the player would.
    const c_Player* player = m_Map->Player;
    // With the player in the same column, the monster keeps its present facing.
    if (player->GridX != TileX) FaceRight(player->GridX > TileX);
    AttackPlayer();
  } else if (decision != Stand) {
    StartStep(TileX + step.dx, TileY + step.dy);
  }
  // Decide returns Stand during a step, so the glide hangs on Moving rather than on the decision.
  // A step started this frame also moves at once.
  if (Moving) Glide(dt);
  UpdateFeedback(dt);
}

void c_MapMonster::Pause() {
  m_Frozen = true;
  pause();
  // The child sprites run their own animations and are paused one by one; the halves are null for
  // kinds drawn whole.
  for (c_Sprite* sprite : {HitSprite, LifeBar, Bottom, Top}) {
    if (sprite) sprite->pause();
  }
}

void c_MapMonster::Resume() {
  m_Frozen = false;
  resume();
  for (c_Sprite* sprite : {HitSprite, LifeBar, Bottom, Top}) {
    if (sprite) sprite->resume();
  }
}
