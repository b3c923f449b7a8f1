/*
 * Drives c_Input by hand and checks taps, drags, flicks, the two touch slots, the keys, and how a
 * menu shares a slot with the game. A test plays a frame by calling the touch or key callbacks and
 * then Update, after which the deltas hold the movement since the previous frame. Most tests call
 * the callbacks directly; one sends events through the engine's dispatcher, and the last adds a
 * scene manager with a menu that reads the global g_Input.
 */
#include "app/Input.h"

#include <gtest/gtest.h>

#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "tests/app/AppTestSupport.h"

namespace {

class InputTest : public apptest::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    m_Root = new c_Scene("root");
    m_Root->setContentSize(engine::Size(1280, 720));
    m_Input = new c_Input(m_Root);
    // The scaling is a global that one test changes, so it is set to 1 both before and after each
    // test.
    g_GlobalScaling = 1;
  }
  void TearDown() override {
    // The input was built on the root, so it goes while the root still exists; the engine shuts
    // down last.
    delete m_Input;
    m_Root->release();
    g_GlobalScaling = 1;
    HeadlessTest::TearDown();
  }
  c_Scene* m_Root = nullptr;
  c_Input* m_Input = nullptr;
};

TEST_F(InputTest, ATapMovesLessThanTenScaledPixels) {
  // The limit grows with the scaling. At 1, a move of 10 is still a tap and 11 is a drag; at 2, 18
  // is a tap and 22 a drag; at 4, 36 is a tap and 44 a drag.
  const struct {
    int scaling;
    int distance;
    bool tap;
  } cases[] = {{1, 9, true}, {1, 10, true}, {1, 11, false}, {2, 18, true},
               {2, 22, false}, {4, 36, true}, {4, 44, false}};
  for (const auto& c : cases) {
    g_GlobalScaling = c.scaling;
    m_Input->Init();
    ASSERT_TRUE(m_Input->OnTouchBegan(0, 100, 100));
    m_Input->Update();
    m_Input->OnTouchMoved(0, 100, 100 - static_cast<float>(c.distance));
    m_Input->Update();
    m_Input->OnTouchEnded(0, 100, 100 - static_cast<float>(c.distance));
    EXPECT_EQ(m_Input->IsTap(0), c.tap) << c.scaling << " x " << c.distance;
    EXPECT_EQ(m_Input->TouchMoved[0], !c.tap);
  }
}

TEST_F(InputTest, AFlickKeepsMovingAndSlowsByTwoEachFrame) {
  m_Input->OnTouchBegan(0, 200, 300);
  m_Input->Update();
  // This slower first move shows that the flick takes its speed from the last frame, 212 - 203 =
  // 9, and not from the whole path of 12.
  m_Input->OnTouchMoved(0, 203, 300);
  m_Input->Update();
  m_Input->OnTouchMoved(0, 212, 291);
  m_Input->Update();
  EXPECT_EQ(m_Input->DeltaX[0], 9);
  EXPECT_EQ(m_Input->DeltaY[0], 9);  // moving down the screen reads positive
  m_Input->OnTouchEnded(0, 212, 291);
  // From 9 the speed falls by 2 per Update and stops at 0 instead of passing from 1 to -1.
  const int expected[] = {7, 5, 3, 1, 0};
  for (int value : expected) {
    // Checked before each Update, so the last pass sees the flag still set at speed 1. The Update
    // that brings the speed to 0 also clears it.
    EXPECT_TRUE(m_Input->TouchMoved[0]);  // still a drag while the flick runs
    m_Input->Update();
    EXPECT_EQ(m_Input->DeltaX[0], value);
    EXPECT_EQ(m_Input->DeltaY[0], value);
  }
  EXPECT_FALSE(m_Input->TouchMoved[0]);

  m_Input->OnTouchBegan(1, 200, 300);
  m_Input->Update();
  m_Input->OnTouchMoved(1, 194, 300);
  m_Input->Update();
  m_Input->OnTouchEnded(1, 194, 300);
  // A negative speed shrinks towards 0 in the same way: 194 - 200 = -6, then -4, -2, 0.
  const int backwards[] = {-4, -2, 0};
  for (int value : backwards) {
    m_Input->Update();
    EXPECT_EQ(m_Input->DeltaX[1], value);
  }
}

