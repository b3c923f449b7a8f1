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

// Releases removed entries (named for what it leaves: only live actions). The live
// entries keep their order; the removed ones are released after the list is whole
// again, since a release may end a node that stops actions of its own. Nothing is
// allocated once the spare list has grown: a picture change every frame costs none.
void ActionManager::clear() {
  if (m_updating) return;
  size_t removed = 0;
  for (const Entry& e : m_entries) removed += e.removed ? 1 : 0;
  if (removed == 0) return;
  std::vector<Action*> finished;
  finished.swap(m_spare);
  finished.clear();
  finished.reserve(removed);
  size_t kept = 0;
  for (const Entry& e : m_entries) {
    if (e.removed) {
      finished.push_back(e.action);
    } else {
      m_entries[kept++] = e;
    }
  }
  m_entries.resize(kept);
  for (Action* action : finished) action->release();
  finished.clear();
  if (finished.capacity() > m_spare.capacity()) m_spare.swap(finished);
}

}  // namespace engine
