// Reading "scenes/objects.data": object kinds, object spawn points, seed spots, recipes.

#include <cstring>
#include <vector>

#include "app/DataFile.h"
#include "app/Quillmoor.h"
#include "content/ContentText.h"
#include "content/ContentXml.h"
#include "game/Game.h"
#include "game/GameContentLoad.h"
#include "save/UserData.h"
#include "services/Statistics.h"

using namespace content;

namespace {

// Turns the object data file into the scene's content tables, in four passes over one parsed tree:
// object kinds, spawn points, seed spots and recipes. Kinds and recipes go through PlaceAtId and
// sit at the index of their id, while spawn points and seeds are packed in file order. The first
// pass also adds to TotalProgress, which has to be cleared beforehand. A kind, spawn or recipe
// with an unusable id is logged and left out, and reading goes on with the next one.
const char* const kFile = "scenes/objects.data";

// Matching is exact and case-sensitive: "Craft" gives ProgressNone just as a missing attribute
// does, and nothing is logged. The null test comes first because strcmp needs a real string.
int ProgressTypeCode(const char* name) {
  if (!name) return c_ObjectList::ProgressNone;
  if (std::strcmp(name, "craft") == 0) return c_ObjectList::ProgressCraft;
  if (std::strcmp(name, "ground") == 0) return c_ObjectList::ProgressGround;
  if (std::strcmp(name, "discover") == 0) return c_ObjectList::ProgressDiscover;
  if (std::strcmp(name, "gather") == 0) return c_ObjectList::ProgressGather;
  return c_ObjectList::ProgressNone;
}

}  // namespace

