/*
 * Turns a finger or key on a button into a call of the handler stored under the button's action
 * name. Names, handlers and parameter limits live in one table shared by the whole program, and a
 * button keeps only the name, so a later Register or Unregister also changes buttons already
 * built. A touch passes the visibility test, the hit test and the table lookup, and then the
 * slot's state in g_Input picks the held or the release handler. A key takes the same path without
 * the hit test.
 */
#include "interface/InterfaceTouch.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "app/ClippingNode.h"
#include "app/Input.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "interface/Interface.h"
#include "interface/InterfaceLabel.h"

namespace {

// Built on the first call, so the game's own rows are in place before a Register or Unregister
// acts on the table, whichever code runs first.
std::unordered_map<std::string, c_TouchActions::s_Entry>& ActionTable() {
  static std::unordered_map<std::string, c_TouchActions::s_Entry> table = [] {
    std::unordered_map<std::string, c_TouchActions::s_Entry> built;
    for (const s_TouchActionRow& row : GameTouchActionRows()) {
      // Rows that share a name merge: a null handler in the later row leaves the earlier one
      // standing, while the later row's limits replace the earlier ones.
      c_TouchActions::s_Entry& entry = built[row.Name];
      if (row.Held) entry.Held = row.Held;
      if (row.Release) entry.Release = row.Release;
      entry.Limits = row.Limits;
    }
    return built;
  }();
  return table;
}

bool MenuOpen() { return g_SceneManager && g_SceneManager->GetMenuCount() > 0; }

}  // namespace

void c_TouchActions::Register(const char* name, t_Handler held, t_Handler release, s_Limits limits) {
  if (!name) return;
  // Unlike the merge of rows above, this replaces the whole entry: an empty handler here removes
  // the old one.
  ActionTable()[name] = {std::move(held), std::move(release), limits};
}

std::string c_TouchActions::CheckButton(const char* action, int parameter1, int parameter2,
                                        const char* parameterString) {
  // A button without an action has nothing to run, which is no fault.
  if (!action) return {};
  const s_Entry* entry = Find(action);
  if (!entry) return std::string("the action \"") + action + "\" does not exist";
  const s_Limits& limits = entry->Limits;
  auto outside = [](const char* which, int value, int low, int high) {
    return std::string(which) + " " + std::to_string(value) + " is outside " + std::to_string(low) + " to " +
           std::to_string(high);
  };
  // Both ends of a range are allowed, and only the first problem is returned. With limits 0 to 2,
  // a parameter of 3 gives "Parameter1 3 is outside 0 to 2".
  if (parameter1 < limits.Min1 || parameter1 > limits.Max1) {
    return outside("Parameter1", parameter1, limits.Min1, limits.Max1);
  }
  if (parameter2 < limits.Min2 || parameter2 > limits.Max2) {
    return outside("Parameter2", parameter2, limits.Min2, limits.Max2);
  }
  if (limits.NeedsText && (!parameterString || !*parameterString)) {
    return std::string("the action \"") + action + "\" needs a ParameterSring";
  }
  return {};
}

void c_TouchActions::Unregister(const char* name) {
  if (name) ActionTable().erase(name);
}

const c_TouchActions::s_Entry* c_TouchActions::Find(const char* name) {
  if (!name) return nullptr;
  auto& table = ActionTable();
  auto found = table.find(name);
  // The pointer survives the adding of other names, because unordered_map does not move its
  // elements, but it dies when this name is erased.
  return found == table.end() ? nullptr : &found->second;
}

void c_TouchActions::ResetSlot(int slot) {
  if (g_Input) g_Input->Reset(slot);
}

void c_TouchActions::Click() {
  if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
}

c_InterfaceTouch::c_InterfaceTouch(const char* name, const char* action, int parameter1, int parameter2,
                                   const char* parameterString, const char* tooltip, c_Interface* layer,
                                   const char* resource, float duration, bool loop)
    : c_Sprite(resource, duration, loop), Parameter1(parameter1), Parameter2(parameter2), m_Layer(layer) {
  if (name) setName(name);
  // The flags keep an absent string apart from an empty one, so the getters can return null for
  // the first.
  if (action) {
    m_Action = action;
    m_HasAction = true;
  }
  if (parameterString) {
    m_ParameterString = parameterString;
    m_HasParameterString = true;
  }
  if (tooltip) {
    m_TooltipName = tooltip;
    m_TooltipPicture = m_TooltipName + "_tooltip";
    m_HasTooltip = true;
  }
  setGlobalZOrder(3);
}

c_InterfaceTouch::~c_InterfaceTouch() {
  if (m_ExtraNode) m_ExtraNode->release();
}

