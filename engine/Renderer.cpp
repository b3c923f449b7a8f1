/*
 * Collects a frame's draw commands with their clip rectangles, orders them for replay, and tells
 * whether two such queues would look alike. A command is stamped on arrival with a sequence number
 * and the index of the clip in force, so sorting needs neither the stack nor the order of arrival.
 * The comparison walks both queues in their present order, so both should be sorted alike first.
 */
#include "engine/Renderer.h"

#include <algorithm>

namespace engine {

void RenderQueue::clear() {
  m_commands.clear();
  m_clips.clear();
  m_clipStack.clear();
  m_sequence = 0;
}

void RenderQueue::add(const DrawCommand& command) {
  m_commands.push_back(command);
  DrawCommand& added = m_commands.back();
  added.sequence = m_sequence++;
  // The clip is fixed here: later pushes and pops don't affect this command.
  added.clip = currentClip();
}

void RenderQueue::pushClip(const Rect& screenRect) {
  Rect rect = screenRect;
  if (int outer = currentClip(); outer >= 0) {
    const Rect& o = m_clips[static_cast<size_t>(outer)];
    float minX = std::max(rect.getMinX(), o.getMinX());
    float minY = std::max(rect.getMinY(), o.getMinY());
    float maxX = std::min(rect.getMaxX(), o.getMaxX());
    float maxY = std::min(rect.getMaxY(), o.getMaxY());
    // With an outer clip spanning x 0 to 100, an inner one from 80 to 150 becomes 80 to 100, width
    // 20; one from 120 to 150 gets width 0, not -20.
    rect = Rect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
  }
  m_clips.push_back(rect);
  m_clipStack.push_back(static_cast<int>(m_clips.size() - 1));
}

void RenderQueue::popClip() {
  // Only the stack shrinks; the rectangle stays in m_clips because commands already added refer to
  // it by index.
  if (!m_clipStack.empty()) m_clipStack.pop_back();
}

void RenderQueue::sort() {
  // Most frames hold few distinct Z values already in order: check before sorting.
  bool sorted = true;
  for (size_t i = 1; i < m_commands.size(); ++i) {
    if (m_commands[i].globalZ < m_commands[i - 1].globalZ) {
      sorted = false;
      break;
    }
  }
  if (sorted) return;
  // The collection number breaks ties, so an in-place sort (which allocates nothing)
  // keeps equal Z values in collection order.
  std::sort(m_commands.begin(), m_commands.end(), [](const DrawCommand& l, const DrawCommand& r) {
    return l.globalZ != r.globalZ ? l.globalZ < r.globalZ : l.sequence < r.sequence;
  });
}

void RenderQueue::copyFrom(const RenderQueue& other) {
  m_commands.assign(other.m_commands.begin(), other.m_commands.end());
  m_clips.assign(other.m_clips.begin(), other.m_clips.end());
  // The copy has no clip in force, though its commands keep valid indices into the copied
  // rectangles.
  m_clipStack.clear();
  m_sequence = other.m_sequence;
}

namespace {

bool samePoint(const Vec2& a, const Vec2& b) { return a.x == b.x && a.y == b.y; }

bool sameCommand(const DrawCommand& a, const DrawCommand& b) {
  // Equal clip indices mean equal rectangles only because sameDrawing compares the clip lists
  // first. Textures are compared by pointer, not by pixels.
  if (a.kind != b.kind || a.additive != b.additive || a.clip != b.clip || a.texture != b.texture ||
      !(a.color == b.color)) {
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    if (!samePoint(a.corners[i], b.corners[i])) return false;
    if (a.kind == DrawCommand::Kind::TexturedQuad && !samePoint(a.uvs[i], b.uvs[i])) return false;
  }
  return true;
}

}  // namespace

namespace {

bool showsOn(const DrawCommand& c, float width, float height) {
  return c.color.a != 0 && c.touches(width, height);
}

}  // namespace

bool sameDrawing(const RenderQueue& a, const RenderQueue& b, float width, float height) {
  const std::vector<DrawCommand>& ca = a.commands();
  const std::vector<DrawCommand>& cb = b.commands();
  if (a.clips().size() != b.clips().size()) return false;
  for (size_t i = 0; i < a.clips().size(); ++i) {
    const Rect& p = a.clips()[i];
    const Rect& q = b.clips()[i];
    if (!samePoint(p.origin, q.origin) || !(p.size == q.size)) return false;
  }
  // What lies off the screen (a monster walking far away) or is fully clear shows
  // nothing: only the rest is compared, in order.
  size_t i = 0, j = 0;
  while (true) {
    while (i < ca.size() && !showsOn(ca[i], width, height)) ++i;
    while (j < cb.size() && !showsOn(cb[j], width, height)) ++j;
    // One queue running out is a match only if the other has nothing visible left either.
    if (i == ca.size() || j == cb.size()) return i == ca.size() && j == cb.size();
    if (!sameCommand(ca[i], cb[j])) return false;
    ++i;
    ++j;
  }
}

}  // namespace engine
