// The world as built: its lists, its references and the story skeleton, read straight from
// the built data files. The walk below follows the lands in the order the story opens them
// and checks that every stage can be finished with what the world offers up to then.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/DataFile.h"

namespace {

// Reads the built data files into one plain World and checks it without running the game.
// LoadWorld flattens the XML lists into vectors and maps, and TheWorld keeps the single copy that
// the tests read. The WorldLists tests check numbering, bounds, references and texts, and the rest
// leans on that, since it uses ids as vector indexes and map keys. The WorldStory tests then work
// out with ReachAt what a player can hold, finish, beat and set by a given stage, and compare this
// with what the story, its hints and its boss fights ask for. Stages run from 1 to 7, and 8 stands
// for something that cannot be reached.
struct Loaded {
  std::string bytes;
  // Built over the bytes above it. Members are destroyed in reverse order, so the text outlives
  // the file object made from it.
  std::unique_ptr<c_DataFile> file;
  // Borrowed from file, so a Loaded has to stay alive while its nodes are being walked. LoadWorld
  // therefore copies what it needs into its own strings and numbers.
  xml_node* root = nullptr;
};

// A file that cannot be opened raises no error here: the stream yields no bytes and an empty
// buffer goes on to c_DataFile. Callers test root before walking it.
Loaded LoadPath(const std::string& path) {
  Loaded l;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  l.bytes = s.str();
  l.file = std::make_unique<c_DataFile>(path.c_str(), l.bytes.data(), l.bytes.size());
  l.root = l.file->Root();
  return l;
}

Loaded LoadScene(const char* name) { return LoadPath(std::string(QM_BUILT_DATA_DIR) + "/scenes/" + name); }

// The result starts at 0, so an attribute that writes nothing reads the same as a written 0. Where
// 0 is a real id and absence means something else, as with tool, TreasureMap and a spawn's
// Condition, the caller asks Has first.
int Int(const xml_node* n, const char* a) {
  int v = 0;
  Attribute(n, a, &v);
  return v;
}
// Makes a missing attribute and an empty one look alike, which lets callers compare the result
// directly, as in Text(o, "hidden") == "true".
std::string Text(const xml_node* n, const char* a) {
  const char* t = Attribute(n, a);
  return t ? t : "";
}
bool Has(const xml_node* n, const char* a) { return Attribute(n, a) != nullptr; }

// Map sizes and the story stage at which the player first reaches each map (docs/world.md).
struct MapInfo {
  const char* name;
  // The number is what a hint's Zone trigger names, with -1 for maps that have none. Width and
  // height bound the spawn positions, so a legal column is at most width - 1.
  int width, height, stage, number;
};
// Looked up by name through FindMap, so the order of rows does not matter. For example dinoland is
// 90 by 80 tiles, opens at stage 4 and is zone 0.
const MapInfo kMaps[] = {
    {"beginning", 30, 20, 1, 59}, {"beginning_house1", 12, 10, 1, -1}, {"futuretownresidence", 30, 16, 2, -1},
    {"futuretowncenter", 60, 45, 2, 4}, {"futurelab", 32, 34, 2, 11}, {"sewer", 24, 24, 3, 12}, {"medievalland", 60, 50, 5, 2},
    {"woodenhouse1", 14, 12, 5, -1}, {"medievalcastle", 30, 24, 5, 16}, {"medievalmine", 36, 30, 5, 7}, {"ship", 10, 17, 5, -1},
    {"dinocave1", 40, 40, 1, 1}, {"dinoland", 90, 80, 4, 0}, {"dinocave2", 40, 30, 4, 6}, {"dinohut1", 12, 10, 4, -1},
    {"empty", 36, 25, 1, -1}, {"empty2", 36, 25, 7, -1}, {"icekingdom", 70, 66, 6, 3}, {"icehall", 24, 18, 6, -1},
    {"icecave1", 40, 30, 6, 8}, {"volcano1", 40, 30, 6, 9}, {"volcano2", 66, 37, 6, 13}, {"volcano3", 37, 25, 6, 14},
    {"icedragoncave1", 40, 30, 6, 10}, {"icedragoncave2", 34, 20, 7, 15}, {"ending", 30, 26, 7, 5}, {"ending_house1", 12, 10, 7, -1}};
// The stage at which each NPC's map is first reached, by NPC id.
const int kNpcStage[] = {1, 2, 2, 2, 2, 3, 2, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 2, 5, 6, 6, 6, 6, 6, 6, 2, 2,
                         2, 2, 2, 2, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 7, 7, 7, 7, 1, 5, 2, 5, 5};
// Conditions the world sets: by placing an object on a map tile (object, stage), or by the story itself (-1).
struct CondSource {
  int condition, object, stage;
};
// Each condition has one row, because ConditionStage stops at the first match. The row {32, 80, 4}
// means that condition 32 can be set once stage 4 is reached and object 80 can be held. An object
// may serve several rows, as 117 does for conditions 25 and 81.
const CondSource kConditions[] = {
    {0, 96, 1},   {1, 97, 1},    {21, -1, 2},  {23, -1, 4},  {33, -1, 4},   {113, 101, 4}, {32, 80, 4},
    {25, 117, 4}, {81, 117, 5},  {126, -1, 6}, {30, 186, 6}, {31, 201, 6},  {141, -1, 6}, {112, -1, 7},
    {135, -1, 7}, {127, 200, 7}, {136, -1, 7}, {137, -1, 7}, {138, -1, 7},  {139, -1, 7}, {140, -1, 7}};

// What each map's water gives to a rod (the maps' "fish" entries, docs/world.md); the goldfin
// bites only once the Tidecaller Rod has been owned.
struct Fish {
  const char* map;
  int object;
};
const Fish kFish[] = {{"futuretowncenter", 50}, {"sewer", 50},      {"dinoland", 50},       {"dinoland", 29},
                      {"medievalland", 50},     {"medievalland", 228}, {"medievalland", 194}, {"medievalland", 193},
                      {"icekingdom", 148},      {"icekingdom", 193},   {"icekingdom", 228}};

struct Object {
  // For tool and treasure -1 means that nothing is needed. LoadWorld overwrites them only when the
  // attribute exists, since 0 is the id of a real object.
  int type = 0, max = 0, tool = -1, treasure = -1;
  bool hidden = false;
  std::string label, description, tooltip;
};
// LoadWorld fills this by position, so the order id, create, name, ingredients has to be kept. An
// ingredient is a pair of object id and amount.
struct Recipe {
  int id = 0, create = 0;
  std::string name;
  std::vector<std::pair<int, int>> ingredients;
};
struct Cond {
  std::string type;
  int value = 0, quantity = 0;
};
struct Quest {
  // In all three -1 means none: the page ends its chain, gives no object or sets no condition.
  int next = -1, reward = -1, setCondition = -1;
  bool repeat = false;
  std::string text, name;
  std::vector<Cond> conds;
};
struct Trade {
  // Both item and currency are object ids; a currency is looked up in the same object list as the
  // goods.
  int item, cost, currency;
};
struct Npc {
  std::string name;
  bool hasBubble = false;
  // Quest ids in file order. A -1 is a mark left by LoadWorld for a tag that follows the first
  // quest, and the list test counts these marks.
  std::vector<int> quests;
  std::vector<Trade> shops, converts;
};
struct Spawn {
  std::string map;
  // The field what is an object id in objectSpawns and a monster kind in monsterSpawns. A timer of
  // -1 marks a spawn that does not come back, and a condition of -1 one that is not tied to any
  // condition. LoadWorld fills the struct by position, so new fields must not be slipped in
  // between.
  int id = 0, what = 0, x = 0, y = 0, timer = 0, condition = -1;
  bool challenge = false, night = false;
  int area[4] = {-1, -1, -1, -1};  // random placement rectangle, when there is one
};
// Leaves the rectangle at -1 when the first corner is absent, and area[0] alone is what the list
// test looks at to see whether there is one. The order is left, top, right, bottom, so 0 pairs
// with 2 and 1 with 3.
void ReadArea(const xml_node* s, Spawn& spawn) {
  if (!Has(s, "topleftX")) return;
  const char* corners[] = {"topleftX", "topleftY", "bottomrightX", "bottomrightY"};
  for (int i = 0; i < 4; ++i) spawn.area[i] = Int(s, corners[i]);
}
struct Kind {
  std::string label;
  std::vector<int> drops;
};

// The vectors kinds and npcs are indexed by id later on, which holds only while the file numbers
// them from 0 without gaps. Objects and quests are keyed by id instead. The entries of helpIds and
// hintTriggers belong together by position.
struct World {
  std::vector<int> objectIds, kindIds, npcIds, recipeIds, tutorialIds, helpIds;
  std::vector<std::pair<std::string, int>> hintTriggers;  // in file order; empty type: none
  std::map<int, Object> objects;
  std::vector<Recipe> recipes;
  std::vector<Kind> kinds;
  std::vector<Spawn> objectSpawns, monsterSpawns;
  std::map<int, Quest> quests;
  std::vector<int> questFileOrder;
  std::vector<Npc> npcs;
  std::vector<std::string> textKeys;  // every key the content names
  int seeds = 0;
  bool hasGameData = false;
  std::string startMap;
};

// Goes through the files one after another and skips one whose root is null, leaving its lists
// empty. Nothing fails here; the size checks in the list tests are what turn an empty list into a
// failure.
World LoadWorld() {
  World w;
  Loaded objects = LoadScene("objects.data");
  if (objects.root) {
    for (xml_node* g = objects.root->first_node("Objects"); g; g = g->next_sibling("Objects"))
      for (xml_node* o = g->first_node("Object"); o; o = o->next_sibling("Object")) {
        Object k;
        k.type = Int(o, "Type");
        k.max = Int(o, "Max");
        if (Has(o, "tool")) k.tool = Int(o, "tool");
        if (Has(o, "TreasureMap")) k.treasure = Int(o, "TreasureMap");
        k.hidden = Text(o, "hidden") == "true";
        k.label = Text(o, "Label");
        k.description = Text(o, "description");
        k.tooltip = Text(o, "tooltip");
        for (const std::string& key : {k.label, k.description, k.tooltip})
          if (!key.empty()) w.textKeys.push_back(key);
        // The id is also kept in file order, because the map below would silently let a second
        // object with the same id replace the first.
        w.objectIds.push_back(Int(o, "id"));
        w.objects[Int(o, "id")] = k;
      }
    for (xml_node* g = objects.root->first_node("Spawns"); g; g = g->next_sibling("Spawns"))
      for (xml_node* s = g->first_node("Spawn"); s; s = s->next_sibling("Spawn")) {
        // Object spawns carry no condition and no challenge flag here, so those fields are fixed
        // at -1 and false. The area is read afterwards into the element just pushed.
        w.objectSpawns.push_back({Text(g, "map"), Int(s, "id"), Int(s, "ObjectId"), Int(s, "posX"), Int(s, "posY"),
                                  Int(s, "timer"), -1, false, Text(s, "Time") == "night", {-1, -1, -1, -1}});
        ReadArea(s, w.objectSpawns.back());
      }
    if (xml_node* g = objects.root->first_node("seeds"))
      for (xml_node* s = g->first_node("seed"); s; s = s->next_sibling("seed")) ++w.seeds;
    for (xml_node* g = objects.root->first_node("plans"); g; g = g->next_sibling("plans"))
      for (xml_node* p = g->first_node("plan"); p; p = p->next_sibling("plan")) {
        Recipe r{Int(p, "id"), Int(p, "create"), Text(p, "name"), {}};
        for (xml_node* i = p->first_node("ingredient"); i; i = i->next_sibling("ingredient"))
          r.ingredients.emplace_back(Int(i, "id"), Int(i, "Nb"));
        w.recipeIds.push_back(r.id);
        w.textKeys.push_back(r.name);
        w.recipes.push_back(r);
      }
  }
  Loaded monsters = LoadScene("monsters.data");
  if (monsters.root) {
    for (xml_node* g = monsters.root->first_node("Monsters"); g; g = g->next_sibling("Monsters"))
      for (xml_node* m = g->first_node("Monster"); m; m = m->next_sibling("Monster")) {
        Kind k{Text(m, "Label"), {}};
        for (xml_node* d = m->first_node("drop"); d; d = d->next_sibling("drop")) k.drops.push_back(Int(d, "id"));
        w.textKeys.push_back(k.label);
        w.kindIds.push_back(Int(m, "id"));
        w.kinds.push_back(k);
      }
    for (xml_node* g = monsters.root->first_node("Spawns"); g; g = g->next_sibling("Spawns"))
      for (xml_node* s = g->first_node("Spawn"); s; s = s->next_sibling("Spawn")) {
        // Condition 0 is a real condition, so its absence has to be told apart and becomes -1.
        // ChallengeMode counts by its presence, whatever value it holds.
        w.monsterSpawns.push_back({Text(g, "map"), Int(s, "id"), Int(s, "MonsterId"), Int(s, "posX"), Int(s, "posY"),
                                   Int(s, "timer"), Has(s, "Condition") ? Int(s, "Condition") : -1,
                                   Has(s, "ChallengeMode"), Text(s, "Time") == "night", {-1, -1, -1, -1}});
        ReadArea(s, w.monsterSpawns.back());
      }
  }
  Loaded npcs = LoadScene("NPC.data");
  if (npcs.root) {
    for (xml_node* g = npcs.root->first_node("Quests"); g; g = g->next_sibling("Quests"))
      for (xml_node* q = g->first_node("Quest"); q; q = q->next_sibling("Quest")) {
        Quest k;
        // Read without asking Has, so the default of -1 is overwritten in any case. The last page
        // of a chain has to carry an explicit -1, as 0 would lead on to the fallback quest.
        k.next = Int(q, "Next");
        k.repeat = Text(q, "Repeat") == "true";
        k.text = Text(q, "Text");
        k.name = Text(q, "name");
        for (xml_node* c = q->first_node("Condition"); c; c = c->next_sibling("Condition"))
          k.conds.push_back({Text(c, "Type"), Int(c, "Value"), Int(c, "Quantity")});
        if (xml_node* r = q->first_node("Reward")) k.reward = Int(r, "ObjectID");
        if (xml_node* c = q->first_node("SetCondition")) k.setCondition = Int(c, "Value");
        w.textKeys.push_back(k.text);
        if (!k.name.empty()) w.textKeys.push_back(k.name);
        w.questFileOrder.push_back(Int(q, "id"));
        w.quests[Int(q, "id")] = k;
      }
    for (xml_node* g = npcs.root->first_node("Npcs"); g; g = g->next_sibling("Npcs"))
      for (xml_node* n = g->first_node("NPC"); n; n = n->next_sibling("NPC")) {
        Npc k;
        k.name = Text(n, "Name");
        k.hasBubble = Has(n, "Bubble");
        w.textKeys.push_back(k.name);
        bool questsStarted = false;
        // The children are walked in file order and not by name, because that order is itself
        // under test. A Shop, a Quest 98 and another Shop give two shops and the quest list 98,
        // -1.
        for (xml_node* c = n->first_node(); c; c = c->next_sibling()) {
          std::string tag(c->name(), c->name_size());
          if (tag == "Quest") questsStarted = true;
          // Everything from the first quest on is read as a quest, so trades must come first.
          if (questsStarted && tag != "Quest") k.quests.push_back(-1);
          if (tag == "Quest") k.quests.push_back(Int(c, "id"));
          if (tag == "Shop") k.shops.push_back({Int(c, "item"), Int(c, "cost"), Int(c, "currency")});
          if (tag == "Convert") k.converts.push_back({Int(c, "item"), Int(c, "cost"), Int(c, "currency")});
        }
        w.npcIds.push_back(Int(n, "id"));
        w.npcs.push_back(k);
      }
  }
  Loaded tutorials = LoadScene("tutorial.data");
  if (tutorials.root)
    for (xml_node* g = tutorials.root->first_node("tutorials"); g; g = g->next_sibling("tutorials"))
      for (xml_node* t = g->first_node("tutorial"); t; t = t->next_sibling("tutorial")) {
        w.tutorialIds.push_back(Int(t, "id"));
        if (xml_node* tx = t->first_node("text")) w.textKeys.push_back(Text(tx, "value"));
      }
  Loaded help = LoadScene("help.data");
  if (help.root)
    for (xml_node* g = help.root->first_node("helps"); g; g = g->next_sibling("helps"))
      for (xml_node* h = g->first_node("help"); h; h = h->next_sibling("help")) {
        w.helpIds.push_back(Int(h, "id"));
        xml_node* trigger = h->first_node("trigger");
        // An entry is added even for a hint without a trigger, as an empty type and 0. Otherwise
        // the positions would slip against helpIds, and failures would name the wrong hint.
        w.hintTriggers.emplace_back(trigger ? Text(trigger, "type") : "", trigger ? Int(trigger, "value") : 0);
        for (const char* part : {"text1", "text2"})
          if (xml_node* tx = h->first_node(part)) w.textKeys.push_back(Text(tx, "value"));
      }
  Loaded game = LoadScene("game.data");
  if (game.root)
    if (xml_node* g = game.root->first_node("gamedata"))
      if (xml_node* p = g->first_node("playerpos")) {
        w.hasGameData = true;
        w.startMap = Text(p, "scene");
      }
  // These keys are put together here and not taken from a list: "Chapter 1" and "Chapter 1 title"
  // up to 8, so that the text test covers the chapter cards too.
  for (int chapter = 1; chapter <= 8; ++chapter) {
    w.textKeys.push_back("Chapter " + std::to_string(chapter));
    w.textKeys.push_back("Chapter " + std::to_string(chapter) + " title");
  }
  return w;
}

// The files are read on the first call and the result is kept for the whole run. It is const, so
// no test can change what another sees, and the tests may run in any order or alone.
const World& TheWorld() {
  static const World w = LoadWorld();
  return w;
}

// Returns null for an unknown name. MapOpen takes that as a closed map, while the list test
// reports it as a failure of the spawn.
const MapInfo* FindMap(const std::string& name) {
  for (const MapInfo& m : kMaps)
    if (name == m.name) return &m;
  return nullptr;
}

bool Trades(const World& w, size_t npc) { return !w.npcs[npc].shops.empty() || !w.npcs[npc].converts.empty(); }

// Catches gaps, duplicates and wrong order with one comparison: 0, 1, 3 fails at index 2, and so
// does 0, 1, 1. After a gap the later ids fail as well, so the first message is the one to read.
void ExpectRunFromZero(const std::vector<int>& ids, const char* what) {
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], static_cast<int>(i)) << what << " out of order or with a gap";
}

