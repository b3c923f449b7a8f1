#pragma once
// Crafting: the list of learned recipes, the readiest first, and the detail of one
// recipe, where the player picks how many to make and makes them, paying what is
// missing with diamonds.

#include "menus/MenuList.h"

class c_RecipeList;

// The product that grows over the list after a craft or a purchase: shared by the
// crafting list, the shop list and the exchange.
class c_CreatedObject {
 public:
  static constexpr float kDuration = 0.8f;
  // Finds "CreatedObject" and "NumberCreatedObject" on `layer` and hides them.
  void Attach(c_Interface* layer, bool drawOnTop);
  // Shows `kind`'s icon, and "X total" when `showTotal`.
  void Start(int kind, int total, bool showTotal);
  void Update(float dt);
  float m_Timer = 0;

 private:
  c_InterfaceTouch* m_Icon = nullptr;
  c_InterfaceLabel* m_Number = nullptr;
};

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
