// The food and seed selectors and the food button's touch: holding it opens the food
// selector, a short tap eats, and picking a seed plants it.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/SceneManager.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "save/UserData.h"
#include "app/Input.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "tests/game/RealGame.h"
#include "tests/interface/InterfaceTestSupport.h"
#include "player/Player.h"
#include "world/Map.h"

namespace {

// Checks the two selectors and the food button at two levels. The first fixture builds a record, a
// game and a HUD by hand and writes touches straight into g_Input, so slots, hold times and hit
// areas can be checked with chosen numbers. The second starts the real program and sends keys
// through its input and frames, to see that a selector takes them before the player or the scene
// does. Both work on the globals g_UserData, g_Game and g_Input, which must be set before the HUD
// is used.
class SelectorTest : public interfacetest::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/main_gameplay1.plist");
    m_Record.reset(new c_UserData());
    m_Record->Init();
    // Not zero: a food with a count of zero has run out and still shows in the selector, so zeros
    // would fill the slots with kinds the test did not hand out.
    for (uint16_t& count : m_Record->Inventory) count = c_UserData::kNeverOwned;
    m_Record->MaxHp = 10;
    // Well below the maximum of 10, so a heal of 3 shows in full as 7.
    m_Record->Hp = 4;
    m_Record->InterfaceItem = -1;
    g_UserData = m_Record.get();
    m_Game = std::make_unique<c_Game>("game");
    g_Game = m_Game.get();
    m_Hud = new c_MainInterface();
    m_Hud->init(0, false);
    m_Hud->SetActive(true);
    g_Input = new c_Input(nullptr);
  }
  // The HUD goes first, while the record and the game still exist. Seams is static, so it is set
  // back for the next test, and each global is cleared before its object is destroyed.
  void TearDown() override {
    m_Hud->release();
    c_MainInterface::Seams = s_HudSeams();
    g_Game = nullptr;
    m_Game.reset();
    g_UserData = nullptr;
    m_Record.reset();
    LayerTest::TearDown();
  }
  // The list is indexed by id and grows with empty entries: adding id 40 to a shorter list makes
  // it 41 long. The picture name follows the id, here item_icon_40.
  void AddKind(int id, int type, int heal = 0) {
    if (static_cast<int>(m_Game->ObjectKinds.size()) <= id) m_Game->ObjectKinds.resize(id + 1);
    auto kind = std::make_unique<c_ObjectList>();
    kind->Id = id;
    kind->Type = type;
    kind->Heal = heal;
    kind->Max = -1;
    std::snprintf(kind->Resource, sizeof kind->Resource, "item_icon_%d", id);
    m_Game->ObjectKinds[id] = std::move(kind);
  }
  // The food button, held or released in slot 0 over its centre.
  bool TouchFoodButton(bool down, float dt) {
    c_InterfaceTouch* button = m_Hud->FindButton("action_item_0");
    if (!button || !button->isVisible()) button = m_Hud->FindButton("emptyfood");
    const engine::Rect box = button->getBoundingBox();
    g_Input->TouchX[0] = static_cast<int>(box.getMidX());
    g_Input->TouchY[0] = static_cast<int>(box.getMidY());
    g_Input->TouchDown[0] = down;
    // The previous state is the opposite of the new one, so each call looks like a fresh press or
    // a fresh release. Holding is therefore simulated by repeated presses whose dt adds up.
    g_Input->PrevTouchDown[0] = !down;
    return button->CheckforTouch(static_cast<unsigned>(g_Input->TouchX[0]), static_cast<unsigned>(g_Input->TouchY[0]),
                                 0, dt);
  }

  std::unique_ptr<c_UserData> m_Record;
  std::unique_ptr<c_Game> m_Game;
  c_MainInterface* m_Hud = nullptr;
};

