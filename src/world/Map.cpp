// Building a map from its file: the map information, the grid, the second layer, the
// condition tiles, the transitions and the NPCs, in that order.

#include "world/Map.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Quillmoor.h"
#include "content/NPC.h"
#include "content/ObjectList.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "monsters/MapMonster.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/MapObject.h"
#include "world/Tile.h"

namespace {

bool Has(const xml_node* node, const char* name) { return Attribute(node, name) != nullptr; }

// The fallback is used only when the attribute is missing, so callers can tell "not given" (-1 for
// conditions and objects) from a written 0.
int IntOf(const xml_node* node, const char* name, int absent = 0) {
  if (!Has(node, name)) return absent;
  int value = 0;
  Attribute(node, name, &value);
  return value;
}

std::string TextOf(const xml_node* node, const char* name) {
  const char* text = Attribute(node, name);
  // Texts of the map information are kept to their 100-byte fields.
  return text ? std::string(text).substr(0, 99) : std::string();
}

// A plain node of the map's drawing tree.
c_Sprite* MakeLayer() {
  c_Sprite* layer = new c_Sprite();
  layer->setAnchorPoint(engine::Vec2(0, 0));
  layer->setPosition(0, 0);
  return layer;
}

// The block value is a signed byte: anything beyond reads as plain blocked.
signed char BlockValue(int block) { return static_cast<signed char>(block < 0 || block > 127 ? 1 : block); }

signed char BlockOf(const xml_node* node) { return BlockValue(IntOf(node, "block")); }

// The game's integer reading (leading blanks, a sign, digits, anything else ends it; 0
// when absent), held to the int range; written out because a map has thousands of tiles.
int ReadInt(const char* text) {
  // A missing attribute arrives as null and reads as 0, which lets callers pass a lookup result
  // straight in.
  if (!text) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t number = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    number = number * 10 + (*text - '0');
    // Held one above the largest int, because that is the magnitude of the smallest one:
    // "-2147483648" must survive until the sign is applied. Holding it on each digit also keeps a
    // very long number from overflowing the 64-bit value.
    if (number > 2147483648LL) number = 2147483648LL;
  }
  if (negative) number = -number;
  // Only a positive number can still be one too large here; 2147483648 becomes 2147483647.
  if (number > 2147483647LL) number = 2147483647LL;
  return static_cast<int>(number);
}

// The attributes a grid tile may carry, found in one walk over the element (the first
// of each name counts, as with the game's attribute readers).
struct s_TileAttributes {
  enum Key {
    Name, Block, NoMonster, DoT, DoTAnimation, AcceptCondition, Fire, RockCrusher, NoCrossEast, NoCrossWest,
    NoCrossNorth, NoCrossSouth, Sleep, Seed, BoxLeft, BoxRight, BoxTop, BoxBottom, Light, Count
  };
  // Only the entries whose bit is set in Found are written (a map has thousands of tiles).
  const char* Values[Count];
  // One bit for each key. The 19 keys fit in 32 bits; an enum grown past 32 keys would need a
  // wider mask, here and in the shifts.
  uint32_t Found = 0;
  size_t NameSize = 0;

  void Read(const xml_node* node) {
    for (const rapidxml::xml_attribute<char>* a = node->first_attribute(); a; a = a->next_attribute()) {
      const int key = KeyOf(a->name(), a->name_size());
      // Count is tested first, since it is no valid index into Values. A key whose bit is already
      // set is skipped, which makes the first attribute of a name win.
      if (key == Count || (Found & (1u << key))) continue;
      Values[key] = a->value();
      if (key == Name) NameSize = a->value_size();
      Found |= 1u << key;
    }
  }

