// The live map's frame: the camera on the player, objects rising away after a pick-up,
// the drifting clouds of the ice kingdom, the blast sprite and the one earthquake; and
// what the player catches when fishing.

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Quillmoor.h"
#include "app/Resources.h"
#include "app/Sound.h"
#include "content/ObjectList.h"
#include "content/SpawnList.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "interface/InterfaceLabel.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/Tile.h"

namespace {

// Tile steps indexed by facing: 0 is one row up, 1 one column right, 2 one row down, 3 one column
// left. Opposite sides are two apart, so (side + 2) % 4 turns a side into the one facing it.
const int kStepX[4] = {0, 1, 0, -1};
const int kStepY[4] = {-1, 0, 1, 0};

// The spawn point whose pick-up ends the first time loop.
constexpr int kTimeLoopSpawn = 308;
// The condition the earthquake sets once the entrance is blown open.
constexpr int kEarthquakeCondition = 33;

// Updates each child; a child may leave the tree meanwhile, so each is held for the pass.
// `skip` is updated by its owner instead. `pass` keeps its room from frame to frame: a
// steady frame allocates nothing.
void UpdateChildren(engine::Node* node, float dt, std::vector<engine::Node*>& pass,
                    const engine::Node* skip = nullptr) {
  // The caller's `pass` is cleared here and again at the end, so a child's update must not start
  // another pass on the same vector: the children held for this one would be dropped from it
  // without their release.
  if (!node) return;
  // Ground tiles with nothing to do are left out: a map's grid is thousands of them.
  pass.clear();
  for (engine::Node* child : node->getChildren()) {
    // The tag is tested before the cast, because a child that is not a ground tile need not be a
    // c_Tile at all.
    if (child->getTag() == c_Tile::kGroundTag && !static_cast<const c_Tile*>(child)->HasWork()) continue;
    pass.push_back(child);
  }
  for (engine::Node* child : pass) child->retain();
  for (engine::Node* child : pass) {
    // A child that an earlier sibling's update took out of `node` is still alive through its hold,
    // but is skipped. Children added during the pass wait for the next frame.
    if (child != skip && child->getParent() == node) child->update(dt);
  }
  for (engine::Node* child : pass) child->release();
  pass.clear();
}

void Pose(c_Player* player, const char* name) { player->SetAllImage(name, true); }

}  // namespace

// Returns the map root's position on one axis, kept between h + screen - width and h so that the
// view stops at the map's edges. With 20 tiles of 32 at scale 2 on an 800 pixel screen, c is 64, h
// is 32 and the range is -448 to 32: a wanted 100 becomes 32 and -600 becomes -448. A map narrower
// than the screen has its lower limit above h, so one of the two branches is taken for it whatever
// is wanted; 10 such tiles then give (800 - 640) / 2 + 32 = 112.
int c_Map::CameraAxis(long long wanted, int screen, int tiles, int tileSize, int scaling) {
  const long long c = static_cast<long long>(tileSize) * scaling, h = static_cast<long long>(tileSize / 2) * scaling;
  const long long width = tiles * c;
  bool clamped = false;
  if (wanted > h) {
    wanted = h;
    clamped = true;
  } else if (wanted < h + screen - width) {
    wanted = h + screen - width;
    clamped = true;
  }
  // A map narrower than the screen is centred.
  if (clamped && width < screen) wanted = (screen - width) / 2 + c / 2;
  // Bounded before the cast, so that an extreme position cannot overflow the int.
  return static_cast<int>(std::clamp(wanted, -2000000000LL, 2000000000LL));
}

void c_Map::CenterCamera() {
  if (!MapRoot) return;
  const int s = g_GlobalScaling;
  const int w = GetVisibleWidth(), h = GetVisibleHeight();
  // Worked in 64 bits from a bounded position: the player may stand far outside the grid.
  auto offset = [](float position) { return static_cast<long long>(std::clamp(position, -1e12f, 1e12f)); };
  // The shake is added before the limits are applied, so a quake cannot push the view past the
  // map's side edges.
  const int x = CameraAxis(w / 2 - offset(Player->PosX) + ShakeOffset, w, Width, g_TileSize, s);
  // The added 60 scaled pixels put the player below the middle of the screen, except where the
  // limits hold the camera back.
  const int y = CameraAxis(h / 2 - offset(Player->PosY) + 60LL * s, h, Height, g_TileSize, s);
  MapRoot->setPosition(static_cast<float>(x), static_cast<float>(y));
}

