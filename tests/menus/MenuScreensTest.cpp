// The shipped menu screens on a small hand-made record: what each list shows and in
// which order, crafting at a station and with diamonds, buying and exchanging, the
// quest detail, the keyboard focus, and the layouts' required elements.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Localization.h"
#include "app/SceneManager.h"
#include "content/ObjectList.h"
#include "game/Game.h"
#include "menus/Crafting.h"
#include "menus/MenuCreation.h"
#include "menus/MenuCreationDetail.h"
#include "menus/MenuItemDetail.h"
#include "menus/MenuQuestDetail.h"
#include "menus/MenuItemLists.h"
#include "menus/MenuLayouts.h"
#include "menus/BuyQuantity.h"
#include "menus/MenuConvert.h"
#include "menus/MenuNPCShop.h"
#include "save/UserData.h"
#include "services/AdManager.h"
#include "services/DesktopServices.h"
#include "tests/interface/InterfaceTestSupport.h"
#include "player/Player.h"
#include "world/Map.h"

namespace {

using interfacetest::Held;

// These are the only texts the tests load. A kind label such as "k4" has no entry here and is
// expected on screen as it stands, while recipe names and the "Enchanted" suffix are looked up.
const char kTexts[] = R"(<root><english>
  <t id="plan_soup" text="Soup"/><t id="plan_plank" text="Plank"/><t id="Enchanted" text="Enchanted"/>
</english></root>)";

// Each test gets a fresh record, game and text table, and the globals the menus read point at
// these members. A test fills the tables with Kind, Own, Recipe and Npc before it opens a menu,
// since the lists are built from them.
class MenuScreens : public interfacetest::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    UseBuiltData();
    for (const char* atlas : {"res/main1.plist", "res/items.plist", "res/main_gameplay1.plist", "res/npc.plist"}) {
      engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    }
    m_Record = std::make_unique<c_UserData>();
    m_Record->Init();
    // kNeverOwned differs from 0: a kind at 0 was obtained and used up and can still be listed,
    // while a never-owned one is left out. Starting from the marker means only what a test passes
    // to Own can appear.
    for (uint16_t& count : m_Record->Inventory) count = c_UserData::kNeverOwned;
    m_Record->Diamonds = 0;
    g_UserData = m_Record.get();
    m_Game = std::make_unique<c_Game>("game");
    g_Game = m_Game.get();
    // The length leaves out the terminating zero of the literal, so only the markup itself is
    // handed to the parser.
    c_DataFile texts("texts", kTexts, sizeof kTexts - 1);
    m_Texts.Load(texts.Root(), engine::Language::English);
    g_Localization = &m_Texts;
  }
  void TearDown() override {
    // The game's pointer is cleared before the map is released, so m_Game holds no dangling map
    // while it is destroyed.
    if (m_Map) {
      m_Game->m_Map = nullptr;
      m_Map->release();
    }
    // Each global is cleared before the object behind it goes. The game is destroyed before the
    // record, so g_UserData is still valid during the game's destruction.
    g_Localization = nullptr;
    g_Game = nullptr;
    m_Game.reset();
    g_UserData = nullptr;
    m_Record.reset();
    LayerTest::TearDown();
  }
  static void UseBuiltData() { engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR); }

  // Adds a kind at the index equal to its id, growing the table as needed and leaving null entries
  // in any gap. The returned pointer survives later growth because the table owns the objects
  // through unique_ptr, but registering the same id again destroys the earlier one.
  c_ObjectList* Kind(int id, int type, int max = -1, int diamond = 0) {
    if (static_cast<int>(m_Game->ObjectKinds.size()) <= id) m_Game->ObjectKinds.resize(static_cast<size_t>(id) + 1);
    auto kind = std::make_unique<c_ObjectList>();
    kind->Id = id;
    kind->Type = type;
    kind->Max = max;
    kind->Diamond = diamond;
    std::snprintf(kind->Resource, sizeof kind->Resource, "obj_4");
    std::snprintf(kind->Label, sizeof kind->Label, "k%d", id);
    std::snprintf(kind->Description, sizeof kind->Description, "k%d_d", id);
    m_Game->ObjectKinds[static_cast<size_t>(id)] = std::move(kind);
    return m_Game->ObjectKinds[static_cast<size_t>(id)].get();
  }
  // Also accepts kNeverOwned, which puts a kind back to the state SetUp gave it.
  void Own(int id, int count) { m_Record->Inventory[id] = static_cast<uint16_t>(count); }
  // Registers a recipe that makes kind "create" and marks it as learned. The two vectors run in
  // parallel: ids {4} with counts {2} means two units of kind 4 for one craft.
  c_RecipeList* Recipe(int id, const char* name, int create, std::vector<int> ids, std::vector<int> counts) {
    if (static_cast<int>(m_Game->Recipes.size()) <= id) m_Game->Recipes.resize(static_cast<size_t>(id) + 1);
    auto recipe = std::make_unique<c_RecipeList>();
    recipe->Id = id;
    std::snprintf(recipe->Name, sizeof recipe->Name, "%s", name);
    recipe->Create = create;
    recipe->IngredientIds = std::move(ids);
    recipe->IngredientCounts = std::move(counts);
    m_Record->LearnedRecipe[id] = 1;
    m_Game->Recipes[static_cast<size_t>(id)] = std::move(recipe);
    return m_Game->Recipes[static_cast<size_t>(id)].get();
  }
  c_NPC* Npc(int id) {
    if (static_cast<int>(m_Game->NPCs.size()) <= id) m_Game->NPCs.resize(static_cast<size_t>(id) + 1);
    auto npc = std::make_unique<c_NPC>();
    npc->Id = id;
    std::snprintf(npc->Resource, sizeof npc->Resource, "npc_%d", id);
    m_Game->NPCs[static_cast<size_t>(id)] = std::move(npc);
    return m_Game->NPCs[static_cast<size_t>(id)].get();
  }
  // The forge: a fire at (1, 0) and a rock crusher at (4, 2); the player at (column, row).
  void StandInForge(int column, int row) {
    // The map is loaded once per test, and later calls only move the player. Its data lies under
    // the fixtures folder, so the resource root is switched for the load and then set back, or the
    // menus opened next would look for their layouts in the wrong place.
    if (!m_Map) {
      engine::FileUtils::getInstance()->setResourceRoot(std::string(QM_FIXTURES_DIR) + "/menus");
      m_Map = new c_Map("forge");
      ASSERT_TRUE(m_Map->init());
      m_Game->m_Map = m_Map;
      UseBuiltData();
    }
    // The position is kept in the record and in the live player, so both are set to agree.
    m_Record->PlayerX = column;
    m_Record->PlayerY = row;
    // The map's own player stands there.
    if (g_Player) {
      g_Player->GridX = column;
      g_Player->GridY = row;
    }
  }
  // Creates a menu and makes it active. The extra retain is the reference that the caller's Held
  // gives back at the end of its scope; the autorelease pool has its own, so a menu is fully gone
  // only once the pool is cleared too.
  template <class T>
  static T* Open(const char* scene, int value) {
    T* menu = T::create(scene, value, true);
    menu->retain();
    menu->SetActive(true);
    return menu;
  }
  // A missing label gives "(none)" instead of a null access, so a comparison with the empty string
  // also proves that the label exists.
  static std::string Text(c_Interface* layer, const char* name) {
    c_InterfaceLabel* label = layer->FindLabel(name);
    return label ? label->GetText() : "(none)";
  }
  // Looks for a button first and a label second. A name found as neither counts as not shown, so a
  // false result does not tell a hidden element from an absent one.
  static bool Shown(c_Interface* layer, const char* name) {
    engine::Node* node = layer->FindButton(name);
    if (!node) node = layer->FindLabel(name);
    return node && node->isVisible();
  }

  std::unique_ptr<c_UserData> m_Record;
  std::unique_ptr<c_Game> m_Game;
  c_Localization m_Texts;
  // Null until StandInForge loads the map; the fixture holds the reference from new and releases
  // it in TearDown.
  c_Map* m_Map = nullptr;
};

