/*
 * Translates SDL events one at a time into touch, key and text calls on an event dispatcher.
 * handleEvent is the centre: it maps a key or button code through a lookup table, or a position
 * through toScreen, then dispatches at once. Between events the object remembers which mouse
 * button, fingers and stick directions are down, so that a move or an end goes out only for
 * something that began. Three function keys also set flags, which the take methods hand out and
 * clear. Controllers are opened at start-up or on arrival, and stay in a list until they are
 * unplugged or closed.
 */
#include "engine/sdl/SdlEvents.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/TextField.h"

namespace engine {
namespace {

// A stick pushed past this (of 32767) presses its arrow; back within the lower value
// releases it. The gap keeps a stick resting near the edge from chattering.
constexpr int kStickPress = 16000;
constexpr int kStickRelease = 8000;

}  // namespace

SdlInput::~SdlInput() { closeControllers(); }

// The key codes follow the keyboard layout, not the physical position, so W, A, S and D are
// wherever the layout puts those letters. handleEvent drops a key that gives NONE before it looks
// at shortcuts, so a new shortcut needs an entry here first.
KeyCode SdlInput::keyFromSdl(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT: return KeyCode::LEFT_ARROW;
    case SDLK_RIGHT: return KeyCode::RIGHT_ARROW;
    case SDLK_UP: return KeyCode::UP_ARROW;
    case SDLK_DOWN: return KeyCode::DOWN_ARROW;
    case SDLK_w: return KeyCode::W;
    case SDLK_a: return KeyCode::A;
    case SDLK_s: return KeyCode::S;
    case SDLK_d: return KeyCode::D;
    case SDLK_SPACE: return KeyCode::SPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::ENTER;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::BACK;
    case SDLK_BACKSPACE: return KeyCode::BACKSPACE;
    case SDLK_F3: return KeyCode::F3;
    case SDLK_F9: return KeyCode::F9;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_F12: return KeyCode::F12;
    case SDLK_m: return KeyCode::MENU;
    case SDLK_e: return KeyCode::E;
    default: return KeyCode::NONE;
  }
}

KeyCode SdlInput::keyFromControllerButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LEFT_ARROW;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RIGHT_ARROW;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UP_ARROW;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DOWN_ARROW;
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::SPACE;  // the south button: the action key
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::E;      // the west button: the eat key
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::BACK;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::MENU;
    default: return KeyCode::NONE;
  }
}

// With no mapping set, the position passes through unchanged, with SDL's top-left origin.
Vec2 SdlInput::toScreen(float windowX, float windowY) const {
  if (windowToScreen) return windowToScreen(windowX, windowY);
  return Vec2(windowX, windowY);
}

// Tries 0, 1, 2 and so on until neither the mouse nor a finger holds the id. With the mouse down,
// two fingers get 1 and 2; if the first lifts, the next finger to land gets 1 again.
int SdlInput::freeTouchId() const {
  for (int id = 0;; ++id) {
    bool used = (id == 0 && m_mouseDown) ||
                std::any_of(m_fingers.begin(), m_fingers.end(), [id](const Finger& f) { return f.id == id; });
    if (!used) return id;
  }
}

// Once the lists are empty, later moves and releases of the cancelled touches match nothing in
// handleEvent and are dropped. A finger still on the glass counts again only after a new
// finger-down. Held keys and stick directions are not touched here.
void SdlInput::cancelAll(EventDispatcher& dispatcher) {
  m_mouseDown = false;
  m_fingers.clear();
  dispatcher.cancelAllTouches();
}

// A flag and not a count, as in the two methods below: several presses between two calls give a
// single true.
bool SdlInput::takeRecordingRequest() {
  bool requested = m_recordingRequested;
  m_recordingRequested = false;
  return requested;
}

bool SdlInput::takeScreenshotRequest() {
  bool requested = m_screenshotRequested;
  m_screenshotRequested = false;
  return requested;
}

bool SdlInput::takeReadoutToggle() {
  bool requested = m_readoutToggled;
  m_readoutToggled = false;
  return requested;
}

