/*
 * Runs one map cell: what it shows, what blocks the way over it and what happens on it from frame
 * to frame. Set-up calls fill in the way out, damage, seed, NPC and monster, and update then moves
 * night objects, seeds, pouring and the visitor along. Pictures go through ShowFrame or
 * ShowNamePicture, which hold a request back while the tile is hidden, and GetPicture answers with
 * the held one so that the seed code can compare names either way. VisitorTimer drives the
 * visitor: LoadTempNPC and RemoveTempNPC set it, UpdateVisitor counts it down and fades
 * accordingly. Sprites made here belong to their parent node, so the fields are plain pointers
 * that must be cleared on removal.
 */
#include "world/Tile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/Quillmoor.h"
#include "app/Sound.h"
#include "content/MonsterList.h"
#include "content/NPC.h"
#include "content/Quest.h"
#include "content/SpawnList.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "monsters/MapMonster.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/MapObject.h"

namespace {

// Steps for directions 0 to 3, in the same order as NoCross; y grows southward. Opposite
// directions lie two apart, which GetBoundingBox relies on.
const int kStepX[4] = {0, 1, 0, -1};
const int kStepY[4] = {-1, 0, 1, 0};

// The lower bound counts as day and the upper one as night: 14400 is day, 79200 is not.
bool IsDay(float clock) { return clock >= 14400 && clock < 79200; }

// A sprite handed to `parent`, which keeps the only reference.
template <typename T>
T* AddOwned(engine::Node* parent, T* child) {
  parent->addChild(child);
  child->release();
  return child;
}

// Taking the node from its parent can free it, so the caller's own pointer is cleared through the
// reference. A null sprite is fine, which lets the setters call this before the first sprite
// exists.
void Drop(c_Sprite*& sprite) {
  if (sprite) sprite->removeFromParent();
  sprite = nullptr;
}

// A Resource of "abc" with half "_B" gives "abc_B" at tile size 96 and "abc_B_small" at any other
// size.
std::string NpcFrame(const c_NPC& npc, const char* half) {
  std::string frame = std::string(npc.Resource) + half;
  if (g_TileSize != 96) frame += "_small";
  return frame;
}

}  // namespace

c_Tile::c_Tile() {
  // Every tile picture is a 32-pixel frame. A tile out of view takes its picture only
  // when first shown, but what it carries (an NPC's lower half, a bubble) is placed
  // from its top edge before that, so it has its size from the start.
  setContentSize(engine::Size(32, 32));
  // The box is measured from the tile's centre: size 96 at scaling 2 gives x and y of -96 and a
  // width and height of 192.
  const int t = g_TileSize, s = g_GlobalScaling;
  BoundingBox.x = BoundingBox.y = static_cast<float>(-(t / 2) * s);
  BoundingBox.width = BoundingBox.height = static_cast<float>(t * s);
}

c_Tile::c_Tile(const char* name) : c_Tile() {
  if (name) setName(name);
}

c_Tile::~c_Tile() = default;

// A held picture comes before the current image, because it is what the tile will show next. The
// pointer leads into a string the tile owns, so it must not be kept across a change of picture or
// name.
const char* c_Tile::GetPicture() const {
  if (m_HasPendingPicture) return m_PendingPicture.c_str();
  if (m_PictureFromName) return getName().c_str() + (getName()[0] == 't' ? 1 : 0);
  return GetImageName();
}

void c_Tile::ShowNamePicture(float duration) {
  if (isVisible()) {
    ShowFrame(getName().c_str() + (getName()[0] == 't' ? 1 : 0), duration);
    return;
  }
  // While hidden only a flag is set, and the name is read when the tile appears. Dropping any held
  // frame makes the latest request win.
  m_Duration = duration;
  m_Loop = true;
  m_HasPendingPicture = false;
  m_PictureFromName = true;
}

