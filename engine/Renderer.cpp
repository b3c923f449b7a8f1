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
    rect = Rect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
  }
  m_clips.push_back(rect);
  m_clipStack.push_back(static_cast<int>(m_clips.size() - 1));
}

void RenderQueue::popClip() {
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

}  // namespace engine
