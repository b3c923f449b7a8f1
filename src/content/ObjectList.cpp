#include "content/ObjectList.h"

#include <cstdint>

s_Rect TileBoundingBox(bool hasBox, int left, int right, int top, int bottom, int tileSize, int scaling) {
  // Integer arithmetic throughout, as the tile grid is whole pixels; 64 bits so that
  // absurd values in a data file give an absurd box, never an overflow.
  const int64_t T = tileSize, S = scaling;
  const int64_t L = left, R = right, Top = top, B = bottom;
  s_Rect box;
  if (!hasBox) {
    box.x = box.y = static_cast<float>(-T / 2 * S);
    box.width = box.height = static_cast<float>(T * S);
    return box;
  }
  box.x = static_cast<float>((-T / 2 + T * L / 32) * S);
  box.y = static_cast<float>((-T / 2 + T * Top / 32) * S);
  box.width = static_cast<float>(T * S - T * S * (L + R) / 32);
  box.height = static_cast<float>(T * S - T * S * (Top + B) / 32);
  return box;
}
