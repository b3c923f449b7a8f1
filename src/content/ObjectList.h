#pragma once
// One object kind: anything that can lie on a map, be carried, eaten, worn, planted,
// crafted or paid with. Read from "scenes/objects.data" by c_Game::InitObjects.

struct s_Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

class c_ObjectList {
 public:
  // Progress types ("ProgressType").
  enum { ProgressNone = 0, ProgressCraft = 1, ProgressGround = 2, ProgressDiscover = 3, ProgressGather = 4 };

  char Resource[50] = {};      // frame name of the picture on the map
  char ResourceIcon[50] = {};  // icon frame; empty: the resource is the icon
  char Label[50] = {};         // text key of the display name
  char Description[200] = {};  // text key of the detail page; empty: no detail page
  char Tooltip[100] = {};      // text key shown when the needed tool is missing
  int Id = 0;
  int Max = 0;                 // crafting and progress cap; -1 = no cap
  int Tool = -1;               // object id of the tool needed to pick it up; -1 = none
  int Type = 0;
  bool AutoPickup = false;
  bool Block = false;
  bool Hidden = false;
  int OffsetX = 0, OffsetY = 0;  // the upper part's tile, relative; 0, 0 = none
  bool Special = false;
  int Progress = 0;            // progress points per counted unit
  int Diamond = 0;             // diamond price on the crafting screen
  int ProgressType = ProgressNone;
  int Heal = 0;
  int TreasureMap = -1;        // object id of the treasure map needed to dig it up
  s_Rect BoundingBox;
  int Plant = -1;              // seeds: the object that grows from it
  int Steps = 0;               // seeds: number of growth pictures
  int GrowTime = 0;            // seeds: growth time in seconds

  // The icon frame name: the icon resource when set, else the resource.
  const char* GetIconResource() const { return ResourceIcon[0] ? ResourceIcon : Resource; }
};

// The collision box of a kind from "bbL", "bbR", "bbT", "bbB" (1/32 of a tile each), for
// tiles of `tileSize` logical pixels drawn at `scaling`; `hasBox` false gives the whole tile.
s_Rect TileBoundingBox(bool hasBox, int left, int right, int top, int bottom, int tileSize, int scaling);

// One plantable soil spot. Not saved: planted seeds are lost when the game closes.
class c_SeedList {
 public:
  int PlantedId = 0;       // the "Plant" of the seed that was sown
  int Id = 0;
  int Steps = 0;
  float Remaining = 0;     // seconds
  int GrowTime = 0;        // seconds
  bool Empty = true;

  // The plant grows whichever map is live.
  void update(float dt) { Remaining = Remaining - dt > 0 ? Remaining - dt : 0; }
};
