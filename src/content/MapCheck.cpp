#include "content/MapCheck.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/DataFile.h"
#include "app/Quillmoor.h"
#include "content/ContentXml.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrame.h"
#include "world/Map.h"
#include "world/MapCheck.h"

using namespace content;

namespace {

struct s_MapTransition {
  int x = 0, y = 0, toX = 0, toY = 0;
  std::string target;
  bool towardCave = false;
  bool oneWay = false;  // "OneWay": a way out that is meant to have no way back (out of the void)
};

struct s_MapFile {
  std::string name, file;
  std::string type, respawnMap, lightMap;
  int respawnX = 0, respawnY = 0, lightX = 0, lightY = 0;
  bool hasLight = false;
  int id = -1;
  int width = 0, height = 0;
  std::vector<std::string> tiles;  // grid names, row-major
  std::vector<int> blocks;
  std::vector<std::pair<int, int>> lights;  // (cell, "Light") of the grid and the second layer
  std::vector<s_MapTransition> transitions;
  std::map<int, int> npcs;  // cell -> NPC id
  std::set<int> fishWaters;  // water types the fish list serves (-1 any)

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // Meaningful only for a tile that is Inside. On a map 40 wide, (50, 20) gives 850, which is also
  // the cell of (10, 21), so a column too far right would silently land in the next row.
  int Cell(int x, int y) const { return y * width + x; }
  bool HasTransition(int x, int y) const {
    return std::any_of(transitions.begin(), transitions.end(), [&](const s_MapTransition& t) { return t.x == x && t.y == y; });
  }
  // The player may stand here: free or walkable water, nobody standing on it.
  bool Walkable(int x, int y) const {
    if (!Inside(x, y)) return false;
    int block = blocks[Cell(x, y)];
    // Block 0 is free ground and 8 upwards is walkable water; 1 to 7 stop the player, and so does
    // a negative value.
    return (block == 0 || block >= 8) && !npcs.count(Cell(x, y));
  }
  // Starts at 2 and has no upper end, so blocks from 8 on count as water and as walkable alike. An
  // NPC on the tile makes no difference here.
  bool Water(int x, int y) const { return Inside(x, y) && blocks[Cell(x, y)] >= 2; }
};

// Inside asks for no more than that the tile exists; the other three also test what is on it.
enum class e_Expect { Walkable, Transition, Npc, Inside };

// A single tile requirement. The npc member is read only for e_Expect::Npc, and why is put into
// the report line to tell what depends on the tile.
struct s_Fixed {
  const char* map;
  int x, y;
  e_Expect what;
  int npc = -1;  // for Npc
  const char* why = "";
};

// Tiles the game's own code names, and what must be there for it to work.
const s_Fixed kFixed[] = {
    {"futuretownresidence", 24, 13, e_Expect::Walkable, -1, "the opening's second glimpse"},
    {"medievalland", 45, 30, e_Expect::Walkable, -1, "the opening's third glimpse"},
    {"medievalland", 45, 44, e_Expect::Walkable, -1, "teleport type 2"},
    {"medievalland", 52, 7, e_Expect::Inside, -1, "the waterfall's sound"},
    {"dinocave1", 24, 24, e_Expect::Walkable, -1, "the opening's landing"},
    {"dinocave1", 23, 24, e_Expect::Walkable, -1, "the restart after the intro"},
    {"dinocave1", 23, 25, e_Expect::Inside, -1, "the rock crusher's base"},
    {"dinocave1", 11, 33, e_Expect::Inside, -1, "the sealed gate"},
    {"dinocave1", 11, 34, e_Expect::Inside, -1, "the sealed gate"},
    {"empty", 34, 23, e_Expect::Walkable, -1, "the intro's arrival"},
    {"empty2", 34, 23, e_Expect::Walkable, -1, "the last chapter's arrival"},
    {"futuretowncenter", 57, 35, e_Expect::Walkable, -1, "chapter 2 arrival"},
    {"futuretowncenter", 58, 35, e_Expect::Walkable, -1, "Orrin's place beside the chapter 2 arrival"},
    {"futuretowncenter", 53, 40, e_Expect::Transition, -1, "the transit pad"},
    {"futuretowncenter", 46, 40, e_Expect::Walkable, -1, "chapter 7 arrival"},
    {"futuretowncenter", 47, 40, e_Expect::Walkable, -1, "teleport type 4"},
    {"futurelab", 29, 31, e_Expect::Transition, -1, "the registration pad"},
    {"sewer", 10, 20, e_Expect::Walkable, -1, "chapter 3 arrival"},
    {"dinoland", 29, 41, e_Expect::Walkable, -1, "teleport type 1 and the outdoor start"},
    {"dinoland", 51, 32, e_Expect::Walkable, -1, "the earthquake"},
    {"dinoland", 51, 33, e_Expect::Walkable, -1, "the earthquake"},
    {"dinoland", 52, 41, e_Expect::Walkable, -1, "chapter 4 arrival"},
    {"dinoland", 52, 39, e_Expect::Inside, -1, "the grapple line"},
    {"dinoland", 52, 40, e_Expect::Inside, -1, "the grapple line"},
    {"dinoland", 75, 31, e_Expect::Inside, -1, "the Boomtail's roar"},
    {"woodenhouse1", 10, 10, e_Expect::Walkable, -1, "chapter 5 arrival"},
    {"woodenhouse1", 11, 10, e_Expect::Walkable, -1, "Orrin's place beside the chapter 5 arrival"},
    {"ship", 8, 15, e_Expect::Walkable, -1, "the gangway arrival"},
    {"icekingdom", 40, 64, e_Expect::Walkable, -1, "arrival by sea"},
    {"icekingdom", 52, 50, e_Expect::Walkable, -1, "teleport type 3"},
    {"icekingdom", 65, 51, e_Expect::Walkable, -1, "where a walrus off the cliff is put back"},
    {"volcano2", 64, 35, e_Expect::Walkable, -1, "before the fire door"},
    {"volcano3", 35, 23, e_Expect::Walkable, -1, "before the Warden's seal"},
    {"icedragoncave2", 27, 18, e_Expect::Walkable, -1, "the closing door row"},
    {"icedragoncave2", 28, 18, e_Expect::Walkable, -1, "the closing door row"},
    {"icedragoncave2", 29, 18, e_Expect::Walkable, -1, "the closing door row"},
    {"icedragoncave2", 28, 15, e_Expect::Walkable, -1, "where the player is walked in a wave"},
    {"icedragoncave2", 28, 11, e_Expect::Inside, -1, "the wave pictures"},
    {"ending", 19, 24, e_Expect::Walkable, -1, "the last arrival"},
    {"ending", 20, 24, e_Expect::Walkable, -1, "Orrin's place beside the last arrival"},
    {"ending_house1", 0, 7, e_Expect::Inside, -1, "the rows that open dialogue 289"},
    {"ending_house1", 5, 4, e_Expect::Npc, 0, "Grandma Edda"},
};

// Where every placed NPC stands (the content bible's table).
struct s_Stand {
  const char* map;
  int x, y, id;
};
// Both the place and the id must match. A map named here that is not loaded is passed over, so an
// NPC of such a map can surface later, in the completeness check, as standing on no map.
const s_Stand kStands[] = {
    {"beginning_house1", 5, 4, 0},   {"futuretowncenter", 40, 20, 1}, {"futurelab", 10, 8, 2},
    {"futuretowncenter", 12, 30, 3}, {"futuretowncenter", 20, 36, 4}, {"sewer", 5, 18, 5},
    {"futurelab", 20, 20, 6},        {"dinohut1", 6, 3, 7},           {"dinoland", 35, 45, 8},
    {"dinoland", 40, 44, 9},         {"dinoland", 30, 50, 10},        {"dinoland", 20, 20, 11},
    {"medievalcastle", 15, 4, 12},   {"medievalland", 30, 12, 13},    {"medievalland", 25, 15, 14},
    {"medievalland", 50, 20, 15},    {"medievalland", 22, 26, 16},    {"medievalland", 40, 45, 17},
    {"medievalland", 34, 46, 18},    {"ship", 5, 8, 19},              {"medievalland", 36, 14, 20},
    {"medievalland", 28, 22, 21},    {"medievalland", 27, 24, 22},    {"futuretowncenter", 28, 13, 23},
    {"medievalland", 45, 8, 24},     {"icehall", 12, 4, 25},          {"icekingdom", 30, 30, 26},
    {"icekingdom", 36, 50, 27},      {"icekingdom", 44, 58, 28},      {"icekingdom", 50, 60, 29},
    {"icekingdom", 20, 40, 30},      {"futuretowncenter", 44, 30, 31}, {"futuretowncenter", 50, 12, 32},
    {"futuretownresidence", 6, 6, 33}, {"futurelab", 28, 28, 34},     {"futurelab", 4, 20, 35},
    {"futuretowncenter", 14, 32, 36}, {"dinoland", 60, 40, 37},       {"dinohut1", 3, 6, 38},
    {"dinoland", 42, 48, 39},        {"dinoland", 50, 36, 40},        {"dinohut1", 9, 6, 41},
    {"medievalcastle", 15, 20, 42},  {"medievalcastle", 5, 10, 43},   {"medievalland", 18, 30, 44},
    {"medievalland", 10, 30, 45},    {"woodenhouse1", 3, 3, 46},      {"ship", 3, 12, 47},
    {"ship", 7, 5, 48},              {"medievalland", 8, 19, 49},     {"medievalland", 55, 45, 50},
    {"medievalmine", 5, 5, 51},      {"icekingdom", 25, 50, 52},      {"icehall", 6, 10, 53},
    {"icekingdom", 40, 45, 54},      {"icehall", 18, 14, 55},         {"icekingdom", 8, 8, 56},
    {"ending", 8, 10, 57},           {"ending", 14, 12, 58},          {"ending", 22, 16, 59},
    {"ending", 16, 6, 60},           {"medievalmine", 30, 25, 62},    {"futuretowncenter", 22, 36, 63},
    {"medievalland", 23, 15, 64},    {"medievalland", 29, 21, 65},
};

// The maps the game's code names; once all of them are drawn the check also wants
// every NPC of NPC.data placed and every spawn's map present.
const char* const kNamedMaps[] = {
    "beginning", "beginning_house1", "futuretownresidence", "futuretowncenter", "futurelab", "medievalland",
    "dinoland",  "dinocave1",        "sewer",               "woodenhouse1",     "ship",      "icekingdom",
    "icedragoncave2", "volcano2",    "volcano3",            "ending",           "ending_house1", "empty",
    "empty2",
};

// NPC 61 is never placed: he appears beside the player.
constexpr int kVisitingNpc = 61;

std::string Tile(int x, int y) { return "tile (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

class c_MapChecker {
 public:
  c_MapChecker(std::ostream& report, std::string dir) : m_Report(report), m_Dir(std::move(dir)) {}

  int Run() {
    LoadMaps();
    // No maps and no faults means there was nothing to check. If files were there but each failed
    // to load, m_Faults is above zero and the run goes on, so those faults are still returned.
    if (m_Maps.empty() && m_Faults == 0) return 0;
    LoadFrames();
    // The per-map checks look up other maps, so they can start only now that LoadMaps has stored
    // them all. The map container is sorted by name, which keeps the report in the same order from
    // run to run. CheckMapFile receives the name without a folder, so it is called for the game's
    // own map folder alone.
    for (auto& [name, map] : m_Maps) {
      // What a single file gets wrong, as the map itself would log it.
      if (m_Dir == "scenes/maps") m_Faults += CheckMapFile(name.c_str(), m_Report);
      CheckFrames(map);
      CheckFish(map);
      CheckTransitions(map);
      CheckRespawn(map);
    }
    CheckFixed();
    // CheckStands and both CheckSpawns calls must precede CheckCompleteness: they fill
    // m_PlacedNpcs and m_SpawnMaps, and with the first one empty the NPCs of NPC.data would be
    // reported as standing on no map.
    CheckStands();
    CheckSpawns("scenes/objects.data", "Objects", "ObjectId", std::set<int>());
    CheckSpawns("scenes/monsters.data", "Monsters", "MonsterId", WaterMonsters());
    CheckStartPosition();
    CheckCompleteness();
    return m_Faults;
  }

 private:
  void Fault(const std::string& file, const std::string& where, const std::string& what) {
    ++m_Faults;
    m_Report << file << ": " << where << ": " << what << '\n';
  }

  // The pointer stays valid for the rest of the run, since nothing is added to m_Maps after
  // LoadMaps. Null means the map has no file or its file failed to load.
  const s_MapFile* Find(const std::string& name) const {
    auto found = m_Maps.find(name);
    return found == m_Maps.end() ? nullptr : &found->second;
  }

  void LoadMaps() {
    std::filesystem::path dir = std::filesystem::path(engine::FileUtils::getInstance()->getResourceRoot()) / m_Dir;
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
      // The file name without its extension becomes the map's name, the same name that
      // transitions, respawn points and spawn groups use.
      if (entry.path().extension() == ".data") names.push_back(entry.path().stem().string());
    }
    // A content folder without maps (a data set under test) has nothing to check here.
    if (error || names.empty()) return;
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) LoadMap(name);
  }