// ---- The list family ----

struct s_ListCase {
  const char* scene;
  std::vector<int> entries;  // in display order
};

class ListFilters : public MenuScreens, public ::testing::WithParamInterface<s_ListCase> {};

TEST_P(ListFilters, ListTheRightKindsInTheirOrder) {
  // Items (0, 8, 12), a never-owned item, tools (1; 4 and 9 held first), food (2, 7,
  // 11), equipment (3), a treasure map (5).
  const struct {
    // The counts test the order as well as the filter: tool 9 (count 2) must come before tool 8
    // (count 0) although its id is higher, and item 6 must be missing because it was never owned.
    int id, type, count;
  } kinds[] = {{4, 0, 3},  {5, 8, 0},  {6, 12, c_UserData::kNeverOwned}, {7, 1, 1}, {8, 4, 0},
               {9, 9, 2},  {11, 3, 1}, {30, 2, 4},  {31, 11, 1}, {32, 7, 0}, {76, 5, 1}, {77, 0, 2}};
  for (const auto& k : kinds) {
    Kind(k.id, k.type);
    Own(k.id, k.count);
  }
  const s_ListCase& c = GetParam();
  c_Scene* scene = c_SceneManager::CreateMenuByName(c.scene, 0, true);
  ASSERT_NE(scene, nullptr);
  // The cast relies on every scene named in the cases being a c_MenuList. The retain on the next
  // line supplies the reference that Held releases.
  Held<c_MenuList> list(static_cast<c_MenuList*>(scene));
  scene->retain();
  EXPECT_EQ(list->m_Entries, c.entries);
  // Row 0 is the spacer; the first entry shows in row 1 with its name.
  ASSERT_GE(list->m_RowIds.size(), 2u);
  EXPECT_EQ(list->m_RowIds[1], c.entries.front());
  std::string name = "k" + std::to_string(c.entries.front());
  if (std::strcmp(c.scene, "menuequipment") == 0) name += " (Enchanted)";
  EXPECT_EQ(Text(list.get(), "menu_item1"), name);
}

