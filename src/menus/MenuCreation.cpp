#include "menus/MenuCreation.h"

#include <cstdio>
#include <cstring>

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
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"

namespace {

constexpr int kUnbounded = 9999999;
constexpr int kDiamondCheckedRecipes = 96;  // the detail opens only the first 96 recipes

float Scaling() { return static_cast<float>(g_GlobalScaling); }

void SetRowColour(c_InterfaceLabel* label, const int (&colour)[3]) {
  menus::SetColour(label, colour[0], colour[1], colour[2]);
}

constexpr int kMaxedColour[3] = {127, 118, 103};
constexpr int kWrongStationColour[3] = {140, 24, 15};
constexpr int kReadyColour[3] = {62, 122, 82};
constexpr int kNotReadyColour[3] = {70, 65, 55};
constexpr int kShortColour[3] = {81, 75, 65};

bool Learned(int index) {
  return g_UserData && index >= 0 && index < content::kMaxRecipes && g_UserData->LearnedRecipe[index] != 0;
}

// Room left in a kind's counter: the never-owned mark 0xFFFF is never reached.
int Room(int kind) {
  const int room = 0xFFFE - menus::Held(kind);
  return room < 0 ? 0 : room;
}

}  // namespace

// ---- The product animation ----

void c_CreatedObject::Attach(c_Interface* layer, bool drawOnTop) {
  m_Icon = layer->FindButton("CreatedObject");
  m_Number = layer->FindLabel("NumberCreatedObject");
  menus::Show(m_Icon, false);
  menus::Show(m_Number, false);
  if (drawOnTop && m_Icon && m_Icon->getParent() == layer) {
    // Drawn over the rows: the last child of the menu.
    m_Icon->retain();
    const float x = m_Icon->getPositionX(), y = m_Icon->getPositionY();
    layer->removeChild(m_Icon, false);
    layer->addChild(m_Icon);
    m_Icon->setPosition(x, y);
    m_Icon->release();
  }
  m_Timer = 0;
}

void c_CreatedObject::Start(int kind, int total, bool showTotal) {
  const float s = Scaling();
  m_Timer = kDuration;
  menus::ShowIcon(m_Icon, menus::KindIcon(kind), 2);
  menus::Show(m_Number, false);
  if (showTotal && m_Number) {
    char text[32];
    std::snprintf(text, sizeof text, "X %i", total);
    m_Number->setString(text);
    m_Number->setScale(0.5f * s);
    m_Number->setPosition(m_Number->getPositionX(), 20 * s + static_cast<float>(GetVisibleHeight()) / 2);
    m_Number->setVisible(true);
  }
}

void c_CreatedObject::Update(float dt) {
  if (m_Timer <= 0) return;
  const float s = Scaling();
  m_Timer -= dt;
  if (m_Icon) m_Icon->setScale(m_Icon->getScale() + dt * 12 * s);
  if (m_Number) {
    m_Number->setScale(m_Number->getScale() + dt * 6 * s);
    m_Number->setPosition(m_Number->getPositionX(), m_Number->getPositionY() + dt * 210 * s);
  }
  if (m_Timer <= 0) {
    m_Timer = 0;
    menus::Show(m_Icon, false);
    menus::Show(m_Number, false);
  }
}

