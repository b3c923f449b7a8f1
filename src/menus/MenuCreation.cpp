/*
 * Sorts the learned recipes into groups and feeds them to the scrolling list of c_MenuList.
 * BuildEntries puts recipe indexes into m_Entries, FillRow draws one of them into a row, and the
 * click handlers go back from a row to its recipe through m_RowIds. Tapping a row opens the
 * recipe's detail, and its information button opens the detail of the object it makes. That recipe
 * detail does the crafting and then starts m_Created on this screen, where update advances it.
 */
#include "menus/MenuCreation.h"

#include <cstdio>
#include <vector>

#include "app/SceneManager.h"
#include "content/ContentLimits.h"
#include "content/RecipeList.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "menus/Crafting.h"
#include "save/UserData.h"

namespace {

void SetRowColour(c_InterfaceLabel* label, const int (&colour)[3]) {
  menus::SetColour(label, colour[0], colour[1], colour[2]);
}

// FillRow tries these in this order: a maxed recipe keeps its own colour even at the wrong
// station, and the last two matter only when the recipe can be made here.
constexpr int kMaxedColour[3] = {127, 118, 103};
constexpr int kWrongStationColour[3] = {140, 24, 15};
constexpr int kReadyColour[3] = {62, 122, 82};
constexpr int kNotReadyColour[3] = {70, 65, 55};

// The range test comes before the array read, so a bad index or a missing save counts as not
// learned.
bool Learned(int index) {
  return g_UserData && index >= 0 && index < content::kMaxRecipes && g_UserData->LearnedRecipe[index] != 0;
}

}  // namespace

c_MenuCreation::c_MenuCreation(const char* name) : c_MenuList(name) {
  // The information buttons travel with their rows too.
  m_Scheme.RowElements = {"menuiconitem%d",    "menutextitem%d", "menu_item%d",
                          "menuexclamation%d", "menuDiamond%d",  "menuinfoitem%d"};
  m_Scheme.Arrows = e_Arrows::None;
}

c_MenuCreation* c_MenuCreation::create(const char* name, int value, bool activate) {
  return Make<c_MenuCreation>(name, value, activate);
}

bool c_MenuCreation::init(int value, bool flag) {
  c_MenuList::init(value, flag);
  m_Created.Attach(this, true);
  m_Offset = 0;
  menus::SetNumber(FindLabel("DiamondsNumber"), g_UserData ? g_UserData->Diamonds : 0);
  return true;
}

// Priced for a single craft. An unknown recipe gives -1, which the callers' tests for at least 1
// treat like no diamonds to pay.
int c_MenuCreation::HowManyDiamondRequired(int recipe) const {
  const c_RecipeList* r = crafting::Recipe(recipe);
  return r ? crafting::HowManyDiamondRequired(*r, 1) : -1;
}

bool c_MenuCreation::HasFire() const { return crafting::HasFire(); }

bool c_MenuCreation::HasRockCrusher() const { return crafting::HasRockCrusher(); }

bool c_MenuCreation::CanCraftItemHere(int recipe) const {
  const c_RecipeList* r = crafting::Recipe(recipe);
  return r && crafting::CanCraftItemHere(*r);
}

void c_MenuCreation::BuildEntries() {
  m_Entries.clear();
  // The station check looks at the map once per fill.
  const bool fire = crafting::HasFire(), crusher = crafting::HasRockCrusher();
  struct s_State {
    int index;
    bool canCreate, here, maxed;
    int diamonds;
    int type;
  };
  // Each recipe is evaluated once into this vector, and the five passes below only read the stored
  // results.
  std::vector<s_State> learned;
  for (int index = 0; index < content::kMaxRecipes; ++index) {
    if (!Learned(index)) continue;
    const c_RecipeList* recipe = crafting::Recipe(index);
    if (!recipe) continue;
    if (const char* fault = crafting::Fault(*recipe)) {
      engine::logError("scenes/objects.data: plan %d %s; it is not listed", index, fault);
      continue;
    }
    s_State state{index, recipe->CanCreate(1), true, recipe->GotMax(), crafting::HowManyDiamondRequired(*recipe, 1),
                  crafting::CreatedType(*recipe)};
    // A recipe that needs no station keeps here as true. If one needed both, the rock crusher's
    // answer would replace the fire's.
    if (crafting::NeedsFire(*recipe)) state.here = fire;
    if (crafting::NeedsRockCrusher(*recipe)) state.here = crusher;
    learned.push_back(state);
  }
  const bool crusherFound = menus::EverOwned(80);
  // One pass per group keeps recipes in index order inside a group. If 4 needs a station elsewhere
  // while 7 and 9 are ready, the list reads 7, 9, 4.
  for (int group = 1; group <= 5; ++group) {
    for (const s_State& r : learned) {
      bool in = false;
      switch (group) {
        case 1: in = r.canCreate && r.here; break;
        case 2: in = !r.canCreate && r.diamonds > 0 && r.here && !r.maxed; break;
        // Fewer than 1 covers both 0 and the -1 that stands for a shortage diamonds cannot fill.
        case 3: in = !r.canCreate && r.diamonds < 1 && r.here && !r.maxed; break;
        // A rock-crusher recipe away from a crusher waits until one has been found.
        case 4: in = !r.here && !r.maxed && (r.type != 12 || crusherFound); break;
        case 5: in = r.maxed; break;
      }
      if (in) m_Entries.push_back(r.index);
    }
  }
}

