/*
 * Checks the game's content lists and turns each broken rule into one line of the report. The
 * checks load their lists with c_DataFile, walk the groups and elements, and pass what they find
 * to one shared c_Checker, which prints and counts the faults. The checker also carries state from
 * list to list: the ids defined so far, which later lists refer to, and the text keys met on the
 * way. That makes the order matter: objects, monsters, NPCs, then hints, with the text keys
 * compared last. RunDataCheck keeps that order, adds the counts of the other checkers and turns
 * the sum into the result.
 */
#include "content/DataCheck.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/DataFile.h"
#include "content/ContentLimits.h"
#include "content/ContentXml.h"
#include "content/FileCheck.h"
#include "content/MapCheck.h"
#include "content/SourceCheck.h"
#include "content/TutorialList.h"
#include "content/TextCheck.h"
#include "menus/StoryCheck.h"
#include "engine/FileUtils.h"
#include "interface/TouchActionCheck.h"

using namespace content;

namespace {

// One place that uses a text key. It keeps its own strings, because the c_DataFile the key was
// read from is local to its check and gone by the time CheckTexts reports.
struct s_Use {
  std::string file, element, field;
};

// Lives for one run of the check. It holds the report by reference, so the stream must outlive it.
class c_Checker {
 public:
  explicit c_Checker(std::ostream& report) : m_Report(report) {}

  int Faults() const { return m_Faults; }

  // The one place where the count grows, so the count and the lines written here stay equal. A
  // line reads like "scenes/monsters.data: Monster #4 (id 7): id 7 is out of order or leaves a gap
  // (expected 4)".
  void Fault(const char* file, const std::string& element, const std::string& what) {
    ++m_Faults;
    m_Report << file << ": " << element << ": " << what << '\n';
  }

  // The file's root, or null after reporting why there is none.
  xml_node* Root(c_DataFile& data, const char* file) {
    // The exact causes are asked for first: a parse error, then a read error, and what is left is
    // a missing file or root. The caller owns `data` and keeps it in scope while it walks the
    // nodes.
    if (!data.Root()) {
      Fault(file, "root", data.ParseFailed()  ? "not well-formed XML: " + data.Error()
                          : data.ReadFailed() ? "cannot be read: " + data.Error()
                                              : "missing, or has no \"root\" element");
    }
    return data.Root();
  }

  // Tests presence only, not the value. The result lets a caller skip further tests: IntAttribute
  // reads a missing number as 0, which would otherwise bring a second, misleading fault about id
  // 0.
  bool Require(const xml_node* node, const char* name, const char* file, const std::string& element) {
    if (HasAttribute(node, name)) return true;
    Fault(file, element, std::string("required attribute \"") + name + "\" is missing");
    return false;
  }

  // A text attribute must leave room for its terminating zero in a buffer of `size`.
  void Fits(const xml_node* node, const char* name, size_t size, const char* file, const std::string& element) {
    // An absent attribute passes here; where it is needed, Require reports it.
    const char* text = Attribute(node, name);
    // A length equal to the size is already too long: a buffer of 50 takes 49 characters and the
    // zero. strlen counts bytes, so a letter that UTF-8 stores in two bytes counts as two.
    if (text && std::strlen(text) >= size) {
      Fault(file, element, std::string("\"") + name + "\" is " + std::to_string(std::strlen(text)) +
                               " characters long; at most " + std::to_string(size - 1) + " fit");
    }
  }

  // Only collects; nothing is compared until CheckTexts. Null and empty keys are dropped, so
  // callers may pass optional attributes untested. A key used by several elements gets one entry
  // for each, so that all of them can be named.
  void Key(const char* key, const char* file, const std::string& element, const char* field) {
    if (key && *key) m_Keys[key].push_back({file, element, field});
  }

  // `count` is the size of the table, not its last id: with a count of 10, ids 0 to 9 pass and 10
  // is reported.
  void Range(int id, int count, const char* what, const char* file, const std::string& element) {
    if (!InRange(id, count)) {
      Fault(file, element, std::string(what) + " " + std::to_string(id) + " is outside 0 to " + std::to_string(count - 1));
    }
  }

