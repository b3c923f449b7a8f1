#pragma once
// Turns SDL's input events into the engine's touches and keys: the mouse's left button
// is touch 0, touch-screen fingers take the lowest free ids (0, 1, ...), the keyboard
// and game controllers give key codes, and typed text goes to the attached text field.

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/Events.h"
#include "engine/Types.h"

namespace engine {

class SdlInput {
 public:
  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // The mouse's position as SDL gives it (the picture's own pixels, origin top left) to
  // screen coordinates (origin bottom left of the visible area).
  std::function<Vec2(float x, float y)> windowToScreen;
  // A finger's position as fractions of the window (0..1 from its top left, bands and
  // all) to screen coordinates: the window's mapping, the same as the mouse's.
  std::function<Vec2(float x, float y)> fingerToScreen;

  // Keeps the window's own fractions of every finger event from now on (SDL's renderer
  // moves fingers into the picture and pins those in the letterbox bands to its edge).
  // Call once SDL's events run and before a window opens; SDL_Quit ends it.
  static void keepFingerFractions();
  // Both mappings through the director's window as the game shows it: the mouse flipped
  // to the bottom-left origin, fingers through the window's letterbox as SDL maps the
  // mouse. The shell calls it once the window is open.
  void mapThroughWindow();

  // Delivers one event to the dispatcher; false when it is not an input event.
  bool handleEvent(const SDL_Event& event, EventDispatcher& dispatcher);
  // Forgets the mouse button and fingers that are down and cancels their touches (the
  // window lost sight of them: hidden, minimised, out of focus).
  void cancelAll(EventDispatcher& dispatcher);
  // Whether F12 was pressed since the last call (the shell saves a screenshot).
  bool takeScreenshotRequest();
  // F3 was pressed since the last call: the frame-time readout is shown or hidden.
  bool takeReadoutToggle();
  // Whether F9 was pressed since the last call (the shell writes the session's recording).
  bool takeRecordingRequest();
  // Opens the controllers already plugged in (later ones arrive as events).
  void openControllers();
  void closeControllers();

  // Keyboard keys the game knows; NONE for the others.
  static KeyCode keyFromSdl(SDL_Keycode key);
  // Controller buttons the game knows; NONE for the others.
  static KeyCode keyFromControllerButton(int button);

 private:
  Vec2 toScreen(float windowX, float windowY) const;
  int freeTouchId() const;
  void setStickDirection(SDL_JoystickID controller, int axis, int direction, EventDispatcher& dispatcher);

  struct Finger {
    SDL_TouchID device;
    SDL_FingerID finger;
    int id;
  };
  std::vector<Finger> m_fingers;
  bool m_mouseDown = false;
  bool m_screenshotRequested = false;
  bool m_readoutToggled = false;
  bool m_recordingRequested = false;
  struct Stick {
    SDL_JoystickID controller;
    int axis;
    int direction;  // -1, 0 or 1
  };
  std::vector<Stick> m_sticks;
  std::vector<SDL_GameController*> m_controllers;
};

}  // namespace engine