  // The key an attribute name stands for, or Count for any other name.
  static int KeyOf(const char* n, size_t size) {
    // Compares exactly `size` bytes, so a name may only be tested under the case of its own
    // length. A new attribute name must go under its length or it will never match.
    auto is = [&](const char* name) { return std::memcmp(n, name, size) == 0; };
    switch (size) {
      case 3:
        if (n[0] == 'D') return is("DoT") ? DoT : Count;
        if (n[0] != 'b' || n[1] != 'b') return Count;
        return n[2] == 'L' ? BoxLeft : n[2] == 'R' ? BoxRight : n[2] == 'T' ? BoxTop : n[2] == 'B' ? BoxBottom : Count;
      case 4:
        return is("name") ? Name : is("Fire") ? Fire : is("seed") ? Seed : Count;
      case 5:
        return is("block") ? Block : is("Sleep") ? Sleep : is("Light") ? Light : Count;
      case 9:
        return is("nomonster") ? NoMonster : Count;
      case 11:
        return is("nocrosseast") ? NoCrossEast : is("nocrosswest") ? NoCrossWest : is("RockCrusher") ? RockCrusher : Count;
      case 12:
        return is("nocrossnorth") ? NoCrossNorth : is("nocrosssouth") ? NoCrossSouth : is("DoTAnimation") ? DoTAnimation
                                                                                                        : Count;
      case 15:
        return is("AcceptCondition") ? AcceptCondition : Count;
      default:
        return Count;
    }
  }
  // Values is left uninitialised, so it must be read through here: an entry whose bit is not set
  // holds no meaningful pointer.
  const char* Get(Key key) const { return Has(key) ? Values[key] : nullptr; }
  bool Has(Key key) const { return (Found & (1u << key)) != 0; }
  int Int(Key key) const { return ReadInt(Get(key)); }
};

// The condition tiles' counterpart of the DoT step in ReadTiles, working on the XML node directly.
// An absent or zero DoT leaves the tile untouched, even if an animation is named. An animation
// number 3 gives the name "dot_3".
void ReadDoT(c_Tile* tile, const xml_node* node) {
  const int dot = IntOf(node, "DoT");
  if (dot == 0) return;
  if (Has(node, "DoTAnimation")) {
    char name[32];
    std::snprintf(name, sizeof name, "dot_%i", IntOf(node, "DoTAnimation"));
    tile->SetDoT(true, dot, name);
  } else {
    tile->SetDoT(true, dot, nullptr);
  }
}

// The left edge decides whether there is a box at all; with bbL present, any other missing edge
// reads as 0.
void ReadBox(c_Tile* tile, const xml_node* node) {
  if (!Has(node, "bbL")) return;
  tile->SetBoundingBox(TileBoundingBox(true, IntOf(node, "bbL"), IntOf(node, "bbR"), IntOf(node, "bbT"),
                                       IntOf(node, "bbB"), g_TileSize, g_GlobalScaling));
}

}  // namespace

std::string TilePicture(const char* name) {
  if (!name) return std::string();
  // A single leading 't' is dropped: "t133" gives "133", and "133" stays as it is.
  return name[0] == 't' ? std::string(name + 1) : std::string(name);
}

c_Map::c_Map(const char* name) : c_Scene(name) {
  // The player is made with the map and belongs to it; the back pointer to the map holds no
  // reference, so the two do not keep each other alive.
  Player = new c_Player();
  Player->Map = this;
}

// Each list holds the reference its tiles and monsters were created with, so one release per entry
// is due here, apart from those the drawing tree holds. MapRoot and TileRoot are absent because
// init gave up their references once they had a parent.
c_Map::~c_Map() {
  for (c_Tile* tile : Grid) tile->release();
  for (c_Tile* tile : SecondLayer) tile->release();
  for (c_Tile* tile : ConditionTiles) tile->release();
  for (c_MapMonster* monster : Monsters) monster->release();
  for (c_Sprite* layer : {SecondLayerRoot, ExtraLayer, EffectLayer}) {
    if (layer) layer->release();
  }
  // Another map's init may already have made its own player and itself current, so the globals are
  // cleared only while they still point at this map.
  if (g_Player == Player) g_Player = nullptr;
  Player->release();
  if (g_Game && g_Game->LiveMap == this) g_Game->LiveMap = nullptr;
}

// Sets the tile's cell, position, scale and picture in one place. The tile is anchored at its
// centre, so the position is the centre of the cell: with tile size 96 and scaling 1, cell (2, 3)
// is put at (192, 288). A null picture leaves the choice of frame to the caller. It adds the tile
// to no list and no parent.
void c_Map::PlaceTile(c_Tile* tile, int x, int y, int scale, float duration, const char* picture) {
  const int pitch = g_TileSize * g_GlobalScaling;
  tile->Map = this;
  tile->GridX = x;
  tile->GridY = y;
  tile->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  // In floating point: a cell named far outside the grid must not overflow the product.
  tile->setPosition(static_cast<float>(x) * static_cast<float>(pitch), static_cast<float>(y) * static_cast<float>(pitch));
  tile->setScale(static_cast<float>(scale));
  tile->m_Duration = duration;
  if (picture) tile->ShowFrame(picture, duration);
}

