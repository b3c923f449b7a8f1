// Ownership and the node tree: the autorelease pool drops a new node at the end of the
// frame unless something kept it; a parent owns its children; removing with clean-up
// stops the actions of the whole removed branch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Ref.h"

using namespace engine;

namespace {

// A node that tells when it is destroyed.
class Probe : public Node {
 public:
  static Probe* create(std::vector<std::string>* gone, const std::string& name) {
    auto* probe = new Probe(gone);
    probe->setName(name);
    probe->autorelease();
    return probe;
  }
  ~Probe() override { m_gone->push_back(getName()); }

 private:
  explicit Probe(std::vector<std::string>* gone) : m_gone(gone) {}
  std::vector<std::string>* m_gone;
};

class NodeTest : public ::testing::Test {
 protected:
  void TearDown() override { AutoreleasePool::getInstance()->clear(); }
  static void EndFrame() { AutoreleasePool::getInstance()->clear(); }
  std::vector<std::string> gone;
};

std::vector<std::string> ChildNames(const Node* parent) {
  std::vector<std::string> names;
  for (const Node* child : parent->getChildren()) names.push_back(child->getName());
  return names;
}

TEST_F(NodeTest, TheFramesPoolFreesWhatNobodyKept) {
  Probe* loose = Probe::create(&gone, "loose");
  Probe* kept = Probe::create(&gone, "kept");
  kept->retain();
  Probe* parent = Probe::create(&gone, "parent");
  parent->retain();
  parent->addChild(Probe::create(&gone, "child"));
  EXPECT_TRUE(AutoreleasePool::getInstance()->contains(loose));
  Director::getInstance()->drawFrame(0.016f);  // every frame ends by draining the pool
  EXPECT_EQ(gone, (std::vector<std::string>{"loose"}));
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->release();
  parent->release();  // takes its child with it
  EXPECT_EQ(gone, (std::vector<std::string>{"loose", "kept", "parent", "child"}));
}

TEST_F(NodeTest, RemovingWithCleanupStopsTheActionsOfTheWholeBranch) {
  Node* root = Node::create();
  Node* branch = Node::create();
  Node* leaf = Node::create();
  root->addChild(branch);
  branch->addChild(leaf);
  branch->retain();  // kept alive after removal, so that its actions can be counted
  branch->runAction(MoveBy::create(1, Vec2(1, 0)));
  leaf->runAction(MoveBy::create(1, Vec2(1, 0)));

  root->removeChild(branch, true);
  EXPECT_EQ(branch->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(leaf->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(branch->getParent(), nullptr);

  // Without clean-up the actions keep running (the node is being moved elsewhere).
  root->addChild(branch);
  branch->runAction(MoveBy::create(1, Vec2(1, 0)));
  root->removeChild(branch, false);
  EXPECT_EQ(branch->getNumberOfRunningActions(), 1u);
  branch->stopAllActions();
  branch->release();
  EndFrame();
}

TEST_F(NodeTest, ANodeDestroyedWithRunningActionsLeavesNothingToStep) {
  Probe* doomed = Probe::create(&gone, "doomed");
  doomed->runAction(RepeatForever::create(MoveBy::create(1, Vec2(1, 0))));
  EndFrame();
  ASSERT_EQ(gone, (std::vector<std::string>{"doomed"}));
  ActionManager::getInstance()->update(0.1f);  // must not touch the freed node
}

TEST_F(NodeTest, ChildrenKeepTheOrderTheyWereAddedAndInsertedIn) {
  Node* root = Node::create();
  for (const char* name : {"a", "b", "c"}) root->addChild(Node::create(), 0, name);
  Node* first = Node::create();
  first->setName("first");
  root->insertChild(first, 0);
  Node* middle = Node::create();
  middle->setName("middle");
  root->insertChild(middle, 2);
  Node* last = Node::create();
  last->setName("last");
  root->insertChild(last, 99);  // past the end: appended
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"first", "a", "middle", "b", "c", "last"}));
  // Z order changes drawing, never the list.
  root->getChildByName("c")->setLocalZOrder(-5);
  EXPECT_EQ(ChildNames(root).back(), "last");
}

TEST_F(NodeTest, FindingAndRemovingChildren) {
  Node* root = Node::create();
  root->retain();
  Probe* a = Probe::create(&gone, "a");
  root->addChild(a);
  root->addChild(Probe::create(&gone, "b"));
  root->addChild(Probe::create(&gone, "b"));  // names need not be unique: the first is found
  EndFrame();

  EXPECT_EQ(root->getChildByName("a"), a);
  EXPECT_EQ(a->getParent(), root);
  EXPECT_EQ(root->getChildByName("missing"), nullptr);
  EXPECT_EQ(root->getChildByName("b"), root->getChildren()[1]);

  root->removeChildByName("b");
  EXPECT_EQ(gone, (std::vector<std::string>{"b"}));
  EXPECT_EQ(root->getChildrenCount(), 2u);
  root->removeChildByName("missing");  // nothing happens
  root->removeAllChildren();
  EXPECT_EQ(root->getChildrenCount(), 0u);
  EXPECT_EQ(gone, (std::vector<std::string>{"b", "a", "b"}));
  root->release();
}

TEST_F(NodeTest, ANodeHasOneParentAtATime) {
  Node* first = Node::create();
  Node* second = Node::create();
  Node* child = Node::create();
  first->addChild(child);
  second->addChild(child);  // refused: it would be owned twice
  EXPECT_EQ(child->getParent(), first);
  EXPECT_EQ(second->getChildrenCount(), 0u);
  child->removeFromParent();
  EXPECT_EQ(child->getParent(), nullptr);
  first->addChild(first);  // a node is not its own child
  EXPECT_EQ(first->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ANodeIsNeverAddedBelowItself) {
  // A loop in the tree would be drawn for ever and keep its nodes alive for ever.
  Probe* top = Probe::create(&gone, "top");
  Node* middle = Node::create();
  Node* bottom = Node::create();
  top->addChild(middle);
  middle->addChild(bottom);
  bottom->addChild(top);
  EXPECT_EQ(top->getParent(), nullptr);
  EXPECT_EQ(bottom->getChildrenCount(), 0u);
  Node* stranger = Node::create();
  bottom->addChild(stranger);
  bottom->replaceChildAt(0, top);
  EXPECT_EQ(top->getParent(), nullptr);
  EXPECT_EQ(bottom->getChildren()[0], stranger);
  EndFrame();
  EXPECT_EQ(gone, std::vector<std::string>{"top"});
}

TEST_F(NodeTest, PauseHoldsOnlyThatNodesActions) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  parent->runAction(MoveBy::create(1, Vec2(10, 0)));
  child->runAction(MoveBy::create(1, Vec2(10, 0)));
  parent->pause();
  ActionManager::getInstance()->update(0.5f);
  EXPECT_FLOAT_EQ(parent->getPosition().x, 0);
  EXPECT_FLOAT_EQ(child->getPosition().x, 5);
  parent->resume();
  ActionManager::getInstance()->update(0.5f);
  EXPECT_FLOAT_EQ(parent->getPosition().x, 5);
  parent->cleanup();
}

}  // namespace