TEST(WorldLists, RunFromZeroWithoutGapsWithinTheirTables) {
  const World& w = TheWorld();
  ASSERT_TRUE(w.hasGameData) << "scenes/game.data is missing or has no start position";
  ASSERT_GE(w.objectIds.size(), 226u);
  ExpectRunFromZero(w.objectIds, "object kind");
  ExpectRunFromZero(w.kindIds, "monster kind");
  ExpectRunFromZero(w.npcIds, "NPC");
  ExpectRunFromZero(w.recipeIds, "recipe");
  ExpectRunFromZero(w.tutorialIds, "tutorial");
  EXPECT_LE(w.objectIds.size(), 250u);
  EXPECT_GE(w.kindIds.size(), 54u);
  EXPECT_LE(w.kindIds.size(), 100u);
  EXPECT_GE(w.npcIds.size(), 63u);
  // The crafting detail refuses recipes from 96 on, and recipe 81 must be there.
  EXPECT_GT(w.recipeIds.size(), 81u);
  EXPECT_LE(w.recipeIds.size(), 96u);
  EXPECT_LE(w.tutorialIds.size(), 100u);
  EXPECT_NE(std::find(w.helpIds.begin(), w.helpIds.end(), 89), w.helpIds.end()) << "hint 89 must exist";
  std::set<int> quests;
  for (const auto& [id, q] : w.quests) {
    EXPECT_TRUE(id >= 0 && id < 350) << "quest " << id;
    EXPECT_LE(q.conds.size(), 5u) << "quest " << id;
  }
  ASSERT_TRUE(w.quests.count(0)) << "quest 0 is the fallback of every NPC";
  // ReachAt passes over quest 0 altogether, so it must not be a source of anything: it repeats and
  // gives no object.
  EXPECT_TRUE(w.quests.at(0).repeat && w.quests.at(0).reward == -1);
  for (const char* list : {"object", "monster"}) {
    // A fresh set for each list, so an object spawn and a monster spawn may share an id, but two
    // spawns of the same list may not.
    std::set<int> seen;
    for (const Spawn& s : std::string(list) == "object" ? w.objectSpawns : w.monsterSpawns) {
      EXPECT_TRUE(s.id >= 0 && s.id < 2500) << list << " spawn " << s.id;
      EXPECT_TRUE(seen.insert(s.id).second) << list << " spawn id used twice: " << s.id;
      const MapInfo* m = FindMap(s.map);
      // This has to stop the test and not merely record a failure, because the size of the map is
      // read through the pointer next.
      ASSERT_NE(m, nullptr) << list << " spawn " << s.id << " names an unknown map " << s.map;
      // Column 0 and row 0 are refused for a spawn point. On the map beginning, 30 by 20, x may
      // run from 1 to 29 and y from 1 to 19.
      EXPECT_TRUE(s.x >= 1 && s.x < m->width && s.y >= 1 && s.y < m->height)
          << list << " spawn " << s.id << " lies outside " << s.map;
      if (s.area[0] != -1) {
        // Unlike the point itself, the rectangle may touch column 0 or row 0. Both corners belong
        // to it, so the far one has to stay below the width and height, and a rectangle of a
        // single tile is allowed.
        EXPECT_TRUE(s.area[0] <= s.area[2] && s.area[1] <= s.area[3] && s.area[0] >= 0 && s.area[1] >= 0 &&
                    s.area[2] < m->width && s.area[3] < m->height)
            << list << " spawn " << s.id << " has an area outside " << s.map;
      }
    }
  }
  EXPECT_EQ(w.npcs.size(), std::size(kNpcStage)) << "every NPC needs its stage in the table above";
  for (size_t i = 0; i < w.npcs.size(); ++i) {
    const Npc& n = w.npcs[i];
    // The three exceptions are the traders whose trade starts out locked. ReachAt opens 23 with
    // quest 100, 49 with quest 166 and 62 with condition 81.
    if (Trades(w, i) && i != 23 && i != 49 && i != 62) {
      EXPECT_TRUE(n.quests.empty()) << n.name << " trades at once, so its quests could never be talked to";
    }
    EXPECT_TRUE(n.hasBubble) << n.name << " has no Bubble";
    EXPECT_EQ(std::count(n.quests.begin(), n.quests.end(), -1), 0) << n.name << " lists a trade after its quests";
    EXPECT_LE(n.shops.size(), 100u);
    EXPECT_LE(n.converts.size(), 3u);
    for (const Trade& t : n.shops) EXPECT_TRUE(t.cost > 0 && t.cost < 1000 && t.currency < 1000) << n.name;
    for (const Trade& t : n.converts) EXPECT_GE(t.cost, 1) << n.name;
  }
}