  void LoadMap(const std::string& name) {
    std::string file = m_Dir + "/" + name + ".data";
    c_DataFile data(file.c_str());
    xml_node* root = data.Root();
    if (!root) {
      Fault(file, "root", data.ParseFailed()  ? "not well-formed XML: " + data.Error()
                          : data.ReadFailed() ? "cannot be read: " + data.Error()
                                              : "missing \"root\"");
      return;
    }
    s_MapFile map;
    map.name = name;
    map.file = file;
    if (xml_node* info = root->first_node("MapInfo")) {
      map.type = Attribute(info, "Type") ? Attribute(info, "Type") : "";
      map.respawnMap = Attribute(info, "RespawnMap") ? Attribute(info, "RespawnMap") : "";
      map.respawnX = IntAttribute(info, "RespawnX");
      map.respawnY = IntAttribute(info, "RespawnY");
      map.hasLight = HasAttribute(info, "LightRespawnMap");
      map.lightMap = map.hasLight ? Attribute(info, "LightRespawnMap") : "";
      map.lightX = IntAttribute(info, "LightRespawnX");
      map.lightY = IntAttribute(info, "LightRespawnY");
      map.id = IntAttribute(info, "id", -1);
      for (xml_node* f = info->first_node("fish"); f; f = f->next_sibling("fish"))
        map.fishWaters.insert(IntAttribute(f, "WaterType"));
    } else {
      Fault(file, "MapInfo", "missing; every map needs its type and respawn point");
    }
    xml_node* tiles = root->first_node("tiles");
    map.width = tiles ? IntAttribute(tiles, "sizeX") : 0;
    map.height = tiles ? IntAttribute(tiles, "sizeY") : 0;
    if (map.width < 1 || map.height < 1 || map.width > 90 || map.height > 90) {
      Fault(file, "tiles", "the grid must be 1 to 90 tiles each way");
      return;
    }
    for (xml_node* t = tiles->first_node(); t; t = t->next_sibling()) {
      if (t->type() != rapidxml::node_element) continue;
      const char* tileName = Attribute(t, "name");
      map.tiles.push_back(tileName ? tileName : "");
      map.blocks.push_back(IntAttribute(t, "block"));
      if (HasAttribute(t, "Light")) map.lights.emplace_back(static_cast<int>(map.tiles.size()) - 1, IntAttribute(t, "Light"));
    }
    if (map.tiles.size() != static_cast<size_t>(map.width * map.height)) {
      Fault(file, "tiles", std::to_string(map.tiles.size()) + " tiles for a grid of " + std::to_string(map.width) +
                               " x " + std::to_string(map.height));
      return;
    }
    if (xml_node* layer = root->first_node("layer2")) {
      for (xml_node* t = layer->first_node(); t; t = t->next_sibling()) {
        const int x = IntAttribute(t, "posX"), y = IntAttribute(t, "posY");
        if (t->type() == rapidxml::node_element && HasAttribute(t, "Light") && map.Inside(x, y)) {
          map.lights.emplace_back(map.Cell(x, y), IntAttribute(t, "Light"));
        }
      }
    }
    for (xml_node* n = FirstElement(root->first_node("NPCs"), "NPC"); n; n = NextElement(n)) {
      int x = IntAttribute(n, "x"), y = IntAttribute(n, "y");
      if (!map.Inside(x, y)) {
        Fault(file, "NPC " + std::to_string(IntAttribute(n, "id")), Tile(x, y) + " is outside the map");
        continue;
      }
      map.npcs[map.Cell(x, y)] = IntAttribute(n, "id");
    }
    for (xml_node* t = FirstElement(root->first_node("transitions"), "transition"); t; t = NextElement(t)) {
      s_MapTransition move;
      move.x = IntAttribute(t, "x");
      move.y = IntAttribute(t, "y");
      move.toX = IntAttribute(t, "leadToX");
      move.toY = IntAttribute(t, "leadToY");
      move.target = Attribute(t, "name") ? Attribute(t, "name") : "";
      move.towardCave = HasAttribute(t, "TowardCave");
      move.oneWay = HasAttribute(t, "OneWay");
      if (!map.Inside(move.x, move.y)) {
        Fault(file, "transition at " + Tile(move.x, move.y), "lies outside the map");
        continue;
      }
      map.transitions.push_back(move);
    }
    m_Maps[name] = std::move(map);
  }

