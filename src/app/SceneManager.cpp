/*
 * Keeps the screens as an ordered list of child nodes: base scenes at the bottom, the open menus
 * above them and a black curtain as the last child. PushMenu, PopMenu and RemoveAllMenus only
 * record a request; update carries it out after the scenes have run, so a screen can ask for its
 * own closing while it is still executing. SwitchTo starts a fade that update drives to black,
 * where the menus are dropped and the base scenes change places, and then back to clear. Removal
 * works on the last child, so the curtain is detached first, and m_MenuCount has to match the
 * number of menus on top.
 */
#include "app/SceneManager.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <new>
#include <vector>

#include "app/Input.h"
#include "app/Quillmoor.h"
#include "app/Sound.h"
#include "app/Sprite.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "save/UserData.h"

#include "game/Game.h"
#include "menus/CharacterCreation.h"
#include "menus/Dialog.h"
#include "menus/FullMap.h"
#include "menus/Help.h"
#include "menus/Menu.h"
#include "menus/BuyQuantity.h"
#include "menus/MenuConvert.h"
#include "menus/MenuCreation.h"
#include "menus/MenuCreationDetail.h"
#include "menus/MenuItemDetail.h"
#include "menus/MenuItemLists.h"
#include "menus/MenuNPCShop.h"
#include "menus/MenuQuestDetail.h"
#include "menus/RewardScreens.h"
#include "menus/Settings.h"
#include "menus/TitleScreens.h"
#include "menus/Tutorial.h"

c_SceneManager* g_SceneManager = nullptr;

namespace {

// At 60 frames per second a fade from clear to black takes about 25 frames (1 / 0.04).
constexpr float kFadeStep = 0.04f;  // filter opacity change per 1/60 s

using t_MenuCreate = c_Scene* (*)(const char* name, int value, bool activate);

// Each menu class's factory, in the table's form: `&MenuOf<c_MainMenu>`.
template <typename T>
[[maybe_unused]] c_Scene* MenuOf(const char* name, int value, bool activate) {
  // Each create returns its own class; the conversion to c_Scene* here gives all the factories one
  // signature, so that plain function pointers fit in the constexpr table.
  return T::create(name, value, activate);
}

// One row of the name table. Several names may share a class, which receives the name in create
// and so can tell them apart.
struct s_MenuClass {
  const char* name;
  t_MenuCreate create;  // null until the screen's class is built: the name opens nothing
};

// Every scene name a menu is opened by. Each screen's issue puts its class here.
constexpr s_MenuClass kMenuClasses[] = {
    {"mainmenu", &MenuOf<c_MainMenu>},
    {"mainsettings", &MenuOf<c_MainSettings>},
    {"popupconfirmreset", &MenuOf<c_ConfirmReset>},
    {"popupconfirmteleport", &MenuOf<c_ConfirmReset>},
    {"popupteleporthelmet", &MenuOf<c_ConfirmReset>},
    {"credits", &MenuOf<c_Credits>},
    {"charactercreation", &MenuOf<c_CharacterCreation>},
    {"intro", &MenuOf<c_Intro>},
    {"chapter", &MenuOf<c_Chapter>},
    {"menu", &MenuOf<c_Menu>},
    {"gamesettings", &MenuOf<c_GameSettings>},
    {"fullmap", &MenuOf<c_FullMap>},
    {"help", &MenuOf<c_Help>},
    {"dialog", &MenuOf<c_Dialog>},
    {"tutorial", &MenuOf<c_Tutorial>},
    {"menuitem", &MenuOf<c_MenuItem>},
    {"menutools", &MenuOf<c_MenuTools>},
    {"menufood", &MenuOf<c_MenuFood>},
    {"menuequipment", &MenuOf<c_MenuEquipment>},
    {"menushop", &MenuOf<c_MenuShop>},
    {"menumap", &MenuOf<c_MenuMap>},
    {"menuquest", &MenuOf<c_MenuQuest>},
    {"detailitem", &MenuOf<c_MenuItemDetail>},
    {"popupwheel", &MenuOf<c_PopUpWheel>},
    {"choosereward", &MenuOf<c_ChooseReward>},
    {"detailquest", &MenuOf<c_MenuQuestDetail>},
    {"menucreation", &MenuOf<c_MenuCreation>},
    {"detailcreation", &MenuOf<c_MenuCreationDetail>},
    {"popupcontinuegame", &MenuOf<c_ContinueGame>},
    {"popupchallenge", &MenuOf<c_ContinueGame>},
    {"popupdiewatchmovie", &MenuOf<c_ConfirmReset>},
    {"postcard", &MenuOf<c_ConfirmReset>},
    {"paused", &MenuOf<c_ConfirmReset>},
    {"menuwatchvideo", &MenuOf<c_MenuWatchVideo>},
    {"finalcutscene", &MenuOf<c_FinalCutscene>},
    {"menunpcshop", &MenuOf<c_MenuNPCShop>},
    {"buyquantity", &MenuOf<c_BuyQuantity>},
    {"popupwarningdatacorrupted", &MenuOf<c_ConfirmReset>},
    {"popupwarningunabletosave", &MenuOf<c_ConfirmReset>},
    {"popupquitunsaved", &MenuOf<c_ConfirmReset>},
    {"popupwarningsaveinuse", &MenuOf<c_ConfirmReset>},
    {"menuconvert", &MenuOf<c_MenuConvert>},
    {"movementselection", &MenuOf<c_MovementSelection>},
    {"controls", &MenuOf<c_ControlsScreen>},  // the desktop's keys and window
};

}  // namespace