TEST(WorldLists, EveryReferencedIdIsDefined) {
  const World& w = TheWorld();
  auto object = [&](int id) { return w.objects.count(id) > 0; };
  for (const auto& [id, o] : w.objects) {
    if (o.tool != -1) {
      EXPECT_TRUE(object(o.tool)) << "tool of object " << id;
    }
    if (o.treasure != -1) {
      // Stops the test when the map object is missing, as the at() below would throw instead of
      // naming the object at fault.
      ASSERT_TRUE(object(o.treasure)) << "treasure map of object " << id;
      EXPECT_EQ(w.objects.at(o.treasure).type, 5) << "object " << id << " is dug with something that is no map";
    }
  }
  for (const Recipe& r : w.recipes) {
    EXPECT_TRUE(object(r.create)) << "recipe " << r.id;
    EXPECT_FALSE(r.ingredients.empty() || r.ingredients.size() > 4) << "recipe " << r.id;
    for (auto [id, n] : r.ingredients) EXPECT_TRUE(object(id) && n > 0) << "recipe " << r.id;
  }
  for (const Spawn& s : w.objectSpawns) EXPECT_TRUE(object(s.what)) << "object spawn " << s.id;
  for (const Spawn& s : w.monsterSpawns) EXPECT_LT(s.what, static_cast<int>(w.kinds.size())) << "monster spawn " << s.id;
  for (const Kind& k : w.kinds)
    for (int d : k.drops) EXPECT_TRUE(object(d)) << k.label;
  for (const auto& [id, q] : w.quests) {
    // Follows one link only. Whether a chain as a whole ends on the right page is checked by the
    // dialogue block test.
    if (q.next != -1) {
      EXPECT_TRUE(w.quests.count(q.next)) << "Next of quest " << id;
    }
    if (q.reward != -1) {
      EXPECT_TRUE(object(q.reward)) << "reward of quest " << id;
    }
    for (const Cond& c : q.conds) {
      if (c.type == "OwnItem" || c.type == "OutOfItem") {
        EXPECT_TRUE(object(c.value)) << "quest " << id;
      }
      if (c.type == "QuestCompleted") {
        EXPECT_TRUE(w.quests.count(c.value)) << "quest " << id;
      }
      if (c.type == "MonsterKilled") {
        EXPECT_LT(c.value, static_cast<int>(w.kinds.size())) << "quest " << id;
      }
      if (c.type == "ConditionCompleted") {
        EXPECT_TRUE(c.value >= 0 && c.value < 200) << "quest " << id;
      }
    }
  }
  for (const Npc& n : w.npcs) {
    for (int q : n.quests) EXPECT_TRUE(w.quests.count(q)) << n.name << " gives an unknown quest " << q;
    for (const Trade& t : n.shops) EXPECT_TRUE(object(t.item) && object(t.currency)) << n.name;
    for (const Trade& t : n.converts) EXPECT_TRUE(object(t.item) && object(t.currency)) << n.name;
  }
}