  // Grid tile pictures come from the tiles atlas, read as the game reads it; without a
  // usable atlas (the file check reports why) this is skipped.
  void LoadFrames() {
    std::vector<char> bytes;
    std::string error;
    if (!engine::FileUtils::getInstance()->readFile("res/tiles.plist", bytes, error)) return;
    engine::AtlasContents atlas;
    std::vector<std::string> problems;
    if (!engine::readAtlas("res/tiles.plist", bytes.data(), bytes.size(), atlas, problems)) return;
    for (const engine::AtlasFrame& frame : atlas.frames) {
      const std::string& key = frame.name;
      if (key.size() > 4 && key.compare(key.size() - 4, 4, ".png") == 0) m_Frames.insert(key.substr(0, key.size() - 4));
    }
    // The glows of the lights come with the atlases of the world's loading step.
    for (const char* other : LoadingStepAtlases(0, 1)) {
      engine::AtlasContents contents;
      if (!engine::FileUtils::getInstance()->readFile(other, bytes, error) ||
          !engine::readAtlas(other, bytes.data(), bytes.size(), contents, problems)) {
        continue;
      }
      for (const engine::AtlasFrame& frame : contents.frames) {
        const std::string& key = frame.name;
        if (key.size() > 4 && key.compare(key.size() - 4, 4, ".png") == 0) m_Loaded.insert(key.substr(0, key.size() - 4));
      }
    }
  }

