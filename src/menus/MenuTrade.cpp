/*
 * Holds the trading rules and the screens that apply them: the merchant's list, the quantity
 * screen and the exchange. The rules decide which shop entries are well formed, which are still in
 * stock and how much the player holds. The list packs a chosen offer into one integer, and the
 * quantity screen unpacks it, checks it again and carries out the purchase, starting the result
 * display on the list underneath. The exchange works on its own rows directly, without packing.
 * Both purchases change the user data first and save it last.
 */
#include "menus/MenuTrade.h"

#include <cstdio>
#include <string>

#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "content/ObjectList.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "save/UserData.h"

namespace {

// Stands for the stock of an item without a cap. It is large enough that the room in the counter,
// at most 65534, becomes the real bound.
constexpr int kUnbounded = 9999999;
constexpr const char* kNpcFile = "scenes/NPC.data";

// How many more of a kind the player can take before the count reaches 65534. Holding 65530 leaves
// 4; a count already above the top gives 0, not a negative bound.
int Room(int kind) {
  const int room = 0xFFFE - menus::Held(kind);
  return room < 0 ? 0 : room;
}

// Leaves the layout's picture alone when the element or the NPC cannot be found.
void SetFace(c_Interface* layer, int npc) {
  c_InterfaceTouch* face = layer->FindButton("NPC");
  const c_NPC* who = g_Game ? g_Game->GetNPC(npc) : nullptr;
  if (!face || !who) return;
  char image[80];
  std::snprintf(image, sizeof image, "%s_face", who->Resource);
  menus::ShowIcon(face, image, 2);
}

void PlayCreated() {
  if (g_Sound) g_Sound->playSound("sound_create_item", 100);
}

// Fills the slots from the left and hides those beyond the end of `kinds`; kinds beyond `slots`
// are not shown. With two kinds and four slots, slots 2 and 3 disappear. `diamondKind` decides
// whether kDiamondKind is counted from the diamond balance or from the inventory.
void ShowCurrencySlots(c_Interface* layer, const std::vector<int>& kinds, int slots, bool diamondKind) {
  char name[32];
  for (int slot = 0; slot < slots; ++slot) {
    std::snprintf(name, sizeof name, "Currency%i", slot);
    c_InterfaceTouch* icon = layer->FindButton(name);
    std::snprintf(name, sizeof name, "CurrencyNumber%i", slot);
    c_InterfaceLabel* number = layer->FindLabel(name);
    if (slot >= static_cast<int>(kinds.size())) {
      menus::Show(icon, false);
      menus::Show(number, false);
      continue;
    }
    const int kind = kinds[static_cast<size_t>(slot)];
    menus::ShowIcon(icon, menus::KindIcon(kind), 2);
    menus::SetNumber(number, trade::HeldOf(kind, diamondKind));
    menus::Show(number, true);
  }
}

}  // namespace

