/*
 * Runs a real HUD over a hand-made record and game, and checks what it shows and what it changes
 * in the record. The shared fixture builds the three and points the globals at them; a test then
 * sets fields of the record, calls a HUD method, a record method or update(), and reads back
 * pictures, texts, visibility, opacity or counts. The rules with many cases are tables, one row a
 * test. Globals, static hooks and the language override outlive a test, so the fixture puts them
 * back afterwards.
 */
#include "hud/MainInterface.h"
#include "player/Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Input.h"
#include "engine/Device.h"
#include "game/Game.h"
#include "save/UserData.h"
#include "tests/interface/InterfaceTestSupport.h"

namespace {

using interfacetest::Held;

// The record and the game belong to the fixture and the globals only point at them; the HUD is
// reference counted, and the fixture holds one reference.
class HudTest : public interfacetest::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);
    // The path is relative to the resource root, so the root is set first. The frames are loaded
    // before the HUD is made, since it shows its pictures by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/main_gameplay1.plist");
    m_Record.reset(new c_UserData());
    m_Record->Init();
    // The record and the game are in the globals before the HUD is initialised, so it finds both
    // from its first call on.
    g_UserData = m_Record.get();
    m_Game = std::make_unique<c_Game>("game");
    g_Game = m_Game.get();
    m_Hud = new c_MainInterface();
    m_Hud->init(0, false);
    m_Hud->SetActive(true);
  }
  void TearDown() override {
    // The HUD is let go first, while the record and the game still stand, so nothing it does on
    // its way out meets a cleared global.
    m_Hud->release();
    // The hooks are static: without this, a lambda set by one test would still answer in the next.
    c_MainInterface::Seams = s_HudSeams();
    engine::Device::setLanguageOverride("");
    g_Game = nullptr;
    m_Game.reset();
    g_UserData = nullptr;
    m_Record.reset();
    LayerTest::TearDown();
  }
  // An object kind of that type and healing value.
  void AddKind(int id, int type, int heal, int max = -1) {
    // The table only grows, so kinds can be added in any order. Ids passed over stay null: on an
    // empty table, AddKind(5, ...) makes six entries, of which 0 to 4 are null.
    if (static_cast<int>(m_Game->ObjectKinds.size()) <= id) m_Game->ObjectKinds.resize(id + 1);
    auto kind = std::make_unique<c_ObjectList>();
    kind->Type = type;
    kind->Heal = heal;
    kind->Max = max;
    // The picture is named after the id, which lets a test tell from "item_icon_6" that kind 6 is
    // shown.
    std::snprintf(kind->Resource, sizeof kind->Resource, "item_icon_%d", id);
    m_Game->ObjectKinds[id] = std::move(kind);
  }
  // A missing button or picture reads as an empty string, so a comparison fails with a message
  // instead of following a null pointer.
  static const char* Picture(c_InterfaceTouch* button) {
    return button && button->GetImageName() ? button->GetImageName() : "";
  }
  c_InterfaceTouch* Heart(int i) const { return m_Hud->FindButton(("heart" + std::to_string(i)).c_str()); }

  std::unique_ptr<c_UserData> m_Record;
  std::unique_ptr<c_Game> m_Game;
  c_MainInterface* m_Hud = nullptr;
};

// Health and the pictures it must give. A slot holds four health, so the list has as many entries
// as there are started groups of four in maxHp: 14 gives four, the last of them half a container.
struct s_HeartCase {
  const char* label;
  int maxHp, hp;
  std::vector<const char*> pictures;  // slot by slot; the slots after them are hidden
};

class Hearts : public HudTest, public ::testing::WithParamInterface<s_HeartCase> {};

TEST_P(Hearts, ShowHealthInQuartersAndHalfContainers) {
  const s_HeartCase& c = GetParam();
  // The maximum is written straight to the record, without a redraw, so it has to be there before
  // SetHp(). No HUD method is called here: SetHp() must bring the redraw about by itself.
  g_UserData->MaxHp = c.maxHp;
  g_UserData->SetHp(c.hp);
  for (int i = 0; i < c_MainInterface::kHearts; ++i) {
    c_InterfaceTouch* heart = Heart(i);
    ASSERT_NE(heart, nullptr);
    if (i < static_cast<int>(c.pictures.size())) {
      EXPECT_TRUE(heart->isVisible()) << "slot " << i;
      EXPECT_STREQ(Picture(heart), c.pictures[i]) << "slot " << i;
    } else {
      EXPECT_FALSE(heart->isVisible()) << "slot " << i;
    }
  }
}

