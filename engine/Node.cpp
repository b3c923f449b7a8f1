/*
 * Keeps a tree of reference-counted nodes and walks it to fill the render queue. A parent owns one
 * reference to each child while the child's m_parent is a plain back pointer, so adding or
 * removing a child pairs a retain or release with a parent update. Updates and actions are held by
 * the Director and the ActionManager, which the destructor and cleanup tell to let go. Drawing
 * starts at visit, which combines transforms and opacity on the way down and calls draw between
 * the negative and the other children.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

// True when `node` is `of` or one of its ancestors: adding it below `of` would close a loop.
bool isSelfOrAncestor(const Node* node, const Node* of) {
  for (const Node* p = of; p; p = p->getParent()) {
    if (p == node) return true;
  }
  return false;
}

}  // namespace

Node* Node::create() {
  Node* node = new Node();
  if (!node->init()) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

Node::Node() = default;

Node::~Node() {
  // Actions and the update entry refer to this node, so they go before it is destroyed.
  ActionManager::getInstance()->removeAllActionsFromTarget(this);
  if (m_updateScheduled) Director::getInstance()->unscheduleUpdate(this);
  for (Node* child : m_children) {
    // A child can outlive this node when someone else retains it, so its back pointer is cleared
    // before the release. The field is written directly, without the virtual setParent that
    // removeChild calls.
    child->m_parent = nullptr;
    child->release();
  }
  m_children.clear();
}

bool Node::init() { return true; }

// --- Tree -----------------------------------------------------------------------

void Node::addChild(Node* child) { insertChild(child, m_children.size()); }

void Node::addChild(Node* child, int localZOrder) {
  if (!child) return;
  // Set before insertion, and kept even when insertChild then refuses the child.
  child->m_localZOrder = localZOrder;
  addChild(child);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (!child) return;
  child->m_name = name;
  addChild(child, localZOrder);
}

void Node::insertChild(Node* child, size_t index) {
  if (!child || child == this) return;
  if (child->m_parent) {
    logError("node '%s' already has a parent; not added to '%s'", child->m_name.c_str(), m_name.c_str());
    return;
  }
  // With A holding B, adding A to B walks from B up to A and finds it; without this check the
  // upward walks and the recursion of visit would never end.
  if (isSelfOrAncestor(child, this)) {
    logError("node '%s' holds '%s'; it cannot be its child", child->m_name.c_str(), m_name.c_str());
    return;
  }
  child->retain();
  index = std::min(index, m_children.size());
  m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), child);
  child->setParent(this);
}

void Node::removeChild(Node* child, bool cleanup) {
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end()) return;
  // Runs while the child is still attached; the release below must come last, since it may destroy
  // the child.
  if (cleanup) child->cleanup();
  m_children.erase(it);
  child->setParent(nullptr);
  child->release();
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Detach the whole list first so that destructors running below see no half-removed tree.
  std::vector<Node*> children;
  children.swap(m_children);
  for (Node* child : children) {
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    child->release();
  }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::replaceChildAt(size_t index, Node* replacement) {
  if (index >= m_children.size() || !replacement) return;
  Node* old = m_children[index];
  // Replacing a node by itself is a silent no-op; further down it would be reported as already
  // having a parent.
  if (old == replacement) return;
  if (replacement->m_parent) {
    logError("node '%s' already has a parent; it cannot replace '%s'", replacement->m_name.c_str(),
             old->m_name.c_str());
    return;
  }
  if (isSelfOrAncestor(replacement, this)) {
    logError("node '%s' holds '%s'; it cannot be its child", replacement->m_name.c_str(), m_name.c_str());
    return;
  }
  replacement->retain();
  m_children[index] = replacement;
  replacement->setParent(this);
  // The old node's actions and scheduled update are left running if it survives the release, as
  // cleanup is not called.
  old->setParent(nullptr);
  old->release();
}

void Node::swapChildren(size_t first, size_t second) {
  if (first >= m_children.size() || second >= m_children.size()) return;
  std::swap(m_children[first], m_children[second]);
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : m_children) {
    if (child->m_name == name) return child;
  }
  return nullptr;
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : m_children) {
    if (child->m_tag == tag) return child;
  }
  return nullptr;
}

void Node::setParent(Node* parent) { m_parent = parent; }

// --- Transform ------------------------------------------------------------------

void Node::setPosition(float x, float y) { m_position = Vec2(x, y); }
void Node::setPositionX(float x) { m_position.x = x; }
void Node::setPositionY(float y) { setPosition(m_position.x, y); }
void Node::setAnchorPoint(const Vec2& anchor) { m_anchorPoint = anchor; }
void Node::setContentSize(const Size& size) { m_contentSize = size; }

void Node::setScale(float scale) {
  m_scaleX = scale;
  m_scaleY = scale;
}
void Node::setScaleX(float scaleX) { m_scaleX = scaleX; }
void Node::setScaleY(float scaleY) { m_scaleY = scaleY; }
void Node::setRotation(float degrees) { m_rotation = degrees; }
void Node::setLocalZOrder(int z) { m_localZOrder = z; }

// Builds the matrix so that x' = a*x + c*y + tx and y' = b*x + d*y + ty. At 90 degrees and scale
// 1, a is 0 and b is -1, so the node's x axis points down, which is clockwise with y upwards.
Transform Node::getNodeToParentTransform() const {
  // Scale, then turn clockwise, then move the anchor point to the position.
  float radians = m_rotation * 3.14159265358979f / 180.0f;
  float cs = std::cos(radians), sn = std::sin(radians);
  Transform t;
  t.a = cs * m_scaleX;
  t.b = -sn * m_scaleX;
  t.c = sn * m_scaleY;
  t.d = cs * m_scaleY;
  float ax = m_anchorPoint.x * m_contentSize.width;
  float ay = m_anchorPoint.y * m_contentSize.height;
  // The anchor's offset is scaled and turned before it is subtracted, so the anchor itself lands
  // on the position. An unturned 100 by 40 node at scale 2, anchored at its centre and placed at
  // (200, 100), has its origin at (200 - 100, 100 - 40) = (100, 60).
  t.tx = m_position.x - (t.a * ax + t.c * ay);
  t.ty = m_position.y - (t.b * ax + t.d * ay);
  return t;
}

Transform Node::getNodeToWorldTransform() const {
  Transform t = getNodeToParentTransform();
  // Each ancestor goes on the left, so the innermost transform is applied to a point first.
  for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform() * t;
  return t;
}

Rect Node::getBoundingBox() const {
  return transformRect(Rect(0, 0, m_contentSize.width, m_contentSize.height), getNodeToParentTransform());
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getNodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

// --- Frame ----------------------------------------------------------------------

void Node::update(float) {}

void Node::scheduleUpdate() {
  // The flag keeps the Director to one registration per node and lets the destructor skip the call
  // when there is none.
  if (m_updateScheduled) return;
  m_updateScheduled = true;
  Director::getInstance()->scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
  if (!m_updateScheduled) return;
  m_updateScheduled = false;
  Director::getInstance()->unscheduleUpdate(this);
}

// --- Actions --------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (action) ActionManager::getInstance()->addAction(action, this);
  return action;
}

void Node::stopAllActions() { ActionManager::getInstance()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { ActionManager::getInstance()->removeAction(action); }
void Node::stopActionByTag(int tag) { ActionManager::getInstance()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return ActionManager::getInstance()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
  return ActionManager::getInstance()->getNumberOfRunningActionsInTarget(this);
}
void Node::pause() { m_paused = true; }
void Node::resume() { m_paused = false; }

void Node::cleanup() {
  stopAllActions();
  unscheduleUpdate();
  // Descendants keep their place in the tree; only their actions and updates stop.
  for (Node* child : m_children) child->cleanup();
}

// --- Drawing --------------------------------------------------------------------

void Node::visit(RenderQueue& queue, const Transform& parentTransform, uint8_t parentOpacity) {
  if (!m_visible) return;
  Transform world = parentTransform * getNodeToParentTransform();
  // Integer product, rounded down: 128 under a parent opacity of 128 gives 16384 / 255 = 64.
  uint8_t opacity = static_cast<uint8_t>(static_cast<unsigned>(m_opacity) * parentOpacity / 255u);
  // Without cascading the children start again from 255, so an ancestor's fade does not reach them
  // either.
  uint8_t childOpacity = m_cascadeOpacity ? opacity : 255;

  // Children with a negative local Z order are drawn before this node, the rest after;
  // equal orders keep their place in the child list. Most nodes keep every child at 0,
  // so the list is walked as it is unless the orders are out of sequence.
  bool inOrder = true;
  for (size_t i = 1; i < m_children.size(); ++i) {
    if (m_children[i]->m_localZOrder < m_children[i - 1]->m_localZOrder) {
      inOrder = false;
      break;
    }
  }
  const std::vector<Node*>* children = &m_children;
  if (!inOrder) {
    // Insertion sort into a buffer the node keeps: stable, and no allocation once the
    // buffer has grown to the child count.
    m_drawOrder.assign(m_children.begin(), m_children.end());
    // Orders 0, -1, 0 become -1, 0, 0: the second entry moves left past the first, and the strict
    // comparison leaves the two zeros as they were.
    for (size_t j = 1; j < m_drawOrder.size(); ++j) {
      Node* moving = m_drawOrder[j];
      size_t k = j;
      for (; k > 0 && m_drawOrder[k - 1]->m_localZOrder > moving->m_localZOrder; --k) m_drawOrder[k] = m_drawOrder[k - 1];
      m_drawOrder[k] = moving;
    }
    children = &m_drawOrder;
  }
  size_t i = 0;
  // The index carries over to the loop after draw, so the list is split once, at the first order
  // that is not negative.
  for (; i < children->size() && (*children)[i]->m_localZOrder < 0; ++i) (*children)[i]->visit(queue, world, childOpacity);
  draw(queue, world, opacity);
  for (; i < children->size(); ++i) (*children)[i]->visit(queue, world, childOpacity);
}

void Node::draw(RenderQueue&, const Transform&, uint8_t) {}

}  // namespace engine
