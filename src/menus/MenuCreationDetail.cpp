/*
 * Opens one recipe, keeps the chosen quantity payable and turns it into inventory changes. init
 * vets the recipe id, fills the labels and sets m_Valid; until then Recipe() yields null and the
 * other methods have nothing to work on. While the screen is active, update calls
 * AddCreationNumber with 0, which refreshes the price, the ingredient counts and the craft button
 * from the player's current holdings. MenuItemClick repeats the checks, adds the product, takes
 * the ingredients, settles the diamonds and closes the screen. m_Quantity counts crafts, not
 * units: one craft yields CreateAmount units, and 0 means the product has reached its limit.
 */
#include "menus/MenuCreationDetail.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "content/ContentLimits.h"
#include "content/ObjectList.h"
#include "content/RecipeList.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "menus/Crafting.h"
#include "menus/MenuCreation.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "services/AdManager.h"
#include "world/Map.h"

namespace {

// Starting bound on the quantity when diamonds can pay for missing ingredients; the room in the
// product's counter and the product's Max can still lower it.
constexpr int kUnbounded = 9999999;
constexpr int kDiamondCheckedRecipes = 96;  // the detail opens only the first 96 recipes

float Scaling() { return static_cast<float>(g_GlobalScaling); }

void SetRowColour(c_InterfaceLabel* label, const int (&colour)[3]) {
  menus::SetColour(label, colour[0], colour[1], colour[2]);
}

constexpr int kReadyColour[3] = {62, 122, 82};
constexpr int kShortColour[3] = {81, 75, 65};

}  // namespace

c_MenuCreationDetail::c_MenuCreationDetail(const char* name) : c_Menu(name) {}

c_MenuCreationDetail* c_MenuCreationDetail::create(const char* name, int value, bool activate) {
  return Make<c_MenuCreationDetail>(name, value, activate);
}

// Null until init has accepted the recipe, so a click or a frame that reaches a refused screen
// does nothing.
const c_RecipeList* c_MenuCreationDetail::Recipe() const { return m_Valid ? crafting::Recipe(m_Recipe) : nullptr; }

// Gives -1 without a valid recipe. Callers test for at least 1, so -1 and 0 both mean there is no
// price to show or charge.
int c_MenuCreationDetail::HowManyDiamondRequired() const {
  const c_RecipeList* recipe = Recipe();
  return recipe ? crafting::HowManyDiamondRequired(*recipe, m_Quantity) : -1;
}

// Any value below 1 hides the price. Otherwise the number turns red when the balance is lower than
// the price, and missing user data counts as too low. A price is also what brings up the video
// button.
void c_MenuCreationDetail::ShowDiamondsNeeded(int diamonds) {
  const bool show = diamonds >= 1;
  menus::Show(FindButton("DiamondNeeded"), show);
  menus::Show(FindButton("DiamondRequiredBackground"), show);
  c_InterfaceLabel* required = FindLabel("DiamondRequired");
  menus::Show(required, show);
  if (!show) return;
  menus::SetNumber(required, diamonds);
  const bool short_ = !g_UserData || g_UserData->Diamonds < diamonds;
  menus::SetColour(required, short_ ? 204 : 51, short_ ? 10 : 27, 0);
  SetVideoButton(true);
}

// With mayShow false this only updates the picture, or hides the button when offline; it does not
// reveal a button that init hid. The active picture needs a cooldown of 0 and an ad ready to play.
void c_MenuCreationDetail::SetVideoButton(bool mayShow) {
  c_InterfaceTouch* video = FindButton("WatchVideo");
  if (!video) return;
  const bool online = g_Game && g_Game->m_Online;
  const bool videoReady = g_GlobalAdManager && g_GlobalAdManager->AdAvailable();
  if (!online) {
    video->setVisible(false);
    return;
  }
  video->SetImage(g_UserData && g_UserData->VideoCooldown == 0 && videoReady ? "WatchVideoActive" : "WatchvideoInactive",
                  false);
  if (mayShow) video->setVisible(true);
}

// Writes held/needed for the whole quantity: 3 crafts of 4 units each with 10 held reads "10/12"
// in the short colour. A quantity below 1 is shown as the need of one craft. The product is
// computed in 64 bits so that a large quantity cannot overflow.
void c_MenuCreationDetail::ShowIngredients() {
  const c_RecipeList* recipe = Recipe();
  if (!recipe) return;
  char name[32], text[48];
  for (int slot = 0; slot < 4; ++slot) {
    std::snprintf(name, sizeof name, "menu_itemNb%d", slot);
    c_InterfaceLabel* count = FindLabel(name);
    if (static_cast<size_t>(slot) >= recipe->IngredientIds.size() || !count) continue;
    const int owned = menus::Held(recipe->IngredientIds[static_cast<size_t>(slot)]);
    const long long needed =
        static_cast<long long>(m_Quantity < 1 ? 1 : m_Quantity) * recipe->IngredientCounts[static_cast<size_t>(slot)];
    std::snprintf(text, sizeof text, "%d/%lld", owned, needed);
    count->setString(text);
    if (owned < needed) {
      SetRowColour(count, kShortColour);
    } else {
      SetRowColour(count, kReadyColour);
    }
  }
}