  // Ids that are list positions: in order from 0, no gaps, no repeats.
  void InOrder(int id, int position, const char* file, const std::string& element) {
    // The caller counts the position. One gap shows up again on the elements after it: with ids 0,
    // 1, 3, 4 the third is reported (expected 2) and so is the fourth (expected 3).
    if (id != position) {
      Fault(file, element, "id " + std::to_string(id) + " is out of order or leaves a gap (expected " +
                               std::to_string(position) + ")");
    }
  }

  void CheckTexts();

  // The ids defined in each list. A check must run after the one that fills the set it looks in,
  // or its references would all count as undefined. A list that cannot be loaded leaves its set
  // empty, with the same effect on the lists after it.
  std::set<int> Objects, Monsters, Quests, Tutorials;

 private:
  std::ostream& m_Report;
  int m_Faults = 0;
  // Sorted by key, which also sets the order of the missing-text lines.
  std::map<std::string, std::vector<s_Use>> m_Keys;
};

// These paths open the files and also name them in the fault lines.
const char* const kObjects = "scenes/objects.data";
const char* const kMonsters = "scenes/monsters.data";
const char* const kNPCs = "scenes/NPC.data";
const char* const kTutorials = "scenes/tutorial.data";
const char* const kHelp = "scenes/help.data";
const char* const kText = "scenes/text.data";

// Walks the object kinds twice, first to collect ids and then to check, and after that the spawns
// and the recipes, which both refer to objects.
void CheckObjects(c_Checker& check) {
  c_DataFile data(kObjects);
  xml_node* root = check.Root(data, kObjects);
  if (!root) return;
  // First pass: which kinds exist, so that references can be checked in any order.
  for (xml_node* group = FirstElement(root, "Objects"); group; group = NextElement(group)) {
    // Only the first element is found by name; the siblings after it are taken whatever they are
    // called. The checking pass walks the same way, so both see the same elements.
    for (xml_node* node = FirstElement(group, "Object"); node; node = NextElement(node)) {
      check.Objects.insert(IntAttribute(node, "id"));
    }
  }
  // An absent attribute and -1 both mean "no object", so optional references can be passed as they
  // are. Where the attribute must be there, the caller also calls Require.
  auto objectRef = [&](const xml_node* node, const char* name, const char* file, const std::string& element) {
    if (!HasAttribute(node, name)) return;
    int id = IntAttribute(node, name);
    if (id != -1 && !check.Objects.count(id)) {
      check.Fault(file, element, std::string("\"") + name + "\" names object " + std::to_string(id) +
                                     ", which is not defined");
    }
  };

  // Runs on across groups and is not reset between them: if the first group holds 10 objects, the
  // first object of the second must have id 10.
  int position = 0;
  std::set<int> seen;
  for (xml_node* group = FirstElement(root, "Objects"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "Object"); node; node = NextElement(node), ++position) {
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("Object", position, id);
      check.Require(node, "id", kObjects, element);
      check.Require(node, "Resource", kObjects, element);
      check.Require(node, "Label", kObjects, element);
      check.InOrder(id, position, kObjects, element);
      check.Range(id, kMaxObjectKinds, "object id", kObjects, element);
      // A separate set is needed because check.Objects already holds all the ids from the first
      // pass and could not show a repeat.
      if (!seen.insert(id).second) check.Fault(kObjects, element, "id " + std::to_string(id) + " is defined twice");
      check.Fits(node, "Resource", 50, kObjects, element);
      check.Fits(node, "ResourceIcon", 50, kObjects, element);
      check.Fits(node, "Label", 50, kObjects, element);
      check.Fits(node, "description", 200, kObjects, element);
      check.Fits(node, "tooltip", 100, kObjects, element);
      check.Key(Attribute(node, "Label"), kObjects, element, "Label");
      check.Key(Attribute(node, "description"), kObjects, element, "description");
      check.Key(Attribute(node, "tooltip"), kObjects, element, "tooltip");
      objectRef(node, "tool", kObjects, element);
      objectRef(node, "TreasureMap", kObjects, element);
      objectRef(node, "Plant", kObjects, element);
    }
  }
  // The position has become the number of elements, so this also catches too many objects whose
  // repeated ids all stay in range.
  if (position > kMaxObjectKinds) {
    check.Fault(kObjects, "Objects", std::to_string(position) + " object kinds; at most 250 fit");
  }

