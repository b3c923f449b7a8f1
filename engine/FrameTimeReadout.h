#pragma once
// The frame-time readout in the top-right corner: frames per second and the milliseconds
// a frame's updates and drawing take, averaged over half a second so that the numbers
// can be read. It draws with plain colour quads in a small font of its own, so it needs
// no data and shows in any scene.

#include <cstdint>

#include "engine/Types.h"

namespace engine {

class RenderQueue;

class FrameTimeReadout {
 public:
  // One frame: seconds since the previous frame began, seconds of its own work.
  void addFrame(double interval, double work);
  // Adds the readout's quads to the end of a sorted queue (drawn over everything).
  void draw(RenderQueue& queue, const Size& screen) const;
  // The text shown, such as "60 fps 4.2 ms".
  const char* getText() const { return m_text; }

 private:
  double m_intervalSum = 0, m_workSum = 0;
  int m_frames = 0;
  char m_text[32] = "-- fps -- ms";
};

}  // namespace engine