void c_Map::CheckZoneTutorials() {
  if (!g_Game) return;
  g_Game->CheckForTutorial(6, 0, 0, getName().c_str());
  g_Game->CheckForTutorial(17, 0, 0, nullptr);
}

// Order matters here: the player's position comes first, then the layers, the grid, and what
// refers to grid cells. It returns true even when the file is missing or refused, which leaves a
// map without tiles but with its layers and background in place.
bool c_Map::init() {
  g_Player = Player;
  // The saved position must be in place before ReadTiles, which hides tiles by their distance from
  // the player's cell.
  if (g_UserData) {
    Player->SetPlayerPosX(g_UserData->PlayerX);
    Player->SetPlayerPosY(g_UserData->PlayerY);
  }
  if (g_Game) g_Game->LiveMap = this;

  const std::string& name = getName();
  std::string path = "scenes/maps/" + name + ".data";
  // The map name comes from the save and from other maps' transitions: it only ever
  // names a file inside the maps folder.
  const bool plain = c_UserData::IsPlainMapName(name.c_str());
  if (!plain) engine::logError("map \"%s\": not a plain map name; the map is left empty", name.c_str());
  // Owns the parsed file for the whole of init: root and the nodes and texts below it are used by
  // all the reading steps, so it must not be let go earlier.
  std::unique_ptr<c_DataFile> read;
  if (plain) read = std::make_unique<c_DataFile>(path.c_str());
  xml_node* root = read ? read->Root() : nullptr;
  if (plain && !root) engine::logError("%s: no \"root\" element; the map has no tiles", path.c_str());
  if (root) {
    Init(root);
  } else {
    setContentSize(engine::Director::getInstance()->getWinSize());
  }

  MapRoot = MakeLayer();
  addChild(MapRoot);
  // The parent now holds the layer, so the creating reference is given up; the pointer stays
  // usable as long as the parent keeps the child.
  MapRoot->release();
  TileRoot = MakeLayer();
  MapRoot->addChild(TileRoot);
  TileRoot->release();
  // This layer and ExtraLayer stay outside the tree until AddSecondLayer is called, so the map
  // keeps their references. They must exist before the readers run, because ReadSecondLayer and
  // ReadNPCs add tiles to SecondLayerRoot.
  SecondLayerRoot = MakeLayer();
  SecondLayerRoot->setGlobalZOrder(0.4f);
  ExtraLayer = MakeLayer();
  VolumeDay = VolumeNight = 0;
  // Set before ReadMapInfo, which overwrites the id only when the file gives one; -1 means the map
  // has no place in the discovery table.
  MapId = -1;
  ColorR = ColorG = ColorB = 0;
  MinimapCropL = MinimapCropR = MinimapCropB = MinimapCropT = 0;
  HasMinimapCrop = false;

  if (root) {
    const char* f = path.c_str();
    xml_node* info = root->first_node("MapInfo");
    if (info) ReadMapInfo(info, f);
    // The grid comes before everything that names a cell: the second layer, conditions,
    // transitions and NPCs are all checked against Width and Height, which this call sets.
    ReadTiles(root->first_node("tiles"), f);
    if (xml_node* layer = root->first_node("layer2")) ReadSecondLayer(layer, f);
    if (info) {
      if (xml_node* crop = info->first_node("MinimapCrop")) {
        MinimapCropT = IntOf(crop, "T");
        MinimapCropR = IntOf(crop, "R");
        MinimapCropB = IntOf(crop, "B");
        MinimapCropL = IntOf(crop, "L");
        MinimapIcon = TextOf(crop, "Icon");
        HasMinimapCrop = true;
      }
    }
    if (xml_node* conditions = root->first_node("conditions")) ReadConditions(conditions, f);
    SetConditionsTiles(-1, -1);
    if (xml_node* transitions = root->first_node("transitions")) ReadTransitions(transitions, f);
    if (xml_node* npcs = root->first_node("NPCs")) ReadNPCs(npcs, f);
  }

  ReloadTiles();
  EffectLayer = MakeLayer();
  MapRoot->addChild(EffectLayer);

  // A map built while the world is not shown (the saved map, during loading) keeps its
  // zone tutorials until the gameplay scene comes in front (c_Game::SetActive).
  if (g_Game && g_Game->IsActive()) CheckZoneTutorials();

  // The saved tile is checked now that the grid exists: a broken one starts the player
  // on the map's respawn point.
  if (g_UserData) Player->PlaceOnSavedTile();

  if (name == "dinocave1" && g_UserData) {
    const uint16_t held = g_UserData->Inventory[80];
    // kNeverOwned is a marker and not a count, so it is ruled out separately from the test for at
    // least one item. The replacement is made on the finished grid, and only while condition 32 is
    // not set.
    if (held != c_UserData::kNeverOwned && held >= 1 && !g_UserData->Condition[32]) ReplaceTile(23, 25, "2522");
  }

  Background = engine::LayerColor::create(engine::Color4B(static_cast<uint8_t>(ColorR), static_cast<uint8_t>(ColorG),
                                                          static_cast<uint8_t>(ColorB), 255));
  // Added last, but the order -10 puts it behind MapRoot, which has the default order.
  addChild(Background, -10);
  return true;
}

