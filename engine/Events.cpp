#include "engine/Events.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TextField.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& location) {
  m_id = id;
  // Must come before m_location is overwritten: a move from (10, 10) to (15, 12) leaves (10, 10)
  // as the previous location.
  m_previous = m_location;
  m_location = location;
}

// Ties one listener to its place in the order. touch and keyboard are the same object as its
// concrete type, null when it does not hear that sort of event. The listener may be destroyed once
// removed is set, so test removed before following any of the three pointers.
struct EventDispatcher::Registration {
  EventListener* listener = nullptr;
  EventListenerTouchOneByOne* touch = nullptr;
  EventListenerKeyboard* keyboard = nullptr;
  Node* node = nullptr;  // graph priority when set
  int priority = 0;      // fixed priority otherwise
  unsigned order = 0;    // registration order breaks ties
  bool removed = false;
};

// One touch from its start until its delivery is over. ended hides it from findTouch, but the
// object stays while handlers still hold a pointer to its touch.
struct EventDispatcher::ActiveTouch {
  Touch touch;
  std::vector<Registration*> takers;  // the listeners whose onTouchBegan took it, in order
  bool ended = false;
};

namespace {

// Where a node comes in the drawing of the tree whose root is `root` (see Node::visit and
// the render queue's sort by global Z order): its global Z first, then its place in the
// tree's walk, as the steps from the root down to it. A step to a child is (0 when the
// child goes before its parent, else 2; the child's local Z; its index among the
// children), and the node itself ends the path as (1, 0, 0), so that comparing two paths
// compares where the walk meets them. Only the path from the node up is looked at, not the
// whole tree. False when the node is not in that tree.
struct DrawPlace {
  float globalZ = 0;
  std::vector<std::array<int, 3>> path;
  bool operator<(const DrawPlace& o) const { return globalZ != o.globalZ ? globalZ < o.globalZ : path < o.path; }
};

bool placeInDrawing(const Node* node, const Node* root, DrawPlace& place) {
  place.globalZ = node->getGlobalZOrder();
  place.path.assign(1, {1, 0, 0});
  const Node* at = node;
  for (; at != root; at = at->getParent()) {
    const Node* parent = at->getParent();
    if (!parent) return false;
    const std::vector<Node*>& siblings = parent->getChildren();
    const auto index = std::find(siblings.begin(), siblings.end(), at) - siblings.begin();
    const int z = at->getLocalZOrder();
    place.path.push_back({z < 0 ? 0 : 2, z, static_cast<int>(index)});
  }
  std::reverse(place.path.begin(), place.path.end());
  return true;
}

}  // namespace

EventDispatcher* EventDispatcher::getInstance() {
  static EventDispatcher dispatcher;
  return &dispatcher;
}

EventDispatcher::~EventDispatcher() {
  for (Registration* r : m_listeners) delete r;
  for (ActiveTouch* t : m_touches) delete t;
}

