#pragma once
// Trade with NPCs: a merchant's shop list and the quantity screen that buys, and a
// converter's fixed exchanges of so many of one thing for so many of another. Prices
// are paid in currency objects held in the inventory; diamonds cover a shortfall one
// for one in the shop, and object kind 3 stands for the diamond counter in exchanges.

#include <vector>

#include "content/NPC.h"
#include "menus/MenuCreation.h"
#include "menus/MenuList.h"

namespace trade {
// More offers than a shop shows, exchanges than a converter shows.
constexpr int kMaxOffers = 100;
constexpr int kMaxExchanges = 3;
// Prices and currency kinds are packed into one menu value below 1000 each.
constexpr int kPackLimit = 1000;
// The diamond counter as a paid kind.
constexpr int kDiamondKind = 3;

// Whether an entry is still offered: its item has no stock limit or stock left.
bool Offered(const s_ShopList& entry);
// The stock left of an item (9999999 without limit).
int StockLeft(int item);
// What the player holds of a currency (the diamond count for kind 3 when `diamonds`).
int HeldOf(int kind, bool diamonds);
// A shop entry that can be listed and bought (a sound price and currency); false
// entries are left out. `why` names the fault.
bool SoundShopEntry(const s_ShopList& entry, const char** why);
bool SoundExchange(const s_ShopList& entry, const char** why);
}  // namespace trade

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
  c_CreatedObject m_Created;

 protected:
  void BuildEntries() override;
  void FillRow(int row, int offer) override;
  void PrepareRow(int row) override;

 private:
  const s_ShopList* RowOffer(int row) const;
};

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