void c_Map::ReadMapInfo(xml_node* info, const char* file) {
  if (Has(info, "id")) MapId = IntOf(info, "id");
  // -1 passes without a log line because it is the regular value for a map outside the table; any
  // other value out of range is logged and turned into it.
  if (MapId < -1 || MapId >= c_UserData::kMaps) {
    engine::logError("%s: MapInfo: id %d is outside 0 to %d; the map is not in the discovery table", file, MapId,
                     c_UserData::kMaps - 1);
    MapId = -1;
  }
  VolumeDay = IntOf(info, "VolumeDay");
  VolumeNight = IntOf(info, "VolumeNight");
  // A respawn point is a cell of some map: anything beyond the largest map reads as 0.
  auto cell = [&](const char* key) {
    const int value = IntOf(info, key);
    if (value >= 0 && value < kMaxSide) return value;
    engine::logError("%s: MapInfo: %s %d is outside 0 to %d; read as 0", file, key, value, kMaxSide - 1);
    return 0;
  };
  RespawnX = cell("RespawnX");
  RespawnY = cell("RespawnY");
  LightRespawnX = cell("LightRespawnX");
  LightRespawnY = cell("LightRespawnY");
  // Holds the value to one byte, since init casts the colours to uint8_t: 300 becomes 255 here,
  // where the cast alone would give 44.
  auto colour = [&](const char* key) {
    const int value = IntOf(info, key);
    if (value < 0 || value > 255) engine::logError("%s: MapInfo: %s %d is outside 0 to 255", file, key, value);
    return value < 0 ? 0 : value > 255 ? 255 : value;
  };
  const int shade = IntOf(info, "Shade");
  if (shade < 0 || shade > 100) engine::logError("%s: MapInfo: Shade %d is outside 0 to 100", file, shade);
  Shade = shade < 0 ? 0 : shade > 100 ? 100 : shade;
  ColorR = colour("ColorR");
  ColorG = colour("ColorG");
  ColorB = colour("ColorB");
  if (Has(info, "MusicDay")) MusicDay = TextOf(info, "MusicDay");
  if (Has(info, "MusicNight")) MusicNight = TextOf(info, "MusicNight");
  if (Has(info, "LightRespawnMap")) LightRespawnMap = TextOf(info, "LightRespawnMap");
  if (Has(info, "RespawnMap")) {
    RespawnMap = TextOf(info, "RespawnMap");
  } else {
    engine::logError("%s: MapInfo has no RespawnMap", file);
  }
  const char* type = Attribute(info, "Type");
  // The fallback for a missing or unknown Type; the branches below change it only for the other
  // three kinds.
  MapType = Outside;
  if (!type) {
    engine::logError("%s: MapInfo has no Type", file);
  } else if (std::strcmp(type, "Cave") == 0) {
    MapType = Cave;
  } else if (std::strcmp(type, "Inside") == 0) {
    MapType = Inside;
  } else if (std::strcmp(type, "OutsideNoMap") == 0) {
    MapType = OutsideNoMap;
  } else if (std::strcmp(type, "Outside") != 0) {
    engine::logError("%s: MapInfo: unknown Type \"%s\"; read as Outside", file, type);
  }
  InitFishDrops(info);
}

// Fills three parallel lists: the same index in each describes one entry. A missing attribute is
// stored as 0, so the lists keep equal lengths.
void c_Map::InitFishDrops(xml_node* mapInfo) {
  if (!mapInfo) return;
  for (xml_node* fish = mapInfo->first_node("fish"); fish; fish = fish->next_sibling()) {
    FishIds.push_back(IntOf(fish, "id"));
    FishChances.push_back(IntOf(fish, "chance"));
    FishWaterTypes.push_back(IntOf(fish, "WaterType"));
  }
}