// Texts of the content in every language: the merged text file when it has been built, else
// the world's own text sources.
TEST(WorldLists, EveryTextKeyHasEnglishAndFrench) {
  const World& w = TheWorld();
  std::vector<std::string> paths;
  const std::string built = std::string(QM_BUILT_DATA_DIR) + "/scenes/text.data";
  if (std::filesystem::exists(built)) {
    paths.push_back(built);
  } else {
    const std::filesystem::path sources =
        (std::filesystem::path(QM_FIXTURES_DIR) / ".." / ".." / "assets" / "text").lexically_normal();
    // Searching backwards from position 0 can match only at the start, so this picks the files
    // whose names begin with "world".
    for (const auto& entry : std::filesystem::directory_iterator(sources))
      if (entry.path().filename().string().rfind("world", 0) == 0) paths.push_back(entry.path().string());
  }
  ASSERT_FALSE(paths.empty());
  // Keys from several source files are gathered into one set per language, so a key may stand in
  // any of the files, but it has to exist in both languages.
  std::map<std::string, std::set<std::string>> keys;  // language -> keys
  for (const std::string& p : paths) {
    Loaded texts = LoadPath(p);
    ASSERT_NE(texts.root, nullptr) << p;
    for (const char* lang : {"english", "french"})
      if (xml_node* l = texts.root->first_node(lang))
        for (xml_node* t = l->first_node(); t; t = t->next_sibling()) {
          EXPECT_FALSE(Text(t, "text").empty()) << lang << " text of " << Text(t, "id") << " is empty";
          keys[lang].insert(Text(t, "id"));
        }
  }
  // A language without a section gets an empty set from the operator[] here, so its keys are all
  // reported as lacking.
  for (const std::string& key : w.textKeys)
    for (const char* lang : {"english", "french"}) EXPECT_TRUE(keys[lang].count(key)) << lang << " lacks " << key;
}

