/*
 * Shows a window of rows onto a longer list of entries and moves it by drag, wheel, arrows or
 * keys. m_Top is the entry on row 0, or -1 when a spacer stands there, and m_Offset is how far the
 * rows have slid from their resting places. A slide of one full row puts the nodes back, steps
 * m_Top and refills the rows, so the same few nodes serve a list of any length. Derived lists
 * supply BuildEntries and FillRow; m_RowIds records which entry each row got, for clicks and key
 * moves.
 */
#include "menus/MenuList.h"

#include <cstdio>

#include "app/Input.h"
#include "app/Quillmoor.h"

c_MenuList::c_MenuList(const char* name) : c_Menu(name) {
  m_Scheme.RowElements = {"menuiconitem%d", "menutextitem%d",  "menu_item%d",
                          "menu_item_count_%d", "menuinfoitem%d", "menuexclamation%d"};
}

c_MenuList::~c_MenuList() = default;

bool c_MenuList::init(int value, bool flag) {
  c_Menu::init(value, flag);
  m_Offset = 0;
  return true;
}

// Runs on first use and not in the constructor, because derived constructors still change
// RowElements. The nodes lie pattern by pattern: with seven rows, pattern 2 on row 3 is at 2 * 7 +
// 3 = 17. Names the layout lacks stay null, and users of the cache skip them.
void c_MenuList::CacheRowElements() {
  m_RowNodes.assign(m_Scheme.RowElements.size() * kRows, nullptr);
  char name[64];
  for (size_t element = 0; element < m_Scheme.RowElements.size(); ++element) {
    for (int row = 0; row < kRows; ++row) {
      std::snprintf(name, sizeof name, m_Scheme.RowElements[element], row);
      engine::Node* node = FindButton(name);
      if (!node) node = FindLabel(name);
      m_RowNodes[element * kRows + static_cast<size_t>(row)] = node;
    }
  }
}

engine::Node* c_MenuList::RowElement(int element, int row) const {
  const size_t index = static_cast<size_t>(element) * kRows + static_cast<size_t>(row);
  if (element < 0 || row < 0 || row >= kRows || index >= m_RowNodes.size()) return nullptr;
  return m_RowNodes[index];
}

c_InterfaceTouch* c_MenuList::RowButton(const char* format, int row) const {
  char name[64];
  std::snprintf(name, sizeof name, format, row);
  return FindButton(name);
}

c_InterfaceLabel* c_MenuList::RowLabel(const char* format, int row) const {
  char name[64];
  std::snprintf(name, sizeof name, format, row);
  return FindLabel(name);
}

// Counts the entries from the top row on; the spacer position -1 counts like 0. With 8 entries and
// m_Top at 3, 5 remain, which is where scrolling down stops.
int c_MenuList::Remaining() const { return m_NbEntries - (m_Top > 0 ? m_Top : 0); }

void c_MenuList::SetArrow(const char* name, const char* image) {
  if (c_InterfaceTouch* arrow = FindButton(name)) arrow->SetImage(image, false);
}

void c_MenuList::SetRowBackground(int row, const char* image) {
  if (c_InterfaceTouch* background = RowButton("menutextitem%d", row)) background->SetImage(image, false);
}

void c_MenuList::LoadPage(int page) {
  m_Top = -1;
  m_Page = page;
  // Row 0 holds the spacer on a fresh page, so row 1 is the first with an entry.
  m_Selected = 1;
  InsertElements(-1);
  if (m_Scheme.Arrows != e_Arrows::None) {
    SetArrow("arrowdown", m_NbEntries >= 5 ? "arrowdown" : "arrowdownempty");
    SetArrow("arrowup", "arrowupempty");
  }
}

void c_MenuList::HideRow(int row) {
  for (size_t element = 0; element < m_Scheme.RowElements.size(); ++element) {
    if (engine::Node* node = RowElement(static_cast<int>(element), row)) node->setVisible(false);
  }
}