void c_Map::ReadTiles(xml_node* tiles, const char* file) {
  if (!tiles) {
    engine::logError("%s: no \"tiles\" element; the map has no tiles", file);
    return;
  }
  const int sizeX = IntOf(tiles, "sizeX"), sizeY = IntOf(tiles, "sizeY");
  if (sizeX <= 0 || sizeY <= 0) {
    engine::logError("%s: tiles: size %d x %d; the map has no tiles", file, sizeX, sizeY);
    return;
  }
  if (sizeX > kMaxSide || sizeY > kMaxSide) {
    engine::logError("%s: tiles: size %d x %d is beyond %d x %d; only that much of it is built", file, sizeX, sizeY,
                     kMaxSide, kMaxSide);
  }
  Width = sizeX < kMaxSide ? sizeX : kMaxSide;
  Height = sizeY < kMaxSide ? sizeY : kMaxSide;
  // Null marks a cell not yet filled; the loop at the end of this method relies on it to find the
  // cells the file left out.
  Grid.assign(static_cast<size_t>(Width) * Height, nullptr);

  const int t = g_TileSize, s = g_GlobalScaling;
  // The scale is a whole number, as if pictures were 32 units wide: tile size 96 with scaling 1
  // gives 3. The division drops any remainder.
  const int scale = t * s / 32;
  const bool ship = getName() == "ship" && g_UserData && g_UserData->Condition[126];
  const int px = Player->GridX, py = Player->GridY;
  // Multiplied in 64 bits because the sizes are the file's own, not yet held to kMaxSide: 70000 x
  // 70000 is 4900000000, too much for an int.
  const int64_t expected = static_cast<int64_t>(sizeX) * sizeY;
  int64_t index = 0;
  for (xml_node* node = tiles->first_node(); node; node = node->next_sibling(), ++index) {
    // Surplus elements are skipped but still counted, so that the log below can give the true
    // number.
    if (index >= expected) continue;
    // Tiles are listed row by row in the file's own width, so the cell comes from sizeX and not
    // from the held Width. In a map 10 wide, element 23 is cell (3, 2). Using Width would shift
    // every row of a map that is too wide.
    const int x = static_cast<int>(index % sizeX), y = static_cast<int>(index / sizeX);
    if (x >= Width || y >= Height) continue;
    // One pass over the element's attributes: a map has thousands of tiles.
    s_TileAttributes a;
    a.Read(node);
    c_Tile* tile = new c_Tile();
    if (a.Has(s_TileAttributes::Name)) tile->setName(std::string(a.Get(s_TileAttributes::Name), a.NameSize));
    // The grid keeps the reference from new, which the destructor releases; adding the tile to
    // TileRoot below does not replace it.
    Grid[x + static_cast<size_t>(y) * Width] = tile;
    tile->Block = BlockValue(a.Int(s_TileAttributes::Block));
    tile->NoMonster = a.Int(s_TileAttributes::NoMonster) != 0;
    if (const int dot = a.Int(s_TileAttributes::DoT)) {
      if (a.Has(s_TileAttributes::DoTAnimation)) {
        char animation[32];
        std::snprintf(animation, sizeof animation, "dot_%i", a.Int(s_TileAttributes::DoTAnimation));
        tile->SetDoT(true, dot, animation);
      } else {
        tile->SetDoT(true, dot, nullptr);
      }
    }
    if (a.Has(s_TileAttributes::AcceptCondition)) {
      tile->AcceptCondition = static_cast<short>(a.Int(s_TileAttributes::AcceptCondition));
    }
    tile->Fire = a.Has(s_TileAttributes::Fire);
    tile->RockCrusher = a.Has(s_TileAttributes::RockCrusher);
    // NoCross is indexed clockwise from north: 0 north, 1 east, 2 south, 3 west. The presence of
    // the attribute is what counts, so even a value of "0" sets the flag.
    tile->NoCross[1] = a.Has(s_TileAttributes::NoCrossEast);
    tile->NoCross[3] = a.Has(s_TileAttributes::NoCrossWest);
    tile->NoCross[0] = a.Has(s_TileAttributes::NoCrossNorth);
    tile->NoCross[2] = a.Has(s_TileAttributes::NoCrossSouth);
    tile->Sleep = a.Has(s_TileAttributes::Sleep);
    if (a.Has(s_TileAttributes::Seed)) {
      const int id = a.Int(s_TileAttributes::Seed);
      c_SeedList* seed = g_Game ? g_Game->FindSeed(id) : nullptr;
      if (seed) {
        tile->SetSeed(seed);
      } else {
        engine::logError("%s: tile (%d, %d): seed %d does not exist", file, x, y, id);
      }
    }
    const char* picture = tile->GetTile().c_str();
    // The same rule as TilePicture, applied without building a string for each tile.
    if (picture[0] == 't') ++picture;
    // On the map "ship", once condition 126 is set, tiles named "3559" or "t3559" show picture
    // 133. Only the picture differs; the tile keeps its name.
    const bool repaired = ship && std::strcmp(picture, "3559") == 0;
    // Out of view from the start (the visible window follows the player).
    if (std::abs(x - px) > 9 || std::abs(y - py) > 7) tile->setVisible(false);
    PlaceTile(tile, x, y, scale, 0.7f, repaired ? "133" : nullptr);
    if (!repaired) tile->ShowNamePicture(0.7f);
    if (a.Has(s_TileAttributes::BoxLeft)) {
      tile->SetBoundingBox(TileBoundingBox(true, a.Int(s_TileAttributes::BoxLeft), a.Int(s_TileAttributes::BoxRight),
                                           a.Int(s_TileAttributes::BoxTop), a.Int(s_TileAttributes::BoxBottom),
                                           g_TileSize, g_GlobalScaling));
    }
    tile->setTag(c_Tile::kGroundTag);
    TileRoot->addChild(tile);
    if (a.Has(s_TileAttributes::Light)) AddLight(tile, a.Int(s_TileAttributes::Light), file);
  }
  if (index < expected) {
    engine::logError("%s: tiles: %lld tile elements for a %d x %d map; the missing tiles are blocked", file,
                     static_cast<long long>(index), sizeX, sizeY);
  } else if (index > expected) {
    engine::logError("%s: tiles: %lld tile elements for a %d x %d map; the extra ones are left out", file,
                     static_cast<long long>(index), sizeX, sizeY);
  }
  // Every grid cell holds a tile; a cell the file left out is a wall with no picture.
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      c_Tile*& cell = Grid[x + static_cast<size_t>(y) * Width];
      if (cell) continue;
      cell = new c_Tile();
      cell->Block = 1;
      PlaceTile(cell, x, y, scale, 0.7f, nullptr);
      cell->setTag(c_Tile::kGroundTag);
      TileRoot->addChild(cell);
    }
  }
}

