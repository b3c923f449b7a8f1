#pragma once
// The two detail screens: one object kind in full (name, picture, description, or a
// treasure map's own picture), and one quest (its giver, up to five steps with their
// progress, and the reward).

#include "menus/Menu.h"

class c_MenuItemDetail : public c_Menu {
 public:
  explicit c_MenuItemDetail(const char* name);
  static c_MenuItemDetail* create(const char* name, int value, bool activate);
  bool init(int value, bool flag) override;

  int m_Kind = -1;
};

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