// Applies the same station and payment tests as MenuItemClick; change both together, or the button
// will look ready for a craft that the click refuses.
void c_MenuCreationDetail::SetCraftOpacity() {
  const c_RecipeList* recipe = Recipe();
  c_InterfaceTouch* craft = FindButton("menucreate");
  if (!craft || !recipe) return;
  const int diamonds = HowManyDiamondRequired();
  const bool payable = diamonds >= 1 && g_UserData && g_UserData->Diamonds >= diamonds;
  const bool possible = crafting::CanCraftItemHere(*recipe) && (recipe->CanCreate(m_Quantity) || payable);
  craft->SetOpacity(possible ? 1.0f : 0.5f);
}

bool c_MenuCreationDetail::init(int recipe, bool flag) {
  m_Recipe = recipe;
  c_Menu::init(recipe, flag);
  const c_RecipeList* r = nullptr;
  // The unsigned cast turns a negative id into a huge one, so this single test rejects both ends
  // of the range. The order of the chain matters: the next branch assigns r, and the later ones
  // read it.
  if (static_cast<unsigned>(recipe) >= kDiamondCheckedRecipes) {
    if (g_UserData) g_UserData->SendStat("Creation_Wrong_ID", recipe);
  } else if (!(r = crafting::Recipe(recipe))) {
    if (g_UserData) g_UserData->SendStat("Creation_Recipe_no_exist", recipe);
  } else if (strnlen(r->Name, sizeof r->Name) >= 50) {
    if (g_UserData) g_UserData->SendStat("Creation_Label_too_long", r->Name);
    r = nullptr;
  } else if (!g_Localization || !g_Localization->GetString(r->Name)) {
    if (g_UserData) g_UserData->SendStat("Creation_Wrong_Name", r->Name);
    r = nullptr;
  } else if (const char* fault = crafting::Fault(*r)) {
    engine::logError("scenes/objects.data: plan %d %s; its detail closes", recipe, fault);
    r = nullptr;
  }
  // A refused recipe closes the screen but still returns true. m_Valid stays false, which keeps
  // the other methods idle from here on.
  if (!r) {
    if (g_SceneManager) g_SceneManager->PopMenu(false);
    return true;
  }
  // Must come before ShowIngredients, HowManyDiamondRequired and SetCraftOpacity below: they fetch
  // the recipe through Recipe(), which gives null until this is set.
  m_Valid = true;
  const float s = Scaling();

  char text[220];
  if (c_InterfaceLabel* title = FindLabel("menu_Title")) {
    title->setLineSpacing(-25);
    if (r->CreateAmount >= 2) {
      std::snprintf(text, sizeof text, "%s (x%i)", MenuText(r->Name), r->CreateAmount);
    } else {
      std::snprintf(text, sizeof text, "%s", MenuText(r->Name));
    }
    title->setString(text);
    title->setVisible(true);
  }
  // Opening the detail counts as seeing the recipe, so its new mark goes. The id is known not to
  // be negative here, which leaves only the upper end to check.
  if (g_Game && recipe < content::kMaxRecipes) g_Game->NewRecipe[recipe] = false;

  char name[32];
  for (int slot = 0; slot < 4; ++slot) {
    const bool used = static_cast<size_t>(slot) < r->IngredientIds.size();
    std::snprintf(name, sizeof name, "menuiconitem%d", slot);
    c_InterfaceTouch* icon = FindButton(name);
    std::snprintf(name, sizeof name, "menu_item%d", slot);
    c_InterfaceLabel* label = FindLabel(name);
    std::snprintf(name, sizeof name, "menu_itemNb%d", slot);
    c_InterfaceLabel* count = FindLabel(name);
    if (!used) {
      menus::Show(icon, false);
      menus::Show(label, false);
      menus::Show(count, false);
      continue;
    }
    const int kind = r->IngredientIds[static_cast<size_t>(slot)];
    menus::ShowIcon(icon, menus::KindIcon(kind), 2);
    menus::SetText(label, menus::KindName(kind));
    menus::Show(label, true);
    menus::Show(count, true);
  }
  // Set before the counts are written, since they are multiplied by it.
  m_Quantity = 1;
  ShowIngredients();

  const int type = crafting::CreatedType(*r);
  if (c_InterfaceLabel* create = FindLabel("menu_create")) {
    // The first match wins: a maxed product says so even when its station is missing, and the
    // station texts appear only when the craft cannot be done here. The longer texts are scaled
    // down.
    if (r->GotMax()) {
      create->setString(MenuText("Maxed"));
      create->setScale(s);
    } else if (crafting::CanCraftItemHere(*r)) {
      create->setString(MenuText("Craft"));
      create->setScale(s);
    } else if (type == 12) {
      create->setString(MenuText("Require rockcrusher"));
      create->setScale(0.5f * s);
    } else {
      const int stage = g_UserData ? g_UserData->FirstLaunch : 0;
      // FirstLaunch picks the wording: 2 or 3 asks for an oven, 1 or 4 for a campfire, and any
      // other value, or no user data, for a fire.
      const char* key = stage == 2 || stage == 3 ? "Require oven" : stage == 1 || stage == 4 ? "Require campfire" : "Require fire";
      create->setString(MenuText(key));
      create->setScale(0.6f * s);
    }
  }

  const c_ObjectList* made = menus::Kind(r->Create);
  const int max = made ? made->Max : -1;
  const int done = g_UserData && r->Create >= 0 && r->Create < c_UserData::kObjectKinds ? g_UserData->Creation[r->Create] : 0;
  // A Max of -1 means no limit. The limit is held against the Creation count, which each craft
  // raises, not against the units in the inventory, so using up the product does not allow
  // another. Quantity 0 then makes MenuItemClick refuse.
  if (max != -1 && done >= max) {
    m_Quantity = 0;
    ShowDiamondsNeeded(0);
    menus::Show(FindButton("WatchVideo"), false);
  } else if (crafting::CraftsHeld(*r) > 0) {
    ShowDiamondsNeeded(0);
    menus::Show(FindButton("WatchVideo"), false);
  } else {
    const int diamonds = HowManyDiamondRequired();
    // Hidden first, because ShowDiamondsNeeded may show it again when there is a price and the
    // game is online.
    menus::Show(FindButton("WatchVideo"), false);
    if (diamonds >= 1) {
      if (g_Game) g_Game->CheckForTutorial(11, 0, 0, nullptr);
      ShowDiamondsNeeded(diamonds);
    } else {
      ShowDiamondsNeeded(0);
    }
  }

  menus::SetNumber(FindLabel("menu_Qte_number"), m_Quantity);
  // One of a kind: no quantity to choose.
  const bool single = type == 5 || type == 3 || (type == 1 && r->Create != 43 && r->Create != 78 && r->Create != 131) ||
                      max == 1;
  for (const char* control : {"menu_Qte", "menu_Qte_number"}) menus::Show(FindLabel(control), !single);
  for (const char* control : {"plus", "minus", "verticalline"}) menus::Show(FindButton(control), !single);
  SetCraftOpacity();
  if (c_InterfaceLabel* available = FindLabel("DiamondAvailable")) {
    available->setString(std::to_string(g_UserData ? g_UserData->Diamonds : 0));
  }
  return true;
}

