/*
 * Works out what a trade screen may offer and fills the parts such screens share. Stock comes from
 * an item's limit less the player's gathered count, and Offered builds on that figure. The two
 * entry checks judge prices and kinds and hand back a reason without logging it. ShowCurrencySlots
 * reads its amounts through HeldOf, so the diamond rule is kept in one place. Nothing is stored
 * here: save, game and sound are read from globals that may be null.
 */
#include "menus/Trade.h"

#include <cstdio>

#include "app/Sound.h"
#include "content/ObjectList.h"
#include "game/Game.h"
#include "interface/Interface.h"
#include "menus/Menu.h"
#include "save/UserData.h"

namespace trade {

namespace {

constexpr int kUnbounded = 9999999;

}  // namespace

int StockLeft(int item) {
  const c_ObjectList* kind = menus::Kind(item);
  // An unknown kind also counts as unlimited, so Offered must reject it before it looks at the
  // stock.
  if (!kind || kind->Max == -1) return kUnbounded;
  const int gathered = g_UserData && item >= 0 && item < c_UserData::kObjectKinds ? g_UserData->Gathered[item] : 0;
  const int left = kind->Max - gathered;
  // With Max 5, 3 gathered leave 2, while 7 gathered give -2 and are returned as 0.
  return left < 0 ? 0 : left;
}

bool Offered(const s_ShopList& entry) {
  const c_ObjectList* kind = menus::Kind(entry.Item);
  if (!kind) return false;
  return kind->Max == -1 || StockLeft(entry.Item) > 0;
}

int HeldOf(int kind, bool diamonds) {
  // Without the flag, kind 3 is counted like other inventory objects.
  if (diamonds && kind == kDiamondKind) return g_UserData ? g_UserData->Diamonds : 0;
  return menus::Held(kind);
}

bool SoundShopEntry(const s_ShopList& entry, const char** why) {
  // The tests run in order and the first that fails gives the reason; null means the entry passed.
  const char* fault = nullptr;
  if (!menus::Kind(entry.Item)) {
    fault = "sells an object kind that does not exist";
  } else if (!menus::Kind(entry.Currency)) {
    fault = "is paid in an object kind that does not exist";
  } else if (entry.Cost <= 0) {
    fault = "has a price of 0 or less";
  } else if (entry.Cost >= kPackLimit || entry.Currency >= kPackLimit) {
    fault = "has a price or currency kind of 1000 or more";
  }
  if (why) *why = fault;
  return fault == nullptr;
}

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

void ShowCurrencySlots(c_Interface* layer, const std::vector<int>& kinds, int slots, bool diamondKind) {
  char name[32];
  for (int slot = 0; slot < slots; ++slot) {
    std::snprintf(name, sizeof name, "Currency%i", slot);
    c_InterfaceTouch* icon = layer->FindButton(name);
    std::snprintf(name, sizeof name, "CurrencyNumber%i", slot);
    c_InterfaceLabel* number = layer->FindLabel(name);
    // A slot beyond the list is hidden, so a shorter list leaves no old icon or amount standing.
    if (slot >= static_cast<int>(kinds.size())) {
      menus::Show(icon, false);
      menus::Show(number, false);
      continue;
    }
    const int kind = kinds[static_cast<size_t>(slot)];
    menus::ShowIcon(icon, menus::KindIcon(kind), 2);
    menus::SetNumber(number, HeldOf(kind, diamondKind));
    menus::Show(number, true);
  }
}


}  // namespace trade
