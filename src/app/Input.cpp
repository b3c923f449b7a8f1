#include "app/Input.h"

#include <algorithm>
#include <cstdlib>

#include "app/DesktopSettings.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "interface/InterfaceTouch.h"
#include "services/DesktopServices.h"

bool g_TouchProcessed = false;
c_Input* g_Input = nullptr;

namespace {

// Ids double as array indexes, so a touch with another id is turned away before any slot is
// written.
bool TrackedId(int id) { return id == 0 || id == 1; }

// A released slot's movement keeps going and slows by 2 per frame.
int Decay(int delta) {
  // A delta of 7 goes 5, 3, 1, 0; values within 2 of zero end there instead of swinging to the
  // other sign.
  if (delta > 2) return delta - 2;
  if (delta < -2) return delta + 2;
  return 0;
}

}  // namespace

void ResetHudHoldTimer() {
  if (g_Game && g_Game->m_HUD) g_Game->m_HUD->m_FoodHoldTime = 0;
}

c_Input::c_Input(engine::Node* root) : m_Root(root) { Init(); }

c_Input::~c_Input() {
  engine::EventDispatcher* dispatcher = engine::EventDispatcher::getInstance();
  // The dispatcher was given these pointers, so they are taken out of it before being deleted.
  if (m_TouchListener) dispatcher->removeEventListener(m_TouchListener);
  if (m_KeyListener) dispatcher->removeEventListener(m_KeyListener);
  delete m_TouchListener;
  delete m_KeyListener;
}

void c_Input::Init() {
  for (int i = 0; i < kSlots; ++i) {
    TouchId[i] = i;
    TouchX[i] = TouchY[i] = PrevX[i] = PrevY[i] = 0;
    TouchDown[i] = PrevTouchDown[i] = false;
    DeltaX[i] = DeltaY[i] = StartX[i] = StartY[i] = 0;
    TouchMoved[i] = TouchMoving[i] = false;
  }
  m_KeyLeft = m_KeyRight = m_KeyUp = m_KeyDown = false;
  m_ActionKey = false;
  m_ActionKeyDown = m_ActionKeyWasDown = m_ActionKeyPressed = false;
  m_ActionKeySpent = false;
  m_EatKeyDown = m_EatKeyWasDown = m_EatKeyPressed = false;
  m_EatKeySpent = false;
  m_NavCount = 0;
  if (m_TouchListener) return;

  engine::EventDispatcher* dispatcher = engine::EventDispatcher::getInstance();
  m_TouchListener = new engine::EventListenerTouchOneByOne();
  m_TouchListener->setSwallowTouches(true);
  m_TouchListener->onTouchBegan = [this](engine::Touch* t) {
    return OnTouchBegan(t->getId(), t->getLocation().x, t->getLocation().y);
  };
  m_TouchListener->onTouchMoved = [this](engine::Touch* t) {
    OnTouchMoved(t->getId(), t->getLocation().x, t->getLocation().y);
  };
  m_TouchListener->onTouchEnded = [this](engine::Touch* t) {
    OnTouchEnded(t->getId(), t->getLocation().x, t->getLocation().y);
  };
  m_TouchListener->onTouchCancelled = m_TouchListener->onTouchEnded;
  m_KeyListener = new engine::EventListenerKeyboard();
  m_KeyListener->onKeyPressed = [this](engine::KeyCode key) { OnKeyPressed(key); };
  m_KeyListener->onKeyReleased = [this](engine::KeyCode key) { OnKeyReleased(key); };
  if (m_Root) {
    dispatcher->addEventListenerWithSceneGraphPriority(m_TouchListener, m_Root);
    dispatcher->addEventListenerWithSceneGraphPriority(m_KeyListener, m_Root);
  }
}

bool c_Input::InsideRoot(float x, float y) const {
  return !m_Root || m_Root->getBoundingBox().containsPoint(engine::Vec2(x, y));
}