// Exact, case-sensitive lookup. Null means that the name is null or unknown, that its row has no
// factory, or that the factory itself returned null; CreateNewMenu treats these cases alike.
c_Scene* c_SceneManager::CreateMenuByName(const char* name, int value, bool activate) {
  if (!name) return nullptr;
  for (const s_MenuClass& entry : kMenuClasses) {
    if (std::strcmp(entry.name, name) == 0) return entry.create ? entry.create(name, value, activate) : nullptr;
  }
  return nullptr;
}

// Tells whether the name has a row, even one without a factory; OpensMenu also requires the
// factory.
bool c_SceneManager::IsMenuName(const char* name) {
  if (!name) return false;
  for (const s_MenuClass& entry : kMenuClasses) {
    if (std::strcmp(entry.name, name) == 0) return true;
  }
  return false;
}

std::vector<std::string> c_SceneManager::MenuNames() {
  std::vector<std::string> names;
  for (const s_MenuClass& entry : kMenuClasses) names.emplace_back(entry.name);
  return names;
}

bool c_SceneManager::OpensMenu(const char* name) {
  if (!name) return false;
  for (const s_MenuClass& entry : kMenuClasses) {
    if (std::strcmp(entry.name, name) == 0) return entry.create != nullptr;
  }
  return false;
}


// Returns an autoreleased object: the caller must retain it or add it to the tree to keep it. A
// failed init gives up the creation reference and returns null.
c_SceneManager* c_SceneManager::create() {
  c_SceneManager* manager = new (std::nothrow) c_SceneManager();
  if (!manager) return nullptr;
  if (!manager->init()) {
    manager->release();
    return nullptr;
  }
  manager->autorelease();
  return manager;
}

c_SceneManager::~c_SceneManager() {
  // Gives back the reference held since CreateTopFilter's new; the child list has one of its own.
  if (m_TopFilter) m_TopFilter->release();
}

bool c_SceneManager::init() {
  setContentSize(engine::Director::getInstance()->getWinSize());
  return engine::Node::init();
}

// Makes the curtain fully black and adds it last, on top of what is there. The reference from new
// is kept in m_TopFilter, which is what lets DetachFilter take the curtain out of the tree without
// destroying it.
void c_SceneManager::CreateTopFilter() {
  // "black" is 2 x 2 pixels: stretched over the whole screen.
  m_TopFilter = new c_Sprite("black", 0, true);
  m_TopFilter->setName(kTopFilterName);
  m_TopFilter->setGlobalZOrder(4);
  m_TopFilter->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  // Half the width plus one, times 2 pixels, is the width plus 2: a 1024 pixel screen gives scale
  // 513 and 1026 pixels. Centred, the curtain overlaps each edge by a pixel, so the half lost on
  // an odd size leaves no gap.
  m_TopFilter->setScaleX(static_cast<float>(GetVisibleWidth()) / 2 + 1);
  m_TopFilter->setScaleY(static_cast<float>(GetVisibleHeight()) / 2 + 1);
  m_TopFilter->setPosition(static_cast<float>(GetVisibleWidth()) / 2, static_cast<float>(GetVisibleHeight()) / 2);
  SetFilterOpacity(1);
  addChild(m_TopFilter);
}

// Call before taking children off the top, and pair it with AttachFilter, which appends the
// curtain as the last child again. Both do nothing when there is no curtain or it is already in
// the wanted state.
void c_SceneManager::DetachFilter() {
  if (m_TopFilter && m_TopFilter->getParent() == this) removeChild(m_TopFilter, false);
}

