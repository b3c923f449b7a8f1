#pragma once
// The scrolling list every list screen shares: seven rows, 50 x s pixels apart, each
// made of a few elements named with the row number ("menuiconitem%d", ...). Row 0 and
// row 6 are the half-visible rows at the edges; a drag shifts the rows, and once a whole
// row has passed the list re-bases: the rows jump back to their places and are refilled
// one entry further, so the list moves smoothly and never shows a gap at its ends.
//
// The entries are kept in display order in m_Entries; m_Top is the position placed in
// row 0 (-1: row 0 is the spacer ahead of the first entry).

#include <vector>

#include "menus/Menu.h"

class c_MenuList : public c_Menu {
 public:
  static constexpr int kRows = 7;
  static constexpr int kRowPitch = 50;  // layout units between rows

  explicit c_MenuList(const char* name);
  ~c_MenuList() override;

  bool init(int value, bool flag) override;
  void LoadPage(int page) override;
  void SetActive(bool active) override;
  void update(float dt) override;

  void ScrollUp() override;
  void ScrollDown() override;
  void MoveDown() override;
  void MoveUp() override;
  // Up and down move the row selection (the focus follows it), the wheel scrolls.
  bool Navigate(c_Input::e_Nav nav) override;

  // Shifts the rows by `amount` pixels (positive: down the screen, toward the first
  // entry) and re-bases the list when a whole row has passed.
  void InitiateScroll(int amount);
  // Rebuilds the entries and fills the rows from position `first` (-1: the spacer).
  virtual void InsertElements(int first);

  // The entry shown in each filled row, row 0 first; -1 for the spacer row.
  std::vector<int> m_RowIds;
  int m_Top = -1;
  int m_Offset = 0;
  std::vector<int> m_Entries;  // what the list shows, in order
  int m_NbEntries = 0;

 protected:
  // How a list member differs from the item list.
  enum class e_Arrows { Items, Tools, None };
  struct s_Scheme {
    std::vector<const char*> RowElements;  // formats of the elements shifted with a row
    e_Arrows Arrows = e_Arrows::Items;
    bool UsesEmptyLabel = true;  // false: nothing to list leaves row 0 as the file has it
  };

  // The entries in display order (called at the start of every fill).
  virtual void BuildEntries() = 0;
  // Before a fill, for every row: the list's own resets (icon scale, info button).
  virtual void PrepareRow(int row);
  // Fills row `row` with entry `entry` (an element of m_Entries).
  virtual void FillRow(int row, int entry) = 0;
  // The row's elements are hidden (the row is past the end of the list).
  virtual void HideRow(int row);

  // The element of a row by format ("menu_item%d"), looked up once after the layout.
  engine::Node* RowElement(int element, int row) const;
  c_InterfaceTouch* RowButton(const char* format, int row) const;
  c_InterfaceLabel* RowLabel(const char* format, int row) const;
  // Entries from max(m_Top, 0) to the end.
  int Remaining() const;
  void SetArrow(const char* name, const char* image);
  void SetRowBackground(int row, const char* image);

  s_Scheme m_Scheme;

 private:
  void CacheRowElements();
  void ShiftRows(float amount);

  std::vector<engine::Node*> m_RowNodes;  // RowElements.size() x kRows, element major
};
