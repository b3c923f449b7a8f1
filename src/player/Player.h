#pragma once
// The player: a paper-doll figure of six layers (body, shirt, pants, armor, hair,
// weapon), each cut into a lower half drawn under the map's second layer and an upper
// half drawn above it, plus the boat, the fishing line, the caught fish, the hit flash
// and the sleep marker. The player walks on the map in pixels, enters tiles, acts with
// the single action button and fights. Every map builds its own player; the live one is
// g_Player.
//
// The work is split by concern:
//   PlayerAppearance.cpp  the sprite tree, the animation names, SetAllImage and friends
//   PlayerMovement.cpp    input to steps, collision, corner sliding, entering a tile
//   PlayerUpdate.cpp      the frame update, timers, fog, beeper, falling sounds, bed
//   PlayerActions.cpp     the action button, pick-up, placing items, planting, talking
//   PlayerCombat.cpp      hitting monsters, being hurt, the boss fights

#include <string>

#include "app/Sprite.h"

class c_Map;
class c_MapMonster;
class c_MapObject;
class c_ObjectList;
class c_Tile;

class c_Player : public c_Sprite {
 public:
  // Facing directions; the direction words name the animations ("Marche_Droit").
  enum { Back = 0, Right = 1, Front = 2, Left = 3 };
  // The clothing layers, in drawing order (later on top).
  enum { LayerBody = 0, LayerShirt, LayerPants, LayerArmor, LayerHair, LayerWeapon, kLayers };
  static constexpr int kAnimationNameSize = 100;
  // The step from a tile towards each facing direction.
  static constexpr int kFacingDX[4] = {0, 1, 0, -1};
  static constexpr int kFacingDY[4] = {-1, 0, 1, 0};

  // Builds the roots, the boat and the fish sprite, then the layer halves.
  c_Player();
  ~c_Player() override;
  c_Player(const c_Player&) = delete;
  c_Player& operator=(const c_Player&) = delete;

  // The player's whole frame: input, auto-walk, timers, the action button.
  void update(float dt) override;

  // ---- Appearance (PlayerAppearance.cpp) ----
  // Once the map that owns the player is in place: scale, facing, the hit flash and
  // sleep sprites, health back when the record has none, out of boss combat.
  void Init();
  // The fishing pose sprite and the twelve layer halves.
  void CreateAnimations();
  // Shows the animation `name` ("Marche_Gauche") on the whole figure; with `faceFront`
  // the player turns to the front.
  void SetAllImage(const char* name, bool faceFront);
  void ResetPlayerAnim();
  // The figure already shows `name` and nothing it depends on (boat, fishing) changed.
  bool SameAnimation(const char* name) const;
  void SetAllPosition(float x, float y);
  void SetAllPositionX(float x);
  void SetAllPositionY(float y);
  void SetAllScale(float s);
  void SetAllScaleX(float s);
  void SetAllAnimDuration(float seconds);
  void SetAllAnimRepeat(bool repeat);
  const char* GetAnimation() const { return m_Animation; }
  // "Arriere", "Droit", "Devant", "Gauche"; "Devant" for anything else.
  static const char* DirectionWord(int facing);

  // ---- Movement and collision (PlayerMovement.cpp) ----
  // Touch input: the point (screen pixels from the top) against the HUD's movement
  // control, as a pad or a joystick.
  void UpdatePlayerMovement(float touchX, float touchY, float dt, bool forced);
  // Keyboard or controller input: a direction of -1, 0 or 1 on each axis.
  void UpdatePlayerMovementFromKey(float keyX, float keyY, float dt, bool forced);
  void DoPlayerMovement(float stepX, float stepY, float speed, float factor, bool forced);
  // May the player cross from its tile towards (dx, dy)?
  bool CanMoveTo(int dx, int dy);
  bool CanMoveToDirection(int column, int row, int dx, int dy, int side);
  void StopMoving();
  // Walks the player, without collisions, to the centre of tile (column, row).
  void ForceMovePlayer(int column, int row, bool keepAnimation);
  // Places the player on a column or row without walking.
  void SetPlayerPosX(int column);
  void SetPlayerPosY(int row);
  // The map pixels walked in a frame of `dt` seconds (objects 173 and 174 speed it up).
  float StepSize(float dt) const;
  // The tile pitch in map pixels: g_TileSize x g_GlobalScaling.
  static int Pitch();

  // Tiles around the player on the live map (null outside the grid or without a map).
  c_Map* GetMap() const;
  c_Tile* GetTile(int column, int row) const;
  c_Tile* GetOwnTile() const;
  c_Tile* GetFrontTile() const;
  // May the player reach into the neighbour (column, row) across the edge it faces? The
  // player's tile has no no-cross flag for that side and the neighbour none for the
  // opposite side. The player's own tile is always reachable.
  bool IsEdgeCrossable(int column, int row) const;

  // ---- Frame update (PlayerUpdate.cpp) ----
  void SetInBossCombat(bool on);
  bool InBossCombat() const { return BossCombat; }
  // Marks the area around the player discovered in the progress record.
  void UpdateFog();
  // The treasure beeper: the HUD's "beep" and its sound by the nearest sensed treasure.
  void SetBeep();
  // The waterfall and big-dinosaur sounds by distance.
  void SetFallSound();
  // Lies down in the bed: the sleep marker shows, the figure faces front.
  void Sleep();