  void CheckFrames(const s_MapFile& map) {
    if (m_Frames.empty()) return;
    std::set<std::string> reported;
    for (size_t i = 0; i < map.tiles.size(); ++i) {
      const std::string& name = map.tiles[i];
      std::string frame = !name.empty() && name[0] == 't' ? name.substr(1) : name;
      // An animation ("NAME_001", ...) shows as well as a still frame.
      if (!m_Frames.count(frame) && !m_Frames.count(frame + "_001") && reported.insert(name).second) {
        int x = static_cast<int>(i) % map.width, y = static_cast<int>(i) / map.width;
        Fault(map.file, Tile(x, y), "tile \"" + name + "\" shows frame \"" + frame + "\", which res/tiles.plist lacks");
      }
    }
    // Each light is a kind the game draws, and the tiles atlas has its glow.
    for (const auto& [cell, kind] : map.lights) {
      const int x = cell % map.width, y = cell / map.width;
      const char* glow = c_Map::LightGlowFrame(kind);
      if (!glow) {
        Fault(map.file, Tile(x, y), "\"Light\" " + std::to_string(kind) + " is not a kind of light (1 to " +
                                        std::to_string(c_Map::kLightKinds) + ")");
      } else if (!m_Frames.count(glow) && !m_Loaded.count(glow) && reported.insert(glow).second) {
        Fault(map.file, Tile(x, y), std::string("its light's glow \"") + glow + "\" is in none of the world's atlases");
      }
    }
  }

