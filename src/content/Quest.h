#pragma once
// One dialogue page: what it needs (conditions), what it takes and gives, and which
// page follows. Read from "scenes/NPC.data" by c_Game::InitNPCs.

#include <memory>
#include <string>

class c_Quest {
 public:
  // Condition type codes ("Type").
  enum { OwnItem = 0, QuestCompleted = 1, MonsterKilled = 2, OutOfItem = 3, ConditionCompleted = 4, TalkTo = 5 };
  static constexpr int kSlots = 5;

  int Id = 0;
  int Next = -1;                       // next page; -1 = last
  std::unique_ptr<std::string> DisplayText;  // made on the first GetText
  std::string Text;                    // in the current language
  int ConditionType[kSlots] = {-1, -1, -1, -1, -1};  // -1 = empty slot
  int ConditionValue[kSlots] = {};
  int ConditionQuantity[kSlots] = {};
  bool ItemsKept[kSlots] = {};
  bool Repeatable = false;
  int RewardObject = -1;               // -1 = no reward
  int RewardQuantity = 0;
  int SetCondition = -1;               // story condition set when the page is shown
  int Progress = 0;
  int Giver = -1;                      // NPC whose list holds it
  std::unique_ptr<std::string> Name;   // title in the quest log; null for plain pages
  bool Self = false;                   // the player speaks this page

  void Init(const char* text, const char* name, int next, bool repeatable, bool self);
  // Fills the first empty slot; false (nothing stored) when all five are taken.
  bool AddCondition(int type, int value, int quantity, bool itemsKept);
  void AddReward(int object, int quantity);

  // Whether the page can be shown now.
  bool IsReady() const;
  // Takes the items of its own-item conditions that do not keep them.
  void RemoveItems() const;
  // Hands out the reward (when there is one).
  void GiveRewards() const;
  // The text laid out for the dialogue box, prepared once.
  const char* GetText();

  // Whether one filled condition slot is met now.
  bool IsConditionMet(int slot) const;
};