void c_Tile::ShowFrame(const char* frame, float duration) {
  m_Duration = duration;
  m_Loop = true;
  m_PictureFromName = false;
  if (!isVisible()) {
    // A null frame is held as an empty string, since a std::string cannot be assigned null.
    m_PendingPicture = frame ? frame : "";
    m_HasPendingPicture = true;
    return;
  }
  m_HasPendingPicture = false;
  SetImage(frame, false);
}

void c_Tile::setVisible(bool visible) {
  c_Sprite::setVisible(visible);
  // At most one of the two requests is waiting, as each one cancels the other. Duration and
  // looping were already stored when the request was made.
  if (visible && m_HasPendingPicture) {
    m_HasPendingPicture = false;
    SetImage(m_PendingPicture.c_str(), false);
  } else if (visible && m_PictureFromName) {
    m_PictureFromName = false;
    SetImage(getName().c_str() + (getName()[0] == 't' ? 1 : 0), false);
  }
}

void c_Tile::SetTransition(const char* map, int x, int y, int condition, bool towardCave, bool towardUpperLevel) {
  IsTransition = true;
  TransitionMap = map ? map : "";
  TransitionX = x;
  TransitionY = y;
  TransitionCondition = static_cast<short>(condition);
  TowardCave = towardCave;
  TowardUpperLevel = towardUpperLevel;
}

// May be called again: the old sprite and its name go first, so a null animation leaves none
// behind. The new sprite stays hidden until ShowDotAnimation.
void c_Tile::SetDoT(bool on, int damage, const char* animation) {
  Hurts = on;
  Damage = static_cast<short>(damage);
  Drop(DamageAnimation);
  DamageAnimationName.clear();
  if (!animation) return;
  DamageAnimationName = animation;
  DamageAnimation = AddOwned(this, new c_Sprite(animation, 2.0f, false));
  DamageAnimation->setVisible(false);
  DamageAnimation->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  DamageAnimation->setPosition(16, -16);
}

void c_Tile::ShowDotAnimation() {
  if (!DamageAnimation) return;
  DamageAnimation->m_Duration = 2.0f;
  DamageAnimation->m_Loop = false;
  DamageAnimation->SetImage(DamageAnimationName.c_str(), false);
  DamageAnimation->setVisible(true);
}

void c_Tile::SetSeed(c_SeedList* seed) {
  Seed = seed;
  Drop(Pour);
  Pour = AddOwned(this, new c_Sprite("pourbucket", 1.5f, false));
  Pour->setVisible(false);
  Pour->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  Pour->setScaleX(-1);
  // The can tips over the upper half of its own tile, so that the water falls on the
  // soil (its 40-pixel picture centred 4 pixels below the tile's top edge; higher up it
  // would pour on the tile above).
  Pour->setPositionY(4);
}

void c_Tile::SetPourTimer(bool mirrored) {
  // Runs out just before the 1.5 second animation does, and update then hides the can. It is set
  // even without a Pour sprite, because the tutorial check in update hangs on the timer alone.
  PourTimer = 1.4f;
  if (!Pour) return;
  Pour->setScaleX(mirrored ? -1.0f : 1.0f);
  Pour->setPositionX(mirrored ? 8.0f : 19.0f);
  Pour->setVisible(true);
  Pour->m_Duration = 1.5f;
  Pour->m_Loop = false;
  Pour->SetImage("pourbucket", false);
}

void c_Tile::SetBoundingBox(const s_Rect& box) {
  BoundingBox = box;
  HasBoundingBox = true;
}

c_Tile* c_Tile::Neighbour(int direction) const {
  if (!Map || direction < 0 || direction > 3) return nullptr;
  return Map->GetTile(GridX + kStepX[direction], GridY + kStepY[direction]);
}

