#pragma once
// One area of the world (a land, a house, a cave, a ship): a scene named after the map
// that reads "scenes/maps/NAME.data" and builds its grid of tiles, the second layer
// drawn above the player, the condition tiles waiting for their story condition, the
// transitions to other maps and the NPCs. Exactly one map is live at a time.

#include <string>
#include <vector>

#include "app/Scene.h"
#include "content/SpawnMap.h"

namespace engine {
class LayerColor;
}
class c_MapMonster;
class c_MapObject;
class c_ObjectList;
class c_Player;
class c_SpawnList;
class c_Sprite;
class c_Tile;

class c_Map : public c_Scene, public c_SpawnMap {
 public:
  // Map types ("Type" of "MapInfo").
  enum { Outside = 0, Cave = 1, Inside = 2, OutsideNoMap = 3 };
  // The discovery table holds maps up to this many tiles on each side.
  static constexpr int kMaxSide = 90;

  explicit c_Map(const char* name);
  ~c_Map() override;

  // Reads the map file and builds everything; false when the scene could not start.
  bool init() override;
  void InitFishDrops(xml_node* mapInfo);
  // Adds the second-layer root and the extra layer to the map root, above the player's
  // lower half (the gameplay scene calls it right after init).
  void AddSecondLayer();
  // The player's sprites on the map root, each in its place among the layers: the boat,
  // the lower half, the fishing line's fish, (the second layer), the upper half.
  void AddBoat();
  void AddBottomPlayer();
  void AddFishSprite();
  void AddTopPlayer();
  // Puts the map root so that the player is in view, the map edges kept on screen.
  void CenterCamera();
  void update(float dt) override;

  // ---- Tiles ----
  // The grid tile at (x, y), or null outside the grid.
  c_Tile* GetTile(int x, int y) const;
  bool SetConditionsTiles(int condition, int object);
  void ReloadTiles();
  void ReplaceTile(int x, int y, const char* frame);
  c_Tile* GetTileLayer2(int x, int y) const;
  c_Tile* CreateTileLayer2(int x, int y, const char* frame);
  void RemoveTile2(int x, int y);
  // A random tile of one of `names` (inside x1..x2, y1..y2 when `inArea`); false when
  // no draw qualified within a bounded number of draws.
  bool FindRandomTile(const std::vector<std::string>& names, int* x, int* y, bool inArea, int x1, int y1, int x2,
                      int y2, bool forMonster);
  int GetConditionObject() const;
  c_Tile* GetConditionTile(const c_Tile* tile) const;

  // ---- Objects ----
  c_MapObject* CreateNewObject(c_SpawnList* spawn, c_ObjectList* kind, int x, int y);
  // A new object, not placed (monster drops).
  c_MapObject* CreateNewObject(c_SpawnList* spawn, c_ObjectList* kind);
  void CreateDisapearAnimation(int x, int y, c_MapObject* object);
  // The picked-up object rises over its tile (or is held up over the player) and fades.
  void CreatePickUpAnimation(int x, int y, c_MapObject* object, int count, bool show);
  // A blast (or the opening of an entrance) at the player's tile moved by (dx, dy).
  void CreateExplosion(int dx, int dy, bool entrance);
  // What the player catches here: an object id, or -1 for nothing.
  int FindFish();
  // The visiting NPC comes to the nearest free, walkable tile beside the player (the
  // right first, then left, below, above; farther out only when all four are taken) and
  // the player turns to it. With no tile for it anywhere the scene ends at once (Ready).
  c_Tile* CallVisitor();
  // The visitor leaves from wherever it stands (nothing when none is here).
  void SendVisitorAway();
  // The tutorials for entering this map (and the house's first visit).
  void CheckZoneTutorials();
  // The earthquake rumbles for `delay` seconds before the ground shakes.
  void StartEarthquake(float delay) { EarthquakeDelay = delay; }

