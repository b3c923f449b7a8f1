// The screens over the world and before it: the start, the story's cards and dialogues,
// tutorials, rewards and pop-ups. Each is worked as a player works it: a tap on the
// centre of the button that moves the story on.
#include <cstring>
#include <vector>

#include "Playthrough.h"
#include "app/SceneManager.h"
#include "engine/Events.h"
#include "interface/Interface.h"
#include "interface/InterfaceTouch.h"
#include "menus/TitleScreens.h"
#include "save/UserData.h"
#include "services/DesktopServices.h"

namespace playthrough {

namespace {

// The screen point at the centre of a button, as a finger would touch it.
bool ButtonCentre(const c_InterfaceTouch* button, engine::Vec2* at) {
  const engine::Rect box = button->getBoundingBox();
  engine::Vec2 centre(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
  const engine::Node* parent = button->getParent();
  if (parent && parent != button->m_Layer) centre = parent->convertToWorldSpace(centre);
  *at = centre;
  return button->HitTest(static_cast<int>(centre.x), static_cast<int>(centre.y));
}

const char* ActionOf(const c_InterfaceTouch* button) {
  const char* action = button->GetAction();
  return action ? action : "";
}

}  // namespace

bool ButtonTouchable(const c_InterfaceTouch* button) {
  engine::Vec2 at;
  return ButtonCentre(button, &at);
}

bool TapButton(c_Playthrough& run, c_InterfaceTouch* button) {
  engine::Vec2 at;
  if (!ButtonCentre(button, &at)) {
    run.Log("the button %s (%s) cannot be touched at its centre", button->getName().c_str(), ActionOf(button));
    return false;
  }
  if (run.Options().Verbose) {
    run.Log("tap %s (%s %d %d) at %.0f,%.0f", button->getName().c_str(), ActionOf(button), button->Parameter1,
            button->Parameter2, at.x, at.y);
  }
  run.Pilot().Tap(at.x, at.y);
  return true;
}

// The first visible button of the top layer whose action is `action` (and, when given,
// whose first parameter is `parameter`).
c_InterfaceTouch* FindAction(c_Scene* top, const char* action, int parameter) {
  c_Interface* layer = dynamic_cast<c_Interface*>(top);
  if (!layer) return nullptr;
  for (c_InterfaceTouch* button : layer->FocusOrder()) {
    if (std::strcmp(ActionOf(button), action) == 0 && (parameter == -100000 || button->Parameter1 == parameter)) {
      return button;
    }
  }
  return nullptr;
}

bool c_Playthrough::HandleScreen(c_Scene* top) {
  if (!top) return false;
  const std::string name = top->getName();
  c_Interface* layer = dynamic_cast<c_Interface*>(top);
  if (name != m_TopName) {
    m_TopName = name;
    m_ScreenFrames = 0;
    m_LastSkipFrame = -1000;
    std::string buttons;
    if (layer) {
      for (c_InterfaceTouch* b : layer->FocusOrder()) {
        buttons += " " + b->getName() + "(" + ActionOf(b) + " " + std::to_string(b->Parameter1) + ")";
      }
    }
    Log("screen %s:%s", name.c_str(), buttons.c_str());
  }
  ++m_ScreenFrames;
  // The chapter card, once it has faded in.
  if (name == "chapter" && m_ScreenFrames == 45) {
    const c_Chapter* card = dynamic_cast<const c_Chapter*>(top);
    const int chapter = card ? card->m_Chapter : 0;
    Log("chapter card %d", chapter);
    Screenshot("chapter-" + std::to_string(chapter) + ".png");
    if (chapter >= 2) TellFirstCave();
    if (m_Result >= 0) return true;
    if (Options().Until == "chapter2" && chapter >= 2) {
      Log("the opening and the first chapter are played: the run stops here as asked");
      Stop(0);
      return true;
    }
  }
  // The ending: the credits roll, the pop-up after them offers the journey's slide show,
  // and the slide show plays to its end.
  if (name == "credits") {
    if (m_ScreenFrames == 150) {
      Log("the credits roll");
      Screenshot("credits.png");
    }
    if (m_ScreenFrames >= 300 && m_ScreenFrames % 60 == 0) {
      if (c_InterfaceTouch* back = FindAction(top, "MenuItemInfo", -100000)) TapButton(*this, back);
    }
    return true;
  }
  if (name == "popupcontinuegame" && m_SlideShowSeen) {
    Finished();
    return true;
  }
  if (name == "popupcontinuegame") {
    c_Interface* popup = dynamic_cast<c_Interface*>(top);
    c_InterfaceTouch* journey = popup ? popup->FindButton("menuitemjourney") : nullptr;
    if (journey && journey->isVisible()) {
      if (m_ScreenFrames % 30 == 0) TapButton(*this, journey);
      return true;
    }
  }
  if (name == "finalcutscene") {
    if (m_ScreenFrames == 1) Log("the final slide show begins");
    if (m_ScreenFrames == 150) Screenshot("end.png");  // the first slide at its brightest
    m_SlideShowSeen = true;
    return true;
  }
  if (m_Planner.HandleOwnScreen(*this, name)) return true;
  // Screens fade and type in: a player reads before touching.
  if (m_ScreenFrames < 20 || m_ScreenFrames % 12 != 0) return true;
  // Dialogues and tutorials turn their pages with the action key, as a player at a
  // keyboard does: the last page's press runs what the page does when it closes.
  if (name == "dialog" || name == "tutorial") {
    // Whatever the player was about is looked at afresh once the talk is over.
    if (m_ScreenFrames == 1) m_Planner.Reset();
    // Someone new reads every word before turning the page.
    if (m_ScreenFrames % (NewcomerNow() ? 150 : 24) == 0) Pilot().Press(engine::KeyCode::SPACE);
    return true;
  }
  if (name == "introscreen") {
    Pilot().Tap(640, 360);
    return true;
  }
  if (name == "charactercreation") {
    if (m_ScreenFrames < 40) {
      if (c_InterfaceTouch* b = FindAction(top, "RandomCharacter", -100000)) TapButton(*this, b);
      return true;
    }
    // Then a girl or a boy, by the seed: both figures' pictures and slides are played.
    if (!m_SexChosen && layer) {
      const int sex = Options().ChosenSex();
      for (c_InterfaceTouch* b : layer->FocusOrder()) {
        if (std::strcmp(ActionOf(b), "ChangeCaracteristic") != 0 || b->Parameter1 != 7 || b->Parameter2 != sex) continue;
        Log("plays a %s", sex == 1 ? "girl" : "boy");
        m_SexChosen = true;
        TapButton(*this, b);
        return true;
      }
    }
  }
  static const char* const kForward[] = {"AcceptCharacter", "Next", "closetutorial", "SelectReward", "Spin",
                                         "Revive", "CloseMenu", "BackMenu", "ChangeScene"};
  for (const char* action : kForward) {
    if (c_InterfaceTouch* b = FindAction(top, action, -100000)) {
      TapButton(*this, b);
      return true;
    }
  }
  // Typed text: one tap shows it whole; the page's buttons come a moment later.
  for (const char* action : {"skiptext", "skipintro"}) {
    if (c_InterfaceTouch* b = FindAction(top, action, -100000)) {
      if (m_ScreenFrames - m_LastSkipFrame >= 90) {
        m_LastSkipFrame = m_ScreenFrames;
        TapButton(*this, b);
      }
      return true;
    }
  }
  if (layer && !layer->FocusOrder().empty()) {
    TapButton(*this, layer->FocusOrder().front());
    return true;
  }
  Pilot().Tap(640, 360);
  return true;
}

}  // namespace playthrough