// `t` is the time left of a five second quake, so the strength is read from the end: half for the
// first 0.2 seconds, full until 4.5, one and a half through the middle, then down again over the
// last half second.
float c_Map::ShakeAmplitude(float t, int s) {
  const float scale = static_cast<float>(s);
  if (t > 4.8f) return 0.5f * scale;
  if (t > 4.5f) return scale;
  if (t > 0.5f) return 1.5f * scale;
  if (t > 0.2f) return scale;
  return 0.5f * scale;
}

void c_Map::update(float dt) {
  if (!m_Active) return;
  // The player moves before the camera is centred, and the camera before the HUD mark below, which
  // reads the root's new position. Another order would leave them a frame behind.
  Player->update(dt);
  CenterCamera();
  // The treasure beeper's mark on the HUD stays over the player.
  if (g_MainInterface && MapRoot) {
    if (c_InterfaceTouch* beep = g_MainInterface->FindButton("beep")) {
      beep->setPositionX(MapRoot->getPositionX() + Player->PosX);
    }
  }
  UpdateDisappearing(dt);
  UpdateMonsters(dt);
  UpdateClouds();
  UpdateExplosion(dt);
  UpdateEarthquake(dt);
  // Zero means that no quake is waiting. Since this runs after UpdateEarthquake, the shaking
  // itself starts on the next frame.
  if (EarthquakeDelay != 0) {
    EarthquakeDelay -= dt;
    if (EarthquakeDelay <= 0) {
      EarthquakeDelay = 0;
      ShakeTimer = 5.0f;
      LastShakeStep = 5.0f;
    }
  }
  c_Scene::update(dt);
  // The player had its update at the top of this method; skipping it here keeps it from running
  // twice in a frame.
  UpdateChildren(MapRoot, dt, m_UpdatePass, Player);
  UpdateChildren(TileRoot, dt, m_UpdatePass);
  UpdateChildren(EffectLayer, dt, m_UpdatePass);
  UpdateChildren(SecondLayerRoot, dt, m_UpdatePass);
  UpdateChildren(ExtraLayer, dt, m_UpdatePass);
}

void c_Map::UpdateDisappearing(float dt) {
  for (size_t i = 0; i < Disappearing.size();) {
    c_MapObject* object = Disappearing[i];
    object->Timer -= dt;
    object->setPositionY(object->getPositionY() - static_cast<float>(object->Rise));
    // CreatePickUpAnimation leaves its object hidden; it appears here, on the first frame that
    // moves it.
    object->setVisible(true);
    if (object->Timer <= 1.0f) {
      object->SetOpacity(std::max(0.0f, object->GetOpacity() - 0.015f));
      if (object->CountLabel) object->CountLabel->SetOpacity(object->GetOpacity());
    }
    if (object->Timer > 0) {
      ++i;
      continue;
    }
    // Ends the raised-arms pose that CreatePickUpAnimation gave the player for special or shown
    // objects.
    if (object->Shown || (object->Kind && object->Kind->Special)) Pose(Player, "Arret_Devant");
    // Read before the object leaves the tree, because its parent may hold the last reference.
    // EndTimeLoop waits until the list and the tree are both done with the object.
    const bool timeLoop = object->Spawn && object->Spawn->Id == kTimeLoopSpawn;
    Disappearing.erase(Disappearing.begin() + static_cast<long>(i));
    object->removeFromParent();
    if (timeLoop) EndTimeLoop();
  }
}

// Marks quests 225 to 230 as completed and reopens the listed ranges, both ends included. Without
// a record only the scene runs. The cutscene is set before the visitor is called, because
// CallVisitor calls Ready when it finds no place.
void c_Map::EndTimeLoop() {
  if (c_UserData* record = g_UserData) {
    for (int id = 225; id <= 230; ++id) record->SetCompletedQuest(id);
    const int open[][2] = {{231, 253}, {256, 275}, {277, 283}, {290, 291}};
    for (const auto& range : open) {
      for (int id = range[0]; id <= range[1]; ++id) record->ResetQuestCompleted(id);
    }
  }
  if (g_Game) g_Game->SetCutscene();
  Pose(Player, "Arret_Droit");
  Player->Facing = 1;
  CallVisitor();
}