namespace trade {

// The cap applies to the Gathered counter, not to what is held now, so using an item up does not
// bring stock back. With Max 10 and 7 gathered, 3 are left; a counter past the cap gives 0. An
// item outside the counter's range, or missing user data, counts as nothing gathered.
int StockLeft(int item) {
  const c_ObjectList* kind = menus::Kind(item);
  if (!kind || kind->Max == -1) return kUnbounded;
  const int gathered = g_UserData && item >= 0 && item < c_UserData::kObjectKinds ? g_UserData->Gathered[item] : 0;
  const int left = kind->Max - gathered;
  return left < 0 ? 0 : left;
}

// Only existence and stock are tested here. Price and currency belong to the Sound checks, which
// the lists run first so that a malformed entry is logged instead of silently dropped.
bool Offered(const s_ShopList& entry) {
  const c_ObjectList* kind = menus::Kind(entry.Item);
  if (!kind) return false;
  return kind->Max == -1 || StockLeft(entry.Item) > 0;
}

// Diamonds are kept in their own balance, so a caller that treats kDiamondKind as diamonds must
// pass true. Without user data that balance reads as 0.
int HeldOf(int kind, bool diamonds) {
  if (diamonds && kind == kDiamondKind) return g_UserData ? g_UserData->Diamonds : 0;
  return menus::Held(kind);
}

// Tests run in order and the first failure gives the reason. `why` may be null; otherwise it is
// always written, with null for a good entry, and it points to a literal that needs no freeing.
bool SoundShopEntry(const s_ShopList& entry, const char** why) {
  const char* fault = nullptr;
  if (!menus::Kind(entry.Item)) {
    fault = "sells an object kind that does not exist";
  } else if (!menus::Kind(entry.Currency)) {
    fault = "is paid in an object kind that does not exist";
  } else if (entry.Cost <= 0) {
    // Zero must be refused as well as negative prices, because the quantity screen uses a price of
    // 0 to mark an offer it has rejected.
    fault = "has a price of 0 or less";
  } else if (entry.Cost >= kPackLimit || entry.Currency >= kPackLimit) {
    // Cost and currency each get three decimal digits in the packed offer; a larger value would
    // change the field next to it.
    fault = "has a price or currency kind of 1000 or more";
  }
  if (why) *why = fault;
  return fault == nullptr;
}

// Differs from SoundShopEntry in three ways: diamonds are accepted as payment without a kind
// lookup, there is no packing limit because exchanges are never packed, and Result is checked.
// Cost and Result must be positive since AddCreationNumber divides by both.
bool SoundExchange(const s_ShopList& entry, const char** why) {
  const char* fault = nullptr;
  if (!menus::Kind(entry.Item)) {
    fault = "gives an object kind that does not exist";
  } else if (entry.Currency != kDiamondKind && !menus::Kind(entry.Currency)) {
    fault = "takes an object kind that does not exist";
  } else if (entry.Cost <= 0) {
    fault = "costs 0 or less";
  } else if (entry.Result <= 0) {
    fault = "gives 0 or less";
  }
  if (why) *why = fault;
  return fault == nullptr;
}

}  // namespace trade

// ---- The shop list ----

c_MenuNPCShop::c_MenuNPCShop(const char* name) : c_MenuList(name) {
  m_Scheme.RowElements = {"menuiconitem%d", "menutextitem%d", "menu_item%d",   "menu_price%d",
                          "menubuycoin%d",  "menuDiamond%d",  "menuinfoitem%d"};
  m_Scheme.Arrows = e_Arrows::None;
}

c_MenuNPCShop* c_MenuNPCShop::create(const char* name, int value, bool activate) {
  return Make<c_MenuNPCShop>(name, value, activate);
}

bool c_MenuNPCShop::init(int value, bool flag) {
  // The NPC has to be known before the base class runs, as the offers are looked up through m_Npc.
  m_Npc = value;
  c_MenuList::init(value, flag);
  m_Offset = 0;
  m_Created.Attach(this, true);
  return true;
}

void c_MenuNPCShop::LoadPage(int page) {
  m_Top = -1;
  m_Page = page;
  // Offers first, then the fill: InsertElements turns m_Offers into entries and rows, and would
  // otherwise draw the previous list.
  InitItems();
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
        engine::logError("%s: NPC %d, Shop %d (item %d) %s; it is not offered", kNpcFile, m_Npc, index, entry.Item, why);
      } else if (trade::Offered(entry)) {
        // Entries past kMaxOffers are dropped in file order, and tooMany keeps the log to one line
        // per rebuild however many there are.
        if (static_cast<int>(m_Offers.size()) < trade::kMaxOffers) {
          m_Offers.push_back(entry);
        } else if (!tooMany) {
          tooMany = true;
          engine::logError("%s: NPC %d offers more than %d items; the shop shows the first %d", kNpcFile, m_Npc,
                           trade::kMaxOffers, trade::kMaxOffers);
        }
      }
      ++index;
    }
  }
  for (const s_ShopList& offer : m_Offers) {
    bool seen = false;
    for (int kind : currencies) seen = seen || kind == offer.Currency;
    // The first offer in a currency decides its slot; later offers in the same currency add
    // nothing.
    if (!seen) currencies.push_back(offer.Currency);
  }
  ShowCurrencySlots(this, currencies, 4, false);
}