TEST_F(InputTest, OnlyTheFirstTwoFingersAreTracked) {
  ASSERT_TRUE(m_Input->OnTouchBegan(1, 50, 60));
  // Slots are 0 and 1, and finger 1 may be down without finger 0. A third finger is refused, and
  // its later move and end must change neither slot.
  EXPECT_FALSE(m_Input->OnTouchBegan(2, 500, 600));
  m_Input->OnTouchMoved(2, 700, 700);
  m_Input->OnTouchEnded(2, 700, 700);
  EXPECT_TRUE(m_Input->TouchDown[1]);
  EXPECT_EQ(m_Input->TouchX[1], 50);
  EXPECT_FALSE(m_Input->TouchDown[0]);
  EXPECT_EQ(m_Input->TouchX[0], 0);
}

TEST_F(InputTest, TouchesOutsideTheScreenAreNotTaken) {
  // The screen is 1280 x 720, so x = 1300 lies outside it, and the refused touch must leave the
  // slot up.
  EXPECT_FALSE(m_Input->OnTouchBegan(0, 1300, 100));
  EXPECT_FALSE(m_Input->TouchDown[0]);
  EXPECT_TRUE(m_Input->OnTouchBegan(0, 1280, 720));  // edges included
}

TEST_F(InputTest, EngineEventsReachTheSlots) {
  engine::Director::getInstance()->runWithScene(nullptr);
  engine::EventDispatcher* events = engine::EventDispatcher::getInstance();
  // The listeners are bound to the root: it must be the running scene to hear them.
  engine::Scene* running = engine::Scene::create();
  running->addChild(m_Root);
  engine::Director::getInstance()->runWithScene(running);
  events->dispatchTouchBegan(0, engine::Vec2(30, 40));
  // One pixel of movement on each axis is still a tap, and the slot then holds the place of the
  // lift, not of the start.
  events->dispatchTouchEnded(0, engine::Vec2(31, 41));
  EXPECT_TRUE(m_Input->IsTap(0));
  EXPECT_EQ(m_Input->TouchX[0], 31);
  events->dispatchTouchBegan(0, engine::Vec2(30, 40));
  // Lifts the finger without an end event from the dispatcher.
  m_Input->ForceTouchEnd();
  EXPECT_FALSE(m_Input->TouchDown[0]);
  // The root leaves the running scene before TearDown releases the fixture's own reference to it.
  running->removeChild(m_Root, false);
}

TEST_F(InputTest, ResetMakesAHeldFingerNoRelease) {
  m_Input->OnTouchBegan(0, 10, 10);
  m_Input->OnTouchEnded(0, 10, 10);
  ASSERT_TRUE(m_Input->IsTap(0));
  // Reset uses up the tap, so whoever asks next no longer sees it.
  m_Input->Reset(0);
  EXPECT_FALSE(m_Input->IsTap(0));
  m_Input->Reset(7);  // not a slot: nothing happens
}

