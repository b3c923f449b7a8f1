/*
 * Lists what one merchant sells and opens the quantity screen for the row tapped. InitItems
 * filters the NPC's shop entries into m_Offers, and InsertElements then draws them through
 * BuildEntries and FillRow, so the offers have to be rebuilt before the fill. A tap takes the way
 * back: RowOffer turns the row into an index through m_RowIds and then into an offer, which
 * MenuItemClick packs into a single number for the next screen.
 */
#include "menus/MenuNPCShop.h"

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

c_MenuNPCShop::c_MenuNPCShop(const char* name) : c_MenuList(name) {
  m_Scheme.RowElements = {"menuiconitem%d", "menutextitem%d", "menu_item%d",   "menu_price%d",
                          "menubuycoin%d",  "menuDiamond%d",  "menuinfoitem%d"};
  m_Scheme.Arrows = e_Arrows::None;
}

c_MenuNPCShop* c_MenuNPCShop::create(const char* name, int value, bool activate) {
  return Make<c_MenuNPCShop>(name, value, activate);
}

bool c_MenuNPCShop::init(int value, bool flag) {
  // Set ahead of the base init, so that any fill reached from there would already look up this
  // NPC.
  m_Npc = value;
  c_MenuList::init(value, flag);
  m_Offset = 0;
  m_Created.Attach(this, true);
  return true;
}

void c_MenuNPCShop::LoadPage(int page) {
  m_Top = -1;
  m_Page = page;
  InitItems();
  // With m_Top at -1 the spacer takes row 0 and the first offer lands in row 1, so row 1 is the
  // one selected.
  m_Selected = 1;
  InsertElements(m_Top);
}

void c_MenuNPCShop::InitItems() {
  m_Offers.clear();
  const c_NPC* npc = g_Game ? g_Game->GetNPC(m_Npc) : nullptr;
  std::vector<int> currencies;
  if (npc) {
    int index = 0;
    bool tooMany = false;
    for (const s_ShopList& entry : npc->Shops) {
      const char* why = nullptr;
      if (!trade::SoundShopEntry(entry, &why)) {
        engine::logError("%s: NPC %d, Shop %d (item %d) %s; it is not offered", trade::kNpcFile, m_Npc, index, entry.Item, why);
      } else if (trade::Offered(entry)) {
        if (static_cast<int>(m_Offers.size()) < trade::kMaxOffers) {
          m_Offers.push_back(entry);
        } else if (!tooMany) {
          tooMany = true;
          engine::logError("%s: NPC %d offers more than %d items; the shop shows the first %d", trade::kNpcFile, m_Npc,
                           trade::kMaxOffers, trade::kMaxOffers);
        }
      }
      // Counts refused and sold-out entries too, so the number in the log is the entry's place in
      // npc->Shops, not in m_Offers.
      ++index;
    }
  }
  // Collects each currency once, in order of first use: offers paid in 7, 3, 7 give the slots 7,
  // 3. Only listed offers count, so a sold-out item does not bring its currency in.
  for (const s_ShopList& offer : m_Offers) {
    bool seen = false;
    for (int kind : currencies) seen = seen || kind == offer.Currency;
    if (!seen) currencies.push_back(offer.Currency);
  }
  trade::ShowCurrencySlots(this, currencies, 4, false);
}

void c_MenuNPCShop::BuildEntries() {
  m_Entries.clear();
  for (size_t i = 0; i < m_Offers.size(); ++i) m_Entries.push_back(static_cast<int>(i));
}

void c_MenuNPCShop::PrepareRow(int row) { c_MenuList::PrepareRow(row); }

void c_MenuNPCShop::FillRow(int row, int offerIndex) {
  const s_ShopList& offer = m_Offers[static_cast<size_t>(offerIndex)];
  menus::ShowIcon(RowButton("menuiconitem%d", row), menus::KindIcon(offer.Item), 2);
  menus::Show(RowButton("menutextitem%d", row), true);
  const c_ObjectList* kind = menus::Kind(offer.Item);
  char text[200];
  if (!kind || kind->Max == -1) {
    std::snprintf(text, sizeof text, "%s", menus::KindName(offer.Item));
  } else {
    std::snprintf(text, sizeof text, "%s (%i)", menus::KindName(offer.Item), trade::StockLeft(offer.Item));
  }
  c_InterfaceLabel* name = RowLabel("menu_item%d", row);
  menus::SetText(name, text);
  menus::Show(name, true);
  c_InterfaceLabel* price = RowLabel("menu_price%d", row);
  menus::SetNumber(price, offer.Cost);
  const int held = menus::Held(offer.Currency);
  if (held < offer.Cost) {
    menus::SetColour(price, 140, 24, 15);
  } else if (g_UserData && g_UserData->ChallengeMode) {
    menus::SetColour(price, 135, 9, 30);
  } else {
    menus::SetColour(price, 51, 27, 0);
  }
  menus::Show(price, true);
  // With a cost of 50 and 30 held the shortfall is 20, and the diamond mark needs at least 20
  // diamonds. A price that is covered gives 0 or less and no mark.
  const int shortfall = offer.Cost - held;
  menus::Show(RowButton("menuDiamond%d", row), shortfall > 0 && g_UserData && g_UserData->Diamonds >= shortfall);
  menus::ShowIcon(RowButton("menubuycoin%d", row), menus::KindIcon(offer.Currency), 1.5f);
  menus::Show(RowButton("menuinfoitem%d", row), menus::HasDescription(offer.Item));
}

void c_MenuNPCShop::SetActive(bool active) {
  c_Menu::SetActive(active);
  // Stock and holdings may have changed since the last fill, so the offers are filtered again;
  // passing the current m_Top keeps the scroll position.
  InitItems();
  InsertElements(m_Top);
  trade::SetFace(this, m_Npc);
}

void c_MenuNPCShop::update(float dt) {
  if (!m_Active) return;
  m_Created.Update(dt);
  c_MenuList::update(dt);
}

// Null covers a row outside m_RowIds, the spacer's -1 and an index past the current offers, so
// callers need only one check.
const s_ShopList* c_MenuNPCShop::RowOffer(int row) const {
  if (row < 0 || row >= static_cast<int>(m_RowIds.size())) return nullptr;
  const int index = m_RowIds[static_cast<size_t>(row)];
  if (index < 0 || index >= static_cast<int>(m_Offers.size())) return nullptr;
  return &m_Offers[static_cast<size_t>(index)];
}

void c_MenuNPCShop::MenuItemClick(int index) {
  if (menus::Dragging()) return;
  const s_ShopList* offer = RowOffer(index);
  if (!offer) return;
  // Three decimal digits each for cost and currency: item 12, cost 50, currency 3 becomes
  // 12050003. SoundShopEntry has already refused costs and currencies that would spill into the
  // next field.
  const int value = 1000000 * offer->Item + 1000 * offer->Cost + offer->Currency;
  if (g_SceneManager) g_SceneManager->PushMenu("buyquantity", value, true);
  c_Menu::MenuItemClick(index);
}

void c_MenuNPCShop::MenuItemInfo(int index) {
  if (menus::Dragging()) return;
  const s_ShopList* offer = RowOffer(index);
  if (!offer || !menus::HasDescription(offer->Item)) return;
  c_Menu::MenuItemClick(index);
  if (g_SceneManager) g_SceneManager->PushMenu("detailitem", offer->Item, true);
}