  position = 0;
  // Spawn ids must be in range and unique but, unlike object ids, may come in any order. The set
  // spans all groups, so an id used on two maps is a fault.
  std::set<int> spawns;
  for (xml_node* group = FirstElement(root, "Spawns"); group; group = NextElement(group)) {
    // A group without spawns needs no map name.
    const bool hasSpawns = group->first_node("Spawn") != nullptr;
    if (hasSpawns) {
      check.Require(group, "map", kObjects, "Spawns");
      check.Fits(group, "map", 50, kObjects, "Spawns");
    }
    for (xml_node* node = FirstElement(group, "Spawn"); node; node = NextElement(node), ++position) {
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("Spawn", position, id);
      check.Require(node, "id", kObjects, element);
      check.Range(id, kMaxSpawns, "spawn id", kObjects, element);
      if (!spawns.insert(id).second) check.Fault(kObjects, element, "spawn id " + std::to_string(id) + " is used twice");
      if (check.Require(node, "ObjectId", kObjects, element)) objectRef(node, "ObjectId", kObjects, element);
    }
  }

  position = 0;
  for (xml_node* group = FirstElement(root, "plans"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "plan"); node; node = NextElement(node), ++position) {
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("plan", position, id);
      check.Require(node, "id", kObjects, element);
      check.Require(node, "name", kObjects, element);
      // A recipe's id is its place in the list, counted across the "plans" groups as for objects.
      check.InOrder(id, position, kObjects, element);
      check.Range(id, kMaxRecipes, "recipe id", kObjects, element);
      check.Fits(node, "name", 50, kObjects, element);
      check.Key(Attribute(node, "name"), kObjects, element, "name");
      if (check.Require(node, "create", kObjects, element)) objectRef(node, "create", kObjects, element);
      int part = 0;
      for (xml_node* ingredient = FirstElement(node, "ingredient"); ingredient; ingredient = NextElement(ingredient)) {
        // Ingredients are counted from 0 within their recipe, giving names like "plan #2 (id 2)
        // ingredient #0".
        const std::string where = element + " ingredient #" + std::to_string(part++);
        if (check.Require(ingredient, "id", kObjects, where)) objectRef(ingredient, "id", kObjects, where);
        check.Require(ingredient, "Nb", kObjects, where);
      }
    }
  }
  if (position > kMaxRecipes) check.Fault(kObjects, "plans", std::to_string(position) + " recipes; at most 150 fit");
}

// The frame names of the atlases every player loads (empty when the data has no atlases,
// as a content folder under test has none).
std::set<std::string> SharedFrames() {
  std::set<std::string> frames;
  engine::FileUtils* files = engine::FileUtils::getInstance();
  for (const char* atlas : {"res/main0.plist", "res/main1.plist", "res/main_gameplay0.plist", "res/main_gameplay1.plist",
                            "res/main_gameplay2.plist"}) {
    // An atlas that is not there is passed over without a fault, which is how a bare content
    // folder ends up with an empty set.
    if (!files->isFileExist(atlas)) continue;
    const std::string text = files->getStringFromFile(atlas);
    // Searches the plain text instead of parsing it. For "<key>boar_001.png</key>" at the start of
    // a text, `at` becomes 5 and `end` 17; the 12 characters between end in ".png", so "boar_001"
    // is stored.
    for (size_t at = 0; (at = text.find("<key>", at)) != std::string::npos;) {
      at += 5;
      const size_t end = text.find("</key>", at);
      if (end == std::string::npos) break;
      // The ".png" ending tells frame names from the property list's other keys. The length test
      // comes first so that `end - 4` cannot reach back before the key, and it drops a key that is
      // nothing but ".png".
      if (end - at > 4 && text.compare(end - 4, 4, ".png") == 0) frames.insert(text.substr(at, end - at - 4));
      at = end;
    }
  }
  return frames;
}

