#pragma once
// The product that grows over a list after a craft, a purchase or an exchange: its icon
// ("CreatedObject") swells and the count ("NumberCreatedObject", "X 3") drifts down
// for 0.8 s, then both hide.

class c_Interface;
class c_InterfaceLabel;
class c_InterfaceTouch;

class c_CreatedObject {
 public:
  static constexpr float kDuration = 0.8f;
  // Finds "CreatedObject" and "NumberCreatedObject" on `layer` and hides them; with
  // `drawOnTop` the icon becomes the layer's last child, drawn over the rows.
  void Attach(c_Interface* layer, bool drawOnTop);
  // Shows `kind`'s icon, and "X total" when `showTotal`.
  void Start(int kind, int total, bool showTotal);
  void Update(float dt);
  float m_Timer = 0;

 private:
  c_InterfaceTouch* m_Icon = nullptr;
  c_InterfaceLabel* m_Number = nullptr;
};
