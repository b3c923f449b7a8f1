#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

ActionManager* ActionManager::getInstance() {
  static ActionManager manager;
  return &manager;
}

void ActionManager::addAction(Action* action, Node* target) {
  if (!action || !target) return;
  for (const Entry& e : m_entries) {
    if (e.action == action && !e.removed) return;  // already running
  }
  action->retain();
  m_entries.push_back({action, target, false});
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  for (Entry& e : m_entries) {
    if (e.action == action && !e.removed) {
      e.removed = true;
      e.action->stop();
    }
  }
  if (!m_updating) clear();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  bool any = false;
  for (Entry& e : m_entries) {
    if (e.target == target && !e.removed) {
      e.removed = true;
      e.action->stop();
      any = true;
    }
  }
  if (any && !m_updating) clear();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  for (Entry& e : m_entries) {
    if (e.target == target && !e.removed && e.action->getTag() == tag) {
      e.removed = true;
      e.action->stop();
      break;
    }
  }
  if (!m_updating) clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  for (const Entry& e : m_entries) {
    if (e.target == target && !e.removed && e.action->getTag() == tag) return e.action;
  }
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  size_t count = 0;
  for (const Entry& e : m_entries) {
    if (e.target == target && !e.removed) ++count;
  }
  return count;
}

void ActionManager::update(float dt) {
  // Actions added during this step start stepping next frame; removals during the step
  // only mark entries, and the actions are released once the step is over, so that a
  // callback that removes its own node never frees the action that is running it.
  m_updating = true;
  size_t count = m_entries.size();
  for (size_t i = 0; i < count; ++i) {
    if (m_entries[i].removed || m_entries[i].target->isPaused()) continue;
    Action* action = m_entries[i].action;
    action->step(dt);
    if (!m_entries[i].removed && action->isDone()) {
      m_entries[i].removed = true;
      action->stop();
    }
  }
  m_updating = false;
  clear();
}

// Releases removed entries (named for what it leaves: only live actions).
void ActionManager::clear() {
  if (m_updating) return;
  auto firstRemoved = std::stable_partition(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; });
  if (firstRemoved == m_entries.end()) return;
  std::vector<Action*> finished;
  finished.reserve(static_cast<size_t>(m_entries.end() - firstRemoved));
  for (auto it = firstRemoved; it != m_entries.end(); ++it) finished.push_back(it->action);
  m_entries.erase(firstRemoved, m_entries.end());
  for (Action* action : finished) action->release();
}

}  // namespace engine
