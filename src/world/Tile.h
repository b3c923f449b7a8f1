#pragma once
// One cell of a map: a sprite showing its terrain frame, and everything the game hangs
// on that cell: blocking or water, the object lying there, the monster standing there,
// damage over time, a way to another map, a seed spot, an NPC, an item it accepts.

#include <string>

#include "app/Sprite.h"
#include "content/ObjectList.h"

class c_Map;
class c_MapMonster;
class c_MapObject;
class c_NPC;

class c_Tile : public c_Sprite {
 public:
  // The bounding box starts as the whole tile.
  c_Tile();
  explicit c_Tile(const char* name);
  ~c_Tile() override;

  // The name the map file gives the tile.
  const std::string& GetTile() const { return getName(); }

  void SetTransition(const char* map, int x, int y, int condition, bool towardCave, bool towardUpperLevel);
  // Damage over time; `animation` names the sprite played when it hurts (null: none).
  void SetDoT(bool on, int damage, const char* animation);
  void ShowDotAnimation();
  void SetSeed(c_SeedList* seed);
  void SetPourTimer(bool mirrored);
  void SetBoundingBox(const s_Rect& box);
  // The tile's own collision box (-1), or the obstacle met leaving it in direction 0 to 3.
  s_Rect GetBoundingBox(int direction) const;
  void SetMonster(c_MapMonster* monster, bool keepNear, bool wide);
  void SetDialogBubble();
  void RemoveObject();
  // The visitor may stand here: free, walkable, nothing and nobody on it, no way out.
  bool CanTakeVisitor() const;
  // The visiting NPC appears here (false, and nothing changes, on a tile that cannot
  // take it); it leaves again with RemoveTempNPC, giving the tile back as it was.
  bool LoadTempNPC();
  void RemoveTempNPC();
  void update(float dt) override;

  // Shows a frame as the tile's picture, animated over `duration` seconds per run. A
  // hidden tile takes its picture when it is shown: most of a big map is out of view.
  void ShowFrame(const char* frame, float duration);
  // Shows the frame the file name gives: "t12" shows "12", any other name itself.
  void ShowNamePicture(float duration);
  // The frame the tile shows, or will show once visible (null for none).
  const char* GetPicture() const;
  void setVisible(bool visible) override;

  // The map this tile belongs to (set by the map that makes it).
  c_Map* Map = nullptr;

  int GridX = 0, GridY = 0;
  signed char Block = 0;            // 0 free, 1 blocked, 2 or more water of type (Block - 1)
  bool IsTransition = false;
  std::string TransitionMap;
  int TransitionX = 0, TransitionY = 0;
  c_MapObject* MapObject = nullptr;
  c_MapMonster* Monster = nullptr;
  bool NoMonster = false;
  short TransitionCondition = -1;
  short Condition = -1;
  short AcceptCondition = -1;
  short WantedObject = -1;
  bool Hurts = false;
  short Damage = 0;
  bool Sleep = false;
  float PourTimer = 0;
  c_SeedList* Seed = nullptr;
  c_Sprite* NPCBottom = nullptr;
  c_Sprite* Pour = nullptr;
  c_NPC* NPC = nullptr;
  c_Sprite* Bubble = nullptr;
  c_Sprite* DamageAnimation = nullptr;
  c_Sprite* VisitorTop = nullptr;
  float VisitorTimer = 0;
  // Whether update() has anything to do: an object, a seed spot, a pouring or a visitor
  // (the rest of a map's ground is still from frame to frame).
  bool HasWork() const { return MapObject || Seed || PourTimer > 0 || VisitorTimer != 0; }
  // The tag of the tiles of a map's ground grid, told apart from the layer's other nodes.
  static constexpr int kGroundTag = 0x71e;
  std::string DamageAnimationName;
  bool NoCross[4] = {false, false, false, false};  // 0 north, 1 east, 2 south, 3 west
  bool SecondLayer = false;
  bool UpperFloorOnly = false, LowerFloorOnly = false;
  bool TowardCave = false, TowardUpperLevel = false;
  bool Fire = false, RockCrusher = false;
  bool Button = false;
  s_Rect BoundingBox;
  bool HasBoundingBox = false;
  int GiveItem = -1, GiveAmount = 0;

 private:
  c_Tile* Neighbour(int direction) const;
  void ClearMonster(bool keepNear);
  void UpdateSeed();
  void UpdateVisitor(float dt);
  void SetVisitorOpacity(float opacity);
  void MakeTeleportEffect(float opacity);

  signed char m_BlockBeforeVisitor = 0;
  std::string m_PendingPicture;
  bool m_HasPendingPicture = false;
  bool m_PictureFromName = false;  // pending: the picture the name gives
};

// The NPC who comes and goes during the story.
constexpr int kVisitingNPC = 61;