  // Rods are offered on water of blocks 2 to 4 and 7: each kind drawn needs its fish.
  void CheckFish(const s_MapFile& map) {
    // A list entry of type -1 serves all waters, so there is nothing left to miss.
    if (map.fishWaters.count(-1)) return;
    std::set<int> reported;
    for (size_t i = 0; i < map.blocks.size(); ++i) {
      int block = map.blocks[i];
      if (!((block >= 2 && block <= 4) || block == 7)) continue;
      // Water types are one below their block: block 2 is type 1, and block 7 is type 6.
      int water = block - 1;
      if (map.fishWaters.count(water) || !reported.insert(water).second) continue;
      int x = static_cast<int>(i) % map.width, y = static_cast<int>(i) / map.width;
      Fault(map.file, Tile(x, y), "water of type " + std::to_string(water) + " (block " + std::to_string(block) +
                                      ") carries no fish in MapInfo");
    }
  }

  // Tests both ends of each way out. After a missing target nothing else can be tested, but the
  // later tests do not exclude each other, so one transition can produce several faults.
  void CheckTransitions(const s_MapFile& map) {
    for (const s_MapTransition& move : map.transitions) {
      std::string where = "transition at " + Tile(move.x, move.y);
      const s_MapFile* target = Find(move.target);
      if (!target) {
        Fault(map.file, where, "leads to \"" + move.target + "\", which has no map file");
        continue;
      }
      if (!target->Walkable(move.toX, move.toY)) {
        Fault(map.file, where, "lands on " + Tile(move.toX, move.toY) + " of " + move.target + ", which is not walkable");
      } else if (target->HasTransition(move.toX, move.toY)) {
        Fault(map.file, where, "lands on " + Tile(move.toX, move.toY) + " of " + move.target +
                                   ", itself a transition: the player would be sent on at once");
      }
      // Row and column 0 lie inside the grid and may be walkable, so they need a test of their
      // own.
      if (move.toX < 1 || move.toY < 1) {
        Fault(map.file, where, "lands in column or row 0, which a saved position may not use");
      }
      // Any transition back to this map will do; it need not start near the landing tile.
      bool back = std::any_of(target->transitions.begin(), target->transitions.end(),
                              [&](const s_MapTransition& t) { return t.target == map.name; });
      if (!back && !move.oneWay) {
        Fault(map.file, where, "has no way back: no transition of " + move.target + " leads to " + map.name);
      }
      if (target->type == "Cave" && !move.towardCave) {
        Fault(map.file, where, "leads into the cave " + move.target + " but is not marked TowardCave");
      }
    }
  }

