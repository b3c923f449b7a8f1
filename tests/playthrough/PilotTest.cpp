// The playthrough's input: walking keys held across frames and let go when the
// direction changes, single presses and taps lifted at the start of the next frame, all
// through an event dispatcher as the platform's input would arrive.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Pilot.h"
#include "engine/Events.h"

using engine::EventDispatcher;
using engine::InputEvent;
using engine::KeyCode;

namespace {

const KeyCode kArrows[] = {KeyCode::LEFT_ARROW, KeyCode::RIGHT_ARROW, KeyCode::UP_ARROW, KeyCode::DOWN_ARROW};

std::set<KeyCode> ArrowsDown(const EventDispatcher& d) {
  std::set<KeyCode> down;
  for (KeyCode key : kArrows) {
    if (d.isKeyDown(key)) down.insert(key);
  }
  return down;
}

class PilotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Dispatcher.setObserver([this](const InputEvent& e) { m_Events.push_back(e); });
    m_Pilot.BeginFrame(m_Dispatcher);
  }

  int Count(InputEvent::Kind kind) const {
    int n = 0;
    for (const InputEvent& e : m_Events) n += e.kind == kind;
    return n;
  }

  EventDispatcher m_Dispatcher;
  playthrough::c_Pilot m_Pilot;
  std::vector<InputEvent> m_Events;
};

TEST_F(PilotTest, WalkingHoldsTheArrowsOfTheDirectionAcrossFrames) {
  struct Step {
    int dx, dy;
    std::set<KeyCode> held;
  } steps[] = {
      {1, 0, {KeyCode::RIGHT_ARROW}},
      {1, -1, {KeyCode::RIGHT_ARROW, KeyCode::UP_ARROW}},
      {-1, 1, {KeyCode::LEFT_ARROW, KeyCode::DOWN_ARROW}},
      {0, 1, {KeyCode::DOWN_ARROW}},
      {0, 0, {}},
      {0, -1, {KeyCode::UP_ARROW}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.dx) + "," + std::to_string(s.dy));
    m_Pilot.Walk(s.dx, s.dy);
    EXPECT_EQ(ArrowsDown(m_Dispatcher), s.held);
    // A new frame lets go of nothing that walks.
    m_Pilot.BeginFrame(m_Dispatcher);
    EXPECT_EQ(ArrowsDown(m_Dispatcher), s.held);
  }
  m_Pilot.StopWalking();
  EXPECT_TRUE(ArrowsDown(m_Dispatcher).empty());
  // Every press was let go again, and none was sent twice.
  EXPECT_EQ(Count(InputEvent::Kind::KeyPressed), Count(InputEvent::Kind::KeyReleased));
  EXPECT_EQ(Count(InputEvent::Kind::KeyPressed), 5);
}

TEST_F(PilotTest, WalkingOnInTheSameDirectionSendsNoFreshPress) {
  for (int frame = 0; frame < 5; ++frame) {
    m_Pilot.Walk(-1, 0);
    m_Pilot.BeginFrame(m_Dispatcher);
  }
  EXPECT_EQ(Count(InputEvent::Kind::KeyPressed), 1);
  EXPECT_EQ(Count(InputEvent::Kind::KeyReleased), 0);
}

TEST_F(PilotTest, APressIsLetGoInTheNextFrameAndLeavesTheWalkingKeysAlone) {
  m_Pilot.Walk(1, 0);
  m_Pilot.Press(KeyCode::SPACE);
  EXPECT_TRUE(m_Dispatcher.isKeyDown(KeyCode::SPACE));
  EXPECT_FALSE(m_Pilot.Idle());
  m_Pilot.BeginFrame(m_Dispatcher);
  EXPECT_FALSE(m_Dispatcher.isKeyDown(KeyCode::SPACE));
  EXPECT_TRUE(m_Dispatcher.isKeyDown(KeyCode::RIGHT_ARROW));
  EXPECT_TRUE(m_Pilot.Idle());
}

TEST_F(PilotTest, ATapIsLiftedInTheNextFrameWhereItWasPut) {
  m_Pilot.Tap(320, 180);
  EXPECT_TRUE(m_Dispatcher.isTouchDown(0));
  // A second tap before the first is lifted is not given: the finger is still down.
  m_Pilot.Tap(10, 10);
  EXPECT_EQ(m_Pilot.Taps(), 1);
  EXPECT_FALSE(m_Pilot.Idle());
  m_Pilot.BeginFrame(m_Dispatcher);
  EXPECT_FALSE(m_Dispatcher.isTouchDown(0));
  EXPECT_TRUE(m_Pilot.Idle());
  ASSERT_EQ(m_Events.size(), 2u);
  EXPECT_EQ(m_Events[0].kind, InputEvent::Kind::TouchBegan);
  EXPECT_EQ(m_Events[1].kind, InputEvent::Kind::TouchEnded);
  for (const InputEvent& e : m_Events) {
    EXPECT_EQ(e.id, 0);
    EXPECT_FLOAT_EQ(e.location.x, 320);
    EXPECT_FLOAT_EQ(e.location.y, 180);
  }
  m_Pilot.Tap(10, 10);
  EXPECT_EQ(m_Pilot.Taps(), 2);
}

}  // namespace
