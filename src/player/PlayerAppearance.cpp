// The player's figure: the sprite tree, the animation names and the operations that
// show an animation on every layer at once.
//
// Scale: the layer art lies on 128 x 128 canvases drawn at 32 canvas pixels a tile,
// centred on the figure. The two roots stay at scale 1 (only their sign mirrors the
// figure), and every picture under them (the layer halves, the fishing rod, the hit
// flash, the sleep marker) is scaled by (tile size x scaling) / 32, as the map's tiles
// are, so the figure keeps its size to the tiles at every tile size and scaling. The
// boat's pictures are drawn three times larger and are scaled by (tile size x scaling)
// / 96; the caught fish, an item picture, by twice that.

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "app/Quillmoor.h"
#include "content/MonsterList.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "game/Game.h"
#include "monsters/MapMonster.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/Tile.h"

c_Player* g_Player = nullptr;

namespace {

// An object counts as held only when its count is at least 1 and isn't the kNeverOwned marker.
// With no save loaded, or an id outside the inventory, the answer is false.
bool Held(int id) {
  return g_UserData && id >= 0 && id < c_UserData::kObjectKinds &&
         g_UserData->Inventory[id] != c_UserData::kNeverOwned && g_UserData->Inventory[id] >= 1;
}

// Unlike Held, this also accepts a count of 0, so an object that was owned once still passes.
// SetAllImage picks the armour and weapon pictures with it.
bool EverOwned(int id) {
  return g_UserData && id >= 0 && id < c_UserData::kObjectKinds &&
         g_UserData->Inventory[id] != c_UserData::kNeverOwned;
}

float LayerScale() { return static_cast<float>(g_TileSize * g_GlobalScaling) / 32.0f; }

c_Sprite* MakeCentred() {
  c_Sprite* sprite = new c_Sprite();
  sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  return sprite;
}

engine::SpriteFrame* Frame(const std::string& name) {
  return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// Whether the cache holds the picture a layer half would show for `frame`.
bool LayerFrameExists(const char* frame, bool top) {
  // For "m_body_0_Arret_Droit" and the top half this looks for "m_body_0_Arret_Droit_top_001.png",
  // the first picture of an animation, then for the single picture "m_body_0_Arret_Droit_top.png".
  const std::string stem = std::string(frame) + (top ? "_top" : "_bottom");
  return Frame(stem + "_001.png") || Frame(stem + ".png");
}

// A missing frame is reported once per name for the whole run.
void ReportMissing(const char* frame) {
  static std::set<std::string> reported;
  // insert().second is true only the first time a name goes in, so a look that is asked for again
  // and again gives one log line.
  if (reported.insert(frame).second) engine::logError("player: no frame \"%s\" in the loaded atlases", frame);
}

// Only the first occurrence is replaced; a text without it stays as it is.
void Replace(std::string& text, const char* from, const char* to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, std::strlen(from), to);
}

// The base with its action word replaced by "Arret": "Marche_Droit" -> "Arret_Droit".
std::string Standing(const std::string& base) {
  // substr keeps the underscore, so "Arret" joins straight onto "_Droit". A base without an
  // underscore has no direction to keep and becomes the front view.
  const size_t underscore = base.find('_');
  return underscore == std::string::npos ? std::string("Arret_Devant") : "Arret" + base.substr(underscore);
}

}  // namespace

// The lower root draws at 0.2 and the upper at 0.4, so something drawn between them covers the
// legs and passes behind the head. CreateAnimations comes last because it hangs its sprites on
// these roots.
c_Player::c_Player() {
  setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  BottomRoot = MakeCentred();
  BottomRoot->setGlobalZOrder(0.2f);
  TopRoot = MakeCentred();
  TopRoot->setGlobalZOrder(0.4f);
  Boat = MakeCentred();
  Boat->setVisible(false);
  FishSprite = MakeCentred();
  FishSprite->setGlobalZOrder(0.6f);
  FishSprite->setVisible(false);
  CreateAnimations();
}