// The scene name becomes the test's name suffix, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Lists, ListFilters,
                         ::testing::Values(s_ListCase{"menuitem", {4, 5, 77}}, s_ListCase{"menutools", {7, 9, 8}},
                                           s_ListCase{"menufood", {30, 31, 32}}, s_ListCase{"menuequipment", {11}},
                                           s_ListCase{"menumap", {76}}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(MenuScreens, ListsShowCountsMarksAndClearTheirOwnNewMarksOnClose) {
  Kind(4, 0);
  Own(4, 0);  // obtained and used up: still listed, with 0
  Kind(30, 2);
  Own(30, 2);
  Kind(7, 1);
  Own(7, 1);
  Kind(9, 9);
  Own(9, 0);
  // Both kinds are marked new, but only kind 4 belongs to the item list. Kind 30 is food, so its
  // mark has to outlive the closing of this list.
  m_Game->NewItem[4] = 1;
  m_Game->NewItem[30] = 1;
  {
    Held<c_MenuItem> items(Open<c_MenuItem>("menuitem", 0));
    EXPECT_EQ(Text(items.get(), "menu_item_count_1"), "0");
    EXPECT_TRUE(Shown(items.get(), "menuexclamation1"));
    EXPECT_TRUE(Shown(items.get(), "menuinfoitem1"));
    EXPECT_FALSE(Shown(items.get(), "menutextitem2"));
  }
  // Leaving the block dropped the Held reference; clearing the pool drops the remaining one. The
  // marks are checked only after this, because they stay up while the list is open.
  engine::AutoreleasePool::getInstance()->clear();  // the list is closed
  EXPECT_NE(m_Game->NewItem[4], 1);
  EXPECT_EQ(m_Game->NewItem[30], 1);

  // Tool 7 is held and takes row 1; tool 9 has run out and falls to row 2, which is the row
  // checked for a count and the grey colour.
  Held<c_MenuTools> tools(Open<c_MenuTools>("menutools", 0));
  // A lasting tool has no count; a used-up one is greyed.
  EXPECT_FALSE(Shown(tools.get(), "menu_item_count_1"));
  EXPECT_TRUE(Shown(tools.get(), "menu_item_count_2"));
  const engine::Color3B grey = tools->FindLabel("menu_item2")->getColor();
  EXPECT_EQ(grey.r, 70);
  EXPECT_EQ(grey.g, 65);
}

TEST_F(MenuScreens, AnEmptyListSaysSoAndIgnoresTheArrows) {
  Held<c_MenuItem> items(Open<c_MenuItem>("menuitem", 0));
  EXPECT_TRUE(Shown(items.get(), "empty"));
  for (int row = 0; row < 7; ++row) EXPECT_FALSE(Shown(items.get(), ("menutextitem" + std::to_string(row)).c_str()));
  // With no entries there is nowhere to move, so the selection must stay on row 1, its starting
  // value, and not point at a row without an entry.
  items->MoveDown();
  EXPECT_EQ(items->m_Selected, 1);
  EXPECT_STREQ(items->FindButton("arrowup")->GetImageName(), "arrowupempty");
  EXPECT_STREQ(items->FindButton("arrowdown")->GetImageName(), "arrowdownempty");
}

// ---- Crafting ----

TEST_F(MenuScreens, AFireRecipeIsRefusedAwayFromAFireAndMadeBesideIt) {
  Kind(4, 0);
  Own(4, 5);
  Kind(20, 7);  // cooked: needs a fire
  Recipe(5, "plan_soup", 20, {4}, {2});

  // Column 3 is two columns away from the fire at (1, 0), which is out of reach.
  StandInForge(3, 1);
  EXPECT_FALSE(crafting::HasFire());
  {
    Held<c_MenuCreation> list(Open<c_MenuCreation>("menucreation", 0));
    // A recipe that lacks its station is still listed; only the "(*)" mark and the colour tell the
    // player that it cannot be made here.
    ASSERT_EQ(list->m_Entries, std::vector<int>{5});
    EXPECT_EQ(Text(list.get(), "menu_item1"), "Soup (*)");
    EXPECT_EQ(list->FindLabel("menu_item1")->getColor().r, 140);  // the wrong station's red
  }
  {
    Held<c_MenuCreationDetail> detail(Open<c_MenuCreationDetail>("detailcreation", 5));
    EXPECT_EQ(Text(detail.get(), "menu_create"), "Require fire");
    // The refusal must leave the record untouched: the product stays at the never-owned marker,
    // not 0, and no ingredient is spent.
    detail->MenuItemClick(0);
    EXPECT_EQ(m_Record->Inventory[20], c_UserData::kNeverOwned);
    EXPECT_EQ(m_Record->Inventory[4], 5);
  }

  StandInForge(1, 1);  // the fire is just above
  EXPECT_TRUE(crafting::HasFire());
  EXPECT_FALSE(crafting::HasRockCrusher());
  Held<c_MenuCreationDetail> detail(Open<c_MenuCreationDetail>("detailcreation", 5));
  EXPECT_EQ(Text(detail.get(), "menu_create"), "Craft");
  // The quantity starts at 1. With 5 units held and 2 needed per craft, 2 crafts fit (4 units) and
  // a third would need 6, so the second press changes nothing.
  detail->AddCreationNumber(1, 0);
  EXPECT_EQ(detail->m_Quantity, 2);
  detail->AddCreationNumber(1, 0);  // two crafts use all that is held
  EXPECT_EQ(detail->m_Quantity, 2);
  detail->MenuItemClick(0);
  // The product goes from the never-owned marker to 2, so the marker counts as zero and is not
  // added to. The ingredient falls by 2 x 2, from 5 to 1, and the creation counter rises by the
  // number made.
  EXPECT_EQ(m_Record->Inventory[20], 2);
  EXPECT_EQ(m_Record->Inventory[4], 1);
  EXPECT_EQ(m_Record->Creation[20], 2);
}

TEST_F(MenuScreens, MissingIngredientsArePaidWithDiamondsWhenThereAreEnough) {
  Kind(5, 0, -1, 4);  // 4 diamonds a unit
  Own(5, 1);
  Kind(22, 0);
  Recipe(6, "plan_plank", 22, {5}, {3});
  Recipe(1, "plan_plank", 22, {5}, {3});  // a teaching recipe: never bought
  // One craft needs 3 units and 1 is held, so 2 are missing at 4 diamonds each, which makes 8. The
  // same shortage on recipe 1 gives 0, so a result of 0 does not mean that all ingredients are
  // there.
  EXPECT_EQ(crafting::HowManyDiamondRequired(*m_Game->GetRecipe(6), 1), 8);
  EXPECT_EQ(crafting::HowManyDiamondRequired(*m_Game->GetRecipe(1), 1), 0);

  // One diamond short of the price: the cost is still displayed, the button is faded to half, and
  // a click takes nothing.
  m_Record->Diamonds = 7;
  {
    Held<c_MenuCreationDetail> detail(Open<c_MenuCreationDetail>("detailcreation", 6));
    EXPECT_TRUE(Shown(detail.get(), "DiamondRequired"));
    EXPECT_EQ(Text(detail.get(), "DiamondRequired"), "8");
    EXPECT_NEAR(detail->FindButton("menucreate")->GetOpacity(), 0.5f, 0.01f);
    detail->MenuItemClick(0);
    EXPECT_EQ(m_Record->Diamonds, 7);
    EXPECT_EQ(m_Record->Inventory[22], c_UserData::kNeverOwned);
  }
  m_Record->Diamonds = 10;
  Held<c_MenuCreationDetail> detail(Open<c_MenuCreationDetail>("detailcreation", 6));
  detail->MenuItemClick(0);
  // The held unit is used up first and diamonds cover just the 2 missing ones, so 10 - 8 leaves 2.
  EXPECT_EQ(m_Record->Diamonds, 2);
  EXPECT_EQ(m_Record->Inventory[5], 0);
  EXPECT_EQ(m_Record->Inventory[22], 1);
}

TEST_F(MenuScreens, TheCraftingDetailsVideoButtonShowsWhetherAVideoIsReady) {
  Kind(5, 0, -1, 4);  // missing units are paid with diamonds: the video is offered
  Own(5, 1);
  Kind(22, 0);
  Recipe(6, "plan_plank", 22, {5}, {3});
  // Being online with no cooldown left is set up here so that a video can count as available; the
  // cases below then take away one condition at a time.
  m_Game->m_Online = true;
  m_Record->VideoCooldown = 0;
  InstallDesktopServices();  // the desktop's videos, as the program's launch installs them
  SetInstantVideos(true);
  CAdManager ads;
  // The cases overwrite the global, once with null, so its value is kept and put back at the end.
  CAdManager* before = g_GlobalAdManager;
  ASSERT_TRUE(ads.AdAvailable());
  // One case is ready, one still has cooldown left and one has no ad manager at all. The picture
  // names are compared exactly, including the different capital letters in the active and inactive
  // ones.
  const struct {
    CAdManager* manager;
    float cooldown;
    const char* picture;
  } cases[] = {{&ads, 0, "WatchVideoActive"}, {&ads, 12, "WatchvideoInactive"}, {nullptr, 0, "WatchvideoInactive"}};
  for (const auto& c : cases) {
    g_GlobalAdManager = c.manager;
    m_Record->VideoCooldown = c.cooldown;
    Held<c_MenuCreationDetail> detail(Open<c_MenuCreationDetail>("detailcreation", 6));
    ASSERT_TRUE(Shown(detail.get(), "WatchVideo"));
    EXPECT_STREQ(detail->FindButton("WatchVideo")->GetImageName(), c.picture) << c.cooldown;
  }
  g_GlobalAdManager = before;
}

TEST_F(MenuScreens, ADetailOfABadRecipeClosesAndReportsWhy) {
  Kind(22, 0);
  Recipe(7, "plan_plank", 22, {199}, {1});  // an ingredient kind that does not exist
  // No recipe was registered under 96, which lies beyond the end of the recipe table.
  Held<c_MenuCreationDetail> wrong(Open<c_MenuCreationDetail>("detailcreation", 96));
  wrong->MenuItemClick(0);  // nothing to craft, nothing read past the tables
  Held<c_MenuCreationDetail> bad(Open<c_MenuCreationDetail>("detailcreation", 7));
  bad->AddCreationNumber(1, 0);
  bad->MenuItemClick(0);
  EXPECT_EQ(m_Record->Inventory[22], c_UserData::kNeverOwned);
  // The recipe is marked as learned, yet the list leaves it out because of its unknown ingredient,
  // and so falls back to the empty message.
  Held<c_MenuCreation> list(Open<c_MenuCreation>("menucreation", 0));
  EXPECT_TRUE(list->m_Entries.empty());
  EXPECT_TRUE(Shown(list.get(), "empty"));
}

// ---- Trade ----

TEST_F(MenuScreens, BuyingStopsAtTheStockAndThePurse) {
  Kind(30, 2, 5);  // at most 5 ever sold
  Kind(40, 10);    // teeth
  Own(40, 3);
  m_Record->Gathered[30] = 3;
  c_NPC* merchant = Npc(1);
  // The offer reads: goods, cost per unit, the kind that pays, and an amount given that matters
  // for exchanges. Here one unit of kind 30 costs 4 of kind 40. With 3 of at most 5 already
  // gathered, 2 are left, hence "k30 (2)".
  merchant->Shops = {{30, 4, 40, 0}};
  {
    Held<c_MenuNPCShop> shop(Open<c_MenuNPCShop>("menunpcshop", 1));
    ASSERT_EQ(shop->m_Offers.size(), 1u);
    EXPECT_EQ(Text(shop.get(), "menu_item1"), "k30 (2)");
    EXPECT_EQ(shop->FindLabel("menu_price1")->getColor().r, 140);  // not enough teeth
  }
  // The offer travels in one integer: goods in the millions, cost in the thousands, paying kind in
  // the last three digits, so this is 30004040. Cost and paying kind must each stay below 1000 or
  // they would spill into the next field.
  const int value = 1000000 * 30 + 1000 * 4 + 40;
  Held<c_BuyQuantity> buy(Open<c_BuyQuantity>("buyquantity", value));
  for (int i = 0; i < 5; ++i) buy->AddCreationNumber(1, 0);
  EXPECT_EQ(buy->m_Quantity, 2);  // the stock left
  // Two units cost 8 teeth and 3 are held; the 5 missing teeth are charged at one diamond each.
  EXPECT_EQ(Text(buy.get(), "Diamondprice"), "5");
  // One diamond too few. The purchase is all or nothing, so the 3 teeth must not be taken either.
  m_Record->Diamonds = 4;
  buy->MenuItemClick(0);
  EXPECT_EQ(m_Record->Inventory[30], c_UserData::kNeverOwned);
  EXPECT_EQ(m_Record->Inventory[40], 3);
  // The same open menu is clicked again, which shows that the purse is read at the click and not
  // only on opening.
  m_Record->Diamonds = 5;
  buy->MenuItemClick(0);
  EXPECT_EQ(m_Record->Inventory[30], 2);
  EXPECT_EQ(m_Record->Inventory[40], 0);
  EXPECT_EQ(m_Record->Diamonds, 0);
  // The gathered count goes from 3 to 5 and reaches the kind's maximum, which is why the shop
  // opened next has no offer left.
  EXPECT_EQ(m_Record->Gathered[30], 5);
  Held<c_MenuNPCShop> soldOut(Open<c_MenuNPCShop>("menunpcshop", 1));
  EXPECT_TRUE(soldOut->m_Offers.empty());
  EXPECT_TRUE(Shown(soldOut.get(), "empty"));
}

TEST_F(MenuScreens, ExchangesRoundDownToWhatCanBePaid) {
  Kind(40, 10);
  Kind(41, 10);
  Kind(3, 10);
  Own(40, 10);
  m_Record->Diamonds = 5;
  c_NPC* converter = Npc(2);
  // The first row turns 3 of kind 40 into 2 of kind 41. The second asks 2 of kind 3 for 1 of kind
  // 41, and kind 3 stands for the diamond counter, so its inventory entry is not what pays.
  converter->Shops = {{41, 3, 40, 2}, {41, 2, 3, 1}};
  Held<c_MenuConvert> convert(Open<c_MenuConvert>("menuconvert", 2));
  ASSERT_EQ(convert->m_NbEntries, 2);
  // More presses than can be paid for: 10 / 3 rounds down to 3 exchanges, so the row shows 9 given
  // and 6 received, and one unit of kind 40 remains.
  for (int i = 0; i < 6; ++i) convert->AddCreationNumber(1, 0);
  EXPECT_EQ(convert->m_Quantity[0], 3);  // 10 / 3
  EXPECT_EQ(Text(convert.get(), "menu_Qte_numberLeft0"), "9");
  EXPECT_EQ(Text(convert.get(), "menu_Qte_numberRight0"), "6");
  convert->MenuItemClick(0);
  EXPECT_EQ(m_Record->Inventory[40], 1);
  EXPECT_EQ(m_Record->Inventory[41], 6);
  EXPECT_EQ(m_Record->Gathered[41], 6);
  // Paid in diamonds: the diamond counter pays and the gathered count stays.
  for (int i = 0; i < 6; ++i) convert->AddCreationNumber(1, 1);
  EXPECT_EQ(convert->m_Quantity[1], 2);
  convert->MenuItemClick(1);
  EXPECT_EQ(m_Record->Diamonds, 1);
  EXPECT_EQ(m_Record->Inventory[41], 8);
  EXPECT_EQ(m_Record->Gathered[41], 6);
  convert->AddCreationNumber(1, 7);  // no such row: nothing read past the table
  convert->MenuItemClick(-1);
}

TEST_F(MenuScreens, UnsoundOffersAreLeftOutAndTheTablesKeepTheirLimits) {
  Kind(30, 2);
  Kind(40, 10);
  Kind(41, 10);
  c_NPC* merchant = Npc(1);
  // Four offers to reject: a zero cost, a negative one, a cost of 1000 that does not fit the three
  // digits of the packed value, and a paying kind that does not exist.
  merchant->Shops = {{30, 0, 40, 0}, {30, -5, 40, 0}, {30, 1000, 40, 0}, {30, 2, 199, 0}};
  // The costs run from 1 to 9, so all 120 are acceptable and only the limit of 100 offers can cut
  // them down.
  for (int i = 0; i < 120; ++i) merchant->Shops.push_back({30, 1 + i % 9, 40, 0});
  Held<c_MenuNPCShop> shop(Open<c_MenuNPCShop>("menunpcshop", 1));
  EXPECT_EQ(shop->m_Offers.size(), 100u);
  for (const s_ShopList& offer : shop->m_Offers) EXPECT_GT(offer.Cost, 0);

  c_NPC* converter = Npc(2);
  // The zero-cost exchange is dropped and the four others compete for three rows. The first row
  // then holds cost 1, so rejected offers leave no gap.
  converter->Shops = {{41, 0, 40, 1}, {41, 1, 40, 1}, {41, 2, 40, 1}, {41, 3, 40, 1}, {41, 4, 40, 1}};
  Held<c_MenuConvert> convert(Open<c_MenuConvert>("menuconvert", 2));
  EXPECT_EQ(convert->m_NbEntries, 3);
  EXPECT_EQ(convert->m_Exchanges[0].Cost, 1);
  Own(40, 50);
  convert->AddCreationNumber(1, 0);
  convert->update(0.016f);
}

// ---- Details ----

TEST_F(MenuScreens, AQuestDetailShowsItsFiveSteps) {
  Kind(4, 0);
  Own(4, 2);
  Kind(22, 0);
  Kind(30, 2);
  Recipe(6, "plan_plank", 22, {4}, {1});
  Npc(0);
  Npc(1);
  auto quest = std::make_unique<c_Quest>();
  quest->Id = 7;
  quest->Giver = 0;
  quest->Name = std::make_unique<std::string>("q7");
  // The three arrays run in parallel, one column per step. The quantity of a TalkTo step is not an
  // amount but the id of a quest, here 9, whose completion marks the step as done.
  const int types[5] = {c_Quest::OwnItem, c_Quest::MonsterKilled, c_Quest::TalkTo, c_Quest::OutOfItem, c_Quest::OwnItem};
  const int values[5] = {4, 2, 1, 4, 22};
  const int quantities[5] = {5, 3, 9, 1, 1};
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(quest->AddCondition(types[i], values[i], quantities[i], false));
  quest->AddReward(30, 4);
  // The quest now belongs to the game and the local pointer is empty, so later changes go through
  // m_Game->Quests[7].
  m_Game->Quests[7] = std::move(quest);
  m_Record->MonsterKilled[2] = 1;

  {
    Held<c_MenuQuestDetail> detail(Open<c_MenuQuestDetail>("detailquest", 7));
    EXPECT_STREQ(detail->FindButton("IconStep0")->GetImageName(), "icon_gather");
    EXPECT_EQ(Text(detail.get(), "TextQuantity0"), "2/5");
    EXPECT_STREQ(detail->FindButton("IconStep1")->GetImageName(), "icon_fight");
    EXPECT_EQ(Text(detail.get(), "TextQuantity1"), "1/3");
    EXPECT_STREQ(detail->FindButton("IconStep2")->GetImageName(), "icon_talk");
    EXPECT_FALSE(Shown(detail.get(), "TextQuantity2"));  // quest 9 not done yet
    EXPECT_FALSE(Shown(detail.get(), "IconStep3"));      // an "OutOfItem" step is not shown
    // Both this step and step 0 are OwnItem, but kind 22 is the product of recipe 6, so it gets
    // the crafting icon instead of the gathering one.
    EXPECT_STREQ(detail->FindButton("IconStep4")->GetImageName(), "icon_craft");
    EXPECT_TRUE(Shown(detail.get(), "reward_icon"));
    EXPECT_EQ(Text(detail.get(), "reward_quantity"), "4");
    EXPECT_FALSE(Shown(detail.get(), "title_reward_text"));
    EXPECT_STREQ(detail->FindButton("item_icon")->GetImageName(), "npc_0_face");
  }
  m_Record->CompletedQuest[9] = 1;
  // A reward object of -1 means no item is given; the text takes the place of the icon.
  m_Game->Quests[7]->RewardObject = -1;
  Held<c_MenuQuestDetail> done(Open<c_MenuQuestDetail>("detailquest", 7));
  EXPECT_TRUE(Shown(done.get(), "TextQuantity2"));
  EXPECT_TRUE(Shown(done.get(), "title_reward_text"));
  EXPECT_FALSE(Shown(done.get(), "reward_icon"));
}

TEST_F(MenuScreens, AnItemDetailClearsTheNewMarkAndAMapShowsItsPicture) {
  Kind(12, 3);
  Kind(76, 5);
  m_Game->NewItem[12] = 1;
  {
    Held<c_MenuItemDetail> sword(Open<c_MenuItemDetail>("detailitem", 12));
    // Checked while the detail is still open: unlike a list, it clears the mark on opening.
    EXPECT_EQ(m_Game->NewItem[12], 0);
    EXPECT_EQ(Text(sword.get(), "menu_Title"), "k12 (Enchanted)");
    EXPECT_FALSE(Shown(sword.get(), "map_icon"));
  }
  Held<c_MenuItemDetail> map(Open<c_MenuItemDetail>("detailitem", 76));
  EXPECT_TRUE(Shown(map.get(), "map_icon"));
  EXPECT_STREQ(map->FindButton("map_icon")->GetImageName(), "map_76");
  EXPECT_FALSE(Shown(map.get(), "item_icon"));
  // The label is looked up under this exact spelling. An empty string, and not "(none)", shows
  // that it is present and left blank for a map.
  EXPECT_EQ(Text(map.get(), "Desciption"), "");
}

// ---- Keyboard and controller ----

TEST_F(MenuScreens, TheFocusVisitsTheButtonsInScreenOrderAndWrapsAround) {
  Held<c_Menu> menu(Open<c_Menu>("menu", 0));
  std::vector<std::string> order;
  for (c_InterfaceTouch* button : menu->FocusOrder()) order.push_back(button->getName());
  const std::vector<std::string> expected = {"menuback",   "menuclose",     "menu_items",   "menu_quests",
                                             "menu_food",  "menu_maps",     "menu_equipment", "menu_fullmap",
                                             "menu_tools", "menu_settings", "menu_creation", "menu_help"};
  EXPECT_EQ(order, expected);
  // Nothing has the focus at first, so a step forward lands on the first button. The step back
  // from there wraps to the last one.
  menu->MoveFocus(1);
  EXPECT_EQ(menu->GetFocus()->getName(), "menuback");
  menu->MoveFocus(-1);
  EXPECT_EQ(menu->GetFocus()->getName(), "menu_help");
  menu->MoveFocus(1);
  EXPECT_EQ(menu->GetFocus()->getName(), "menuback");
  // A hidden button is not visited.
  menu->FindButton("menuclose")->setVisible(false);
  menu->MoveFocus(1);
  EXPECT_EQ(menu->GetFocus()->getName(), "menu_items");
}

TEST_F(MenuScreens, KeysMoveTheRowSelectionAndEnterOpensTheRow) {
  // Twenty entries are more than the list has rows, so moving and scrolling have somewhere to go.
  for (int id = 4; id < 24; ++id) {
    Kind(id, 0);
    Own(id, 1);
  }
  c_SceneManager* manager = c_SceneManager::create();
  manager->retain();
  g_SceneManager = manager;
  g_Input = new c_Input(nullptr);
  manager->PushMenu("menuitem", 0, true);
  manager->update(0.016f);
  auto* items = dynamic_cast<c_MenuItem*>(manager->GetTopScene());
  ASSERT_NE(items, nullptr);
  // The first press shows the selection where it is; the next ones move it.
  for (int i = 0; i < 3; ++i) g_Input->PushNavigation(c_Input::e_Nav::Down);
  // One update handles all three queued presses: the first only shows the selection on row 1, the
  // other two move it to row 3.
  manager->update(0.016f);
  EXPECT_EQ(items->m_Selected, 3);
  EXPECT_EQ(items->GetFocus(), items->FindButton("menutextitem3"));
  EXPECT_STREQ(items->FindButton("menutextitem3")->GetImageName(), "menuitemsextrasmall_selector");
  g_Input->PushNavigation(c_Input::e_Nav::WheelDown);
  manager->update(0.016f);
  EXPECT_EQ(items->m_Top, 0);
  // Read after the wheel step and before the press, because scrolling can change which entry a row
  // shows.
  const int chosen = items->m_RowIds[3];
  g_Input->PushNavigation(c_Input::e_Nav::Press);
  manager->update(0.016f);
  auto* detail = dynamic_cast<c_MenuItemDetail*>(manager->GetTopScene());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->m_Kind, chosen);
  // Escape goes back to the list, where the selection stayed.
  g_Input->PushNavigation(c_Input::e_Nav::Back);
  manager->update(0.016f);
  manager->update(0.016f);
  // The very same list object comes back, so its selection survived beneath the detail.
  EXPECT_EQ(manager->GetTopScene(), items);
  EXPECT_EQ(items->m_Selected, 3);
  // The global is cleared first so that nothing reaches the manager through it during the release.
  g_SceneManager = nullptr;
  manager->release();
}

