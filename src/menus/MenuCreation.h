#pragma once
// The crafting list: every learned recipe, the ones that can be made here and now
// first, then those diamonds can complete, those that cannot be completed, those that
// need a station elsewhere, and the maxed ones last. A row opens the recipe's detail.

#include "menus/CreatedObject.h"
#include "menus/MenuList.h"

class c_MenuCreation : public c_MenuList {
 public:
  explicit c_MenuCreation(const char* name);
  static c_MenuCreation* create(const char* name, int value, bool activate);

  bool init(int value, bool flag) override;
  void SetActive(bool active) override;
  void update(float dt) override;
  void MenuItemClick(int row) override;
  void MenuItemInfo(int row) override;
  void InsertElements(int first) override;

  int HowManyDiamondRequired(int recipe) const;
  bool HasFire() const;
  bool HasRockCrusher() const;
  bool CanCraftItemHere(int recipe) const;

  c_CreatedObject m_Created;

 protected:
  void BuildEntries() override;
  void FillRow(int row, int recipe) override;
};