// Returns the tile the visitor stands on, or null after telling the game it is ready, so that a
// scene waiting for the visitor does not hang. The four adjacent tiles come first, and the player
// is turned towards the one tried.
c_Tile* c_Map::CallVisitor() {
  if (!Player) {
    if (g_Game) g_Game->Ready();
    return nullptr;
  }
  // Already here (and not leaving): it comes again where it stands.
  if (VisitorTile && VisitorTile->LoadTempNPC()) return VisitorTile;
  const int px = Player->GridX, py = Player->GridY;
  const c_Tile* own = GetTile(px, py);
  static const int kStepX[] = {0, 1, 0, -1}, kStepY[] = {-1, 0, 1, 0};
  for (int side : {c_Player::Right, c_Player::Left, c_Player::Front, c_Player::Back}) {
    c_Tile* tile = GetTile(px + kStepX[side], py + kStepY[side]);
    if (!tile || !tile->CanTakeVisitor()) continue;
    // The player must be able to talk across the edge between them.
    if ((own && own->NoCross[side]) || tile->NoCross[(side + 2) % 4]) continue;
    if (side != Player->Facing) {
      Player->Facing = side;
      Player->SetAllImage((std::string("Arret_") + c_Player::DirectionWord(side)).c_str(), true);
    }
    if (tile->LoadTempNPC()) return tile;
  }
  // Walled in on all four sides: the nearest free tile farther out, row by row.
  for (int reach = 2; reach < Width + Height; ++reach) {
    for (int dy = -reach; dy <= reach; ++dy) {
      const int rest = reach - (dy < 0 ? -dy : dy);
      for (int dx : {rest, -rest}) {
        c_Tile* tile = GetTile(px + dx, py + dy);
        if (tile && tile->CanTakeVisitor() && tile->LoadTempNPC()) return tile;
        // With rest 0 both columns are the same tile, so one try is enough.
        if (rest == 0) break;
      }
    }
  }
  engine::logError("%s: no free tile for the visitor near (%d, %d); the scene ends without it", getName().c_str(), px,
                   py);
  if (g_Game) g_Game->Ready();
  return nullptr;
}

void c_Map::SendVisitorAway() {
  if (VisitorTile) VisitorTile->RemoveTempNPC();
}

// Moves each cloud by its speed per frame and turns it round once it has passed a bound of its
// group. Bounds are in tiles: at a pitch of 64, group 0 drifts between 3904 and 3968.
void c_Map::UpdateClouds() {
  const float pitch = static_cast<float>(g_TileSize * g_GlobalScaling);
  static const float kBounds[3][2] = {{61, 62}, {64, 64.5f}, {66, 67}};
  for (s_Cloud& cloud : Clouds) {
    const float x = cloud.Sprite->getPositionX() + cloud.Speed;
    cloud.Sprite->setPositionX(x);
    if (x < kBounds[cloud.Group][0] * pitch || x > kBounds[cloud.Group][1] * pitch) cloud.Speed = -cloud.Speed;
  }
}

void c_Map::UpdateExplosion(float dt) {
  if (!Explosion) return;
  ExplosionTimer -= dt;
  if (ExplosionTimer > 0) return;
  // The tile root holds the only reference kept by CreateExplosion, so the pointer has to be
  // cleared along with the removal.
  Explosion->removeFromParent();
  Explosion = nullptr;
  ExplosionTimer = 0;
}

void c_Map::UpdateEarthquake(float dt) {
  if (ShakeTimer == 0) return;
  const float t = ShakeTimer -= dt;
  // Two seconds into the quake the entrance is blown open. The condition doubles as the once-only
  // guard: when it is already set in the record, a later quake just shakes.
  if (t < 3.0f && g_UserData && !g_UserData->Condition[kEarthquakeCondition]) {
    g_UserData->SetCondition(kEarthquakeCondition);
    if (g_Sound) g_Sound->playSound("sound_explosion", 100);
    CreateExplosion(-3, -2, true);
    SetConditionsTiles(kEarthquakeCondition, -1);
  }
  if (LastShakeStep - t > 0.08f) {
    LastShakeStep = t;
    // The cast drops fractions: at scale 2 the strengths are 1, 2 and 3 pixels. The offset then
    // swaps between -a and a, starting with -a, at steps more than 0.08 seconds apart.
    const int a = static_cast<int>(ShakeAmplitude(t, g_GlobalScaling));
    ShakeOffset = ShakeOffset == -a ? a : -a;
  }
  if (t < 0) {
    ShakeOffset = 0;
    LastShakeStep = 0;
    ShakeTimer = 0;
    if (g_Game) g_Game->Ready();
  }
}