void c_MenuList::PrepareRow(int row) {
  if (c_InterfaceTouch* info = RowButton("menuinfoitem%d", row)) info->setVisible(false);
}

// Rebuilds the entries each time, so changes in the game show on the next refill. From -1, row 0
// is the spacer and entry 0 lands on row 1; from 3, entry 3 is on row 0. FillRow gets the size of
// m_RowIds before the push, which is the row's own number.
void c_MenuList::InsertElements(int first) {
  if (m_RowNodes.empty()) CacheRowElements();
  BuildEntries();
  m_NbEntries = static_cast<int>(m_Entries.size());
  m_RowIds.clear();
  for (int row = 0; row < kRows; ++row) PrepareRow(row);
  for (int position = first < -1 ? -1 : first;
       static_cast<int>(m_RowIds.size()) < kRows && position < m_NbEntries; ++position) {
    if (position < 0) {
      // The spacer ahead of the first entry: its elements stay as they are.
      m_RowIds.push_back(-1);
      continue;
    }
    const int entry = m_Entries[static_cast<size_t>(position)];
    FillRow(static_cast<int>(m_RowIds.size()), entry);
    m_RowIds.push_back(entry);
  }
  int filled = static_cast<int>(m_RowIds.size());
  // A lone spacer counts as an empty list, as does a start past the last entry.
  const bool nothing = filled <= 1 && (filled == 0 || m_RowIds[0] == -1);
  if (m_Scheme.UsesEmptyLabel) {
    c_InterfaceLabel* empty = FindLabel("empty");
    if (nothing) {
      if (empty) empty->setVisible(true);
      SetRowBackground(1, "menuitemsextrasmall");
      // Hides every row from 0 on, the spacer's included, so only the "empty" label is left.
      filled = 0;
    } else if (empty) {
      empty->setVisible(false);
    }
  }
  for (int row = filled; row < kRows; ++row) HideRow(row);
}

void c_MenuList::ShiftRows(float amount) {
  if (amount == 0) return;
  for (engine::Node* node : m_RowNodes) {
    if (!node) continue;
    // Rows inside a clipping area move in its own units, which it draws scaled.
    const engine::Node* parent = node->getParent();
    // Dividing by the parent's scale keeps the movement on screen equal: an amount of 10 in an
    // area drawn at scale 2 moves the node by 5.
    const float scale = parent && parent != this && parent->getScale() > 0 ? parent->getScale() : 1.0f;
    node->setPosition(node->getPositionX(), node->getPositionY() + amount / scale);
  }
}

void c_MenuList::InitiateScroll(int amount) {
  if (m_RowNodes.empty()) CacheRowElements();
  const int s = g_GlobalScaling;
  const int pitch = kRowPitch * s;
  const int remaining = Remaining();

  // The arrows tell what lies beyond the rows, as they stand before this move.
  if (m_Scheme.Arrows != e_Arrows::None) {
    const bool more = m_Scheme.Arrows == e_Arrows::Tools ? remaining >= 5
                                                         : remaining > 5 || (remaining == 5 && m_Offset != 0);
    SetArrow("arrowdown", more ? "arrowdown" : "arrowdownempty");
    SetArrow("arrowup", m_Top == -1 && m_Offset == 0 ? "arrowupempty" : "arrowup");
  }

  // At most one row per call: a fast drag moves the list by one entry only.
  if (m_Offset + amount > pitch) amount = pitch - m_Offset;
  if (m_Offset + amount < -pitch) amount = -pitch - m_Offset;

  bool accepted = false;
  // At an end of the list a move is still accepted if it brings shifted rows back towards rest.
  if (amount < 0) accepted = remaining > 5 || m_Offset > 0;
  if (amount > 0) accepted = m_Top != -1 || m_Offset < 0;
  if (accepted) {
    const int old = m_Offset;
    m_Offset += amount;
    // The list stops exactly at its ends.
    if ((m_Top == -1 && m_Offset > 0) || (remaining <= 5 && m_Offset < 0)) {
      // Undoes the earlier slide instead of adding to it. At the top with an offset of -10, an
      // amount of 25 would give 15; the rows move by 10 and rest at 0.
      amount = -old;
      m_Offset = 0;
    }
    ShiftRows(static_cast<float>(amount));
  }

  if (m_Offset >= pitch) {
    // The nodes return to rest before the refill moves the entries by one row, so the two cancel
    // out and the list appears to slide on.
    ShiftRows(static_cast<float>(-m_Offset));
    m_Top = m_Top > 0 ? m_Top - 1 : -1;
    m_Offset = 0;
    InsertElements(m_Top);
  } else if (m_Offset <= -pitch) {
    ShiftRows(static_cast<float>(-m_Offset));
    if (m_Top + 1 < m_NbEntries) ++m_Top;
    m_Offset = 0;
    InsertElements(m_Top);
  }
}

