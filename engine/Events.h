#pragma once
// Input events. The platform's events are turned into touches (the mouse's left button
// is touch 0; touch-screen fingers take ids 0, 1, ... in order of arrival) and key
// codes, and delivered to the registered listeners on the main thread, between frames.

#include <functional>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;

class Touch {
 public:
  int getId() const { return m_id; }
  // Screen position, origin at the bottom left of the visible area.
  Vec2 getLocation() const { return m_location; }
  Vec2 getPreviousLocation() const { return m_previous; }
  Vec2 getStartLocation() const { return m_start; }
  void setTouchInfo(int id, const Vec2& location);  // used by the engine
  void setStart(const Vec2& start) { m_start = start; }

 private:
  int m_id = 0;
  Vec2 m_location, m_previous, m_start;
};

enum class KeyCode : int {
  NONE = 0,
  BACK = 6,  // Escape on the desktop, the back button on a controller
  BACKSPACE = 7,
  SPACE = 32,
  ENTER = 35,
  LEFT_ARROW = 26,
  RIGHT_ARROW = 27,
  UP_ARROW = 28,
  DOWN_ARROW = 29,
  W = 146,
  A = 124,
  S = 142,
  D = 127,
  F3 = 49,
  F9 = 55,
  F11 = 57,
  F12 = 58,
  MENU = 136,  // M on the desktop, Start on a controller
  E = 128,     // E on the desktop, the west button (X) on a controller
  // One notch of the mouse wheel, sent as a press and a release.
  WHEEL_UP = 62,
  WHEEL_DOWN = 63,
  OTHER = 1000,
};

// One input event as it enters the dispatcher from the platform or a script, for a
// recording of the session: touches, keys and the typing of the attached text field.
struct InputEvent {
  enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased, TextTyped, TextDeleted, TextConfirmed };
  Kind kind = Kind::TouchBegan;
  int id = 0;
  Vec2 location;
  KeyCode key = KeyCode::NONE;
  std::string text;  // TextTyped: UTF-8
};

class EventListener {
 public:
  virtual ~EventListener() = default;
  bool isEnabled() const { return m_enabled; }
  void setEnabled(bool enabled) { m_enabled = enabled; }

 private:
  bool m_enabled = true;
};

// One touch at a time per handler call. When onTouchBegan returns true the listener
// takes that touch and receives its moved/ended/cancelled events.
class EventListenerTouchOneByOne : public EventListener {
 public:
  std::function<bool(Touch*)> onTouchBegan;
  std::function<void(Touch*)> onTouchMoved;
  std::function<void(Touch*)> onTouchEnded;
  std::function<void(Touch*)> onTouchCancelled;
  // Taken touches are not offered to listeners of lower priority.
  void setSwallowTouches(bool swallow) { m_swallow = swallow; }
  bool isSwallowTouches() const { return m_swallow; }

 private:
  bool m_swallow = false;
};

class EventListenerKeyboard : public EventListener {
 public:
  std::function<void(KeyCode)> onKeyPressed;
  std::function<void(KeyCode)> onKeyReleased;
};

class EventDispatcher {
 public:
  static EventDispatcher* getInstance();
  // Listeners are not owned; remove them before they are destroyed. A listener bound to
  // a node (graph priority) is offered events while that node is part of the running
  // scene, the top-most node first.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  void removeEventListener(EventListener* listener);
  void removeAllEventListeners();

  // Entry points of the platform layer (and of scripts and tests).
  void dispatchTouchBegan(int id, const Vec2& location);
  void dispatchTouchMoved(int id, const Vec2& location);
  void dispatchTouchEnded(int id, const Vec2& location);
  void dispatchTouchCancelled(int id, const Vec2& location);
  void dispatchKeyPressed(KeyCode key);
  void dispatchKeyReleased(KeyCode key);
  // Cancels every touch that is down (the listeners get onTouchCancelled).
  void cancelAllTouches();
  // Typing into the text field that takes text now (none: nothing happens).
  void dispatchTextTyped(const std::string& utf8);
  void dispatchTextDeleted();
  void dispatchTextConfirmed();
  // Delivers a recorded event the way it first arrived.
  void dispatch(const InputEvent& event);
  // Sees every event at the entry points above before it is delivered (the session
  // recorder); null for none.
  void setObserver(std::function<void(const InputEvent&)> observer) { m_observer = std::move(observer); }
  bool isKeyDown(KeyCode key) const;
  bool isTouchDown(int id) const;
  size_t getListenerCount() const;

  // The program has one (getInstance); tests may make their own.
  EventDispatcher() = default;
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

 private:
  struct Registration;
  std::vector<Registration*> m_listeners;
  struct ActiveTouch;
  std::vector<ActiveTouch*> m_touches;
  std::vector<KeyCode> m_keysDown;
  // Listeners removed while events are being delivered are freed once delivery ends.
  int m_dispatching = 0;
  unsigned m_nextOrder = 0;
  std::function<void(const InputEvent&)> m_observer;
  void observe(InputEvent::Kind kind, int id, const Vec2& location, KeyCode key = KeyCode::NONE);
  void addRegistration(EventListener* listener, Node* node, int priority);
  std::vector<Registration*> listenersInOrder(bool touch) const;
  ActiveTouch* findTouch(int id) const;
  void endTouch(int id, const Vec2& location, bool cancelled);
  void collectGarbage();
};

}  // namespace engine
