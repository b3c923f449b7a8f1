#pragma once
// Actions change a node over time. They advance with the frame time: the director
// steps the ActionManager once per frame with that frame's dt. A node's actions stop
// when the node is cleaned up (removed with cleanup) or when stopped explicitly.

#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Node;
class SpriteFrame;

class Action : public Ref {
 public:
  // Binds the action to its target and resets it to its start.
  virtual void startWithTarget(Node* target);
  // Advances by dt seconds (the manager calls it).
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;
  virtual void stop();
  Node* getTarget() const { return m_target; }
  int getTag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }

 protected:
  Action() = default;
  Node* m_target = nullptr;  // not retained: the node outlives its running actions
  int m_tag = -1;
  // Grows at every start and stop, so that a composite action whose inner callback
  // stopped or restarted it can tell and leave its step at once.
  unsigned m_generation = 0;
};

// An action with a duration. Each step adds dt to the elapsed time and calls
// update(t) with the progress min(1, elapsed / duration) (1 at once for duration 0).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return m_duration; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  virtual void update(float t) = 0;
  float getElapsed() const { return m_elapsed; }
  // Steps by at most the time this action still needs and returns what is left of dt
  // once it has finished (update(1) is then guaranteed to have run), or a negative
  // value while it is still running. Sequences and repeats carry that leftover on.
  virtual float advance(float dt);

 protected:
  explicit FiniteTimeAction(float duration) : m_duration(duration) {}
  float m_duration = 0;
  float m_elapsed = 0;
};

class MoveTo : public FiniteTimeAction {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  MoveTo(float duration, const Vec2& to) : FiniteTimeAction(duration), m_to(to) {}
  Vec2 m_from, m_to;
};

class MoveBy : public FiniteTimeAction {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  MoveBy(float duration, const Vec2& delta) : FiniteTimeAction(duration), m_delta(delta) {}
  // m_previous is the part of the delta applied so far: each update adds only the
  // difference, so moves made meanwhile by others (another MoveBy, setPosition) stay.
  Vec2 m_delta, m_previous;
};

class FadeTo : public FiniteTimeAction {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  FadeTo(float duration, uint8_t to) : FiniteTimeAction(duration), m_to(to) {}
  uint8_t m_from = 0, m_to = 0;
};

class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);

 protected:
  using FadeTo::FadeTo;
};

class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);

 protected:
  using FadeTo::FadeTo;
};

class ScaleTo : public FiniteTimeAction {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  ScaleTo(float duration, float sx, float sy) : FiniteTimeAction(duration), m_toX(sx), m_toY(sy) {}
  float m_fromX = 1, m_fromY = 1, m_toX = 1, m_toY = 1;
};

class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float scale);
  static ScaleBy* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;

 protected:
  ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy), m_byX(sx), m_byY(sy) {}
  float m_byX = 1, m_byY = 1;
};

class RotateBy : public FiniteTimeAction {
 public:
  static RotateBy* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  RotateBy(float duration, float degrees) : FiniteTimeAction(duration), m_by(degrees) {}
  float m_from = 0, m_by = 0;
};

class DelayTime : public FiniteTimeAction {
 public:
  static DelayTime* create(float duration);
  void update(float) override {}

 protected:
  using FiniteTimeAction::FiniteTimeAction;
};

// Runs its actions one after the other; time left over by one carries into the next.
class Sequence : public FiniteTimeAction {
 public:
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  template <typename... A>
  static Sequence* create(A*... actions) {
    return create(std::vector<FiniteTimeAction*>{actions...});
  }
  ~Sequence() override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  float advance(float dt) override;
  bool isDone() const override;
  void update(float) override {}
  void stop() override;

 protected:
  explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
  std::vector<FiniteTimeAction*> m_actions;
  size_t m_current = 0;
};

// Runs an action n times.
class Repeat : public FiniteTimeAction {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  ~Repeat() override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  float advance(float dt) override;
  bool isDone() const override;
  void update(float) override {}
  void stop() override;

 protected:
  Repeat(FiniteTimeAction* action, unsigned times);
  FiniteTimeAction* m_inner;
  unsigned m_times, m_done = 0;
};

class RepeatForever : public Action {
 public:
  static RepeatForever* create(FiniteTimeAction* action);
  ~RepeatForever() override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;

 protected:
  explicit RepeatForever(FiniteTimeAction* action);
  FiniteTimeAction* m_inner;
};

// A list of sprite frames with a delay per frame.
class Animation : public Ref {
 public:
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit);
  ~Animation() override;
  const std::vector<SpriteFrame*>& getFrames() const { return m_frames; }
  float getDelayPerUnit() const { return m_delayPerUnit; }
  float getDuration() const { return m_delayPerUnit * static_cast<float>(m_frames.size()); }

 protected:
  Animation(const std::vector<SpriteFrame*>& frames, float delay);
  std::vector<SpriteFrame*> m_frames;  // retained
  float m_delayPerUnit = 0;
};

// Shows each frame of an animation on a Sprite target in turn; played once it stays on
// the last frame. Wrap it in RepeatForever to loop.
class Animate : public FiniteTimeAction {
 public:
  static Animate* create(Animation* animation);
  ~Animate() override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Animation* getAnimation() const { return m_animation; }

 protected:
  explicit Animate(Animation* animation);
  Animation* m_animation;
  int m_shownFrame = -1;
};

class CallFunc : public FiniteTimeAction {
 public:
  static CallFunc* create(std::function<void()> callback);
  void update(float t) override;
  void startWithTarget(Node* target) override;

 protected:
  explicit CallFunc(std::function<void()> callback) : FiniteTimeAction(0), m_callback(std::move(callback)) {}
  std::function<void()> m_callback;
  bool m_called = false;
};

// Owns the running actions of every node. Actions of paused nodes do not advance.
class ActionManager {
 public:
  static ActionManager* getInstance();
  void addAction(Action* action, Node* target);
  void removeAction(Action* action);
  void removeAllActionsFromTarget(Node* target);
  void removeActionByTag(int tag, Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  // Steps every running action by dt; finished actions are removed. Actions added or
  // removed by callbacks during the step are handled safely.
  void update(float dt);
  // Releases the actions that were removed or finished (done at once outside a step).
  void clear();

 private:
  struct Entry {
    Action* action;
    Node* target;
    bool removed;
  };
  std::vector<Entry> m_entries;
  std::vector<Action*> m_spare;  // the released list, kept for the next clear
  bool m_updating = false;
};

}  // namespace engine