// A direct child of the layer uses the screen point as it is; under another parent the point is
// converted first. The point is written even when the result is false.
bool c_InterfaceTouch::PointInParent(int x, int y, engine::Vec2* point) const {
  *point = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
  // Inside a clipping area the box is in the area's own (scaled) space.
  if (m_parent && m_parent != m_Layer) {
    *point = m_parent->convertToNodeSpace(*point);
    // What the area clips away is not there to touch (the half-hidden edge rows of a list).
    if (dynamic_cast<const c_ClippingNode*>(m_parent)) {
      const engine::Size area = m_parent->getContentSize();
      if (point->x < 0 || point->y < 0 || point->x > area.width || point->y > area.height) return false;
    }
  }
  return true;
}

bool c_InterfaceTouch::HitTest(int x, int y) const {
  engine::Vec2 point;
  if (!PointInParent(x, y, &point)) return false;
  const engine::Rect box = getBoundingBox();
  if (point.x >= box.origin.x && point.x <= box.origin.x + box.size.width && point.y >= box.origin.y &&
      point.y <= box.origin.y + box.size.height) {
    return true;
  }
  // The point is worked out afresh because the ring may have another parent, whose clipping then
  // applies. A point clipped away from the button itself never gets this far.
  if (!m_HitRing || !m_HitRing->PointInParent(x, y, &point)) return false;
  // The ring is round: its disc, not the corners of its box.
  const engine::Rect ring = m_HitRing->getBoundingBox();
  // For a ring box of 100 by 80 the radius is 40: a point 30 and 20 off the centre hits (1300
  // against 1600), one 35 and 35 off misses (2450). Without the test for a positive radius, an
  // empty box would still be hit at its exact centre.
  const float radius = std::min(ring.size.width, ring.size.height) / 2;
  const float dx = point.x - ring.getMidX(), dy = point.y - ring.getMidY();
  return radius > 0 && dx * dx + dy * dy <= radius * radius;
}

void c_InterfaceTouch::CheckforTooltip(unsigned x, unsigned y) {
  if (!m_HasTooltip || !m_Layer) return;
  const bool show = isVisible() && g_Input && g_Input->TouchDown[0] && !MenuOpen() &&
                    HitTest(static_cast<int>(x), static_cast<int>(y));
  if (c_InterfaceLabel* label = m_Layer->FindLabel(m_TooltipName.c_str())) label->setVisible(show);
  // Asked every frame: the picture's name is made once, with the tooltip.
  if (c_InterfaceTouch* button = m_Layer->FindButton(m_TooltipPicture.c_str())) button->setVisible(show);
}

bool c_InterfaceTouch::CheckforTouch(unsigned x, unsigned y, int slot, float dt) {
  // The range is tested first because the slot indexes the arrays of g_Input below.
  if (slot < 0 || slot >= c_Input::kSlots || !g_Input) return false;
  if (!isVisible() || (m_parent && !m_parent->isVisible())) return false;
  if (!HitTest(static_cast<int>(x), static_cast<int>(y))) return false;
  const c_TouchActions::s_Entry* entry = c_TouchActions::Find(GetAction());
  if (!entry) return false;
  const s_TouchEvent event{this, x, y, slot, dt};
  if (g_Input->TouchDown[slot]) {
    // The held handler's result is ignored: a finger down on the button takes the touch in any
    // case.
    if (entry->Held) entry->Held(event);
    return true;
  }
  // Down on the previous frame and up now means the finger has just lifted. Where the press began
  // is not looked at, so a finger that slides onto this button and lifts there also releases it.
  if (g_Input->PrevTouchDown[slot]) return entry->Release ? entry->Release(event) : false;
  return false;
}

bool c_InterfaceTouch::CheckforKey(float dt, int keySlot) {
  if (!g_Input || !isVisible() || (m_parent && !m_parent->isVisible())) return false;
  const c_TouchActions::s_Entry* entry = c_TouchActions::Find(GetAction());
  if (!entry) return false;
  const engine::Rect box = getBoundingBox();
  // A key has no position, so the handler gets the middle of the button's box. Negative values
  // become 0 first, as converting a negative float to unsigned is undefined.
  const s_TouchEvent event{this, static_cast<unsigned>(std::max(0.0f, box.getMidX())),
                           static_cast<unsigned>(std::max(0.0f, box.getMidY())), keySlot, dt};
  if (g_Input->KeySlotDown(keySlot)) {
    if (entry->Held) entry->Held(event);
    return true;
  }
  if (g_Input->KeySlotReleased(keySlot)) return entry->Release ? entry->Release(event) : false;
  return false;
}