// Works out the highest quantity allowed, moves toward it by delta, then redraws. A delta of 0
// changes no quantity and plays no sound, which lets update call this each frame.
void c_MenuCreationDetail::AddCreationNumber(int delta, int) {
  const c_RecipeList* r = Recipe();
  if (!r) return;
  const int held = crafting::CraftsHeld(*r);
  // Asks about the quantity about to be chosen, not the current one. An answer of -1 limits the
  // player to the crafts the held ingredients cover.
  const int payable = crafting::HowManyDiamondRequired(*r, m_Quantity + delta);
  int bound = payable == -1 ? held : kUnbounded;
  const c_ObjectList* made = menus::Kind(r->Create);
  const int amount = r->CreateAmount < 1 ? 1 : r->CreateAmount;
  // The product's counter holds at most 65534.
  const int room = menus::Room(r->Create) / amount;
  // Room is in crafts, rounded down: with space for 12 units and 5 units a craft, it is 2.
  if (room < bound) bound = room;
  bool maxed = false;
  if (made && made->Max != -1) {
    const int done = r->Create >= 0 && r->Create < c_UserData::kObjectKinds && g_UserData ? g_UserData->Creation[r->Create] : 0;
    if (done >= made->Max) {
      m_Quantity = 0;
      maxed = true;
    } else if (made->Max - done < bound) {
      bound = (made->Max - done) / amount;
    }
  }
  if (!maxed) {
    if ((delta < 0 && m_Quantity > 1) || (delta > 0 && m_Quantity < bound)) {
      long long next = static_cast<long long>(m_Quantity) + delta;
      // The upper bound is applied before the floor of 1, so the floor wins when the bound is 0:
      // from 3 with a delta of -1, next goes 2, 0, then 1.
      if (next > bound) next = bound;
      if (next < 1) next = 1;
      m_Quantity = static_cast<int>(next);
      if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
    }
    if (m_Quantity != 0) {
      ShowDiamondsNeeded(HowManyDiamondRequired());
      ShowIngredients();
    }
  }
  SetCraftOpacity();
  menus::SetNumber(FindLabel("menu_Qte_number"), m_Quantity);
}

