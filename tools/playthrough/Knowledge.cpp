/*
 * Reads the map data files into tables of walls, doors, people and stations, then plans trips
 * between maps from them. Load has to run first, since the lookups and searches read only what it
 * stored. The route calls decide whether there is light enough and hand over to Search, which goes
 * door by door and asks Walkable what floor can be reached from the tile of entry. Condition flags
 * and held items are read from the save at query time, so the same question can get another answer
 * later in the game.
 */
#include "Knowledge.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <set>

#include "app/DataFile.h"
#include "engine/FileUtils.h"
#include "menus/Menu.h"
#include "save/UserData.h"

namespace playthrough {

namespace {

// The fallback stands in only for a missing attribute; one that is present but holds no number
// gives 0, as atoi does.
int IntAttribute(xml_node* node, const char* name, int fallback) {
  rapidxml::xml_attribute<>* a = node->first_attribute(name);
  return a ? std::atoi(a->value()) : fallback;
}

// A light for the caves: the lantern, or candles enough for a visit (each burns two
// minutes, and the last one going out is a death).
bool OwnsLight() { return menus::Held(160) > 0 || menus::Held(43) >= 3; }

}  // namespace

// An id outside the table, -1 included, counts as not set. Where -1 means "no condition", test for
// it before calling, as Search does for doors.
bool ConditionSet(int id) { return g_UserData && id >= 0 && id < c_UserData::kConditions && g_UserData->Condition[id]; }
bool QuestDone(int id) { return g_UserData && id >= 0 && id < c_UserData::kQuests && g_UserData->CompletedQuest[id]; }

// Stops at the first file that cannot be read and returns false, with the maps read before it
// still in the tables.
bool c_Knowledge::Load(std::string* error) {
  m_Maps.clear();
  m_Sockets.clear();
  m_Opens.clear();
  m_Stations.clear();
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::filesystem::path dir = std::filesystem::path(files->getResourceRoot()) / "scenes" / "maps";
  std::error_code ec;
  // With an error code passed in, a folder that cannot be opened gives an empty loop instead of an
  // exception, and the check for no maps at the end reports it.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".data") continue;
    const std::string name = entry.path().stem().string();
    const std::string resource = "scenes/maps/" + name + ".data";
    c_DataFile file(resource.c_str());
    if (!file.Root()) {
      *error = resource + " cannot be read: " + file.Error();
      return false;
    }
    s_MapFacts facts;
    facts.Name = name;
    xml_node* root = file.Root();
    if (xml_node* info = root ? root->first_node("MapInfo") : nullptr) {
      facts.Id = IntAttribute(info, "id", -1);
      if (rapidxml::xml_attribute<>* type = info->first_attribute("Type")) {
        const char* t = type->value();
        // 1 is a cave, 2 an inside, 3 an outside without a map, and other text gives 0. The light
        // rules in Route and Search test for 1.
        facts.Type = std::strcmp(t, "Cave") == 0 ? 1 : std::strcmp(t, "Inside") == 0 ? 2
                   : std::strcmp(t, "OutsideNoMap") == 0 ? 3 : 0;
      }
      for (xml_node* f = info->first_node("fish"); f; f = f->next_sibling("fish")) {
        facts.Fish.push_back({IntAttribute(f, "id", -1), IntAttribute(f, "chance", 0), IntAttribute(f, "WaterType", -1)});
      }
    }
    if (xml_node* tiles = root ? root->first_node("tiles") : nullptr) {
      facts.Width = IntAttribute(tiles, "sizeX", 0);
      facts.Height = IntAttribute(tiles, "sizeY", 0);
      // Sockets wait here until the whole list is read, because the item a socket takes is named
      // by a condition tile, which comes after the plain tiles.
      std::vector<s_Socket> accepting;
      std::map<std::pair<int, int>, int> wanted;  // cell -> the item its condition tile names
      std::map<std::pair<int, int>, bool> button;
      std::vector<std::pair<std::pair<int, int>, int>> opening;  // cells a condition turns into floor
      std::vector<xml_node*> cells;
      for (xml_node* t = tiles->first_node("tile"); t; t = t->next_sibling("tile")) cells.push_back(t);
      if (xml_node* conditions = root->first_node("conditions")) {
        for (xml_node* t = conditions->first_node("tile"); t; t = t->next_sibling("tile")) cells.push_back(t);
      }
      for (xml_node* t : cells) {
        // The posX attribute tells the two kinds apart: a condition tile carries its own cell, a
        // plain tile gets its cell from its place in the file.
        if (t->first_attribute("posX")) {
          // A condition tile: what the cell becomes later, and what it takes.
          const std::pair<int, int> cell{IntAttribute(t, "posX", 0), IntAttribute(t, "posY", 0)};
          if (t->first_attribute("object")) wanted[cell] = IntAttribute(t, "object", -1);
          if (t->first_attribute("Button")) button[cell] = true;
          // A condition tile without a block attribute counts as floor.
          if (IntAttribute(t, "block", 0) == 0) opening.push_back({cell, IntAttribute(t, "condition", -1)});
          if (t->first_attribute("condition")) {
            facts.Changes.push_back({cell.first, cell.second, IntAttribute(t, "condition", -1), IntAttribute(t, "block", 0) != 0});
          }
          if (t->first_attribute("Fire") || t->first_attribute("RockCrusher")) {
            s_Station station;
            station.At = {name, cell.first, cell.second};
            station.Condition = IntAttribute(t, "condition", -1);
            station.Crusher = t->first_attribute("RockCrusher") != nullptr;
            m_Stations.push_back(station);
          }
          continue;
        }
        // Only plain tiles add to Block, so its size is the running tile number, row by row. At
        // width 20, tile 45 is x 5, y 2. A width of 0 would divide by zero, hence the test.
        const int index = static_cast<int>(facts.Block.size());
        const int x = facts.Width > 0 ? index % facts.Width : 0, y = facts.Width > 0 ? index / facts.Width : 0;
        facts.Block.push_back(static_cast<signed char>(IntAttribute(t, "block", 0)));
        if (t->first_attribute("AcceptCondition")) {
          s_Socket socket;
          socket.At = {name, x, y};
          socket.Condition = IntAttribute(t, "AcceptCondition", -1);
          accepting.push_back(socket);
        }
        if (t->first_attribute("Fire")) m_Stations.push_back({{name, x, y}, -1, false});
        if (t->first_attribute("RockCrusher")) m_Stations.push_back({{name, x, y}, -1, true});
        if (t->first_attribute("Sleep")) facts.Beds.push_back({name, x, y});
      }
      for (const auto& [cell, condition] : opening) {
        const size_t index = static_cast<size_t>(cell.first + cell.second * facts.Width);
        // Only a cell that is blocked to begin with counts as opened by its condition; floor that
        // stays floor is left out.
        if (index < facts.Block.size() && facts.Block[index] != 0) m_Opens.insert({name, condition});
      }
      for (s_Socket& socket : accepting) {
        auto it = wanted.find({socket.At.X, socket.At.Y});
        socket.Object = it == wanted.end() ? -1 : it->second;
        m_Sockets.push_back(socket);
      }
      // Walkable indexes Block by width times height, so the size must match exactly: missing
      // tiles are filled in as blocked and surplus ones cut off.
      facts.Block.resize(static_cast<size_t>(facts.Width * facts.Height), 1);
    }
    if (xml_node* ways = root ? root->first_node("transitions") : nullptr) {
      for (xml_node* t = ways->first_node("transition"); t; t = t->next_sibling("transition")) {
        s_Way way;
        way.X = IntAttribute(t, "x", 0);
        way.Y = IntAttribute(t, "y", 0);
        way.ToX = IntAttribute(t, "leadToX", 0);
        way.ToY = IntAttribute(t, "leadToY", 0);
        way.Condition = IntAttribute(t, "condition", -1);
        way.TowardCave = IntAttribute(t, "TowardCave", 0) != 0;
        if (rapidxml::xml_attribute<>* to = t->first_attribute("name")) way.To = to->value();
        facts.Ways.push_back(way);
      }
    }
    if (xml_node* npcs = root ? root->first_node("NPCs") : nullptr) {
      for (xml_node* n = npcs->first_node("NPC"); n; n = n->next_sibling("NPC")) {
        facts.Npcs.push_back({IntAttribute(n, "id", -1), s_Spot{name, IntAttribute(n, "x", 0), IntAttribute(n, "y", 0)}});
      }
    }
    m_Maps[name] = std::move(facts);
  }
  if (m_Maps.empty()) {
    *error = "no map files under " + dir.string();
    return false;
  }
  return true;
}

