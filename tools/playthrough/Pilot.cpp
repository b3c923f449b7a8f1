/*
 * Sends key and touch events to the dispatcher at once and leaves the release of presses and taps
 * to a later BeginFrame; input before the first BeginFrame is dropped.
 */
#include "Pilot.h"

namespace playthrough {

using engine::KeyCode;

void c_Pilot::BeginFrame(engine::EventDispatcher& dispatcher) {
  m_Dispatcher = &dispatcher;
  ++m_Epoch;
  for (KeyCode key : m_Pending) dispatcher.dispatchKeyReleased(key);
  m_Pending.clear();
  // The count is back at 0 before the finger lifts, so a later plain Tap ends in the next frame.
  if (m_TapDown && m_HoldFrames > 0) {
    --m_HoldFrames;
  } else if (m_TapDown) {
    dispatcher.dispatchTouchEnded(0, m_TapAt);
    m_TapDown = false;
  }
}

void c_Pilot::Hold(KeyCode key, bool down) {
  if (!m_Dispatcher) return;
  const bool held = m_Held.count(key) != 0;
  // Repeating the same Walk sends no events and leaves the epoch alone.
  if (down == held) return;
  ++m_Epoch;
  if (down) {
    m_Held.insert(key);
    m_Dispatcher->dispatchKeyPressed(key);
  } else {
    m_Held.erase(key);
    m_Dispatcher->dispatchKeyReleased(key);
  }
}

void c_Pilot::Walk(int dx, int dy) {
  Hold(KeyCode::LEFT_ARROW, dx < 0);
  Hold(KeyCode::RIGHT_ARROW, dx > 0);
  Hold(KeyCode::UP_ARROW, dy < 0);
  Hold(KeyCode::DOWN_ARROW, dy > 0);
}

void c_Pilot::Press(KeyCode key) {
  if (!m_Dispatcher) return;
  ++m_Epoch;
  m_Dispatcher->dispatchKeyPressed(key);
  m_Pending.push_back(key);
}

void c_Pilot::Hold(float x, float y, int frames) {
  Tap(x, y);
  // For 12 frames the count starts at 11: eleven BeginFrame calls use it up, the twelfth lifts the
  // finger.
  if (m_TapDown) m_HoldFrames = frames > 0 ? frames - 1 : 0;
}

void c_Pilot::Tap(float x, float y) {
  if (!m_Dispatcher || m_TapDown) return;
  ++m_Epoch;
  m_TapAt = engine::Vec2(x, y);
  m_Dispatcher->dispatchTouchBegan(0, m_TapAt);
  m_TapDown = true;
  ++m_TapCount;
}

}  // namespace playthrough
