#pragma once
// The base of every menu screen, and itself the in-game main menu "menu": a layer read
// from "scenes/NAME.data" that the scene manager opens on top of the gameplay scene or
// the intro screen. It shows the overall progress, the new-recipe mark and the back
// button, and it takes the keyboard and the controller (the layer's focus).

#include <string>

#include "interface/Interface.h"

class c_Menu : public c_Interface {
 public:
  explicit c_Menu(const char* name);
  ~c_Menu() override;

  // The factory every screen has: builds, initialises with the menu's value and flag,
  // and hands the screen to the reference pool.
  static c_Menu* create(const char* name, int value, bool activate);

  void MenuItemClick(int index) override;
  void MenuItemInfo(int index) override;
  void SetActive(bool active) override;
  using c_Interface::init;
  bool init(int value, bool flag) override;
  void LoadPage(int page) override;
  void update(float dt) override;

  virtual void SkipIntro();
  virtual void SkipText();
  virtual bool IsCompleted();
  virtual void ScrollUp();
  virtual void ScrollDown();
  virtual void MoveDown();
  virtual void MoveUp();
  virtual void SelectItem();

  // The progress label's text: "100.0%" once monster kind 49 has fallen, else
  // "<Progress>:p%" with p the share of the content's progress points, capped at 100.
  static std::string ProgressText();

  int m_Page = 0;
  int m_Selected = 1;

 protected:
  // Builds a screen of type T the way `create` does; null when T's init fails.
  template <class T>
  static T* Make(const char* name, int value, bool activate) {
    T* menu = new T(name);
    menu->autorelease();
    menu->init(value, activate);
    return menu;
  }
};

// The texts of the current language; the key itself when it has none, so that a missing
// text shows up readable rather than blank.
const char* MenuText(const char* key);