  // ---- Actions (PlayerActions.cpp) ----
  // The action button.
  void Action();
  // Takes the object lying on (column, row); a refusal may leave a text key in `message`.
  bool PickUpObject(int column, int row, bool byAction, std::string* message);
  // The rod's catch of kind `kindId` goes straight into the bag, with the pick-up
  // animation on the player's tile; false (and nothing shown) for an empty catch.
  bool TakeCatch(int kindId);
  // Uses object `objectId` on the condition tile in front (or under the player).
  bool PlaceItem(int objectId);
  // Plants seed `seedId` in the seed spot in front.
  void PlantSeed(int seedId);
  bool TalkToNPC(int column, int row);
  // Predicts what the action button will do and stores it as the record's ActionItem.
  void SetActionButton();
  // The prediction itself: an object id, or a negative code (-1 hand ... -7 exchange).
  int PredictAction() const;

  // ---- Combat (PlayerCombat.cpp) ----
  // Hits what stands on (column, row); true when a monster was hit.
  bool Attack(int column, int row);
  // The player is hurt by `damage`; returns the shake length.
  int GetAttacked(int damage);
  // The boss fights' steps: a floor tile cracks under the Cinder Warden; the frost
  // wyrm calls a wave; what a death changes in the story; a wave's last minion falls.
  void CrackFloor();
  void SummonWave(c_MapMonster& boss);
  void MonsterDied(int kind);
  void WaveMinionDied();

  // ---- Helpers of movement and the frame, shared with actions and combat ----
  // The number in a tile's name ("t2490", "tile_2490" -> 2490), or -1.
  static int TileNumber(const c_Tile* tile);
  // Shows the localized text of `key` in the HUD's explanation box.
  static void ShowExplanation(const char* key);
  // The player holds up an object just obtained ("Obtient_Devant").
  bool IsObtaining() const;
  // Puts the player on the saved tile, or on the map's respawn point when the saved tile
  // is off the grid or not free (logged); false in that case.
  bool PlaceOnSavedTile();
  // The player's collision box: from -back to -back + width around the position.
  static void BoxExtent(int* back, int* width);
  // The beeper's period for the treasure around the player (0: none).
  float BeepPeriod(bool* withSound) const;
  // A story scene: the cut-scene, the player turned right, the visitor on the right.
  void PlayStoryScene();
  // How far below the figure's anchor the boat rides.
  static int BoatLift();
  bool OnWater() const;

  // ---- Where the player stands ----
  c_Map* Map = nullptr;  // the map that built the player
  int GridX = 0;  // tile column and row, the position rounded
  int GridY = 0;
  float PosX = 0;  // map pixels
  float PosY = 0;
  int Facing = Front;

  // ---- Movement state ----
  bool Moving = false;
  bool AutoWalk = false;
  int AutoWalkX = 0, AutoWalkY = 0;  // target, map pixels
  bool KeepAnimation = false;        // the auto-walk keeps the animation it started with
  bool HoldAnimation = false;        // an attack pose is not replaced by walking frames
  bool TouchMove = false;            // written by the input layer and the touch actions
  float TouchX = 0, TouchY = 0;      // screen pixels from the top
  bool KeyMove = false;
  float KeyX = 0, KeyY = 0;          // -1, 0 or 1
  int WalkSoundId = -1;

  // ---- Timers and flags ----
  bool Sleeping = false;
  float SleepTimer = 0;
  bool BossCombat = false;
  float ActionCooldown = 0;
  float FishingTimer = 0;     // 0: not fishing
  bool Caught = false;
  int CaughtObject = -1;
  int FishRestX = 0, FishRestY = 0;  // the fish sprite's resting position
  float HitFlashTimer = 0;
  int ShakeCounter = 0;
  int ShakeOffset = 0;
  int LungeX = 0, LungeY = 0;
  float SpecialHitCooldown = 0;
  float DamageTileTimer = 0;
  bool DarkDeath = false;
  bool FishingShown = false;  // what the last SetAllImage drew
  bool BoatShown = false;

  // ---- The figure's sprites (owned by the player) ----
  c_Sprite* BottomRoot = nullptr;  // on the map layer, under the second layer
  c_Sprite* TopRoot = nullptr;     // on the map layer, above the second layer
  c_Sprite* Boat = nullptr;        // on the map layer
  c_Sprite* FishSprite = nullptr;  // on the map layer
  c_Sprite* FishingPose = nullptr;
  c_Sprite* LayerBottom[kLayers] = {};
  c_Sprite* LayerTop[kLayers] = {};
  c_Sprite* HitFlash = nullptr;    // made by Init
  c_Sprite* SleepSprite = nullptr; // made by Init

 private:
  static int RoundToTile(float value);
  bool MovementAllowed(bool forced, bool fromKeys);
  void Collide(float oldX, float oldY, float dx, float dy, float s, float speed, float* x, float* y);
  void EnterTile();
  void RunTileEvents();
  void RunLateTileEvents();
  void RunStoryScenes();
  void ReadInput();
  void UpdateFishing(float dt);
  // How an object is taken: by the action button, on entering its tile, or as a catch
  // (taken whatever its kind's "autopickup" says).
  enum class e_Taking { ByAction, Automatic, Catch };
  // May an object of `kind` be taken that way? A missing tool leaves its hint in `message`.
  bool CanTake(const c_ObjectList& kind, e_Taking how, std::string* message) const;
  // Takes `object` (lying on `tile`, or on no tile for a catch) at (column, row).
  bool TakeObject(c_Tile* tile, int column, int row, c_MapObject& object, e_Taking how, std::string* message);
  void ShowLayer(int layer, const char* frame, const char* firstVariant);
  void ShowCatch();

  char m_Animation[kAnimationNameSize] = {};
};

extern c_Player* g_Player;