bool c_Input::OnTouchBegan(int id, float x, float y) {
  if (!TrackedId(id) || !InsideRoot(x, y)) return false;
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  TouchId[id] = id;
  // Start stays put for the whole touch, and OnTouchMoved measures from it; Prev follows with each
  // Update. Setting both to the first point keeps the jump from the last touch out of the first
  // delta.
  StartX[id] = PrevX[id] = TouchX[id] = ix;
  StartY[id] = PrevY[id] = TouchY[id] = iy;
  TouchMoved[id] = false;
  PrevTouchDown[id] = TouchDown[id];
  TouchDown[id] = true;
  return true;
}

void c_Input::OnTouchMoved(int id, float x, float y) {
  if (!TrackedId(id) || !InsideRoot(x, y)) return;
  TouchX[id] = static_cast<int>(x);
  TouchY[id] = static_cast<int>(y);
  TouchMoving[id] = true;
  // With a scaling of 2 the limit is 20: a finger 20 away can still tap, one 21 away on either
  // axis cannot, even if it comes back before lifting.
  const int limit = 10 * g_GlobalScaling;
  if (std::abs(StartX[id] - TouchX[id]) > limit || std::abs(StartY[id] - TouchY[id]) > limit) TouchMoved[id] = true;
}

void c_Input::OnTouchEnded(int id, float x, float y) {
  // There is no InsideRoot test here, unlike in the other two: a finger lifted outside must still
  // release its slot.
  if (!TrackedId(id)) return;
  // For a held slot this leaves PrevTouchDown true and TouchDown false, the pair IsTap looks for.
  PrevTouchDown[id] = TouchDown[id];
  TouchDown[id] = false;
  TouchX[id] = static_cast<int>(x);
  TouchY[id] = static_cast<int>(y);
  // A lifted finger ends any long press on the HUD's food button.
  ResetHudHoldTimer();
}

void c_Input::ReleaseHeldKeys() {
  m_KeyLeft = m_KeyRight = m_KeyUp = m_KeyDown = false;
  m_ActionKey = false;
  if (m_ActionKeyDown || m_ActionKeyPressed) m_ActionKeySpent = true;
  if (m_EatKeyDown || m_EatKeyPressed) m_EatKeySpent = true;
  DropQueuedPresses();
}

void c_Input::OnKeyPressed(engine::KeyCode key) {
  // A desktop window over everything (the video break, the rating prompt) takes every
  // key while it is up: the game beneath sees neither the press nor its release.
  if (DesktopWindowTakesKey(key)) {
    if (std::find(m_TakenKeys.begin(), m_TakenKeys.end(), key) == m_TakenKeys.end()) m_TakenKeys.push_back(key);
    return;
  }
  switch (key) {
    case engine::KeyCode::LEFT_ARROW:
    case engine::KeyCode::A: m_KeyLeft = true; break;
    case engine::KeyCode::RIGHT_ARROW:
    case engine::KeyCode::D: m_KeyRight = true; break;
    case engine::KeyCode::UP_ARROW:
    case engine::KeyCode::W: m_KeyUp = true; break;
    case engine::KeyCode::DOWN_ARROW:
    case engine::KeyCode::S: m_KeyDown = true; break;
    case engine::KeyCode::SPACE:
    case engine::KeyCode::ENTER:
      // A key already down is not pressed again (the platform's key repeat).
      if (!m_ActionKeyDown) {
        m_ActionKey = true;
        m_ActionKeyPressed = true;
        m_ActionKeySpent = false;
      }
      m_ActionKeyDown = true;
      break;
    case engine::KeyCode::E:
      if (!m_EatKeyDown) {
        m_EatKeyPressed = true;
        m_EatKeySpent = false;
      }
      m_EatKeyDown = true;
      break;
    case engine::KeyCode::F11: c_DesktopSettings::ToggleFullscreen(); break;
    default: break;
  }
  switch (key) {
    case engine::KeyCode::LEFT_ARROW:
    case engine::KeyCode::A: PushNavigation(e_Nav::Left); break;
    case engine::KeyCode::RIGHT_ARROW:
    case engine::KeyCode::D: PushNavigation(e_Nav::Right); break;
    case engine::KeyCode::UP_ARROW:
    case engine::KeyCode::W: PushNavigation(e_Nav::Up); break;
    case engine::KeyCode::DOWN_ARROW:
    case engine::KeyCode::S: PushNavigation(e_Nav::Down); break;
    case engine::KeyCode::SPACE:
    case engine::KeyCode::ENTER: PushNavigation(e_Nav::Press); break;
    case engine::KeyCode::WHEEL_UP: PushNavigation(e_Nav::WheelUp); break;
    case engine::KeyCode::WHEEL_DOWN: PushNavigation(e_Nav::WheelDown); break;
    case engine::KeyCode::MENU:
      // The menu key opens the in-game menu over the world (as the HUD's menu button).
      if (g_SceneManager && g_SceneManager->GetMenuCount() == 0 && !g_SceneManager->IsFading()) {
        const c_Scene* base = g_SceneManager->GetCurrentBaseScene();
        if (base && base->getName() == "game") g_SceneManager->PushMenu("menu", 0, true);
      }
      break;
    default: break;
  }
}