// A monster's standing, walking and attack pictures must be drawn: a still "NAME" or an
// animation "NAME_001"..., in halves ("NAME_bottom", "NAME_top") for "usetop" kinds.
void CheckMonsterPictures(c_Checker& check, const std::set<std::string>& frames, xml_node* node,
                          const std::string& element) {
  // Without atlases there is nothing to compare with, and each picture would be reported as
  // missing.
  if (frames.empty()) return;
  const bool halves = BoolAttribute(node, "usetop");
  for (const char* attribute : {"Resource", "MovementResource", "AttackResource"}) {
    const char* name = Attribute(node, attribute);
    // Pictures left out or empty are skipped; a missing "Resource" is reported by the caller
    // through Require.
    if (!name || !*name) continue;
    // Whole pictures use one empty suffix, so the loop body runs once with the plain name.
    for (const char* half : halves ? std::vector<const char*>{"_bottom", "_top"} : std::vector<const char*>{""}) {
      const std::string stem = std::string(name) + half;
      // For "boar" in halves, either "boar_bottom" or "boar_bottom_001" must exist, and likewise
      // for "boar_top". Only an animation's first frame is looked for, not the ones after it.
      if (frames.count(stem) || frames.count(stem + "_001")) continue;
      check.Fault(kMonsters, element, std::string(attribute) + " \"" + stem + "\" is in none of the shared atlases");
    }
  }
}

// Needs the object ids for the drops. The monster ids it collects serve its own spawns, then the
// quests and the hints.
void CheckMonsters(c_Checker& check) {
  const std::set<std::string> frames = SharedFrames();
  c_DataFile data(kMonsters);
  xml_node* root = check.Root(data, kMonsters);
  if (!root) return;
  int position = 0;
  for (xml_node* group = FirstElement(root, "Monsters"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "Monster"); node; node = NextElement(node), ++position) {
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("Monster", position, id);
      check.Require(node, "id", kMonsters, element);
      check.Require(node, "Resource", kMonsters, element);
      check.Require(node, "Label", kMonsters, element);
      check.InOrder(id, position, kMonsters, element);
      check.Range(id, kMaxMonsterKinds, "monster kind", kMonsters, element);
      // One pass is enough here, as no monster refers to another: the set fills during the walk,
      // shows repeats at once and is complete before the spawns are read.
      if (!check.Monsters.insert(id).second) check.Fault(kMonsters, element, "id " + std::to_string(id) + " is defined twice");
      check.Fits(node, "Resource", 50, kMonsters, element);
      check.Fits(node, "MovementResource", 50, kMonsters, element);
      check.Fits(node, "Label", 50, kMonsters, element);
      check.Fits(node, "AttackResource", 50, kMonsters, element);
      check.Key(Attribute(node, "Label"), kMonsters, element, "Label");
      CheckMonsterPictures(check, frames, node, element);
      // The second value is the lowest one allowed: health and speed must be at least 1, while
      // damage may be 0.
      for (const auto& [name, least] : {std::pair<const char*, int>{"HP", 1}, {"HPChallenge", 1}, {"Speed", 1},
                                        {"Damage", 0}, {"DamageChallenge", 0}}) {
        const int value = IntAttribute(node, name);
        // An absent attribute reads as 0, so without the presence test a monster that leaves out
        // "HP" would be reported as below 1.
        if (HasAttribute(node, name) && value < least) {
          check.Fault(kMonsters, element,
                      std::string(name) + " " + std::to_string(value) + " is below " + std::to_string(least));
        }
      }
      for (const char* name : {"animationSpeed", "animationSpeedMove"}) {
        const double cycle = DoubleAttribute(node, name);
        // 0 passes and 1000 does not. Written as a negated range so that a value that is not a
        // number fails too, since comparisons with it are false.
        if (HasAttribute(node, name) && !(cycle >= 0 && cycle < 1000)) check.Fault(kMonsters, element, std::string(name) + " is not 0 to 1000 seconds");
      }
      for (xml_node* drop = FirstElement(node, "drop"); drop; drop = NextNamed(drop, "drop")) {
        if (!check.Require(drop, "id", kMonsters, element + " drop")) continue;
        const int object = IntAttribute(drop, "id");
        // Unlike the references in the object list, -1 has no special meaning here: a drop must
        // name a defined object.
        if (!check.Objects.count(object)) {
          check.Fault(kMonsters, element, "drop names object " + std::to_string(object) + ", which is not defined");
        }
      }
    }
  }
  position = 0;
  // Separate from the object spawns' set, so the two files may use the same spawn ids.
  std::set<int> spawns;
  for (xml_node* group = FirstElement(root, "Spawns"); group; group = NextElement(group)) {
    if (group->first_node("Spawn")) {
      check.Require(group, "map", kMonsters, "Spawns");
      check.Fits(group, "map", 50, kMonsters, "Spawns");
    }
    for (xml_node* node = FirstElement(group, "Spawn"); node; node = NextElement(node), ++position) {
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("Spawn", position, id);
      check.Require(node, "id", kMonsters, element);
      check.Range(id, kMaxSpawns, "spawn id", kMonsters, element);
      if (!spawns.insert(id).second) check.Fault(kMonsters, element, "spawn id " + std::to_string(id) + " is used twice");
      // The second test runs only when the attribute is there; a missing one would read as kind 0.
      if (check.Require(node, "MonsterId", kMonsters, element) && !check.Monsters.count(IntAttribute(node, "MonsterId"))) {
        check.Fault(kMonsters, element,
                    "MonsterId " + std::to_string(IntAttribute(node, "MonsterId")) + " is not a monster kind");
      }
      // -1, like an absent attribute, means the spawn has no condition.
      if (HasAttribute(node, "Condition") && IntAttribute(node, "Condition") != -1) {
        check.Range(IntAttribute(node, "Condition"), kMaxConditions, "Condition", kMonsters, element);
      }
    }
  }
}