// Health fills the slots from the left, four at a time. 9 of 14 is 4 + 4 + 1: two full hearts, a
// quarter, and an empty half container for the last two. 13 of 14 is 4 + 4 + 4 + 1, which leaves
// the half container itself half filled.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hearts,
    ::testing::Values(
        s_HeartCase{"max14_hp9", 14, 9, {"heart", "heart", "1_4heart", "halfheart_empty"}},
        s_HeartCase{"max14_full", 14, 14, {"heart", "heart", "heart", "halfheart_full"}},
        s_HeartCase{"max14_hp13", 14, 13, {"heart", "heart", "heart", "1_4heart_1_2"}},
        s_HeartCase{"max16_hp7", 16, 7, {"heart", "3_4heart", "heart_empty", "heart_empty"}},
        s_HeartCase{"max8_hp6", 8, 6, {"heart", "halfheart"}},
        s_HeartCase{"max60_hp0", 60, 0, std::vector<const char*>(15, "heart_empty")}),
    [](const ::testing::TestParamInfo<s_HeartCase>& info) { return std::string(info.param.label); });

TEST_F(HudTest, TheMovementControlShowsTheChosenMode) {
  c_InterfaceTouch* control = m_Hud->FindButton("joystick_background");
  ASSERT_NE(control, nullptr);
  // The first mode comes round again at the end, so the change is seen in both directions. The
  // opacity is checked each time because a new picture must not lose it.
  for (const auto& [mode, picture] : {std::pair{1, "joystick"}, std::pair{0, "MovementPad"}, std::pair{1, "joystick"}}) {
    g_UserData->MovementMode = static_cast<uint8_t>(mode);
    m_Hud->SetMovementButtonVisual();
    EXPECT_STREQ(Picture(control), picture) << mode;
    EXPECT_NEAR(control->GetOpacity(), 0.6f, 0.01f) << mode;
  }
}

TEST_F(HudTest, NewContainerWithTheSameHealthIsDrawnAtOnce) {
  g_UserData->MaxHp = 12;
  g_UserData->SetHp(12);
  // The maximum goes from 12 to 16 while health stays at 12. A redraw that waited for health to
  // change would leave the fourth slot hidden.
  g_UserData->SetMaxHP(16);
  ASSERT_TRUE(Heart(3)->isVisible());
  EXPECT_STREQ(Picture(Heart(3)), "heart_empty");
}

struct s_BlinkCase {
  int maxHp, hp;
  bool blinks;
};

class HeartBlink : public HudTest, public ::testing::WithParamInterface<s_BlinkCase> {};

TEST_P(HeartBlink, BlinksAtFortyPercentOrLess) {
  const s_BlinkCase& c = GetParam();
  g_UserData->MaxHp = c.maxHp;
  // Written past SetHp(), so the extreme values arrive in the record as they are. The blinking is
  // worked out in update().
  g_UserData->Hp = c.hp;
  // Five frames, about 0.08 seconds, give the opacity time to move clearly below 1.
  for (int frame = 0; frame < 5; ++frame) m_Hud->update(1.0f / 60);
  if (c.blinks) {
    EXPECT_LT(Heart(0)->GetOpacity(), 0.99f);
  } else {
    EXPECT_FLOAT_EQ(Heart(0)->GetOpacity(), 1.0f);
  }
}

// The pairs stand on either side of the limit: 40 of 100 and 8 of 20 are exactly forty percent and
// blink, 41 of 100 and 9 of 20 (45 percent) do not. The lowest int is written as a subtraction
// because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(Cases, HeartBlink,
                         ::testing::Values(s_BlinkCase{100, 40, true}, s_BlinkCase{100, 41, false},
                                           s_BlinkCase{20, 8, true}, s_BlinkCase{20, 9, false},
                                           s_BlinkCase{12, 1, true},
                                           // A save can hold any health: no overflow on the way.
                                           s_BlinkCase{16, 2147483647, false}, s_BlinkCase{16, -2147483647 - 1, true},
                                           s_BlinkCase{2147483647, 16, true}));

struct s_ClockCase {
  unsigned seconds;
  const char* text;
  const char* sky;
};

