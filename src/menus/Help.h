#pragma once
// The help screen "help": the hint for what to do next. Its first part is free; the
// second costs 15 diamonds once (or one rewarded video) and stays paid.

#include "menus/Menu.h"

class c_HelpList;

class c_Help : public c_Menu {
 public:
  static constexpr int kPrice = 15;
  // The lines each of the two hint boxes holds.
  static constexpr int kHintLines = 4;

  explicit c_Help(const char* name);
  static c_Help* create(const char* name, int value, bool activate);

  bool init(int value, bool flag) override;
  void update(float dt) override;
  void LoadPage(int page) override;
  // 0: the first part; 1: buy the second part; 2: the second part, bought first when
  // it is not paid yet.
  void MenuItemClick(int index) override;
  // The rewarded video's reward: the second part, paid by the video.
  void ShowHelp();

  bool IsPaid() const;

  int m_Help = -1;

 private:
  const c_HelpList* Hint() const;
  void RevealSecondPart();
  bool Buy();
  void UpdateVideoButton();
};
