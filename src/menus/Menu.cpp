/*
 * Gives menu screens their common start and default answers to input, with helpers for texts,
 * icons and inventory counts. Opening runs init, which builds the layout, reports missing
 * elements, lets the screen fill page 0 through its own LoadPage and then sets the shared buttons.
 * The helpers read the global game, record, input and sound objects and check them for null first,
 * so a screen can call them before a game is loaded or for an element its layout lacks.
 */
#include "menus/Menu.h"

#include <cstdio>
#include <string>

#include "app/Input.h"
#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/Sound.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "menus/MenuLayouts.h"
#include "save/UserData.h"

namespace {

// The final boss: once it has fallen the game counts as complete.
constexpr int kFinalBossKind = 49;

}  // namespace

// A key without a translation comes back as itself, so the result may be the caller's own pointer
// and lives no longer than it.
const char* MenuText(const char* key) {
  if (!key) return "";
  const char* text = g_Localization ? g_Localization->GetString(key) : nullptr;
  return text ? text : key;
}

namespace menus {

const c_ObjectList* Kind(int id) { return g_Game ? g_Game->GetObjectKind(id) : nullptr; }

// 0xFFFF in the inventory marks a kind never owned, which counts as none here; EverOwned tells it
// from a count that has gone back to 0.
int Held(int kind) {
  if (!g_UserData || kind < 0 || kind >= c_UserData::kObjectKinds) return 0;
  const int count = g_UserData->Inventory[kind];
  return count == 0xFFFF ? 0 : count;
}

bool EverOwned(int kind) {
  return g_UserData && kind >= 0 && kind < c_UserData::kObjectKinds && g_UserData->Inventory[kind] != 0xFFFF;
}

// The limit is 0xFFFE because 0xFFFF is taken by that mark: 65530 held leaves room for 4. An
// invalid kind reports the full 65534, so callers must check the id themselves.
int Room(int kind) {
  const int room = 0xFFFE - Held(kind);
  return room < 0 ? 0 : room;
}

const char* KindName(int id) {
  const c_ObjectList* kind = Kind(id);
  return kind ? MenuText(kind->Label) : "";
}

bool HasDescription(int id) {
  const c_ObjectList* kind = Kind(id);
  return kind && kind->Description[0] != 0;
}

const char* KindIcon(int id) {
  const c_ObjectList* kind = Kind(id);
  return kind ? kind->GetIconResource() : "";
}

void Click() {
  if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
}

bool Dragging() { return g_Input && g_Input->TouchMoved[0]; }

void SetText(c_InterfaceLabel* label, const char* text) {
  if (label) label->setString(text ? text : "");
}

void SetNumber(c_InterfaceLabel* label, int value) {
  if (label) label->setString(std::to_string(value));
}

// Each part is cut to 8 bits, so 256 becomes 0; callers keep to 0..255.
void SetColour(c_InterfaceLabel* label, int r, int g, int b) {
  if (label) label->setColor(engine::Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)));
}

void Show(engine::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

void SetScreenScale(engine::Node* node, float scale) {
  if (!node) return;
  const engine::Node* parent = node->getParent();
  const bool clipped = parent && dynamic_cast<const c_ClippingNode*>(parent) && parent->getScale() > 0;
  // A clipping parent's scale also applies to its children, so it is divided out: 3 wanted under a
  // parent at 2 sets 1.5. Only the direct parent counts, and the node must already be attached.
  node->setScale(clipped ? scale / parent->getScale() : scale);
}

void ShowImage(c_InterfaceTouch* button, const char* image) {
  if (!button) return;
  button->SetImage(image, false);
  button->setVisible(true);
}

void SetIconScale(c_InterfaceTouch* button, float factor) {
  if (!button) return;
  constexpr float kRuleIconSize = 16;
  const engine::Size size = button->getContentSize();
  const float side = size.width > size.height ? size.width : size.height;
  // Larger images shrink to 16 on their longer side: 64 x 48 gives 0.25, so factor 2 at scaling 3
  // sets 1.5 and the icon is 96 wide, as a 16-pixel one would be. Smaller images are not enlarged.
  const float density = side > kRuleIconSize ? kRuleIconSize / side : 1.0f;
  SetScreenScale(button, factor * static_cast<float>(g_GlobalScaling) * density);
}

void ShowIcon(c_InterfaceTouch* button, const char* image, float factor) {
  // The image goes first, as the scale is worked out from the new picture's size.
  ShowImage(button, image);
  SetIconScale(button, factor);
}

}  // namespace menus

c_Menu::c_Menu(const char* name) : c_Interface(name) {
  // The touch that opened the menu must not act in it.
  if (g_Input) g_Input->ForceTouchEnd();
  m_KeyboardFocus = true;
}

c_Menu::~c_Menu() = default;

c_Menu* c_Menu::create(const char* name, int value, bool activate) { return Make<c_Menu>(name, value, activate); }

void c_Menu::MenuItemClick(int) {
  if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
}

void c_Menu::MenuItemInfo(int) {
  if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
}

void c_Menu::SetActive(bool active) { m_Active = active; }

std::string c_Menu::ProgressText() {
  // The final boss overrides the count and the text then has no label. Otherwise 30 of 120 reads
  // 25.0% after the label, and a total of 0 reads 0.0%.
  if (g_UserData && g_UserData->MonsterKilled[kFinalBossKind] != 0) return "100.0%";
  double percent = 0;
  const int total = g_Game ? g_Game->TotalProgress : 0;
  if (g_UserData && total > 0) percent = 100.0 * static_cast<double>(g_UserData->GetProgress()) / total;
  if (percent > 100) percent = 100;
  if (percent < 0) percent = 0;
  char text[160];
  std::snprintf(text, sizeof text, "%s: %.1f%%", MenuText("Progress"), percent);
  return text;
}

bool c_Menu::init(int value, bool flag) {
  c_Interface::init(value, flag);
  if (const menus::s_LayoutRule* rule = menus::LayoutRule(getName().c_str())) {
    menus::CheckLayout(*this, *rule, [this](const char* kind, const std::string& name) {
      engine::logError("scenes/%s.data: %s \"%s\" is missing; the screen opens without it", getName().c_str(), kind,
                       name.c_str());
    });
  }
  // Through the virtual slot: a screen fills its first page here.
  LoadPage(0);
  // Set after LoadPage, so these win over whatever the page did to the same elements.
  if (c_InterfaceTouch* mark = FindButton("Exclamation")) mark->setVisible(g_Game && g_Game->HasNewRecipe());
  if (c_InterfaceTouch* back = FindButton("menuback")) back->setVisible(flag);
  if (c_InterfaceLabel* progress = FindLabel("menu_progress")) progress->setString(ProgressText());
  return true;
}

void c_Menu::LoadPage(int page) { m_Page = page; }

void c_Menu::update(float dt) { c_Interface::update(dt); }

void c_Menu::SkipIntro() {}
void c_Menu::SkipText() {}
// A screen that types no text has nothing to wait for and counts as completed.
bool c_Menu::IsCompleted() { return true; }
void c_Menu::ScrollUp() {}
void c_Menu::ScrollDown() {}
void c_Menu::MoveDown() {}
void c_Menu::MoveUp() {}
// Goes through the virtual MenuItemClick, so a screen that overrides only the click also answers
// to keyboard selection.
void c_Menu::SelectItem() { MenuItemClick(m_Selected); }