TEST_F(SelectorTest, FoodSelectorShowsTheHighestFoodsThenThePotion) {
  AddKind(2, 2, 100);  // the full heal potion
  m_Record->Inventory[2] = 1;
  for (int id = 10; id < 22; ++id) {
    // Twelve foods, 10 to 21, of types 2 and 7 in turn, since both count as food. Number 21 gets a
    // count of zero.
    AddKind(id, id % 2 ? 7 : 2, 1);
    m_Record->Inventory[id] = static_cast<uint16_t>(id == 21 ? 0 : 3);
  }
  AddKind(30, 1);
  m_Record->Inventory[30] = 1;  // a tool is no food
  m_Hud->ShowFoodSelector();
  EXPECT_TRUE(m_Hud->FoodSelectorActif());
  // Eight slots hold the highest ids, 14 to 21, so 10 to 13 drop out. The ninth is the potion's,
  // although its id 2 is the lowest.
  for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(m_Hud->m_FoodSlots[slot], 14 + slot) << "slot " << slot;
  EXPECT_EQ(m_Hud->m_FoodSlots[8], 2);
  EXPECT_EQ(m_Hud->FindLabel("foodamount7")->getString(), "0") << "a food run out still shows";
  m_Hud->CloseFoodSelector();
  EXPECT_FALSE(m_Hud->FoodSelectorActif());
  EXPECT_FALSE(m_Hud->FindButton("food0")->isVisible());
}

TEST_F(SelectorTest, SeedSelectorListsSeedsByWhatTheyGrowAndPausesTheGame) {
  AddKind(40, 11);
  AddKind(41, 2);
  // Seed 40 grows into 41, so its slot holds 40 but shows the picture item_icon_41.
  m_Game->ObjectKinds[40]->Plant = 41;
  m_Record->Inventory[40] = 2;
  m_Hud->ShowSeedSelector();
  EXPECT_TRUE(m_Hud->SeedSelectorOpen());
  EXPECT_EQ(m_Game->m_Paused, 1);
  EXPECT_EQ(m_Hud->m_SeedSlots[0], 40);
  EXPECT_EQ(m_Hud->m_SeedSlots[1], -1);
  EXPECT_STREQ(m_Hud->FindButton("seed0")->GetImageName(), "item_icon_41");
  m_Hud->CloseSeedSelector();
  EXPECT_EQ(m_Game->m_Paused, 0);
  EXPECT_FALSE(m_Hud->SeedSelectorOpen());
}

TEST_F(SelectorTest, HoldingTheFoodButtonOpensTheSelectorATapEats) {
  AddKind(5, 2, 3);
  m_Record->Inventory[5] = 2;
  m_Record->InterfaceItem = 5;
  // Puts the chosen food on the button; TouchFoodButton would otherwise press the empty picture.
  m_Hud->ShowItems();

  // The limit is compared with the time gathered before the current frame: 0 and 0.1 s on the
  // first two calls, 0.2 s on the third, which opens the selector.
  EXPECT_TRUE(TouchFoodButton(true, 0.1f));
  EXPECT_TRUE(TouchFoodButton(true, 0.1f));
  EXPECT_FALSE(m_Hud->FoodSelectorActif()) << "0.2 s not yet reached before this frame";
  EXPECT_TRUE(TouchFoodButton(true, 0.1f));
  EXPECT_TRUE(m_Hud->FoodSelectorActif());
  TouchFoodButton(false, 0);
  EXPECT_EQ(m_Record->Hp, 4) << "no eating while the selector is open";
  EXPECT_FLOAT_EQ(m_Hud->m_FoodHoldTime, 0);

  m_Hud->CloseFoodSelector();
  // Held for only 0.1 s, so the release eats: health goes from 4 to 7, the count from 2 to 1, and
  // the pause before the next bite starts at 4.
  EXPECT_TRUE(TouchFoodButton(true, 0.1f));
  EXPECT_TRUE(TouchFoodButton(false, 0));
  EXPECT_EQ(m_Record->Hp, 7);
  EXPECT_EQ(m_Record->Inventory[5], 1);
  EXPECT_FLOAT_EQ(m_Hud->m_EatCooldown, 4);
}

