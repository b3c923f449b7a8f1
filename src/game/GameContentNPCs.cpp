// Reading "scenes/NPC.data": the quest table and the NPCs with their quests and trades.

#include <cstring>

#include "app/DataFile.h"
#include "content/ContentText.h"
#include "content/ContentXml.h"
#include "game/Game.h"
#include "game/GameContentLoad.h"

using namespace content;

namespace {

// Reads the quests into a map keyed by id, then the NPCs, each with the quest ids and trades that
// belong to it. A quest with a bad or repeated id is left out before it can add to TotalProgress.
// NPCs are put in their slot first and filled afterwards, so a refused one never has its children
// read.
const char* const kFile = "scenes/NPC.data";

// The condition type code of a "Type" name, or -1 when the name is not one.
int ConditionCode(const char* name) {
  // The position in this table is the code, so "MonsterKilled" gives 2. Reordering the names would
  // change the meaning of the conditions, and a new name also needs the loop's bound of 6 raised.
  static const char* const kNames[] = {"OwnItem", "QuestCompleted", "MonsterKilled",
                                       "OutOfItem", "ConditionCompleted", "TalkTo"};
  if (!name) return -1;
  for (int i = 0; i < 6; ++i) {
    if (std::strcmp(name, kNames[i]) == 0) return i;
  }
  return -1;
}

}  // namespace

void c_Game::InitNPCs() {
  c_DataFile file(kFile);
  xml_node* root = file.Root();
  if (!root) return;

  int position = 0;
  for (xml_node* group = FirstElement(root, "Quests"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "Quest"); node; node = NextElement(node), ++position) {
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("Quest", position, id);
      // The first quest with an id stays and a later one is refused.
      if (!InRange(id, kMaxQuests) || Quests.count(id)) {
        engine::logError("%s: %s: %s; it is left out", kFile, element.c_str(),
                         InRange(id, kMaxQuests) ? "the quest id is defined twice" : "the quest id is outside 0 to 349");
        continue;
      }
      auto quest = std::make_unique<c_Quest>();
      quest->Id = id;
      const int progress = IntAttribute(node, "Progress");
      AddProgress(&TotalProgress, progress);
      // The string made by LocalizedText lives only until this statement ends, so its pointer is
      // good for the length of the Init call and no longer.
      quest->Init(LocalizedText(Attribute(node, "Text")).c_str(), Attribute(node, "name"), IntAttribute(node, "Next"),
                  BoolAttribute(node, "Repeat"), BoolAttribute(node, "Self"));
      quest->Progress = progress;
      // A condition whose Type is missing or unknown takes the code of the one before it: "TalkTo"
      // followed by a condition with no Type gives 5 and 5. With nothing before it, the code is 0,
      // "OwnItem".
      int previousCode = 0;
      bool keep = false;
      for (xml_node* condition = FirstElement(node, "Condition"); condition;
           condition = NextNamed(condition, "Condition")) {
        int code = ConditionCode(Attribute(condition, "Type"));
        if (code == -1) code = previousCode;
        previousCode = code;
        // Once one condition keeps its items, the later ones of the page keep theirs too.
        keep = keep || BoolAttribute(condition, "DontRemove");
        if (!quest->AddCondition(code, IntAttribute(condition, "Value"), IntAttribute(condition, "Quantity"), keep)) {
          engine::logError("%s: %s: more than 5 conditions; the extra ones are left out", kFile, element.c_str());
        }
      }
      // Only the first Reward child is read, and the same goes for SetCondition below.
      if (xml_node* reward = node->first_node("Reward")) {
        quest->AddReward(IntAttribute(reward, "ObjectID"), IntAttribute(reward, "Quantity"));
      }
      if (xml_node* set = node->first_node("SetCondition")) quest->SetCondition = IntAttribute(set, "Value");
      Quests.emplace(id, std::move(quest));
    }
  }

  position = 0;
  for (xml_node* group = FirstElement(root, "Npcs"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "NPC"); node; node = NextElement(node), ++position) {
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("NPC", position, id);
      auto npc = std::make_unique<c_NPC>();
      npc->Id = id;
      // A missing bubble is only reported; the NPC is still loaded.
      if (!HasAttribute(node, "Bubble")) engine::logError("%s: %s: \"Bubble\" is missing", kFile, element.c_str());
      npc->Init(Attribute(node, "Resource"), Attribute(node, "Name"), Attribute(node, "Bubble"), kFile);
      // Taken before the move, which leaves npc empty. The object itself stays where it is, now
      // owned by NPCs.
      c_NPC* placed = npc.get();
      // On refusal the NPC is already destroyed and placed points at nothing, so the rest of the
      // body must be skipped.
      if (!PlaceAtId(NPCs, std::move(npc), id, kMaxNPCs, kFile, element.c_str())) continue;
      // The quest list runs from the first "Quest" child to the last child, so the file
      // lists an NPC's trades before its quests.
      for (xml_node* quest = FirstElement(node, "Quest"); quest; quest = NextElement(quest)) {
        placed->AddQuest(IntAttribute(quest, "id"));
      }
      // All Shop entries are added before the Convert entries, however the file mixes them.
      for (xml_node* shop = FirstElement(node, "Shop"); shop; shop = NextNamed(shop, "Shop")) {
        placed->AddShop(IntAttribute(shop, "item"), IntAttribute(shop, "cost"), IntAttribute(shop, "currency"),
                        IntAttribute(shop, "result"), c_NPC::Sells);
      }
      for (xml_node* convert = FirstElement(node, "Convert"); convert; convert = NextNamed(convert, "Convert")) {
        placed->AddShop(IntAttribute(convert, "item"), IntAttribute(convert, "cost"), IntAttribute(convert, "currency"),
                        IntAttribute(convert, "result"), c_NPC::Converts);
      }
    }
  }
}
