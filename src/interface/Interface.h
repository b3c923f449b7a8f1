#pragma once
// A screen the player touches (the HUD and every menu): a scene whose buttons, texts
// and clipping areas come from its layout file "scenes/NAME.data". Each frame the layer
// offers the touch slots to its buttons in file order and shows the tooltips of the
// buttons held.

#include <functional>
#include <vector>

#include "app/ClippingNode.h"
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

  static inline s_InterfaceSeams Seams;

  std::vector<c_InterfaceTouch*> m_Touches;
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
};
