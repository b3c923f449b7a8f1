#pragma once
// A converter's fixed exchanges (so many of one thing for so many of another), each
// repeated as often as the player can pay; the screen stays open through them.

#include <vector>

#include "content/NPC.h"
#include "menus/CreatedObject.h"
#include "menus/Menu.h"
#include "menus/Trade.h"

class c_MenuConvert : public c_Menu {
 public:
  explicit c_MenuConvert(const char* name);
  static c_MenuConvert* create(const char* name, int value, bool activate);

  bool init(int value, bool flag) override;
  // The "plus%i" and "minus%i" buttons ("AddConvert" with the step and the row).
  void AddCreationNumber(int delta, int row);
  // "Convert%i": the exchange of that row.
  void MenuItemClick(int row) override;
  void SetActive(bool active) override;
  void update(float dt) override;

  int m_Npc = -1;
  std::vector<s_ShopList> m_Exchanges;
  int m_Quantity[trade::kMaxExchanges] = {1, 1, 1};
  std::vector<int> m_Paid;  // the distinct paid kinds, in order of first appearance
  int m_NbEntries = 0;
  c_CreatedObject m_Created;

 private:
  void ShowCurrencies();
  long long Total(int row) const;
};