void c_Input::PushNavigation(e_Nav nav) {
  // A full queue drops the newest step and keeps the earlier ones in order.
  if (m_NavCount < kNavQueue) m_Nav[m_NavCount++] = nav;
}

c_Input::e_Nav c_Input::ConsumeNavigation() {
  if (m_NavCount == 0) return e_Nav::None;
  const e_Nav first = m_Nav[0];
  for (int i = 1; i < m_NavCount; ++i) m_Nav[i - 1] = m_Nav[i];
  --m_NavCount;
  // A menu's Press is the action key's press: it acts once, in the menu.
  if (first == e_Nav::Press) ConsumeActionKey();
  return first;
}

void c_Input::DropQueuedPresses() {
  int kept = 0;
  for (int i = 0; i < m_NavCount; ++i) {
    if (m_Nav[i] != e_Nav::Press) m_Nav[kept++] = m_Nav[i];
  }
  m_NavCount = kept;
}

void c_Input::SpendActionPresses() {
  m_ActionKey = false;
  DropQueuedPresses();
}

void c_Input::OnKeyReleased(engine::KeyCode key) {
  // A key whose press a window took is let go there too, even once the window has
  // closed; under such a window Back does nothing here, and other keys only stop being
  // held.
  if (const auto taken = std::find(m_TakenKeys.begin(), m_TakenKeys.end(), key); taken != m_TakenKeys.end()) {
    m_TakenKeys.erase(taken);
    return;
  }
  if (DesktopWindowShown() && key == engine::KeyCode::BACK) return;
  switch (key) {
    case engine::KeyCode::BACK:
      // Back closes the top menu, else the HUD's food or seed selector; with neither
      // open it saves and ends the program.
      if ((g_SceneManager && g_SceneManager->GetMenuCount() > 0) ||
          (g_Game && g_Game->m_HUD && g_Game->m_HUD->SelectorOpen())) {
        PushNavigation(e_Nav::Back);
      } else if (g_Game && g_Game->Fainting()) {
        // Not while the player faints: once they are up where they wake.
        g_Game->m_LeaveAfterFaint = true;
        engine::logInfo("leaving once the faint is over");
      } else {
        c_TouchActions::EndGame();
      }
      break;
    case engine::KeyCode::SPACE:
    case engine::KeyCode::ENTER: m_ActionKeyDown = false; break;
    case engine::KeyCode::E:
      m_EatKeyDown = false;
      // As a lifted finger: the long press on the food button is over.
      ResetHudHoldTimer();
      break;
    case engine::KeyCode::LEFT_ARROW:
    case engine::KeyCode::A: m_KeyLeft = false; break;
    case engine::KeyCode::RIGHT_ARROW:
    case engine::KeyCode::D: m_KeyRight = false; break;
    case engine::KeyCode::UP_ARROW:
    case engine::KeyCode::W: m_KeyUp = false; break;
    case engine::KeyCode::DOWN_ARROW:
    case engine::KeyCode::S: m_KeyDown = false; break;
    default: break;
  }
}