void c_Map::ReadSecondLayer(xml_node* layer, const char* file) {
  const int scale = g_TileSize * g_GlobalScaling / 32;
  for (xml_node* node = layer->first_node(); node; node = node->next_sibling()) {
    // One pass over the attributes, as for the grid (the first of each name counts).
    const char *name = nullptr, *posX = nullptr, *posY = nullptr, *light = nullptr;
    bool fullTop = false;
    for (const rapidxml::xml_attribute<char>* a = node->first_attribute(); a; a = a->next_attribute()) {
      const char* n = a->name();
      const size_t size = a->name_size();
      if (size == 4 && !name && std::memcmp(n, "name", 4) == 0) name = a->value();
      if (size == 4 && !posX && std::memcmp(n, "posX", 4) == 0) posX = a->value();
      if (size == 4 && !posY && std::memcmp(n, "posY", 4) == 0) posY = a->value();
      if (size == 7 && std::memcmp(n, "fulltop", 7) == 0) fullTop = true;
      if (size == 5 && !light && std::memcmp(n, "Light", 5) == 0) light = a->value();
    }
    // A missing position reads as 0, so a tile without posX lands in column 0 and is not left out.
    const int x = ReadInt(posX), y = ReadInt(posY);
    if (!IsInGrid(x, y)) {
      engine::logError("%s: second-layer tile \"%s\" at (%d, %d) is outside the %d x %d grid; it is left out", file,
                       name ? name : "", x, y, Width, Height);
      continue;
    }
    c_Tile* tile = new c_Tile(name);
    // Shown by the visible window once the map is built.
    tile->setVisible(false);
    PlaceTile(tile, x, y, scale, 0.7f, nullptr);
    tile->ShowNamePicture(0.7f);
    tile->Block = 0;
    // A "fulltop" tile is lifted to 1.0, above the 0.4 of the rest of the second layer and the
    // 0.39 of the NPCs' upper halves.
    tile->setGlobalZOrder(fullTop ? 1.0f : 0.4f);
    AddSecondLayerTile(tile, false);
    if (light) AddLight(tile, ReadInt(light), file);
  }
}