class Clock : public HudTest, public ::testing::WithParamInterface<s_ClockCase> {};

TEST_P(Clock, ShowsFiveMinuteStepsAndTheMoonFromTenToFour) {
  const s_ClockCase& c = GetParam();
  g_UserData->Time = c.seconds;
  // A step of zero redraws the clock without letting any time pass.
  m_Hud->update(0);
  ASSERT_NE(m_Hud->FindLabel("time"), nullptr);
  EXPECT_STREQ(m_Hud->FindLabel("time")->GetText(), c.text);
  EXPECT_STREQ(Picture(m_Hud->FindButton("weather")), c.sky);
}

// The minutes are rounded down to a multiple of five, so 21:59:59 still reads 21:55. The moon's
// span includes its start and leaves out its end: it shows at 22:00 sharp and at 03:59:59, and the
// sun is back at 04:00 sharp.
INSTANTIATE_TEST_SUITE_P(Cases, Clock,
                         ::testing::Values(s_ClockCase{21 * 3600 + 59 * 60, "21:55", "sun"},
                                           s_ClockCase{21 * 3600 + 59 * 60 + 59, "21:55", "sun"},
                                           s_ClockCase{22 * 3600, "22:00", "moon"},
                                           s_ClockCase{4 * 3600 - 1, "03:55", "moon"},
                                           s_ClockCase{4 * 3600, "04:00", "sun"},
                                           s_ClockCase{0, "00:00", "moon"}));

// The count is in characters, not bytes: the characters passed in below take three bytes each, so
// 45 of them make 135 bytes. A box chosen by byte length would come out wrong.
std::string Repeat(const char* character, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += character;
  return text;
}

struct s_BoxCase {
  const char* language;
  const char* character;
  int length;
  const char* box;
};

class ExplanationBox : public HudTest, public ::testing::WithParamInterface<s_BoxCase> {};

TEST_P(ExplanationBox, CountsLinesByCharactersForTheseLanguages) {
  const s_BoxCase& c = GetParam();
  // Set before the message, because the box is chosen inside SetExplanation() and the rule depends
  // on the language.
  engine::Device::setLanguageOverride(c.language);
  m_Hud->SetExplanation(Repeat(c.character, c.length).c_str());
  c_InterfaceTouch* box = m_Hud->FindButton("Explanation_background");
  EXPECT_STREQ(Picture(box), c.box);
  EXPECT_TRUE(box->isVisible());
  EXPECT_FLOAT_EQ(m_Hud->m_ExplanationTimer, 5.0f);
}

// The small box holds up to 45 characters in "th" and 20 in "ja"; one more brings the large one.
// An empty message still shows the small box and starts the five seconds.
INSTANTIATE_TEST_SUITE_P(Cases, ExplanationBox,
                         ::testing::Values(s_BoxCase{"th", "\xE0\xB8\x81", 45, "explanation_background_small"},
                                           s_BoxCase{"th", "\xE0\xB8\x81", 46, "explanation_background"},
                                           s_BoxCase{"th", "\xE0\xB8\x81", 0, "explanation_background_small"},
                                           s_BoxCase{"ja", "\xE3\x81\x82", 20, "explanation_background_small"},
                                           s_BoxCase{"ja", "\xE3\x81\x82", 21, "explanation_background"},
                                           s_BoxCase{"ko", "\xEA\xB0\x80", 26, "explanation_background"}));

TEST_F(HudTest, ExplanationFadesInItsLastSecondThenHides) {
  m_Hud->SetExplanation("Hello");
  c_InterfaceLabel* text = m_Hud->FindLabel("Explanation");
  c_InterfaceTouch* box = m_Hud->FindButton("Explanation_background");
  // 4.5 of the 5 seconds are gone, so half of the last second is left. The text is at 0.5 and the
  // box at 0.35, half of 0.7: the box fades in step with the text but from a lower start. The next
  // 0.6 seconds run past the end.
  m_Hud->update(4.5f);
  EXPECT_NEAR(text->GetOpacity(), 0.5f, 0.01f);
  EXPECT_NEAR(box->GetOpacity(), 0.35f, 0.01f);
  m_Hud->update(0.6f);
  EXPECT_FALSE(text->isVisible());
  EXPECT_FALSE(box->isVisible());
}