TEST_F(MenuScreens, ThePartOfAnEdgeRowTheListClipsAwayTakesNoTouch) {
  for (int id = 4; id < 24; ++id) {
    Kind(id, 0);
    Own(id, 1);
  }
  Held<c_MenuItem> items(Open<c_MenuItem>("menuitem", 0));
  c_InterfaceTouch* row6 = items->FindButton("menutextitem6");
  c_InterfaceTouch* row5 = items->FindButton("menutextitem5");
  ASSERT_NE(row6, nullptr);
  // The list area ends at top-down y 516; row 6 starts at 500, so all but its top 16
  // pixels are clipped away. Row 5 lies wholly inside (450 to 494).
  const int x = 640, visibleY = 720 - (360 + 150 - 5), clippedY = 720 - (360 + 150 + 20);
  // Touches count from the bottom of the 720-high screen. Top-down 505 becomes 215 and lies in the
  // visible strip from 500 to 516; top-down 530 becomes 190 and is on the row but past the edge of
  // the list.
  EXPECT_TRUE(row6->HitTest(x, visibleY));
  EXPECT_FALSE(row6->HitTest(x, clippedY));
  EXPECT_TRUE(row5->HitTest(x, 720 - 472));
}

// ---- Layouts ----

TEST_F(MenuScreens, EveryShippedLayoutHoldsTheElementsItsScreenNeeds) {
  std::vector<std::string> faults;
  CheckMenuLayouts([&](const std::string& file, const std::string& element, const std::string&) {
    faults.push_back(file + " " + element);
  });
  // front() is evaluated only when the expectation fails, so it is not called on an empty vector.
  EXPECT_TRUE(faults.empty()) << faults.front();
  // The second pass builds the screens themselves and checks the elements of the live layer, where
  // the first pass checked the layout files.
  for (const menus::s_LayoutRule& rule : menus::LayoutRules()) {
    c_Scene* scene = c_SceneManager::CreateMenuByName(rule.Scene, 0, true);
    ASSERT_NE(scene, nullptr) << rule.Scene;
    scene->retain();
    Held<c_Interface> layer(static_cast<c_Interface*>(scene));
    EXPECT_EQ(menus::CheckLayout(*layer.get(), rule, nullptr), 0) << rule.Scene;
  }
}

TEST_F(MenuScreens, ALayoutMissingAnElementStillOpensAndIsReported) {
  engine::FileUtils::getInstance()->setResourceRoot(std::string(QM_FIXTURES_DIR) + "/menus/broken");
  std::vector<std::string> faults;
  CheckMenuLayouts([&](const std::string& file, const std::string& element, const std::string&) {
    // Reports about other layouts are ignored, so the expected list depends on this one file
    // alone.
    if (file == "scenes/menuitem.data") faults.push_back(element);
  });
  EXPECT_EQ(faults, (std::vector<std::string>{"button \"menuinfoitem3\"", "text \"empty\""}));
  Kind(4, 0);
  Own(4, 1);
  Held<c_MenuItem> items(Open<c_MenuItem>("menuitem", 0));
  // Scrolling far beyond a single entry and moving the selection makes the list work on its rows
  // while a button and the empty text are absent; it must get through this with its entries
  // unchanged.
  for (int i = 0; i < 30; ++i) items->InitiateScroll(-20);
  items->MoveDown();
  EXPECT_EQ(items->m_Entries, std::vector<int>{4});
}

}  // namespace
