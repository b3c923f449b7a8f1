/*
 * Reads the object, monster and NPC lists and the fish of the map files, then reports loot that
 * can never drop and things asked for that the player cannot be sure to get. The readers sort
 * sources into two stores: m_Lasting for objects with a source that keeps giving, and m_Sure for
 * how many the ending sources guarantee. Demands from dialogue pages gather in m_Needs and pass
 * down through recipes to their ingredients. Run spreads m_Lasting through recipes and seeds
 * before it compares the stores.
 */
#include "content/SourceCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/DataFile.h"
#include "content/ContentXml.h"
#include "content/SpawnMonster.h"
#include "engine/FileUtils.h"

using namespace content;

namespace {

const char* const kObjects = "scenes/objects.data";
const char* const kMonsters = "scenes/monsters.data";
const char* const kNPCs = "scenes/NPC.data";

// The "Type" value that marks an object as currency; such drops are left out of the loot order.
constexpr int kCurrency = 10;
// The rod the player must hold to fish at all.
constexpr int kFishingRod = 33;

// The largest single demand for one object, with the file and element that made it, so that a
// fault points there.
struct s_Need {
  std::string file, element;
  int count = 0;
};

struct s_Plan {
  // A create of -1 means the plan names no product; position serves only to name the plan in
  // faults.
  int id = 0, create = -1, position = 0;
  std::vector<std::pair<int, int>> ingredients;  // object, count
};

class c_Sources {
 public:
  explicit c_Sources(std::ostream& report) : m_Report(report) {}

  // The order follows from what the readers share: ReadMonsters needs the types and labels from
  // ReadObjects, and ReadNPCs needs its plans, because Need walks them while the pages are read.
  // The checks come last, once m_Lasting is complete.
  int Run(const std::string& mapDir) {
    ReadObjects();
    ReadMonsters();
    ReadNPCs();
    ReadFish(mapDir);
    // What can be made from things that never run out never runs out either.
    for (bool grew = true; grew;) {
      // Passes repeat until one adds nothing. If lasting A makes B and B makes C, but C's plan is
      // listed first, the first pass adds B, the second adds C and the third ends the loop.
      grew = false;
      for (const s_Plan& plan : m_Plans) {
        if (plan.create < 0 || m_Lasting.count(plan.create)) continue;
        // A plan without ingredients passes too, since all_of is true for an empty list.
        const bool all = std::all_of(plan.ingredients.begin(), plan.ingredients.end(),
                                     [this](const auto& ingredient) { return m_Lasting.count(ingredient.first) > 0; });
        // The insert stands before the || so that it runs even when grew is already true.
        if (all) grew = m_Lasting.insert(plan.create).second || grew;
      }
      for (const auto& [seed, plant] : m_Plants) {
        if (m_Lasting.count(seed) && !m_Lasting.count(plant)) grew = m_Lasting.insert(plant).second || grew;
      }
    }
    CheckNeeds();
    CheckHeldTools();
    return m_Faults;
  }

 private:
  void Fault(const std::string& file, const std::string& element, const std::string& what) {
    ++m_Faults;
    m_Report << file << ": " << element << ": " << what << '\n';
  }

  // Uses find because operator[] would add an empty label and cannot be called in a const method;
  // an object without a label is named by its number alone.
  std::string Named(int object) const {
    auto label = m_Labels.find(object);
    return "object " + std::to_string(object) + (label == m_Labels.end() ? "" : " (" + label->second + ")");
  }

  void ReadObjects() {
    c_DataFile data(kObjects);
    xml_node* root = data.Root();
    if (!root) return;  // the list check reports the file
    for (xml_node* group = FirstElement(root, "Objects"); group; group = NextElement(group)) {
      for (xml_node* node = FirstElement(group, "Object"); node; node = NextElement(node)) {
        const int id = IntAttribute(node, "id");
        m_Types[id] = IntAttribute(node, "Type");
        m_Max[id] = IntAttribute(node, "Max", -1);
        if (const char* label = Attribute(node, "Label")) m_Labels[id] = label;
        if (HasAttribute(node, "Plant")) m_Plants.emplace_back(id, IntAttribute(node, "Plant"));
      }
    }
    for (xml_node* group = FirstElement(root, "Spawns"); group; group = NextElement(group)) {
      for (xml_node* node = FirstElement(group, "Spawn"); node; node = NextElement(node)) {
        const int object = IntAttribute(node, "ObjectId");
        // A timer of -1 adds one to the sure count; with another timer the spawn point counts as a
        // source that never ends.
        if (IntAttribute(node, "timer") == -1) {
          ++m_Sure[object];
        } else {
          m_Lasting.insert(object);
        }
      }
    }
    // Runs on across the groups instead of starting again in each, so a plan's number in a fault
    // is its place in the whole list.
    int position = 0;
    for (xml_node* group = FirstElement(root, "plans"); group; group = NextElement(group)) {
      for (xml_node* node = FirstElement(group, "plan"); node; node = NextElement(node), ++position) {
        s_Plan plan;
        plan.id = IntAttribute(node, "id");
        plan.create = IntAttribute(node, "create", -1);
        plan.position = position;
        for (xml_node* ingredient = FirstElement(node, "ingredient"); ingredient;
             ingredient = NextNamed(ingredient, "ingredient")) {
          // A quantity below 1 is read as 1.
          plan.ingredients.emplace_back(IntAttribute(ingredient, "id"), std::max(1, IntAttribute(ingredient, "Nb")));
        }
        m_Plans.push_back(plan);
      }
    }
  }