void c_Map::AddClouds() {
  if (getName() != "icekingdom" || !ExtraLayer || !Clouds.empty()) return;
  const int t = g_TileSize, s = g_GlobalScaling;
  const float pitch = static_cast<float>(t * s);
  const float startX[3] = {61 * pitch, 64 * pitch, 67 * pitch};
  for (int i = 0; i < 9; ++i) {
    const int group = i / 3;
    c_Sprite* sprite = new c_Sprite(group == 1 ? "sulfur_cloud2" : "sulfur_cloud1", 0, true);
    sprite->setGlobalZOrder(2.0f);
    sprite->setScale(3.0f * static_cast<float>(t * s) / 96.0f);
    // Three rows, one and a half tiles apart: with tiles of 32 they lie at 298, 346 and 394, times
    // the scale.
    const int y = (9 * t + (3 * t / 2) * (i % 3) + t / 3) * s;
    sprite->setPosition(startX[group], static_cast<float>(y));
    ExtraLayer->addChild(sprite);
    sprite->release();
    // Gives -0.5 to 0.5 pixels a frame. Values near zero are pushed out to 0.05 so that no cloud
    // stands still.
    float speed = static_cast<float>(lrand48() % 31) / 30.0f - 0.5f;
    if (speed >= 0 && speed < 0.05f) speed = 0.05f;
    if (speed < 0 && speed > -0.05f) speed = -0.05f;
    if (lrand48() % 2 == 0) speed = -speed;
    // The list keeps a plain pointer; after the release above, the layer owns the sprite.
    Clouds.push_back({sprite, speed, group});
  }
}

// Takes over an object, from a tile or freshly made, and hands it to UpdateDisappearing. The
// retain keeps it alive between its old parent and the second-layer root; after the final release
// the root owns it, and Disappearing only points to it.
void c_Map::CreatePickUpAnimation(int x, int y, c_MapObject* object, int count, bool show) {
  if (!object || !SecondLayerRoot) return;
  const int t = g_TileSize, s = g_GlobalScaling;
  const c_ObjectList* kind = object->Kind;
  const bool special = kind && kind->Special;
  object->retain();
  if (object->getParent()) object->removeFromParentAndCleanup(false);
  Disappearing.push_back(object);

  std::string frame = kind ? kind->GetIconResource() : "";
  if (kind && (special || show)) {
    // The larger "_oy" picture is used only if such a resource exists; otherwise the icon stays.
    const std::string raised = std::string(kind->Resource) + "_oy";
    if (g_Resources && g_Resources->FindResourceByName(raised.c_str())) frame = raised;
  }
  object->SetImage(frame.c_str(), false);

  if (count > 1) {
    c_InterfaceLabel* label = new c_InterfaceLabel("count", false);
    char text[24];
    std::snprintf(text, sizeof text, "X %i", count);
    label->SetFont("font_extra_small");
    label->setString(text);
    label->setScale(0.8f);
    label->setLineSpacing(-5);
    label->setWidth(100);
    label->setAlignment(engine::TextHAlignment::CENTER);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setColor(engine::Color3B(0, 0, 0));
    label->SetOpacity(1);
    label->setGlobalZOrder(0.45f);
    object->addChild(label);
    label->setPosition(44, 18);
    label->release();
    object->CountLabel = label;
  }

  object->setGlobalZOrder(0.45f);
  object->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  object->setScale(static_cast<float>(t * s * 2) / 96.0f);
  object->m_Positioned = false;
  SecondLayerRoot->addChild(object);
  // Starts half a tile above the tile's position: with a pitch of 64, tile (3, 4) gives (192,
  // 224).
  object->setPosition(static_cast<float>(x * t * s), static_cast<float>(y * t * s - t * s / 2));
  object->m_Duration = 5.0f;
  object->SetOpacity(1);
  object->Timer = 1.2f;
  object->setVisible(false);
  // Held up over the player instead, half as large again and for longer. With `show` it also stops
  // rising, and Shown makes UpdateDisappearing restore the pose for kinds that are not special.
  if (special || show) {
    object->setScale(static_cast<float>(t * s * 3) / 96.0f);
    object->setPosition(Player->PosX,
                        Player->PosY - static_cast<float>(s * t) - static_cast<float>(s * (t * 45 / 96)));
    object->Timer = 1.5f;
    Pose(Player, "Obtient_Devant");
    if (show) {
      object->Rise = 0;
      object->Shown = true;
    }
  }
  object->release();
}