TEST_F(HudTest, TheEmptyExplanationBoxStandsUntilAMessageRunsOut) {
  c_InterfaceLabel* text = m_Hud->FindLabel("Explanation");
  c_InterfaceTouch* box = m_Hud->FindButton("Explanation_background");
  // No message has been set, so no timer is running, and these frames must not be taken for one
  // that has run out.
  for (int frame = 0; frame < 3; ++frame) m_Hud->update(1.0f / 60);
  EXPECT_TRUE(box->isVisible()) << "the box starts visible; only a message's timer hides it";
  EXPECT_FALSE(text->isVisible());
  m_Hud->SetExplanation("Hello");
  m_Hud->update(5.1f);
  EXPECT_FALSE(box->isVisible());
  EXPECT_FALSE(text->isVisible());
}

// A learned recipe makes the mark over the crafting button pop: it shows, grows for half
// a second, then goes and gets its size back.
TEST_F(HudTest, ALearnedRecipeMakesTheMarkPop) {
  c_InterfaceTouch* mark = m_Hud->FindButton("Exclamation");
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->isVisible());
  // A size other than 1 shows that the mark gets back the size it had, not a default one.
  mark->setScale(2);
  m_Hud->ShowExclamation();
  EXPECT_TRUE(mark->isVisible());
  m_Hud->update(0.1f);
  EXPECT_TRUE(mark->isVisible());
  EXPECT_FLOAT_EQ(mark->getScaleX(), 2.1f);
  // Together with the first step this makes 0.1 + 3 * 0.15 = 0.55 seconds, just past the half
  // second; after two of these steps it would be 0.4 and the mark still up.
  for (int frame = 0; frame < 3; ++frame) m_Hud->update(0.15f);
  EXPECT_FALSE(mark->isVisible());
  EXPECT_FLOAT_EQ(mark->getScaleX(), 2.0f);
}

// The long press on the food button is measured by the HUD's hold timer: a finger lifted
// anywhere, or a screen built over the game, starts it again.
TEST_F(HudTest, LiftingAFingerOrBuildingAScreenResetsTheHoldTimer) {
  m_Hud->retain();  // the scene's own reference, dropped with it
  // The HUD now has two references. TearDown() drops the fixture's first and the game's with the
  // game, and clears the record only after that.
  m_Game->m_HUD = m_Hud;
  c_Input input(nullptr);
  m_Hud->m_FoodHoldTime = 1.5f;
  // Putting a finger down leaves the timer alone; lifting it sets it back.
  input.OnTouchBegan(0, 100, 100);
  EXPECT_FLOAT_EQ(m_Hud->m_FoodHoldTime, 1.5f);
  input.OnTouchEnded(0, 100, 100);
  EXPECT_FLOAT_EQ(m_Hud->m_FoodHoldTime, 0.0f);

  m_Hud->m_FoodHoldTime = 0.7f;
  input.OnTouchEnded(1, 100, 100);
  EXPECT_FLOAT_EQ(m_Hud->m_FoodHoldTime, 0.0f) << "the second finger too";

  m_Hud->m_FoodHoldTime = 0.9f;
  // The layout name is made up on purpose: starting to build a screen is enough to reset the
  // timer, with or without a layout to read.
  Held<c_Interface> menu(new c_Interface("no_such_layout"));
  menu->init(0, true);
  EXPECT_FLOAT_EQ(m_Hud->m_FoodHoldTime, 0.0f) << "any layout read, not only the HUD's own";
}

// What is held, whether the potion may be picked, and the kind that must end up in InterfaceItem;
// -1 stands for no food.
struct s_FoodCase {
  const char* label;
  std::vector<std::pair<int, int>> inventory;  // kind, count
  bool potionAllowed;
  int chosen;
};

class FoodChoice : public HudTest, public ::testing::WithParamInterface<s_FoodCase> {};

// Kinds of type 7 and type 2 can both be picked; kind 8 has the second highest healing value but
// is of type 1, so a choice by healing alone would take it.
TEST_P(FoodChoice, PicksTheBestHealingFoodHeld) {
  const s_FoodCase& c = GetParam();
  AddKind(2, 2, 100);  // the full heal potion
  AddKind(5, 7, 10);
  AddKind(6, 7, 30);
  AddKind(7, 2, 30);
  AddKind(8, 1, 50);  // a tool: never eaten
  AddKind(9, 7, 5);
  AddKind(10, 7, 0);  // heals nothing
  // A zero is written too, and that is not the same as leaving the kind out: kind 9 with a count
  // of 0 can still be the fallback, while without an entry the answer is -1.
  for (const auto& [kind, count] : c.inventory) g_UserData->Inventory[kind] = static_cast<uint16_t>(count);
  m_Hud->SetFood(c.potionAllowed);
  EXPECT_EQ(g_UserData->InterfaceItem, c.chosen);
}