  // ---- Lights (MapLights.cpp) ----
  // What shines on a tile, the "Light" of the map data: windows, fires, lava, lamps,
  // glow-worms and frost-lights. At night outdoors, and always in a cave's darkness (or a
  // shaded map's), a lit tile shows its "NAME_lit" frame (lava: the tile itself) and a soft
  // glow of its kind, both drawn above the darkness; by day and indoors nothing of it is drawn.
  enum { WindowLight = 1, FireLight, LavaLight, LampLight, GlowwormLight, FrostLight, kLightKinds = FrostLight };
  // Above the night's tint and a cave's darkness (2.9), below the cut-scene bars and the HUD (3).
  static constexpr float kLightDepth = 2.95f;
  // How strongly lights shine: 0 by day and indoors, rising with the night's tint to 1 at
  // full night outdoors; always 1 in a cave.
  static float LightLevel(float clock, int mapType, int shade = 0);
  // The night overlay's opacity on this map at `clock`: the night outdoors, or the map's
  // own shade, whichever is darker.
  float DarkOpacity(float clock) const;
  // The glow frame a kind of light draws, or null for no kind.
  static const char* LightGlowFrame(int kind);
  // Gives `tile` the light of `kind`; a kind outside 1 to kLightKinds is logged and left out.
  void AddLight(c_Tile* tile, int kind, const char* file);
  // Shows the lights at the level of the game's clock on this map, `dt` seconds on in
  // their flicker (the gameplay scene calls it each frame beside the night's tint). The
  // sprites are made the first time they shine; then nothing is allocated.
  void UpdateLights(float dt);
  struct s_Light {
    c_Tile* Tile = nullptr;    // the lit tile (grid or second layer); the sprites are its children
    c_Sprite* Lit = nullptr;   // its "_lit" frame, or null
    c_Sprite* Glow = nullptr;  // the glow around it, or null (the next glow of its kind is too near)
    int Kind = 0;
    float Phase = 0;           // where in its flicker it is, so that two fires never beat together
    bool HasGlow = true;
  };
  std::vector<s_Light> Lights;
  // The "Light" of condition tiles: a condition tile brings it onto the grid tile it is
  // applied to (and a grid tile it is applied to loses its own).
  std::vector<std::pair<const c_Tile*, int>> ConditionLights;
  // `tile` shines with `kind` from now on (0: not at all); its old light's sprites go.
  void SetTileLight(c_Tile* tile, int kind);
  // Someone stands in front of a lit tile, so its lit frame is not drawn over them (its glow is).
  bool LightCovered(const s_Light& light) const;
  float LightShown = 0;        // the level the lights were last drawn at (0: hidden)
  float LightClock = 0;        // seconds the lights have been shining, for the flicker

  // ---- Monsters (MapMonsters.cpp) ----
  // Starts the death fade of a monster (0.8 s).
  void CreateDeadAnimation(int x, int y, c_MapMonster* monster);
  // The monsters' part of the frame: dying monsters fade and are deleted at the end.
  // Each live monster runs its own update as a child of the effect layer.
  void UpdateMonsters(float dt);
  // A menu is open over the game: every monster and its timers stand still.
  void PauseMonsters();
  void ResumeMonsters();
  // The monster of a spawn point standing on the map, or null.
  c_MapMonster* FindMonster(const c_SpawnMonster* spawn) const;

  // ---- c_SpawnMap: what the monster spawn cycle asks of the live map ----
  const char* GetMapName() const override { return getName().c_str(); }
  void GetPlayerTile(int* x, int* y, int* facing) const override;
  bool FindRandomTile(const c_MonsterList& kind, const std::vector<std::string>& tiles, const s_TileArea* area, int* x,
                      int* y) override;
  bool CreateNewMonster(c_SpawnMonster& spawn, int x, int y) override;
  bool IsInGrid(int x, int y) const override;
  bool HasMonster(int x, int y) const override;
  bool IsBlocked(int x, int y) const override;
  bool HasNoCross(int x, int y, int side) const override;
  int WaterType(int x, int y) const override;
  bool HasObject(int x, int y) const override;
  bool IsTowardCave(int x, int y) const override;
  void CreateNewObject(int objectId, int x, int y) override;
  void PlayPickupAnimation(int objectId, int x, int y, int count) override;

