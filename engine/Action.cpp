/*
 * Drives node properties over time and runs actions in chains and loops. A simple action reads the
 * node's current value when it is started, and its update turns a progress of 0 to 1 into a new
 * value. Containers feed their children through advance, whose result is either unused seconds to
 * hand on or a negative number meaning the child needs more frames. They also retain, start and
 * stop those children themselves, and after each advance they compare the generation counter
 * before touching their own state. The create functions return autoreleased objects, so a caller
 * that keeps one across frames must retain it.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

// --- Action ---------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
  m_target = target;
  ++m_generation;
}

// Clearing the target makes a late update harmless, since the updates that move, fade, scale or
// rotate test it first. The elapsed time stays as it was until the next start.
void Action::stop() {
  m_target = nullptr;
  ++m_generation;
}

// --- FiniteTimeAction -----------------------------------------------------------

void FiniteTimeAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  m_elapsed = 0;
}

void FiniteTimeAction::step(float dt) {
  m_elapsed += dt;
  // The clamp makes an overshooting frame land exactly on the end value: 0.6 s into a 0.5 s action
  // gives 1, not 1.2. The test also avoids dividing by a zero duration.
  update(m_duration > 0 ? std::min(1.0f, m_elapsed / m_duration) : 1.0f);
}

bool FiniteTimeAction::isDone() const { return m_elapsed >= m_duration; }

// With a duration of 1 and 0.75 elapsed, a dt of 0.5 uses 0.25 and returns 0.25, while a dt of
// 0.125 returns -1.
float FiniteTimeAction::advance(float dt) {
  float need = std::max(0.0f, m_duration - m_elapsed);
  if (dt < need) {
    step(dt);
    // Rounding in the addition can reach the duration although dt was below the need. Zero then
    // means finished with nothing left over, which callers must not confuse with the negative
    // result.
    return isDone() ? 0.0f : -1.0f;
  }
  unsigned generation = m_generation;
  step(need);
  if (m_generation != generation) return -1.0f;  // stopped from inside its own update
  // elapsed + (duration - elapsed) can fall one rounding short of the duration.
  if (m_elapsed < m_duration) {
    m_elapsed = m_duration;
    update(1.0f);
  }
  return dt - need;
}

// --- Moves ----------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  auto* action = new MoveTo(duration, position);
  action->autorelease();
  return action;
}

void MoveTo::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_from = target->getPosition();
}

void MoveTo::update(float t) {
  // The position is computed from the starting point each time, so moves made by others meanwhile
  // are overwritten, unlike in MoveBy.
  if (m_target) m_target->setEnginePosition(m_from + (m_to - m_from) * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  auto* action = new MoveBy(duration, delta);
  action->autorelease();
  return action;
}

void MoveBy::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  // Without this reset a repeated MoveBy would first take back the delta applied by its last run.
  m_previous = Vec2(0, 0);
}

void MoveBy::update(float t) {
  if (!m_target) return;
  // For a delta of 10, progress 0.3 and then 0.5 adds 3 and then 2.
  Vec2 applied = m_delta * t;
  m_target->setEnginePosition(m_target->getPosition() + (applied - m_previous));
  m_previous = applied;
}

// --- Fades ----------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  auto* action = new FadeTo(duration, opacity);
  action->autorelease();
  return action;
}

void FadeTo::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_from = target->getOpacity();
}

void FadeTo::update(float t) {
  if (!m_target) return;
  float value = static_cast<float>(m_from) + (static_cast<float>(m_to) - static_cast<float>(m_from)) * t;
  // Rounds to the nearest step, so halfway from 255 to 0 gives 128. The clamp keeps the value in
  // range for the narrowing cast.
  m_target->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

// The fade begins at the node's present opacity, so a node already at 255 shows no change; set it
// to 0 beforehand for a full fade.
FadeIn* FadeIn::create(float duration) {
  auto* action = new FadeIn(duration, 255);
  action->autorelease();
  return action;
}

FadeOut* FadeOut::create(float duration) {
  auto* action = new FadeOut(duration, 0);
  action->autorelease();
  return action;
}

// --- Scale and rotation ---------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  auto* action = new ScaleTo(duration, scaleX, scaleY);
  action->autorelease();
  return action;
}

void ScaleTo::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_fromX = target->getScaleX();
  m_fromY = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (!m_target) return;
  m_target->setScaleX(m_fromX + (m_toX - m_fromX) * t);
  m_target->setScaleY(m_fromY + (m_toY - m_fromY) * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
  auto* action = new ScaleBy(duration, scaleX, scaleY);
  action->autorelease();
  return action;
}

void ScaleBy::startWithTarget(Node* target) {
  // This must come first, because it records the scale that the goal is multiplied from. Each
  // start compounds: a factor of 1.5 takes 2 to 3, and a second run takes 3 to 4.5.
  ScaleTo::startWithTarget(target);
  m_toX = m_fromX * m_byX;
  m_toY = m_fromY * m_byY;
}

RotateBy* RotateBy::create(float duration, float degrees) {
  auto* action = new RotateBy(duration, degrees);
  action->autorelease();
  return action;
}

void RotateBy::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_from = target->getRotation();
}

void RotateBy::update(float t) {
  if (m_target) m_target->setRotation(m_from + m_by * t);
}

DelayTime* DelayTime::create(float duration) {
  auto* action = new DelayTime(duration);
  action->autorelease();
  return action;
}

// --- Sequence -------------------------------------------------------------------

namespace {

float totalDuration(const std::vector<FiniteTimeAction*>& actions) {
  float total = 0;
  for (const FiniteTimeAction* action : actions) total += action->getDuration();
  return total;
}

std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
  std::vector<FiniteTimeAction*> kept;
  kept.reserve(actions.size());
  for (FiniteTimeAction* action : actions) {
    if (action) {
      kept.push_back(action);
    } else {
      logError("a null action was given to a sequence; it is left out");
    }
  }
  return kept;
}

}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  // Nulls have to go before construction, as the constructor reads every duration and retains
  // every entry unchecked.
  auto* sequence = new Sequence(withoutNulls(actions));
  sequence->autorelease();
  return sequence;
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions)
    : FiniteTimeAction(totalDuration(actions)), m_actions(actions) {
  for (FiniteTimeAction* action : m_actions) action->retain();
}

Sequence::~Sequence() {
  for (FiniteTimeAction* action : m_actions) action->release();
}

void Sequence::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_current = 0;
  // Later children are started only when their turn comes, so each reads the node as its
  // predecessor left it.
  if (!m_actions.empty()) m_actions[0]->startWithTarget(target);
}

void Sequence::step(float dt) { advance(dt); }

// With children of 0.5 s and 1 s, a dt of 0.75 finishes the first, starts the second with the
// remaining 0.25 and returns -1. An empty or finished sequence hands back the whole dt.
float Sequence::advance(float dt) {
  if (m_current >= m_actions.size()) return dt;
  m_elapsed += dt;
  unsigned generation = m_generation;
  float left = dt;
  while (m_current < m_actions.size()) {
    FiniteTimeAction* action = m_actions[m_current];
    float rest = action->advance(left);
    // A callback may have stopped (or restarted) this sequence: its state is not ours
    // to continue from.
    if (m_generation != generation || rest < 0) return -1.0f;
    action->stop();
    // A remainder of 0 still goes to the next child, so a callback placed after a move runs in the
    // frame that ends the move.
    left = rest;
    if (++m_current < m_actions.size()) m_actions[m_current]->startWithTarget(m_target);
  }
  return left;
}

// Judged by children finished, not by elapsed time, because a rounded sum could reach the total
// before the last child has run.
bool Sequence::isDone() const { return m_current >= m_actions.size(); }

void Sequence::stop() {
  if (m_current < m_actions.size()) m_actions[m_current]->stop();
  FiniteTimeAction::stop();
}

// --- Repeat ---------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  if (!action) {
    logError("Repeat needs an action");
    return nullptr;
  }
  auto* repeat = new Repeat(action, times);
  repeat->autorelease();
  return repeat;
}

// The action must not be null: its duration is read before the body runs, and create has already
// refused null.
Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : FiniteTimeAction(action->getDuration() * static_cast<float>(times)), m_inner(action), m_times(times) {
  m_inner->retain();
}

Repeat::~Repeat() { m_inner->release(); }

void Repeat::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_done = 0;
  // With zero times the inner action is never started, and the repeat counts as done at once.
  if (m_times > 0) m_inner->startWithTarget(target);
}

void Repeat::step(float dt) { advance(dt); }

float Repeat::advance(float dt) {
  if (m_done >= m_times) return dt;
  m_elapsed += dt;
  unsigned generation = m_generation;
  float left = dt;
  for (;;) {
    float rest = m_inner->advance(left);
    if (m_generation != generation || rest < 0) return -1.0f;
    m_inner->stop();
    // Leaves before the restart, so the inner action ends stopped and the node keeps its final
    // state.
    if (++m_done >= m_times) return rest;
    m_inner->startWithTarget(m_target);
    left = rest;
  }
}

bool Repeat::isDone() const { return m_done >= m_times; }

void Repeat::stop() {
  if (m_done < m_times) m_inner->stop();
  FiniteTimeAction::stop();
}

// --- RepeatForever --------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
  if (!action) {
    logError("RepeatForever needs an action");
    return nullptr;
  }
  auto* repeat = new RepeatForever(action);
  repeat->autorelease();
  return repeat;
}

RepeatForever::RepeatForever(FiniteTimeAction* action) : m_inner(action) { m_inner->retain(); }

RepeatForever::~RepeatForever() { m_inner->release(); }

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  m_inner->startWithTarget(target);
}

// An inner action of 0.25 s given a dt of 0.625 completes two runs and puts 0.125 into the third.
void RepeatForever::step(float dt) {
  unsigned generation = m_generation;
  float left = dt;
  for (;;) {
    float rest = m_inner->advance(left);
    if (m_generation != generation || rest < 0) return;
    m_inner->stop();
    // Restarted before the exit test below, so the next frame always finds the inner action ready
    // to advance.
    m_inner->startWithTarget(m_target);
    // An inner action that takes no time (or too little to show in a float) runs once
    // per frame rather than for ever within one.
    if (rest >= left || rest <= 0) return;
    left = rest;
  }
}

void RepeatForever::stop() {
  m_inner->stop();
  Action::stop();
}

// --- CallFunc -------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> callback) {
  auto* action = new CallFunc(std::move(callback));
  action->autorelease();
  return action;
}

void CallFunc::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  // Lets a surrounding repeat call the function once in each round.
  m_called = false;
}

void CallFunc::update(float) {
  if (m_called) return;
  // Set before the call, so that a nested update cannot call twice and a restart made by the
  // callback is not undone afterwards.
  m_called = true;
  if (m_callback) m_callback();
}

}  // namespace engine
