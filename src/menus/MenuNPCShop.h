#pragma once
// A merchant's shop: the NPC's offers still in stock, with their prices in their
// currencies and a diamond mark where diamonds cover a shortfall; a row opens the
// quantity screen that buys.

#include <vector>

#include "content/NPC.h"
#include "menus/CreatedObject.h"
#include "menus/MenuList.h"

class c_MenuNPCShop : public c_MenuList {
 public:
  explicit c_MenuNPCShop(const char* name);
  static c_MenuNPCShop* create(const char* name, int value, bool activate);

  bool init(int value, bool flag) override;
  void LoadPage(int page) override;
  void SetActive(bool active) override;
  void update(float dt) override;
  void MenuItemClick(int index) override;
  void MenuItemInfo(int index) override;
  void InitItems();

  int m_Npc = -1;
  std::vector<s_ShopList> m_Offers;  // the offers listed; m_Entries index them
  // The offer row `row` shows, or null.
  const s_ShopList* RowOffer(int row) const;
  c_CreatedObject m_Created;

 protected:
  void BuildEntries() override;
  void FillRow(int row, int offer) override;
  void PrepareRow(int row) override;
};