  bool IsCurrency(int object) const {
    auto type = m_Types.find(object);
    return type != m_Types.end() && type->second == kCurrency;
  }

  // Works in two passes: the first gathers what each kind can drop and what it is certain to drop,
  // the second turns that into lasting or sure sources, spawn point by spawn point.
  void ReadMonsters() {
    c_DataFile data(kMonsters);
    xml_node* root = data.Root();
    if (!root) return;
    std::map<int, std::vector<int>> loot;  // kind: its loot in the order it is drawn
    std::map<int, int> certain;            // kind: the loot it always drops
    int position = 0;
    for (xml_node* group = FirstElement(root, "Monsters"); group; group = NextElement(group)) {
      for (xml_node* node = FirstElement(group, "Monster"); node; node = NextElement(node), ++position) {
        const int kind = IntAttribute(node, "id");
        const std::string element = ElementName("Monster", position, kind);
        // place counts currency too, so it gives the drop's place in the file; drawn counts loot
        // only; before is the first certain loot, or -1. With chances 30, 100, 50 the first two
        // become loot, the third is a fault, and nothing is certain because the 30 may win first.
        int drawn = 0, before = -1, place = -1;
        for (xml_node* drop = FirstElement(node, "drop"); drop; drop = NextNamed(drop, "drop")) {
          ++place;
          const int object = IntAttribute(drop, "id");
          if (IsCurrency(object)) continue;  // drawn on its own
          // The first loot that succeeds is the one given: after a certain one, none is.
          if (before >= 0) {
            Fault(kMonsters, element + " drop #" + std::to_string(place),
                  Named(object) + " is listed after " + Named(before) +
                      ", which always drops; it is never given (list it first, or lower the chance before it)");
          }
          if (before < 0 && IntAttribute(drop, "chance") > 0) loot[kind].push_back(object);
          if (before < 0 && IntAttribute(drop, "chance") >= 100) {
            before = object;
            // Only a certain drop at the head of the loot is sure; one further down loses whenever
            // an earlier one succeeds.
            if (drawn == 0) certain[kind] = object;
          }
          ++drawn;
        }
      }
    }
    for (xml_node* group = FirstElement(root, "Spawns"); group; group = NextElement(group)) {
      for (xml_node* node = FirstElement(group, "Spawn"); node; node = NextElement(node)) {
        const int kind = IntAttribute(node, "MonsterId");
        // A spawn point that leaves for good counts as ending even when its timer would bring the
        // monster back.
        const bool ends = IntAttribute(node, "timer") == -1 || StopsOnFirstArrivalInHoarfell(IntAttribute(node, "id"), kind);
        // However small its chance, loot from a monster that keeps returning can be had in the
        // end.
        for (int object : loot[kind]) {
          if (!ends) m_Lasting.insert(object);
        }
        // An ending spawn point is worth one kill, so it adds one certain loot and nothing for
        // loot left to chance.
        if (ends && certain.count(kind)) ++m_Sure[certain[kind]];
      }
    }
  }

  void ReadNPCs() {
    c_DataFile data(kNPCs);
    xml_node* root = data.Root();
    if (!root) return;
    int position = 0;
    for (xml_node* group = FirstElement(root, "Quests"); group; group = NextElement(group)) {
      for (xml_node* node = FirstElement(group, "Quest"); node; node = NextElement(node), ++position) {
        const std::string element = ElementName("Quest", position, IntAttribute(node, "id"));
        for (xml_node* reward = FirstElement(node, "Reward"); reward; reward = NextNamed(reward, "Reward")) {
          // Each reward is counted once, whether or not its page can be shown again.
          m_Sure[IntAttribute(reward, "ObjectID")] += std::max(1, IntAttribute(reward, "Quantity"));
        }
        for (xml_node* condition = FirstElement(node, "Condition"); condition; condition = NextNamed(condition, "Condition")) {
          const char* type = Attribute(condition, "Type");
          if (!type || std::string(type) != "OwnItem") continue;
          Need(IntAttribute(condition, "Value"), std::max(1, IntAttribute(condition, "Quantity")), kNPCs, element);
        }
      }
    }
    for (xml_node* group = FirstElement(root, "Npcs"); group; group = NextElement(group)) {
      for (xml_node* npc = FirstElement(group, "NPC"); npc; npc = NextElement(npc)) {
        // Walks the raw siblings because two element names matter here, and skips nodes that are
        // not elements.
        for (xml_node* trade = npc->first_node(); trade; trade = trade->next_sibling()) {
          if (trade->type() != rapidxml::node_element) continue;
          const std::string name = trade->name();
          if (name == "Shop" || name == "Convert") m_Lasting.insert(IntAttribute(trade, "item"));
        }
      }
    }
  }

