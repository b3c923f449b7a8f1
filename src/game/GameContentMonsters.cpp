// Reading "scenes/monsters.data": monster kinds and monster spawn points.

#include <cstring>
#include <vector>

#include "app/DataFile.h"
#include "app/Quillmoor.h"
#include "content/ContentText.h"
#include "content/ContentXml.h"
#include "game/Game.h"
#include "game/GameContentLoad.h"

using namespace content;

namespace {

// Reads the monster kinds and then the spawn points that place them on maps. Each kind is stored
// at its id, so a spawn's MonsterId can be resolved by GetMonsterKind; this is why the kinds are
// read first. Object kinds must already be loaded, since drops are checked against them. Faulty
// entries are logged and left out one at a time, and each spawn that is kept adds its kind's
// points to TotalProgress.
const char* const kFile = "scenes/monsters.data";

// A null result stands for an absent attribute, while one that is present but empty still makes a
// string.
std::unique_ptr<std::string> OptionalText(const xml_node* node, const char* name) {
  const char* text = Attribute(node, name);
  return text ? std::make_unique<std::string>(text) : nullptr;
}

// Health and speed below 1 would leave a monster that cannot be beaten or that never
// reaches the tile it reserved; a negative hit would heal. Such values are raised to
// the least that plays, and reported (the content check reports them too).
void SaneMonsterNumbers(c_MonsterList& kind, const xml_node* node, const char* element) {
  // Each row ties a field to its least value and its attribute name. The name must match the one
  // InitMonsters reads, because HasAttribute uses it to tell a missing number from a bad one.
  struct {
    int* value;
    int least;
    const char* name;
  } numbers[] = {{&kind.HP, 1, "HP"},
                 {&kind.HPChallenge, 1, "HPChallenge"},
                 {&kind.Speed, 1, "Speed"},
                 {&kind.Damage, 0, "Damage"},
                 {&kind.DamageChallenge, 0, "DamageChallenge"}};
  // HP="-5" becomes 1 and is logged, while a missing HP is passed over without a message.
  for (auto& n : numbers) {
    if (*n.value >= n.least) continue;
    // An absent speed still has to move the monster; other absent numbers play as 0.
    if (!HasAttribute(node, n.name)) {
      // The row is recognised by its address, so this test holds for Speed alone.
      if (n.value == &kind.Speed) *n.value = 1;
      continue;
    }
    // Logged before the field is overwritten, so that the message shows the rejected number.
    engine::logError("%s: %s: %s %d is below %d; %d is used", kFile, element, n.name, *n.value, n.least, n.least);
    *n.value = n.least;
  }
  // The test asks whether the value is in range rather than out of it, so a NaN fails it too and
  // is replaced by 0.6.
  for (double* cycle : {&kind.AnimationSpeed, &kind.AnimationSpeedMove}) {
    if (*cycle >= 0 && *cycle < 1000) continue;  // an absent cycle reads 0
    engine::logError("%s: %s: an animation cycle of %g seconds; 0.6 is used", kFile, element, *cycle);
    *cycle = 0.6;
  }
}

}  // namespace

