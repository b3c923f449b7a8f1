/*
 * Turns an NPC's shop entries into a few numbered rows and carries out the exchange of the row the
 * player taps. init filters the entries into m_Exchanges, and from then on one row number indexes
 * m_Exchanges, m_Quantity and the numbered widgets alike, so the three must stay in step.
 * AddCreationNumber changes a row's quantity, Total turns that into a price, and MenuItemClick
 * checks price and free room before it moves anything. Payments in one row can leave another
 * unaffordable, which is why update compares each row with the holdings again on every active
 * frame.
 */
#include "menus/MenuConvert.h"

#include <cstdio>
#include <string>

#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "content/ObjectList.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "menus/Trade.h"
#include "save/UserData.h"

c_MenuConvert::c_MenuConvert(const char* name) : c_Menu(name) {}

c_MenuConvert* c_MenuConvert::create(const char* name, int value, bool activate) {
  return Make<c_MenuConvert>(name, value, activate);
}

// Cost is widened to 64 bits before the multiplication, so a high price times a large quantity
// cannot overflow an int. The row is not checked here: callers pass one below m_NbEntries.
long long c_MenuConvert::Total(int row) const {
  return static_cast<long long>(m_Exchanges[static_cast<size_t>(row)].Cost) * m_Quantity[row];
}

void c_MenuConvert::ShowCurrencies() { trade::ShowCurrencySlots(this, m_Paid, trade::kMaxExchanges, true); }

bool c_MenuConvert::init(int value, bool flag) {
  m_Npc = value;
  c_Menu::init(value, flag);
  char name[40];
  for (int& quantity : m_Quantity) quantity = 1;
  m_Created.Attach(this, true);

  m_Exchanges.clear();
  if (const c_NPC* npc = g_Game ? g_Game->GetNPC(m_Npc) : nullptr) {
    // Counts every shop entry, refused ones included, so the number in the log is the entry's
    // place in the NPC's list and not a row on the screen.
    int index = 0;
    bool tooMany = false;
    for (const s_ShopList& entry : npc->Shops) {
      const char* why = nullptr;
      if (!trade::SoundExchange(entry, &why)) {
        engine::logError("%s: NPC %d, Convert %d (item %d) %s; it is not offered", trade::kNpcFile, m_Npc, index, entry.Item,
                         why);
      } else if (trade::Offered(entry)) {
        // The cap keeps every row inside m_Quantity, which has kMaxExchanges elements. Further
        // entries are dropped, with a single log line however many there are.
        if (static_cast<int>(m_Exchanges.size()) < trade::kMaxExchanges) {
          m_Exchanges.push_back(entry);
        } else if (!tooMany) {
          tooMany = true;
          engine::logError("%s: NPC %d offers more than %d exchanges; the first %d are shown", trade::kNpcFile, m_Npc,
                           trade::kMaxExchanges, trade::kMaxExchanges);
        }
      }
      ++index;
    }
  }
  m_NbEntries = static_cast<int>(m_Exchanges.size());
  m_Paid.clear();
  for (const s_ShopList& exchange : m_Exchanges) {
    bool seen = false;
    // Exchanges paid in kinds 5, 7 and 5 give 5, 7 here, so a currency shared by two rows is
    // listed once.
    for (int kind : m_Paid) seen = seen || kind == exchange.Currency;
    if (!seen) m_Paid.push_back(exchange.Currency);
  }
  ShowCurrencies();

  static const char* const kRowButtons[] = {"menubuy%i", "plus%i",   "line%i",          "minus%i",
                                            "arrowright%i", "itemicon%i", "itemitoconvert%i", "Convert%i"};
  static const char* const kRowLabels[] = {"menu_Qte_numberLeft%i", "menu_Qte_numberRight%i"};
  // Walks every row the layout can have, not just the used ones, so that the widgets of the spare
  // rows get hidden.
  for (int row = 0; row < trade::kMaxExchanges; ++row) {
    const bool used = row < m_NbEntries;
    for (const char* format : kRowButtons) {
      std::snprintf(name, sizeof name, format, row);
      menus::Show(FindButton(name), used);
    }
    for (const char* format : kRowLabels) {
      std::snprintf(name, sizeof name, format, row);
      menus::Show(FindLabel(name), used);
    }
    if (!used) continue;
    const s_ShopList& exchange = m_Exchanges[static_cast<size_t>(row)];
    std::snprintf(name, sizeof name, "itemicon%i", row);
    menus::ShowIcon(FindButton(name), menus::KindIcon(exchange.Currency), 2);
    std::snprintf(name, sizeof name, "itemitoconvert%i", row);
    menus::ShowIcon(FindButton(name), menus::KindIcon(exchange.Item), 2);
    std::snprintf(name, sizeof name, "menu_Qte_numberLeft%i", row);
    // The quantities were all reset to 1 above, so the plain Cost and Result are already the row's
    // totals.
    menus::SetNumber(FindLabel(name), exchange.Cost);
    std::snprintf(name, sizeof name, "menu_Qte_numberRight%i", row);
    menus::SetNumber(FindLabel(name), exchange.Result);
    const float opacity = trade::HeldOf(exchange.Currency, true) < Total(row) ? 0.4f : 1.0f;
    for (const char* format : {"Convert%i", "plus%i", "minus%i"}) {
      std::snprintf(name, sizeof name, format, row);
      if (c_InterfaceTouch* button = FindButton(name)) button->SetOpacity(opacity);
    }
  }
  return true;
}

