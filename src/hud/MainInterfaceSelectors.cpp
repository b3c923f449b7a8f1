// The HUD's two pop-up grids: the food selector (which food the food button eats) and
// the seed selector (what to plant in the seed spot in front). Both list only what the
// player has ever owned and, with more entries than slots, leave out the lowest ids.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/Localization.h"
#include "app/Input.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "interface/InterfaceTouch.h"
#include "save/UserData.h"

namespace {

// Kind 2 lies below the loops of ShowFoodSelector, which start at kind 3. It is counted and placed
// on its own there, so it comes last in the grid and is not among the low ids left out.
constexpr int kFullHealPotion = 2;

// The range is checked before the array is read, so ids such as -1 are simply not owned. A kind
// whose count has run down still passes, because what is tested is the kNeverOwned mark and not
// the count.
bool EverOwned(int kind) {
  return g_UserData && kind >= 0 && kind < c_UserData::kObjectKinds &&
         g_UserData->Inventory[kind] != c_UserData::kNeverOwned;
}

// An unknown kind, or no game at all, gives -1, which matches neither the food types nor the seed
// type.
int KindType(int kind) {
  const c_ObjectList* definition = g_Game ? g_Game->GetObjectKind(kind) : nullptr;
  return definition ? definition->Type : -1;
}

bool IsFood(int kind) { return KindType(kind) == 2 || KindType(kind) == 7; }
bool IsSeed(int kind) { return KindType(kind) == 11; }

// Falls back to the key itself when there is no translation and to an empty text for a null key,
// so the result can be passed on without a null check.
const char* Text(const char* key) {
  const char* text = g_Localization && key ? g_Localization->GetString(key) : nullptr;
  return text ? text : (key ? key : "");
}

void Show(engine::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

// The format must hold a single %d: "food%d" with 3 gives "food3".
std::string Name(const char* format, int i) {
  char name[48];
  std::snprintf(name, sizeof name, format, i);
  return name;
}

}  // namespace

// One slot of a grid: its button, count and tooltip label, emptied or filled.
void c_MainInterface::SetSelectorSlot(const char* prefix, const char* amountPrefix, int slot, const char* emptyPicture,
                                      int shownKind, int countedKind, const char* tooltip) {
  // The kind shown and the kind counted are separate because a seed's slot shows the grown plant
  // but counts the seeds. Both selectors pass -1 for the two kinds to blank a slot.
  c_InterfaceTouch* button = FindButton(Name(prefix, slot).c_str());
  c_InterfaceLabel* amount = FindLabel(Name(amountPrefix, slot).c_str());
  c_InterfaceLabel* tip = button && button->GetTooltip() ? FindLabel(button->GetTooltip()) : nullptr;
  const c_ObjectList* shown = g_Game ? g_Game->GetObjectKind(shownKind) : nullptr;
  if (!button) return;
  button->setVisible(true);
  // A blank slot stays visible, dimmed to 0.6, so the grid keeps its shape while its count is
  // hidden.
  if (!shown) {
    button->SetImage(emptyPicture, false);
    button->SetOpacity(0.6f);
    if (tip) tip->setString("");
    Show(amount, false);
    return;
  }
  button->SetImage(shown->GetIconResource(), false);
  button->SetOpacity(1);
  if (tip) tip->setString(tooltip ? tooltip : "");
  if (amount) {
    // countedKind indexes the inventory unchecked, so it must be a real kind whenever shownKind is
    // known. The kNeverOwned mark is written as 0.
    const unsigned count = g_UserData ? g_UserData->Inventory[countedKind] : 0;
    amount->setString(std::to_string(count == c_UserData::kNeverOwned ? 0 : count));
    amount->setVisible(true);
  }
}

void c_MainInterface::ShowFoodSelector() {
  const float s = static_cast<float>(g_GlobalScaling);
  Show(FindButton("FoodSelector"), true);
  Show(FindButton("CloseFoodselector"), true);
  // Blanking the whole grid first drops the kinds left from the last opening, including those in
  // slots that stay unfilled this time.
  for (int i = 0; i < kFoodSlots; ++i) {
    m_FoodSlots[i] = -1;
    SetSelectorSlot("food%d", "foodamount%d", i, "emptyfood", -1, -1, nullptr);
    Show(FindButton(Name("foodselector%d", i).c_str()), false);
  }
  int entries = EverOwned(kFullHealPotion) && IsFood(kFullHealPotion) ? 1 : 0;
  for (int kind = 3; kind < c_UserData::kObjectKinds; ++kind) entries += EverOwned(kind) && IsFood(kind);
  // The potion is part of the count, which keeps a slot for it. With ten other foods and the
  // potion, entries is 11 and skip is 2: the two lowest ids are passed over, eight foods are
  // placed and the potion takes the ninth slot.
  int skip = entries > kFoodSlots ? entries - kFoodSlots : 0;
  int slot = 0;
  // Writes at the current slot without a bounds check, so callers test slot < kFoodSlots first.
  auto place = [&](int kind, const char* tooltip) {
    m_FoodSlots[slot] = kind;
    SetSelectorSlot("food%d", "foodamount%d", slot, "emptyfood", kind, kind, tooltip);
    if (c_InterfaceTouch* button = FindButton(Name("food%d", slot).c_str())) button->setScale(2 * s);
    ++slot;
  };
  for (int kind = 3; kind < c_UserData::kObjectKinds && slot < kFoodSlots; ++kind) {
    if (!EverOwned(kind) || !IsFood(kind)) continue;
    if (skip > 0) {
      --skip;
      continue;
    }
    // The game and the definition need no check here: without either, IsFood has already turned
    // the kind away.
    place(kind, Text(g_Game->GetObjectKind(kind)->Label));
  }
  if (EverOwned(kFullHealPotion) && IsFood(kFullHealPotion) && slot < kFoodSlots) {
    place(kFullHealPotion, Text("Full heal potion short"));
  }
  m_FoodCursor = -1;
}

// Hiding the panel is what closes the selector, since FoodSelectorActif goes by its visibility.
// The kinds in m_FoodSlots are left as they are until the next opening.
void c_MainInterface::CloseFoodSelector() {
  Show(FindButton("FoodSelector"), false);
  Show(FindButton("CloseFoodselector"), false);
  for (int i = 0; i < kFoodSlots; ++i) {
    c_InterfaceTouch* button = FindButton(Name("food%d", i).c_str());
    Show(button, false);
    Show(FindButton(Name("foodselector%d", i).c_str()), false);
    Show(FindLabel(Name("foodamount%d", i).c_str()), false);
    // A tooltip may be showing at this moment. Its label goes, and so does the button named after
    // it with "_tooltip" added.
    if (button && button->GetTooltip()) {
      Show(FindLabel(button->GetTooltip()), false);
      Show(FindButton((std::string(button->GetTooltip()) + "_tooltip").c_str()), false);
    }
  }
}

// Works like the food selector, but also pauses the game, so it has to be closed through
// CloseSeedSelector for play to go on.
void c_MainInterface::ShowSeedSelector() {
  const float s = static_cast<float>(g_GlobalScaling);
  if (g_Game) g_Game->SetGamePaused(true);
  Show(FindButton("SeedSelector"), true);
  Show(FindButton("CloseSeedselector"), true);
  for (int i = 0; i < kSeedSlots; ++i) {
    m_SeedSlots[i] = -1;
    SetSelectorSlot("seed%d", "seedamount%d", i, "emptyseed", -1, -1, nullptr);
    if (c_InterfaceTouch* button = FindButton(Name("seed%d", i).c_str())) button->setScale(3 * s);
    Show(FindButton(Name("seedselector%d", i).c_str()), false);
  }
  int entries = 0;
  for (int kind = 0; kind < c_UserData::kObjectKinds; ++kind) entries += EverOwned(kind) && IsSeed(kind);
  int skip = entries > kSeedSlots ? entries - kSeedSlots : 0;
  int slot = 0;
  for (int kind = 0; kind < c_UserData::kObjectKinds && slot < kSeedSlots; ++kind) {
    if (!EverOwned(kind) || !IsSeed(kind)) continue;
    if (skip > 0) {
      --skip;
      continue;
    }
    // IsSeed has already proved that the game and the seed's definition exist; the plant's own
    // definition may still be missing.
    const c_ObjectList* grown = g_Game->GetObjectKind(g_Game->GetObjectKind(kind)->Plant);
    m_SeedSlots[slot] = kind;
    // The slot shows what the seed grows into; a seed growing into nothing shows itself.
    const int shown = grown ? g_Game->GetObjectKind(kind)->Plant : kind;
    SetSelectorSlot("seed%d", "seedamount%d", slot, "emptyseed", shown, kind,
                    Text(g_Game->GetObjectKind(shown)->Label));
    // An item's picture is larger than the empty one: it fills its slot's frame and no
    // more, so that it covers neither its neighbours nor their counts.
    c_InterfaceTouch* button = FindButton(Name("seed%d", slot).c_str());
    const c_InterfaceTouch* frame = FindButton(Name("seedselector%d", slot).c_str());
    if (button && frame && button->getContentSize().width > 0) {
      // With a scaling of 1, a frame 60 wide and a picture 40 wide give 1.5, which is used. A
      // picture 16 wide would give 3.75 and is held at 3.
      const float fits = frame->getBoundingBox().size.width / button->getContentSize().width;
      button->setScale(std::min(3 * s, fits));
    }
    ++slot;
  }
  // Unlike the food grid, this one opens with its first slot highlighted, even if that slot is
  // empty.
  Show(FindButton("seedselector0"), true);
  m_SeedCursor = 0;
}

void c_MainInterface::CloseSeedSelector() {
  Show(FindButton("SeedSelector"), false);
  Show(FindButton("CloseSeedselector"), false);
  for (int i = 0; i < kSeedSlots; ++i) {
    c_InterfaceTouch* button = FindButton(Name("seed%d", i).c_str());
    Show(button, false);
    Show(FindButton(Name("seedselector%d", i).c_str()), false);
    Show(FindLabel(Name("seedamount%d", i).c_str()), false);
    if (button && button->GetTooltip()) {
      Show(FindLabel(button->GetTooltip()), false);
      Show(FindButton((std::string(button->GetTooltip()) + "_tooltip").c_str()), false);
    }
  }
  // Closed, the selector no longer holds the world; a menu still open over it does.
  if (g_Game && !(g_SceneManager && g_SceneManager->GetMenuCount() > 0)) g_Game->SetGamePaused(false);
}

c_InterfaceTouch* c_MainInterface::EatKeyButton() const {
  // The two lie on the same spot; one of them shows.
  c_InterfaceTouch* food = FindButton("action_item_0");
  if (food && food->isVisible()) return food;
  return FindButton("emptyfood");
}

void c_MainInterface::NavigateSelector() {
  if (!g_Input) return;
  const bool seeds = SeedSelectorOpen();
  if (!seeds && !FoodSelectorActif()) {
    // The action key goes back to the action button once the key that chose is up.
    if (m_SelectorHasActionKey && !g_Input->ActionKeyDown() && !g_Input->ActionKeyReleased()) {
      m_SelectorHasActionKey = false;
    }
    return;
  }
  m_SelectorHasActionKey = true;
  // A menu over the selector reads the keys first.
  if (g_SceneManager && g_SceneManager->GetMenuCount() > 0) return;
  const char* slotName = seeds ? "seed%d" : "food%d";
  const char* frameName = seeds ? "seedselector%d" : "foodselector%d";
  const int slots = seeds ? kSeedSlots : kFoodSlots;
  // A reference, so moves made below are kept in the member for the next frame.
  int& cursor = seeds ? m_SeedCursor : m_FoodCursor;
  for (c_Input::e_Nav nav = g_Input->ConsumeNavigation(); nav != c_Input::e_Nav::None;
       nav = g_Input->ConsumeNavigation()) {
    if (nav == c_Input::e_Nav::Back) {
      if (seeds) {
        CloseSeedSelector();
      } else {
        CloseFoodSelector();
        m_FoodHoldTime = 0;
      }
      c_TouchActions::Click();
      return;
    }
    // With nothing highlighted yet, a press just puts the highlight on the first slot.
    if (nav == c_Input::e_Nav::Press) {
      g_Input->ConsumeActionKey();
      c_InterfaceTouch* slot = cursor >= 0 ? FindButton(Name(slotName, cursor).c_str()) : nullptr;
      if (slot) {
        // The same as a tap on the slot: an empty one takes the press and does nothing.
        PressButton(slot);
        // The slot's action may have closed the selector. Going on would show a highlight frame
        // again over a closed grid.
        if (!SelectorOpen()) return;
      } else {
        cursor = 0;
      }
    } else if (nav == c_Input::e_Nav::Left || nav == c_Input::e_Nav::Right || nav == c_Input::e_Nav::Up ||
               nav == c_Input::e_Nav::Down) {
      cursor = cursor < 0 ? 0 : NeighbourSlot(slotName, slots, cursor, nav);
    }
  }
  for (int i = 0; i < slots; ++i) Show(FindButton(Name(frameName, i).c_str()), i == cursor);
}

int c_MainInterface::NeighbourSlot(const char* slotName, int slots, int from, c_Input::e_Nav nav) const {
  // The nearest slot on the screen in that direction (the grids are drawn in rows).
  const c_InterfaceTouch* here = FindButton(Name(slotName, from).c_str());
  if (!here) return from;
  const float x0 = here->getPositionX(), y0 = here->getPositionY();
  int best = from;
  float bestDistance = 0;
  for (int i = 0; i < slots; ++i) {
    const c_InterfaceTouch* slot = i == from ? nullptr : FindButton(Name(slotName, i).c_str());
    if (!slot) continue;
    const float dx = slot->getPositionX() - x0, dy = slot->getPositionY() - y0;
    // y grows downward here, so a slot further down has a positive dy.
    const float along = nav == c_Input::e_Nav::Right  ? dx
                        : nav == c_Input::e_Nav::Left ? -dx
                        : nav == c_Input::e_Nav::Down ? dy
                                                      : -dy;
    const float across = nav == c_Input::e_Nav::Left || nav == c_Input::e_Nav::Right ? dy : dx;
    // The slot must lie ahead by more than a pixel and less to the side than ahead, which keeps
    // the search within 45 degrees of the direction.
    if (along <= 1 || std::abs(across) >= along) continue;
    // Distance to the side weighs four times: a slot 50 straight ahead scores 50 and beats one 30
    // ahead and 10 aside, which scores 70.
    const float distance = along + 4 * std::abs(across);
    if (best == from || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  // With no slot ahead this is still the starting one, so the highlight stops at the grid's edge
  // and does not wrap.
  return best;
}

bool c_MainInterface::FoodSelectorActif() const {
  const c_InterfaceTouch* panel = FindButton("FoodSelector");
  return panel && panel->isVisible();
}