  // Tests one respawn point and reports the first thing wrong with it; the text in what names the
  // kind of point in the message. The order matters: the map must be found before its tiles can be
  // looked at. The point may lie on the same map or on another.
  void CheckPoint(const s_MapFile& map, const char* what, const std::string& target, int x, int y) {
    const s_MapFile* to = Find(target);
    if (!to) {
      Fault(map.file, "MapInfo", std::string(what) + " \"" + target + "\" has no map file");
    } else if (!to->Walkable(x, y)) {
      Fault(map.file, "MapInfo", std::string(what) + " " + Tile(x, y) + " of " + target + " is not walkable");
    } else if (to->HasTransition(x, y)) {
      Fault(map.file, "MapInfo", std::string(what) + " " + Tile(x, y) + " of " + target + " is a transition");
    } else if (x < 1 || y < 1) {
      Fault(map.file, "MapInfo", std::string(what) + " " + Tile(x, y) + " lies in column or row 0");
    }
  }

  void CheckRespawn(const s_MapFile& map) {
    if (map.type.empty() || map.respawnMap.empty()) {
      Fault(map.file, "MapInfo", "needs \"Type\" and \"RespawnMap\"");
      return;
    }
    CheckPoint(map, "respawn", map.respawnMap, map.respawnX, map.respawnY);
    if (map.type == "Cave" && !map.hasLight) {
      Fault(map.file, "MapInfo", "a cave needs a light-respawn point outside the dark (\"LightRespawnMap\")");
    }
    if (map.hasLight) {
      CheckPoint(map, "light respawn", map.lightMap, map.lightX, map.lightY);
      const s_MapFile* light = Find(map.lightMap);
      if (light && light->type == "Cave") {
        Fault(map.file, "MapInfo", "the light-respawn map " + map.lightMap + " is itself a cave");
      }
    }
  }

  void CheckFixed() {
    for (const s_Fixed& fixed : kFixed) {
      const s_MapFile* map = Find(fixed.map);
      if (!map) continue;  // reported by the completeness check once every map is drawn
      std::string where = Tile(fixed.x, fixed.y) + " (" + fixed.why + ")";
      // The Npc case below computes a cell, which needs a tile inside the grid. For
      // e_Expect::Inside this is the whole test.
      if (!map->Inside(fixed.x, fixed.y)) {
        Fault(map->file, where, "lies outside the map, which is " + std::to_string(map->width) + " x " +
                                    std::to_string(map->height));
        continue;
      }
      switch (fixed.what) {
        case e_Expect::Walkable:
          if (!map->Walkable(fixed.x, fixed.y)) Fault(map->file, where, "must be walkable and free of NPCs");
          else if (map->HasTransition(fixed.x, fixed.y)) Fault(map->file, where, "must not be a transition");
          break;
        case e_Expect::Transition:
          if (!map->HasTransition(fixed.x, fixed.y)) Fault(map->file, where, "must carry a transition");
          break;
        case e_Expect::Npc: {
          auto npc = map->npcs.find(map->Cell(fixed.x, fixed.y));
          if (npc == map->npcs.end() || npc->second != fixed.npc)
            Fault(map->file, where, "must hold NPC " + std::to_string(fixed.npc));
          break;
        }
        case e_Expect::Inside:
          break;
      }
    }
    if (const s_MapFile* dinoland = Find("dinoland")) {
      if (dinoland->width != 90 || dinoland->height != 80 || dinoland->id != 0 || dinoland->type != "Outside")
        Fault(dinoland->file, "MapInfo", "the outdoor start map must be an Outside map of 90 x 80 with id 0");
    }
    if (const s_MapFile* ship = Find("ship")) {
      if (std::find(ship->tiles.begin(), ship->tiles.end(), "t3559") == ship->tiles.end())
        Fault(ship->file, "tiles", "no deck tile \"t3559\" (it shows \"133\" once the ship has sailed)");
    }
    if (const s_MapFile* house = Find("ending_house1")) {
      // Eight rows make row 7 the last, the row that kFixed names for this house at (0, 7).
      if (house->height < 8) Fault(house->file, "tiles", "needs at least 8 rows");
    }
  }

