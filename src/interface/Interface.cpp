/*
 * Builds a screen layer from an XML layout and runs its input frame by frame. BuildLayout turns
 * the elements into buttons, labels and clipping areas, kept in lists that the name lookups, the
 * touch pass and the focus order walk; a clipping area has to come before the elements placed in
 * it. In update, keyboard navigation goes first so that it can consume a press before the touch
 * pass offers it to the action button, and tooltips and the blinking spot follow. Positions are
 * set with y growing downward, while world coordinates grow upward and are flipped where a
 * button's screen box is needed.
 */
#include "interface/Interface.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "app/Input.h"
#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "interface/LayoutValues.h"
#include "interface/Links.h"
#include "player/Player.h"
#include "save/UserData.h"

namespace {

// Null on either side counts as different, so a missing attribute falls through to the last branch
// of the position choices below.
bool Equal(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// The value starts at 0, which is what an absent attribute reads as.
int IntAttribute(const xml_node* node, const char* name) {
  int value = 0;
  Attribute(node, name, &value);
  return value;
}

const char* ElementName(const xml_node* element) {
  const char* name = Attribute(element, "name");
  return name ? name : "(unnamed)";
}

// A reference attribute ("posxrelative", "posyrelative"); its absence is reported and
// reads as the centre, like any value that is neither edge.
const char* Reference(const xml_node* element, const char* attribute, const char* file, const char* what,
                      int index) {
  const char* value = Attribute(element, attribute);
  if (!value) {
    engine::logError("%s: %s %d \"%s\" has no \"%s\"; it is centred", file, what, index, ElementName(element),
                     attribute);
  }
  return value;
}

// A position or width, bounded; a value out of bounds is reported and reads as 0.
float Position(const xml_node* element, const char* name, bool whole, const char* file, const char* what, int index) {
  std::string problem;
  const float value = LayoutNumber(element, name, whole, problem);
  if (!problem.empty()) {
    engine::logError("%s: %s %d \"%s\": %s", file, what, index, ElementName(element), problem.c_str());
  }
  return value;
}

// Clamped before the cast, which would otherwise wrap: 300 becomes 255 here and not 44.
uint8_t Channel(const xml_node* element, const char* name) {
  const int value = IntAttribute(element, name);
  return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

bool ChallengeMode() { return g_UserData && g_UserData->ChallengeMode != 0; }

}  // namespace

// Where an element goes: the layer itself, or a clipping area drawn at the display scale.
struct c_Interface::s_Container {
  engine::Node* node = nullptr;
  c_ClippingNode* clipper = nullptr;
  // The size that right, bottom and centred positions are measured against. For a clipping area it
  // is unscaled, because the area's own scale is applied to what stands in it.
  float width = 0, height = 0;
  // The area's corner on the screen; both stay 0 for elements placed on the layer.
  int clipperX = 0, clipperY = 0;
};

c_Interface::c_Interface(const char* name) : c_Scene(name) {}

c_Interface::~c_Interface() = default;

// Succeeds even when the layout cannot be read: the layer then exists without elements, and the
// log tells why. Neither argument is used here.
bool c_Interface::init(int, bool) {
  const std::string path = "scenes/" + getName() + ".data";
  c_DataFile file(path.c_str());
  if (!file.Root() && !file.ParseFailed() && !file.ReadFailed()) {
    // Unreadable and malformed files were reported as they were read.
    engine::logError("%s: missing, empty or without a \"root\" element; the layout is empty", path.c_str());
  }
  BuildLayout(file.Root(), path.c_str());
  return true;
}

void c_Interface::LoadPage(int) {}

void c_Interface::BuildLayout(xml_node* root, const char* file) {
  if (!file) file = "(layout)";
  // Without a root the node is still initialised, at the window's size, so the layer can be shown
  // and updated while empty.
  if (!root) {
    setContentSize(engine::Director::getInstance()->getWinSize());
    engine::Node::init();
  } else {
    c_Scene::Init(root);
    if (xml_node* buttons = root->first_node("buttons")) {
      int index = 0;
      // Document order matters twice: a clipping area must stand before its contents, and buttons
      // are offered a touch in this order, so the earlier of two overlapping ones gets it first.
      // The index also counts unknown elements, so that a logged number matches the place in the
      // layout.
      for (xml_node* element = buttons->first_node(); element; element = element->next_sibling(), ++index) {
        if (Equal(element->name(), "button")) {
          AddButton(element, file, index);
        } else if (Equal(element->name(), "text")) {
          AddText(element, file, index, false);
        } else if (Equal(element->name(), "clipper")) {
          AddClipper(element, file, index);
        }
      }
    }
    // Built after the buttons section, so these texts can name a clipping area defined anywhere in
    // it. Their positions refer to the screen even when such an area holds them.
    if (xml_node* texts = root->first_node("texts")) {
      int index = 0;
      for (xml_node* element = texts->first_node(); element; element = element->next_sibling(), ++index) {
        AddText(element, file, index, true);
      }
    }
  }
  m_Blinking = false;
  m_SelectedEntry = -1;
  // A screen built over the game starts with no long press under way on the HUD.
  ResetHudHoldTimer();
}

// Picks what an element is attached to and measured from. An unknown area is logged and the layer
// used in its place, so the element still appears.
c_Interface::s_Container c_Interface::ContainerFor(const xml_node* element, const char* file, const char* what,
                                                   int index) {
  s_Container container;
  container.node = this;
  container.width = getContentSize().width;
  container.height = getContentSize().height;
  const char* parent = Attribute(element, "parent");
  if (!parent) return container;
  c_ClippingNode* clipper = FindClipping(parent);
  if (!clipper) {
    engine::logError("%s: %s %d \"%s\" names the clipping area \"%s\", which is not defined before it; it is placed "
                     "on the layer",
                     file, what, index, ElementName(element), parent);
    return container;
  }
  container.node = clipper;
  container.clipper = clipper;
  container.width = clipper->getContentSize().width;
  container.height = clipper->getContentSize().height;
  // The area's top-left corner on the screen, top-down.
  const float scale = clipper->getScale();
  // The anchor's share of the drawn width is taken off to reach the left edge: an area centred at
  // 400, 200 wide and drawn at scale 2, starts at 400 - 0.5 * 200 * 2 = 200. For y the share is
  // counted from the top, so an anchor of 1 takes off nothing.
  container.clipperX = static_cast<int>(clipper->getPositionX() - clipper->getAnchorPoint().x * container.width * scale);
  container.clipperY =
      static_cast<int>(clipper->getPositionY() - (1.0f - clipper->getAnchorPoint().y) * container.height * scale);
  return container;
}

void c_Interface::AddButton(const xml_node* element, const char* file, int index) {
  const s_Container container = ContainerFor(element, file, "button", index);
  // Inside a clipping area the scale is 1, since the area is already drawn at the display scale
  // and a second factor would enlarge the button twice.
  const float s = container.clipper ? 1.0f : static_cast<float>(g_GlobalScaling);
  const float visibleWidth = static_cast<float>(GetVisibleWidth());
  const float visibleHeight = static_cast<float>(GetVisibleHeight());
  const char* xReference = Reference(element, "posxrelative", file, "button", index);
  const char* yReference = Reference(element, "posyrelative", file, "button", index);
  const float posx = Position(element, "posx", true, file, "button", index);
  const float posy = Position(element, "posy", true, file, "button", index);
  int transparent = IntAttribute(element, "transparent");
  if (transparent < 0 || transparent > 100) {
    engine::logError("%s: button %d \"%s\": \"transparent\" %d is outside 0 to 100", file, index, ElementName(element),
                     transparent);
    transparent = transparent < 0 ? 0 : 100;
  }
  // For these three attributes presence is what counts; even a value of "0" turns them on.
  const bool fullWidth = Attribute(element, "fullwidth") != nullptr;
  const bool fullHeight = Attribute(element, "fullheight") != nullptr;
  const bool tiled = Attribute(element, "fullwidthtiled") != nullptr;

  // A button whose action cannot run does nothing (a typo in a layout, or parameters
  // out of range), and the layout is named in the log.
  const std::string problem =
      c_TouchActions::CheckButton(Attribute(element, "action"), IntAttribute(element, "Parameter1"),
                                  IntAttribute(element, "Parameter2"), Attribute(element, "ParameterSring"));
  if (!problem.empty()) {
    engine::logError("%s: button %d \"%s\": %s; the button does nothing", file, index, ElementName(element),
                     problem.c_str());
  }

  // The loop's bound can grow during its first pass, because the number of copies depends on the
  // width of an image that is not known until a button has been made.
  int copies = 1;
  float step = 0;
  for (int k = 0; k < copies; ++k) {
    auto* touch = new c_InterfaceTouch(Attribute(element, "name"), Attribute(element, "action"),
                                       IntAttribute(element, "Parameter1"), IntAttribute(element, "Parameter2"),
                                       Attribute(element, "ParameterSring"), Attribute(element, "Tooltip"), this,
                                       Attribute(element, "resource"), 1.0f, true);
    // The node is left to the autorelease pool, so it is the addChild below that keeps it alive;
    // m_Touches just holds a plain pointer.
    touch->autorelease();
    if (!problem.empty()) touch->DropAction();
    // A link button without an address of ours has nothing to open.
    if (c_Links::IsLinkAction(touch->GetAction()) && !c_Links::HasAddress(touch->GetAction())) {
      touch->setVisible(false);
    }
    const engine::Size image = touch->getContentSize();
    if (k == 0 && tiled) {
      // Copies stand side by side, one drawn width apart, until the screen is covered.
      step = image.width * s;
      // A step below one pixel would mean a division by zero or a huge number of copies, so a
      // single button is kept.
      if (step >= 1) {
        // One more than fits whole, to cover the remainder: a screen 1000 wide with a step of 300
        // gives 3 + 1 = 4 copies, reaching 1200.
        copies = static_cast<int>(visibleWidth / step) + 1;
      } else {
        engine::logError("%s: button %d \"%s\" repeats across the screen but its image has no width", file, index,
                         ElementName(element));
      }
    }
    touch->setScale(s);
    // The layout gives transparency in percent, so 25 becomes an opacity of 0.75.
    touch->SetOpacity(static_cast<float>(100 - transparent) / 100.0f);
    float x, y;
    if (Equal(xReference, "left")) {
      // The left reference is the one that spreads tiled copies out; the other two take no account
      // of k.
      x = static_cast<float>(k) * step + posx * s;
    } else if (Equal(xReference, "right")) {
      // Offsets from the right count inward: in a container 800 wide, posx 20 at scale 2 gives
      // 760.
      x = container.width - posx * s;
    } else {
      // Centring moves the horizontal anchor to the middle and leaves the vertical one, which the
      // y reference decides separately.
      touch->setAnchorPoint(engine::Vec2(0.5f, touch->getAnchorPoint().y));
      x = posx * s + container.width / 2;
    }
    if (Equal(yReference, "top")) {
      y = posy * s;
    } else if (Equal(yReference, "bottom")) {
      y = container.height - posy * s;
    } else {
      touch->setAnchorPoint(engine::Vec2(touch->getAnchorPoint().x, 0.5f));
      y = posy * s + container.height / 2;
    }
    // Replaces the scale set above instead of multiplying it: an image 100 wide on a screen 800
    // wide gets 8, whatever the display scale. An image without width is left alone to avoid
    // dividing by zero.
    if (fullWidth && image.width > 0) touch->setScaleX(visibleWidth / image.width);
    if (fullHeight && image.height > 0) touch->setScaleY(visibleHeight / image.height);
    // The button's own position is measured inside its area, so the area's screen corner is stored
    // along with it.
    touch->m_ClipperX = container.clipperX;
    touch->m_ClipperY = container.clipperY;
    container.node->addChild(touch);
    touch->setPosition(x, y);
    m_Touches.push_back(touch);
  }
}

c_InterfaceLabel* c_Interface::AddText(const xml_node* element, const char* file, int index, bool screenRelative) {
  const char* what = screenRelative ? "screen text" : "text";
  const s_Container container = ContainerFor(element, file, what, index);
  const float scaling = static_cast<float>(g_GlobalScaling);
  // A screen-relative text is first worked out at the full display scale even inside a clipping
  // area; the area's scale is divided out again at the end.
  const float s = (container.clipper && !screenRelative) ? 1.0f : scaling;
  const float width = screenRelative ? static_cast<float>(GetVisibleWidth()) : container.width;
  const float height = screenRelative ? static_cast<float>(GetVisibleHeight()) : container.height;

  auto* label = new c_InterfaceLabel(Attribute(element, "name"), Attribute(element, "tooltip") != nullptr);
  label->autorelease();
  label->setScale(s);
  const char* initial = Attribute(element, "label");
  // A label made up of nothing but digits and colons, such as "0" or "12:30", is passed to SetFont
  // as a counter. An empty label is not one, although it too holds no other character.
  const bool counter = initial && *initial && std::strspn(initial, "0123456789:") == std::strlen(initial);
  label->SetFont(Attribute(element, "font"), counter);
  m_Labels.push_back(label);
  label->setWidth(Position(element, "width", false, file, what, index));

  const char* align = Attribute(element, "align");
  if (!align) engine::logError("%s: %s %d \"%s\" has no \"align\"", file, what, index, ElementName(element));
  // Starts from the label's own alignment, which stays in force when the attribute is missing or
  // holds an unknown word.
  engine::TextHAlignment alignment = label->getHorizontalAlignment();
  if (Equal(align, "left")) alignment = engine::TextHAlignment::LEFT;
  if (Equal(align, "right")) alignment = engine::TextHAlignment::RIGHT;
  if (Equal(align, "center")) alignment = engine::TextHAlignment::CENTER;
  label->setAlignment(alignment, engine::TextVAlignment::TOP);

  const char* xReference = Reference(element, "posxrelative", file, what, index);
  const char* yReference = Reference(element, "posyrelative", file, what, index);
  const float px = Position(element, "x", false, file, what, index);
  const float py = Position(element, "y", false, file, what, index);
  float x, y;
  if (Equal(xReference, "left")) {
    x = px * s;
  } else if (Equal(xReference, "right")) {
    x = width - px * s;
  } else {
    label->setAnchorPoint(engine::Vec2(0.5f, label->getAnchorPoint().y));
    x = width / 2 + px * s;
  }
  if (Equal(yReference, "top")) {
    y = py * s;
  } else if (Equal(yReference, "bottom")) {
    y = height - py * s;
  } else {
    label->setAnchorPoint(engine::Vec2(label->getAnchorPoint().x, 0.5f));
    y = height / 2 + py * s;
  }

  // The same attribute is both the key for the translation and the text shown when there is none,
  // so a layout may hold plain text or a starting number.
  const char* key = Attribute(element, "label");
  if (!key) {
    engine::logError("%s: %s %d \"%s\" has no \"label\"; it stays empty", file, what, index, ElementName(element));
  } else {
    const char* text = g_Localization ? g_Localization->GetString(key) : nullptr;
    label->setString(text ? text : key);
  }
  engine::Color3B colour(Channel(element, "colorR"), Channel(element, "colorG"), Channel(element, "colorB"));
  // Challenge mode turns the game's brown text to a dark red.
  if (ChallengeMode() && colour.r == 51 && colour.g == 27 && colour.b == 0) colour = engine::Color3B(135, 9, 30);
  label->setColor(colour);
  label->setOpacity(Channel(element, "colorA"));

  container.node->addChild(label);
  if (screenRelative && container.clipper) {
    // Screen positions inside a clipping area: measured from the area's corner, in the
    // area's own (scaled) units, so the text lands where the layout says on screen.
    const float areaScale = container.clipper->getScale() > 0 ? container.clipper->getScale() : 1.0f;
    label->setScale(s / areaScale);
    x = (x - static_cast<float>(container.clipperX)) / areaScale;
    y = (y - static_cast<float>(container.clipperY)) / areaScale;
  }
  label->setPosition(x, y);
  return label;
}

// Builds an area whose contents show where its stencil picture lies. Areas do not nest: each is
// attached to the layer and placed against the visible screen, whatever "parent" the element may
// name.
void c_Interface::AddClipper(const xml_node* element, const char* file, int index) {
  const float scaling = static_cast<float>(g_GlobalScaling);
  auto* stencil = new c_Sprite(Attribute(element, "resource"), 1.0f, true);
  stencil->autorelease();
  stencil->setGlobalZOrder(3);
  // The stencil covers the area's own box.
  stencil->setAnchorPoint(engine::Vec2(0, 0));
  stencil->setPosition(0, 0);
  c_ClippingNode* clipper = c_ClippingNode::create(stencil);
  // The area is left out when it cannot be created. Elements that name it are then placed on the
  // layer by ContainerFor, with a line in the log.
  if (!clipper) return;
  const engine::Size size = stencil->getContentSize();
  // The area is added all the same, so that elements naming it still find their parent.
  if (size.width <= 0 || size.height <= 0) {
    engine::logError("%s: clipper %d \"%s\" has no stencil picture; nothing placed in it will show", file, index,
                     ElementName(element));
  }
  clipper->setContentSize(size);
  // Position refers to the area's top-left corner unless a centred reference moves the anchor
  // below.
  clipper->setAnchorPoint(engine::Vec2(0, 1));
  clipper->setGlobalZOrder(3);
  clipper->setScale(scaling);
  if (const char* name = Attribute(element, "name")) clipper->setName(name);
  const float visibleWidth = static_cast<float>(GetVisibleWidth());
  const float visibleHeight = static_cast<float>(GetVisibleHeight());
  const char* xReference = Reference(element, "posxrelative", file, "clipper", index);
  const char* yReference = Reference(element, "posyrelative", file, "clipper", index);
  const float posx = Position(element, "posx", true, file, "clipper", index);
  const float posy = Position(element, "posy", true, file, "clipper", index);
  float x, y;
  if (Equal(xReference, "left")) {
    x = posx * scaling;
  } else if (Equal(xReference, "right")) {
    x = visibleWidth - posx * scaling;
  } else {
    clipper->setAnchorPoint(engine::Vec2(0.5f, clipper->getAnchorPoint().y));
    x = posx * scaling + visibleWidth / 2;
  }
  if (Equal(yReference, "top")) {
    y = posy * scaling;
  } else if (Equal(yReference, "bottom")) {
    y = visibleHeight - posy * scaling;
  } else {
    clipper->setAnchorPoint(engine::Vec2(clipper->getAnchorPoint().x, 0.5f));
    y = posy * scaling + visibleHeight / 2;
  }
  addChild(clipper);
  clipper->setPosition(x, y);
  m_Clippers.push_back(clipper);
}

c_InterfaceLabel* c_Interface::FindLabel(const char* name) const {
  if (!name) return nullptr;
  // Asked every frame: the lengths are compared before any letter.
  const std::string_view wanted(name);
  // Labels directly on the layer win over those of the same name in clipping areas, which are
  // searched second, area by area in the order they were built. Among duplicates in one place the
  // first built is found.
  for (c_InterfaceLabel* label : m_Labels) {
    if (label->getParent() == this && std::string_view(label->getName()) == wanted) return label;
  }
  for (c_ClippingNode* clipper : m_Clippers) {
    for (c_InterfaceLabel* label : m_Labels) {
      if (label->getParent() == clipper && std::string_view(label->getName()) == wanted) return label;
    }
  }
  return nullptr;
}

c_InterfaceTouch* c_Interface::FindButton(const char* name) const {
  if (!name) return nullptr;
  // Asked every frame: the lengths are compared before any letter.
  const std::string_view wanted(name);
  // The same two passes as for labels. The copies of a tiled button share one name, so the first
  // copy is the one returned.
  for (c_InterfaceTouch* touch : m_Touches) {
    if (touch->getParent() == this && std::string_view(touch->getName()) == wanted) return touch;
  }
  for (c_ClippingNode* clipper : m_Clippers) {
    for (c_InterfaceTouch* touch : m_Touches) {
      if (touch->getParent() == clipper && std::string_view(touch->getName()) == wanted) return touch;
    }
  }
  return nullptr;
}

c_ClippingNode* c_Interface::FindClipping(const char* name) const {
  if (!name) return nullptr;
  // Asked every frame: the lengths are compared before any letter.
  const std::string_view wanted(name);
  for (c_ClippingNode* clipper : m_Clippers) {
    if (clipper->getParent() == this && std::string_view(clipper->getName()) == wanted) return clipper;
  }
  return nullptr;
}

void c_Interface::HideInterface() { setVisible(false); }

void c_Interface::ShowInterface() { setVisible(true); }

// The spot is hidden on entry, so a call without show leaves it hidden even while the blinking is
// turned on.
void c_Interface::SetAnimation(bool on, bool reset, bool show) {
  c_InterfaceTouch* spot = FindButton("action_spot_0");
  if (spot) spot->setVisible(false);
  if (on && !m_Blinking) m_BlinkStep = 0.02f;
  if (spot) {
    if (show) {
      spot->setVisible(true);
      // Opacity and step restart only when the blinking was off before, so repeated calls do not
      // hold the spot at the start of its fade. This is why m_Blinking takes its new value last.
      if (!m_Blinking) spot->SetOpacity(0);
    }
    if (reset && !m_Blinking) spot->SetOpacity(0);
  }
  m_Blinking = on;
}

void c_Interface::ProcessTouches(float dt) {
  if (g_TouchProcessed || !g_Input) return;
  // A button that takes a touch ends the walk for that finger alone; the other slots are still
  // offered in the same frame.
  for (int slot = 0; slot < c_Input::kSlots; ++slot) {
    if (!Seams.TransitionRunning || !Seams.TransitionRunning()) {
      // A negative coordinate would turn into a huge number as unsigned, so it is raised to 0
      // first.
      const unsigned x = static_cast<unsigned>(g_Input->TouchX[slot] < 0 ? 0 : g_Input->TouchX[slot]);
      const unsigned y = static_cast<unsigned>(g_Input->TouchY[slot] < 0 ? 0 : g_Input->TouchY[slot]);
      // A handler may rebuild the layer's lists: walk a copy (in room kept from the last
      // frame; a walk started from inside a handler makes its own).
      std::vector<c_InterfaceTouch*> touches = std::move(m_TouchWalk);
      touches.assign(m_Touches.begin(), m_Touches.end());
      for (c_InterfaceTouch* touch : touches) {
        if (touch->CheckforTouch(x, y, slot, dt)) {
          g_TouchProcessed = true;
          break;
        }
      }
      touches.clear();
      m_TouchWalk = std::move(touches);
    }
    // Done during a transition as well, so that a touch made then is dropped and not acted on once
    // the new screen stands.
    g_Input->Reset(slot);
  }
  // Space, Enter or the controller's south button press the layer's action button,
  // but not through a menu opened over it.
  const bool menuOpen = g_SceneManager && g_SceneManager->GetMenuCount() > 0;
  const bool transition = Seams.TransitionRunning && Seams.TransitionRunning();
  // Unlike the eat key below, the action key gives way when a touch has been taken in this frame.
  // TakesActionKey lets a layer keep the key for its own use, as the HUD does for an open
  // selector.
  if (!g_TouchProcessed && !menuOpen && TakesActionKey() && (g_Input->ActionKeyDown() || g_Input->ActionKeyReleased()) &&
      !transition) {
    if (c_InterfaceTouch* button = FindButton(kActionButtonName)) {
      // Read before the handler runs, so the reset below goes by the state this pass began with.
      const bool released = g_Input->ActionKeyReleased();
      if (button->CheckforKey(dt, c_Input::kKeySlot)) {
        g_TouchProcessed = true;
        g_Input->SpendActionPresses();
      }
      // Reset on release and not while the key is down, so that a hold lasting several frames is
      // not cut short.
      if (released) g_Input->Reset(c_Input::kKeySlot);
    }
  }
  // E or the controller's west button press the layer's food button. The key is one more
  // finger: a touch or the action key taken by this layer this frame does not stop it,
  // as a second finger's touch is offered after the first's.
  if (!menuOpen && !transition && (g_Input->EatKeyDown() || g_Input->EatKeyReleased())) {
    if (c_InterfaceTouch* button = EatKeyButton()) {
      const bool released = g_Input->EatKeyReleased();
      if (button->CheckforKey(dt, c_Input::kEatKeySlot)) g_TouchProcessed = true;
      if (released) g_Input->Reset(c_Input::kEatKeySlot);
    }
  }
}

void c_Interface::ProcessTooltips() {
  // During a transition the tooltips are left as they stand.
  if (Seams.TransitionRunning && Seams.TransitionRunning()) return;
  // Without input nothing is held: every tooltip is hidden.
  const int touchX = g_Input ? g_Input->TouchX[0] : 0, touchY = g_Input ? g_Input->TouchY[0] : 0;
  const unsigned x = static_cast<unsigned>(touchX < 0 ? 0 : touchX);
  const unsigned y = static_cast<unsigned>(touchY < 0 ? 0 : touchY);
  // Tooltips follow the first touch slot; other fingers do not bring them up.
  for (c_InterfaceTouch* touch : m_Touches) touch->CheckforTooltip(x, y);
}

namespace {

// The button's box on the screen, top-down: left, top, right, bottom.
struct s_ScreenBox {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// World coordinates count from the bottom, so top and bottom trade places in the flip: a button
// from 100 to 150 on a screen 600 high gets top 450 and bottom 500.
s_ScreenBox ScreenBox(const c_InterfaceTouch* button) {
  const engine::Rect box = button->getBoundingBox();
  engine::Vec2 low(box.origin.x, box.origin.y), high(box.origin.x + box.size.width, box.origin.y + box.size.height);
  if (const engine::Node* parent = button->getParent()) {
    low = parent->convertToWorldSpace(low);
    high = parent->convertToWorldSpace(high);
  }
  const float height = static_cast<float>(GetVisibleHeight());
  return {low.x, height - high.y, high.x, height - low.y};
}

// Every node from the button up to the layer is shown.
bool ShownOnLayer(const c_InterfaceTouch* button, const engine::Node* layer) {
  // The walk stops at the layer, whose own visibility is not looked at.
  for (const engine::Node* node = button; node && node != layer; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

// A button in a clipping area counts only while its middle lies inside the area.
bool InsideItsArea(const c_InterfaceTouch* button, const engine::Node* layer) {
  const engine::Node* parent = button->getParent();
  if (!parent || parent == layer) return true;
  const engine::Rect box = button->getBoundingBox();
  const engine::Vec2 middle(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
  const engine::Size area = parent->getContentSize();
  return middle.x >= 0 && middle.y >= 0 && middle.x <= area.width && middle.y <= area.height;
}

}  // namespace

// Lists the buttons the keyboard can reach in reading order: row by row from the top, and from
// left to right within a row.
std::vector<c_InterfaceTouch*> c_Interface::FocusOrder() const {
  struct s_Place {
    c_InterfaceTouch* button;
    int band;
    float x;
    size_t index;
  };
  std::vector<s_Place> places;
  // Buttons whose middles fall in the same strip count as one row, even if slightly out of line.
  // At scaling 2 a strip is 24 high: middles at 50 and 60 both fall in strip 2 and are ordered by
  // x, while 100 falls in strip 4.
  const float band = 12.0f * static_cast<float>(g_GlobalScaling > 0 ? g_GlobalScaling : 1);
  for (size_t i = 0; i < m_Touches.size(); ++i) {
    c_InterfaceTouch* button = m_Touches[i];
    // Only buttons a press can run: held-only actions (the list arrows) are the keys' own.
    const char* action = button->GetAction();
    const c_TouchActions::s_Entry* entry = c_TouchActions::Find(action);
    if (!entry || !entry->Release || Equal(action, "donothing")) continue;
    if (!ShownOnLayer(button, this) || !InsideItsArea(button, this)) continue;
    const s_ScreenBox box = ScreenBox(button);
    const float middleY = (box.top + box.bottom) / 2;
    places.push_back({button, static_cast<int>(middleY / band), (box.left + box.right) / 2, i});
  }
  // The index settles the last ties, because std::sort does not keep the order of equal entries
  // and the focus could otherwise jump between two buttons at the same place.
  std::sort(places.begin(), places.end(), [](const s_Place& a, const s_Place& b) {
    if (a.band != b.band) return a.band < b.band;
    if (a.x != b.x) return a.x < b.x;
    return a.index < b.index;
  });
  std::vector<c_InterfaceTouch*> order;
  order.reserve(places.size());
  for (const s_Place& place : places) order.push_back(place.button);
  return order;
}

// The stored pointer is compared with the buttons reachable now and is not followed before a
// match, so a focus on a hidden or removed button reads as none.
c_InterfaceTouch* c_Interface::GetFocus() const {
  if (!m_Focus) return nullptr;
  for (c_InterfaceTouch* button : FocusOrder()) {
    if (button == m_Focus) return m_Focus;
  }
  return nullptr;
}

void c_Interface::SetFocus(c_InterfaceTouch* button) { m_Focus = button; }

void c_Interface::MoveFocus(int step) {
  const std::vector<c_InterfaceTouch*> order = FocusOrder();
  if (order.empty()) {
    m_Focus = nullptr;
    return;
  }
  const int count = static_cast<int>(order.size());
  int at = -1;
  for (int i = 0; i < count; ++i) {
    // A focus that has left the order is not found, and at stays -1.
    if (order[static_cast<size_t>(i)] == m_Focus) at = i;
  }
  if (at < 0) {
    // No focus yet: the first step lands on the first (or, going back, the last) button.
    m_Focus = order[step >= 0 ? 0 : static_cast<size_t>(count - 1)];
    return;
  }
  // Wraps at both ends. The count is added because % keeps the sign in C++: from 0 with step -1
  // and five buttons, -1 + 5 gives 4, the last one.
  const int next = ((at + step) % count + count) % count;
  m_Focus = order[static_cast<size_t>(next)];
}

// Runs a button's action as if it had been tapped in its middle. Visibility is not checked here,
// so callers look at it first where it matters. The result is the handler's own, or false when
// there is nothing to run.
bool c_Interface::PressButton(c_InterfaceTouch* button) {
  if (!button) return false;
  const c_TouchActions::s_Entry* entry = c_TouchActions::Find(button->GetAction());
  if (!entry) return false;
  const s_ScreenBox box = ScreenBox(button);
  const float height = static_cast<float>(GetVisibleHeight());
  s_TouchEvent event;
  event.Button = button;
  event.X = static_cast<unsigned>(std::max(0.0f, (box.left + box.right) / 2));
  // The event's y counts from the bottom, so the box is flipped back: a middle at 475 on a screen
  // 600 high gives 125.
  event.Y = static_cast<unsigned>(std::max(0.0f, height - (box.top + box.bottom) / 2));
  event.Slot = 0;
  // The release handler is what a finished tap runs, so it comes first; a held handler is used
  // when the action has no other.
  if (entry->Release) return entry->Release(event);
  if (entry->Held) return entry->Held(event);
  return false;
}

// False means the key was not handled, which makes ProcessNavigation carry out its usual move.
bool c_Interface::Navigate(c_Input::e_Nav) { return false; }

void c_Interface::NavigateBack() {
  // The back button, whatever it runs (the credits' leads on to what follows them).
  if (c_InterfaceTouch* back = FindButton("menuback"); back && ShownOnLayer(back, this)) {
    PressButton(back);
    return;
  }
  // The outer loop runs over the actions, so a shown button with an earlier action wins wherever
  // it stands in the layout.
  for (const char* action : {"BackMenu", "closetutorial", "CloseMenu"}) {
    for (c_InterfaceTouch* button : m_Touches) {
      if (Equal(button->GetAction(), action) && ShownOnLayer(button, this)) {
        // Returning at once matters: the action may rebuild the list this loop is walking.
        PressButton(button);
        return;
      }
    }
  }
  // The last resort is the button the layer itself names. If that is missing or hidden too, the
  // key does nothing.
  const char* forward = BackButton();
  if (c_InterfaceTouch* button = forward ? FindButton(forward) : nullptr; button && ShownOnLayer(button, this)) {
    PressButton(button);
  }
}

void c_Interface::ProcessNavigation() {
  // Layers without keyboard focus leave the key presses unread for others to consume.
  if (!m_KeyboardFocus || !g_Input) return;
  // Only the top layer reads the keys (a layer outside the stack, in tests, counts as it).
  if (g_SceneManager) {
    const c_Scene* top = g_SceneManager->GetTopScene();
    if (top && top != this) return;
  }
  for (c_Input::e_Nav nav = g_Input->ConsumeNavigation(); nav != c_Input::e_Nav::None;
       nav = g_Input->ConsumeNavigation()) {
    // The mark stays hidden until a key has been used, so play by touch alone does not show it.
    s_ShowFocus = true;
    // Forgets a button that can no longer be reached, so the next move starts from one end of the
    // order.
    if (!GetFocus()) m_Focus = nullptr;
    if (Navigate(nav)) continue;
    bool stop = false;
    switch (nav) {
      // Up and Left both go one back in reading order, and Down and Right one forward, so Up leads
      // to the previous button and not necessarily to the one above.
      case c_Input::e_Nav::Up:
      case c_Input::e_Nav::Left: MoveFocus(-1); break;
      case c_Input::e_Nav::Down:
      case c_Input::e_Nav::Right: MoveFocus(1); break;
      case c_Input::e_Nav::Press:
        // The press belongs to the menu, not to the player's action button below it.
        g_Input->ConsumeActionKey();
        if (c_InterfaceTouch* focus = GetFocus()) {
          PressButton(focus);
        } else {
          // With no focus yet, the press just puts it on the first button and runs nothing.
          MoveFocus(1);
        }
        stop = true;
        break;
      case c_Input::e_Nav::Back:
        NavigateBack();
        stop = true;
        break;
      default: break;
    }
    // A press may open or close a screen: the rest of the frame's presses wait for it.
    if (stop) break;
  }
  // Done even in frames without a key, so the mark follows a button that moves and goes away with
  // one that is hidden.
  PlaceFocusMark();
}

void c_Interface::PlaceFocusMark() {
  c_InterfaceTouch* focus = s_ShowFocus ? GetFocus() : nullptr;
  if (!focus) {
    for (c_Sprite* edge : m_FocusMark) {
      if (edge) edge->setVisible(false);
    }
    return;
  }
  const float s = static_cast<float>(g_GlobalScaling > 0 ? g_GlobalScaling : 1);
  // The eight edges are made when a mark is first needed and reused afterwards: the first four
  // form the gold ring, the other four the dark one.
  if (!m_FocusMark[0]) {
    for (int i = 0; i < 8; ++i) {
      c_Sprite*& edge = m_FocusMark[i];
      edge = new c_Sprite("focus_edge", 0, true);
      edge->autorelease();
      // The outline under the gold.
      edge->setGlobalZOrder(i < 4 ? 3.01f : 3.0f);
      if (i >= 4) edge->setColor(engine::Color3B(40, 22, 8));
      addChild(edge);
    }
  }
  // A gold frame two pixels (times the scaling) outside the button, in a dark outline as
  // thick again.
  const s_ScreenBox box = ScreenBox(focus);
  const float margin = 2 * s, thickness = 2 * s;
  for (int ring = 0; ring < 2; ++ring) {
    // The gold band, and the dark one under it, wider by a thickness on either side.
    const float out = margin + thickness * static_cast<float>(ring + 1);
    const float band = ring == 0 ? thickness : 3 * thickness;
    const float left = box.left - out, top = box.top - out;
    const float width = box.right - box.left + 2 * out, height = box.bottom - box.top + 2 * out;
    const struct {
      float x, y, w, h;
    } edges[4] = {{left, top, width, band},
                  {left, top + height - band, width, band},
                  {left, top, band, height},
                  {left + width - band, top, band, height}};
    for (int i = 0; i < 4; ++i) {
      c_Sprite* edge = m_FocusMark[ring * 4 + i];
      const engine::Size image = edge->getContentSize();
      // The edge picture is stretched to the wanted size; without a width it keeps scale 1, which
      // avoids dividing by zero.
      edge->setScaleX(image.width > 0 ? edges[i].w / image.width : 1);
      edge->setScaleY(image.height > 0 ? edges[i].h / image.height : 1);
      edge->setPosition(edges[i].x, edges[i].y);
      edge->setVisible(true);
    }
  }
}

void c_Interface::update(float dt) {
  // The player's touch-movement request lasts one frame: the movement control sets it
  // again while it is held.
  if (g_Player) g_Player->TouchMove = false;
  // An inactive layer stops here, after the movement request has been cleared, so the player does
  // not keep walking on an old one.
  if (!m_Active) return;
  // Has to come before ProcessTouches: a press that chooses a menu entry is consumed here and so
  // does not reach the action button as well.
  ProcessNavigation();
  ProcessTouches(dt);
  ProcessTooltips();
  if (m_Blinking) {
    if (c_InterfaceTouch* spot = FindButton("action_spot_0")) {
      // The step is added per frame whatever dt is. Opacity swings between about 0.03 and 0.5,
      // which at 0.02 a frame takes some 24 frames each way.
      const float opacity = spot->GetOpacity() + m_BlinkStep;
      spot->SetOpacity(opacity);
      if (opacity <= 0.03f) m_BlinkStep = 0.02f;
      if (opacity >= 0.5f) m_BlinkStep = -0.02f;
    }
  }
  c_Scene::update(dt);
}