// ---- The crafting list ----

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
    if (crafting::NeedsFire(*recipe)) state.here = fire;
    if (crafting::NeedsRockCrusher(*recipe)) state.here = crusher;
    learned.push_back(state);
  }
  const bool crusherFound = menus::EverOwned(80);
  for (int group = 1; group <= 5; ++group) {
    for (const s_State& r : learned) {
      bool in = false;
      switch (group) {
        case 1: in = r.canCreate && r.here; break;
        case 2: in = !r.canCreate && r.diamonds > 0 && r.here && !r.maxed; break;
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
  if (m_RowIds.size() <= 1 && (m_RowIds.empty() || m_RowIds[0] == -1)) m_Selected = 0;
}

void c_MenuCreation::SetActive(bool active) {
  c_MenuList::SetActive(active);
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
  const int index = m_RowIds[static_cast<size_t>(row)];
  if (index >= 0 && g_SceneManager) g_SceneManager->PushMenu("detailcreation", index, true);
}

void c_MenuCreation::MenuItemInfo(int row) {
  if (menus::Dragging() || row < 0 || row >= static_cast<int>(m_RowIds.size())) return;
  const int index = m_RowIds[static_cast<size_t>(row)];
  const c_RecipeList* recipe = crafting::Recipe(index);
  if (!recipe) return;
  c_Menu::MenuItemClick(row);
  if (g_SceneManager) g_SceneManager->PushMenu("detailitem", recipe->Create, true);
}

// ---- The crafting detail ----

c_MenuCreationDetail::c_MenuCreationDetail(const char* name) : c_Menu(name) {}

c_MenuCreationDetail* c_MenuCreationDetail::create(const char* name, int value, bool activate) {
  return Make<c_MenuCreationDetail>(name, value, activate);
}

const c_RecipeList* c_MenuCreationDetail::Recipe() const { return m_Valid ? crafting::Recipe(m_Recipe) : nullptr; }

int c_MenuCreationDetail::HowManyDiamondRequired() const {
  const c_RecipeList* recipe = Recipe();
  return recipe ? crafting::HowManyDiamondRequired(*recipe, m_Quantity) : -1;
}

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

void c_MenuCreationDetail::SetVideoButton(bool mayShow) {
  c_InterfaceTouch* video = FindButton("WatchVideo");
  if (!video) return;
  const bool online = g_Game && g_Game->m_Online;
  // Rewarded videos come with the video service; until then none is ever ready.
  const bool videoReady = false;
  if (!online) {
    video->setVisible(false);
    return;
  }
  video->SetImage(g_UserData && g_UserData->VideoCooldown == 0 && videoReady ? "WatchVideoActive" : "WatchvideoInactive",
                  false);
  if (mayShow) video->setVisible(true);
}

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
  if (!r) {
    if (g_SceneManager) g_SceneManager->PopMenu(false);
    return true;
  }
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
  m_Quantity = 1;
  ShowIngredients();

  const int type = crafting::CreatedType(*r);
  if (c_InterfaceLabel* create = FindLabel("menu_create")) {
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
      const char* key = stage == 2 || stage == 3 ? "Require oven" : stage == 1 || stage == 4 ? "Require campfire" : "Require fire";
      create->setString(MenuText(key));
      create->setScale(0.6f * s);
    }
  }

  const c_ObjectList* made = menus::Kind(r->Create);
  const int max = made ? made->Max : -1;
  const int done = g_UserData && r->Create >= 0 && r->Create < c_UserData::kObjectKinds ? g_UserData->Creation[r->Create] : 0;
  if (max != -1 && done >= max) {
    m_Quantity = 0;
    ShowDiamondsNeeded(0);
    menus::Show(FindButton("WatchVideo"), false);
  } else if (crafting::CraftsHeld(*r) > 0) {
    ShowDiamondsNeeded(0);
    menus::Show(FindButton("WatchVideo"), false);
  } else {
    const int diamonds = HowManyDiamondRequired();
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

void c_MenuCreationDetail::AddCreationNumber(int delta, int) {
  const c_RecipeList* r = Recipe();
  if (!r) return;
  const int held = crafting::CraftsHeld(*r);
  const int payable = crafting::HowManyDiamondRequired(*r, m_Quantity + delta);
  int bound = payable == -1 ? held : kUnbounded;
  const c_ObjectList* made = menus::Kind(r->Create);
  const int amount = r->CreateAmount < 1 ? 1 : r->CreateAmount;
  // The product's counter holds at most 65534.
  const int room = Room(r->Create) / amount;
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
  if (c_InterfaceTouch* video = FindButton("WatchVideo"); video && video->isVisible()) SetVideoButton(false);
}

void c_MenuCreationDetail::MenuItemClick(int) {
  if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
  const c_RecipeList* r = Recipe();
  if (!r || !g_UserData || !crafting::CanCraftItemHere(*r) || m_Quantity < 1) return;
  const int diamonds = HowManyDiamondRequired();
  if (!r->CanCreate(m_Quantity) && !(diamonds >= 1 && g_UserData->Diamonds >= diamonds)) return;
  const int type = crafting::CreatedType(*r);
  if (type == 5 || type == 3 || (type == 1 && r->Create != 43 && r->Create != 78 && r->Create != 131)) m_Quantity = 1;
  const int total = m_Quantity * (r->CreateAmount < 1 ? 1 : r->CreateAmount);

  g_UserData->AddCreation(r->Create, total);
  if (!menus::Kind(r->Create)) {
    g_UserData->SendStat("MenuItemClickNoObject", m_Recipe);
    return;
  }
  g_UserData->AddInventory(r->Create, total, false);
  if (g_Game) g_Game->CheckForAvailablerecipe();

  if (auto* list = dynamic_cast<c_MenuCreation*>(g_SceneManager ? g_SceneManager->Find("menucreation") : nullptr)) {
    list->m_Created.Start(r->Create, total, total > 1);
  }
  if (g_Game) g_Game->CheckForTutorial(4, r->Create, 0, nullptr);
  if (g_Sound) g_Sound->playSound("sound_create_item", 100);

  for (size_t i = 0; i < r->IngredientIds.size() && i < r->IngredientCounts.size(); ++i) {
    const int kind = r->IngredientIds[i];
    const long long needed = static_cast<long long>(m_Quantity) * r->IngredientCounts[i];
    const int owned = menus::Held(kind);
    const int taken = static_cast<int>(needed < owned ? needed : owned);
    if (taken > 0) g_UserData->AddInventory(kind, -taken, true);
    // The bucket and the jar come back empty.
    if (kind == 215 || kind == 79) g_UserData->AddInventory(78, static_cast<int>(needed), true);
  }
  if (g_Player) {
    static const char* const kStanding[4] = {"Arret_Arriere", "Arret_Droit", "Arret_Devant", "Arret_Gauche"};
    const int facing = g_Player->Facing >= 0 && g_Player->Facing < 4 ? g_Player->Facing : 2;
    g_Player->SetAllImage(kStanding[facing], false);
  }
  if (r->Create == 80 && g_Game && g_Game->m_Map) {
    const char* map = g_Game->LiveMapName();
    if (map && std::strcmp(map, "dinocave1") == 0) g_Game->m_Map->ReplaceTile(23, 25, "2522");
  }
  if (g_Game) g_Game->SetCandle();
  if (diamonds < 1) {
    g_UserData->SaveUserData();
  } else {
    g_UserData->AddDiamonds(-diamonds, true);
  }
  if (g_SceneManager) g_SceneManager->PopMenu(false);
}