  void CheckStands() {
    for (const s_Stand& stand : kStands) {
      const s_MapFile* map = Find(stand.map);
      if (!map) continue;
      // A stand outside the grid is treated like an empty one; without the Inside test its cell
      // number could fall on some other tile.
      auto npc = map->Inside(stand.x, stand.y) ? map->npcs.find(map->Cell(stand.x, stand.y)) : map->npcs.end();
      if (npc == map->npcs.end() || npc->second != stand.id)
        Fault(map->file, Tile(stand.x, stand.y), "NPC " + std::to_string(stand.id) + " should stand here");
    }
    // A placed NPC that NPC.data does not define is left out of the map by the game.
    std::set<int> known;
    c_DataFile npcs("scenes/NPC.data");
    xml_node* list = npcs.Root() ? npcs.Root()->first_node("Npcs") : nullptr;
    for (xml_node* n = FirstElement(list, "NPC"); n; n = NextElement(n)) known.insert(IntAttribute(n, "id"));
    for (const auto& [name, map] : m_Maps)
      for (const auto& [cell, id] : map.npcs) {
        if (id == kVisitingNpc) Fault(map.file, Tile(cell % map.width, cell / map.width), "NPC 61 is never placed");
        // When NPC.data or its Npcs element is missing, list is null and this test is left out, as
        // each placed NPC would otherwise be reported.
        if (list && !known.count(id))
          Fault(map.file, Tile(cell % map.width, cell / map.width),
                "NPC " + std::to_string(id) + " is not defined in scenes/NPC.data");
        m_PlacedNpcs.insert(id);
      }
  }

  // Collects the ids of the monsters marked as water creatures. The set is empty when the file has
  // no usable root, in which case CheckSpawns does nothing for that file either.
  std::set<int> WaterMonsters() {
    std::set<int> water;
    c_DataFile data("scenes/monsters.data");
    xml_node* list = data.Root() ? data.Root()->first_node("Monsters") : nullptr;
    for (xml_node* m = FirstElement(list, "Monster"); m; m = NextElement(m))
      if (BoolAttribute(m, "water")) water.insert(IntAttribute(m, "id"));
    return water;
  }