void c_SceneManager::AttachFilter() {
  if (m_TopFilter && !m_TopFilter->getParent()) addChild(m_TopFilter);
}

void c_SceneManager::SetFilterOpacity(float opacity) {
  // The value is kept here as well because update computes the next fade step from it, not from
  // the sprite.
  m_FilterOpacity = opacity;
  if (m_TopFilter) m_TopFilter->SetOpacity(opacity);
}

void c_SceneManager::Add(c_Scene* scene) {
  if (!scene) return;
  // The curtain stays the last child whatever is added below it.
  if (m_TopFilter && m_TopFilter->getParent() == this) {
    // The index is the curtain's own, so the scene takes its place and pushes it up: with [intro,
    // curtain] the count is 2, the scene goes in at 1 and the curtain moves to 2.
    insertChild(scene, getChildrenCount() - 1);
  } else {
    addChild(scene);
  }
  // A scene enters hidden; the fade or CreateNewMenu shows it when its turn comes.
  scene->setVisible(false);
  if (!m_TopFilter && scene->getName() == "game") CreateTopFilter();
}

// Forgets the scene in the fade's pointers before the removal may destroy it. m_MenuCount stays as
// it is: open menus are closed through PopMenu or RemoveAllMenus, which keep the count right.
void c_SceneManager::Remove(c_Scene* scene) {
  if (!scene || scene->getParent() != this) return;
  if (scene == m_CurrentScene) m_CurrentScene = nullptr;
  if (scene == m_NextScene) m_NextScene = nullptr;
  removeChild(scene, true);
}

c_Scene* c_SceneManager::Find(const char* name) const {
  if (!name) return nullptr;
  return dynamic_cast<c_Scene*>(getChildByName(name));
}

// The last child below the curtain, be it a menu or a base scene; null when there is none or when
// that node is not a c_Scene.
c_Scene* c_SceneManager::GetTopScene() const {
  const std::vector<engine::Node*>& children = getChildren();
  size_t end = children.size();
  if (end > 0 && children[end - 1] == m_TopFilter) --end;
  if (end == 0) return nullptr;
  return dynamic_cast<c_Scene*>(children[end - 1]);
}

void c_SceneManager::SwitchTo(const char* name) {
  if (m_CurrentScene) {
    // The next scene stays hidden until the curtain is black. An unknown name gives null: the fade
    // still runs, the old scene is hidden and no current scene remains.
    m_NextScene = Find(name);
    m_FadeSpeed = kFadeStep;
    m_Fading = true;
    return;
  }
  // The first switch at start-up: the gameplay scene may not be there yet to bring the
  // curtain, so the switch brings it.
  if (!m_TopFilter) CreateTopFilter();
  // One 1/60 s step below black, so the fade begins practically at its turning point and the first
  // scene is revealed without a darkening phase.
  SetFilterOpacity(0.96f);
  m_FadeSpeed = kFadeStep;
  m_NextScene = Find(name);
  m_Fading = true;
  if (m_NextScene) m_NextScene->setVisible(true);
}

// Held requests queue up and all open later, in order; otherwise there is a single slot and the
// latest request of the frame wins. A null name is stored as an empty one. The name is copied, so
// the caller's string need not outlive the call.
void c_SceneManager::PushMenu(const char* name, int value, bool activate) {
  if (m_HoldingMenus) {
    m_HeldMenus.push_back({name ? name : "", value, activate});
    return;
  }
  if (m_OpenRequested) {
    engine::logWarning("menu \"%s\" asked for, then \"%s\" in the same frame: only \"%s\" opens", m_MenuName,
                       name ? name : "", name ? name : "");
  }
  std::snprintf(m_MenuName, sizeof m_MenuName, "%s", name ? name : "");
  m_MenuValue = value;
  m_MenuActivate = activate;
  m_OpenRequested = true;
}

// A flag, not a counter: two calls before the next update close one menu.
void c_SceneManager::PopMenu(bool) { m_PopRequested = true; }

void c_SceneManager::RemoveAllMenus() { m_ClearRequested = true; }

void c_SceneManager::ChangePage(int step) {
  // Does nothing unless the top scene is a c_Menu.
  if (c_Menu* menu = dynamic_cast<c_Menu*>(GetTopScene())) menu->LoadPage(menu->m_Page + step);
}

void c_SceneManager::NextPage() { ChangePage(1); }
void c_SceneManager::PreviousPage() { ChangePage(-1); }

