/*
 * Runs the settings screens and the pop-ups that share one class, by looking up named elements of
 * each screen's layout and changing their text, colour or picture. Most lookups are checked for
 * null, so one routine can serve layouts that have only some of the elements. The state shown
 * lives in globals, chiefly the user record, and the update methods repaint from it after the base
 * menu's pass, so a switch flipped there shows in the same frame. The support-code box feeds its
 * confirmed text to RunSupportCode, which sets restart flags or sends statistics. The choice of
 * movement control writes the record, then the HUD, then the first-launch state.
 */
#include "menus/Settings.h"

#include <algorithm>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/DesktopSettings.h"
#include "app/Input.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "engine/Log.h"
#include "engine/Label.h"
#include "engine/TextField.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "save/UserData.h"
#include "services/AdManager.h"
#include "services/Statistics.h"
#include "world/Map.h"

namespace {

float S() { return static_cast<float>(g_GlobalScaling); }

// Green stands for on and red for off. A layout without the label is left alone.
void ColourBySwitch(c_Interface* layer, const char* name, bool on) {
  if (c_InterfaceLabel* label = layer->FindLabel(name)) {
    label->setColor(on ? engine::Color3B(0, 220, 0) : engine::Color3B(220, 0, 0));
  }
}

// Changes the layout only when the record says the page was liked; otherwise the text and picture
// from the layout file stay. The picture name comes from the caller because the two settings
// screens use different ones.
void ShowLiked(c_Interface* layer, const char* picture) {
  if (!g_UserData || !g_UserData->LikedFacebook) return;
  if (c_InterfaceLabel* text = layer->FindLabel("menu_facebook_like")) text->setString(MenuText("code_9"));
  if (c_InterfaceTouch* button = layer->FindButton("menufacebooklike")) button->SetImage(picture, false);
}

// The support-code box: the engine's text field, drawn above the settings' window.
class c_CodeBox : public engine::TextField {
 public:
  // The three fields are set before init(), so that it can already use them. On success the box is
  // autoreleased: the caller must attach it to a parent, as c_MainSettings::init does with
  // addChild, or it goes away by itself. On failure the result is null.
  static c_CodeBox* create(const std::string& placeholder, const std::string& fontPath, float width) {
    auto* box = new c_CodeBox();
    box->m_placeholder = placeholder;
    box->m_fontPath = fontPath;
    box->m_width = width;
    if (!box->init()) {
      delete box;
      return nullptr;
    }
    box->autorelease();
    // The label is drawn at 3.5, above the box itself, which the settings menu puts at 3.
    if (box->m_label) {
      box->m_label->setGlobalZOrder(3.5f);
      box->m_label->setColor(engine::Color3B(255, 0, 0));
    }
    return box;
  }
};

// False as well when there is no game or no map, so the pop-ups then show their home texts and
// pictures.
bool InCave() { return g_Game && g_Game->m_Map && g_Game->m_Map->MapType == c_Map::Cave; }

}  // namespace

// Without a user record both labels turn red, as if switched off.
void ShowSoundState(c_Interface* layer) {
  ColourBySwitch(layer, "menu_sound_text", g_UserData && g_UserData->SoundOn);
  ColourBySwitch(layer, "menu_sound_music", g_UserData && g_UserData->MusicOn);
}

// ---- The title's settings ----

c_MainSettings::~c_MainSettings() {
  // The box must give up the keyboard before it goes. It is a child of the menu, so it still
  // exists here: the base class's destructor runs after this one.
  if (m_CodeBox && m_CodeBox->isAttached()) m_CodeBox->detachWithIME();
}

bool c_MainSettings::init(int value, bool flag) {
  c_Menu::init(value, flag);
  const float s = S();
  if (c_InterfaceTouch* background = FindButton("background")) background->setScale(2 * s);
  ShowLiked(this, "facebook");
  ShowSoundState(this);

  // The box can be null when its init() fails; the screen then works without it, and update() and
  // the destructor test for that.
  m_CodeBox = c_CodeBox::create(MenuText("code_27"), "fonts/font_small.fnt", 20 * s);
  if (m_CodeBox) {
    m_CodeBox->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // 240 x s right of and 75 x s below the screen's centre (the engine's y grows upwards).
    m_CodeBox->setPosition(static_cast<float>(GetVisibleWidth()) / 2 + 240 * s,
                           static_cast<float>(GetVisibleHeight()) / 2 - 75 * s);
    m_CodeBox->setColor(engine::Color3B(255, 0, 0));
    // The limit of 15 is exactly the length of the longest code, "toughroadopener"; a lower one
    // would make it impossible to type.
    m_CodeBox->setMaxLength(kCodeLength);
    // RunSupportCode compares with lower-case strings, letter for letter.
    m_CodeBox->setLowerCase(true);
    m_CodeBox->setGlobalZOrder(3);
    // The callback captures nothing, so it does not depend on the menu, which the restart code
    // pops while the callback is still running. The result is dropped: an unknown code gives the
    // player no sign.
    m_CodeBox->onConfirm = [](const std::string& text) { RunSupportCode(text); };
    addChild(m_CodeBox);
  }
  if (c_InterfaceTouch* code = FindButton("secretcode")) code->setScale(0.5f * s);
  return true;
}