// These tiles are prepared but given no parent here; ConditionTiles holds their only list
// reference until the destructor. A tile outside the grid is logged yet still stored, so the list
// matches the file's elements one for one.
void c_Map::ReadConditions(xml_node* conditions, const char* file) {
  const int scale = g_TileSize * g_GlobalScaling / 32;
  for (xml_node* node = conditions->first_node(); node; node = node->next_sibling()) {
    c_Tile* tile = new c_Tile(Attribute(node, "name"));
    const int x = IntOf(node, "posX"), y = IntOf(node, "posY");
    if (!IsInGrid(x, y)) {
      engine::logError("%s: condition tile \"%s\" at (%d, %d) is outside the %d x %d grid; it is never applied", file,
                       tile->GetTile().c_str(), x, y, Width, Height);
    }
    tile->Block = BlockOf(node);
    // -1 stands for "no object asked for", and likewise for the condition below, because 0 may be
    // a real number in the file.
    tile->WantedObject = static_cast<short>(IntOf(node, "object", -1));
    tile->Condition = static_cast<short>(IntOf(node, "condition", -1));
    tile->Sleep = Has(node, "Sleep");
    tile->NoMonster = IntOf(node, "nomonster") != 0;
    tile->SecondLayer = Has(node, "layer2");
    tile->UpperFloorOnly = Has(node, "level2");
    tile->LowerFloorOnly = Has(node, "level1");
    tile->Button = Has(node, "Button");
    if (Has(node, "AcceptCondition")) tile->AcceptCondition = static_cast<short>(IntOf(node, "AcceptCondition"));
    tile->Fire = Has(node, "Fire");
    tile->RockCrusher = Has(node, "RockCrusher");
    if (Has(node, "GiveItem")) {
      tile->GiveItem = IntOf(node, "GiveItem");
      tile->GiveAmount = IntOf(node, "Amount");
    }
    ReadDoT(tile, node);
    ReadBox(tile, node);
    // The light is only noted with its tile, not lit here as it is for grid tiles. A value of 0
    // counts as no light.
    if (const int light = IntOf(node, "Light")) ConditionLights.emplace_back(tile, light);
    PlaceTile(tile, x, y, scale, 0.7f, TilePicture(tile->GetTile().c_str()).c_str());
    if (tile->SecondLayer) tile->setGlobalZOrder(0.4f);
    // Comes after the layer2 order so that "fulltop" wins when an element carries both.
    if (Has(node, "fulltop")) tile->setGlobalZOrder(1.0f);
    ConditionTiles.push_back(tile);
  }
}

void c_Map::ReadTransitions(xml_node* transitions, const char* file) {
  for (xml_node* node = transitions->first_node("transition"); node; node = node->next_sibling()) {
    const int x = IntOf(node, "x"), y = IntOf(node, "y");
    // The transition is stored on the grid tile itself, so the grid must be built first; null
    // means the cell is outside it.
    c_Tile* tile = GetTile(x, y);
    if (!tile) {
      engine::logError("%s: transition at (%d, %d) is outside the %d x %d grid; it is left out", file, x, y, Width,
                       Height);
      continue;
    }
    const int toX = IntOf(node, "leadToX"), toY = IntOf(node, "leadToY");
    // The target map is not loaded, so its real size is unknown here; the target is only held to
    // the largest size a map may have.
    if (toX < 0 || toY < 0 || toX >= kMaxSide || toY >= kMaxSide) {
      engine::logError("%s: transition at (%d, %d) leads to (%d, %d), outside any map; it is left out", file, x, y, toX,
                       toY);
      continue;
    }
    tile->SetTransition(Attribute(node, "name"), toX, toY,
                        IntOf(node, "condition", -1), Has(node, "TowardCave"), Has(node, "TowardUpperLevel"));
  }
}

