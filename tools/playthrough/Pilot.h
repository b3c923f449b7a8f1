#pragma once
// Input as a player gives it: walking keys held down and let go, the action key and
// other keys pressed for one frame, taps on screen points. Everything goes through the
// engine's event dispatcher, the path the platform's own input takes.
#include <set>
#include <vector>

#include "engine/Events.h"
#include "engine/Types.h"

namespace playthrough {

class c_Pilot {
 public:
  // Called first in every frame: lifts what was pressed or tapped in the frame before.
  void BeginFrame(engine::EventDispatcher& dispatcher);
  // The walking keys for a direction of -1, 0 or 1 on each axis (y positive downwards).
  void Walk(int dx, int dy);
  void StopWalking() { Walk(0, 0); }
  // Down now, up in the next frame.
  void Press(engine::KeyCode key);
  // Finger 0 down at the screen point now (origin bottom left), up in the next frame.
  void Tap(float x, float y);
  // Finger 0 down at the point for `frames` frames, then up (a long press).
  void Hold(float x, float y, int frames);
  // Nothing pressed, tapped or held is waiting to be let go.
  bool Idle() const { return m_Pending.empty() && !m_TapDown; }
  long Taps() const { return m_TapCount; }
  // Moves on with every frame and every event given: what was read of the game before
  // holds as long as this stays the same (events are delivered at once, and may change it).
  long Epoch() const { return m_Epoch; }

 private:
  void Hold(engine::KeyCode key, bool down);
  engine::EventDispatcher* m_Dispatcher = nullptr;
  std::set<engine::KeyCode> m_Held;
  std::vector<engine::KeyCode> m_Pending;  // pressed this frame, released in the next
  bool m_TapDown = false;
  int m_HoldFrames = 0;  // frames the finger stays down before it lifts
  engine::Vec2 m_TapAt;
  long m_TapCount = 0;
  long m_Epoch = 0;
};

}  // namespace playthrough