// The pointer leads into m_Maps, so it must not be kept across another Load. An unknown name gives
// null.
const s_MapFacts* c_Knowledge::Map(const std::string& name) const {
  auto it = m_Maps.find(name);
  return it == m_Maps.end() ? nullptr : &it->second;
}

std::vector<s_Spot> c_Knowledge::FindNpc(int id) const {
  std::vector<s_Spot> spots;
  for (const auto& [name, facts] : m_Maps) {
    for (const auto& [npc, where] : facts.Npcs) {
      if (npc == id) spots.push_back(where);
    }
  }
  return spots;
}

// When two maps share an id, the first by name order is returned.
const s_MapFacts* c_Knowledge::MapById(int id) const {
  for (const auto& [name, facts] : m_Maps) {
    if (facts.Id == id) return &facts;
  }
  return nullptr;
}

std::vector<s_Way> c_Knowledge::Route(const std::string& from, const std::string& to) const {
  // Already in the dark, any candle left lights the way out.
  const s_MapFacts* here = Map(from);
  const bool lit = here && here->Type == 1 && menus::Held(43) >= 1;
  return Search(from, to, OwnsLight() || lit);
}

// Differs from Route only in taking light for granted, so a trip found here but not by Route is
// one that lacks light.
std::vector<s_Way> c_Knowledge::RouteWithLight(const std::string& from, const std::string& to) const {
  return Search(from, to, true);
}

