// Actions advance by exactly the frame time they are given: leftover time carries from
// one action of a sequence into the next and across the rounds of a repeat.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/Ref.h"

using namespace engine;

namespace {

// The action manager is shared by the whole process, so a test has to leave no action behind for
// the next one to step.
class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node = Node::create();
    // create leaves the node to the autorelease pool; this reference keeps it for the whole test
    // even if the pool is cleared.
    node->retain();
  }
  void TearDown() override {
    // Actions are stopped while the node still exists, then the test's reference is dropped, and
    // the pool comes last to free what was only waiting there.
    node->stopAllActions();
    node->release();
    AutoreleasePool::getInstance()->clear();
  }
  // Steps the manager directly, so a test decides the exact length of a frame and needs no
  // director or window.
  static void Frame(float dt) { ActionManager::getInstance()->update(dt); }

  Node* node = nullptr;
};

// One action checked alone. prepare sets the start value before make builds the action, since the
// cases share a node and would otherwise start from the previous case's end.
struct SingleCase {
  const char* name;
  std::function<void(Node*)> prepare;
  std::function<FiniteTimeAction*()> make;
  std::function<float(const Node*)> read;
  // Frame lengths in seconds. expected needs as many entries, because the loop reads both with the
  // same index.
  std::vector<float> steps;
  std::vector<float> expected;  // the value read after each step
};

// Relative actions build on the start value: ScaleBy 2 from 3 passes 4.5 and ends at 6. Opacity is
// rounded, so half of 255 reads 128. A step past the end does not overshoot: FadeTo gets 4 seconds
// for its 2 and stops at 100.
TEST_F(ActionTest, SingleActionsReachTheirValueAtTheirDuration) {
  const SingleCase cases[] = {
      {"MoveTo x", [](Node* n) { n->setPosition(0, 0); }, [] { return MoveTo::create(1, Vec2(100, 50)); },
       [](const Node* n) { return n->getPosition().x; }, {0.25f, 0.25f, 0.5f, 0.5f}, {25, 50, 100, 100}},
      {"MoveTo y", [](Node* n) { n->setPosition(0, 0); }, [] { return MoveTo::create(1, Vec2(100, 50)); },
       [](const Node* n) { return n->getPosition().y; }, {0.5f, 0.5f}, {25, 50}},
      {"MoveBy from 10", [](Node* n) { n->setPosition(10, 0); }, [] { return MoveBy::create(1, Vec2(100, 0)); },
       [](const Node* n) { return n->getPosition().x; }, {0.5f, 0.5f, 0.5f}, {60, 110, 110}},
      {"FadeIn from 0", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.5f); },
       [](const Node* n) { return static_cast<float>(n->getOpacity()); }, {0.25f, 0.25f}, {128, 255}},
      {"FadeOut from 255", [](Node* n) { n->setOpacity(255); }, [] { return FadeOut::create(2); },
       [](const Node* n) { return static_cast<float>(n->getOpacity()); }, {1, 1}, {128, 0}},
      {"FadeTo 100 from 200", [](Node* n) { n->setOpacity(200); }, [] { return FadeTo::create(2, 100); },
       [](const Node* n) { return static_cast<float>(n->getOpacity()); }, {1, 3}, {150, 100}},
      {"ScaleTo 3", [](Node* n) { n->setScale(1); }, [] { return ScaleTo::create(1, 3); },
       [](const Node* n) { return n->getScaleX(); }, {0.5f, 0.5f}, {2, 3}},
      {"ScaleBy 2 from 3", [](Node* n) { n->setScale(3); }, [] { return ScaleBy::create(1, 2); },
       [](const Node* n) { return n->getScaleY(); }, {0.5f, 0.5f}, {4.5f, 6}},
      {"RotateBy 90 from 10", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(1, 90); },
       [](const Node* n) { return n->getRotation(); }, {0.5f, 0.5f}, {55, 100}},
      {"zero duration MoveTo", [](Node* n) { n->setPosition(0, 0); }, [] { return MoveTo::create(0, Vec2(7, 0)); },
       [](const Node* n) { return n->getPosition().x; }, {0.016f}, {7}},
  };
  for (const SingleCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare(node);
    node->runAction(c.make());
    for (size_t i = 0; i < c.steps.size(); ++i) {
      Frame(c.steps[i]);
      EXPECT_FLOAT_EQ(c.read(node), c.expected[i]) << "after step " << i;
    }
    // This covers the zero duration as well: that action reaches its target and is gone after a
    // single short frame.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "a finished action is removed";
  }
}