  // Everything a recipe takes is needed as often as the recipe's product is.
  void Need(int object, int count, const std::string& file, const std::string& element) {
    s_Need& need = m_Needs[object];
    // Demands for one object are not added up: the largest stands. This return also ends the
    // recursion when recipes lead back to themselves, since a repeated demand is no larger than
    // the recorded one.
    if (count <= need.count) return;
    need = {file, element, count};
    for (const s_Plan& plan : m_Plans) {
      if (plan.create != object) continue;
      for (const auto& [ingredient, each] : plan.ingredients) {
        Need(ingredient, each, kObjects, ElementName("plan", plan.position, plan.id));
      }
    }
  }

  void ReadFish(const std::string& mapDir) {
    const std::filesystem::path dir =
        std::filesystem::path(engine::FileUtils::getInstance()->getResourceRoot()) / mapDir;
    std::error_code error;
    // With an error code passed, a folder that cannot be opened gives an empty loop instead of an
    // exception, and then no fish count as lasting.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
      if (entry.path().extension() != ".data") continue;
      c_DataFile data((mapDir + "/" + entry.path().filename().string()).c_str());
      xml_node* info = data.Root() ? data.Root()->first_node("MapInfo") : nullptr;
      for (xml_node* fish = info ? info->first_node("fish") : nullptr; fish; fish = fish->next_sibling("fish")) {
        m_Lasting.insert(IntAttribute(fish, "id"));
      }
    }
  }

  // Passes over an object that lasts, that a recipe makes, or whose sure count covers the demand.
  // A page asking for 3, with rewards of 2 in all and no other source, is a fault.
  void CheckNeeds() {
    for (const auto& entry : m_Needs) {
      const auto& object = entry.first;  // a plain name: clang will not let a lambda capture a structured binding
      const auto& need = entry.second;
      if (m_Lasting.count(object)) continue;
      // A thing made from others is judged by what it is made of.
      const bool made = std::any_of(m_Plans.begin(), m_Plans.end(), [object](const s_Plan& plan) { return plan.create == object; });
      // Need has already entered the ingredients as demands of their own, so a shortage shows up
      // there.
      if (made) continue;
      const int sure = m_Sure.count(object) ? m_Sure.at(object) : 0;
      if (sure >= need.count) continue;
      Fault(need.file, need.element,
            "needs " + std::to_string(need.count) + " of " + Named(object) +
                ", but every source of it ends (spawns that never come back, monsters that leave for good) and only " +
                std::to_string(sure) + " can be counted on");
    }
  }

  // A recipe that uses up the fishing rod, when the rod can be made only so often, leaves
  // a player who follows it unable ever to fish again.
  void CheckHeldTools() {
    const auto max = m_Max.find(kFishingRod);
    // Without a cap a used-up rod can be made again, so there is nothing to report.
    if (max == m_Max.end() || max->second < 0) return;
    for (const s_Plan& plan : m_Plans) {
      for (const auto& ingredient : plan.ingredients) {
        if (ingredient.first != kFishingRod) continue;
        Fault(kObjects, ElementName("plan", plan.position, plan.id),
              "uses up " + Named(kFishingRod) + ", which must be held to fish and can be made only " +
                  std::to_string(max->second) + " time(s): whoever makes this can never fish again");
      }
    }
  }

  std::ostream& m_Report;
  int m_Faults = 0;
  std::map<int, int> m_Max;  // objects: how many can ever be made, -1 for no limit
  std::map<int, int> m_Types;
  std::map<int, std::string> m_Labels;
  std::vector<std::pair<int, int>> m_Plants;  // seed, what it grows into
  std::vector<s_Plan> m_Plans;
  std::set<int> m_Lasting;   // objects with a source that never ends
  // Sums single spawns, certain loot and rewards.
  std::map<int, int> m_Sure;  // objects: how many the ending sources surely give
  std::map<int, s_Need> m_Needs;
};

}  // namespace

// A fresh checker for each call, so no counts or sources carry over from an earlier run.
int RunSourceCheck(std::ostream& report, const std::string& mapDir) { return c_Sources(report).Run(mapDir); }
