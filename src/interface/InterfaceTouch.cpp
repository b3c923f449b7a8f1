#include "interface/InterfaceTouch.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_map>

#include "app/ClippingNode.h"
#include "app/DesktopSettings.h"
#include "app/Input.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "interface/Interface.h"
#include "interface/InterfaceLabel.h"
#include "game/Game.h"
#include "menus/CharacterCreation.h"
#include "menus/Menu.h"
#include "menus/MenuCreationDetail.h"
#include "menus/BuyQuantity.h"
#include "menus/MenuConvert.h"
#include "menus/MenuNPCShop.h"
#include "save/UserData.h"

namespace {

c_Scene* TopScene() { return g_SceneManager ? g_SceneManager->GetTopScene() : nullptr; }

// The top scene, when it is a screen of type T.
template <class T>
T* TopAs() {
  return dynamic_cast<T*>(TopScene());
}

// The ending most release actions share: the slot's release is used up and the click plays.
bool EndWithClick(const s_TouchEvent& event) {
  c_TouchActions::ResetSlot(event.Slot);
  c_TouchActions::Click();
  return true;
}

std::unordered_map<std::string, c_TouchActions::s_Entry>& ActionTable() {
  static std::unordered_map<std::string, c_TouchActions::s_Entry> table = [] {
    std::unordered_map<std::string, c_TouchActions::s_Entry> built;
    // A button that only shields what lies under it.
    built["donothing"] = {nullptr, [](const s_TouchEvent& event) {
                            c_TouchActions::ResetSlot(event.Slot);
                            return true;
                          }};

    // ---- Dialogue, tutorial and help ----
    // The page's end: the next page of the top screen.
    built["Next"] = {nullptr, [](const s_TouchEvent& event) {
                       if (g_SceneManager) g_SceneManager->NextPage();
                       c_TouchActions::ResetSlot(event.Slot);
                       c_TouchActions::Click();
                       return true;
                     }};
    // A tap on a page still being typed shows it whole.
    built["skiptext"] = {nullptr, [](const s_TouchEvent& event) {
                           if (auto* menu = dynamic_cast<c_Menu*>(TopScene())) menu->SkipText();
                           c_TouchActions::ResetSlot(event.Slot);
                           c_TouchActions::Click();
                           return true;
                         }};
    built["closetutorial"] = {nullptr, [](const s_TouchEvent& event) {
                                if (g_SceneManager) g_SceneManager->PopMenu(false);
                                c_TouchActions::ResetSlot(event.Slot);
                                c_TouchActions::Click();
                                return true;
                              }};
    // ---- The menus' actions: lists, crafting, trade and the way back ----
    // The list rows and their information buttons: the row number goes to the top menu.
    built["MenuItemClick"] = {nullptr, [](const s_TouchEvent& event) {
                                if (c_Scene* top = TopScene()) top->MenuItemClick(event.Button->Parameter1);
                                return true;
                              }};
    built["MenuItemInfo"] = {nullptr, [](const s_TouchEvent& event) {
                               if (c_Scene* top = TopScene()) top->MenuItemInfo(event.Button->Parameter1);
                               return true;
                             }};
    // The list arrows scroll while they are held.
    built["Up"] = {[](const s_TouchEvent&) {
                     if (c_Menu* menu = dynamic_cast<c_Menu*>(TopScene())) menu->ScrollUp();
                     return true;
                   },
                   nullptr};
    built["Down"] = {[](const s_TouchEvent&) {
                       if (c_Menu* menu = dynamic_cast<c_Menu*>(TopScene())) menu->ScrollDown();
                       return true;
                     },
                     nullptr};
    // The quantity buttons of the crafting detail, the quantity screen and the exchange.
    built["AddCreation"] = {nullptr, [](const s_TouchEvent& event) {
                              if (auto* menu = dynamic_cast<c_MenuCreationDetail*>(TopScene())) {
                                menu->AddCreationNumber(event.Button->Parameter1, event.Button->Parameter2);
                              }
                              return EndWithClick(event);
                            }};
    built["AddQuantity"] = {nullptr, [](const s_TouchEvent& event) {
                              if (auto* menu = dynamic_cast<c_BuyQuantity*>(TopScene())) {
                                menu->AddCreationNumber(event.Button->Parameter1, event.Button->Parameter2);
                              }
                              return EndWithClick(event);
                            }};
    built["AddConvert"] = {nullptr, [](const s_TouchEvent& event) {
                             if (auto* menu = dynamic_cast<c_MenuConvert*>(TopScene())) {
                               menu->AddCreationNumber(event.Button->Parameter1, event.Button->Parameter2);
                             }
                             return EndWithClick(event);
                           }};
    // Back one screen, or out of every menu; a drag that ends on them does neither.
    built["BackMenu"] = {nullptr, [](const s_TouchEvent& event) {
                           if (g_Input && !g_Input->TouchMoved[0] && g_SceneManager) {
                             g_SceneManager->PopMenu(false);
                             return EndWithClick(event);
                           }
                           return true;
                         }};
    built["CloseMenu"] = {nullptr, [](const s_TouchEvent& event) {
                            if (g_Input && !g_Input->TouchMoved[0] && g_SceneManager) {
                              g_SceneManager->RemoveAllMenus();
                              c_TouchActions::ResetSlot(event.Slot);
                              if (g_Sound) g_Sound->playSound("sound_close_menu", 100);
                            }
                            return true;
                          }};
    // Opens a menu by name; a drag in a list that ends on such a button opens nothing.
    built["LoadMenu"] = {nullptr, [](const s_TouchEvent& event) {
                           const char* name = event.Button->GetParameterString();
                           if (!name || !g_SceneManager || !g_Input) return EndWithClick(event);
                           const int slot = event.Slot;
                           const bool travelled = std::abs(g_Input->TouchX[slot] - g_Input->StartX[slot]) >= 41 ||
                                                  std::abs(g_Input->TouchY[slot] - g_Input->StartY[slot]) >= 41;
                           const std::string menu = name;
                           if (travelled && (menu == "popupconfirmteleport" || menu == "popupteleporthelmet" ||
                                             menu == "menuquest" || menu == "menumap")) {
                             return true;
                           }
                           if (event.Button->Parameter1 != 0 && g_UserData) g_UserData->SetSexe(event.Button->Parameter1);
                           // The video pop-up has its own rules, with the video service.
                           if (menu != "menuwatchvideo") g_SceneManager->PushMenu(name, 0, true);
                           return EndWithClick(event);
                         }};

    // ---- The title, story, character and settings screens ----
    // Each row ends as most releases do: the slot used up, and the click.
    auto release = [&built](const char* name, std::function<void(const s_TouchEvent&)> run) {
      built[name] = {nullptr, [run = std::move(run)](const s_TouchEvent& event) {
                       run(event);
                       c_TouchActions::ResetSlot(event.Slot);
                       c_TouchActions::Click();
                       return true;
                     }};
    };
    release("AcceptCharacter", [](const s_TouchEvent&) {
      if (auto* screen = TopAs<c_CharacterCreation>()) screen->Accept();
    });
    release("RandomCharacter", [](const s_TouchEvent&) {
      if (auto* screen = TopAs<c_CharacterCreation>()) screen->Random();
    });
    release("ChangeCaracteristic", [](const s_TouchEvent& event) {
      if (auto* screen = TopAs<c_CharacterCreation>())
        screen->ChangeCaracteristic(event.Button->Parameter1, event.Button->Parameter2);
    });
    release("ToggleFullscreen", [](const s_TouchEvent&) { c_DesktopSettings::ToggleFullscreen(); });
    release("skipintro", [](const s_TouchEvent&) {
      if (auto* menu = TopAs<c_Menu>()) menu->SkipIntro();
    });
    release("ChangeScene", [](const s_TouchEvent& event) {
      const char* name = event.Button->GetParameterString();
      if (g_SceneManager && name) g_SceneManager->SwitchTo(name);
      if (g_UserData) g_UserData->SaveUserData();
    });
    release("ToggleSound", [](const s_TouchEvent&) {
      if (!g_UserData) return;
      g_UserData->SoundOn = g_UserData->SoundOn ? 0 : 1;
      if (g_UserData->SoundOn && g_Sound) g_Sound->playSound("sound_on", 100);
      if (g_UserData->SoundOn && g_Game) g_Game->SetAmbient();
      g_UserData->SaveUserData();
    });
    release("ToggleMusic", [](const s_TouchEvent&) {
      if (!g_UserData) return;
      g_UserData->MusicOn = g_UserData->MusicOn ? 0 : 1;
      if (!g_UserData->MusicOn && g_Sound) g_Sound->StopMusic();
      if (g_UserData->MusicOn && g_Sound) g_Sound->playSound("sound_on", 100);
      if (g_UserData->MusicOn && g_Game) g_Game->SetAmbient();
      g_UserData->SaveUserData();
    });
    return built;
  }();
  return table;
}

bool MenuOpen() { return g_SceneManager && g_SceneManager->GetMenuCount() > 0; }

}  // namespace