// Without a direction the first obstacle found decides: the blocked tile itself, an NPC, a
// blocking object, then a monster. The visitor's tile has Block set to 1, so it answers with the
// tile's own box, not the NPC one.
s_Rect c_Tile::GetBoundingBox(int direction) const {
  const int t = g_TileSize, s = g_GlobalScaling;
  if (direction < 0 || direction > 3) {
    if (Block != 0) return BoundingBox;
    if (NPC) {
      s_Rect box;
      // Rounded down before scaling: size 96 at scaling 1 gives x -42, y -30, width 84 and height
      // 54.
      box.x = static_cast<float>(-s * static_cast<int>(std::floor(t * 0.44)));
      box.y = static_cast<float>(-s * static_cast<int>(std::floor(t * 0.32)));
      box.width = static_cast<float>(static_cast<int>(std::floor(t * 0.44 * 2)) * s);
      box.height = static_cast<float>(static_cast<int>(std::floor(t * 0.57)) * s);
      return box;
    }
    if (MapObject && MapObject->Kind && MapObject->Kind->Block) return MapObject->Kind->BoundingBox;
    if (Monster && Monster->Kind()) return Monster->Kind()->BoundingBox;
    return BoundingBox;
  }
  const c_Tile* next = Neighbour(direction);
  if (!next) return GetBoundingBox(-1);
  if (NoCross[direction]) return next->GetBoundingBox(-1);
  // Leaving east (1) asks the neighbour about its west side, (1 + 2) % 4 = 3.
  if (next->NoCross[(direction + 2) % 4]) {
    // The wall on the neighbour's near side, seen from this tile.
    const s_Rect b = next->GetBoundingBox(-1);
    // With size 96 and scaling 1, a whole-tile box (-48, width 96) comes out unchanged. A narrower
    // one (-20, width 40) becomes x = -20 + 40 - 96 = -76 and width = -20 + 96 + 48 = 124. The y
    // axis works the same way.
    const float c = static_cast<float>(t * s), half = static_cast<float>(t * s / 2);
    s_Rect box;
    box.x = b.x + b.width - c;
    box.y = b.y + b.height - c;
    box.width = b.x + c + half;
    box.height = b.y + c + half;
    return box;
  }
  return GetBoundingBox(-1);
}

// A monster places it here; null takes away the one that stands here. The size test therefore
// looks at whichever of the two is concerned, and it must do so before Monster is overwritten.
void c_Tile::SetMonster(c_MapMonster* monster, bool keepNear, bool wide) {
  c_MapMonster* about = monster ? monster : Monster;
  const bool extraBig = wide && about && about->Kind() && about->Kind()->ExtraBig;

  if (monster) {
    Monster = monster;
    if (extraBig && Map) {
      // An extra big monster also covers the tiles beside it.
      for (int dx : {-1, 1}) {
        if (c_Tile* side = Map->GetTile(GridX + dx, GridY)) side->Monster = monster;
      }
    }
    return;
  }
  if (!extraBig) {
    // One tile's monster: simply gone, unless only this tile is asked about.
    if (wide) {
      Monster = nullptr;
    } else {
      ClearMonster(keepNear);
    }
    return;
  }
  if (Map) {
    // Looks one tile further to each side than placing does. The comparison keeps a different
    // monster standing there from being wiped.
    for (int dx : {-1, 1, -2, 2}) {
      c_Tile* side = Map->GetTile(GridX + dx, GridY);
      if (side && side->Monster == about) side->ClearMonster(keepNear);
    }
  }
  ClearMonster(keepNear);
}

// With keepNear, a monster at column 5 keeps columns 4, 5 and 6 of its row, while column 7 is
// cleared. The answer depends on the monster's current TileX and TileY, so whether those are
// updated before or after this call matters.
void c_Tile::ClearMonster(bool keepNear) {
  // A monster still standing beside this tile in the same row keeps it.
  if (keepNear && Monster && Monster->TileY == GridY && std::abs(Monster->TileX - GridX) < 2) return;
  Monster = nullptr;
}

