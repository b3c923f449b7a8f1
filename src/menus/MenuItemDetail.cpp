/*
 * Fills the detail screen of one object kind: the number given to init picks the title,
 * description and picture. The kind is looked up first, and an unknown one is reported and its
 * screen popped before any element is set. A treasure map then overrides the icon and text set for
 * ordinary kinds, so that step has to stay last.
 */
#include "menus/MenuItemDetail.h"

#include <cstdio>

#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "content/ContentLimits.h"
#include "content/ObjectList.h"
#include "game/Game.h"
#include "save/UserData.h"

namespace {

// Kinds 10 to 25 are the enchanted weapons and armours.
bool Enchanted(int kind) { return kind >= 10 && kind <= 25; }

}  // namespace

c_MenuItemDetail::c_MenuItemDetail(const char* name) : c_Menu(name) {}

c_MenuItemDetail* c_MenuItemDetail::create(const char* name, int value, bool activate) {
  return Make<c_MenuItemDetail>(name, value, activate);
}

bool c_MenuItemDetail::init(int value, bool flag) {
  m_Kind = value;
  c_Menu::init(value, flag);
  const c_ObjectList* kind = menus::Kind(value);
  if (!kind) {
    if (g_UserData) g_UserData->SendStat("DetailWrongObject", value);
    if (g_SceneManager) g_SceneManager->PopMenu(false);
    return true;
  }
  // Opening the detail counts as having seen the kind, so its new-item mark goes out at once;
  // kinds past the array have no mark.
  if (g_Game && value < content::kMaxObjectKinds) g_Game->NewItem[value] = 0;

  c_InterfaceTouch* icon = FindButton("item_icon");
  menus::Show(icon, true);
  char title[200];
  if (Enchanted(value)) {
    std::snprintf(title, sizeof title, "%s (%s)", menus::KindName(value), MenuText("Enchanted"));
  } else {
    std::snprintf(title, sizeof title, "%s", menus::KindName(value));
  }
  menus::SetText(FindLabel("menu_Title"), title);

  // The layout table spells this label the same way, so both must change together.
  c_InterfaceLabel* description = FindLabel("Desciption");
  // A description is a text key. Without a key, a translation or the localization itself, the
  // label keeps its text and the kind is reported.
  const char* text = g_Localization && kind->Description[0] ? g_Localization->GetString(kind->Description) : nullptr;
  if (text) {
    menus::SetText(description, text);
  } else if (g_UserData) {
    g_UserData->SendStat("MissingDesc", value);
  }
  if (icon) {
    icon->m_Duration = 0.5f;
    icon->SetImage(kind->GetIconResource(), false);
    menus::SetIconScale(icon, 4);
  }
  c_InterfaceTouch* map = FindButton("map_icon");
  if (map) {
    map->setVisible(false);
    map->SetImage("menutransparentbackground", false);
  }
  if (kind->Type == 5) {
    // A treasure map shows the map itself.
    char picture[32];
    // Kind 57, for example, draws the image "map_57".
    std::snprintf(picture, sizeof picture, "map_%i", value);
    menus::ShowImage(map, picture);
    if (icon) {
      icon->setVisible(false);
      icon->SetImage("menutransparentbackground", false);
    }
    menus::SetText(description, "");
  }
  return true;
}