// ---------------------------------------------------------------------------------------
// The story skeleton.

int StoryStage(int quest) {
  // Each bound is the last page of its stage: 233 is still stage 1, 234 to 239 are stage 2, and
  // 240 alone is stage 3. The function knows nothing of other quests and would put quest 5 in
  // stage 1, so callers first check that the id lies in 221 to 291.
  if (quest <= 233) return 1;
  if (quest <= 239) return 2;
  if (quest == 240) return 3;
  if (quest <= 253) return 4;
  if (quest == 254) return 5;
  if (quest <= 259) return 6;
  return 7;
}

TEST(WorldStory, DialogueBlocksChainToTheirClosingPages) {
  const World& w = TheWorld();
  struct Block {
    int first, last;
  };
  // Each block starts where a chapter card, a scene or an arrival opens it and must end on the
  // page whose closing action moves the story on.
  const Block blocks[] = {{221, 221}, {222, 222}, {223, 223}, {224, 224}, {225, 230}, {231, 233}, {234, 239},
                          {240, 240}, {241, 245}, {246, 246}, {247, 250}, {251, 253}, {254, 254}, {255, 255},
                          {256, 259}, {260, 264}, {266, 270}, {271, 275}, {277, 280}, {281, 283}, {289, 289}};
  std::set<int> chained;
  for (const Block& b : blocks) {
    int page = b.first;
    std::set<int> seen;
    bool passed244 = false;
    // Walks the Next links until a page has none, is not defined or was seen before. The set keeps
    // a ring of links from looping forever. For the block 225 to 230 the walk has to come to rest
    // on 230.
    while (w.quests.count(page) && w.quests.at(page).next != -1 && seen.insert(page).second) {
      // Noted before moving on, so 244 counts only as a page with a successor. That fits its
      // block, which starts at 241 and closes on 245.
      passed244 |= page == 244;
      chained.insert(page);
      page = w.quests.at(page).next;
    }
    // An undefined page ends the walk without an error, so it is caught here, before the closing
    // page is compared.
    ASSERT_TRUE(w.quests.count(page)) << "block " << b.first << " breaks at " << page;
    chained.insert(page);
    EXPECT_EQ(page, b.last) << "block " << b.first << " closes on the wrong page";
    if (b.first == 241) {
      EXPECT_TRUE(passed244) << "page 244 opens the grapple line only when reached through Next";
    }
  }
  // The visiting Clockwright's conversation opens its first ready page: the story chain, and
  // nothing that an arrival or a tile opens by itself.
  const std::vector<int>& orrin = w.npcs.at(61).quests;
  for (int q : orrin) {
    EXPECT_TRUE(q >= 225 && q <= 291) << "NPC 61 holds quest " << q;
    EXPECT_TRUE(q != 254 && q != 255 && q != 276 && q != 289) << "NPC 61 would open " << q << " on its own";
  }
  // NPC 61 needs only the first page of a block in its list, since the others follow through Next.
  // Blocks before 225 and the three that open by themselves are left out.
  for (const Block& b : blocks)
    if (b.first >= 225 && b.first != 254 && b.first != 255 && b.first != 289) {
      EXPECT_NE(std::find(orrin.begin(), orrin.end(), b.first), orrin.end()) << "NPC 61 lacks " << b.first;
    }
  // As the first ready page wins, ascending ids make the earlier part of the story come up before
  // the later one.
  EXPECT_TRUE(std::is_sorted(orrin.begin(), orrin.end()));
  // Vendo's shop opens when page 100 closes, so 100 ends the chain 98, 99, 100.
  EXPECT_EQ(w.quests.at(99).next, 100);
  EXPECT_EQ(w.quests.at(100).next, -1);
  EXPECT_EQ(w.quests.at(166).next, -1);
  EXPECT_EQ(w.quests.at(21).next, 22);  // skipped to 23 when the charm is already owned
  EXPECT_EQ(w.quests.at(22).next, 23);
  EXPECT_EQ(w.quests.at(29).next, 30);  // skipped to 28 when sword and mail are owned
  EXPECT_TRUE(w.quests.count(28) && w.quests.count(62) && w.quests.count(145) && w.quests.count(58));
}

// What the world offers once the player has reached a stage: objects that can be held, quests
// that can be finished, monsters that can be beaten, conditions that can be set.
struct Reach {
  // All four sets only ever gain members while ReachAt runs. Nothing is spent or lost, and amounts
  // are not tracked: an id in items means that the object can be had at all.
  std::set<int> items, quests, kills, conditions;
};