// Without a root element both lists stay as LoadContent left them, which is empty.
void c_Game::InitMonsters() {
  c_DataFile file(kFile);
  xml_node* root = file.Root();
  if (!root) return;
  const int T = g_TileSize, S = g_GlobalScaling;

  // Counts entries across all groups, not per group, so that a log message can point to an entry
  // even when its id is wrong.
  int position = 0;
  for (xml_node* group = FirstElement(root, "Monsters"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "Monster"); node; node = NextElement(node), ++position) {
      auto kind = std::make_unique<c_MonsterList>();
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("Monster", position, id);
      kind->Id = id;
      kind->Progress = IntAttribute(node, "Progress");
      kind->HP = IntAttribute(node, "HP");
      kind->HPChallenge = IntAttribute(node, "HPChallenge");
      kind->OffsetX = IntAttribute(node, "offsetX");
      kind->OffsetY = IntAttribute(node, "offsetY");
      kind->Damage = IntAttribute(node, "Damage");
      kind->DamageChallenge = IntAttribute(node, "DamageChallenge");
      kind->Speed = IntAttribute(node, "Speed");
      kind->AnimationSpeed = DoubleAttribute(node, "animationSpeed");
      kind->AnimationSpeedMove = DoubleAttribute(node, "animationSpeedMove");
      kind->Water = BoolAttribute(node, "water");
      kind->Boss = BoolAttribute(node, "boss");
      kind->Swap = BoolAttribute(node, "swap");
      kind->Big = BoolAttribute(node, "big");
      kind->Bigger = BoolAttribute(node, "bigger");
      kind->ExtraBig = BoolAttribute(node, "extrabig");
      kind->UseTop = BoolAttribute(node, "usetop");
      kind->Chicken = BoolAttribute(node, "chicken");
      kind->AutoLoot = BoolAttribute(node, "autoloot");
      CopyText(kind->Resource, Attribute(node, "Resource"), kFile, element.c_str(), "Resource");
      CopyText(kind->MovementResource, Attribute(node, "MovementResource"), kFile, element.c_str(), "MovementResource");
      CopyText(kind->Label, Attribute(node, "Label"), kFile, element.c_str(), "Label");
      CopyText(kind->AttackResource, Attribute(node, "AttackResource"), kFile, element.c_str(), "AttackResource");
      // Has to run after the numbers are read and before the kind is moved into the list.
      SaneMonsterNumbers(*kind, node, element.c_str());
      // NextNamed is used because tiles and drops are children of the same node and must not be
      // taken for each other.
      for (xml_node* tile = FirstElement(node, "tilePossible"); tile; tile = NextNamed(tile, "tilePossible")) {
        const char* name = Attribute(tile, "id");
        kind->PossibleTiles.emplace_back(name ? name : "");
      }
      for (xml_node* drop = FirstElement(node, "drop"); drop; drop = NextNamed(drop, "drop")) {
        const int object = IntAttribute(drop, "id"), chance = IntAttribute(drop, "chance");
        // A drop on an unknown object is skipped, but the monster itself is kept.
        const c_ObjectList* dropped = GetObjectKind(object);
        if (!dropped) {
          engine::logError("%s: %s: drop %d is not an object kind; it is left out", kFile, element.c_str(), object);
          continue;
        }
        if (dropped->Type == 10) {
          // Money is drawn on its own; a later currency drop replaces an earlier one.
          kind->CurrencyDropId = object;
          kind->CurrencyDropChance = chance;
        } else {
          // The two lists run in parallel: the chance at an index belongs to the id at the same
          // index, so they must grow together.
          kind->DropIds.push_back(object);
          kind->DropChances.push_back(chance);
        }
      }
      kind->AttackSound = OptionalText(node, "attacksound");
      kind->MoveSound = OptionalText(node, "movesound");
      kind->BoundingBox = TileBoundingBox(HasAttribute(node, "bbL"), IntAttribute(node, "bbL"), IntAttribute(node, "bbR"),
                                          IntAttribute(node, "bbT"), IntAttribute(node, "bbB"), T, S);
      // A refused kind is destroyed here, and the spawns that name it are then refused below as
      // well.
      PlaceAtId(MonsterKinds, std::move(kind), id, kMaxMonsterKinds, kFile, element.c_str());
    }
  }

  std::vector<bool> spawnTaken(kMaxSpawns, false);
  position = 0;
  for (xml_node* group = FirstElement(root, "Spawns"); group; group = NextElement(group)) {
    const char* map = Attribute(group, "map");
    for (xml_node* node = FirstElement(group, "Spawn"); node; node = NextElement(node), ++position) {
      const int id = IntAttribute(node, "id");
      const int monsterId = IntAttribute(node, "MonsterId");
      const std::string element = ElementName("Spawn", position, id);
      const c_MonsterList* kind = GetMonsterKind(monsterId);
      // The order of the tests matters: the range check must come first, because spawnTaken[id]
      // would otherwise be read outside its bounds. The text spells out the limit, so it has to
      // change along with kMaxSpawns.
      const char* fault = !InRange(id, kMaxSpawns) ? "the spawn id is outside 0 to 2499"
                          : spawnTaken[id]         ? "the spawn id is used twice"
                          : !kind                  ? "its MonsterId is not a monster kind"
                                                   : nullptr;
      if (fault) {
        engine::logError("%s: %s: %s; it is left out", kFile, element.c_str(), fault);
        continue;
      }
      // Marked only after all the checks, so a spawn refused for its MonsterId leaves its id free
      // for a later entry.
      spawnTaken[id] = true;
      auto spawn = std::make_unique<c_SpawnMonster>();
      char mapName[50];
      CopyText(mapName, map, kFile, element.c_str(), "map");
      const char* time = Attribute(node, "Time");
      // Only the exact word "night" sets the night flag. For ChallengeMode the attribute's
      // presence is enough, whatever its value.
      spawn->Init(mapName, monsterId, id, IntAttribute(node, "posX"), IntAttribute(node, "posY"),
                  IntAttribute(node, "timer"), BoolAttribute(node, "posRandom"), BoolAttribute(node, "NoMove"),
                  BoolAttribute(node, "NoWander"), time && std::strcmp(time, "night") == 0,
                  HasAttribute(node, "ChallengeMode"));
      // topleftX alone decides whether there is an area; the other three corners are read without
      // a check.
      if (HasAttribute(node, "topleftX")) {
        spawn->HasArea = true;
        spawn->Area = {IntAttribute(node, "topleftX"), IntAttribute(node, "topleftY"), IntAttribute(node, "bottomrightX"),
                       IntAttribute(node, "bottomrightY")};
      }
      // -1 stands for no condition. A value out of range is logged, yet the spawn is kept and
      // still counts towards the total.
      spawn->Condition = IntAttribute(node, "Condition", -1);
      if (spawn->Condition != -1 && !InRange(spawn->Condition, kMaxConditions)) {
        engine::logError("%s: %s: Condition %d is outside 0 to 199; the monster never appears", kFile, element.c_str(),
                         spawn->Condition);
      }
      // Points count per spawn, not per kind: a kind worth 3 points with four spawns is added four
      // times, 12 in all. A kind with no spawn adds nothing.
      AddProgress(&TotalProgress, kind->Progress);
      MonsterSpawns.push_back(std::move(spawn));
    }
  }
}