// Needs the object and monster ids, which quest conditions, rewards and trades refer to. The quest
// ids are collected first, because a quest may name one that comes later in the file.
void CheckNPCs(c_Checker& check) {
  c_DataFile data(kNPCs);
  xml_node* root = check.Root(data, kNPCs);
  if (!root) return;
  for (xml_node* group = FirstElement(root, "Quests"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "Quest"); node; node = NextElement(node)) {
      check.Quests.insert(IntAttribute(node, "id"));
    }
  }
  // Takes a number, not an attribute, and gives -1 no special meaning; callers for which -1 means
  // "none" must filter it out first.
  auto questRef = [&](int id, const char* what, const std::string& element) {
    if (!check.Quests.count(id)) check.Fault(kNPCs, element, std::string(what) + " " + std::to_string(id) + " is not defined");
  };

  int position = 0;
  std::set<int> seen;
  for (xml_node* group = FirstElement(root, "Quests"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "Quest"); node; node = NextElement(node), ++position) {
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("Quest", position, id);
      check.Require(node, "id", kNPCs, element);
      check.Range(id, kMaxQuests, "quest id", kNPCs, element);
      if (!seen.insert(id).second) check.Fault(kNPCs, element, "quest id " + std::to_string(id) + " is defined twice");
      if (check.Require(node, "Text", kNPCs, element)) check.Key(Attribute(node, "Text"), kNPCs, element, "Text");
      check.Key(Attribute(node, "name"), kNPCs, element, "name");
      if (HasAttribute(node, "Next") && IntAttribute(node, "Next") != -1) questRef(IntAttribute(node, "Next"), "Next quest", element);
      int conditions = 0;
      for (xml_node* c = FirstElement(node, "Condition"); c; c = NextNamed(c, "Condition")) {
        // Counted before the type is looked at, so that conditions skipped below still count
        // towards the limit. Hence the - 1 in the name, which starts at #0.
        ++conditions;
        const char* type = Attribute(c, "Type");
        const int value = IntAttribute(c, "Value"), quantity = IntAttribute(c, "Quantity");
        const std::string where = element + " Condition #" + std::to_string(conditions - 1);
        if (!type) continue;
        if (!std::strcmp(type, "OwnItem") || !std::strcmp(type, "OutOfItem")) {
          if (!check.Objects.count(value)) check.Fault(kNPCs, where, "object " + std::to_string(value) + " is not defined");
        } else if (!std::strcmp(type, "QuestCompleted")) {
          questRef(value, "quest", where);
        } else if (!std::strcmp(type, "TalkTo")) {
          // The quest to talk about stands in "Quantity" here, while the other types checked keep
          // their id in "Value".
          questRef(quantity, "quest", where);
        } else if (!std::strcmp(type, "MonsterKilled")) {
          if (!check.Monsters.count(value)) check.Fault(kNPCs, where, "monster kind " + std::to_string(value) + " is not defined");
        } else if (!std::strcmp(type, "ConditionCompleted")) {
          check.Range(value, kMaxConditions, "condition", kNPCs, where);
        }
      }
      if (conditions > kMaxQuestConditions) {
        check.Fault(kNPCs, element, std::to_string(conditions) + " conditions; at most 5 fit");
      }
      if (xml_node* reward = node->first_node("Reward")) {
        const int object = IntAttribute(reward, "ObjectID");
        // "No object" must be written as -1. A reward without "ObjectID" reads as 0 and is looked
        // up as object 0.
        if (object != -1 && !check.Objects.count(object)) {
          check.Fault(kNPCs, element, "Reward names object " + std::to_string(object) + ", which is not defined");
        }
      }
      if (xml_node* set = node->first_node("SetCondition")) {
        if (IntAttribute(set, "Value") != -1) check.Range(IntAttribute(set, "Value"), kMaxConditions, "SetCondition", kNPCs, element);
      }
    }
  }

  position = 0;
  for (xml_node* group = FirstElement(root, "Npcs"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "NPC"); node; node = NextElement(node), ++position) {
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("NPC", position, id);
      check.Require(node, "id", kNPCs, element);
      check.Require(node, "Resource", kNPCs, element);
      check.Require(node, "Name", kNPCs, element);
      check.Require(node, "Bubble", kNPCs, element);
      check.InOrder(id, position, kNPCs, element);
      check.Fits(node, "Resource", 50, kNPCs, element);
      check.Fits(node, "Name", 50, kNPCs, element);
      // Steps with NextElement on purpose, not NextNamed: it has to meet the elements of other
      // names that follow the first quest in order to report them.
      for (xml_node* quest = FirstElement(node, "Quest"); quest; quest = NextElement(quest)) {
        if (std::strcmp(quest->name(), "Quest") != 0) {
          check.Fault(kNPCs, element, std::string("\"") + quest->name() +
                                          "\" comes after the first \"Quest\" and would be read as a quest");
          continue;
        }
        questRef(IntAttribute(quest, "id"), "quest", element);
      }
      // Shops and exchanges share their attributes and most of their rules; `shop` picks the rules
      // that differ.
      for (const char* trade : {"Shop", "Convert"}) {
        const bool shop = std::strcmp(trade, "Shop") == 0;
        int entries = 0;
        for (xml_node* entry = FirstElement(node, trade); entry; entry = NextNamed(entry, trade), ++entries) {
          const std::string where = element + " " + trade + " #" + std::to_string(entries);
          // Absent numbers read as 0, so an entry without a cost is reported below as one that is
          // not above 0.
          const int item = IntAttribute(entry, "item"), cost = IntAttribute(entry, "cost");
          const int currency = IntAttribute(entry, "currency"), result = IntAttribute(entry, "result");
          if (!check.Objects.count(item)) {
            check.Fault(kNPCs, element, std::string(trade) + " item " + std::to_string(item) + " is not defined");
          }
          // The diamond counter (kind 3) pays exchanges; shops take currency objects.
          if (!check.Objects.count(currency) && (shop || currency != 3)) {
            check.Fault(kNPCs, where, "currency " + std::to_string(currency) + " is not defined; it is not offered");
          }
          if (cost <= 0) {
            check.Fault(kNPCs, where, "cost " + std::to_string(cost) + " is not above 0; it is not offered");
          }
          // 999 is the highest value that passes, for the cost and for the currency's object id.
          if (shop && (cost >= 1000 || currency >= 1000)) {
            check.Fault(kNPCs, where, "a shop's cost and currency must stay below 1000; it is not offered");
          }
          // Only exchanges are held to a result; a shop entry may leave it out.
          if (!shop && result <= 0) {
            check.Fault(kNPCs, where, "result " + std::to_string(result) + " is not above 0; it is not offered");
          }
        }
        // Entries past the limit are still checked one by one above; the surplus itself gets a
        // single line with the total.
        const int limit = shop ? 100 : 3;
        if (entries > limit) {
          check.Fault(kNPCs, element, std::to_string(entries) + " " + trade + " entries; the screen shows the first " +
                                          std::to_string(limit));
        }
      }
    }
  }
}