// Trade comes first, then the quest. An NPC without a known quest falls through to the ordinary
// talk bubble. The bubble hangs on the map's second layer, not on the tile, so its position is in
// map coordinates.
void c_Tile::SetDialogBubble() {
  if (!NPC || NPC->Id == kVisitingNPC || !g_Game) return;
  const int t = g_TileSize, s = g_GlobalScaling;
  const bool small = t != 96;
  const c_Quest* quest = g_Game->GetQuest(NPC->GetQuest());

  if (NPC->TradeKind == c_NPC::Sells || NPC->TradeKind == c_NPC::Converts) {
    Drop(Bubble);
    std::string frame = NPC->TradeKind == c_NPC::Sells ? "shop_bubble" : "convert_bubble";
    if (small) frame += "_small";
    Bubble = new c_Sprite(frame.c_str(), 0.7f, true);
    Bubble->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    Bubble->setScaleX(static_cast<float>(s));
    // Multiplying before dividing keeps the integer offset close: size 48 gives 48 * 125 / 96 =
    // 62, where 125 / 96 alone would give 1.
    Bubble->setPosition(static_cast<float>(GridX * t * s), static_cast<float>((GridY * t - t * 125 / 96) * s));
  } else if (quest && quest->Repeatable && quest->RewardObject == -1) {
    // Small talk that gives nothing shows no bubble.
    Drop(Bubble);
    return;
  } else {
    // A bubble already up stays, so repeated calls neither stack bubbles nor restart its
    // animation.
    if (Bubble) return;
    Bubble = new c_Sprite(small ? "dialog_bubble_small" : "dialog_bubble", 0.7f, true);
    Bubble->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const int dx = t * 40 / 96;
    if (NPC->FacesRight) {
      Bubble->setPosition(static_cast<float>((GridX * t + dx) * s), static_cast<float>((GridY * t - t * 85 / 96) * s));
      Bubble->setScaleX(static_cast<float>(s));
    } else {
      Bubble->setPosition(static_cast<float>((GridX * t - dx) * s), static_cast<float>((GridY * t - t * 85 / 96) * s));
      Bubble->setScaleX(static_cast<float>(-s));
    }
  }
  Bubble->setScaleY(static_cast<float>(s));
  Bubble->setGlobalZOrder(1.0f);
  if (Map && Map->SecondLayerRoot) {
    Map->SecondLayerRoot->addChild(Bubble);
    Bubble->release();
  } else {
    // Without a map there is nowhere to draw it.
    Bubble->release();
    Bubble = nullptr;
  }
}

// The object may be freed here. A caller that still needs it must retain it first, as update does.
void c_Tile::RemoveObject() {
  if (!MapObject) return;
  MapObject->removeFromParent();
  MapObject = nullptr;
}

bool c_Tile::CanTakeVisitor() const {
  return Block == 0 && !NPC && !MapObject && !Monster && !IsTransition && !Seed && VisitorTimer == 0;
}

bool c_Tile::LoadTempNPC() {
  c_NPC* visitor = g_Game ? g_Game->GetNPC(kVisitingNPC) : nullptr;
  if (!visitor) {
    engine::logError("the visiting NPC %d is not defined; nobody comes", kVisitingNPC);
    return false;
  }
  // Called again while the visitor stands here (not leaving): it comes again.
  const bool again = NPC == visitor && VisitorTop && VisitorTimer <= 2;
  if (!again && !CanTakeVisitor()) {
    engine::logError("tile (%d, %d) of %s is not free and walkable; the visitor cannot stand there", GridX, GridY,
                     Map ? Map->getName().c_str() : "no map");
    return false;
  }
  const int t = g_TileSize;
  const bool big = t == 96;
  // What the tile was, given back when the visitor leaves.
  if (!again) m_BlockBeforeVisitor = Block;
  if (again && VisitorTimer > 0 && Map) {
    // Still appearing: its teleport effect starts over rather than doubling.
    Map->RemoveTile2(GridX, GridY);
    Map->RemoveTile2(GridX, GridY - 1);
  }
  Block = 1;
  NPC = visitor;
  Drop(NPCBottom);
  Drop(VisitorTop);
  NPCBottom = AddOwned(this, new c_Sprite(NpcFrame(*visitor, "_B").c_str(), 0.7f, true));
  VisitorTop = AddOwned(this, new c_Sprite(NpcFrame(*visitor, "_T").c_str(), 0.7f, true));
  for (c_Sprite* half : {NPCBottom, VisitorTop}) {
    half->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Brings a picture drawn for the current tile size down to the 32-pixel tile: a third at size
    // 96. Both halves start invisible and UpdateVisitor fades them in.
    half->setScale(32.0f / static_cast<float>(t));
    half->SetOpacity(0);
  }
  NPCBottom->setPosition(16, big ? 10.0f : 15.0f);
  VisitorTop->setPosition(16, big ? -11.0f : -17.0f);
  VisitorTimer = 2.0f;
  if (Map) Map->VisitorTile = this;
  // The player waits on its own tile for the visitor.
  if (g_Player) g_Player->ForceMovePlayer(g_Player->GridX, g_Player->GridY, false);
  MakeTeleportEffect(0);
  return true;
}

