/*
 * Builds an NPC from its data and picks which page of its list to offer, judging by the quests the
 * progress record marks completed. Id must be set before the other calls, since log messages, the
 * quest's Giver and the trader checks read it. AddQuest and AddShop both write TradeKind, so the
 * last call decides whether the NPC trades.
 */
#include "content/NPC.h"

#include <cstdio>
#include <cstring>

#include "content/ContentLimits.h"
#include "content/ContentText.h"
#include "content/Quest.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "save/UserData.h"

namespace {

bool QuestDone(int id) {
  return g_UserData && content::InRange(id, content::kMaxQuests) && g_UserData->CompletedQuest[id];
}

}  // namespace

void c_NPC::Init(const char* resource, const char* name, const char* bubble, const char* file) {
  char element[32];
  std::snprintf(element, sizeof(element), "NPC %d", Id);
  CopyText(Resource, resource, file, element, "Resource");
  CopyText(Name, name, file, element, "Name");
  FacesRight = !(bubble && std::strcmp(bubble, "left") == 0);
}

void c_NPC::AddQuest(int id) {
  // Once the ship's quest is done, its opening pages are gone for good.
  if ((id == 98 || id == 99 || id == 100) && QuestDone(100)) return;
  c_Quest* quest = g_Game ? g_Game->GetQuest(id) : nullptr;
  if (!quest) {
    engine::logError("NPC %d names quest %d, which is not defined; it is left out", Id, id);
    return;
  }
  QuestIds.push_back(id);
  quest->Giver = Id;
  TradeKind = Talks;
}

void c_NPC::AddShop(int item, int cost, int currency, int result, int tradeKind) {
  Shops.push_back({item, cost, currency, result});
  TradeKind = tradeKind;
  // Three traders only open once the story has reached them.
  bool closed = (Id == 62 && !(g_UserData && g_UserData->Condition[81])) || (Id == 49 && !QuestDone(166)) ||
                (Id == 23 && !QuestDone(100));
  // The entry stays in Shops while closed; the record is consulted only when an entry is added.
  if (closed) TradeKind = Talks;
}

int c_NPC::GetQuest() const {
  for (int id : QuestIds) {
    c_Quest* quest = g_Game ? g_Game->GetQuest(id) : nullptr;
    if (quest && quest->IsReady()) return id;
  }
  return 0;
}

int c_NPC::GetCurrentQuest() const {
  // The first quest has no predecessor and is never returned. With 10, 11, 12 in the list and only
  // 10 completed, the result is 11 if it is named, else 0, since 12 follows an uncompleted quest.
  for (size_t i = 1; i < QuestIds.size(); ++i) {
    int id = QuestIds[i];
    c_Quest* quest = g_Game ? g_Game->GetQuest(id) : nullptr;
    if (!quest || QuestDone(id) || !quest->Name) continue;
    if (QuestDone(QuestIds[i - 1])) return id;
  }
  return 0;
}