// In the tie, kinds 6 and 7 both heal 30, and 6 wins although it is listed second. In the fallback
// case the tool and the food that heals nothing are passed over although they are held, and kind 9
// is chosen with none left.
INSTANTIATE_TEST_SUITE_P(
    Cases, FoodChoice,
    ::testing::Values(s_FoodCase{"highest_heal", {{5, 3}, {6, 1}}, false, 6},
                      s_FoodCase{"tie_goes_to_lowest_id", {{7, 1}, {6, 1}}, false, 6},
                      s_FoodCase{"potion_refused", {{2, 1}, {5, 1}}, false, 5},
                      s_FoodCase{"potion_allowed", {{2, 1}, {5, 1}}, true, 2},
                      s_FoodCase{"none_left_counts_not", {{6, 0}, {5, 2}}, false, 5},
                      s_FoodCase{"tools_and_empty_food_fall_back", {{8, 4}, {10, 3}, {9, 0}}, false, 9},
                      s_FoodCase{"nothing_ever_owned", {{8, 4}}, false, -1}),
    [](const ::testing::TestParamInfo<s_FoodCase>& info) { return std::string(info.param.label); });

TEST_F(HudTest, EatingHealsUpToTheMaximumAndReselectsWhenTheFoodRunsOut) {
  AddKind(5, 7, 10);
  AddKind(6, 7, 30);
  g_UserData->Inventory[5] = 2;
  g_UserData->Inventory[6] = 1;
  g_UserData->MaxHp = 20;
  g_UserData->Hp = 10;
  g_UserData->InterfaceItem = 6;
  // 10 + 30 would be 40, so health stops at the maximum of 20. That was the last of kind 6, and
  // the button moves on to kind 5.
  m_Hud->Eat(6);
  EXPECT_EQ(g_UserData->Hp, 20);
  EXPECT_EQ(g_UserData->Inventory[6], 0);
  EXPECT_EQ(g_UserData->TutorialRead[1], 1);
  EXPECT_EQ(g_UserData->InterfaceItem, 5);
  // At full health nothing is eaten.
  m_Hud->Eat(5);
  EXPECT_EQ(g_UserData->Inventory[5], 2);
}

// Candles held before the burn, what the revive hook answers, and the candles and gauge picture
// expected afterwards.
struct s_CandleCase {
  const char* label;
  int candles;
  float reviveDelay;
  bool diesNow;
  int left;
  const char* gauge;
};

class CandleBurn : public HudTest, public ::testing::WithParamInterface<s_CandleCase> {};

TEST_P(CandleBurn, UsesUpACandleWhenItsTimeRunsOut) {
  const s_CandleCase& c = GetParam();
  c_Player* player = new c_Player();
  g_Player = player;
  // The three hooks stand in for the gameplay scene: a cave map that is not paused is where candle
  // time runs down.
  c_MainInterface::Seams.IsCaveMap = [] { return true; };
  c_MainInterface::Seams.IsPaused = [] { return false; };
  c_MainInterface::Seams.ReviveDelay = [&] { return c.reviveDelay; };
  g_UserData->Inventory[43] = static_cast<uint16_t>(c.candles);
  g_UserData->Candle = 0.01f;
  // The step of 0.02 is longer than the 0.01 left, so the candle goes out within this one call.
  m_Hud->SetCandle(0.02f);
  // Without a gameplay scene nobody dies; GameFrameTest sees the death in the running game.
  (void)c.diesNow;
  // The last candle gone, the player dies in the dark (whether at once or after the offer).
  EXPECT_EQ(player->DarkDeath, c.candles < 2);
  // The global is cleared before the player is released, so it does not point at a player that is
  // gone. DarkDeath is read above for the same reason.
  g_Player = nullptr;
  player->release();
  EXPECT_EQ(g_UserData->Inventory[43], c.left);
  // The time starts again at 119 even when no candle is left, so the time alone cannot tell
  // whether there is light; the gauge below has to go by the count as well.
  EXPECT_FLOAT_EQ(g_UserData->Candle, 119.0f);
  EXPECT_STREQ(Picture(m_Hud->FindButton("mapiconlight")), c.gauge);
}

