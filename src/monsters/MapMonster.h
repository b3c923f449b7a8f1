#pragma once
// A live monster on the map, made from its spawn point by c_Map::CreateNewMonster. Each
// frame it decides, tile by tile, whether to attack the player, flee, chase, wander or
// stand, and glides from tile to tile. The player's attack lowers its health and calls
// IsAttacked for the hit feedback; the map fades it out once it dies.

#include "app/Sprite.h"

namespace engine {
class Action;
class SpriteFrame;
}  // namespace engine

class c_Map;
class c_MonsterList;
class c_SpawnMonster;
class c_Tile;

class c_MapMonster : public c_Sprite {
 public:
  // What a monster does in a frame.
  enum Decision { Stand = 0, Attack, Flee, Chase, Wander };
  // A tile step: one of up, right, down, left.
  struct s_Step {
    int dx = 0, dy = 0;
  };

  // `map` is the map it lives on (its tiles, its player); the kind is the spawn point's.
  c_MapMonster(c_SpawnMonster* spawn, c_Map* map);
  ~c_MapMonster() override;
  c_MapMonster(const c_MapMonster&) = delete;
  c_MapMonster& operator=(const c_MapMonster&) = delete;

  // Shows `frame` with `cycle` seconds per run; "usetop" kinds show it on their two
  // halves ("%s_bottom" under the player, "%s_top" above) and the monster itself
  // shows "transparentdot".
  void SetMonsterImage(const char* frame, float cycle);
  // Snap to a tile: tile, pixel and node position.
  void SetPosX(int column);
  void SetPosY(int row);
  // The exact pixel position only.
  void SetPixelPosX(float x);
  void SetPixelPosY(float y);

  void AttackPlayer();
  // The hit feedback after the player's hit has been taken from HP.
  void IsAttacked();
  // Whether the monster may step from its tile onto `tile`.
  bool CanMoveTo(const c_Tile* tile) const;

  // The choice of this frame (attack, flee, chase, wander or stand); `step` is the
  // neighbour chosen for a flee, chase or wander. Only the random draws are used up.
  Decision Decide(s_Step* step);
  // Whether the player stands within a hit of the monster.
  bool PlayerInReach() const;
  void update(float dt) override;

  // Takes the monster off its tile and off the tile it was moving to.
  void LeaveTiles();
  // Stops everything the monster runs over time (a menu is open) and starts it again.
  void Pause();
  void Resume();
  bool IsFrozen() const { return m_Frozen; }

  const c_MonsterList* Kind() const { return m_Kind; }
  c_Map* GetMap() const { return m_Map; }

  // ---- Fields, in the order of the monster's record ----
  c_SpawnMonster* Spawn = nullptr;
  float DyingTimer = 0;       // 0 while alive; seconds left of the death fade
  int HP = 0;
  int MaxHP = 0;
  bool Moving = false;
  int TargetX = 0, TargetY = 0;
  int TileX = 0, TileY = 0;
  float PixelX = 0, PixelY = 0;
  float AttackCooldown = 0;
  c_Sprite* HitSprite = nullptr;   // "attack" flash, a child
  c_Sprite* LifeBar = nullptr;     // "monster_life", a child
  float HitFlashTimer = 0;
  int ShakeOffset = 0;
  int ShakeFrames = 0;
  int LungeX = 0, LungeY = 0;      // in units of the scaling
  int LungeFrames = 0;
  c_Sprite* Bottom = nullptr;      // "usetop" halves, children of the map's effect layer
  c_Sprite* Top = nullptr;

  // The random draws (lrand48 in the game; tests give their own).
  long (*Random)() = &DefaultRandom;
  static long DefaultRandom();

 private:
  void StartStep(int x, int y);
  void Glide(float dt);
  void UpdateFeedback(float dt);
  // The node position: pixels plus the kind's drawing offset, the shake and lunge.
  void PlaceNode();
  void PlaceHalves();
  void SetFacing(float sign);
  // Turns the picture to look right (true) or left, by the kind's drawing ("swap").
  void FaceRight(bool right);
  void ShowPicture(const char* name, float cycle);
  bool Shows(const char* name) const;

  // The kind's few pictures, each made once: changing picture in a frame then costs no
  // allocation (a map can hold a hundred monsters starting and ending steps).
  struct s_Picture {
    const char* name = nullptr;       // points into the kind
    engine::SpriteFrame* first = nullptr;
    engine::Action* loop = nullptr;   // one reference held here; null for a still
  };
  static constexpr int kPictures = 3;
  const s_Picture* Picture(const char* name, float cycle);

  c_Map* m_Map = nullptr;
  const c_MonsterList* m_Kind = nullptr;
  s_Picture m_Pictures[kPictures];
  int m_FromX = 0, m_FromY = 0;    // the tile a step started from
  char m_Picture[64] = {};          // the picture asked for last
  bool m_Frozen = false;
  bool m_ShowsAttack = false;
  float m_AttackPose = 0;           // seconds left of the attack picture
};

// Monster kinds the game's rules name.
namespace monsters {
constexpr int kMirroredKind = 23;   // drawn mirrored; chases once condition 25 is set
constexpr int kAlwaysChasing = 45;
constexpr int kNoHitNoteKind = 53;
constexpr int kUntouchable = 10000;  // health that no hit lowers
}  // namespace monsters