void c_TouchActions::Register(const char* name, t_Handler held, t_Handler release) {
  if (!name) return;
  ActionTable()[name] = {std::move(held), std::move(release)};
}

void c_TouchActions::Unregister(const char* name) {
  if (name) ActionTable().erase(name);
}

const c_TouchActions::s_Entry* c_TouchActions::Find(const char* name) {
  if (!name) return nullptr;
  auto& table = ActionTable();
  auto found = table.find(name);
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
    m_HasTooltip = true;
  }
  setGlobalZOrder(3);
}

c_InterfaceTouch::~c_InterfaceTouch() {
  if (m_ExtraNode) m_ExtraNode->release();
}

bool c_InterfaceTouch::HitTest(int x, int y) const {
  engine::Vec2 point(static_cast<float>(x), static_cast<float>(y));
  // Inside a clipping area the box is in the area's own (scaled) space.
  if (m_parent && m_parent != m_Layer) {
    point = m_parent->convertToNodeSpace(point);
    // What the area clips away is not there to touch (the half-hidden edge rows of a list).
    if (dynamic_cast<const c_ClippingNode*>(m_parent)) {
      const engine::Size area = m_parent->getContentSize();
      if (point.x < 0 || point.y < 0 || point.x > area.width || point.y > area.height) return false;
    }
  }
  const engine::Rect box = getBoundingBox();
  return point.x >= box.origin.x && point.x <= box.origin.x + box.size.width && point.y >= box.origin.y &&
         point.y <= box.origin.y + box.size.height;
}

