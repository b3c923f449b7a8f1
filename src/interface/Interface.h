#pragma once
// A screen the player touches (the HUD and every menu): a scene whose buttons, texts
// and clipping areas come from its layout file "scenes/NAME.data". Each frame the layer
// offers the touch slots to its buttons in file order and shows the tooltips of the
// buttons held.

#include <functional>
#include <vector>

#include "app/ClippingNode.h"
#include "app/Input.h"
#include "app/Scene.h"
#include "interface/InterfaceLabel.h"
#include "interface/InterfaceTouch.h"

// What a layer asks of the gameplay scene and the player, which may not exist.
struct s_InterfaceSeams {
  // A map transition is running in the gameplay scene: touches wait. (empty: none)
  std::function<bool()> TransitionRunning;
};

class c_Interface : public c_Scene {
 public:
  // The button the action key presses.
  static constexpr const char* kActionButtonName = "action_buttonItem";
  explicit c_Interface(const char* name);
  ~c_Interface() override;

  using c_Scene::init;
  // Reads the layout "scenes/NAME.data". The arguments are for the screens built on it.
  virtual bool init(int value, bool activate);
  virtual void LoadPage(int page);
  void update(float dt) override;

  // Builds the layout from an element already read; `file` names it in error messages.
  void BuildLayout(xml_node* root, const char* file);

  // The layer's element of that name, else the first one of that name in the clipping
  // areas, in list order; null when none.
  c_InterfaceLabel* FindLabel(const char* name) const;
  c_InterfaceTouch* FindButton(const char* name) const;
  c_ClippingNode* FindClipping(const char* name) const;

  void HideInterface();
  void ShowInterface();
  // The pulsing highlight "action_spot_0".
  void SetAnimation(bool on, bool reset, bool show);

  // The touch pass and the tooltip pass of one frame (part of update).
  void ProcessTouches(float dt);
  void ProcessTooltips();

  // ---- Keyboard and controller: a focus that visits the buttons (every menu) ----
  // The buttons the focus visits: shown, inside their clipping area, carrying an action
  // that a press runs; top to bottom, then left to right.
  std::vector<c_InterfaceTouch*> FocusOrder() const;
  // Moves the focus `step` buttons on in that order, wrapping round at both ends.
  void MoveFocus(int step);
  void SetFocus(c_InterfaceTouch* button);
  // The focused button, or null when none (or when it is no longer visited).
  c_InterfaceTouch* GetFocus() const;
  // Runs a button's action as a tap on it would; false when it has none.
  static bool PressButton(c_InterfaceTouch* button);
  // Reads this frame's navigation presses (the top layer only) and places the mark.
  void ProcessNavigation();
  // A screen's own use of a press before the focus moves; true when it took it.
  virtual bool Navigate(c_Input::e_Nav nav);
  // Escape or Back: what the screen's own back (or close) button does, when it shows
  // one; else the button BackButton names (the screen's one way forward), when shown;
  // else nothing. A screen is never taken away without what closing it does.
  virtual void NavigateBack();
  // The button Back presses on a screen without a back or close button, or null.
  virtual const char* BackButton() const { return nullptr; }
  // Whether the action key presses the layer's action button this frame.
  virtual bool TakesActionKey() const { return true; }
  // The button the eat key presses this frame, or null (a layer without a food button).
  virtual c_InterfaceTouch* EatKeyButton() const { return nullptr; }

  // Set by the layers that take the keyboard (the menus).
  bool m_KeyboardFocus = false;
  // The focus shows once a key or button has been used, so the mouse alone never sees it.
  static inline bool s_ShowFocus = false;

  static inline s_InterfaceSeams Seams;

  std::vector<c_InterfaceTouch*> m_Touches;
  // The copy of m_Touches a frame walks, its room kept from frame to frame.
  std::vector<c_InterfaceTouch*> m_TouchWalk;
  std::vector<c_InterfaceLabel*> m_Labels;
  std::vector<c_ClippingNode*> m_Clippers;
  int m_SelectedEntry = -1;
  float m_BlinkStep = 0;
  bool m_Blinking = false;

 private:
  struct s_Container;
  s_Container ContainerFor(const xml_node* element, const char* file, const char* what, int index);
  void AddButton(const xml_node* element, const char* file, int index);
  c_InterfaceLabel* AddText(const xml_node* element, const char* file, int index, bool screenRelative);
  void AddClipper(const xml_node* element, const char* file, int index);
  void PlaceFocusMark();

  c_InterfaceTouch* m_Focus = nullptr;
  // Top, bottom, left and right edges, gold, then the same in a dark outline around them
  // (the gold alone is lost on a bright sky); children of the layer.
  c_Sprite* m_FocusMark[8] = {};
};
