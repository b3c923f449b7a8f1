/*
 * Drives the main menu and a small numbered list through the calls a player's input leads to, then
 * reads back rows, labels, arrows and progress text. The list shows entry m_Top + row in each row,
 * so it starts with m_Top at -1, row 0 empty and the first entry in row 1. m_Offset holds the part
 * of a scroll that does not yet make up a whole row of 50. The tests share the globals g_UserData
 * and g_Game and the static hooks of c_UserData, so whatever a test sets there has to be undone.
 */
#include "menus/Menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "app/SceneManager.h"
#include "game/Game.h"
#include "menus/MenuList.h"
#include "save/UserData.h"
#include "tests/interface/InterfaceTestSupport.h"

namespace {

using interfacetest::Held;

// Owns the record and the game that the globals point to, fresh for each test.
class MenuBaseTest : public interfacetest::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    engine::FileUtils::getInstance()->setResourceRoot(std::string(QM_FIXTURES_DIR) + "/menus");
    AddFrame("box", 20, 20);
    AddFrame("row", 300, 44);
    m_Record = std::make_unique<c_UserData>();
    m_Record->Init();
    g_UserData = m_Record.get();
    m_Game = std::make_unique<c_Game>("game");
    g_Game = m_Game.get();
  }
  // The globals are cleared before their objects go, so nothing can reach a destroyed object
  // through them. The game goes before the record, the reverse of the order in SetUp().
  void TearDown() override {
    g_Game = nullptr;
    m_Game.reset();
    g_UserData = nullptr;
    m_Record.reset();
    LayerTest::TearDown();
  }
  std::unique_ptr<c_UserData> m_Record;
  std::unique_ptr<c_Game> m_Game;
};

// A list of `count` numbered entries on the fixture layout.
class c_NumberList : public c_MenuList {
 public:
  explicit c_NumberList(const char* name, int count) : c_MenuList(name), m_Count(count) {}
  void BuildEntries() override {
    m_Entries.clear();
    // Numbering from 100 keeps entries distinct from row numbers and from -1, which marks an empty
    // row.
    for (int i = 0; i < m_Count; ++i) m_Entries.push_back(100 + i);
  }
  // A layout may lack the label or the button of a row, so each is tested before use.
  void FillRow(int row, int entry) override {
    if (c_InterfaceLabel* name = RowLabel("menu_item%d", row)) {
      name->setString(std::to_string(entry));
      name->setVisible(true);
    }
    if (c_InterfaceTouch* background = RowButton("menutextitem%d", row)) background->setVisible(true);
  }
  int m_Count;
};

// Returns a list that is initialised and active. The caller takes it over, which the tests do by
// wrapping it in Held.
c_NumberList* BuildList(int count) {
  auto* list = new c_NumberList("testlist", count);
  list->init(0, true);
  list->SetActive(true);
  return list;
}

// Where each shown entry's name sits on the screen (top-down y), by entry.
std::map<int, float> EntryPlaces(c_NumberList* list) {
  std::map<int, float> places;
  for (int row = 0; row < static_cast<int>(list->m_RowIds.size()); ++row) {
    const int entry = list->m_RowIds[static_cast<size_t>(row)];
    // A negative id marks a row without an entry, whose label has no meaningful place.
    if (entry < 0) continue;
    c_InterfaceLabel* name = list->FindLabel(("menu_item" + std::to_string(row)).c_str());
    places[entry] = name->getPositionY();
  }
  return places;
}

TEST_F(MenuBaseTest, TheMainMenuIsInTheSceneTable) {
  // This test needs the shipped layout, not the fixture one that SetUp() chose.
  engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);
  c_Scene* menu = c_SceneManager::CreateMenuByName("menu", 0, true);
  ASSERT_NE(dynamic_cast<c_Menu*>(menu), nullptr);
  c_Menu* main = static_cast<c_Menu*>(menu);
  EXPECT_EQ(main->m_Selected, 1);
  EXPECT_NE(main->FindButton("menu_items"), nullptr);
  EXPECT_NE(main->FindLabel("menu_progress"), nullptr);
}