void c_InterfaceTouch::CheckforTooltip(unsigned x, unsigned y) {
  if (!m_HasTooltip || !m_Layer) return;
  const bool show = isVisible() && g_Input && g_Input->TouchDown[0] && !MenuOpen() &&
                    HitTest(static_cast<int>(x), static_cast<int>(y));
  if (c_InterfaceLabel* label = m_Layer->FindLabel(m_TooltipName.c_str())) label->setVisible(show);
  const std::string picture = m_TooltipName + "_tooltip";
  if (c_InterfaceTouch* button = m_Layer->FindButton(picture.c_str())) button->setVisible(show);
}

bool c_InterfaceTouch::CheckforTouch(unsigned x, unsigned y, int slot, float dt) {
  if (slot < 0 || slot >= c_Input::kSlots || !g_Input) return false;
  if (!isVisible() || (m_parent && !m_parent->isVisible())) return false;
  if (!HitTest(static_cast<int>(x), static_cast<int>(y))) return false;
  const c_TouchActions::s_Entry* entry = c_TouchActions::Find(GetAction());
  if (!entry) return false;
  const s_TouchEvent event{this, x, y, slot, dt};
  if (g_Input->TouchDown[slot]) {
    if (entry->Held) entry->Held(event);
    return true;
  }
  if (g_Input->PrevTouchDown[slot]) return entry->Release ? entry->Release(event) : false;
  return false;
}