// Removes whatever child is last, the curtain included, so callers detach that first. The fade's
// pointers are cleared before the node can be destroyed.
void c_SceneManager::RemoveTopChild() {
  if (getChildrenCount() == 0) return;
  engine::Node* top = getChildren().back();
  if (top == m_CurrentScene) m_CurrentScene = nullptr;
  if (top == m_NextScene) m_NextScene = nullptr;
  removeChild(top, true);
}

void c_SceneManager::RemoveMenus() {
  for (; m_MenuCount > 0; --m_MenuCount) RemoveTopChild();
}

// Puts a new base scene in place of the old one and asks for the main menu, which opens in update.
// If the old scene is not a child, only the menus are removed and the other base scenes stay.
void c_SceneManager::ReplaceScene(c_Scene* replacement, c_Scene* old) {
  DetachFilter();
  bool oldIsChild = false;
  // Checked beforehand because the loop below stops only at the old scene; without it the whole
  // list would be emptied.
  for (engine::Node* child : getChildren()) oldIsChild = oldIsChild || child == old;
  if (oldIsChild) {
    // Everything above the old scene (the menus) goes with it.
    while (getChildrenCount() > 0) {
      engine::Node* top = getChildren().back();
      const bool last = top == old;
      // A fade that pointed at the old scene carries on with the replacement; pointers to anything
      // above it are dropped.
      if (top == m_CurrentScene) m_CurrentScene = last ? replacement : nullptr;
      if (top == m_NextScene) m_NextScene = last ? replacement : nullptr;
      removeChild(top, true);
      if (last) break;
    }
  } else {
    RemoveMenus();
  }
  // The loop above removes menus without counting them down, so the count is set here.
  m_MenuCount = 0;
  Add(replacement);
  // A replacement that is no gameplay scene (a stand-in) leaves none.
  g_Game = dynamic_cast<c_Game*>(replacement);
  // Has an effect only if a curtain existed before; one created by Add for a first "game" scene is
  // already attached.
  AttachFilter();
  PushMenu("mainmenu", 0, true);
}

// Exchanges the two top scenes below the curtain: [a, b, curtain] becomes [b, a, curtain]. With
// fewer than two scenes nothing happens.
void c_SceneManager::SwapTopScenes() {
  size_t end = getChildrenCount();
  if (end > 0 && getChildren()[end - 1] == m_TopFilter) --end;
  if (end < 2) return;
  swapChildren(end - 2, end - 1);
}

void c_SceneManager::SetGamePaused(bool paused) {
  m_GamePaused = paused;
  if (g_Game) g_Game->SetGamePaused(paused);
}

// Opens the menu described by m_MenuName, m_MenuValue and m_MenuActivate. The factory runs first,
// so when it yields nothing the method returns with the stack and the pause state unchanged.
void c_SceneManager::CreateNewMenu() {
  c_Scene* menu = m_MenuFactory ? m_MenuFactory(m_MenuName, m_MenuValue, m_MenuActivate)
                                : CreateMenuByName(m_MenuName, m_MenuValue, m_MenuActivate);
  if (!menu) {
    // Said once a name: a screen asked for that no class opens yet is never dropped unseen.
    if (m_DroppedMenus.insert(m_MenuName).second) {
      engine::logWarning("menu \"%s\" asked for, but no screen opens it: the game goes on without it", m_MenuName);
    }
    return;
  }

  // Only a menu is hidden by the one opened over it. Under the first menu the base scene stays
  // visible and active, and is held by the game pause instead.
  if (m_MenuCount > 0) {
    if (c_Scene* top = GetTopScene()) {
      top->SetActive(false);
      top->setVisible(false);
    }
  }
  SetGamePaused(true);
  if (g_Sound) {
    if (std::strcmp(m_MenuName, "intro") == 0) g_Sound->SetAmbient("music_16", 70);
    if (std::strcmp(m_MenuName, "popupcontinuegame") == 0) g_Sound->SetAmbient("music_13", 80);
  }
  DetachFilter();
  Add(menu);
  AttachFilter();
  // Done whatever m_MenuActivate says, which goes only to the factory; Add has just hidden the
  // menu, so it must be shown too.
  menu->SetActive(true);
  menu->setVisible(true);
  // The touch that opened the menu must not act on it, nor a finger still down.
  if (g_Input) {
    g_Input->Reset(0);
    g_Input->Reset(1);
    g_Input->EndTapsInProgress();
  }
  ++m_MenuCount;
}

