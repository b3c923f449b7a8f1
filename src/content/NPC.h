#pragma once
// A non-player character: who it is, the chain of pages it speaks, and what it trades.

#include <vector>

// One trade entry; what the numbers mean in a shop or a conversion is the trade screen's.
struct s_ShopList {
  int Item = 0;
  int Cost = 0;
  int Currency = 0;
  int Result = 0;
};

class c_NPC {
 public:
  enum { Talks = 0, Sells = 1, Converts = 2 };

  int Id = 0;
  char Resource[50] = {};   // base frame name: "%s_B", "%s_T", "%s_face"
  char Name[50] = {};
  bool FacesRight = true;
  std::vector<int> QuestIds;
  std::vector<s_ShopList> Shops;
  int TradeKind = Talks;

  // `bubble` "left" turns the NPC to the left; anything else keeps it facing right.
  void Init(const char* resource, const char* name, const char* bubble, const char* file = nullptr);
  void AddQuest(int id);
  void AddShop(int item, int cost, int currency, int result, int tradeKind);

  // The id of the first of its quests that is ready, or 0.
  int GetQuest() const;
  // The first of its quests that is not completed, has a name and comes right after a
  // completed one in its list; 0 when there is none.
  int GetCurrentQuest() const;
};
