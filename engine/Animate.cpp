/*
 * Shows a list of sprite frames one after another on a sprite over the length of a timed action.
 * An Animation retains its frames and an Animate retains its Animation, so the frames last as long
 * as the action. startWithTarget() must run before update(), which turns progress into a frame
 * index and touches the sprite only when that index changes.
 */
#include <algorithm>

#include "engine/Action.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

namespace engine {

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
  auto* animation = new Animation(frames, delayPerUnit);
  animation->autorelease();
  return animation;
}

Animation::Animation(const std::vector<SpriteFrame*>& frames, float delay) : m_delayPerUnit(std::max(0.0f, delay)) {
  for (SpriteFrame* frame : frames) {
    if (!frame) continue;  // a missing frame is left out rather than shown as nothing
    frame->retain();
    m_frames.push_back(frame);
  }
}

Animation::~Animation() {
  for (SpriteFrame* frame : m_frames) frame->release();
}

Animate* Animate::create(Animation* animation) {
  if (!animation) return nullptr;
  auto* animate = new Animate(animation);
  animate->autorelease();
  return animate;
}

Animate::Animate(Animation* animation) : FiniteTimeAction(animation->getDuration()), m_animation(animation) {
  m_animation->retain();
}

Animate::~Animate() { m_animation->release(); }

void Animate::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  // No frame has index -1, so the first update of each run sets one.
  m_shownFrame = -1;
}

void Animate::update(float t) {
  const std::vector<SpriteFrame*>& frames = m_animation->getFrames();
  auto* sprite = dynamic_cast<Sprite*>(m_target);
  if (frames.empty() || !sprite) return;
  // Each frame holds for an equal share of the run; the end shows the last one.
  int count = static_cast<int>(frames.size());
  // With 4 frames, t = 0.5 gives 2, while t = 1 gives 4 and is clamped to 3.
  int index = std::clamp(static_cast<int>(t * static_cast<float>(count)), 0, count - 1);
  if (index == m_shownFrame) return;
  m_shownFrame = index;
  sprite->setSpriteFrame(frames[static_cast<size_t>(index)]);
}

}  // namespace engine