  // Checks the spawns of one list, objects or monsters. The ids in waterKinds are those that need
  // water, and kindAttribute names the attribute of a spawn that is looked up there.
  void CheckSpawns(const char* file, const char* what, const char* kindAttribute, const std::set<int>& waterKinds) {
    c_DataFile data(file);
    if (!data.Root()) return;  // the content check reports a missing or broken file
    for (xml_node* group = data.Root()->first_node("Spawns"); group; group = group->next_sibling("Spawns")) {
      const char* mapName = Attribute(group, "map");
      const s_MapFile* map = mapName ? Find(mapName) : nullptr;
      if (!map) {
        // Kept for CheckCompleteness, which reports it once the named maps exist; until then a
        // spawn group may run ahead of its map. The set lists a map once however many groups name
        // it.
        if (mapName) m_SpawnMaps.insert(mapName);
        continue;
      }
      for (xml_node* s = FirstElement(group, "Spawn"); s; s = NextElement(s)) {
        int x = IntAttribute(s, "posX"), y = IntAttribute(s, "posY");
        bool water = waterKinds.count(IntAttribute(s, kindAttribute)) > 0;
        std::string where = Tile(x, y) + " (" + std::string(what) + " spawn " + std::to_string(IntAttribute(s, "id")) + ")";
        // Full tile names as written in the grid, including a leading "t". An empty set means that
        // the spawn accepts any tile name.
        std::set<std::string> possible;
        for (xml_node* p = s->first_node("tilePossible"); p; p = p->next_sibling("tilePossible"))
          if (Attribute(p, "id")) possible.insert(Attribute(p, "id"));
        // The chain gives at most one fault for the spawn's own tile and begins with Inside, on
        // which the tile lookup at its end depends. A water creature needs water but no walkable
        // tile, so block 4 suits it and would be a fault for others.
        if (!map->Inside(x, y)) {
          Fault(map->file, where, "lies outside the map");
        } else if (water && !map->Water(x, y)) {
          Fault(map->file, where, "a water creature must start on water");
        } else if (!water && !map->Walkable(x, y)) {
          Fault(map->file, where, "must lie on a walkable tile without an NPC");
        } else if (!possible.empty() && !possible.count(map->tiles[map->Cell(x, y)])) {
          Fault(map->file, where, "is not one of the spawn's possible tiles");
        }
        // The area is clipped to the map: with a width of 40, columns 35 to 45 are searched from
        // 35 to 39. One tile with a possible name is enough, and the search stops there. An area
        // wholly outside the map, or with its corners reversed, holds nothing and is a fault.
        if (!possible.empty() && HasAttribute(s, "topleftX")) {
          int x1 = IntAttribute(s, "topleftX"), y1 = IntAttribute(s, "topleftY");
          int x2 = IntAttribute(s, "bottomrightX"), y2 = IntAttribute(s, "bottomrightY");
          bool any = false;
          for (int ty = std::max(0, y1); ty <= std::min(map->height - 1, y2) && !any; ++ty)
            for (int tx = std::max(0, x1); tx <= std::min(map->width - 1, x2) && !any; ++tx)
              any = possible.count(map->tiles[map->Cell(tx, ty)]) > 0;
          if (!any) Fault(map->file, where, "its random area holds none of its possible tiles");
        }
      }
    }
  }

  // A start that is absent or names no loaded map is passed over without a fault; only a start
  // tile on a loaded map is tested.
  void CheckStartPosition() {
    c_DataFile game("scenes/game.data");
    xml_node* data = game.Root() ? game.Root()->first_node("gamedata") : nullptr;
    xml_node* start = data ? data->first_node("playerpos") : nullptr;
    if (!start || !Attribute(start, "scene")) return;
    const s_MapFile* map = Find(Attribute(start, "scene"));
    int x = IntAttribute(start, "x"), y = IntAttribute(start, "y");
    if (map && !map->Walkable(x, y)) Fault(map->file, Tile(x, y), "the new game's start must be walkable");
  }

  // While maps are still being drawn the world is incomplete on purpose; once every
  // map the game names exists, the whole world must hang together.
  void CheckCompleteness() {
    int missing = 0;
    for (const char* name : kNamedMaps) missing += Find(name) ? 0 : 1;
    // The note is written to the report but not counted, so it adds nothing to the result that Run
    // returns.
    if (missing > 0) {
      m_Report << m_Dir << ": note: " << missing << " of the maps the game names are not drawn yet; "
               << "NPC placement and spawn maps are checked once they are\n";
      return;
    }
    for (const std::string& name : m_SpawnMaps) Fault(m_Dir, name, "spawns are listed for a map that has no file");
    c_DataFile npcs("scenes/NPC.data");
    xml_node* list = npcs.Root() ? npcs.Root()->first_node("Npcs") : nullptr;
    for (xml_node* n = FirstElement(list, "NPC"); n; n = NextElement(n)) {
      int id = IntAttribute(n, "id");
      // The placed ids are what CheckStands found on the loaded maps. The visiting NPC is exempt,
      // since for that one being placed is the fault.
      if (id != kVisitingNpc && !m_PlacedNpcs.count(id))
        Fault("scenes/NPC.data", "NPC " + std::to_string(id), "stands on no map");
    }
  }

  std::ostream& m_Report;
  std::string m_Dir;
  int m_Faults = 0;
  std::map<std::string, s_MapFile> m_Maps;
  std::set<std::string> m_Frames, m_SpawnMaps;
  std::set<std::string> m_Loaded;  // the frames of the other atlases the world loads
  std::set<int> m_PlacedNpcs;
};

}  // namespace

int RunMapCheck(std::ostream& report, const std::string& mapDir) {
  c_MapChecker checker(report, mapDir);
  return checker.Run();
}
