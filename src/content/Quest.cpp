/*
 * Decides whether a dialogue page may be shown and settles it against the progress record. Init
 * empties the condition slots and the reward, so AddCondition and AddReward come after it. IsReady
 * asks IsConditionMet about each filled slot. RemoveItems and GiveRewards change the record;
 * neither checks readiness nor remembers that it ran, so the caller must do both.
 */
#include "content/Quest.h"

#include <algorithm>

#include "app/Quillmoor.h"
#include "content/ContentLimits.h"
#include "content/ContentText.h"
#include "content/ObjectList.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "player/Player.h"
#include "save/UserData.h"

void c_Quest::Init(const char* text, const char* name, int next, bool repeatable, bool self) {
  Text = text ? text : "";
  Name = name ? std::make_unique<std::string>(name) : nullptr;
  Next = next;
  Repeatable = repeatable;
  Self = self;
  for (int i = 0; i < kSlots; ++i) ConditionType[i] = -1;
  RewardObject = -1;
}

bool c_Quest::AddCondition(int type, int value, int quantity, bool itemsKept) {
  for (int i = 0; i < kSlots; ++i) {
    if (ConditionType[i] != -1) continue;
    ConditionType[i] = type;
    ConditionValue[i] = value;
    ConditionQuantity[i] = quantity;
    ItemsKept[i] = itemsKept;
    return true;
  }
  return false;
}

void c_Quest::AddReward(int object, int quantity) {
  RewardObject = object;
  RewardQuantity = quantity;
}

bool c_Quest::IsConditionMet(int slot) const {
  if (!g_UserData || slot < 0 || slot >= kSlots) return false;
  const int value = ConditionValue[slot], quantity = ConditionQuantity[slot];
  // An id beyond its record table can never be met.
  switch (ConditionType[slot]) {
    case OwnItem: {
      if (!content::InRange(value, content::kMaxObjectKinds)) return false;
      uint16_t count = g_UserData->Inventory[value];
      // Quantity 0 asks whether the item was ever owned, so a count of 0 passes. For other
      // quantities never-owned counts as 0: needing 3, a count of 2 fails.
      if (quantity == 0) return count != c_UserData::kNeverOwned;
      return (count == c_UserData::kNeverOwned ? 0 : count) >= quantity;
    }
    case QuestCompleted:
      return content::InRange(value, content::kMaxQuests) && g_UserData->CompletedQuest[value];
    case MonsterKilled:
      return content::InRange(value, content::kMaxMonsterKinds) && g_UserData->MonsterKilled[value] >= quantity;
    case OutOfItem: {
      if (!content::InRange(value, content::kMaxObjectKinds)) return false;
      uint16_t count = g_UserData->Inventory[value];
      return count == 0 || count == c_UserData::kNeverOwned;
    }
    case ConditionCompleted:
      return content::InRange(value, content::kMaxConditions) && g_UserData->Condition[value];
    case TalkTo:
      // This type keeps the quest id in the quantity, not in the value.
      return content::InRange(quantity, content::kMaxQuests) && g_UserData->CompletedQuest[quantity];
    default:
      return false;
  }
}

bool c_Quest::IsReady() const {
  if (!g_UserData) return false;
  if (content::InRange(Id, content::kMaxQuests) && g_UserData->CompletedQuest[Id] && !Repeatable) return false;
  // Every filled slot must hold; a page without conditions is ready at once.
  for (int i = 0; i < kSlots; ++i) {
    if (ConditionType[i] == -1) continue;
    if (!IsConditionMet(i)) return false;
  }
  return true;
}

void c_Quest::RemoveItems() const {
  if (!g_UserData) return;
  for (int i = 0; i < kSlots; ++i) {
    if (ConditionType[i] != OwnItem || ItemsKept[i]) continue;
    // A negative quantity would hand items out instead of taking them.
    if (!content::InRange(ConditionValue[i], content::kMaxObjectKinds) || ConditionQuantity[i] <= 0) continue;
    g_UserData->AddInventory(ConditionValue[i], -ConditionQuantity[i], true);
  }
}

void c_Quest::GiveRewards() const {
  if (RewardObject == -1 || !g_UserData || !g_Game) return;
  const c_ObjectList* reward = g_Game->GetObjectKind(RewardObject);
  if (!reward) {
    engine::logError("quest %d rewards object %d, which is not an object kind; nothing is given", Id, RewardObject);
    return;
  }
  if (g_Game->Seams.ShowReward) g_Game->Seams.ShowReward(RewardObject, RewardQuantity);
  // Growth stops at 62: 40 becomes 42, 60 becomes 62, and 62 is cut to 60 and comes back to 62.
  // RewardQuantity plays no part in it.
  if (reward->Type == 6) {
    // A heart: more health instead of an inventory entry.
    g_UserData->SetMaxHP(std::min(g_UserData->MaxHp, 60) + 2);
    g_UserData->SetHp(g_UserData->MaxHp);
  } else {
    g_UserData->AddInventory(RewardObject, RewardQuantity, false);
  }
  // Two rewards come as a set of three more pieces.
  int set = RewardObject == 118 ? 119 : RewardObject == 135 ? 136 : -1;
  // 118 brings 119, 120 and 121, and 135 brings 136, 137 and 138, one of each whatever
  // RewardQuantity is.
  if (set != -1) {
    for (int piece = set; piece < set + 3; ++piece) {
      g_UserData->AddInventory(piece, 1, false);
      g_UserData->AddGathered(piece, 1);
    }
  }
  // Must follow the inventory changes: a recipe is learned once Inventory shows each ingredient as
  // ever owned.
  g_Game->CheckForAvailablerecipe();
  if (g_Player) g_Player->StopMoving();
  // Hearts are counted here too, though they get no inventory entry; c_MonsterList::FindLoot
  // compares the gathered count with the kind's Max.
  g_UserData->AddGathered(RewardObject, RewardQuantity);
}

const char* c_Quest::GetText() {
  // Later changes to Text or the scaling do not show once the layout is stored.
  if (!DisplayText) {
    const float scale = static_cast<float>(g_GlobalScaling);
    DisplayText = std::make_unique<std::string>(PrepareDisplayText(Text, scale));
  }
  return DisplayText->c_str();
}