// The food and action buttons are their whole round rings: a tap on the ring beside the
// small icon (the empty food picture, the hand) acts, a tap in the corner of the ring's
// box (outside the disc) does not.
TEST_F(SelectorTest, TheRingsAroundTheFoodAndActionButtonsAnswerForThem) {
  m_Record->InterfaceItem = -1;
  m_Record->ActionItem = -1;
  m_Hud->ShowItems();
  // Sets up the frame in which a finger lifts without having moved. Clearing g_TouchProcessed
  // first makes the flag tell about this tap alone.
  auto tap = [](float x, float y) {
    g_TouchProcessed = false;
    g_Input->TouchX[0] = static_cast<int>(x);
    g_Input->TouchY[0] = static_cast<int>(y);
    g_Input->TouchDown[0] = false;
    g_Input->PrevTouchDown[0] = true;
    g_Input->TouchMoved[0] = false;
  };
  const struct {
    const char* ring;
    const char* button;
  } rings[] = {{"food_button_ring", "emptyfood"}, {"action_button_ring", "action_buttonItem"}};
  for (const auto& r : rings) {
    const c_InterfaceTouch* ring = m_Hud->FindButton(r.ring);
    const c_InterfaceTouch* button = m_Hud->FindButton(r.button);
    ASSERT_NE(ring, nullptr) << r.ring;
    ASSERT_NE(button, nullptr) << r.button;
    ASSERT_TRUE(button->isVisible()) << r.button;
    const engine::Rect box = ring->getBoundingBox();
    const float radius = box.size.width / 2;
    ASSERT_GE(radius, 40) << r.ring << " is drawn about 96 pixels wide";
    // Left of the centre by 0.85 of the radius: inside the disc but beside the icon, which the
    // assertion below confirms.
    const float onRingX = box.getMidX() - 0.85f * radius, onRingY = box.getMidY();
    ASSERT_FALSE(button->getBoundingBox().containsPoint(engine::Vec2(onRingX, onRingY)))
        << "the point lies beside the icon";

    // 0.8 of the radius both ways is about 1.13 radii from the centre, so the point is in the
    // square box but outside the disc.
    tap(box.getMidX() + 0.8f * radius, box.getMidY() + 0.8f * radius);
    m_Hud->update(1.0f / 60);
    EXPECT_FALSE(g_TouchProcessed) << r.ring << ": the corner of its box is not the ring";
    tap(onRingX, onRingY);
    m_Hud->update(1.0f / 60);
    EXPECT_TRUE(g_TouchProcessed) << r.ring << ": the ring answers";
  }
}

// The selectors in the running program: the keys reach them through the real input and
// the gameplay scene's frame.
class SelectorInGameTest : public qm_test::WorldStartUpTest {
 protected:
  void Begin() {
    Start(1280, 720);
    // A player past the movement choice and the opening.
    g_UserData->FirstLaunch = 1;
    g_UserData->IntroCompleted = 1;
    Frames(30);  // past the fade into the world
    ASSERT_EQ(g_SceneManager->GetMenuCount(), 0) << g_SceneManager->GetTopScene()->getName();
    ASSERT_NE(g_Game->m_HUD, nullptr);
    // Given after Start, which creates the program and its record. The tests rely on foods 9 and
    // 50 filling the first two food slots.
    for (int seed : {65, 67, 71}) g_UserData->Inventory[seed] = 2;
    for (int food : {9, 50}) g_UserData->Inventory[food] = 3;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_Root->update(1.0f / 60);
  }
  // A key pressed and let go, then a frame.
  void Key(engine::KeyCode key) {
    // Press and release both arrive before the frame runs, so the input has to keep a press that
    // is already over.
    g_Input->OnKeyPressed(key);
    g_Input->OnKeyReleased(key);
    Frames(1);
  }
  c_MainInterface* Hud() const { return g_Game->m_HUD; }
  bool Highlighted(const char* name) const { return Hud()->FindButton(name)->isVisible(); }
};