// Declared ahead because ConditionStage and QuestStage call each other: a quest may wait for a
// condition that another quest sets.
int QuestStage(const World& w, int id, std::map<int, int>& memo);

// Talking to a trading NPC opens its trade, so its quests can be met only while the trade is
// still locked: Vendo (23) until quest 100, Fenwick (49) until quest 166.
int GiverStage(const World& w, int quest) {
  // The first NPC that lists the quest decides. The value 8 lies past the last stage, so it
  // survives every max and fails every comparison with a real stage; it is given for a quest that
  // nobody holds or whose giver trades from the start.
  for (size_t n = 0; n < w.npcs.size(); ++n) {
    const std::vector<int>& l = w.npcs[n].quests;
    if (std::find(l.begin(), l.end(), quest) == l.end()) continue;
    if (Trades(w, n) && n != 23 && n != 49) return 8;
    return n < std::size(kNpcStage) ? kNpcStage[n] : 8;
  }
  return 8;
}

// Conditions come from map tiles and the story, or from the dialogue page that sets them.
int ConditionStage(const World& w, int c, std::map<int, int>& memo) {
  // The table wins over the dialogue pages. Only a condition missing from it is traced to a quest,
  // and then to the one with the lowest id that sets it.
  for (const CondSource& s : kConditions)
    if (s.condition == c) return s.stage;
  for (const auto& [id, q] : w.quests)
    if (q.setCondition == c) return QuestStage(w, id, memo);
  return 8;
}

int QuestStage(const World& w, int id, std::map<int, int>& memo) {
  // Story pages take their stage from their number alone, and neither their giver nor their
  // conditions are consulted.
  if (id >= 221 && id <= 291) return StoryStage(id);
  if (memo.count(id)) return memo[id];
  // Entered before the conditions are followed, so a quest that waits for itself through others
  // meets this 8 and ends, where it would otherwise recurse without end.
  memo[id] = 8;
  // The stage is the latest of the giver's and those of the quests and conditions asked for. With
  // a giver of stage 5 and condition 32 of stage 4 it is 5. Items and kills do not count here;
  // ReachAt looks at those.
  int stage = GiverStage(w, id);
  for (const Cond& c : w.quests.at(id).conds) {
    if (c.type == "QuestCompleted") stage = std::max(stage, QuestStage(w, c.value, memo));
    if (c.type == "ConditionCompleted") stage = std::max(stage, ConditionStage(w, c.value, memo));
  }
  return memo[id] = stage;
}

bool MapOpen(const std::string& map, int stage) {
  const MapInfo* m = FindMap(map);
  return m && m->stage <= stage;
}

// Repeats a pass over all sources until one adds nothing new. Every rule asks only for things
// already held, finished or set, so a gain cannot close another way, and the order of the steps
// affects the number of passes but not the result. Prices and ingredient amounts are left out.
Reach ReachAt(const World& w, int stage) {
  Reach r;
  std::map<int, int> memo;
  // Conditions set by the story itself depend on the stage alone, so they are granted once before
  // the passes begin.
  for (const CondSource& c : kConditions)
    if (c.stage <= stage && c.object == -1) r.conditions.insert(c.condition);
  auto have = [&](int id) { return r.items.count(id) > 0; };
  auto currency = [&](int id) {  // currencies count as held once any of their coins can be had
    if (id == 3) return true;    // diamonds come from videos, the wheel and tile rewards
    if (id == 40) return have(40) || have(54) || have(55) || have(56) || have(57);
    if (id == 41) return have(41) || have(58) || have(59) || have(60) || have(61) || have(222);
    return have(id);
  };
  for (bool grew = true; grew;) {
    // Since the sets never shrink, an equal total at the end of the pass proves that nothing
    // changed.
    const size_t before = r.items.size() + r.quests.size() + r.kills.size() + r.conditions.size();
    // Runs at the top of a pass, so an object found in one pass sets its condition in the next. At
    // stage 4, object 80 found in the first pass sets condition 32 in the second, and that opens
    // the recipes for objects of type 12.
    for (const CondSource& c : kConditions)
      if (c.stage <= stage && c.object != -1 && have(c.object)) r.conditions.insert(c.condition);
    for (const Spawn& s : w.objectSpawns) {
      if (!MapOpen(s.map, stage)) continue;
      const Object& o = w.objects.at(s.what);
      // The tool and the treasure map are separate needs, and a spawn with both counts only when
      // both can be had.
      if (o.tool != -1 && !have(o.tool)) continue;
      if (o.treasure != -1 && !have(o.treasure)) continue;
      // A hidden object without a treasure map needs object 75, and 122 to 125 need one more each.
      // Object 123, for instance, needs both 75 and 119. Hidden objects with a map are settled by
      // the line above.
      if (o.hidden && o.treasure == -1) {
        static const std::map<int, int> bells = {{122, 118}, {123, 119}, {124, 120}, {125, 121}};
        if (!have(75) || (bells.count(s.what) && !have(bells.at(s.what)))) continue;
      }
      r.items.insert(s.what);
    }
    for (const Fish& f : kFish)
      if (MapOpen(f.map, stage) && have(33) && (f.object != 193 || have(195))) r.items.insert(f.object);
    for (const Recipe& rec : w.recipes) {
      // Objects of type 12 can be made only after condition 32, however easily their ingredients
      // are had.
      if (w.objects.at(rec.create).type == 12 && !r.conditions.count(32)) continue;
      bool all = true;
      for (auto [id, n] : rec.ingredients) all = all && have(id);
      if (all) r.items.insert(rec.create);
    }
    for (const Spawn& s : w.monsterSpawns) {
      // Spawns of challenge mode do not count, so each stage has to be possible without it. Night
      // spawns do count.
      if (!MapOpen(s.map, stage) || s.challenge) continue;
      if (s.condition != -1 && !r.conditions.count(s.condition)) continue;
      r.kills.insert(s.what);
      // The kill is recorded whatever becomes of the drops; the two rules below hold back single
      // objects and not the monster.
      for (int d : w.kinds[s.what].drops) {
        if (d == 108 && !r.quests.count(57)) continue;       // only while Tovi asks for fangs
        if ((d == 132 || d == 217) && !have(131)) continue;  // caught with a net
        r.items.insert(d);
      }
    }
    for (const auto& [id, q] : w.quests) {
      // QuestStage gives 8 for what cannot be met, which is above any stage asked for here, so
      // such quests drop out.
      if (id == 0 || QuestStage(w, id, memo) > stage) continue;
      // The story's own pages are shown by chapter cards, scenes and arrivals.
      if (id >= 221 && id <= 291 && q.conds.empty() && q.reward == -1) {
        r.quests.insert(id);
        if (q.setCondition != -1) r.conditions.insert(q.setCondition);
        continue;
      }
      // A quest with no conditions is ready at once. OutOfItem is not looked at and so counts as
      // met.
      bool ready = true;
      for (const Cond& c : q.conds) {
        if (c.type == "OwnItem") ready = ready && currency(c.value);
        if (c.type == "QuestCompleted") ready = ready && r.quests.count(c.value);
        if (c.type == "MonsterKilled") ready = ready && r.kills.count(c.value);
        if (c.type == "ConditionCompleted") ready = ready && r.conditions.count(c.value);
      }
      if (!ready) continue;
      r.quests.insert(id);
      if (q.setCondition != -1) r.conditions.insert(q.setCondition);
      if (q.reward != -1) r.items.insert(q.reward);
      // Some rewards bring a set: 118 comes with 119 to 121, the objects that the hidden ones 122
      // to 125 ask for above, and 135 comes with 136 to 138.
      if (q.reward == 118) r.items.insert({119, 120, 121});
      if (q.reward == 135) r.items.insert({136, 137, 138});
    }
    for (size_t n = 0; n < w.npcs.size(); ++n) {
      // An NPC contributes its goods from the stage of its map on. The next three lines hold back
      // the traders that are still locked, and a later pass lets them in once the quest or
      // condition is there.
      if (n >= std::size(kNpcStage) || kNpcStage[n] > stage) continue;
      if (n == 23 && !r.quests.count(100)) continue;
      if (n == 49 && !r.quests.count(166)) continue;
      if (n == 62 && !r.conditions.count(81)) continue;
      for (const Trade& t : w.npcs[n].shops)
        if (currency(t.currency)) r.items.insert(t.item);
      for (const Trade& t : w.npcs[n].converts)
        if (currency(t.currency)) r.items.insert(t.item);
    }
    // Any one coin yields the currency itself, so that recipes and tools, which ask have and not
    // currency, see it too.
    for (int coin : {54, 55, 56, 57}) if (have(coin)) r.items.insert(40);
    for (int coin : {58, 59, 60, 61, 222}) if (have(coin)) r.items.insert(41);
    grew = r.items.size() + r.quests.size() + r.kills.size() + r.conditions.size() != before;
  }
  return r;
}

