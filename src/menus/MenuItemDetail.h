#pragma once
// One object kind in full: its name, picture and description; a treasure map shows the
// map itself. Opened from the information buttons of every list and of a quest.

#include "menus/Menu.h"

class c_MenuItemDetail : public c_Menu {
 public:
  explicit c_MenuItemDetail(const char* name);
  static c_MenuItemDetail* create(const char* name, int value, bool activate);
  bool init(int value, bool flag) override;

  int m_Kind = -1;
};