// Two passes, as for quests: "Next" may name a tutorial that comes later in the file.
void CheckTutorials(c_Checker& check) {
  c_DataFile data(kTutorials);
  xml_node* root = check.Root(data, kTutorials);
  if (!root) return;
  for (xml_node* group = FirstElement(root, "tutorials"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "tutorial"); node; node = NextElement(node)) {
      check.Tutorials.insert(IntAttribute(node, "id"));
    }
  }
  int position = 0;
  std::set<int> seen;
  for (xml_node* group = FirstElement(root, "tutorials"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "tutorial"); node; node = NextElement(node), ++position) {
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("tutorial", position, id);
      check.Require(node, "id", kTutorials, element);
      check.Range(id, kMaxTutorials, "tutorial id", kTutorials, element);
      if (!seen.insert(id).second) check.Fault(kTutorials, element, "tutorial id " + std::to_string(id) + " is defined twice");
      const int next = IntAttribute(node, "Next");
      // The presence test matters because an absent "Next" reads as 0, which would be looked up as
      // tutorial 0.
      if (HasAttribute(node, "Next") && next != -1 && !check.Tutorials.count(next)) {
        check.Fault(kTutorials, element, "Next tutorial " + std::to_string(next) + " is not defined");
      }
      xml_node* text = node->first_node("text");
      if (!text) {
        check.Fault(kTutorials, element, "the \"text\" child is missing");
      } else if (check.Require(text, "value", kTutorials, element + " text")) {
        // Only "value" is required; the "keys" and "controller" texts are optional, and Key drops
        // them when absent.
        check.Key(Attribute(text, "value"), kTutorials, element, "text");
        check.Key(Attribute(text, "keys"), kTutorials, element, "keys");
        check.Key(Attribute(text, "controller"), kTutorials, element, "controller");
      }
      if (xml_node* trigger = node->first_node("trigger")) {
        const char* name = Attribute(trigger, "name");
        // A code of 0 marks an unknown name. The message puts an empty text in place of a missing
        // name, because a null pointer must not be added to a string.
        if (!TutorialTriggerCode(name)) {
          check.Fault(kTutorials, element, std::string("trigger \"") + (name ? name : "") + "\" is not a trigger name");
        }
        check.Fits(trigger, "valuetext", 300, kTutorials, element + " trigger");
      }
      // "topleftX" brings in the need for the two relative settings; a tutorial without it may
      // leave them out.
      if (HasAttribute(node, "topleftX")) {
        check.Require(node, "posxrelative", kTutorials, element);
        check.Require(node, "posyrelative", kTutorials, element);
      }
    }
  }
}