// Flood fill from one tile, giving a flag per cell at x + y * width. The reference points into the
// cache, which a later call empties once a condition has changed, so use it before then.
const std::vector<bool>& c_Knowledge::Walkable(const s_MapFacts& map, int x, int y) const {
  // The flags are copied with an explicit length because zero bytes would otherwise end the
  // string. One changed flag is enough to drop the whole cache.
  const std::string conditions =
      g_UserData ? std::string(reinterpret_cast<const char*>(g_UserData->Condition), c_UserData::kConditions) : "";
  if (conditions != m_WalkableConditions) {
    m_Walkable.clear();
    m_WalkableConditions = conditions;
  }
  const std::string key = map.Name + " " + std::to_string(x) + " " + std::to_string(y);
  auto found = m_Walkable.find(key);
  if (found != m_Walkable.end()) return found->second;
  const int w = map.Width, h = map.Height;
  std::vector<signed char> block = map.Block;
  // Set changes are applied in file order, so the last one for a cell wins.
  for (const s_MapFacts::s_Change& change : map.Changes) {
    if (change.X < 0 || change.Y < 0 || change.X >= w || change.Y >= h || !ConditionSet(change.Condition)) continue;
    block[static_cast<size_t>(change.X + change.Y * w)] = change.Blocks ? 1 : 0;
  }
  std::vector<bool> door(static_cast<size_t>(w * h), false);
  for (const s_Way& way : map.Ways) {
    if (way.X >= 0 && way.Y >= 0 && way.X < w && way.Y < h) door[static_cast<size_t>(way.X + way.Y * w)] = true;
  }
  std::vector<bool> reached(static_cast<size_t>(w * h), false);
  std::deque<std::pair<int, int>> open;
  // The start tile is not tested for walls or doors, since a trip often begins on a door. A start
  // outside the map leaves every cell unreached.
  if (x >= 0 && y >= 0 && x < w && y < h) {
    reached[static_cast<size_t>(x + y * w)] = true;
    open.push_back({x, y});
  }
  static constexpr int kDX[4] = {0, 1, 0, -1};
  static constexpr int kDY[4] = {-1, 0, 1, 0};
  while (!open.empty()) {
    const auto [cx, cy] = open.front();
    open.pop_front();
    for (int d = 0; d < 4; ++d) {
      const int nx = cx + kDX[d], ny = cy + kDY[d];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      const size_t i = static_cast<size_t>(nx + ny * w);
      // Block values 1 to 7 stop the walk; 0, negative values and those above 7 let it through.
      if (reached[i] || (block[i] >= 1 && block[i] <= 7)) continue;
      reached[i] = true;
      // A door is reached but not walked across. In a corridor of cells 0 to 4 with a door at 2,
      // starting from 0 reaches 1 and 2, but not 3.
      if (!door[i]) open.push_back({nx, ny});
    }
  }
  return m_Walkable.emplace(key, std::move(reached)).first->second;
}