TEST(WorldStory, EveryStageCanBeFinishedWithWhatTheWorldOffersByThen) {
  const World& w = TheWorld();
  EXPECT_TRUE(w.startMap == "beginning" || w.startMap == "beginning_house1") << "the opening runs only from there";
  // Eight entries so that the stage is the index; entry 0 stays empty and is not asked.
  std::vector<Reach> reach(8);
  for (int s = 1; s <= 7; ++s) reach[s] = ReachAt(w, s);
  struct Need {
    // The stage by which the thing must be available, so the row is looked up in the reach of just
    // that stage. A row for stage 6 fails if its object first turns up in stage 7.
    int stage;
    const char* what;
    int id;
    const char* why;
  };
  const Need needs[] = {
      {1, "item", 10, "a first weapon in the first cave"},
      {1, "item", 96, "the Sun Cog for condition 0"},
      {1, "item", 97, "the Moon Cog for condition 1"},
      {1, "kill", 6, "the shrine guard"},
      {1, "item", 107, "the Sandglass of spawn 308"},
      {3, "item", 101, "the Chrono Lens for story scene 1"},
      {4, "item", 43, "candles for the beacon cave"},
      {4, "condition", 113, "the beacon relit"},
      {4, "item", 80, "the rock crusher for condition 32"},
      {6, "item", 195, "the Tidecaller Rod for dialogue 255"},
      {6, "quest", 145, "the ship's provisions for dialogue 255"},
      {6, "item", 17, "Emberbane for story scene 2"},
      {6, "condition", 30, "the first fire door"},
      {6, "condition", 31, "the Warden's door"},
      {6, "kill", 30, "the Cinder Warden"},
      {7, "item", 225, "the Phase Helmet for story scene 3"},
      {7, "item", 18, "Wyrmsbane for story scene 4"},
      {7, "item", 25, "Starforged Plate for story scene 4"},
      {7, "kill", 46, "the frost imps"},
      {7, "kill", 47, "the ice wolves"},
      {7, "kill", 48, "the snow wraiths"},
      {7, "item", 200, "the Thawing Charge for the Wyrm's ice wall"},
      {7, "kill", 49, "the Frost Wyrm"},
  };
  for (const Need& n : needs) {
    const Reach& r = reach[n.stage];
    const std::string what = n.what;
    // Anything that is not an item, a kill or a quest is looked up as a condition.
    const bool ok = what == "item"        ? r.items.count(n.id) > 0
                    : what == "kill"      ? r.kills.count(n.id) > 0
                    : what == "quest"     ? r.quests.count(n.id) > 0
                                          : r.conditions.count(n.id) > 0;
    EXPECT_TRUE(ok) << "stage " << n.stage << " needs " << n.why << " (" << n.what << " " << n.id << ")";
  }
  // Spawn 308 holds the Sandglass, once, in the first cave.
  bool sandglass = false;
  // Stays false when no spawn has the id 308, so a missing spawn fails just as a changed one does.
  for (const Spawn& s : w.objectSpawns)
    if (s.id == 308) sandglass = s.map == "dinocave1" && s.what == 107 && s.timer == -1 && !s.night;
  EXPECT_TRUE(sandglass);
  // Every item a quest asks for can be had by the stage at which that quest can first be met.
  std::map<int, int> memo;
  for (const auto& [id, q] : w.quests) {
    if (id == 0) continue;
    // A quest that cannot be met has stage 8, for which there is no entry, so it is held against
    // everything the world offers by stage 7.
    const int stage = std::min(QuestStage(w, id, memo), 7);
    for (const Cond& c : q.conds)
      if (c.type == "OwnItem" && c.value != 40 && c.value != 41) {
        EXPECT_TRUE(reach[stage].items.count(c.value)) << "quest " << id << " asks for object " << c.value
                                                        << " that cannot be had by stage " << stage;
      }
    // Only quests with a name have to be finishable; pages without one may stay out of reach.
    if (!q.name.empty()) {
      EXPECT_TRUE(reach[7].quests.count(id)) << "quest " << id << " can never be finished";
    }
  }
}