// The trigger's type decides what its value is compared with: the ids collected from earlier
// lists, or a plain range.
void CheckHelp(c_Checker& check) {
  c_DataFile data(kHelp);
  xml_node* root = check.Root(data, kHelp);
  if (!root) return;
  int position = 0;
  std::set<int> seen;
  for (xml_node* group = FirstElement(root, "helps"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "help"); node; node = NextElement(node), ++position) {
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("help", position, id);
      check.Require(node, "id", kHelp, element);
      check.Range(id, kMaxHints, "hint id", kHelp, element);
      if (!seen.insert(id).second) check.Fault(kHelp, element, "hint id " + std::to_string(id) + " is defined twice");
      for (const char* child : {"text1", "text2"}) {
        if (xml_node* text = node->first_node(child)) check.Key(Attribute(text, "value"), kHelp, element, child);
      }
      if (xml_node* trigger = node->first_node("trigger")) {
        const char* type = Attribute(trigger, "type");
        static const char* const kTypes[] = {"Object", "Quest", "Monster", "Condition", "Zone"};
        bool known = false;
        // The null test stands before strcmp, so a trigger without a type simply stays unknown.
        for (const char* name : kTypes) known = known || (type && std::strcmp(type, name) == 0);
        if (!known) {
          check.Fault(kHelp, element, std::string("trigger type \"") + (type ? type : "") + "\" is not one of Object, "
                                          "Quest, Monster, Condition, Zone");
          // Also keeps a null type away from the strcmp calls below.
          continue;
        }
        const int value = IntAttribute(trigger, "value");
        if (!std::strcmp(type, "Object") && !check.Objects.count(value)) {
          check.Fault(kHelp, element, "trigger object " + std::to_string(value) + " is not defined");
        } else if (!std::strcmp(type, "Quest") && !check.Quests.count(value)) {
          check.Fault(kHelp, element, "trigger quest " + std::to_string(value) + " is not defined");
        } else if (!std::strcmp(type, "Monster") && !check.Monsters.count(value)) {
          check.Fault(kHelp, element, "trigger monster " + std::to_string(value) + " is not defined");
        } else if (!std::strcmp(type, "Condition")) {
          check.Range(value, kMaxConditions, "trigger condition", kHelp, element);
        } else if (!std::strcmp(type, "Zone")) {
          // Only the range of the map number is tested here, not whether such a map exists.
          check.Range(value, kMaxMaps, "trigger map", kHelp, element);
        }
      }
    }
  }
}

