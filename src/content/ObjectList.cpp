#include "content/ObjectList.h"

s_Rect TileBoundingBox(bool hasBox, int left, int right, int top, int bottom, int tileSize, int scaling) {
  const int T = tileSize, S = scaling;
  s_Rect box;
  if (!hasBox) {
    box.x = box.y = static_cast<float>(-T / 2 * S);
    box.width = box.height = static_cast<float>(T * S);
    return box;
  }
  // Integer arithmetic throughout, as the tile grid is whole pixels.
  box.x = static_cast<float>((-T / 2 + T * left / 32) * S);
  box.y = static_cast<float>((-T / 2 + T * top / 32) * S);
  box.width = static_cast<float>(T * S - T * S * (left + right) / 32);
  box.height = static_cast<float>(T * S - T * S * (top + bottom) / 32);
  return box;
}