void c_MainSettings::update(float dt) {
  if (!m_Active) return;
  // A tap on the code button gives the box the keyboard (looked at before the layer's
  // pass uses the tap up).
  c_InterfaceTouch* code = FindButton("secretcode");
  if (m_CodeBox && code && g_Input && g_Input->IsTap(0) && code->HitTest(g_Input->TouchX[0], g_Input->TouchY[0])) {
    m_CodeBox->attachWithIME();
  }
  c_Menu::update(dt);
  ShowSoundState(this);
}

// Each text is a run of values with an underscore before each, and the place in the run is the
// kind or quest number, so zeros must stay in. Counts 3, 0, 1 give "_3_0_1"; a completed quest
// followed by an open one gives "_T_F". Without a user record the list is empty.
std::vector<std::pair<std::string, std::string>> c_MainSettings::LogEvents() {
  std::vector<std::pair<std::string, std::string>> events;
  if (!g_UserData) return events;
  const c_UserData& r = *g_UserData;
  std::string gathered, crafted, killed, quests;
  for (int kind = 0; kind < 200; ++kind) gathered += "_" + std::to_string(r.Gathered[kind]);
  // The cast prints the count as a signed 16-bit number: the bits 0xFFFF come out as "_-1".
  for (int kind = 0; kind < 200; ++kind) crafted += "_" + std::to_string(static_cast<int16_t>(r.Creation[kind]));
  for (int kind = 0; kind < 60; ++kind) killed += "_" + std::to_string(r.MonsterKilled[kind]);
  for (int quest = 0; quest < 150; ++quest) quests += r.CompletedQuest[quest] ? "_T" : "_F";
  events.emplace_back("NbGathered", gathered);
  events.emplace_back("NbCrafted", crafted);
  events.emplace_back("NbGathered", killed);
  events.emplace_back("QuestCompleted", quests);
  return events;
}

// True means that the text was a known code, not that it had an effect: without a scene manager or
// user record the matching branch does nothing and still returns true.
bool c_MainSettings::RunSupportCode(const std::string& code) {
  bool known = false;
  if (code == "toughroadopener") {
    // The restart happens at the end of the frame, in challenge mode.
    if (g_SceneManager) {
      g_SceneManager->m_ResetRequested = true;
      g_SceneManager->m_ResetChallenge = true;
      g_SceneManager->PopMenu(true);
    }
    known = true;
  }
  if (code == "pollupload") {
    if (g_UserData) {
      // UserId is copied as a block of fixed size that need not end in a zero byte. The extra
      // zeroed byte ends the string even when the id fills the whole field.
      char id[sizeof g_UserData->UserId + 1] = {};
      std::memcpy(id, g_UserData->UserId, sizeof g_UserData->UserId);
      SendStatistic("survey", id);
    }
    known = true;
  }
  if (code == "pushlogs") {
    for (const auto& [name, text] : LogEvents()) SendStatistic(name.c_str(), text.c_str());
    known = true;
  }
  return known;
}

// ---- The game's settings ----

bool c_GameSettings::init(int value, bool flag) {
  c_Menu::init(value, flag);
  ShowLiked(this, "Facebook");
  ShowSoundState(this);
  return true;
}

void c_GameSettings::update(float dt) {
  if (!m_Active) return;
  c_Menu::update(dt);
  ShowSoundState(this);
}

// ---- Pop-ups ----

c_ConfirmReset::~c_ConfirmReset() {
  // The pause pop-up held the sounds; no finger stays down through the pop-up's end.
  if (g_Input) g_Input->ForceTouchEnd();
  // This runs at the end of every pop-up of this class, not only the pause.
  if (g_Sound) g_Sound->Resume();
}