TEST_F(InputTest, KeysGiveAHeldDirectionAndAnActionPress) {
  // The arrow and letter keys give the same directions. Up is -1 and down is 1, the same sense as
  // DeltaY, which is positive down the screen.
  const struct {
    engine::KeyCode key;
    int x, y;
  } cases[] = {{engine::KeyCode::LEFT_ARROW, -1, 0}, {engine::KeyCode::A, -1, 0}, {engine::KeyCode::RIGHT_ARROW, 1, 0},
               {engine::KeyCode::D, 1, 0},           {engine::KeyCode::UP_ARROW, 0, -1}, {engine::KeyCode::W, 0, -1},
               {engine::KeyCode::DOWN_ARROW, 0, 1},  {engine::KeyCode::S, 0, 1}};
  for (const auto& c : cases) {
    m_Input->OnKeyPressed(c.key);
    EXPECT_EQ(m_Input->KeyDirectionX(), c.x);
    EXPECT_EQ(m_Input->KeyDirectionY(), c.y);
    m_Input->OnKeyReleased(c.key);
    EXPECT_EQ(m_Input->KeyDirectionX(), 0);
    EXPECT_EQ(m_Input->KeyDirectionY(), 0);
  }
  m_Input->OnKeyPressed(engine::KeyCode::LEFT_ARROW);
  m_Input->OnKeyPressed(engine::KeyCode::RIGHT_ARROW);
  EXPECT_EQ(m_Input->KeyDirectionX(), 0);  // both held cancel out

  m_Input->OnKeyPressed(engine::KeyCode::SPACE);
  // Reading the press takes it, so the second call gets false although the key was never released.
  EXPECT_TRUE(m_Input->ConsumeActionKey());
  EXPECT_FALSE(m_Input->ConsumeActionKey());
  m_Input->OnKeyPressed(engine::KeyCode::ENTER);
  m_Input->Update();  // unread by the end of the frame: gone
  EXPECT_FALSE(m_Input->ConsumeActionKey());
}

TEST_F(InputTest, TheBackKeyEndsTheProgram) {
  EXPECT_FALSE(engine::Director::getInstance()->isEnding());
  // The press alone does nothing; the release is what ends the program.
  m_Input->OnKeyPressed(engine::KeyCode::BACK);
  EXPECT_FALSE(engine::Director::getInstance()->isEnding());
  m_Input->OnKeyReleased(engine::KeyCode::BACK);
  EXPECT_TRUE(engine::Director::getInstance()->isEnding());
}

// A menu that counts the taps it sees on slot 0 and, like every interface layer,
// resets the slot after reading it.
class c_TapCountingMenu : public c_Scene {
 public:
  explicit c_TapCountingMenu(const char* name) : c_Scene(name) {}
  void update(float dt) override {
    // The tap must be read before the reset, which would wipe it. An inactive menu does neither,
    // and so leaves the slot to others.
    if (m_Active && g_Input) {
      if (g_Input->IsTap(0)) ++taps;
      g_Input->Reset(0);
    }
    c_Scene::update(dt);
  }
  int taps = 0;
};

TEST_F(InputTest, AMenuOpenedWhileAFingerIsDownDoesNotSeeItsLiftAsATap) {
  // The menu reads the input through this global. It is cleared at the end of the test because
  // TearDown deletes the object it points to.
  g_Input = m_Input;
  c_SceneManager* manager = c_SceneManager::create();
  manager->retain();
  c_TapCountingMenu* menu = nullptr;
  // The factory keeps a plain pointer for the checks below; the menu itself is autoreleased, so it
  // stays alive through the references others hold.
  manager->SetMenuFactory([&menu](const char* name, int, bool) -> c_Scene* {
    menu = new c_TapCountingMenu(name);
    menu->autorelease();
    return menu;
  });

  // The manager runs before the input's Update, so scenes see the touches of this frame before the
  // input moves on to the next.
  const auto frame = [&] {
    manager->update(1.0f / 60);
    m_Input->Update();
  };
  m_Input->OnTouchBegan(0, 100, 100);
  frame();
  manager->PushMenu("menu", 0, true);  // opened by the game while the finger rests
  frame();
  ASSERT_NE(menu, nullptr);
  // This touch began before the menu existed, so its lift must not count there. The second frame
  // afterwards makes sure that the tap is not merely late.
  m_Input->OnTouchEnded(0, 100, 100);
  frame();
  EXPECT_EQ(menu->taps, 0);
  frame();
  EXPECT_EQ(menu->taps, 0);

  // A touch that begins on the menu is a tap as usual.
  m_Input->OnTouchBegan(0, 100, 100);
  frame();
  m_Input->OnTouchEnded(0, 100, 100);
  frame();
  EXPECT_EQ(menu->taps, 1);
  manager->release();
  g_Input = nullptr;
}

}  // namespace