// With 3 candles one is used, 2 are left and the gauge is full. With 1 the count drops to 0 and
// the gauge is empty. With 0 the count must stay at 0 and not go below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CandleBurn,
    ::testing::Values(s_CandleCase{"last_candle_revive_running", 1, 12.0f, true, 0, "candle_0"},
                      s_CandleCase{"last_candle_revive_offered", 1, 0.0f, false, 0, "candle_0"},
                      s_CandleCase{"spares_left", 3, 0.0f, false, 2, "candle_14"},
                      s_CandleCase{"none_at_all_stays_empty", 0, 5.0f, true, 0, "candle_0"}),
    [](const ::testing::TestParamInfo<s_CandleCase>& info) { return std::string(info.param.label); });

// The saved candle time can be any float: the gauge still shows one of its 15 pictures.
TEST_F(HudTest, CandleGaugeReadsAnyCandleTime) {
  c_MainInterface::Seams.IsCaveMap = [] { return true; };
  c_MainInterface::Seams.IsPaused = [] { return false; };
  g_UserData->Inventory[43] = 3;
  const struct {
    float candle;
    const char* gauge;
  } cases[] = {{60.0f, "candle_7"}, {1e30f, "candle_14"}, {3.4e38f, "candle_14"}, {std::nanf(""), "candle_0"}};
  for (const auto& c : cases) {
    g_UserData->Candle = c.candle;
    // A step of zero draws the gauge without burning any of the time just set.
    m_Hud->SetCandle(0.0f);
    EXPECT_STREQ(Picture(m_Hud->FindButton("mapiconlight")), c.gauge) << c.candle;
  }
}

struct s_ActionCase {
  const char* label;
  int item;
  const char* map;
  const char* picture;
  const char* count;  // null: no count shown
  bool fly, magnet;
};

class ActionButton : public HudTest, public ::testing::WithParamInterface<s_ActionCase> {};

// The map and the action item are both set before ShowItems(), since the marker depends on the two
// together.
TEST_P(ActionButton, ShowsTheActionItemWithItsCountOrMarker) {
  const s_ActionCase& c = GetParam();
  AddKind(20, 0, 0);     // a plain item
  AddKind(30, 3, 0);     // equipment
  AddKind(31, 1, 0, 1);  // a tool that is never stacked
  AddKind(32, 1, 0, 5);  // a tool that stacks
  AddKind(88, 1, 0, 1);  // a rod
  AddKind(102, 0, 0);
  g_UserData->Inventory[20] = 7;
  g_UserData->Inventory[32] = 3;
  g_UserData->Inventory[102] = 1;
  // Kind 102 shows the count of kind 104: one of 102 is held and nine of 104, so the label must
  // read 9.
  g_UserData->Inventory[104] = 9;
  std::snprintf(g_UserData->Map, sizeof g_UserData->Map, "%s", c.map);
  g_UserData->ActionItem = c.item;
  m_Hud->ShowItems();
  EXPECT_STREQ(Picture(m_Hud->FindButton("action_buttonItem")), c.picture);
  c_InterfaceLabel* count = m_Hud->FindLabel("Action_button_Number");
  EXPECT_EQ(count->isVisible(), c.count != nullptr);
  // The text is compared only when the label is shown, as the table gives none for a hidden one.
  if (c.count) {
    EXPECT_STREQ(count->GetText(), c.count);
  }
  EXPECT_EQ(m_Hud->FindButton("action_buttonFly")->isVisible(), c.fly);
  EXPECT_EQ(m_Hud->FindButton("action_buttonMagnet")->isVisible(), c.magnet);
  // Item pictures are drawn at three times their size, and the pictures for negative values at
  // twice.
  const float scale = c.item >= 0 ? 3.0f : 2.0f;
  EXPECT_FLOAT_EQ(m_Hud->FindButton("action_buttonItem")->getScale(), scale);
}