// The hint chain follows the story: every hint can be fulfilled, and no hint waits on a stage
// later than a hint after it, or it would hide that one until then.
// The clockwright takes the Phase Helmet (225) and the Teleport Orb (111) back before the
// ending; a hint waiting for either to be owned would come back as the story's next step
// after the last boss.
TEST(WorldStory, NoHintWaitsForWhatTheStoryTakesBack) {
  const World& w = TheWorld();
  for (size_t i = 0; i < w.hintTriggers.size(); ++i) {
    const auto& [type, value] = w.hintTriggers[i];
    EXPECT_FALSE(type == "Object" && (value == 225 || value == 111)) << "hint " << w.helpIds[i] << " waits for object "
                                                                      << value << ", which the story takes back";
  }
}

TEST(WorldStory, HintsFollowTheStoryInOrder) {
  const World& w = TheWorld();
  std::vector<Reach> reach(8);
  for (int s = 1; s <= 7; ++s) reach[s] = ReachAt(w, s);
  std::map<int, int> memo;
  struct Dated {
    size_t index;
    // The first stage at which the trigger can be fulfilled at all. Both values start at 8,
    // meaning not found or not fixed.
    int earliest, exact;  // exact: the stage the story reaches it in, when the trigger fixes one
  };
  std::vector<Dated> hints;
  for (size_t i = 0; i < w.hintTriggers.size(); ++i) {
    const auto& [type, value] = w.hintTriggers[i];
    if (type.empty()) continue;
    Dated d{i, 8, 8};
    // Counts down without stopping, so the last stage written is the lowest that fulfils the hint:
    // one met at 7, 6 and 5 ends with 5.
    for (int s = 7; s >= 1; --s) {
      const Reach& r = reach[s];
      bool done = false;
      if (type == "Object") done = r.items.count(value) > 0;
      // A story page also counts by its stage alone, since it is shown by the story and need not
      // appear among the finished quests.
      if (type == "Quest") done = r.quests.count(value) > 0 || (value >= 221 && value <= 291 && StoryStage(value) <= s);
      if (type == "Monster") done = r.kills.count(value) > 0;
      if (type == "Condition") done = r.conditions.count(value) > 0;
      if (type == "Zone")
        for (const MapInfo& m : kMaps) done = done || (m.number == value && m.stage <= s);
      if (done) d.earliest = s;
    }
    // Only quests, conditions and zones fix the stage. Hints for objects and monsters keep 8 and
    // so set no limit for the hints before them.
    if (type == "Quest" && w.quests.count(value)) d.exact = QuestStage(w, value, memo);
    if (type == "Condition") d.exact = ConditionStage(w, value, memo);
    if (type == "Zone")
      for (const MapInfo& m : kMaps)
        if (m.number == value) d.exact = m.stage;
    EXPECT_LE(d.earliest, 7) << "hint " << w.helpIds[i] << " (" << type << " " << value << ") can never be fulfilled";
    hints.push_back(d);
  }
  // With too few hints the pair check below would pass without having compared much.
  EXPECT_GE(hints.size(), 20u);
  for (size_t a = 0; a < hints.size(); ++a)
    for (size_t b = a + 1; b < hints.size(); ++b) {
      // A hint that can be fulfilled at stage 5 at the earliest may not stand before one the story
      // reaches at stage 4, because 5 is not at most 4. Before a hint with no fixed stage it may,
      // as the limit there is 8.
      EXPECT_LE(hints[a].earliest, hints[b].exact)
          << "hint " << w.helpIds[hints[a].index] << " waits past hint " << w.helpIds[hints[b].index];
    }
  // The position equals the size of the list when hint 89 is missing, which the next line turns
  // into a failure before the index is used.
  const size_t last = std::find(w.helpIds.begin(), w.helpIds.end(), 89) - w.helpIds.begin();
  ASSERT_LT(last, w.hintTriggers.size());
  EXPECT_TRUE(w.hintTriggers[last].first.empty()) << "hint 89 is the last word and must never be current itself";
}

TEST(WorldStory, BroodCountsCanBeMetExactly) {
  // Story scene 4 wants exactly 20, 25 and 30 kills: that many spawn points, none returning,
  // none in challenge mode only, and no other source of those kinds.
  const World& w = TheWorld();
  const std::map<int, int> wanted = {{46, 20}, {47, 25}, {48, 30}};
  std::map<int, int> count;
  for (const Spawn& s : w.monsterSpawns)
    if (wanted.count(s.what)) {
      ++count[s.what];
      EXPECT_EQ(s.timer, -1) << "brood spawn " << s.id << " comes back";
      EXPECT_FALSE(s.challenge || s.night) << "brood spawn " << s.id;
      EXPECT_FALSE(s.id <= 40 || (s.id >= 100 && s.id <= 198) || (s.id >= 226 && s.id <= 263) ||
                   (s.id >= 300 && s.id <= 445) || (s.id >= 1000 && s.id <= 1290))
          << "brood spawn " << s.id << " is stopped on the first arrival in the ice kingdom";
    }
  // A kind without any spawn reads as 0 here and fails like a wrong number does.
  for (auto [kind, n] : wanted) EXPECT_EQ(count[kind], n) << "kind " << kind;
  // The boss spawns and the three waves sit where the fights expect them.
  std::map<int, const Spawn*> byId;
  // The pointers lead into the one World that lives for the whole run, so they stay valid.
  for (const Spawn& s : w.monsterSpawns) byId[s.id] = &s;
  // Checked first because the operator[] below would add a null pointer for a missing id, which
  // would then be followed.
  ASSERT_TRUE(byId.count(1930) && byId.count(1931));
  EXPECT_EQ(byId[1930]->what, 30);
  EXPECT_EQ(byId[1931]->what, 49);
  EXPECT_TRUE(byId[1931]->x == 28 && byId[1931]->y == 13 && byId[1931]->map == "icedragoncave2");
  for (int id = 1932; id <= 1945; ++id) {
    ASSERT_TRUE(byId.count(id)) << "wave spawn " << id;
    // The waves have 4, 5 and 5 spawns: 1932 to 1935, 1936 to 1940 and 1941 to 1945. Kind and
    // condition rise with the wave, so spawn 1938 belongs to wave 1 and has to be kind 51 under
    // condition 137.
    const int wave = id <= 1935 ? 0 : id <= 1940 ? 1 : 2;
    EXPECT_EQ(byId[id]->what, 50 + wave);
    EXPECT_EQ(byId[id]->condition, 136 + wave);
    EXPECT_EQ(byId[id]->map, "icedragoncave2");
  }
}

}  // namespace
