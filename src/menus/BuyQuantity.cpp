/*
 * Lets the player choose how many of one shop offer to buy and carries out the purchase. init
 * unpacks the offer from a single number into item, price and currency; the quantity buttons then
 * change m_Quantity and redraw the cost. The buy button tests stock, room and funds again before
 * it changes the record, saves and closes the screen. A price of 0 marks a refused offer, and both
 * button handlers stop on it.
 */
#include "menus/BuyQuantity.h"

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
#include "menus/MenuNPCShop.h"

c_BuyQuantity::c_BuyQuantity(const char* name) : c_Menu(name) {}

c_BuyQuantity* c_BuyQuantity::create(const char* name, int value, bool activate) {
  return Make<c_BuyQuantity>(name, value, activate);
}

bool c_BuyQuantity::init(int value, bool flag) {
  // The offer is packed as item * 1000000 + price * 1000 + currency: 42005013 gives item 42, price
  // 5 and currency 13.
  m_Item = value / 1000000;
  m_Price = (value % 1000000) / 1000;
  m_Currency = value % 1000;
  c_Menu::init(value, flag);
  m_Quantity = 1;
  const char* why = nullptr;
  if (value < 0 || !trade::SoundShopEntry({m_Item, m_Price, m_Currency, 0}, &why)) {
    engine::logError("buyquantity: offer %d (item %d, price %d, currency %d) %s; the screen closes", value, m_Item,
                     m_Price, m_Currency, why ? why : "is not a packed offer");
    m_Price = 0;
    if (g_SceneManager) g_SceneManager->PopMenu(false);
    return true;
  }
  menus::SetText(FindLabel("menu_Qte_number"), "1");
  menus::SetNumber(FindLabel("price"), m_Price);
  menus::SetNumber(FindLabel("CoinAvailable"), menus::Held(m_Currency));
  menus::SetNumber(FindLabel("DiamondAvailable"), g_UserData ? g_UserData->Diamonds : 0);
  for (const char* name : {"DiamondPossession", "DiamondNeeded"}) menus::SetIconScale(FindButton(name), 2);
  for (const char* name : {"CoinPossession", "CoinNeeded"}) {
    menus::ShowIcon(FindButton(name), menus::KindIcon(m_Currency), 1.5f);
  }
  menus::ShowIcon(FindButton("itemicon"), menus::KindIcon(m_Item), 2);
  menus::SetText(FindLabel("ItemName"), menus::KindName(m_Item));
  const c_ObjectList* kind = menus::Kind(m_Item);
  menus::SetText(FindLabel("ItemDesc"), kind && kind->Description[0] ? MenuText(kind->Description) : "");
  ShowPrice();
  // A kind with a Max of 1 keeps the starting quantity of 1, so the number and its two buttons are
  // hidden.
  const bool single = kind && kind->Max == 1;
  menus::Show(FindLabel("menu_Qte_number"), !single);
  menus::Show(FindButton("plus"), !single);
  menus::Show(FindButton("minus"), !single);
  return true;
}

// Diamonds fill the gap one for one. At price 30 and quantity 4 with 100 held, the total is 120:
// the price label shows 100 and the diamond label 20, in a different colour when fewer than 20
// diamonds are owned.
void c_BuyQuantity::ShowPrice() {
  const long long total = static_cast<long long>(m_Price) * m_Quantity;
  const int held = menus::Held(m_Currency);
  c_InterfaceLabel* price = FindLabel("price");
  c_InterfaceLabel* diamondPrice = FindLabel("Diamondprice");
  if (held >= total) {
    if (price) price->setString(std::to_string(total));
    menus::SetColour(price, 51, 27, 0);
    menus::Show(FindButton("DiamondNeeded"), false);
    menus::Show(diamondPrice, false);
    return;
  }
  const long long shortfall = total - held;
  menus::SetNumber(price, held);
  menus::Show(FindButton("DiamondNeeded"), true);
  if (diamondPrice) diamondPrice->setString(std::to_string(shortfall));
  const bool poor = !g_UserData || g_UserData->Diamonds < shortfall;
  menus::SetColour(diamondPrice, poor ? 140 : 51, poor ? 24 : 27, poor ? 15 : 0);
  menus::Show(diamondPrice, true);
}

void c_BuyQuantity::AddCreationNumber(int delta, int) {
  if (m_Price <= 0) return;
  int bound = trade::StockLeft(m_Item);
  // The item's counter holds at most 65534.
  if (menus::Room(m_Item) < bound) bound = menus::Room(m_Item);
  // Only the limit in the direction of the step is tested, so a quantity above the bound can still
  // go down. A step of +5 from 8 with a bound of 10 gives 13, cut to 10.
  if ((delta < 0 && m_Quantity > 1) || (delta >= 0 && m_Quantity < bound)) {
    long long next = static_cast<long long>(m_Quantity) + delta;
    if (next > bound) next = bound;
    // Comes after the upper cut, so a bound of 0 still leaves a quantity of 1.
    if (next < 1) next = 1;
    m_Quantity = static_cast<int>(next);
    if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
  }
  menus::SetNumber(FindLabel("menu_Qte_number"), m_Quantity);
  ShowPrice();
}

void c_BuyQuantity::MenuItemClick(int) {
  if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
  if (m_Price <= 0 || !g_UserData || m_Quantity < 1) return;
  // The quantity starts at 1 even when nothing is left to buy, so the limits are tested here too.
  if (m_Quantity > trade::StockLeft(m_Item) || m_Quantity > menus::Room(m_Item)) return;
  const long long total = static_cast<long long>(m_Price) * m_Quantity;
  const int held = menus::Held(m_Currency);
  const long long shortfall = total > held ? total - held : 0;
  if (g_UserData->Diamonds < shortfall) return;
  g_UserData->AddGathered(m_Item, m_Quantity);
  // The currency pays the smaller of total and held; the diamonds, already checked, pay the rest.
  const int paid = static_cast<int>(total - shortfall);
  if (paid > 0) g_UserData->AddInventory(m_Currency, -paid, true);
  g_UserData->AddDiamonds(-static_cast<int>(shortfall), true);
  g_UserData->AddInventory(m_Item, m_Quantity, false);
  if (auto* shop = dynamic_cast<c_MenuNPCShop*>(g_SceneManager ? g_SceneManager->Find("menunpcshop") : nullptr)) {
    shop->m_Created.Start(m_Item, m_Quantity, m_Quantity > 1);
  }
  trade::PlayCreated();
  if (g_Game) g_Game->CheckForAvailablerecipe();
  g_UserData->SaveUserData();
  if (g_SceneManager) g_SceneManager->PopMenu(false);
}