// Expects empty lists. A second call would have its kinds and recipes refused as defined twice,
// yet would append the spawns and seeds again, since spawnTaken starts afresh each time.
void c_Game::InitObjects() {
  c_DataFile file(kFile);
  xml_node* root = file.Root();
  if (!root) return;
  const int T = g_TileSize, S = g_GlobalScaling;
  // Until chapter six three kinds are scarcer than the file says.
  const bool earlyStory = !g_UserData || g_UserData->FirstLaunch <= 5;

  int position = 0;
  for (xml_node* group = FirstElement(root, "Objects"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "Object"); node; node = NextElement(node), ++position) {
      auto kind = std::make_unique<c_ObjectList>();
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("Object", position, id);
      kind->Id = id;
      kind->Max = IntAttribute(node, "Max");
      kind->Type = IntAttribute(node, "Type");
      kind->Tool = IntAttribute(node, "tool", -1);
      kind->OffsetX = IntAttribute(node, "offsetX");
      kind->OffsetY = IntAttribute(node, "offsetY");
      kind->Diamond = IntAttribute(node, "Diamond");
      kind->Progress = IntAttribute(node, "Progress");
      kind->ProgressType = ProgressTypeCode(Attribute(node, "ProgressType"));
      // The total holds what can be earned: the file's cap of the kinds whose gathering or
      // crafting the progress counts. Other kinds ("discover", no type) never count.
      const bool earned = kind->ProgressType == c_ObjectList::ProgressGather ||
                          kind->ProgressType == c_ObjectList::ProgressCraft;
      // Max must still be the file's value here: a gathered kind 162 with Max 20 and Progress 5
      // counts 100 points, although the early story then lowers its cap to 16. Widening Max before
      // the multiplication keeps the product from overflowing an int.
      const long long points = earned ? static_cast<long long>(kind->Max) * kind->Progress : 0;
      kind->AutoPickup = BoolAttribute(node, "autopickup");
      kind->Special = BoolAttribute(node, "special");
      kind->Hidden = BoolAttribute(node, "hidden");
      kind->Block = BoolAttribute(node, "block");
      CopyText(kind->Resource, Attribute(node, "Resource"), kFile, element.c_str(), "Resource");
      CopyText(kind->Label, Attribute(node, "Label"), kFile, element.c_str(), "Label");
      CopyText(kind->ResourceIcon, Attribute(node, "ResourceIcon"), kFile, element.c_str(), "ResourceIcon");
      CopyText(kind->Description, Attribute(node, "description"), kFile, element.c_str(), "description");
      CopyText(kind->Tooltip, Attribute(node, "tooltip"), kFile, element.c_str(), "tooltip");
      if (earlyStory) {
        if (id == 162) kind->Max = 16;
        if (id == 161) kind->Max = 4;
        if (id == 156) kind->Max = 2;
      }
      // The current value is passed as the fallback, so an attribute the file omits leaves the
      // default set by c_ObjectList.
      kind->Plant = IntAttribute(node, "Plant", kind->Plant);
      kind->Steps = IntAttribute(node, "NbSteps", kind->Steps);
      kind->GrowTime = IntAttribute(node, "Timer", kind->GrowTime);
      kind->Heal = IntAttribute(node, "heal", kind->Heal);
      kind->TreasureMap = IntAttribute(node, "TreasureMap", kind->TreasureMap);
      kind->BoundingBox = TileBoundingBox(HasAttribute(node, "bbL"), IntAttribute(node, "bbL"), IntAttribute(node, "bbR"),
                                          IntAttribute(node, "bbT"), IntAttribute(node, "bbB"), T, S);
      // The kind is moved away here, which is why its points were worked out earlier. They count
      // only once it is placed; otherwise a refused duplicate would raise the total.
      if (PlaceAtId(ObjectKinds, std::move(kind), id, kMaxObjectKinds, kFile, element.c_str())) AddProgress(&TotalProgress, points);
    }
  }

  // Spawns is not indexed by id, so repeated ids are caught with this table. The range test has to
  // come before the lookup, as spawnTaken[id] exists only for 0 to kMaxSpawns - 1.
  std::vector<bool> spawnTaken(kMaxSpawns, false);
  position = 0;
  for (xml_node* group = FirstElement(root, "Spawns"); group; group = NextElement(group)) {
    const char* map = Attribute(group, "map");
    for (xml_node* node = FirstElement(group, "Spawn"); node; node = NextElement(node), ++position) {
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("Spawn", position, id);
      if (!InRange(id, kMaxSpawns) || spawnTaken[id]) {
        engine::logError("%s: %s: %s; it is left out", kFile, element.c_str(),
                         InRange(id, kMaxSpawns) ? "the spawn id is used twice" : "the spawn id is outside 0 to 2499");
        continue;
      }
      spawnTaken[id] = true;
      auto spawn = std::make_unique<c_SpawnList>();
      char mapName[50];
      CopyText(mapName, map, kFile, element.c_str(), "map");
      const char* time = Attribute(node, "Time");
      spawn->Init(mapName, IntAttribute(node, "ObjectId"), id, IntAttribute(node, "posX"), IntAttribute(node, "posY"),
                  IntAttribute(node, "timer"), BoolAttribute(node, "posRandom"), time && std::strcmp(time, "night") == 0);
      for (xml_node* tile = FirstElement(node, "tilePossible"); tile; tile = NextNamed(tile, "tilePossible")) {
        const char* name = Attribute(tile, "id");
        // A tile without an id becomes an empty string, because a std::string cannot be built from
        // a null pointer.
        spawn->PossibleTiles.emplace_back(name ? name : "");
      }
      if (HasAttribute(node, "topleftX")) {
        spawn->HasArea = true;
        spawn->AreaX1 = IntAttribute(node, "topleftX");
        spawn->AreaY1 = IntAttribute(node, "topleftY");
        spawn->AreaX2 = IntAttribute(node, "bottomrightX");
        spawn->AreaY2 = IntAttribute(node, "bottomrightY");
      }
      // Packed in file order: ids 7 and 3 land at indexes 0 and 1. The frame loop updates these
      // entries without a null test, so no gaps may be left here.
      Spawns.push_back(std::move(spawn));
    }
  }

  for (xml_node* group = FirstElement(root, "seeds"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "seed"); node; node = NextElement(node)) {
      auto seed = std::make_unique<c_SeedList>();
      seed->Id = IntAttribute(node, "id");
      Seeds.push_back(std::move(seed));
    }
  }

  position = 0;
  for (xml_node* group = FirstElement(root, "plans"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "plan"); node; node = NextElement(node), ++position) {
      auto recipe = std::make_unique<c_RecipeList>();
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("plan", position, id);
      recipe->Id = id;
      recipe->Create = IntAttribute(node, "create");
      recipe->CreateAmount = IntAttribute(node, "createAmount");
      if (recipe->CreateAmount == 0) recipe->CreateAmount = 1;
      const char* name = Attribute(node, "name");
      // The cut keeps 48 bytes and puts the terminator at index 48, so Name has to hold at least
      // 49. A name that gets here is at least as long as that array, so the 48 bytes can be read.
      if (name && std::strlen(name) >= sizeof(recipe->Name)) {
        // Recipe titles are short keys; a long one is cut and reported.
        std::memcpy(recipe->Name, name, 48);
        recipe->Name[48] = '\0';
        if (g_UserData) {
          g_UserData->SendStat("RecipeLabelTooLong", id);
        } else {
          SendStatistic("RecipeLabelTooLong", id);
        }
      } else {
        CopyText(recipe->Name, name, kFile, element.c_str(), "name");
      }
      // The two vectors run in parallel: entry i of IngredientCounts is the amount of entry i of
      // IngredientIds, so both must grow together.
      for (xml_node* part = FirstElement(node, "ingredient"); part; part = NextElement(part)) {
        recipe->IngredientIds.push_back(IntAttribute(part, "id"));
        recipe->IngredientCounts.push_back(IntAttribute(part, "Nb"));
      }
      // The result can be ignored, since a refusal is logged inside and frees the recipe. If id 3
      // follows id 0, the list grows to four entries, with null at 1 and 2.
      PlaceAtId(Recipes, std::move(recipe), id, kMaxRecipes, kFile, element.c_str());
    }
  }
}