// An empty route means either that both names are the same or that no way was found; the caller
// has to tell these apart.
std::vector<s_Way> c_Knowledge::Search(const std::string& from, const std::string& to, bool light) const {
  std::vector<s_Way> route;
  if (from == to) return route;
  // Breadth first over maps, fewest doors first; on each map entered only the doors
  // that can be walked to from where it is entered.
  struct s_Step {
    std::string map;
    int parent;
    s_Way way;
  };
  std::vector<s_Step> steps{{from, -1, {}}};
  // Places are remembered by map and landing tile, so a map cut in two by walls can be entered on
  // both sides. The "start" key matches no landing tile, which leaves a return to the first map
  // possible.
  std::set<std::string> seen{from + " start"};
  // The list grows during the loop and may move in memory, so steps are reached by index and not
  // by a kept reference.
  for (size_t i = 0; i < steps.size(); ++i) {
    const s_MapFacts* facts = Map(steps[i].map);
    if (!facts) continue;
    for (const s_Way& way : facts->Ways) {
      if (way.Condition >= 0 && !ConditionSet(way.Condition)) continue;
      // Back on the map the player stands on, somewhere it can walk to now: the live map
      // decides, as for the first step (no trip out and back in round what stands in the way).
      const bool live = i == 0 || (steps[i].map == from && ReachableHere &&
                                   ReachableHere(steps[i].way.ToX, steps[i].way.ToY));
      // If UsableFromHere is not set, doors on the live map pass without a walking test.
      if (live && UsableFromHere && !UsableFromHere(way)) continue;
      if (!live) {
        const std::vector<bool>& walkable = Walkable(*facts, steps[i].way.ToX, steps[i].way.ToY);
        const size_t cell = static_cast<size_t>(way.X + way.Y * facts->Width);
        // The X test is needed beside the cell test: at width 10, a door at X 12, Y 0 would
        // otherwise be read as cell 2 of the next row.
        if (way.X < 0 || way.Y < 0 || way.X >= facts->Width || cell >= walkable.size() || !walkable[cell]) continue;
      }
      const s_MapFacts* next = Map(way.To);
      if (!next) continue;
      if ((way.TowardCave || next->Type == 1) && !light) continue;
      // Marked only after the other tests, so a door that is refused does not bar another door
      // leading to the same tile.
      if (!seen.insert(way.To + " " + std::to_string(way.ToX) + " " + std::to_string(way.ToY)).second) continue;
      steps.push_back({way.To, static_cast<int>(i), way});
      if (way.To == to) {
        // Follows the parents back, putting each door in front of the last. If step 4 has parent 1
        // and step 1 has parent 0, the route is the doors of 1, then 4; the start has parent -1
        // and adds none.
        for (int s = static_cast<int>(steps.size()) - 1; steps[static_cast<size_t>(s)].parent >= 0;
             s = steps[static_cast<size_t>(s)].parent) {
          route.insert(route.begin(), steps[static_cast<size_t>(s)].way);
        }
        return route;
      }
    }
  }
  return route;
}

}  // namespace playthrough
