#pragma once
// One recipe: its ingredients with what is held, how many to make, the station it
// needs and the diamonds that pay what is missing; the craft button makes them.

#include "menus/Menu.h"

class c_RecipeList;

class c_MenuCreationDetail : public c_Menu {
 public:
  explicit c_MenuCreationDetail(const char* name);
  static c_MenuCreationDetail* create(const char* name, int value, bool activate);

  bool init(int recipe, bool flag) override;
  void update(float dt) override;
  // The craft button.
  void MenuItemClick(int index) override;
  // The "plus" and "minus" buttons (and every frame with 0).
  void AddCreationNumber(int delta, int unused);
  int HowManyDiamondRequired() const;

  int m_Recipe = -1;
  int m_Quantity = 0;

 private:
  const c_RecipeList* Recipe() const;
  void ShowDiamondsNeeded(int diamonds);
  void ShowIngredients();
  void SetCraftOpacity();
  void SetVideoButton(bool mayShow);
  bool m_Valid = false;
};