void c_Input::Update() {
  for (int i = 0; i < kSlots; ++i) TouchMoving[i] = false;
  for (int i = 0; i < kSlots; ++i) {
    if (TouchDown[i]) {
      DeltaX[i] = TouchX[i] - PrevX[i];
      DeltaY[i] = PrevY[i] - TouchY[i];
      PrevX[i] = TouchX[i];
      PrevY[i] = TouchY[i];
    } else {
      DeltaX[i] = Decay(DeltaX[i]);
      DeltaY[i] = Decay(DeltaY[i]);
      if (DeltaX[i] == 0 && DeltaY[i] == 0) TouchMoved[i] = false;
    }
  }
  // An action key nobody read this frame does not linger into the next; a spent press
  // is over once the key is up.
  m_ActionKey = false;
  if (!m_ActionKeyDown) m_ActionKeySpent = false;
  m_ActionKeyWasDown = m_ActionKeyDown;
  m_ActionKeyPressed = false;
  if (!m_EatKeyDown) m_EatKeySpent = false;
  m_EatKeyWasDown = m_EatKeyDown;
  m_EatKeyPressed = false;
  m_NavCount = 0;
}

void c_Input::Reset(int slot) {
  if (slot == kKeySlot) {
    m_ActionKeyWasDown = false;
    m_ActionKeyPressed = false;
    return;
  }
  if (slot == kEatKeySlot) {
    m_EatKeyWasDown = false;
    m_EatKeyPressed = false;
    return;
  }
  if (slot < 0 || slot >= kSlots) return;
  PrevTouchDown[slot] = false;
}

void c_Input::EndTapsInProgress() {
  for (int i = 0; i < kSlots; ++i) {
    // IsTap needs TouchMoved to be false, so a finger that is down now does not count as a tap
    // when it lifts.
    if (TouchDown[i]) TouchMoved[i] = true;
  }
}

void c_Input::ForceTouchEnd() { engine::EventDispatcher::getInstance()->cancelAllTouches(); }

bool c_Input::IsTap(int slot) const {
  if (slot < 0 || slot >= kSlots) return false;
  return !TouchDown[slot] && PrevTouchDown[slot] && !TouchMoved[slot];
}

// Opposite keys held together cancel to 0; right and down are positive.
int c_Input::KeyDirectionX() const { return (m_KeyRight ? 1 : 0) - (m_KeyLeft ? 1 : 0); }
int c_Input::KeyDirectionY() const { return (m_KeyDown ? 1 : 0) - (m_KeyUp ? 1 : 0); }

bool c_Input::KeySlotDown(int slot) const {
  if (slot == kKeySlot) return ActionKeyDown();
  if (slot == kEatKeySlot) return EatKeyDown();
  return false;
}

bool c_Input::KeySlotReleased(int slot) const {
  if (slot == kKeySlot) return ActionKeyReleased();
  if (slot == kEatKeySlot) return EatKeyReleased();
  return false;
}

bool c_Input::ConsumeActionKey() {
  const bool pressed = m_ActionKey && !m_ActionKeySpent;
  m_ActionKey = false;
  if (pressed || m_ActionKeyPressed || m_ActionKeyDown) {
    // Whoever reads the press owns it, down and up: the action button below gets neither.
    m_ActionKeySpent = true;
    DropQueuedPresses();
  }
  return pressed;
}