void c_Map::PlayPickupAnimation(int objectId, int x, int y, int count) {
  c_ObjectList* kind = g_Game ? g_Game->GetObjectKind(objectId) : nullptr;
  if (!kind) return;
  c_MapObject* object = CreateNewObject(nullptr, kind);
  CreatePickUpAnimation(x, y, object, count, false);
  object->release();  // the second-layer root holds it now
}

// `dx` and `dy` count tiles from the player. One blast exists at a time, so a running one is
// removed first. At a pitch of 64 with the player on (10, 10), offsets -3 and -2 give x 448 and y
// 512 - 76 = 436.
void c_Map::CreateExplosion(int dx, int dy, bool entrance) {
  if (!TileRoot) return;
  const int pitch = g_TileSize * g_GlobalScaling;
  if (Explosion) Explosion->removeFromParent();
  Explosion = new c_Sprite(entrance ? "show_entrance" : "boom", 1.2f, false);
  Explosion->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  Explosion->setScale(static_cast<float>(pitch) / 96.0f);
  Explosion->setGlobalZOrder(4.0f);
  TileRoot->addChild(Explosion);
  Explosion->setPosition(static_cast<float>((dx + Player->GridX) * pitch),
                         static_cast<float>((dy + Player->GridY) * pitch - static_cast<int>(pitch * 1.2f)));
  Explosion->release();
  ExplosionTimer = 1.1f;
}

// Returns the object id of the catch, or -1 for nothing. The water type comes from the tile ahead,
// else from the first neighbour that has water; with no water at all only entries of type -1 can
// match.
int c_Map::FindFish() {
  const int facing = Player->Facing >= 0 && Player->Facing < 4 ? Player->Facing : 2;
  const long long px = Player->GridX, py = Player->GridY;
  auto water = [&](long long x, long long y) {
    const c_Tile* tile = x >= 0 && y >= 0 && x < Width && y < Height ? GetTile(static_cast<int>(x), static_cast<int>(y))
                                                                      : nullptr;
    return tile && tile->Block >= 2 ? tile->Block - 1 : -1;
  };
  int w = water(px + kStepX[facing], py + kStepY[facing]);
  // The neighbours right, left, below and above, in that order.
  const int around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (int i = 0; i < 4 && w == -1; ++i) w = water(px + around[i][0], py + around[i][1]);

  // The three lists run in parallel, so the shortest one sets how many entries are usable.
  const size_t entries = std::min({FishIds.size(), FishChances.size(), FishWaterTypes.size()});
  for (size_t i = 0; i < entries; ++i) {
    if (FishWaterTypes[i] != w && FishWaterTypes[i] != -1) continue;
    // Entries are rolled in order until one succeeds, so earlier ones weigh more: two matching
    // entries of 50 come up in 50 and 25 casts out of 100.
    if (lrand48() % 100 >= FishChances[i]) continue;
    const int id = FishIds[i];
    const c_ObjectList* kind = g_Game ? g_Game->GetObjectKind(id) : nullptr;
    // The id is checked here before it indexes Gathered below. An entry that fails a check lets
    // the next one have its roll.
    if (!kind || !g_UserData || id < 0 || id >= c_UserData::kObjectKinds) continue;
    if (kind->Max != -1 && g_UserData->Gathered[id] >= kind->Max) continue;
    if (id == 193 && g_UserData->Inventory[195] == c_UserData::kNeverOwned) continue;
    return id;
  }
  return -1;
}