// Collects the ids each language has, then looks up each used key in each language. It sees only
// the keys handed to Key so far, so it must run after all the lists.
void c_Checker::CheckTexts() {
  c_DataFile data(kText);
  xml_node* root = Root(data, kText);
  if (!root) return;
  std::map<std::string, std::set<std::string>> languages;
  for (xml_node* language = root->first_node(); language; language = language->next_sibling()) {
    if (language->type() != rapidxml::node_element) continue;
    // Creates the set even when the language has no entries, so an empty language is reported as
    // lacking all the keys. Elements of the same name are merged into one language.
    std::set<std::string>& keys = languages[language->name()];
    for (xml_node* entry = language->first_node(); entry; entry = entry->next_sibling()) {
      if (entry->type() != rapidxml::node_element) continue;
      // Only the id counts; the entry's text is not looked at.
      if (const char* id = Attribute(entry, "id")) keys.insert(id);
    }
  }
  // With no language the loops below would compare nothing, and the keys would all seem to be
  // translated.
  if (languages.empty()) {
    Fault(kText, "root", "no language element");
    return;
  }
  // Gives one line for each use and language: a key used by two elements and missing from three
  // languages makes six lines.
  for (const auto& [key, uses] : m_Keys) {
    for (const auto& [language, keys] : languages) {
      if (keys.count(key)) continue;
      for (const s_Use& use : uses) {
        Fault(use.file.c_str(), use.element,
              "text key \"" + key + "\" (" + use.field + ") is missing from \"" + language + "\" in " + kText);
      }
    }
  }
}

}  // namespace

int RunDataCheck(std::ostream& report, bool contentOnly) {
  c_Checker check(report);
  // NPCs (and so quests) before hints: a hint may wait on a quest.
  CheckObjects(check);
  CheckMonsters(check);
  CheckNPCs(check);
  CheckTutorials(check);
  CheckHelp(check);
  // Comes after the five lists, when the keys have all been collected.
  check.CheckTexts();
  // C++ does not fix the order in which the operands of + are called, so these checks, and those
  // added below, must not depend on one another having run.
  int faults = check.Faults() + RunSourceCheck(report) + RunMapCheck(report);
  // The files beyond the content lists, and the story pages laid out in their screens.
  if (!contentOnly) {
    faults += RunFileCheck(report) + RunTextCheck(report) + RunStoryCheck(report) + RunTouchActionCheck(report);
  }
  // The result is 0 or 1, never the number of faults; that stands only in the report's last line.
  if (faults == 0) {
    report << "content check: no faults\n";
    return 0;
  }
  report << "content check: " << faults << (faults == 1 ? " fault\n" : " faults\n");
  return 1;
}
