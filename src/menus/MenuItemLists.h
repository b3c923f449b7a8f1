#pragma once
// The inventory lists opened from the in-game menu and the HUD: items, tools, food,
// equipment, treasure maps and open quests. Each shows what the player owns of some
// object types (or the quests in progress) in the seven-row list; a row's information
// button, or the row itself, opens its detail screen.

#include <initializer_list>
#include <vector>

#include "menus/MenuList.h"

class c_MenuItem : public c_MenuList {
 public:
  explicit c_MenuItem(const char* name);
  // Closing the list clears the new-item marks of the types it lists.
  ~c_MenuItem() override;
  static c_MenuItem* create(const char* name, int value, bool activate);

  void MenuItemClick(int row) override;
  void MenuItemInfo(int row) override;

 protected:
  void BuildEntries() override;
  void FillRow(int row, int entry) override;

  // What a member lists and how it shows a kind.
  virtual bool Lists(int kind) const;
  virtual const char* RowName(int kind, char* buffer, size_t size) const;
  virtual bool ShowsQuantity(int kind) const;
  virtual void ColourName(c_InterfaceLabel* name, int kind) const;
  // The entry of a row, or -1 for the spacer or a row past the end.
  int RowEntry(int row) const;
  // Opens the kind's detail when it has a description.
  void OpenDetail(int row, bool always);

  std::vector<int> m_ClearedTypes;  // the new-item marks cleared on close
};

class c_MenuTools : public c_MenuItem {
 public:
  explicit c_MenuTools(const char* name);
  static c_MenuTools* create(const char* name, int value, bool activate);

 protected:
  void BuildEntries() override;
  bool ShowsQuantity(int kind) const override;
  void ColourName(c_InterfaceLabel* name, int kind) const override;
};

class c_MenuFood : public c_MenuItem {
 public:
  explicit c_MenuFood(const char* name);
  static c_MenuFood* create(const char* name, int value, bool activate);
  bool init(int value, bool flag) override;
  // A food row picks the food for the HUD's food button ("PlaceItemInterface").
  void MenuItemClick(int row) override;

 protected:
  bool Lists(int kind) const override;
};

class c_MenuEquipment : public c_MenuItem {
 public:
  explicit c_MenuEquipment(const char* name);
  static c_MenuEquipment* create(const char* name, int value, bool activate);

 protected:
  bool Lists(int kind) const override;
  const char* RowName(int kind, char* buffer, size_t size) const override;
  bool ShowsQuantity(int kind) const override;
};

// Treasure maps: four elements a row, the detail always open.
class c_MenuMap : public c_MenuItem {
 public:
  explicit c_MenuMap(const char* name);
  static c_MenuMap* create(const char* name, int value, bool activate);
  void MenuItemClick(int row) override;
  void MenuItemInfo(int row) override;

 protected:
  void FillRow(int row, int entry) override;
  bool Lists(int kind) const override;
};

// The current quest of every NPC that gives one, with the giver's face.
class c_MenuQuest : public c_MenuList {
 public:
  explicit c_MenuQuest(const char* name);
  static c_MenuQuest* create(const char* name, int value, bool activate);
  void MenuItemClick(int row) override;
  void MenuItemInfo(int row) override;

 protected:
  void BuildEntries() override;
  void FillRow(int row, int entry) override;
};