void c_MenuList::ScrollUp() { InitiateScroll(6 * g_GlobalScaling); }

void c_MenuList::ScrollDown() { InitiateScroll(-6 * g_GlobalScaling); }

// The selection goes down to row 5 at most; after that the list scrolls beneath it. With fewer
// than seven rows filled the end is in view and the selection stops at the last one.
void c_MenuList::MoveDown() {
  const int rows = static_cast<int>(m_RowIds.size());
  if (rows <= 1) return;
  SetRowBackground(m_Selected, "menuitemsextrasmall");
  if (m_Selected <= 4 && m_Selected < rows - 1) {
    ++m_Selected;
  } else if (rows == kRows) {
    InitiateScroll(-kRowPitch * g_GlobalScaling);
  }
  SetRowBackground(m_Selected, "menuitemsextrasmall_selector");
}

void c_MenuList::MoveUp() {
  if (m_RowIds.size() <= 1) return;
  SetRowBackground(m_Selected, "menuitemsextrasmall");
  if (m_Selected > 1) {
    // On row 1 the list scrolls instead, unless row 0 is the spacer and nothing lies above.
    --m_Selected;
  } else if (m_RowIds[0] != -1) {
    InitiateScroll(kRowPitch * g_GlobalScaling);
  }
  SetRowBackground(m_Selected, "menuitemsextrasmall_selector");
}

bool c_MenuList::Navigate(c_Input::e_Nav nav) {
  const int pitch = kRowPitch * g_GlobalScaling;
  switch (nav) {
    case c_Input::e_Nav::WheelUp: InitiateScroll(pitch); return true;
    case c_Input::e_Nav::WheelDown: InitiateScroll(-pitch); return true;
    case c_Input::e_Nav::Up:
    case c_Input::e_Nav::Down: {
      if (m_RowIds.size() <= 1) return false;
      c_InterfaceTouch* selected = RowButton("menutextitem%d", m_Selected);
      // Keys move the selection only while its row has the focus.
      if (selected && GetFocus() == selected) {
        if (nav == c_Input::e_Nav::Up) {
          MoveUp();
        } else {
          MoveDown();
        }
      } else {
        // The first press shows the selection where it is.
        SetRowBackground(m_Selected, "menuitemsextrasmall_selector");
      }
      SetFocus(RowButton("menutextitem%d", m_Selected));
      return true;
    }
    default: return false;
  }
}

void c_MenuList::SetActive(bool active) {
  c_Menu::SetActive(active);
  // Refilling from the current top keeps the scroll position and brings counts and marks up to
  // date.
  InsertElements(m_Top);
}

void c_MenuList::update(float dt) {
  // An inactive list ignores drags, so a screen above it does not scroll it.
  if (!m_Active) return;
  if (g_Input && g_Input->DeltaY[0] != 0) InitiateScroll(g_Input->DeltaY[0]);
  c_Menu::update(dt);
}