// MoveBy has to add its share of each frame to wherever the node is, not place it from a
// remembered start. So x becomes 50 + 1000 + 50 = 1100, and y is at 50 after half of its two
// seconds.
TEST_F(ActionTest, TwoMoveBysOnOneNodeAddUp) {
  node->setPosition(0, 0);
  node->runAction(MoveBy::create(1, Vec2(100, 0)));
  node->runAction(MoveBy::create(2, Vec2(0, 100)));
  Frame(0.5f);
  node->setPosition(node->getPosition().x + 1000, node->getPosition().y);  // someone else moves it too
  Frame(0.5f);
  EXPECT_FLOAT_EQ(node->getPosition().x, 1100);
  EXPECT_FLOAT_EQ(node->getPosition().y, 50);
}

TEST_F(ActionTest, SequenceCarriesLeftoverTimeIntoTheNextAction) {
  node->setPosition(0, 0);
  // In the 1.5 second frame the first move uses 1 second and passes on 0.5, which takes the second
  // move to 50.
  node->runAction(Sequence::create(MoveBy::create(1, Vec2(100, 0)), MoveBy::create(1, Vec2(0, 100))));
  Frame(1.5f);  // the first move ends half-way through this frame; the second gets the rest
  EXPECT_FLOAT_EQ(node->getPosition().x, 100);
  EXPECT_FLOAT_EQ(node->getPosition().y, 50);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(node->getPosition().y, 100);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallbacksOfASequenceRunOnceInTheFrameTheirTurnComes) {
  std::vector<std::string> log;
  int frame = 0;
  // The frame number is captured by reference, so the log holds the frame in which the callback
  // ran, not the one in which it was built.
  auto mark = [&](const char* what) { return CallFunc::create([&log, &frame, what] { log.push_back(what + std::to_string(frame)); }); };
  node->runAction(Sequence::create(mark("a"), DelayTime::create(0.5f), mark("b"), DelayTime::create(0.5f), mark("c")));
  // At 0.25 seconds a frame, the delays end with frames 2 and 4. Frames 5 and 6 would reveal a
  // callback that ran twice.
  for (frame = 1; frame <= 6; ++frame) Frame(0.25f);
  // "b" comes in the frame that ends the first delay exactly, not one frame late.
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b2", "c4"}));
}

TEST_F(ActionTest, OneLongFrameRunsAWholeSequenceOfCallbacksInOrder) {
  std::vector<int> order;
  auto push = [&](int v) { return CallFunc::create([&order, v] { order.push_back(v); }); };
  node->runAction(Sequence::create(push(1), DelayTime::create(0.1f), push(2), DelayTime::create(0.1f), push(3)));
  // The delays need 0.2 seconds in total, so this one frame has to pass through all five actions.
  Frame(5);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ActionTest, RepeatRestartsItsActionWithTheLeftoverTime) {
  node->setPosition(0, 0);
  node->runAction(Repeat::create(MoveBy::create(1, Vec2(10, 0)), 3));
  // The speed is 10 a second, so a frame adds 7.5. The second frame crosses from round one into
  // round two and must still reach 15. The fifth comes after the three rounds and adds nothing.
  const float expected[] = {7.5f, 15, 22.5f, 30, 30};
  for (float x : expected) {
    Frame(0.75f);
    EXPECT_FLOAT_EQ(node->getPosition().x, x);
  }
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatRunsEveryRoundDueInOneFrame) {
  int calls = 0;
  node->runAction(
      Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&calls] { ++calls; })), 5));
  // Two rounds of 0.1 seconds fit into 0.25. The remaining 0.05 stays with the third round, and
  // the long frame that follows stops at the limit of five.
  Frame(0.25f);
  EXPECT_EQ(calls, 2);
  Frame(10);
  EXPECT_EQ(calls, 5);
  Frame(10);
  EXPECT_EQ(calls, 5);
}