void c_MenuCreation::FillRow(int row, int index) {
  const c_RecipeList* recipe = crafting::Recipe(index);
  if (!recipe) return;
  menus::ShowIcon(RowButton("menuiconitem%d", row), menus::KindIcon(recipe->Create), 2);
  menus::Show(RowButton("menutextitem%d", row), true);
  char base[160], text[220];
  if (recipe->CreateAmount >= 2) {
    std::snprintf(base, sizeof base, "%s(x%i)", MenuText(recipe->Name), recipe->CreateAmount);
  } else {
    std::snprintf(base, sizeof base, "%s", MenuText(recipe->Name));
  }
  // Only one suffix is added, and being maxed wins over the type marks. In the type 12 format the
  // doubled percent sign prints as a single one, giving "(%)".
  const bool maxed = recipe->GotMax();
  const int type = crafting::CreatedType(*recipe);
  if (maxed) {
    std::snprintf(text, sizeof text, "%s (%s)", base, MenuText("Maxed"));
  } else if (type == 7 || type == 8 || type == 9) {
    std::snprintf(text, sizeof text, "%s (*)", base);
  } else if (type == 12) {
    std::snprintf(text, sizeof text, "%s (%%)", base);
  } else {
    std::snprintf(text, sizeof text, "%s", base);
  }
  c_InterfaceLabel* name = RowLabel("menu_item%d", row);
  menus::SetText(name, text);
  menus::Show(name, true);
  if (maxed) {
    SetRowColour(name, kMaxedColour);
  } else if (!crafting::CanCraftItemHere(*recipe)) {
    SetRowColour(name, kWrongStationColour);
  } else {
    SetRowColour(name, recipe->CanCreate(1) ? kReadyColour : kNotReadyColour);
  }
  menus::Show(RowButton("menuexclamation%d", row), g_Game && g_Game->NewRecipe[index]);
  menus::Show(RowButton("menuDiamond%d", row), crafting::HowManyDiamondRequired(*recipe, 1) >= 1 && !maxed);
  menus::Show(RowButton("menuinfoitem%d", row), menus::HasDescription(recipe->Create));
}

void c_MenuCreation::InsertElements(int first) {
  c_MenuList::InsertElements(first);
  // With no rows, or just one holding the id -1, there is no recipe to select, so the selection
  // goes to 0. This follows the base call because that is what fills the rows.
  if (m_RowIds.size() <= 1 && (m_RowIds.empty() || m_RowIds[0] == -1)) m_Selected = 0;
}

void c_MenuCreation::SetActive(bool active) {
  c_MenuList::SetActive(active);
  // The detail screen can spend diamonds while this list stays open beneath it, so the number set
  // in init would go stale.
  menus::SetNumber(FindLabel("DiamondsNumber"), g_UserData ? g_UserData->Diamonds : 0);
}

void c_MenuCreation::update(float dt) {
  if (!m_Active) return;
  m_Created.Update(dt);
  c_MenuList::update(dt);
}

void c_MenuCreation::MenuItemClick(int row) {
  if (menus::Dragging()) return;
  c_Menu::MenuItemClick(row);
  if (row < 0 || row >= static_cast<int>(m_RowIds.size())) return;
  // A row without a recipe carries -1, and the test below keeps it from opening a detail.
  const int index = m_RowIds[static_cast<size_t>(row)];
  if (index >= 0 && g_SceneManager) g_SceneManager->PushMenu("detailcreation", index, true);
}

void c_MenuCreation::MenuItemInfo(int row) {
  if (menus::Dragging() || row < 0 || row >= static_cast<int>(m_RowIds.size())) return;
  const int index = m_RowIds[static_cast<size_t>(row)];
  const c_RecipeList* recipe = crafting::Recipe(index);
  if (!recipe) return;
  // Calls the base version by name, since this class's own MenuItemClick would open the recipe's
  // detail as well.
  c_Menu::MenuItemClick(row);
  if (g_SceneManager) g_SceneManager->PushMenu("detailitem", recipe->Create, true);
}

