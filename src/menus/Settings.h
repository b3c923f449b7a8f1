#pragma once
// The settings screens: "mainsettings" of the title (sound, music, the support-code box)
// and "gamesettings" in the game; and the generic pop-up c_ConfirmReset and the choice
// of movement control "movementselection".

#include <string>

#include "menus/Menu.h"

namespace engine {
class TextField;
}

// Colours the sound and music labels by the record's switches.
void ShowSoundState(c_Interface* layer);

class c_MainSettings : public c_Menu {
 public:
  static constexpr int kCodeLength = 15;

  explicit c_MainSettings(const char* name) : c_Menu(name) {}
  ~c_MainSettings() override;
  static c_MainSettings* create(const char* name, int value, bool activate) {
    return Make<c_MainSettings>(name, value, activate);
  }
  bool init(int value, bool flag) override;
  void update(float dt) override;

  // What the support-code box does with a confirmed text; true when it was a code.
  static bool RunSupportCode(const std::string& code);
  // The texts of the "pushlogs" events, in the order they are sent.
  static std::vector<std::pair<std::string, std::string>> LogEvents();

  engine::TextField* m_CodeBox = nullptr;  // a child of the menu
};

class c_GameSettings : public c_Menu {
 public:
  explicit c_GameSettings(const char* name) : c_Menu(name) {}
  static c_GameSettings* create(const char* name, int value, bool activate) {
    return Make<c_GameSettings>(name, value, activate);
  }
  bool init(int value, bool flag) override;
  void update(float dt) override;
};

// One class for every pop-up whose behaviour is its layout and its actions: the resets,
// the teleports, the revive offer, the postcard, the pause and the two save warnings.
class c_ConfirmReset : public c_Menu {
 public:
  static constexpr int kRevivePrice = 15;

  explicit c_ConfirmReset(const char* name) : c_Menu(name) {}
  ~c_ConfirmReset() override;
  static c_ConfirmReset* create(const char* name, int value, bool activate) {
    return Make<c_ConfirmReset>(name, value, activate);
  }
  bool init(int value, bool flag) override;
  void update(float dt) override;
  void SkipIntro() override;
  bool Navigate(c_Input::e_Nav nav) override;

  // How long the faint pop-up lets Space, Enter and the south button do nothing after it
  // opens: the player was most likely pressing the attack key when the hearts ran out.
  static constexpr float kFaintPressGrace = 0.75f;

 private:
  float m_PressGrace = 0;
};

// "controls": the keys and buttons of the desktop, and the choice of full screen or a
// window.
class c_ControlsScreen : public c_Menu {
 public:
  explicit c_ControlsScreen(const char* name) : c_Menu(name) {}
  static c_ControlsScreen* create(const char* name, int value, bool activate) {
    return Make<c_ControlsScreen>(name, value, activate);
  }
  bool init(int value, bool flag) override;
  void update(float dt) override;

 private:
  void ShowWindowMode();
};

class c_MovementSelection : public c_Menu {
 public:
  explicit c_MovementSelection(const char* name) : c_Menu(name) {}
  static c_MovementSelection* create(const char* name, int value, bool activate) {
    return Make<c_MovementSelection>(name, value, activate);
  }
  bool init(int value, bool flag) override;
  // 1: the joystick; anything else: the movement pad.
  void MenuItemClick(int index) override;
};
