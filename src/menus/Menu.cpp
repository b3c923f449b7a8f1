#include "menus/Menu.h"

#include <cstdio>

#include "app/Input.h"
#include "app/Localization.h"
#include "app/Sound.h"
#include "game/Game.h"
#include "save/UserData.h"

namespace {

// The final boss: once it has fallen the game counts as complete.
constexpr int kFinalBossKind = 49;

}  // namespace

const char* MenuText(const char* key) {
  if (!key) return "";
  const char* text = g_Localization ? g_Localization->GetString(key) : nullptr;
  return text ? text : key;
}

c_Menu::c_Menu(const char* name) : c_Interface(name) {
  // The touch that opened the menu must not act in it.
  if (g_Input) g_Input->ForceTouchEnd();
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
  if (g_UserData && g_UserData->MonsterKilled[kFinalBossKind] != 0) return "100.0%";
  double percent = 0;
  const int total = g_Game ? g_Game->TotalProgress : 0;
  if (g_UserData && total > 0) percent = 100.0 * static_cast<double>(g_UserData->GetProgress()) / total;
  if (percent > 100) percent = 100;
  if (percent < 0) percent = 0;
  char text[160];
  std::snprintf(text, sizeof text, "%s:%.1f%%", MenuText("Progress"), percent);
  return text;
}

bool c_Menu::init(int value, bool flag) {
  c_Interface::init(value, flag);
  // Through the virtual slot: a screen fills its first page here.
  LoadPage(0);
  if (c_InterfaceTouch* mark = FindButton("Exclamation")) mark->setVisible(g_Game && g_Game->HasNewRecipe());
  if (c_InterfaceTouch* back = FindButton("menuback")) back->setVisible(flag);
  if (c_InterfaceLabel* progress = FindLabel("menu_progress")) progress->setString(ProgressText());
  return true;
}

void c_Menu::LoadPage(int page) { m_Page = page; }

void c_Menu::update(float dt) { c_Interface::update(dt); }

void c_Menu::SkipIntro() {}
void c_Menu::SkipText() {}
bool c_Menu::IsCompleted() { return true; }
void c_Menu::ScrollUp() {}
void c_Menu::ScrollDown() {}
void c_Menu::MoveDown() {}
void c_Menu::MoveUp() {}
void c_Menu::SelectItem() { MenuItemClick(m_Selected); }