c_Player::~c_Player() {
  // The map's layer may still hold the roots, the boat and the fish: take them off it.
  for (c_Sprite* sprite : {BottomRoot, TopRoot, Boat, FishSprite}) {
    if (sprite && sprite->getParent()) sprite->removeFromParent();
  }
  // The layers, the rod, the hit flash and the sleep marker are children of the roots, so they are
  // detached here before their own release below.
  for (c_Sprite* root : {BottomRoot, TopRoot}) {
    if (root) root->removeAllChildrenWithCleanup(true);
  }
  removeAllChildrenWithCleanup(true);
  for (int i = 0; i < kLayers; ++i) {
    if (LayerBottom[i]) LayerBottom[i]->release();
    if (LayerTop[i]) LayerTop[i]->release();
  }
  // HitFlash and SleepSprite are made in Init and not in the constructor, so they may still be
  // null here.
  for (c_Sprite* sprite : {FishingPose, HitFlash, SleepSprite, BottomRoot, TopRoot, Boat, FishSprite}) {
    if (sprite) sprite->release();
  }
}

void c_Player::CreateAnimations() {
  const float scale = LayerScale();
  FishingPose = MakeCentred();
  FishingPose->setVisible(false);
  FishingPose->setScale(scale);
  FishingPose->m_Duration = 1.5f;
  BottomRoot->addChild(FishingPose);
  for (int i = 0; i < kLayers; ++i) {
    LayerBottom[i] = MakeCentred();
    LayerTop[i] = MakeCentred();
    LayerBottom[i]->setGlobalZOrder(0.2f);
    LayerTop[i]->setGlobalZOrder(0.4f);
    for (c_Sprite* half : {LayerBottom[i], LayerTop[i]}) {
      half->setScale(scale);
      half->m_Duration = 0.6f;
      // The weapon and armour start hidden because the player may own neither; SetAllImage shows
      // them when there is something to show.
      if (i == LayerWeapon || i == LayerArmor) half->setVisible(false);
      // Half a second matches the attack animation. The first SetAllAnimDuration overwrites it
      // along with the other layers.
      if (i == LayerWeapon) half->m_Duration = 0.5f;
      if (i != LayerWeapon) half->setContentSize(engine::Size(128, 128));
    }
    BottomRoot->addChild(LayerBottom[i]);
    TopRoot->addChild(LayerTop[i]);
  }
}

// Can run more than once: the flash and the sleep marker are made the first time only, while
// scale, facing, timers and the boss state are reset on each call.
void c_Player::Init() {
  setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  SetAllScale(1.0f);
  Facing = Front;
  const float scale = LayerScale();
  if (!HitFlash) {
    HitFlash = MakeCentred();
    HitFlash->setGlobalZOrder(0.9f);
    HitFlash->setScale(scale);
    HitFlash->m_Duration = 0.1f;
    HitFlash->setVisible(false);
    BottomRoot->addChild(HitFlash);
  }
  if (!SleepSprite) {
    SleepSprite = MakeCentred();
    SleepSprite->setGlobalZOrder(1.5f);
    SleepSprite->setScale(scale);
    SleepSprite->m_Duration = 4.0f;
    SleepSprite->SetImage("sleep", false);
    SleepSprite->setVisible(false);
    // The "Zz" rises over the sleeper's head.
    SleepSprite->setPosition(0.25f * static_cast<float>(Pitch()), -0.8f * static_cast<float>(Pitch()));
    BottomRoot->addChild(SleepSprite);
  }
  HitFlashTimer = 0;
  DamageTileTimer = 0;
  // A save whose health is already below 1 starts again with full health.
  if (g_UserData && g_UserData->Hp < 1) g_UserData->SetHp(g_UserData->MaxHp);
  SetInBossCombat(false);
}

// These words are the endings of the animation names, as in "Attack_Droit", so they must match the
// atlas names. An unknown facing counts as the front.
const char* c_Player::DirectionWord(int facing) {
  switch (facing) {
    case Back: return "Arriere";
    case Right: return "Droit";
    case Left: return "Gauche";
    default: return "Devant";
  }
}

// The grid is checked before the player's own tile is looked up, so without a loaded map the
// answer is false. A Block value of 2 or more counts as water.
bool c_Player::OnWater() const {
  const c_Tile* tile = Map && !Map->Grid.empty() ? GetOwnTile() : nullptr;
  return tile && tile->Block >= 2;
}