// Ids from 0 up are object kinds; negative ones stand for actions with a picture of their own.
// Tools show a count when their maximum is above 1, so kind 32 (maximum 5) reads 3 and kind 31
// (maximum 1) reads nothing. The rod has a marker in place of a count, and the sewer changes which
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionButton,
    ::testing::Values(s_ActionCase{"item_with_count", 20, "forest", "item_icon_20", "7", false, false},
                      s_ActionCase{"counts_another_kind", 102, "forest", "item_icon_102", "9", false, false},
                      s_ActionCase{"equipment", 30, "forest", "item_icon_30", nullptr, false, false},
                      s_ActionCase{"single_tool", 31, "forest", "item_icon_31", nullptr, false, false},
                      s_ActionCase{"stacked_tool", 32, "forest", "item_icon_32", "3", false, false},
                      s_ActionCase{"rod", 88, "forest", "item_icon_88", nullptr, true, false},
                      s_ActionCase{"rod_in_the_sewer", 88, "sewer", "item_icon_88", nullptr, false, true},
                      s_ActionCase{"exchange", -7, "forest", "convert_bubble", nullptr, false, false},
                      s_ActionCase{"talk", -3, "forest", "dialog_bubble", nullptr, false, false},
                      s_ActionCase{"bed", -2, "forest", "sleepicon", nullptr, false, false},
                      s_ActionCase{"nothing", -5, "forest", "hand", nullptr, false, false}),
    [](const ::testing::TestParamInfo<s_ActionCase>& info) { return std::string(info.param.label); });

// One HUD goes through all the states in turn, so each ShowItems() also has to undo what the one
// before it showed.
TEST_F(HudTest, FoodButtonShowsTheEmptyPictureOrTheFoodWithItsCount) {
  AddKind(6, 7, 30);
  AddKind(33, 1, 0, 1);  // a rod: the count is the bait's
  g_UserData->Inventory[6] = 4;
  g_UserData->Inventory[29] = 12;
  c_InterfaceTouch* button = m_Hud->FindButton("action_item_0");
  c_InterfaceTouch* empty = m_Hud->FindButton("emptyfood");
  c_InterfaceLabel* count = m_Hud->FindLabel("Action_Item_Number_0");
  g_UserData->InterfaceItem = -1;
  m_Hud->ShowItems();
  EXPECT_FALSE(button->isVisible());
  EXPECT_FALSE(count->isVisible());
  EXPECT_TRUE(empty->isVisible());
  g_UserData->InterfaceItem = 6;
  m_Hud->ShowItems();
  EXPECT_TRUE(button->isVisible());
  EXPECT_FALSE(empty->isVisible());
  EXPECT_STREQ(Picture(button), "item_icon_6");
  EXPECT_STREQ(count->GetText(), "4");
  g_UserData->InterfaceItem = 33;
  m_Hud->ShowItems();
  EXPECT_STREQ(count->GetText(), "12");
  // Only the map changes here; the same rod no longer shows the 12 of its bait.
  std::snprintf(g_UserData->Map, sizeof g_UserData->Map, "sewer");
  m_Hud->ShowItems();
  EXPECT_STREQ(count->GetText(), "(*)");
}

TEST_F(HudTest, RecordHooksReachTheHudWhileItExists) {
  // The test connects nothing itself, so the hook must come from the HUD's own set-up. An empty
  // hook could not be called, hence the assertion.
  ASSERT_TRUE(c_UserData::Hooks.ShowExplanation);
  c_UserData::Hooks.ShowExplanation("Found: a shell");
  EXPECT_STREQ(m_Hud->FindLabel("Explanation")->GetText(), "Found: a shell");
  EXPECT_TRUE(m_Hud->FindLabel("Explanation")->isVisible());
}

TEST_F(HudTest, AnOlderHudGoingAwayLeavesTheNewerOnesHooks) {
  auto* newer = new c_MainInterface();
  newer->init(0, false);
  // The older HUD goes while the newer one is already in the globals. It may take away its own
  // connections but not those the newer one has put in their place. The fixture then takes over
  // the newer one, so TearDown() releases each of them once.
  m_Hud->release();
  m_Hud = newer;
  ASSERT_TRUE(c_UserData::Hooks.ShowExplanation);
  EXPECT_EQ(g_MainInterface, newer);
  c_UserData::Hooks.ShowExplanation("Still here");
  EXPECT_STREQ(newer->FindLabel("Explanation")->GetText(), "Still here");
}

}  // namespace