// Each NPC is drawn in two halves: the bottom is a child of its ground tile, the top a
// second-layer tile of its own. The cell is blocked and keeps a pointer to the NPC, which comes
// from g_Game; without a game every NPC is logged and left out.
void c_Map::ReadNPCs(xml_node* npcs, const char* file) {
  const int t = g_TileSize, s = g_GlobalScaling;
  const bool big = t == 96;
  for (xml_node* node = npcs->first_node("NPC"); node; node = node->next_sibling()) {
    const int x = IntOf(node, "x"), y = IntOf(node, "y"), id = IntOf(node, "id");
    c_Tile* tile = GetTile(x, y);
    if (!tile) {
      engine::logError("%s: NPC %d at (%d, %d) is outside the %d x %d grid; it is left out", file, id, x, y, Width,
                       Height);
      continue;
    }
    c_NPC* npc = g_Game ? g_Game->GetNPC(id) : nullptr;
    if (!npc) {
      engine::logError("%s: NPC %d at (%d, %d) does not exist; it is left out", file, id, x, y);
      continue;
    }
    tile->Block = 1;
    tile->NPC = npc;
    const std::string base = npc->Resource;
    const std::string suffix = big ? "" : "_small";
    // When two NPCs name the same cell the later one takes over, so the earlier bottom half has to
    // leave the tile first.
    if (tile->NPCBottom) tile->NPCBottom->removeFromParent();
    tile->NPCBottom = new c_Sprite((base + "_B" + suffix).c_str(), 0.7f, true);
    tile->NPCBottom->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tile->NPCBottom->setPosition(16, big ? 10.0f : 15.0f);
    // Undoes the tile's own scale, which the child inherits: at tile size 96 and scaling 1 the
    // tile is scaled by 3 and the child by 32/96, giving 1. The top half has no scaled parent tile
    // and gets the plain scaling, so the halves match in size.
    tile->NPCBottom->setScale(32.0f / static_cast<float>(t));
    tile->addChild(tile->NPCBottom);
    tile->NPCBottom->release();

    c_Tile* top = new c_Tile();
    PlaceTile(top, x, y - 1, s, 0.7f, (base + "_T" + suffix).c_str());
    top->Block = 0;
    // Replaces the position PlaceTile gave, since the top overlaps the bottom by less than a full
    // cell. At tile size 96 and scaling 1, cell (5, 4) gives (480, 384 - 82) = (480, 302), where
    // the row above would be at 288.
    top->setPosition(static_cast<float>(x * t * s), static_cast<float>(y * t * s - (big ? 82 : 66) * s));
    top->setGlobalZOrder(0.39f);
    AddSecondLayerTile(top, false);
    tile->SetDialogBubble();
  }
}

// The list takes over the caller's reference and the destructor releases it, so the caller must
// not release the tile. `front` changes the place in the list only; the tile is added to the layer
// the same way in both cases.
void c_Map::AddSecondLayerTile(c_Tile* tile, bool front) {
  tile->Map = this;
  if (front) {
    SecondLayer.insert(SecondLayer.begin(), tile);
  } else {
    SecondLayer.push_back(tile);
  }
  SecondLayerRoot->addChild(tile);
}

namespace {

// Does nothing for a missing sprite or one that already has a parent, so the Add methods below can
// be called again without adding a sprite twice.
void AddToRoot(c_Sprite* root, engine::Node* sprite) {
  if (root && sprite && !sprite->getParent()) root->addChild(sprite);
}

}  // namespace

void c_Map::AddBoat() { AddToRoot(MapRoot, Player->Boat); }

// The camera is centred here, after the player's lower part has been put on the map.
void c_Map::AddBottomPlayer() {
  AddToRoot(MapRoot, Player->BottomRoot);
  CenterCamera();
}

void c_Map::AddFishSprite() { AddToRoot(MapRoot, Player->FishSprite); }

void c_Map::AddTopPlayer() { AddToRoot(MapRoot, Player->TopRoot); }

// Puts the two layers that init left without a parent into the tree. The parent checks make a
// repeated call harmless for them.
void c_Map::AddSecondLayer() {
  if (SecondLayerRoot && !SecondLayerRoot->getParent()) MapRoot->addChild(SecondLayerRoot);
  if (ExtraLayer && !ExtraLayer->getParent()) MapRoot->addChild(ExtraLayer);
  AddClouds();
}

// Cells are stored row by row: in a map 10 wide, (3, 2) is entry 23. Callers must be ready for
// null, which is the answer for any position outside the grid.
c_Tile* c_Map::GetTile(int x, int y) const {
  if (!IsInGrid(x, y)) return nullptr;
  return Grid[x + static_cast<size_t>(y) * Width];
}

// With a Width or Height of 0, as in a map without tiles, no position passes, so GetTile never
// touches an empty Grid.
bool c_Map::IsInGrid(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
