#pragma once
// A button or picture of an interface layer: a sprite that may carry an action (what a
// tap does), two number arguments and a text argument, and the name of a tooltip label
// shown while it is held.

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "app/Sprite.h"

class c_Interface;
class c_InterfaceTouch;

// What a touch gives an action handler.
struct s_TouchEvent {
  c_InterfaceTouch* Button = nullptr;
  unsigned X = 0, Y = 0;  // the slot's position, screen pixels from the bottom left
  int Slot = 0;
  float Dt = 0;
};

// What a layout may give an action: a parameter outside its range, or a missing text
// parameter, leaves the button without its action (reported with the layout file).
struct s_TouchLimits {
  int Min1 = INT_MIN, Max1 = INT_MAX;
  int Min2 = INT_MIN, Max2 = INT_MAX;
  bool NeedsText = false;
};

// The table of touch actions, by name. A held handler runs every frame while the finger
// is down on the button; a release handler runs on the frame the finger lifts, and its
// result says whether the button took the touch. A button whose action has no entry
// takes no touch at all, so screens can be laid out before their actions exist.
class c_TouchActions {
 public:
  using t_Handler = std::function<bool(const s_TouchEvent&)>;

  using s_Limits = s_TouchLimits;

  struct s_Entry {
    t_Handler Held;     // may be empty: holding still takes the touch
    t_Handler Release;  // may be empty: the release is not handled
    s_Limits Limits;
  };

  // Adds or replaces the entry of `name`.
  static void Register(const char* name, t_Handler held, t_Handler release, s_Limits limits = {});
  static void Unregister(const char* name);
  // The entry of `name`, or null.
  static const s_Entry* Find(const char* name);

  // The endings most release actions share: the slot's release is used up, and the
  // menu click plays.
  static void ResetSlot(int slot);
  static void Click();
  // Saves the progress record, then ends the game ("Exit" and the back key); when the
  // save fails the pop-up "popupquitunsaved" asks first.
  static void EndGame();
  // Ends the game without its progress saved: the program's exit code says so.
  static void QuitUnsaved();

  // What is wrong with a button carrying this action and these parameters, or empty
  // when it can run: an unknown action name, a parameter out of range, a missing text.
  static std::string CheckButton(const char* action, int parameter1, int parameter2, const char* parameterString);
};

// One row of the game's action table (src/interface/TouchActionTable.cpp).
struct s_TouchActionRow {
  const char* Name;
  bool (*Held)(const s_TouchEvent&);     // null: holding takes the touch and does nothing
  bool (*Release)(const s_TouchEvent&);  // null: the release is not handled
  c_TouchActions::s_Limits Limits;
};
// The rows, grouped by the screens that use them; the table starts with these.
const std::vector<s_TouchActionRow>& GameTouchActionRows();

class c_InterfaceTouch : public c_Sprite {
 public:
  c_InterfaceTouch(const char* name, const char* action, int parameter1, int parameter2,
                   const char* parameterString, const char* tooltip, c_Interface* layer, const char* resource,
                   float duration, bool loop);
  ~c_InterfaceTouch() override;

  // The element's box in its parent's space contains the screen point (edges included),
  // or the round picture given by SetHitRing does.
  bool HitTest(int x, int y) const;
  // A round picture drawn around this button (its ring) that answers for it: a touch
  // anywhere on the disc inside the ring's box counts. The ring lives in the same layer.
  void SetHitRing(const c_InterfaceTouch* ring) { m_HitRing = ring; }
  // Shows the tooltip label and its "_tooltip" picture while the element is held with
  // slot 0 and no menu is open, hides them otherwise.
  void CheckforTooltip(unsigned x, unsigned y);
  // Offers one slot's touch; true when the button took it.
  bool CheckforTouch(unsigned x, unsigned y, int slot, float dt);
  // Offers a key (the action key, c_Input::kKeySlot, or the eat key, kEatKeySlot) as a
  // press of this button (held, then released); true when the button took it.
  bool CheckforKey(float dt, int keySlot);

  const char* GetAction() const { return m_HasAction ? m_Action.c_str() : nullptr; }
  const char* GetParameterString() const { return m_HasParameterString ? m_ParameterString.c_str() : nullptr; }
  const char* GetTooltip() const { return m_HasTooltip ? m_TooltipName.c_str() : nullptr; }
  // The layout gave this button an action it cannot run: it takes no touch.
  void DropAction() { m_HasAction = false; }

  int Parameter1 = 0;
  int Parameter2 = 0;
  c_Interface* m_Layer = nullptr;
  engine::Node* m_ExtraNode = nullptr;  // one reference of ours, released with the element
  // The x and top-down y of the clipping area that holds the element; 0 on the layer.
  int m_ClipperX = 0;
  int m_ClipperY = 0;

 private:
  // The point in this element's parent space, or false when a clipping area hides it.
  bool PointInParent(int x, int y, engine::Vec2* point) const;

  std::string m_Action, m_ParameterString, m_TooltipName;
  std::string m_TooltipPicture;  // the tooltip's picture button: the name and "_tooltip"
  bool m_HasAction = false, m_HasParameterString = false, m_HasTooltip = false;
  const c_InterfaceTouch* m_HitRing = nullptr;
};
