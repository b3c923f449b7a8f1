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
  // "<Progress>: p%" with p the share of the content's progress points, capped at 100.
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

class c_ObjectList;

// What the screens ask of the content and the progress record, null-safe.
namespace menus {
// The object kind of that id, or null.
const c_ObjectList* Kind(int id);
// Units held now; a kind never owned counts as 0.
int Held(int kind);
// The kind was obtained at some time (its count is not the never-owned mark).
bool EverOwned(int kind);
// Units that can still be added to a kind's counter: it never reaches the never-owned
// mark 0xFFFF.
int Room(int kind);
// The kind's display name in the current language ("" for no kind).
const char* KindName(int id);
bool HasDescription(int id);
// The kind's icon frame name ("" for no kind).
const char* KindIcon(int id);
// The menu click at volume 100.
void Click();
// The touch in slot 0 is a drag: rows never open at the end of one.
bool Dragging();
void SetText(c_InterfaceLabel* label, const char* text);
void SetNumber(c_InterfaceLabel* label, int value);
void SetColour(c_InterfaceLabel* label, int r, int g, int b);
void Show(engine::Node* node, bool visible);
// Scales an element to `scale` on the screen: inside a clipping area, which is drawn
// at the display scale itself, the element's own scale is divided by the area's.
void SetScreenScale(engine::Node* node, float scale);
// Sets a button's picture and shows it.
void ShowImage(c_InterfaceTouch* button, const char* image);
// Shows an object icon at `factor` x s. The factors of the screens' rules are for
// 16-pixel icons; ours are drawn at 32, so a larger picture is drawn smaller to keep
// the size the rules give (a row icon fits its row).
void ShowIcon(c_InterfaceTouch* button, const char* image, float factor);
void SetIconScale(c_InterfaceTouch* button, float factor);
}  // namespace menus