TEST_F(MenuBaseTest, InitShowsTheRecipeMarkTheBackButtonAndTheProgress) {
  // Monster kind 0 contributes 50 of 200 attainable points, which gives the 25.0% expected below.
  m_Game->TotalProgress = 200;
  c_UserData::Hooks.MonsterProgress = [](int kind) { return kind == 0 ? 50 : 0; };
  g_UserData->MonsterKilled[0] = 1;
  m_Game->NewRecipe[7] = true;
  Held<c_NumberList> list(BuildList(0));
  EXPECT_TRUE(list->FindButton("Exclamation")->isVisible());
  EXPECT_TRUE(list->FindButton("menuback")->isVisible());
  EXPECT_STREQ(list->FindLabel("menu_progress")->GetText(), "Progress: 25.0%");
  // The hook is static and outlives the test, so it is put back for the tests that follow.
  c_UserData::Hooks.MonsterProgress = nullptr;

  m_Game->NewRecipe[7] = false;
  auto* hidden = new c_NumberList("testlist", 0);
  Held<c_NumberList> closed(hidden);
  hidden->init(0, false);
  EXPECT_FALSE(hidden->FindButton("Exclamation")->isVisible());
  EXPECT_FALSE(hidden->FindButton("menuback")->isVisible());
}

// Here 40 points of 10 attainable would be 400%, which is cut to 100. Once MonsterKilled[49] is
// set, the text is a bare "100.0%" without the "Progress:" prefix, even though TotalProgress is
// still 0.
TEST_F(MenuBaseTest, ProgressIsCappedAndCompleteOnceTheFinalBossHasFallen) {
  m_Game->TotalProgress = 10;
  c_UserData::Hooks.MonsterProgress = [](int kind) { return kind == 0 ? 40 : 0; };
  g_UserData->MonsterKilled[0] = 1;
  EXPECT_EQ(c_Menu::ProgressText(), "Progress: 100.0%");
  m_Game->TotalProgress = 0;  // nothing attainable: no division by zero
  EXPECT_EQ(c_Menu::ProgressText(), "Progress: 0.0%");
  g_UserData->MonsterKilled[49] = 1;
  EXPECT_EQ(c_Menu::ProgressText(), "100.0%");
  c_UserData::Hooks.MonsterProgress = nullptr;
}

TEST_F(MenuBaseTest, ScrollingTwentyRowsDownAndUpMovesEveryEntrySeamlessly) {
  Held<c_NumberList> list(BuildList(20));
  ASSERT_EQ(list->m_RowIds.size(), 7u);
  EXPECT_EQ(list->m_RowIds[0], -1);
  EXPECT_STREQ(list->FindButton("arrowup")->GetImageName(), "arrowupempty");
  EXPECT_STREQ(list->FindButton("arrowdown")->GetImageName(), "arrowdown");

  // Toward the end by uneven steps, then back: each step moves every entry that stays
  // in sight by exactly the step, across every re-base.
  int moved = 0;
  for (int direction : {-1, 1}) {
    for (int i = 0; i < 200; ++i) {
      // Steps run from 7 to 19, so row boundaries are met at varying offsets. The 200 steps of one
      // direction add up to 2580, far more than the 800 the list can travel, so each pass ends
      // against its limit.
      const int step = direction * (7 + i % 13);
      const std::map<int, float> before = EntryPlaces(list.get());
      const int topBefore = list->m_Top, offsetBefore = list->m_Offset;
      list->InitiateScroll(step);
      const std::map<int, float> after = EntryPlaces(list.get());
      // One more in m_Top lifts every entry by 50. Were m_Top to go from 3 to 4 and m_Offset from
      // -45 to 0, the shift would be -50 + 45 = -5.
      const int shift = (list->m_Top - topBefore) * -50 + (list->m_Offset - offsetBefore);
      for (const auto& [entry, y] : after) {
        auto old = before.find(entry);
        // An entry that has just come into sight has no earlier place to compare with.
        if (old != before.end()) {
          EXPECT_FLOAT_EQ(y, old->second + static_cast<float>(shift)) << "entry " << entry;
        }
      }
      moved += std::abs(shift);
      EXPECT_LE(std::abs(list->m_Offset), 50);
    }
    if (direction < 0) {
      // The last entry rests in row 4, at that row's place in the file.
      EXPECT_EQ(list->m_Offset, 0);
      EXPECT_EQ(list->m_Top, 15);
      EXPECT_EQ(list->m_RowIds.back(), 119);
      EXPECT_FLOAT_EQ(EntryPlaces(list.get())[119], 100 + 4 * 50);
    }
  }
  // From m_Top = -1 to 15 is 16 rows of 50 each way. Since absolute shifts are summed, any step in
  // the wrong direction would push the total above this.
  EXPECT_EQ(moved, 2 * 16 * 50);
  EXPECT_EQ(list->m_Top, -1);
  EXPECT_EQ(list->m_Offset, 0);
  EXPECT_FLOAT_EQ(EntryPlaces(list.get())[100], 150);
  list->InitiateScroll(6);
  EXPECT_STREQ(list->FindButton("arrowup")->GetImageName(), "arrowupempty");
}