void c_MenuNPCShop::BuildEntries() {
  m_Entries.clear();
  // The entries are simply 0, 1, 2 and so on, so the id kept for a row is directly an index into
  // m_Offers.
  for (size_t i = 0; i < m_Offers.size(); ++i) m_Entries.push_back(static_cast<int>(i));
}

void c_MenuNPCShop::PrepareRow(int row) { c_MenuList::PrepareRow(row); }

void c_MenuNPCShop::FillRow(int row, int offerIndex) {
  const s_ShopList& offer = m_Offers[static_cast<size_t>(offerIndex)];
  menus::ShowIcon(RowButton("menuiconitem%d", row), menus::KindIcon(offer.Item), 2);
  menus::Show(RowButton("menutextitem%d", row), true);
  const c_ObjectList* kind = menus::Kind(offer.Item);
  char text[200];
  // The number in brackets is the remaining stock and appears only for capped items: a cap of 5
  // with 2 gathered reads "(3)".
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
  // Positive only when the currency falls short. Cost 80 with 60 held leaves 20, so the mark
  // appears from 20 diamonds up.
  const int shortfall = offer.Cost - held;
  menus::Show(RowButton("menuDiamond%d", row), shortfall > 0 && g_UserData && g_UserData->Diamonds >= shortfall);
  menus::ShowIcon(RowButton("menubuycoin%d", row), menus::KindIcon(offer.Currency), 1.5f);
  menus::Show(RowButton("menuinfoitem%d", row), menus::HasDescription(offer.Item));
}

void c_MenuNPCShop::SetActive(bool active) {
  c_Menu::SetActive(active);
  InitItems();
  // Refills from the current top rather than -1, so coming back to the list does not throw the
  // player to its start.
  InsertElements(m_Top);
  SetFace(this, m_Npc);
}

void c_MenuNPCShop::update(float dt) {
  if (!m_Active) return;
  m_Created.Update(dt);
  c_MenuList::update(dt);
}

const s_ShopList* c_MenuNPCShop::RowOffer(int row) const {
  if (row < 0 || row >= static_cast<int>(m_RowIds.size())) return nullptr;
  const int index = m_RowIds[static_cast<size_t>(row)];
  // The spacer row carries -1 and is refused here, along with an index that a shorter offer list
  // no longer has.
  if (index < 0 || index >= static_cast<int>(m_Offers.size())) return nullptr;
  return &m_Offers[static_cast<size_t>(index)];
}