void c_Tile::RemoveTempNPC() {
  // No visitor stands here, or it is already on its way.
  if (!VisitorTop || !NPC || NPC->Id != kVisitingNPC || VisitorTimer > 2) return;
  // Leaving uses the range from 10 down to 8, well apart from the 2 to 0 of appearing, so one
  // timer also tells the two phases apart.
  VisitorTimer = 10.0f;
  MakeTeleportEffect(1);
}

// The effect covers the visitor's tile and the one above, on the second layer. It starts at 0 for
// an arrival and at 1 for a departure, and UpdateVisitor removes both parts when the fade ends.
void c_Tile::MakeTeleportEffect(float opacity) {
  if (Map) {
    const int s = g_GlobalScaling;
    const int x = GridX, y = GridY;
    const struct {
      int row;
      const char* frame;
      float depth;
    } parts[2] = {{y, "2499", 0.38f}, {y - 1, "2500", 0.42f}};
    for (const auto& part : parts) {
      c_Tile* effect = Map->CreateTileLayer2(x, part.row, part.frame);
      effect->ShowFrame(part.frame, 0.2f);
      effect->setGlobalZOrder(part.depth);
      effect->setPositionY(effect->getPositionY() - static_cast<float>(24 * s));
      effect->SetOpacity(opacity);
    }
  }
  if (g_Sound) g_Sound->playSound("teleport", 80);
}

void c_Tile::SetVisitorOpacity(float opacity) {
  if (Map) {
    for (int row : {GridY, GridY - 1}) {
      if (c_Tile* effect = Map->GetTileLayer2(GridX, row)) effect->SetOpacity(opacity);
    }
  }
  if (NPCBottom) NPCBottom->SetOpacity(opacity);
  if (VisitorTop) VisitorTop->SetOpacity(opacity);
}

void c_Tile::UpdateVisitor(float dt) {
  if (VisitorTimer == 0) return;
  const float v = VisitorTimer - dt;
  VisitorTimer = v;
  if (v <= 2) {
    // Fading in: 1.5 seconds left gives 0.25, and 0 left gives 1.
    SetVisitorOpacity((2 - v) * 0.5f);
    if (v > 0) return;
    if (Map) {
      Map->RemoveTile2(GridX, GridY);
      Map->RemoveTile2(GridX, GridY - 1);
    }
    // Zero means no fade is running. It is set before the game is told, so the code called from
    // there finds the visitor settled.
    VisitorTimer = 0;
    if (g_Game) g_Game->VisitorArrived(this);
    return;
  }
  // Fading out: a timer of 9 gives w = 1 and opacity 0.5, and at 8 it reaches 0. The timer is then
  // reset below, which keeps it from counting on into the appearing range.
  const float w = v - 8;
  SetVisitorOpacity(w * 0.5f);
  if (w > 0) return;
  if (Map) {
    Map->RemoveTile2(GridX, GridY);
    Map->RemoveTile2(GridX, GridY - 1);
  }
  VisitorTimer = 0;
  NPC = nullptr;
  Drop(NPCBottom);
  Drop(VisitorTop);
  if (Map && Map->VisitorTile == this) Map->VisitorTile = nullptr;
  // The tile is given back completely before Ready runs, so whatever that starts finds it free
  // again.
  Block = m_BlockBeforeVisitor;
  if (g_Game) g_Game->Ready();
}