// Only the bottom half is looked up, and the name chosen from it goes to both halves, so the two
// can't show different looks. firstVariant may be null, as it is for armour and weapons.
void c_Player::ShowLayer(int layer, const char* frame, const char* firstVariant) {
  // A look the atlases do not have (a damaged save, a look added later) shows the
  // layer's first variant instead; an animation without frames shows the standing one.
  const char* shown = frame;
  // Declared out here because `shown` may point into its text until the SetImage calls below.
  std::string standing;
  if (!LayerFrameExists(shown, false)) {
    ReportMissing(frame);
    if (firstVariant && LayerFrameExists(firstVariant, false)) {
      shown = firstVariant;
    } else {
      // The action word is searched with underscores on both sides because a look prefix stands
      // before it. "m_body_0_Marche_Droit" splits after "m_body_0_" and becomes
      // "m_body_0_Arret_Droit". If no action word is found, the missing name is passed on
      // unchanged.
      const std::string name = firstVariant ? firstVariant : frame;
      size_t at = std::string::npos;
      for (const char* action : {"_Marche_", "_Attack_", "_Obtient_", "_Grapin_"}) {
        if ((at = name.find(action)) != std::string::npos) break;
      }
      if (at != std::string::npos) {
        standing = name.substr(0, at + 1) + Standing(name.substr(at + 1));
        shown = standing.c_str();
      }
    }
  }
  LayerBottom[layer]->SetImage(shown, false);
  LayerTop[layer]->SetImage(shown, true);
  LayerBottom[layer]->setVisible(true);
  LayerTop[layer]->setVisible(true);
}