// Steps a row's quantity and rewrites both of its totals. A decrease stops at 1: 3 with a delta of
// -5 gives 1. An increase stops at the bound worked out below, and a quantity already at or over
// that bound is left as it is, without a click sound.
void c_MenuConvert::AddCreationNumber(int delta, int row) {
  if (row < 0 || row >= m_NbEntries) return;
  const s_ShopList& exchange = m_Exchanges[static_cast<size_t>(row)];
  const int held = trade::HeldOf(exchange.Currency, true);
  int& quantity = m_Quantity[row];
  if (delta < 0) {
    if (quantity > 1) {
      quantity = quantity + delta < 1 ? 1 : quantity + delta;
      if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
    }
  } else {
    // The bound is the smallest of three limits: what the player can pay, what StockLeft allows
    // and what the counter of the received kind can take. Holding 17 at a cost of 5 pays for 3, so
    // a quantity of 2 with a delta of 5 becomes 3. Both divisors must be non-zero.
    long long bound = held / exchange.Cost;
    const long long stock = trade::StockLeft(exchange.Item);
    if (stock < bound) bound = stock;
    const long long room = menus::Room(exchange.Item) / exchange.Result;
    if (room < bound) bound = room;
    if (quantity < bound) {
      const long long next = static_cast<long long>(quantity) + delta;
      quantity = static_cast<int>(next > bound ? bound : next);
      if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
    }
  }
  char name[40];
  std::snprintf(name, sizeof name, "menu_Qte_numberLeft%i", row);
  if (c_InterfaceLabel* left = FindLabel(name)) {
    left->setString(std::to_string(Total(row)));
    left->setVisible(true);
  }
  std::snprintf(name, sizeof name, "menu_Qte_numberRight%i", row);
  if (c_InterfaceLabel* right = FindLabel(name)) {
    right->setString(std::to_string(static_cast<long long>(exchange.Result) * quantity));
    right->setVisible(true);
  }
}

void c_MenuConvert::MenuItemClick(int row) {
  if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
  if (row < 0 || row >= m_NbEntries || !g_UserData) return;
  const s_ShopList& exchange = m_Exchanges[static_cast<size_t>(row)];
  // The quantity is kept after an exchange, so a second tap repeats it, and the funds may have run
  // out since it was chosen. Both totals are therefore tested again here, whatever the button's
  // opacity says.
  const long long total = Total(row);
  const long long received = static_cast<long long>(exchange.Result) * m_Quantity[row];
  if (received > menus::Room(exchange.Item)) return;
  if (exchange.Currency == trade::kDiamondKind) {
    if (g_UserData->Diamonds < total) return;
    g_UserData->AddDiamonds(-static_cast<int>(total), false);
  } else {
    // Passing this test means total is no more than an int holding, and received already fits the
    // free room, so the narrowing casts below lose nothing.
    if (menus::Held(exchange.Currency) < total) return;
    g_UserData->AddGathered(exchange.Item, static_cast<int>(received));
    g_UserData->AddInventory(exchange.Currency, -static_cast<int>(total), true);
  }
  g_UserData->AddInventory(exchange.Item, static_cast<int>(received), false);
  trade::PlayCreated();
  if (g_Game) g_Game->CheckForAvailablerecipe();
  ShowCurrencies();
  m_Created.Start(exchange.Item, static_cast<int>(received), true);
  g_UserData->SaveUserData();
  char name[32];
  std::snprintf(name, sizeof name, "Convert%i", row);
  if (c_InterfaceTouch* convert = FindButton(name)) {
    convert->SetOpacity(trade::HeldOf(exchange.Currency, true) < total ? 0.4f : 1.0f);
  }
}

void c_MenuConvert::SetActive(bool active) {
  c_Menu::SetActive(active);
  trade::SetFace(this, m_Npc);
}

void c_MenuConvert::update(float dt) {
  if (!m_Active) return;
  m_Created.Update(dt);
  c_Menu::update(dt);
  char name[32];
  for (int row = 0; row < m_NbEntries; ++row) {
    const int held = trade::HeldOf(m_Exchanges[static_cast<size_t>(row)].Currency, true);
    const long long total = Total(row);
    std::snprintf(name, sizeof name, "Convert%i", row);
    // Convert stays bright when the price equals the holding, while plus dims at that point: with
    // 10 held and a total of 10, the exchange can be made but not raised.
    if (c_InterfaceTouch* convert = FindButton(name)) convert->SetOpacity(held < total ? 0.4f : 1.0f);
    std::snprintf(name, sizeof name, "plus%i", row);
    if (c_InterfaceTouch* plus = FindButton(name)) plus->SetOpacity(total < held ? 1.0f : 0.4f);
  }
}