TEST_F(MenuBaseTest, AFastDragMovesByOneEntryOnly) {
  Held<c_NumberList> list(BuildList(20));
  // A drag of 400 spans eight rows, yet m_Top goes only from -1 to 0 and nothing is left over in
  // m_Offset.
  list->InitiateScroll(-400);
  EXPECT_EQ(list->m_Top, 0);
  EXPECT_EQ(list->m_Offset, 0);
  EXPECT_EQ(list->m_RowIds[0], 100);
}

TEST_F(MenuBaseTest, AShortListDoesNotScrollAndAnEmptyOneSaysSo) {
  // Four entries fill rows 1 to 4, so row 5 stays hidden and there is nowhere to scroll in either
  // direction.
  Held<c_NumberList> few(BuildList(4));
  few->InitiateScroll(-20);
  few->InitiateScroll(20);
  EXPECT_EQ(few->m_Offset, 0);
  EXPECT_EQ(few->m_Top, -1);
  EXPECT_STREQ(few->FindButton("arrowdown")->GetImageName(), "arrowdownempty");
  EXPECT_FALSE(few->FindLabel("empty")->isVisible());
  EXPECT_FALSE(few->FindButton("menutextitem5")->isVisible());

  Held<c_NumberList> none(BuildList(0));
  EXPECT_TRUE(none->FindLabel("empty")->isVisible());
  for (int row = 0; row < 7; ++row) {
    EXPECT_FALSE(none->FindButton(("menutextitem" + std::to_string(row)).c_str())->isVisible()) << row;
  }
  none->MoveDown();
  none->MoveUp();
  EXPECT_EQ(none->m_Selected, 1);
}

TEST_F(MenuBaseTest, TheSelectionStaysInRowsOneToFiveAndTheListAdvancesUnderIt) {
  Held<c_NumberList> list(BuildList(20));
  // Four moves take the selection from row 1 to row 5. The fifth leaves it there and raises m_Top
  // to 0, which puts entry 105 under it.
  for (int i = 0; i < 4; ++i) list->MoveDown();
  EXPECT_EQ(list->m_Selected, 5);
  EXPECT_STREQ(list->FindButton("menutextitem5")->GetImageName(), "menuitemsextrasmall_selector");
  EXPECT_STREQ(list->FindButton("menutextitem4")->GetImageName(), "menuitemsextrasmall");
  list->MoveDown();
  EXPECT_EQ(list->m_Selected, 5);
  EXPECT_EQ(list->m_Top, 0);
  for (int i = 0; i < 4; ++i) list->MoveUp();
  EXPECT_EQ(list->m_Selected, 1);
  list->MoveUp();
  EXPECT_EQ(list->m_Top, -1);
  // With the first entry already in row 1, a further move up changes neither the list nor the
  // selection.
  list->MoveUp();
  EXPECT_EQ(list->m_Top, -1);
  EXPECT_EQ(list->m_Selected, 1);
}

}  // namespace
