#pragma once
// The rules the trade screens share. Prices are paid in currency objects held in the
// inventory; object kind 3 stands for the diamond counter in exchanges. An offer is
// withdrawn once its item's gathered count reaches the item's "Max".

#include <vector>

#include "content/NPC.h"

class c_Interface;

namespace trade {
// More offers than a shop shows, exchanges than a converter shows.
constexpr int kMaxOffers = 100;
constexpr int kMaxExchanges = 3;
// Prices and currency kinds are packed into one menu value below 1000 each.
constexpr int kPackLimit = 1000;
// The diamond counter as a paid kind.
constexpr int kDiamondKind = 3;

// Whether an entry is still offered: its item has no stock limit or stock left.
bool Offered(const s_ShopList& entry);
// The stock left of an item (9999999 without limit).
int StockLeft(int item);
// What the player holds of a currency (the diamond count for kind 3 when `diamonds`).
int HeldOf(int kind, bool diamonds);
// A shop entry that can be listed and bought (a sound price and currency); false
// entries are left out. `why` names the fault.
bool SoundShopEntry(const s_ShopList& entry, const char** why);
bool SoundExchange(const s_ShopList& entry, const char** why);

// The screens' shared pieces: the trader's face on "NPC", the currency slots
// ("Currency%i" and "CurrencyNumber%i") for the kinds given, the purchase sound.
void SetFace(c_Interface* layer, int npc);
void ShowCurrencySlots(c_Interface* layer, const std::vector<int>& kinds, int slots, bool diamondKind);
void PlayCreated();
// Where bad trade entries are reported.
constexpr const char* kNpcFile = "scenes/NPC.data";
}  // namespace trade
