/*
 * Decides whether a help hint still applies by comparing its triggers with the player's progress
 * record in g_UserData. SetTrigger fills the slots, and IsReady later reports the hint as current
 * while at least one usable trigger is unfulfilled.
 */
#include "content/HelpList.h"

#include <cstring>

#include "content/ContentLimits.h"
#include "save/UserData.h"

// An unknown type leaves the slots as they were. The value is stored unchecked; IsReady tests its
// range before using it as an index.
bool c_HelpList::SetTrigger(const char* type, int value) {
  if (!type) return false;
  int* slot = std::strcmp(type, "Object") == 0      ? &TriggerObject
              : std::strcmp(type, "Quest") == 0     ? &TriggerQuest
              : std::strcmp(type, "Monster") == 0   ? &TriggerMonster
              : std::strcmp(type, "Condition") == 0 ? &TriggerCondition
              : std::strcmp(type, "Zone") == 0      ? &TriggerZone
                                                    : nullptr;
  if (!slot) return false;
  *slot = value;
  return true;
}

// An id beyond its record table cannot be checked, so such a trigger never makes the hint current.
bool c_HelpList::IsReady() const {
  if (!g_UserData) return false;
  using content::InRange;
  if (TriggerObject != -1 && InRange(TriggerObject, content::kMaxObjectKinds) &&
      g_UserData->Inventory[TriggerObject] == c_UserData::kNeverOwned) {
    return true;
  }
  if (TriggerQuest != -1 && InRange(TriggerQuest, content::kMaxQuests) && !g_UserData->CompletedQuest[TriggerQuest]) {
    return true;
  }
  if (TriggerMonster != -1 && InRange(TriggerMonster, content::kMaxMonsterKinds) &&
      g_UserData->MonsterKilled[TriggerMonster] == 0) {
    return true;
  }
  if (TriggerCondition != -1 && InRange(TriggerCondition, content::kMaxConditions) &&
      !g_UserData->Condition[TriggerCondition]) {
    return true;
  }
  if (TriggerZone != -1 && InRange(TriggerZone, content::kMaxMaps)) {
    // The maps' cells lie end to end, so zone 3 starts at 3 * kMapCells. A single discovered cell
    // fulfils the trigger.
    const uint8_t* cells = g_UserData->DiscoveredMap + TriggerZone * c_UserData::kMapCells;
    for (int i = 0; i < c_UserData::kMapCells; ++i) {
      if (cells[i]) return false;
    }
    return true;
  }
  return false;
}