// Does not look for a controller that is already in the list, unlike the device-added event, so
// call it once and before events are handled. One that fails to open is logged and the rest are
// still tried.
void SdlInput::openControllers() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
      m_controllers.push_back(pad);
    } else {
      logWarning("game controller %d cannot be opened: %s", i, SDL_GetError());
    }
  }
  Device::setControllerCount(static_cast<int>(m_controllers.size()));
}

// Emptying the list makes a second call harmless, as when the destructor follows an explicit
// close. The handles belong to SDL's controller subsystem, so this has to run before SDL_Quit.
void SdlInput::closeControllers() {
  for (SDL_GameController* pad : m_controllers) SDL_GameControllerClose(pad);
  m_controllers.clear();
}

// Turns a change of direction into key strokes: a stick thrown from left to right releases
// LEFT_ARROW, then presses RIGHT_ARROW. An unchanged direction sends nothing, so the stream of
// axis events does not repeat the press.
void SdlInput::setStickDirection(SDL_JoystickID controller, int axis, int direction, EventDispatcher& dispatcher) {
  auto it = std::find_if(m_sticks.begin(), m_sticks.end(),
                         [&](const Stick& s) { return s.controller == controller && s.axis == axis; });
  // A stick seen for the first time starts centred, so a request for direction 0 then ends at the
  // next line without a release.
  if (it == m_sticks.end()) it = m_sticks.insert(m_sticks.end(), Stick{controller, axis, 0});
  if (it->direction == direction) return;
  bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
  auto keyOf = [horizontal](int d) {
    if (horizontal) return d < 0 ? KeyCode::LEFT_ARROW : KeyCode::RIGHT_ARROW;
    return d < 0 ? KeyCode::UP_ARROW : KeyCode::DOWN_ARROW;  // SDL's y axis points down
  };
  if (it->direction != 0) dispatcher.dispatchKeyReleased(keyOf(it->direction));
  it->direction = direction;
  if (direction != 0) dispatcher.dispatchKeyPressed(keyOf(direction));
}

