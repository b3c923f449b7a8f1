#pragma once
// The scene-graph node: a named element with children in order, a transform relative
// to its parent, opacity and colour, and the actions that run on it.
//
// Coordinates: a node's position is its anchor point's place in the parent's space
// (origin at the parent's bottom-left corner of its content, y upwards). The anchor
// point is a fraction of the content size: (0, 0) bottom left, (0.5, 0.5) centre.
//
// Ownership: addChild retains the child; removeChild releases it (and with cleanup
// stops its actions and those of its descendants first).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Action;
class RenderQueue;

class Node : public Ref {
 public:
  static Node* create();
  ~Node() override;

  virtual bool init();

  // --- Tree -------------------------------------------------------------------
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  // Puts the child at this index of the child list (clamped to the end).
  virtual void insertChild(Node* child, size_t index);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  // Replaces the child at that slot without any other bookkeeping: the new node takes
  // the old one's reference slot (the old one is released, the new one retained).
  void replaceChildAt(size_t index, Node* replacement);
  // Exchanges two entries of the child list.
  void swapChildren(size_t first, size_t second);

  Node* getChildByName(const std::string& name) const;
  Node* getChildByTag(int tag) const;
  const std::vector<Node*>& getChildren() const { return m_children; }
  size_t getChildrenCount() const { return m_children.size(); }
  Node* getParent() const { return m_parent; }
  // Called by addChild/removeChild; overridable so that wrappers can react to a new parent.
  virtual void setParent(Node* parent);

  const std::string& getName() const { return m_name; }
  void setName(const std::string& name) { m_name = name; }
  int getTag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }

  // --- Transform --------------------------------------------------------------
  virtual void setPosition(float x, float y);
  void setPosition(const Vec2& p) { setPosition(p.x, p.y); }
  virtual void setPositionX(float x);
  // Forwards to the virtual setPosition(current x, y), so wrappers that change the
  // meaning of y see a y given alone too.
  virtual void setPositionY(float y);
  const Vec2& getPosition() const { return m_position; }
  // Sets the engine position directly, past any override that gives setPosition another
  // meaning (the game's top-down wrappers). Actions move nodes with it, so a MoveBy is
  // always in the engine's own space, matching getPosition().
  void setEnginePosition(const Vec2& p) { m_position = p; }
  virtual float getPositionX() const { return m_position.x; }
  virtual float getPositionY() const { return m_position.y; }

  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return m_anchorPoint; }
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return m_contentSize; }

  virtual void setScale(float scale);
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  float getScale() const { return m_scaleX; }
  float getScaleX() const { return m_scaleX; }
  float getScaleY() const { return m_scaleY; }
  // Degrees, clockwise on screen.
  virtual void setRotation(float degrees);
  float getRotation() const { return m_rotation; }

  virtual void setVisible(bool visible) { m_visible = visible; }
  bool isVisible() const { return m_visible; }

  // 0 transparent .. 255 opaque. With cascading on, children are drawn with this
  // node's opacity multiplied in.
  virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
  uint8_t getOpacity() const { return m_opacity; }
  void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
  bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
  virtual void setColor(const Color3B& color) { m_color = color; }
  const Color3B& getColor() const { return m_color; }

  // Drawing order: by global Z order first (lower first), then tree order, where a
  // node's children with negative local Z order come before it and the rest after it
  // (ties keep child-list order). The child list itself is never reordered by Z.
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return m_localZOrder; }
  void setGlobalZOrder(float z) { m_globalZOrder = z; }
  float getGlobalZOrder() const { return m_globalZOrder; }

  // The node's box (0, 0, content size) in the parent's space.
  Rect getBoundingBox() const;
  Transform getNodeToParentTransform() const;
  Transform getNodeToWorldTransform() const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

  // --- Frame ------------------------------------------------------------------
  // The per-frame step. The engine calls it only for nodes that scheduleUpdate();
  // otherwise the owner drives it.
  virtual void update(float dt);
  void scheduleUpdate();
  void unscheduleUpdate();
  bool isUpdateScheduled() const { return m_updateScheduled; }

  // --- Actions ----------------------------------------------------------------
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;
  // Pauses or resumes this node's actions (not its children's).
  virtual void pause();
  virtual void resume();
  bool isPaused() const { return m_paused; }
  // Stops the actions of this node and of all its descendants.
  virtual void cleanup();

  // --- Drawing ----------------------------------------------------------------
  // Collects this node and its visible descendants into the queue.
  virtual void visit(RenderQueue& queue, const Transform& parentTransform, uint8_t parentOpacity);
  // Adds this node's own drawing (nothing for a plain node).
  virtual void draw(RenderQueue& queue, const Transform& transform, uint8_t opacity);

 protected:
  Node();
  std::string m_name;
  int m_tag = -1;
  Node* m_parent = nullptr;
  std::vector<Node*> m_children;
  std::vector<Node*> m_drawOrder;  // scratch for visit when local Z orders are mixed

  Vec2 m_position;
  Vec2 m_anchorPoint;
  Size m_contentSize;
  float m_scaleX = 1, m_scaleY = 1;
  float m_rotation = 0;
  bool m_visible = true;
  uint8_t m_opacity = 255;
  bool m_cascadeOpacity = false;
  Color3B m_color;
  int m_localZOrder = 0;
  float m_globalZOrder = 0;

  bool m_updateScheduled = false;
  bool m_paused = false;
};

}  // namespace engine