void c_MenuNPCShop::MenuItemClick(int index) {
  if (menus::Dragging()) return;
  const s_ShopList* offer = RowOffer(index);
  if (!offer) return;
  // Item, cost and currency share one integer because a menu is opened with a single value: item
  // 7, cost 120, currency 4 gives 7120004, which c_BuyQuantity::init takes apart again.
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

// ---- The quantity screen ----

c_BuyQuantity::c_BuyQuantity(const char* name) : c_Menu(name) {}

c_BuyQuantity* c_BuyQuantity::create(const char* name, int value, bool activate) {
  return Make<c_BuyQuantity>(name, value, activate);
}

bool c_BuyQuantity::init(int value, bool flag) {
  // Reverses the packing of the shop list: 7120004 gives item 7, then 120004 / 1000 = 120 as the
  // price, and the last three digits, 4, as the currency.
  m_Item = value / 1000000;
  m_Price = (value % 1000000) / 1000;
  m_Currency = value % 1000;
  c_Menu::init(value, flag);
  m_Quantity = 1;
  const char* why = nullptr;
  // The value is checked again after unpacking. A negative one is refused before the rules run, so
  // `why` stays null and the log uses its fallback text.
  if (value < 0 || !trade::SoundShopEntry({m_Item, m_Price, m_Currency, 0}, &why)) {
    engine::logError("buyquantity: offer %d (item %d, price %d, currency %d) %s; the screen closes", value, m_Item,
                     m_Price, m_Currency, why ? why : "is not a packed offer");
    // Price 0 marks the offer as refused, and both AddCreationNumber and MenuItemClick stop on it
    // should they still be called before the screen is gone.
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
  // An item that can be had only once needs no quantity, so the number and its two buttons are
  // hidden and the quantity stays at 1.
  const bool single = kind && kind->Max == 1;
  menus::Show(FindLabel("menu_Qte_number"), !single);
  menus::Show(FindButton("plus"), !single);
  menus::Show(FindButton("minus"), !single);
  return true;
}

// Splits the total into the part paid in the currency and the part diamonds must cover. At 40
// each, 3 cost 120; with 100 held the price shows 100 and the diamond price 20. If the currency
// covers it all, the diamond elements are hidden.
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
  // Only the diamond price turns red here, when the balance is below the shortfall; the quantity
  // may still be raised past what the player can pay.
  const bool poor = !g_UserData || g_UserData->Diamonds < shortfall;
  menus::SetColour(diamondPrice, poor ? 140 : 51, poor ? 24 : 27, poor ? 15 : 0);
  menus::Show(diamondPrice, true);
}

void c_BuyQuantity::AddCreationNumber(int delta, int) {
  if (m_Price <= 0) return;
  // The quantity is bounded by remaining stock and by the room in the item's counter, not by
  // money, which ShowPrice and MenuItemClick deal with.
  int bound = trade::StockLeft(m_Item);
  // The item's counter holds at most 65534.
  if (Room(m_Item) < bound) bound = Room(m_Item);
  if ((delta < 0 && m_Quantity > 1) || (delta >= 0 && m_Quantity < bound)) {
    // The step is clamped, not refused: from 8 with a bound of 12, +10 gives 12, and from 4, -10
    // gives 1. The sum is made in a wider type so a large delta cannot overflow.
    long long next = static_cast<long long>(m_Quantity) + delta;
    if (next > bound) next = bound;
    if (next < 1) next = 1;
    m_Quantity = static_cast<int>(next);
    if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
  }
  // Refreshed even when the quantity did not move, so number and price always match m_Quantity.
  menus::SetNumber(FindLabel("menu_Qte_number"), m_Quantity);
  ShowPrice();
}

void c_BuyQuantity::MenuItemClick(int) {
  if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
  if (m_Price <= 0 || !g_UserData || m_Quantity < 1) return;
  // Stock and room are tested again at the moment of buying, before anything is changed, so a
  // refusal leaves the user data as it was.
  if (m_Quantity > trade::StockLeft(m_Item) || m_Quantity > Room(m_Item)) return;
  const long long total = static_cast<long long>(m_Price) * m_Quantity;
  // The split is worked out once, before any inventory change, because the payment below alters
  // what is held.
  const int held = menus::Held(m_Currency);
  const long long shortfall = total > held ? total - held : 0;
  if (g_UserData->Diamonds < shortfall) return;
  g_UserData->AddGathered(m_Item, m_Quantity);
  // What the currency pays is the smaller of the total and the amount held: 120 with 100 held
  // takes 100 in currency and 20 in diamonds. With none held nothing is taken from the inventory.
  const int paid = static_cast<int>(total - shortfall);
  if (paid > 0) g_UserData->AddInventory(m_Currency, -paid, true);
  g_UserData->AddDiamonds(-static_cast<int>(shortfall), true);
  g_UserData->AddInventory(m_Item, m_Quantity, false);
  // This screen is about to close, so the display of the bought item is started on the shop list,
  // if that menu is found.
  if (auto* shop = dynamic_cast<c_MenuNPCShop*>(g_SceneManager ? g_SceneManager->Find("menunpcshop") : nullptr)) {
    shop->m_Created.Start(m_Item, m_Quantity, m_Quantity > 1);
  }
  PlayCreated();
  // Runs after the item and the payment are booked, so the recipe check sees the new holdings; the
  // save then follows with the complete purchase in it.
  if (g_Game) g_Game->CheckForAvailablerecipe();
  g_UserData->SaveUserData();
  if (g_SceneManager) g_SceneManager->PopMenu(false);
}

// ---- The exchange ----

c_MenuConvert::c_MenuConvert(const char* name) : c_Menu(name) {}

c_MenuConvert* c_MenuConvert::create(const char* name, int value, bool activate) {
  return Make<c_MenuConvert>(name, value, activate);
}

// The price of a row at its current quantity, widened before multiplying. The row must be below
// m_NbEntries; callers check that, as no bounds test is made here.
long long c_MenuConvert::Total(int row) const {
  return static_cast<long long>(m_Exchanges[static_cast<size_t>(row)].Cost) * m_Quantity[row];
}

void c_MenuConvert::ShowCurrencies() { ShowCurrencySlots(this, m_Paid, trade::kMaxExchanges, true); }

bool c_MenuConvert::init(int value, bool flag) {
  m_Npc = value;
  c_Menu::init(value, flag);
  char name[40];
  // Each row keeps its own quantity and starts at one exchange.
  for (int& quantity : m_Quantity) quantity = 1;
  m_Created.Attach(this, true);

  m_Exchanges.clear();
  if (const c_NPC* npc = g_Game ? g_Game->GetNPC(m_Npc) : nullptr) {
    int index = 0;
    bool tooMany = false;
    for (const s_ShopList& entry : npc->Shops) {
      const char* why = nullptr;
      // The entries come from the same Shops list as a merchant's, but are held to the exchange
      // rules, so diamonds can be the payment.
      if (!trade::SoundExchange(entry, &why)) {
        engine::logError("%s: NPC %d, Convert %d (item %d) %s; it is not offered", kNpcFile, m_Npc, index, entry.Item,
                         why);
      } else if (trade::Offered(entry)) {
        if (static_cast<int>(m_Exchanges.size()) < trade::kMaxExchanges) {
          m_Exchanges.push_back(entry);
        } else if (!tooMany) {
          tooMany = true;
          engine::logError("%s: NPC %d offers more than %d exchanges; the first %d are shown", kNpcFile, m_Npc,
                           trade::kMaxExchanges, trade::kMaxExchanges);
        }
      }
      ++index;
    }
  }
  m_NbEntries = static_cast<int>(m_Exchanges.size());
  // The distinct currencies are kept in m_Paid so that ShowCurrencies can refresh the balances
  // after an exchange without searching the rows again.
  m_Paid.clear();
  for (const s_ShopList& exchange : m_Exchanges) {
    bool seen = false;
    for (int kind : m_Paid) seen = seen || kind == exchange.Currency;
    if (!seen) m_Paid.push_back(exchange.Currency);
  }
  ShowCurrencies();

  static const char* const kRowButtons[] = {"menubuy%i", "plus%i",   "line%i",          "minus%i",
                                            "arrowright%i", "itemicon%i", "itemitoconvert%i", "Convert%i"};
  static const char* const kRowLabels[] = {"menu_Qte_numberLeft%i", "menu_Qte_numberRight%i"};
  // Walks every row of the layout, not just the used ones, because the elements of unused rows
  // have to be hidden.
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
    menus::SetNumber(FindLabel(name), exchange.Cost);
    std::snprintf(name, sizeof name, "menu_Qte_numberRight%i", row);
    menus::SetNumber(FindLabel(name), exchange.Result);
    // All three buttons are dimmed when even one exchange is too dear: a cost of 5 with 4 held
    // gives 0.4, with 5 held 1.0.
    const float opacity = trade::HeldOf(exchange.Currency, true) < Total(row) ? 0.4f : 1.0f;
    for (const char* format : {"Convert%i", "plus%i", "minus%i"}) {
      std::snprintf(name, sizeof name, format, row);
      if (c_InterfaceTouch* button = FindButton(name)) button->SetOpacity(opacity);
    }
  }
  return true;
}