// Returns true for every event type it has a case for, even when the event is ignored, so true
// does not mean that something was dispatched.
bool SdlInput::handleEvent(const SDL_Event& event, EventDispatcher& dispatcher) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touch screens also send mouse events of their own; their fingers are handled below.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || m_mouseDown) return true;
      // A finger may already be touch 0; the mouse must not begin a second touch under the same
      // id.
      if (std::any_of(m_fingers.begin(), m_fingers.end(), [](const Finger& f) { return f.id == 0; })) return true;
      m_mouseDown = true;
      dispatcher.dispatchTouchBegan(0, toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) return true;
      dispatcher.dispatchTouchMoved(0, toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !m_mouseDown) return true;
      m_mouseDown = false;
      dispatcher.dispatchTouchEnded(0, toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      return true;

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      Size window = windowSize ? windowSize() : Size(1, 1);
      Vec2 location = toScreen(f.x * window.width, f.y * window.height);
      auto it = std::find_if(m_fingers.begin(), m_fingers.end(),
                             [&](const Finger& known) { return known.device == f.touchId && known.finger == f.fingerId; });
      if (event.type == SDL_FINGERDOWN) {
        if (it != m_fingers.end()) return true;  // already down
        int id = freeTouchId();
        m_fingers.push_back({f.touchId, f.fingerId, id});
        dispatcher.dispatchTouchBegan(id, location);
      } else if (it != m_fingers.end()) {
        // Copied out because the erase below invalidates the iterator, and the id is still needed
        // for the dispatch.
        int id = it->id;
        if (event.type == SDL_FINGERMOTION) {
          dispatcher.dispatchTouchMoved(id, location);
        } else {
          m_fingers.erase(it);
          dispatcher.dispatchTouchEnded(id, location);
        }
      }
      return true;
    }

    case SDL_MOUSEWHEEL: {
      // Each notch becomes a key stroke, so lists scroll by the wheel as by the arrows.
      int notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      const KeyCode key = notches > 0 ? KeyCode::WHEEL_UP : KeyCode::WHEEL_DOWN;
      // A purely horizontal scroll has 0 notches and sends nothing. One event sends at most 10
      // strokes, so 25 notches give 10.
      for (int i = 0; i < std::abs(notches) && i < 10; ++i) {
        dispatcher.dispatchKeyPressed(key);
        dispatcher.dispatchKeyReleased(key);
      }
      return true;
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = event.type == SDL_KEYDOWN;
      KeyCode key = keyFromSdl(event.key.keysym.sym);
      if (key == KeyCode::NONE) return true;
      // The three shortcuts are checked before the text field takes the keyboard, so they work
      // while typing too. Ignoring repeats makes a held key ask once.
      if (down && key == KeyCode::F12 && !event.key.repeat) m_screenshotRequested = true;
      if (down && key == KeyCode::F3 && !event.key.repeat) m_readoutToggled = true;
      if (down && key == KeyCode::F9 && !event.key.repeat) m_recordingRequested = true;
      // While a text field takes the typing, letters are text, not moves; it edits with
      // Backspace and confirms with Enter. Escape still reaches the game.
      if (TextField::getAttached() && key != KeyCode::BACK) {
        // Repeats count here, so holding Backspace keeps deleting, while a held Enter confirms
        // once.
        if (down && key == KeyCode::BACKSPACE) dispatcher.dispatchTextDeleted();
        if (down && key == KeyCode::ENTER && !event.key.repeat) dispatcher.dispatchTextConfirmed();
        return true;
      }
      if (down) {
        if (!event.key.repeat) dispatcher.dispatchKeyPressed(key);
      } else if (dispatcher.isKeyDown(key)) {
        dispatcher.dispatchKeyReleased(key);
      }
      return true;
    }
    case SDL_TEXTINPUT:
      if (TextField::getAttached()) dispatcher.dispatchTextTyped(event.text.text);
      return true;

    case SDL_CONTROLLERDEVICEADDED:
      // In this event "which" is a device index; in the removal event below it is an instance id.
      // The two are not interchangeable.
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        // Controllers already opened at start-up are announced again; keep one handle.
        if (std::find(m_controllers.begin(), m_controllers.end(), pad) == m_controllers.end()) {
          m_controllers.push_back(pad);
        } else {
          // SDL counts the opens of a controller and returns the same handle again, so this close
          // only undoes the extra open.
          SDL_GameControllerClose(pad);
        }
      }
      Device::setControllerCount(static_cast<int>(m_controllers.size()));
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_JoystickID gone = event.cdevice.which;
      // No more axis events will come from this controller, so an arrow its stick still holds is
      // released now.
      setStickDirection(gone, SDL_CONTROLLER_AXIS_LEFTX, 0, dispatcher);
      setStickDirection(gone, SDL_CONTROLLER_AXIS_LEFTY, 0, dispatcher);
      // The predicate closes the matching handle as it marks it for removal, so the count set
      // afterwards covers only the remaining controllers.
      std::erase_if(m_controllers, [gone](SDL_GameController* pad) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != gone) return false;
        SDL_GameControllerClose(pad);
        return true;
      });
      Device::setControllerCount(static_cast<int>(m_controllers.size()));
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      KeyCode key = keyFromControllerButton(event.cbutton.button);
      if (key == KeyCode::NONE) return true;
      if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        dispatcher.dispatchKeyPressed(key);
      } else if (dispatcher.isKeyDown(key)) {
        dispatcher.dispatchKeyReleased(key);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int axis = event.caxis.axis;
      if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return true;
      int value = event.caxis.value;
      auto it = std::find_if(m_sticks.begin(), m_sticks.end(),
                             [&](const Stick& s) { return s.controller == event.caxis.which && s.axis == axis; });
      int current = it == m_sticks.end() ? 0 : it->direction;
      // Between the two thresholds the previous direction stands. From rest, 12000 gives 0; 17000
      // then gives 1, a return to 12000 keeps 1, and 7999 gives 0.
      int direction = current;
      if (value <= -kStickPress) {
        direction = -1;
      } else if (value >= kStickPress) {
        direction = 1;
      } else if (std::abs(value) < kStickRelease) {
        direction = 0;
      }
      setStickDirection(event.caxis.which, axis, direction, dispatcher);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine
