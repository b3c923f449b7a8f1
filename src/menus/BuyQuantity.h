#pragma once
// Buying one shop offer: the quantity (up to the stock left), the price in its
// currency, and the diamonds that cover what the purse lacks.

#include "menus/Menu.h"

class c_BuyQuantity : public c_Menu {
 public:
  explicit c_BuyQuantity(const char* name);
  static c_BuyQuantity* create(const char* name, int value, bool activate);

  bool init(int value, bool flag) override;
  // The "plus" and "minus" buttons ("AddQuantity").
  void AddCreationNumber(int delta, int unused);
  // The buy button.
  void MenuItemClick(int index) override;

  int m_Item = 0;
  int m_Price = 0;
  int m_Currency = 0;
  int m_Quantity = 1;

 private:
  void ShowPrice();
};
