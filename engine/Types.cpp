/*
 * Implements the out-of-line parts of the value types: inverting a transform, boxing a transformed
 * rectangle and percent-encoding text.
 */
#include "engine/Types.h"

#include <algorithm>

namespace engine {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};

Transform Transform::inverse() const {
  float det = a * d - b * c;
  // A transform that flattens the plane has no inverse, so identity is returned instead of
  // dividing by zero.
  if (det == 0) return identity();
  float inv = 1.0f / det;
  Transform r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // The offset is undone through the inverted matrix, so r.a to r.d must be set first. With a=2,
  // d=4, tx=6, ty=8 this gives r.a=0.5, r.d=0.25, r.tx=-3, r.ty=-2.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Rect transformRect(const Rect& r, const Transform& t) {
  // All four corners are needed, since a rotation can make any of them the extreme.
  Vec2 p[4] = {t.apply({r.getMinX(), r.getMinY()}), t.apply({r.getMaxX(), r.getMinY()}),
               t.apply({r.getMaxX(), r.getMaxY()}), t.apply({r.getMinX(), r.getMaxY()})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

std::string percentEncode(const std::string& text, bool (*plain)(unsigned char byte)) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (plain(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first: byte 0xE9 becomes %E9.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace engine