TEST_F(ActionTest, RepeatForeverWalksBackAndForthCarryingLeftoverTime) {
  node->setPosition(0, 0);
  node->runAction(RepeatForever::create(
      Sequence::create(MoveBy::create(1, Vec2(100, 0)), MoveBy::create(1, Vec2(-100, 0)))));
  // A round lasts 2 seconds. At 2.25 seconds the node is 0.25 into its second round and stands at
  // 25; at 3.75 seconds it is on the way back, again at 25.
  const float expected[] = {75, 50, 25, 100, 25};  // at 0.75 s, 1.5 s, 2.25 s, 3 s, 3.75 s
  for (float x : expected) {
    Frame(0.75f);
    // Compared with a tolerance because the position is the sum of many small moves and gathers
    // rounding error.
    EXPECT_NEAR(node->getPosition().x, x, 1e-3f);
  }
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// An instant action uses up no time, so repeating until the frame's time is spent would not end.
// One round a frame is the rule that prevents this.
TEST_F(ActionTest, RepeatForeverOfAnInstantActionRunsOncePerFrame) {
  int calls = 0;
  node->runAction(RepeatForever::create(CallFunc::create([&calls] { ++calls; })));
  Frame(0.016f);
  Frame(0.016f);
  EXPECT_EQ(calls, 2);
}

// Removing a node here drops its last reference in the middle of the manager's step. The step has
// to survive that, skip the rest of the child's sequence and pass over the sibling.
TEST_F(ActionTest, ACallbackThatRemovesItsOwnNodeEndsTheStepSafely) {
  Node* parent = Node::create();
  parent->retain();
  Node* child = Node::create();
  Node* sibling = Node::create();
  parent->addChild(child);
  parent->addChild(sibling);
  AutoreleasePool::getInstance()->clear();  // the parent's references are now the only ones

  // The sibling is removed by the child's first action, before its own turn in the step.
  child->runAction(CallFunc::create([sibling] { sibling->removeFromParent(); }));
  // The flags live in the test and not in the nodes, which may be gone when the checks run.
  bool movedAfterRemoval = false;
  child->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([child] { child->removeFromParent(); }),
                                    CallFunc::create([&movedAfterRemoval] { movedAfterRemoval = true; })));
  bool siblingStepped = false;
  sibling->runAction(CallFunc::create([&siblingStepped] { siblingStepped = true; }));

  // Longer than the 0.1 second delay, so the removal and the callback after it would both fall
  // into this frame.
  Frame(0.2f);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_FALSE(movedAfterRemoval);
  EXPECT_FALSE(siblingStepped);
  Frame(0.2f);  // nothing of the removed nodes is left to step
  parent->release();
}

TEST_F(ActionTest, ACallbackThatStopsItsSequenceStopsWhatFollows) {
  node->setPosition(0, 0);
  Node* target = node;
  // The callback takes no time, so without the stop the move would get the full half second of
  // this very frame.
  node->runAction(Sequence::create(CallFunc::create([target] { target->stopAllActions(); }),
                                   MoveBy::create(1, Vec2(100, 0))));
  Frame(0.5f);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(node->getPosition().x, 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ASequenceRestartedByItsOwnCallbackStartsAfresh) {
  node->setPosition(0, 0);
  Node* target = node;
  bool restarted = false;
  // Declared ahead of its creation because the callback inside the sequence refers to the sequence
  // itself.
  Sequence* walk = nullptr;
  walk = Sequence::create(CallFunc::create([target, &walk, &restarted] {
                            // The restarted run calls this again. Without the check it would
                            // restart in every frame and the move would never begin.
                            if (restarted) return;
                            restarted = true;
                            // Stopping has to come before running; the other way round the stop
                            // would take the new run with it.
                            target->stopAllActions();
                            target->runAction(walk);
                          }),
                          MoveBy::create(1, Vec2(100, 0)));
  node->runAction(walk);
  Frame(0.5f);  // restarted here: the rest of this frame belongs to the old run and is dropped
  EXPECT_FLOAT_EQ(node->getPosition().x, 0);
  // The callback returns at once this time, so the move gets the whole half second and reaches 50.
  Frame(0.5f);
  EXPECT_FLOAT_EQ(node->getPosition().x, 50);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(node->getPosition().x, 100);
}

// Time spent paused is not made up: two frames of half a second pass, but only the second one
// moves the node.
TEST_F(ActionTest, PausedNodesKeepTheirActionsStill) {
  node->setPosition(0, 0);
  node->runAction(MoveBy::create(1, Vec2(100, 0)));
  node->pause();
  Frame(0.5f);
  EXPECT_FLOAT_EQ(node->getPosition().x, 0);
  node->resume();
  Frame(0.5f);
  EXPECT_FLOAT_EQ(node->getPosition().x, 50);
}

TEST_F(ActionTest, TaggedActionsAreFoundAndStopped) {
  Action* move = node->runAction(MoveBy::create(1, Vec2(100, 0)));
  // The tag is set on the action already running, so the search has to look at the action's
  // present tag.
  move->setTag(7);
  node->runAction(DelayTime::create(1));
  EXPECT_EQ(node->getActionByTag(7), move);
  node->stopActionByTag(7);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
  // The untagged delay must survive the stop by tag.
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, NullsAreRefusedWithoutCrashing) {
  EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
  EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
  node->setPosition(0, 0);
  // The null entry is left out and the move after it still runs its full course.
  node->runAction(Sequence::create(std::vector<FiniteTimeAction*>{nullptr, MoveBy::create(1, Vec2(10, 0))}));
  Frame(1);
  EXPECT_FLOAT_EQ(node->getPosition().x, 10);
  EXPECT_EQ(node->runAction(nullptr), nullptr);
}

}  // namespace