// One frame: the fade, the scenes from the top down, then the recorded requests in a fixed order:
// pop, clear, open, held menus, restart. As pop and clear come before open, a screen can ask to
// close and open another in the same frame, and the new one survives.
void c_SceneManager::update(float dt) {
  engine::Node::update(dt);

  if (m_Fading) {
    // Scaled by time: 1/60 s moves the opacity by 0.04, a 0.05 s frame by 0.12. The sign of
    // m_FadeSpeed gives the direction.
    const float opacity = m_FilterOpacity + dt * 60 * m_FadeSpeed;
    if (opacity >= 1) {
      // Black: the menus close and the base scenes change places.
      DetachFilter();
      RemoveMenus();
      AttachFilter();
      // The old scene is switched off before the next is switched on, so switching to the scene
      // already shown leaves it visible and active.
      if (m_CurrentScene) {
        m_CurrentScene->setVisible(false);
        m_CurrentScene->SetActive(false);
      }
      SetFilterOpacity(1);
      // From here the menus queued by PushMenu may open; they do so at the end of this same
      // update.
      m_HoldingMenus = false;
      if (m_NextScene) {
        m_NextScene->setVisible(true);
        m_NextScene->SetActive(true);
      }
      // Turns the fade round: the next frames lighten the curtain until the opacity reaches 0.
      m_FadeSpeed = -kFadeStep;
      m_CurrentScene = m_NextScene;
      m_NextScene = nullptr;
    } else if (opacity <= 0) {
      c_Scene* top = GetTopScene();
      // The fade has ended on the gameplay scene with no menu over it. The request made here is
      // carried out further down in this update.
      if (top && top->getName() == "game" && g_UserData && g_UserData->FirstLaunch == 0) {
        PushMenu("movementselection", 0, true);
      }
      if (top && top->getName() == "game" && !s_MenuAtStart.empty()) {
        PushMenu(s_MenuAtStart.c_str(), s_MenuAtStartValue, true);
        // Cleared after PushMenu has copied the name, so this menu is asked for once and not after
        // later fades.
        s_MenuAtStart.clear();
      }
      SetFilterOpacity(0);
      m_Fading = false;
    } else {
      SetFilterOpacity(opacity);
    }
  }

  g_TouchProcessed = false;

  // Top-most first; each scene holds on while the others run (the list is walked in a
  // copy, in room kept from the last frame).
  std::vector<engine::Node*> children = std::move(m_UpdateWalk);
  children.assign(getChildren().begin(), getChildren().end());
  for (engine::Node* child : children) child->retain();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    // A scene may have been removed by one updated before it; it is still alive through the
    // retain, but no longer ours to run.
    if ((*it)->getParent() == this) (*it)->update(dt);
  }
  for (engine::Node* child : children) child->release();
  children.clear();
  m_UpdateWalk = std::move(children);

  if (m_PopRequested) {
    m_PopRequested = false;
    // Without an open menu the request is dropped, so a pop never takes a base scene away.
    if (m_MenuCount >= 1) {
      DetachFilter();
      RemoveTopChild();
      --m_MenuCount;
      if (m_MenuCount > 0) {
        if (c_Scene* top = GetTopScene()) {
          top->SetActive(true);
          top->setVisible(true);
        }
      }
      AttachFilter();
      // The game resumes only when the last menu is gone; otherwise the menu uncovered above takes
      // over and the pause stays.
      if (m_MenuCount == 0) SetGamePaused(false);
    }
  }
  if (m_ClearRequested) {
    DetachFilter();
    RemoveMenus();
    AttachFilter();
    m_ClearRequested = false;
    SetGamePaused(false);
  }
  if (m_OpenRequested) {
    m_OpenRequested = false;
    CreateNewMenu();
  }
  if (!m_HoldingMenus && !m_HeldMenus.empty()) {
    // Taken into a local list first, so a menu that asks for another while it is created cannot
    // disturb this loop. They open in the order asked for, each hiding the one before, and the
    // last ends on top.
    const std::vector<s_HeldMenu> held = std::move(m_HeldMenus);
    m_HeldMenus.clear();
    for (const s_HeldMenu& menu : held) {
      std::snprintf(m_MenuName, sizeof m_MenuName, "%s", menu.name.c_str());
      m_MenuValue = menu.value;
      m_MenuActivate = menu.activate;
      CreateNewMenu();
    }
  }
  if (m_ResetRequested) {
    // The restart waits while the screen is still darkening.
    if (!(m_Fading && m_FadeSpeed >= 0)) {
      if (g_UserData) g_UserData->Reset(m_ResetChallenge);
      m_ResetRequested = false;
    }
  }
}