  // ---- The map as built ----
  int MapId = -1;
  int Width = 0, Height = 0;
  c_Sprite* TileRoot = nullptr;
  std::vector<c_Tile*> Grid;            // x + y * Width; every entry is a tile
  std::vector<c_Tile*> SecondLayer;
  std::vector<c_Tile*> ConditionTiles;
  std::vector<c_MapObject*> Disappearing;
  std::vector<c_MapMonster*> Monsters;
  c_Sprite* EffectLayer = nullptr;
  c_Sprite* ExtraLayer = nullptr;
  c_Sprite* SecondLayerRoot = nullptr;
  c_Sprite* MapRoot = nullptr;
  std::string MusicNight;
  int VolumeNight = 0;
  std::string MusicDay;
  int VolumeDay = 0;
  std::string RespawnMap;
  int RespawnX = 0, RespawnY = 0;
  std::string LightRespawnMap;
  int LightRespawnX = 0, LightRespawnY = 0;
  c_Player* Player = nullptr;
  bool UpperLevel = false;
  int MapType = Outside;
  std::vector<int> FishIds, FishChances, FishWaterTypes;
  int MinimapCropL = 0, MinimapCropR = 0, MinimapCropB = 0, MinimapCropT = 0;
  bool HasMinimapCrop = false;
  std::string MinimapIcon;
  int ColorR = 0, ColorG = 0, ColorB = 0;
  engine::LayerColor* Background = nullptr;
  // "Shade" of "MapInfo": a dimness of its own, day and night, in hundredths of the night's
  // tint at full night (0: none), for a map that is not a cave but lies in the dark; its
  // lights shine all the time. Only the picture: nothing of play depends on it.
  int Shade = 0;

  // ---- Run time ----
  c_Tile* VisitorTile = nullptr;        // where the visiting NPC stands, from its coming to its going
  c_Sprite* Explosion = nullptr;        // a child of the tile root while it plays
  float ExplosionTimer = 0;
  int ShakeOffset = 0;                  // pixels the camera is pushed sideways
  float ShakeTimer = 0, LastShakeStep = 0;
  float EarthquakeDelay = 0;
  struct s_Cloud {
    c_Sprite* Sprite = nullptr;         // a child of the extra layer
    float Speed = 0;                    // pixels per frame
    int Group = 0;                      // 0, 1 or 2: the stretch of sky it drifts over
  };
  std::vector<s_Cloud> Clouds;

  // The earthquake's shake amplitude at t seconds left, for scaling s.
  static float ShakeAmplitude(float t, int s);
  // Where the camera puts the map root for a player at (px, py) pixels: the player in
  // the middle, the map's edges kept on screen, a narrow map centred.
  static int CameraAxis(long long wanted, int screen, int tiles, int tileSize, int scaling);

  // Draws per FindRandomTile before it gives up.
  static constexpr int kMaxRandomDraws = 2000;

 private:
  void ReadMapInfo(xml_node* info, const char* file);
  void ReadTiles(xml_node* tiles, const char* file);
  void ReadSecondLayer(xml_node* layer, const char* file);
  void ReadConditions(xml_node* conditions, const char* file);
  void ReadTransitions(xml_node* transitions, const char* file);
  void ReadNPCs(xml_node* npcs, const char* file);
  // The grid position, pixel position, scale, anchor and picture every map tile shares.
  void PlaceTile(c_Tile* tile, int x, int y, int scale, float duration, const char* picture);
  void ApplyConditionTile(c_Tile* source);
  void AddSecondLayerTile(c_Tile* tile, bool front);
  void DeleteSecondLayerTile(size_t index);
  void UpdateDisappearing(float dt);
  void UpdateClouds();
  void UpdateExplosion(float dt);
  void UpdateEarthquake(float dt);
  void AddClouds();
  void EndTimeLoop();

  std::vector<engine::Node*> m_UpdatePass;  // the children held while their layer updates
};

// The frame a tile's file name shows: "t12" shows "12", any other name itself.
std::string TilePicture(const char* name);