void c_MenuConvert::AddCreationNumber(int delta, int row) {
  if (row < 0 || row >= m_NbEntries) return;
  const s_ShopList& exchange = m_Exchanges[static_cast<size_t>(row)];
  const int held = trade::HeldOf(exchange.Currency, true);
  // A reference, so the changes below go straight into m_Quantity and Total(row) already uses the
  // new value when the labels are written.
  int& quantity = m_Quantity[row];
  if (delta < 0) {
    if (quantity > 1) {
      quantity = quantity + delta < 1 ? 1 : quantity + delta;
      if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
    }
  } else {
    // The smallest of three limits wins. With 25 held at a cost of 10 the player can pay for 2;
    // stock and the room divided by Result may lower that. The divisions need Cost and Result
    // above 0, which SoundExchange ensured.
    long long bound = held / exchange.Cost;
    const long long stock = trade::StockLeft(exchange.Item);
    if (stock < bound) bound = stock;
    const long long room = Room(exchange.Item) / exchange.Result;
    if (room < bound) bound = room;
    // A quantity already at or above the bound is left as it is, so pressing plus never lowers it.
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
    // The left label shows what is given, the right what is received: at 10 for 3 and a quantity
    // of 2 they read 20 and 6.
    right->setString(std::to_string(static_cast<long long>(exchange.Result) * quantity));
    right->setVisible(true);
  }
}