void EventDispatcher::addRegistration(EventListener* listener, Node* node, int priority) {
  if (!listener) return;
  for (const Registration* r : m_listeners) {
    // Entries marked removed do not count, so a handler can remove a listener and register it
    // again before the old entry is deleted.
    if (r->listener == listener && !r->removed) {
      logWarning("an event listener was registered twice; the second registration is ignored");
      return;
    }
  }
  auto* r = new Registration();
  r->listener = listener;
  r->touch = dynamic_cast<EventListenerTouchOneByOne*>(listener);
  r->keyboard = dynamic_cast<EventListenerKeyboard*>(listener);
  r->node = node;
  r->priority = priority;
  r->order = m_nextOrder++;
  m_listeners.push_back(r);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (!node) {
    logError("an event listener needs a node for scene-graph priority");
    return;
  }
  addRegistration(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  addRegistration(listener, nullptr, priority);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  for (Registration* r : m_listeners) {
    // The loop does not stop at the first match: during delivery, an entry already marked can
    // stand before the live one of the same listener.
    if (r->listener == listener) r->removed = true;
  }
  collectGarbage();
}

void EventDispatcher::removeAllEventListeners() {
  for (Registration* r : m_listeners) r->removed = true;
  collectGarbage();
}

size_t EventDispatcher::getListenerCount() const {
  return static_cast<size_t>(
      std::count_if(m_listeners.begin(), m_listeners.end(), [](const Registration* r) { return !r->removed; }));
}

// Fixed priorities below zero come first, then listeners bound to nodes of the running
// scene (the top-most node first), then the other fixed priorities; ties keep the order
// of registration.
std::vector<EventDispatcher::Registration*> EventDispatcher::listenersInOrder(bool touch) const {
  std::vector<Registration*> chosen;
  bool anyGraph = false;
  for (Registration* r : m_listeners) {
    if (r->removed || (touch ? !r->touch : !r->keyboard)) continue;
    chosen.push_back(r);
    anyGraph = anyGraph || r->node;
  }
  // Where each listener's node is drawn; the one drawn last is the top-most.
  std::unordered_map<const Node*, DrawPlace> places;
  if (anyGraph) {
    const Scene* running = Director::getInstance()->getRunningScene();
    for (const Registration* r : chosen) {
      if (!r->node || places.count(r->node)) continue;
      DrawPlace place;
      if (running && placeInDrawing(r->node, running, place)) places.emplace(r->node, std::move(place));
    }
    // Listeners of nodes outside the running scene hear nothing.
    std::erase_if(chosen, [&](const Registration* r) { return r->node && !places.count(r->node); });
  }
  auto group = [](const Registration* r) { return r->node ? 1 : (r->priority < 0 ? 0 : 2); };
  std::stable_sort(chosen.begin(), chosen.end(), [&](const Registration* l, const Registration* r) {
    if (group(l) != group(r)) return group(l) < group(r);
    if (l->node) return places.at(r->node) < places.at(l->node);
    if (l->priority != r->priority) return l->priority < r->priority;
    return l->order < r->order;
  });
  return chosen;
}

EventDispatcher::ActiveTouch* EventDispatcher::findTouch(int id) const {
  for (ActiveTouch* t : m_touches) {
    // An ended touch may still be in delivery while a new one with the same id is live, so ended
    // ones are passed over.
    if (!t->ended && t->touch.getId() == id) return t;
  }
  return nullptr;
}

bool EventDispatcher::isTouchDown(int id) const { return findTouch(id) != nullptr; }

void EventDispatcher::observe(InputEvent::Kind kind, int id, const Vec2& location, KeyCode key) {
  if (!m_observer) return;
  InputEvent event;
  event.kind = kind;
  event.id = id;
  event.location = location;
  event.key = key;
  m_observer(event);
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
  // A cancel forced just below goes straight to endTouch and is not observed; replaying the
  // recorded start brings it about again.
  observe(InputEvent::Kind::TouchBegan, id, location);
  // A touch that began again without ending (a lost platform event) is cancelled first.
  if (findTouch(id)) endTouch(id, location, true);
  auto* active = new ActiveTouch();
  // Called twice on purpose: the first call leaves the previous location at its default, the
  // second moves the start into it. A touch starting at (40, 30) thus reports (40, 30) for both.
  active->touch.setTouchInfo(id, location);
  active->touch.setTouchInfo(id, location);
  active->touch.setStart(location);
  m_touches.push_back(active);

  ++m_dispatching;
  for (Registration* r : listenersInOrder(true)) {
    if (active->ended) break;  // a handler cancelled it
    if (r->removed || !r->listener->isEnabled() || !r->touch->onTouchBegan) continue;
    // A copy, so that a handler that removes and destroys its own listener is safe.
    auto handler = r->touch->onTouchBegan;
    bool taken = handler(&active->touch);
    // After the handler the listener may be gone, so removed is tested before the swallow flag is
    // read through r->touch.
    if (!taken || r->removed) continue;
    active->takers.push_back(r);
    if (r->touch->isSwallowTouches()) break;
  }
  // The count must drop first, because collectGarbage returns at once while it is above zero. If
  // the touch has ended, active may be deleted there and must not be used afterwards.
  --m_dispatching;
  collectGarbage();
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
  observe(InputEvent::Kind::TouchMoved, id, location);
  ActiveTouch* active = findTouch(id);
  // A move of an id that is not down reaches the observer but no listener.
  if (!active) return;
  active->touch.setTouchInfo(id, location);
  ++m_dispatching;
  // The order is not worked out again: whoever took the start follows the touch, even if the
  // scene's drawing order has changed since.
  std::vector<Registration*> takers = active->takers;
  for (Registration* r : takers) {
    if (active->ended) break;
    if (r->removed || !r->listener->isEnabled() || !r->touch->onTouchMoved) continue;
    auto handler = r->touch->onTouchMoved;
    handler(&active->touch);
  }
  --m_dispatching;
  collectGarbage();
}

// Shared by the end and the cancel of a touch. ended is set before the first handler runs, so a
// handler that ends the same id again finds no live touch and causes no second round of calls.
void EventDispatcher::endTouch(int id, const Vec2& location, bool cancelled) {
  ActiveTouch* active = findTouch(id);
  if (!active) return;
  active->touch.setTouchInfo(id, location);
  active->ended = true;  // from here a new touch of the same id may begin
  ++m_dispatching;
  std::vector<Registration*> takers = active->takers;
  for (Registration* r : takers) {
    if (r->removed || !r->listener->isEnabled()) continue;
    auto handler = cancelled ? r->touch->onTouchCancelled : r->touch->onTouchEnded;
    if (handler) handler(&active->touch);
  }
  --m_dispatching;
  collectGarbage();
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) {
  observe(InputEvent::Kind::TouchEnded, id, location);
  endTouch(id, location, false);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) {
  observe(InputEvent::Kind::TouchCancelled, id, location);
  endTouch(id, location, true);
}

void EventDispatcher::cancelAllTouches() {
  // endTouch can erase entries of m_touches through collectGarbage, so ids and locations are
  // copied out before the first cancel.
  std::vector<std::pair<int, Vec2>> down;
  for (const ActiveTouch* t : m_touches) {
    if (!t->ended) down.emplace_back(t->touch.getId(), t->touch.getLocation());
  }
  for (const auto& [id, location] : down) {
    observe(InputEvent::Kind::TouchCancelled, id, location);
    endTouch(id, location, true);
  }
}

void EventDispatcher::dispatchTextTyped(const std::string& utf8) {
  // The event is filled in here because observe has no parameter for text.
  if (m_observer) {
    InputEvent event;
    event.kind = InputEvent::Kind::TextTyped;
    event.text = utf8;
    m_observer(event);
  }
  if (TextField* field = TextField::getAttached()) field->insertText(utf8);
}

void EventDispatcher::dispatchTextDeleted() {
  observe(InputEvent::Kind::TextDeleted, 0, Vec2());
  if (TextField* field = TextField::getAttached()) field->deleteBackward();
}

void EventDispatcher::dispatchTextConfirmed() {
  observe(InputEvent::Kind::TextConfirmed, 0, Vec2());
  if (TextField* field = TextField::getAttached()) field->confirm();
}

// Replayed events pass through the ordinary entry points, so an observer that is set sees them
// too.
void EventDispatcher::dispatch(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::TouchBegan: dispatchTouchBegan(event.id, event.location); break;
    case InputEvent::Kind::TouchMoved: dispatchTouchMoved(event.id, event.location); break;
    case InputEvent::Kind::TouchEnded: dispatchTouchEnded(event.id, event.location); break;
    case InputEvent::Kind::TouchCancelled: dispatchTouchCancelled(event.id, event.location); break;
    case InputEvent::Kind::KeyPressed: dispatchKeyPressed(event.key); break;
    case InputEvent::Kind::KeyReleased: dispatchKeyReleased(event.key); break;
    case InputEvent::Kind::TextTyped: dispatchTextTyped(event.text); break;
    case InputEvent::Kind::TextDeleted: dispatchTextDeleted(); break;
    case InputEvent::Kind::TextConfirmed: dispatchTextConfirmed(); break;
  }
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
  observe(InputEvent::Kind::KeyPressed, 0, Vec2(), key);
  // A repeated press is stored once but delivered each time. Storing it before the handlers run
  // makes isKeyDown(key) true inside them.
  if (!isKeyDown(key)) m_keysDown.push_back(key);
  ++m_dispatching;
  // Keys cannot be swallowed: a handler has no return value to stop the loop.
  for (Registration* r : listenersInOrder(false)) {
    if (r->removed || !r->listener->isEnabled() || !r->keyboard->onKeyPressed) continue;
    auto handler = r->keyboard->onKeyPressed;
    handler(key);
  }
  --m_dispatching;
  collectGarbage();
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
  observe(InputEvent::Kind::KeyReleased, 0, Vec2(), key);
  // Cleared before the handlers run, so isKeyDown(key) is false inside them. A release without a
  // press erases nothing and is still delivered.
  std::erase(m_keysDown, key);
  ++m_dispatching;
  for (Registration* r : listenersInOrder(false)) {
    if (r->removed || !r->listener->isEnabled() || !r->keyboard->onKeyReleased) continue;
    auto handler = r->keyboard->onKeyReleased;
    handler(key);
  }
  --m_dispatching;
  collectGarbage();
}

bool EventDispatcher::isKeyDown(KeyCode key) const {
  return std::find(m_keysDown.begin(), m_keysDown.end(), key) != m_keysDown.end();
}

void EventDispatcher::collectGarbage() {
  // A delivery nested in a handler arrives here with the count above zero and leaves the deleting
  // to the outermost one.
  if (m_dispatching > 0) return;
  // Takers point at registrations, so the removed ones are dropped here before the registrations
  // themselves are deleted.
  for (ActiveTouch* t : m_touches) {
    std::erase_if(t->takers, [](const Registration* r) { return r->removed; });
  }
  std::erase_if(m_listeners, [](Registration* r) {
    if (!r->removed) return false;
    // erase_if applies its predicate once to each element, so deleting inside it frees each entry
    // exactly once.
    delete r;
    return true;
  });
  std::erase_if(m_touches, [](ActiveTouch* t) {
    if (!t->ended) return false;
    delete t;
    return true;
  });
}

}  // namespace engine