void c_MenuCreationDetail::update(float dt) {
  if (!m_Active) return;
  if (c_InterfaceLabel* available = FindLabel("DiamondAvailable")) {
    available->setString(std::to_string(g_UserData ? g_UserData->Diamonds : 0));
  }
  AddCreationNumber(0, 0);
  c_Menu::update(dt);
  // Only a button already showing is refreshed, so the active picture follows the cooldown and the
  // ad while the screen is open.
  if (c_InterfaceTouch* video = FindButton("WatchVideo"); video && video->isVisible()) SetVideoButton(false);
}

void c_MenuCreationDetail::MenuItemClick(int) {
  if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
  const c_RecipeList* r = Recipe();
  // The conditions are tested again here, as the button's opacity only shows them. The quantity
  // test also stops a maxed product.
  if (!r || !g_UserData || !crafting::CanCraftItemHere(*r) || m_Quantity < 1) return;
  // Fixed before any ingredient is taken and charged at the end; computed after the removal, the
  // price would include the ingredients just spent.
  const int diamonds = HowManyDiamondRequired();
  if (!r->CanCreate(m_Quantity) && !(diamonds >= 1 && g_UserData->Diamonds >= diamonds)) return;
  const int type = crafting::CreatedType(*r);
  // The type test that hides the quantity controls in init, repeated so that these products are
  // made one at a time.
  if (type == 5 || type == 3 || (type == 1 && r->Create != 43 && r->Create != 78 && r->Create != 131)) m_Quantity = 1;
  // Units produced, not crafts: a quantity of 3 with a CreateAmount of 2 adds 6.
  const int total = m_Quantity * (r->CreateAmount < 1 ? 1 : r->CreateAmount);

  g_UserData->AddCreation(r->Create, total);
  if (!menus::Kind(r->Create)) {
    g_UserData->SendStat("MenuItemClickNoObject", m_Recipe);
    return;
  }
  g_UserData->AddInventory(r->Create, total, false);
  if (g_Game) g_Game->CheckForAvailablerecipe();

  // The effect starts on the crafting list because this screen closes at the end of the craft. If
  // that list is not open, the craft goes on without it.
  if (auto* list = dynamic_cast<c_MenuCreation*>(g_SceneManager ? g_SceneManager->Find("menucreation") : nullptr)) {
    list->m_Created.Start(r->Create, total, total > 1);
  }
  if (g_Game) g_Game->CheckForTutorial(4, r->Create, 0, nullptr);
  if (g_Sound) g_Sound->playSound("sound_create_item", 100);

  for (size_t i = 0; i < r->IngredientIds.size() && i < r->IngredientCounts.size(); ++i) {
    const int kind = r->IngredientIds[i];
    const long long needed = static_cast<long long>(m_Quantity) * r->IngredientCounts[i];
    const int owned = menus::Held(kind);
    // Takes no more than is held, so the count cannot go below zero: with 12 needed and 10 held,
    // 10 are taken and the diamonds stand in for the other 2.
    const int taken = static_cast<int>(needed < owned ? needed : owned);
    if (taken > 0) g_UserData->AddInventory(kind, -taken, true);
    // The bucket and the jar come back empty.
    if (kind == 215 || kind == 79) g_UserData->AddInventory(78, static_cast<int>(needed), true);
  }
  if (g_Player) {
    static const char* const kStanding[4] = {"Arret_Arriere", "Arret_Droit", "Arret_Devant", "Arret_Gauche"};
    // A facing outside 0 to 3 falls back to 2, which keeps the index inside the table.
    const int facing = g_Player->Facing >= 0 && g_Player->Facing < 4 ? g_Player->Facing : 2;
    g_Player->SetAllImage(kStanding[facing], false);
  }
  // Making kind 80 changes the world only while the live map is "dinocave1", where it replaces one
  // fixed tile. The name is checked for null before strcmp reads it.
  if (r->Create == 80 && g_Game && g_Game->m_Map) {
    const char* map = g_Game->LiveMapName();
    if (map && std::strcmp(map, "dinocave1") == 0) g_Game->m_Map->ReplaceTile(23, 25, "2522");
  }
  if (g_Game) g_Game->SetCandle();
  // Without a price the new inventory is saved directly; with one, the amount fixed before the
  // removal goes through AddDiamonds.
  if (diamonds < 1) {
    g_UserData->SaveUserData();
  } else {
    g_UserData->AddDiamonds(-diamonds, true);
  }
  if (g_SceneManager) g_SceneManager->PopMenu(false);
}