// Frames are compared by name and set only on a change; setting them on each update would keep
// starting the animation over.
void c_Tile::UpdateSeed() {
  if (!Seed) return;
  const char* shown = GetPicture();
  if (Seed->Empty) {
    if (!shown || std::strcmp(shown, "2357") != 0) ShowFrame("2357", 0.7f);
    return;
  }
  int step = 0;
  if (Seed->Remaining > 0 && Seed->GrowTime > 0) {
    // With 4 steps and a GrowTime of 100, 100 remaining gives step 0, 60 gives 4 - ceil(2.4) = 1
    // and 10 gives 4 - ceil(0.4) = 3. More remaining than GrowTime would go negative and is held
    // at 0.
    step = Seed->Steps - static_cast<int>(std::ceil(Seed->Remaining * static_cast<float>(Seed->Steps) /
                                                    static_cast<float>(Seed->GrowTime)));
    if (step < 0) step = 0;
  }
  char frame[64];
  std::snprintf(frame, sizeof frame, "seed_%d_%d", Seed->PlantedId, step);
  if (!shown || std::strcmp(shown, frame) != 0) ShowFrame(frame, 0.7f);
  if (!Map) return;
  char top[72];
  std::snprintf(top, sizeof top, "%s_oy", frame);
  // The plant's upper half is a second-layer tile in the row above, named after the lower frame so
  // that the two change together.
  c_Tile* above = Map->GetTileLayer2(GridX, GridY - 1);
  if (!above) {
    Map->CreateTileLayer2(GridX, GridY - 1, top);
  } else if (!above->GetPicture() || std::strcmp(above->GetPicture(), top) != 0) {
    above->ShowFrame(top, 2.0f);
  }

  // An object already lying here holds the harvest back. The harvest has no spawn point, hence the
  // null.
  if (Seed->Remaining <= 0 && !MapObject) {
    c_ObjectList* harvest = g_Game ? g_Game->GetObjectKind(Seed->PlantedId) : nullptr;
    if (!harvest) return;  // nothing known grows here: the plant stays as it is
    ShowFrame("2357", 0.7f);
    Map->RemoveTile2(GridX, GridY - 1);
    Map->CreateNewObject(nullptr, harvest, GridX, GridY);
  }
}

void c_Tile::update(float dt) {
  // Night objects vanish at daybreak.
  if (MapObject && MapObject->Spawn && g_UserData && g_Game && MapObject->Spawn->NightOnly && IsDay(g_Game->Clock)) {
    const int id = MapObject->Spawn->Id;
    // The id is checked before it indexes the saved slots. HasBeenPickedUp clears Present, so the
    // countdown is not started twice.
    if (id >= 0 && id < c_UserData::kSpawnSlots && g_UserData->ObjectSpawn[id].Present) {
      c_MapObject* leaving = MapObject;
      // Removal drops the parent's reference, but the spawn point and the vanishing animation
      // still need the object.
      leaving->retain();
      RemoveObject();
      // Its spawn point counts down to the next night, as if it had been picked up.
      leaving->Spawn->HasBeenPickedUp();
      if (Map) Map->CreateDisapearAnimation(GridX, GridY, leaving);
      leaving->release();
    }
  }
  UpdateSeed();
  if (PourTimer > 0) {
    PourTimer -= dt;
    if (PourTimer <= 0) {
      // Zeroed so that the tutorial check runs once per pouring.
      PourTimer = 0;
      if (g_Game) g_Game->CheckForTutorial(16, 0, 0, nullptr);
      if (Pour) Pour->setVisible(false);
    }
  }
  UpdateVisitor(dt);
  // Read again here because the steps above may have removed the object.
  if (MapObject) MapObject->update(dt);
}