void c_Player::SetAllImage(const char* name, bool faceFront) {
  if (!name) return;
  std::snprintf(m_Animation, sizeof m_Animation, "%s", name);
  if (faceFront) Facing = Front;
  const bool left = std::strstr(name, "Gauche") != nullptr;
  SetAllScaleX(left ? -1.0f : 1.0f);
  std::string base = name;
  Replace(base, "Gauche", "Droit");

  FishingShown = false;
  BoatShown = false;
  FishingPose->setVisible(false);
  FishingPose->setGlobalZOrder(0);
  FishSprite->setVisible(false);

  const bool front = base.find("Devant") != std::string::npos;
  if (FishingTimer == 0) {
    if (base.find("Attack") != std::string::npos) {
      SetAllAnimRepeat(false);
      if (LayerBottom[LayerBody]->m_Duration != 0.5f) SetAllAnimDuration(0.5f);
    } else {
      if (LayerBottom[LayerBody]->m_Duration != 0.6f) SetAllAnimDuration(0.6f);
      if (!LayerBottom[LayerBody]->m_Loop) SetAllAnimRepeat(true);
    }
  } else if (Caught) {
    SetAllAnimDuration(2.0f);
    FishingShown = true;
    FishingPose->setVisible(true);
    if (front) FishingPose->setGlobalZOrder(0.5f);
    ShowCatch();
  } else {
    SetAllAnimDuration(1.5f);
    FishingShown = true;
    // The rod is drawn only over standing frames: a step to the tile's centre as the line goes
    // out still shows the standing pose of that direction.
    const std::string pose = Standing(base) + "_Fishing";
    FishingPose->SetImage(pose.c_str(), false);
    FishingPose->setVisible(true);
    if (front) FishingPose->setGlobalZOrder(0.5f);
  }

  BottomRoot->setVisible(true);
  TopRoot->setVisible(true);

  if (!OnWater()) {
    Boat->setVisible(false);
  } else {
    BoatShown = true;
    if (Held(182)) {
      const std::string ship = base + "_Ship";
      Boat->SetImage(ship.c_str(), false);
      Boat->setGlobalZOrder(0);
      BottomRoot->setVisible(false);
      TopRoot->setVisible(false);
      Boat->setVisible(true);
    } else if (Held(49)) {
      const std::string raft = base + "_Raft";
      Boat->SetImage(raft.c_str(), false);
      Boat->setGlobalZOrder(0);
      Boat->setVisible(true);
    }
    base = Standing(base);
  }

  const char* sex = g_UserData && g_UserData->Sexe == 1 ? "f" : "m";
  const int skin = g_UserData ? g_UserData->SkinColor : 0;
  const int shirtStyle = g_UserData ? g_UserData->ShirtStyle : 0, shirtColor = g_UserData ? g_UserData->ShirtColor : 0;
  const int pantsStyle = g_UserData ? g_UserData->PantsStyle : 0, pantsColor = g_UserData ? g_UserData->PantsColor : 0;
  const int hairStyle = g_UserData ? g_UserData->HairStyle : 0, hairColor = g_UserData ? g_UserData->HairColor : 0;
  char frame[160], first[160];
  const char* b = base.c_str();
  std::snprintf(frame, sizeof frame, "%s_body_%i_%s", sex, skin, b);
  std::snprintf(first, sizeof first, "%s_body_0_%s", sex, b);
  ShowLayer(LayerBody, frame, first);
  std::snprintf(frame, sizeof frame, "%s_shirt_%i_%i_%s", sex, shirtStyle, shirtColor, b);
  std::snprintf(first, sizeof first, "%s_shirt_0_0_%s", sex, b);
  ShowLayer(LayerShirt, frame, first);
  int armor = -1;
  for (int id = 25; id >= 19; --id) {
    if (EverOwned(id)) {
      armor = id - 19;
      break;
    }
  }
  if (armor >= 0) {
    std::snprintf(frame, sizeof frame, "%s_armor_%i_%s", sex, armor, b);
    ShowLayer(LayerArmor, frame, nullptr);
  } else {
    LayerBottom[LayerArmor]->setVisible(false);
    LayerTop[LayerArmor]->setVisible(false);
  }
  std::snprintf(frame, sizeof frame, "%s_pants_%i_%i_%s", sex, pantsStyle, pantsColor, b);
  std::snprintf(first, sizeof first, "%s_pants_0_0_%s", sex, b);
  ShowLayer(LayerPants, frame, first);
  std::snprintf(frame, sizeof frame, "%s_hair_%i_%i_%s", sex, hairStyle, hairColor, b);
  std::snprintf(first, sizeof first, "%s_hair_0_0_%s", sex, b);
  ShowLayer(LayerHair, frame, first);

  LayerBottom[LayerWeapon]->setVisible(false);
  LayerTop[LayerWeapon]->setVisible(false);
  if (base.find("Attack") == std::string::npos) return;
  const int f = Facing >= 0 && Facing < 4 ? Facing : Front;
  const c_Tile* next = GetTile(GridX + kFacingDX[f], GridY + kFacingDY[f]);
  if (next && next->Monster) {
    const c_MonsterList* kind = next->Monster->Kind();
    if (kind && kind->Chicken) return;
  }
  const int item = g_UserData ? g_UserData->ActionItem : -1;
  if (item < 10 || item > 18) return;
  static constexpr int kWeaponPicture[9] = {0, 1, 2, 3, 4, 5, 5, 6, 7};  // objects 10 to 18
  int weapon = -1;
  for (int id = 18; id >= 10; --id) {
    if (EverOwned(id)) {
      weapon = kWeaponPicture[id - 10];
      break;
    }
  }
  if (weapon < 0) return;
  std::snprintf(frame, sizeof frame, "%s_weapon_%i_%s", sex, weapon, base.c_str());
  ShowLayer(LayerWeapon, frame, nullptr);
}

