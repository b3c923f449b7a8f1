#pragma once
// Touches and keys as a small polled state. Two touch slots (engine touch ids 0 and 1;
// further fingers are ignored) keep where the finger is, where it was at the previous
// frame, where it started and whether it was dragged; their per-frame movement keeps
// decaying after release, for flick scrolling. Scenes read this state during their
// update, top-most first; a touch acts on release, when the slot goes from down to up
// without a drag. On the desktop the arrow keys and WASD give a held direction, Space or
// Enter presses the action button and E (a controller's west button) the food button.

#include <vector>

namespace engine {
class Node;
class EventListenerTouchOneByOne;
class EventListenerKeyboard;
enum class KeyCode : int;
}  // namespace engine

// Set by the scene that took this frame's touch; scenes updated later ignore it.
extern bool g_TouchProcessed;

// The HUD's hold timer of the food button (a long press opens the food selector) goes
// back to 0, when the gameplay scene and its HUD exist.
void ResetHudHoldTimer();

class c_Input {
 public:
  static constexpr int kSlots = 2;
  // The action key (Space, Enter, the controller's south button) as a slot of its own:
  // it presses the HUD's action button.
  static constexpr int kKeySlot = -1;
  // The eat key (E, the controller's west button) as another: it presses the HUD's food
  // button as a finger would, a short press eating and a long one opening the food
  // selector.
  static constexpr int kEatKeySlot = -2;

  // Registers the touch and keyboard listeners with the root node's graph priority.
  explicit c_Input(engine::Node* root);
  ~c_Input();
  c_Input(const c_Input&) = delete;
  c_Input& operator=(const c_Input&) = delete;

  // Zeroes both slots and registers the listeners (once).
  void Init();
  // The end-of-frame step, after every scene has read the state.
  void Update();
  // Forgets that the slot was down, so a finger still down does not count as a release
  // for whoever reads it next.
  void Reset(int slot);
  // A finger down now lifts as a drag, not a tap: a screen opened under it must not
  // take its release as a touch of its own.
  void EndTapsInProgress();
  // Cancels every active touch (before a video advertisement covers the game).
  void ForceTouchEnd();

  // The listeners' handlers, in screen pixels with the origin at the bottom left.
  bool OnTouchBegan(int id, float x, float y);
  void OnTouchMoved(int id, float x, float y);
  void OnTouchEnded(int id, float x, float y);
  void OnKeyPressed(engine::KeyCode key);
  void OnKeyReleased(engine::KeyCode key);

  // A slot released this frame without a drag.
  bool IsTap(int slot) const;
  // The held key direction: -1, 0 or 1 (x: left/right, y: up/down, down positive as
  // rows grow downwards).
  int KeyDirectionX() const;
  int KeyDirectionY() const;
  // True once after Space or Enter was pressed this frame; reading it consumes it. One
  // press is one action: a press consumed here (or as a menu's Press) is spent, and
  // neither the action button nor a menu sees it again, down or up, until the key is
  // let go and pressed anew.
  bool ConsumeActionKey();
  // The action key is held now; it was let go this frame (a press and release within
  // one frame counts too). A key held down fires once: repeats are not presses. A spent
  // press is neither.
  bool ActionKeyDown() const { return m_ActionKeyDown && !m_ActionKeySpent; }
  bool ActionKeyReleased() const {
    return !m_ActionKeySpent && !m_ActionKeyDown && (m_ActionKeyWasDown || m_ActionKeyPressed);
  }
  // The eat key is held now; it was let go this frame (or pressed and let go within
  // it). Held, it does not repeat; a press that a window over the game took is neither.
  bool EatKeyDown() const { return m_EatKeyDown && !m_EatKeySpent; }
  bool EatKeyReleased() const { return !m_EatKeySpent && !m_EatKeyDown && (m_EatKeyWasDown || m_EatKeyPressed); }
  // A key slot (kKeySlot or kEatKeySlot) held now, or let go this frame.
  bool KeySlotDown(int slot) const;
  bool KeySlotReleased(int slot) const;
  // The action button took the press: a menu it opens does not take it as well.
  void SpendActionPresses();
  // Lets go of every held key (a window that takes the keys opened over the game).
  void ReleaseHeldKeys();

  // Menu navigation: the keys and buttons pressed this frame, in order, for the top
  // menu to read (arrows or the d-pad, Enter or the south button, Escape or Back, the
  // mouse wheel). Presses nobody read are dropped at the end of the frame.
  enum class e_Nav { None, Up, Down, Left, Right, Press, Back, WheelUp, WheelDown };
  e_Nav ConsumeNavigation();
  // Queues a press as the keys do (tests and the listener).
  void PushNavigation(e_Nav nav);

  int TouchId[kSlots];
  int TouchX[kSlots], TouchY[kSlots];
  int PrevX[kSlots], PrevY[kSlots];
  bool TouchDown[kSlots];
  bool PrevTouchDown[kSlots];
  int DeltaX[kSlots], DeltaY[kSlots];
  int StartX[kSlots], StartY[kSlots];
  bool TouchMoved[kSlots];
  bool TouchMoving[kSlots];

 private:
  bool InsideRoot(float x, float y) const;

  engine::Node* m_Root;
  engine::EventListenerTouchOneByOne* m_TouchListener = nullptr;
  engine::EventListenerKeyboard* m_KeyListener = nullptr;
  bool m_KeyLeft = false, m_KeyRight = false, m_KeyUp = false, m_KeyDown = false;
  bool m_ActionKey = false;
  bool m_ActionKeyDown = false, m_ActionKeyWasDown = false, m_ActionKeyPressed = false;
  bool m_ActionKeySpent = false;  // this press has acted already
  bool m_EatKeyDown = false, m_EatKeyWasDown = false, m_EatKeyPressed = false;
  bool m_EatKeySpent = false;  // taken by a window over the game
  std::vector<engine::KeyCode> m_TakenKeys;  // pressed into a window that takes the keys
  void DropQueuedPresses();
  static constexpr int kNavQueue = 16;
  e_Nav m_Nav[kNavQueue] = {};
  int m_NavCount = 0;
};

extern c_Input* g_Input;