// With no selector open, Back could end the program, so the last check makes sure that neither
// press got that far.
TEST_F(SelectorInGameTest, BackClosesEitherSelectorInsteadOfEndingTheGame) {
  Begin();
  Hud()->ShowSeedSelector();
  ASSERT_EQ(g_Game->m_Paused, 1);
  Key(engine::KeyCode::BACK);
  EXPECT_FALSE(Hud()->SeedSelectorOpen());
  EXPECT_EQ(g_Game->m_Paused, 0) << "the world runs again";
  Hud()->ShowFoodSelector();
  Key(engine::KeyCode::BACK);
  EXPECT_FALSE(Hud()->FoodSelectorActif());
  EXPECT_FALSE(engine::Director::getInstance()->isEnding());
}

TEST_F(SelectorInGameTest, ArrowsMoveInTheSelectorsAndEnterChooses) {
  Begin();
  Hud()->ShowSeedSelector();
  EXPECT_TRUE(Highlighted("seedselector0"));
  Key(engine::KeyCode::RIGHT_ARROW);
  EXPECT_TRUE(Highlighted("seedselector1"));
  EXPECT_FALSE(Highlighted("seedselector0"));
  // Down leads from slot 1 to slot 4, so a row has three slots; left and up then pass slot 3 and
  // return to 0.
  Key(engine::KeyCode::DOWN_ARROW);
  EXPECT_TRUE(Highlighted("seedselector4"));
  Key(engine::KeyCode::LEFT_ARROW);
  Key(engine::KeyCode::UP_ARROW);
  EXPECT_TRUE(Highlighted("seedselector0"));
  Key(engine::KeyCode::BACK);

  Hud()->ShowFoodSelector();
  ASSERT_EQ(Hud()->m_FoodSlots[0], 9);
  ASSERT_EQ(Hud()->m_FoodSlots[1], 50);
  const int column = g_Player->GridX, row = g_Player->GridY;
  Key(engine::KeyCode::RIGHT_ARROW);  // the first key shows where the keys are
  EXPECT_TRUE(Highlighted("foodselector0"));
  Key(engine::KeyCode::RIGHT_ARROW);
  EXPECT_TRUE(Highlighted("foodselector1"));
  // A third of a second, enough for a step to show if an arrow had also reached the player.
  Frames(20);
  EXPECT_EQ(g_Player->GridX, column) << "the arrows moved in the grid, not the player";
  EXPECT_EQ(g_Player->GridY, row);
  // Remembered before Enter, which should choose slot 1, food 50, and leave the action item as it
  // was.
  const int item = g_UserData->ActionItem;
  Key(engine::KeyCode::ENTER);
  EXPECT_FALSE(Hud()->FoodSelectorActif());
  EXPECT_EQ(g_UserData->InterfaceItem, 50);
  Frames(2);
  EXPECT_EQ(g_UserData->ActionItem, item);
  EXPECT_FALSE(Hud()->SeedSelectorOpen()) << "the Enter that chose pressed nothing else";
}

// A menu opened and closed over the open seed selector: the world stays still until the
// selector closes.
TEST_F(SelectorInGameTest, AMenuClosingOverTheSeedSelectorLeavesTheWorldStill) {
  Begin();
  Hud()->ShowSeedSelector();
  g_SceneManager->PushMenu("menu", 0, true);
  // Opening and closing a menu each get two frames to take effect before the count is read.
  Frames(2);
  ASSERT_EQ(g_SceneManager->GetMenuCount(), 1);
  g_SceneManager->PopMenu(false);
  Frames(2);
  ASSERT_EQ(g_SceneManager->GetMenuCount(), 0);
  ASSERT_TRUE(Hud()->SeedSelectorOpen());
  EXPECT_EQ(g_Game->m_Paused, 1);
  EXPECT_FALSE(g_Game->m_Map->IsActive());
  // Compared exactly afterwards: over half a second of frames a standing clock adds nothing, so no
  // tolerance is needed.
  const float clock = g_Game->Clock;
  Frames(30);
  EXPECT_EQ(g_Game->Clock, clock) << "the clock stands";
  // Closing the selector is what lets the world go on, so the pause and the map are checked
  // together.
  Key(engine::KeyCode::BACK);
  EXPECT_EQ(g_Game->m_Paused, 0);
  EXPECT_TRUE(g_Game->m_Map->IsActive());
}

}  // namespace