// Places the catch relative to BottomRoot, so the figure must already stand where it belongs.
void c_Player::ShowCatch() {
  const c_ObjectList* kind = g_Game ? g_Game->GetObjectKind(CaughtObject) : nullptr;
  FishSprite->SetImage(kind ? kind->Resource : "", false);
  const int u = g_TileSize * g_GlobalScaling;
  FishSprite->setScale(static_cast<float>(u * 2) / 96.0f);
  // Offsets are in 96ths of a tile. With u = 48 the front view gives -42 * 48 / 96 = -21 and 145 *
  // 48 / 96 = 72 after truncation. The starting values serve the back view.
  int dx = 45, dy = -14;
  if (std::strstr(m_Animation, "Devant")) {
    dx = -42, dy = 145;
  } else if (std::strstr(m_Animation, "Gauche")) {
    dx = -95, dy = 80;
  } else if (std::strstr(m_Animation, "Droit")) {
    dx = 95, dy = 80;
  }
  const int x = static_cast<int>(BottomRoot->getPositionX()) + dx * u / 96;
  const int y = static_cast<int>(BottomRoot->getPositionY()) + dy * u / 96;
  FishSprite->setPosition(static_cast<float>(x), static_cast<float>(y));
  FishSprite->setVisible(true);
  // SetAllPosition and its X and Y forms move the sprite but leave these two values alone.
  FishRestX = x;
  FishRestY = y;
  // Nothing shows until the frame update pulls the catch out of the water.
  engine::Rect rect = FishSprite->getTextureRect();
  rect.size = engine::Size(32, 0);
  FishSprite->setTextureRect(rect);
}

void c_Player::ResetPlayerAnim() { SetAllImage("Arret_Devant", true); }

// The same name isn't enough: after a step from shore onto water, or once fishing starts or ends,
// the pictures have to be rebuilt although the name is unchanged.
bool c_Player::SameAnimation(const char* name) const {
  if (!name || std::strcmp(m_Animation, name) != 0) return false;
  return BoatShown == OnWater() && FishingShown == (FishingTimer != 0);
}

int c_Player::BoatLift() {
  // One offset for every placement: the boat pictures are drawn to ride a sixth of a
  // tile below the figure's anchor, so a lunge on water does not drop the raft.
  return g_TileSize / 6 * g_GlobalScaling;
}

// This also moves the catch onto the figure's anchor, so a call after ShowCatch undoes the offset
// set there.
void c_Player::SetAllPosition(float x, float y) {
  BottomRoot->setPosition(x, y);
  TopRoot->setPosition(x, y);
  FishSprite->setPosition(x, y);
  Boat->setPosition(x, y + static_cast<float>(BoatLift()));
}

void c_Player::SetAllPositionX(float x) {
  for (c_Sprite* sprite : {BottomRoot, TopRoot, Boat, FishSprite}) sprite->setPositionX(x);
}

void c_Player::SetAllPositionY(float y) {
  BottomRoot->setPosition(BottomRoot->getPositionX(), y);
  TopRoot->setPosition(TopRoot->getPositionX(), y);
  FishSprite->setPosition(FishSprite->getPositionX(), y);
  Boat->setPosition(Boat->getPositionX(), y + static_cast<float>(BoatLift()));
}

// The roots take s alone because their children already carry the tile scale. The boat hangs on
// neither root and needs it here: tile size 48 with scaling 2 gives 1.0 for s = 1.
void c_Player::SetAllScale(float s) {
  BottomRoot->setScale(s);
  TopRoot->setScale(s);
  Boat->setScale(static_cast<float>(g_GlobalScaling) * s * static_cast<float>(g_TileSize) / 96.0f);
}

// A negative s mirrors the figure and boat without touching their height. The catch isn't
// mirrored, which is why ShowCatch has separate left and right offsets.
void c_Player::SetAllScaleX(float s) {
  BottomRoot->setScaleX(s);
  TopRoot->setScaleX(s);
  Boat->setScaleX(static_cast<float>(g_GlobalScaling) * s * static_cast<float>(g_TileSize) / 96.0f);
}

// The hit flash, sleep marker and catch are left out and keep their own timing.
void c_Player::SetAllAnimDuration(float seconds) {
  for (c_Sprite* sprite : {BottomRoot, TopRoot, Boat, FishingPose}) sprite->m_Duration = seconds;
  for (int i = 0; i < kLayers; ++i) {
    LayerBottom[i]->m_Duration = seconds;
    LayerTop[i]->m_Duration = seconds;
  }
}

void c_Player::SetAllAnimRepeat(bool repeat) {
  for (c_Sprite* sprite : {BottomRoot, TopRoot, Boat, FishingPose}) sprite->m_Loop = repeat;
  for (int i = 0; i < kLayers; ++i) {
    LayerBottom[i]->m_Loop = repeat;
    LayerTop[i]->m_Loop = repeat;
  }
}