// One init serves all the layouts: each block below acts only when its own element is found, so a
// new pop-up that reuses one of these element names also gets its behaviour.
bool c_ConfirmReset::init(int value, bool flag) {
  c_Menu::init(value, flag);
  const float s = S();
  if (c_InterfaceLabel* paused = FindLabel("paused")) {
    paused->setVerticalAlignment(engine::TextVAlignment::CENTER);
  }
  // This label marks the revive offer; the price, the video button and the press grace belong to
  // that layout alone.
  if (FindLabel("menu_question1")) {
    c_InterfaceTouch* video = FindButton("menuitem1");
    c_InterfaceTouch* diamonds = FindButton("menuitem2");
    if (video) video->setScale(2 * s);
    if (diamonds) diamonds->setScale(2 * s);
    if (c_InterfaceLabel* price = FindLabel("number_diamond")) {
      price->setString(std::to_string(kRevivePrice));
      // With 14 diamonds the price turns red and both it and the button fade; with 15 they keep
      // their normal look. No user record counts as too few.
      if (!g_UserData || g_UserData->Diamonds < kRevivePrice) {
        price->setColor(engine::Color3B(204, 10, 0));
        price->SetOpacity(0.5f);
        if (diamonds) diamonds->SetOpacity(0.5f);
      }
    }
    if (video) {
      // Without the ad manager there is no video to offer: the button is not shown.
      video->setVisible(g_GlobalAdManager != nullptr);
      // A video is on offer only when an ad is ready, the game is online and the revive delay has
      // run down to 0. With a manager but no offer, the button stays visible but faded, with its
      // inactive picture.
      const bool offered = g_GlobalAdManager && g_GlobalAdManager->AdAvailable() && g_Game &&
                           g_Game->m_ReviveDelay == 0 && g_Game->m_Online;
      if (g_GlobalAdManager && !offered) {
        video->SetOpacity(0.5f);
        video->SetImage("WatchvideoInactive", false);
      }
    }
    // The press that was swinging a weapon when the hearts ran out is over here; no
    // button has the focus, and for a moment presses do nothing, so that a key still
    // being hammered never picks an answer.
    if (g_Input) g_Input->ConsumeActionKey();
    SetFocus(nullptr);
    m_PressGrace = kFaintPressGrace;
    // The same layout has two pairs of questions: one for hearts at 0 or no record, the other for
    // a player who still has hearts.
    const bool fainted = !g_UserData || g_UserData->Hp < 1;
    if (c_InterfaceLabel* q1 = FindLabel("menu_question1")) q1->setString(MenuText(fainted ? "Interface_17" : "Interface_21"));
    if (c_InterfaceLabel* q2 = FindLabel("menu_question2")) q2->setString(MenuText(fainted ? "Interface_18" : "Interface_22"));
  }
  if (c_InterfaceLabel* question = FindLabel("menu_questionteleport")) {
    question->setString(MenuText(InCave() ? "Interface_39" : "Interface_40"));
  }
  if (c_InterfaceTouch* home = FindButton("teleporthome")) {
    home->SetImage(InCave() ? "teleport_orb_exit" : "teleport_orb_home", false);
  }
  return true;
}

void c_ConfirmReset::update(float dt) {
  // The grace runs down even while the pop-up is not active, and stops at 0: steps of 0.5 s take
  // 0.75 to 0.25, then to 0.
  if (m_PressGrace > 0) m_PressGrace = std::max(0.0f, m_PressGrace - dt);
  if (m_Active) c_Menu::update(dt);
}

bool c_ConfirmReset::Navigate(c_Input::e_Nav nav) {
  // Returning true reports the press as handled, so it goes no further. Other navigation still
  // reaches the base menu during the grace, so the focus can already be moved.
  if (nav == c_Input::e_Nav::Press && m_PressGrace > 0) return true;
  return c_Menu::Navigate(nav);
}

void c_ConfirmReset::SkipIntro() {
  if (g_Game) g_Game->SetTransit("empty2", 34, 23, 0.01f);
}

// ---- The keys ----

bool c_ControlsScreen::init(int value, bool flag) {
  c_Menu::init(value, flag);
  ShowWindowMode();
  return true;
}

void c_ControlsScreen::update(float dt) {
  if (!m_Active) return;
  c_Menu::update(dt);
  // Looked at each frame, so a change of mode made while the screen is open shows up.
  ShowWindowMode();
}

void c_ControlsScreen::ShowWindowMode() {
  if (c_InterfaceLabel* mode = FindLabel("menu_window_mode")) {
    const char* text = MenuText(c_DesktopSettings::Current.Fullscreen ? "menu_fullscreen_on" : "menu_fullscreen_off");
    // The text is set only when it differs, which spares the label a new layout every frame.
    if (mode->getString() != text) mode->setString(text);
  }
}

// ---- The movement control ----

bool c_MovementSelection::init(int value, bool flag) {
  c_Menu::init(value, flag);
  const float s = S();
  if (c_InterfaceTouch* joystick = FindButton("joystick")) joystick->setScale(0.5f * s);
  if (c_InterfaceTouch* pad = FindButton("movementpad")) pad->setScale(0.4f * s);
  return true;
}

void c_MovementSelection::MenuItemClick(int index) {
  c_Menu::MenuItemClick(index);
  if (!g_UserData) return;
  // Saved before the menu closes, so the choice is kept whatever follows.
  g_UserData->MovementMode = index == 1 ? 1 : 0;
  g_UserData->SaveUserData();
  // The code below the pop uses only globals and none of this menu's members, so it does not
  // depend on the menu still existing. Keep it that way when adding steps.
  if (g_SceneManager) g_SceneManager->PopMenu(true);
  // The HUD's movement control shows the new choice at once.
  if (g_Game && g_Game->m_HUD) {
    if (c_InterfaceTouch* control = g_Game->m_HUD->FindButton("joystick_background")) {
      // Mode 0 shows the pad at 0.6 opacity, mode 1 the joystick at full opacity.
      control->SetImage(g_UserData->MovementMode == 0 ? "MovementPad" : "joystick", false);
      control->SetOpacity(g_UserData->MovementMode == 0 ? 0.6f : 1.0f);
    }
  }
  // The first choice starts the story.
  if (g_UserData->FirstLaunch == 0) g_UserData->SetFirstLaunch(1);
  // The first save ran before FirstLaunch could change; this one stores the new value too.
  g_UserData->SaveUserData();
}
