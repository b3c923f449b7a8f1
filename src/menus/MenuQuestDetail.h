#pragma once
// One quest: the face of its giver, up to five steps with their icons and progress,
// and the reward. Opened from the quest list.

#include "menus/Menu.h"

class c_MenuQuestDetail : public c_Menu {
 public:
  static constexpr int kSteps = 5;

  explicit c_MenuQuestDetail(const char* name);
  static c_MenuQuestDetail* create(const char* name, int value, bool activate);
  bool init(int value, bool flag) override;
  // A step's information button (0 to 4) or the reward's (-1) opens that object kind.
  void MenuItemInfo(int index) override;

  int m_Quest = -1;
};