void c_MenuConvert::MenuItemClick(int row) {
  if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
  if (row < 0 || row >= m_NbEntries || !g_UserData) return;
  const s_ShopList& exchange = m_Exchanges[static_cast<size_t>(row)];
  // Both amounts are fixed here, before the balances change, and are used for the checks, the
  // booking and the display.
  const long long total = Total(row);
  const long long received = static_cast<long long>(exchange.Result) * m_Quantity[row];
  // The whole amount must fit in the item's counter; an exchange is never carried out in part.
  if (received > Room(exchange.Item)) return;
  if (exchange.Currency == trade::kDiamondKind) {
    if (g_UserData->Diamonds < total) return;
    g_UserData->AddDiamonds(-static_cast<int>(total), false);
  } else {
    if (menus::Held(exchange.Currency) < total) return;
    g_UserData->AddGathered(exchange.Item, static_cast<int>(received));
    g_UserData->AddInventory(exchange.Currency, -static_cast<int>(total), true);
  }
  g_UserData->AddInventory(exchange.Item, static_cast<int>(received), false);
  PlayCreated();
  if (g_Game) g_Game->CheckForAvailablerecipe();
  // The payment has changed a balance, so the currency slots are written again from the current
  // holdings.
  ShowCurrencies();
  m_Created.Start(exchange.Item, static_cast<int>(received), true);
  g_UserData->SaveUserData();
  char name[32];
  std::snprintf(name, sizeof name, "Convert%i", row);
  if (c_InterfaceTouch* convert = FindButton(name)) {
    // Compares the holdings left after payment with the same total, so the button dims if the
    // exchange cannot be repeated: 30 held at a total of 20 leaves 10 and gives 0.4.
    convert->SetOpacity(trade::HeldOf(exchange.Currency, true) < total ? 0.4f : 1.0f);
  }
}

void c_MenuConvert::SetActive(bool active) {
  c_Menu::SetActive(active);
  SetFace(this, m_Npc);
}

void c_MenuConvert::update(float dt) {
  // An inactive screen stands still completely: neither the created-item display nor the base menu
  // advances.
  if (!m_Active) return;
  m_Created.Update(dt);
  c_Menu::update(dt);
  char name[32];
  // Opacities are worked out afresh on each update, so they follow changes of quantity and balance
  // without the other methods having to report them.
  for (int row = 0; row < m_NbEntries; ++row) {
    const int held = trade::HeldOf(m_Exchanges[static_cast<size_t>(row)].Currency, true);
    const long long total = Total(row);
    std::snprintf(name, sizeof name, "Convert%i", row);
    if (c_InterfaceTouch* convert = FindButton(name)) convert->SetOpacity(held < total ? 0.4f : 1.0f);
    std::snprintf(name, sizeof name, "plus%i", row);
    // Plus needs the total strictly below the holdings, while Convert also accepts equality: with
    // 20 held and a total of 20 Convert is bright and plus is dimmed.
    if (c_InterfaceTouch* plus = FindButton(name)) plus->SetOpacity(total < held ? 1.0f : 0.4f);
  }
}
