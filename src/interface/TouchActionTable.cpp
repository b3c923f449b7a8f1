// The game's touch actions: the names a layout file gives its buttons, what holding and
// releasing each one does, and the parameters a layout may give it. Rows are grouped by
// the screen that uses them; a screen adds its own rows to its group.

#include <cstring>
#include <set>
#include <string>

#include "app/DesktopSettings.h"
#include "app/Input.h"
#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "player/Player.h"
#include "interface/Interface.h"
#include "interface/InterfaceTouch.h"
#include "interface/Links.h"
#include "menus/BuyQuantity.h"
#include "menus/CharacterCreation.h"
#include "menus/Menu.h"
#include "menus/MenuConvert.h"
#include "menus/MenuCreationDetail.h"
#include "menus/RewardScreens.h"
#include "save/UserData.h"
#include "services/AdManager.h"
#include "services/DesktopServices.h"
#include "services/InBrain.h"
#include "world/Map.h"

namespace {

using t_Limits = c_TouchActions::s_Limits;

// ---- What the actions share ----

// The usual ending of a release: the slot's release is used up, optionally with the click.
bool Done(const s_TouchEvent& event, bool click) {
  c_TouchActions::ResetSlot(event.Slot);
  if (click) c_TouchActions::Click();
  return true;
}

void PlaySound(const char* name, int volume) {
  if (g_Sound) g_Sound->playSound(name, volume);
}

c_Scene* TopScene() { return g_SceneManager ? g_SceneManager->GetTopScene() : nullptr; }

bool GamePaused() { return g_Game && g_Game->m_Paused != 0; }
bool Online() { return g_Game && g_Game->m_Online; }

// A kind the record says the player holds now (1 or more; 0xFFFF is "never owned").
bool Holds(int kind) {
  if (!g_UserData || kind < 0 || kind >= static_cast<int>(std::size(g_UserData->Inventory))) return false;
  const unsigned count = g_UserData->Inventory[kind];
  return count >= 1 && count != 0xFFFF;
}

// A cave without a candle or a lantern.
bool InDarkCave() {
  return g_Game && g_Game->m_Map && g_Game->m_Map->MapType == c_Map::Cave && !Holds(43) && !Holds(160);
}

bool VideoAvailable() { return g_GlobalAdManager && g_GlobalAdManager->AdAvailable(); }

// The rewarded video; its reward arrives when the network reports it watched.
void ShowVideo() {
  if (g_GlobalAdManager) g_GlobalAdManager->Show();
  if (g_Input) g_Input->ForceTouchEnd();
}

void OpenPausedScreen() {
  if (g_SceneManager) g_SceneManager->PushMenu("paused", 0, true);
}

// The revive given without a video: light in a dark cave, else full health when fainted.
// True when it gave one of the two.
bool ReviveNow() {
  if (!g_UserData) return false;
  if (InDarkCave()) {
    g_UserData->AddInventory(43, 1, true);
    if (g_Game) g_Game->SetCandle();
    return true;
  }
  if (g_UserData->Hp < 1) {
    g_UserData->SetHp(g_UserData->MaxHp);
    return true;
  }
  return false;
}

void Save() {
  if (g_UserData) g_UserData->SaveUserData();
}

// ---- Every screen ----

bool DoNothing(const s_TouchEvent& event) { return Done(event, false); }

bool CloseMenu(const s_TouchEvent& event) {
  if (g_Input && !g_Input->TouchMoved[0]) {
    if (g_SceneManager) g_SceneManager->RemoveAllMenus();
    c_TouchActions::ResetSlot(event.Slot);
    PlaySound("sound_close_menu", 100);
  }
  return true;
}

bool BackMenu(const s_TouchEvent& event) {
  if (g_Input && !g_Input->TouchMoved[0]) {
    if (g_SceneManager) g_SceneManager->PopMenu(false);
    Done(event, true);
  }
  return true;
}

bool CloseTutorial(const s_TouchEvent& event) {
  if (g_SceneManager) g_SceneManager->PopMenu(false);
  return Done(event, true);
}

bool NextPage(const s_TouchEvent& event) {
  if (g_SceneManager) g_SceneManager->NextPage();
  return Done(event, true);
}

bool PreviousPage(const s_TouchEvent& event) {
  if (g_SceneManager) g_SceneManager->PreviousPage();
  return Done(event, true);
}

// Menus whose buttons sit in scrolling lists: a drag over them is a scroll, not a tap.
bool OpensFromAList(const char* name) {
  static const char* const kListMenus[] = {"popupconfirmteleport", "popupteleporthelmet", "menuquest", "menumap"};
  for (const char* list : kListMenus) {
    if (std::strcmp(list, name) == 0) return true;
  }
  return false;
}

bool LoadMenu(const s_TouchEvent& event) {
  const char* name = event.Button ? event.Button->GetParameterString() : nullptr;
  if (!name || !g_SceneManager) return Done(event, false);
  if (g_Input && event.Slot >= 0 && event.Slot < c_Input::kSlots && OpensFromAList(name)) {
    const int s = event.Slot;
    if (std::abs(g_Input->TouchX[s] - g_Input->StartX[s]) >= 41 || std::abs(g_Input->TouchY[s] - g_Input->StartY[s]) >= 41) {
      return true;
    }
  }
  if (event.Button->Parameter1 != 0 && g_UserData) g_UserData->SetSexe(event.Button->Parameter1);
  if (std::strcmp(name, "menuwatchvideo") != 0) {
    g_SceneManager->PushMenu(name, 0, true);
  } else if (VideoAvailable() && g_UserData && g_UserData->VideoCooldown == 0) {
    if (g_UserData->ShowVideoPopUp) {
      g_SceneManager->PushMenu(name, 0, true);
    } else {
      OpenPausedScreen();
      ShowVideo();
      g_UserData->VideoCooldown = 40;
    }
  }
  return Done(event, true);
}

bool ChangeScene(const s_TouchEvent& event) {
  const char* name = event.Button ? event.Button->GetParameterString() : nullptr;
  if (g_SceneManager && name) {
    if (g_SceneManager->Find(name)) {
      g_SceneManager->SwitchTo(name);
    } else {
      engine::logError("ChangeScene: there is no base scene \"%s\"", name);
    }
  }
  c_TouchActions::ResetSlot(event.Slot);
  Save();
  c_TouchActions::Click();
  return true;
}

// The record is saved before the game ends, so leaving never loses progress.
bool Exit(const s_TouchEvent& event) {
  c_TouchActions::Click();
  c_TouchActions::ResetSlot(event.Slot);
  c_TouchActions::EndGame();
  return true;
}

// The pop-up of a failed save on leaving: try the save again (leaving when it works), or
// quit without it.
bool RetrySaveAndExit(const s_TouchEvent& event) {
  c_TouchActions::Click();
  c_TouchActions::ResetSlot(event.Slot);
  if (g_SceneManager) g_SceneManager->PopMenu(false);
  c_TouchActions::EndGame();
  return true;
}

bool ExitUnsaved(const s_TouchEvent& event) {
  c_TouchActions::Click();
  c_TouchActions::ResetSlot(event.Slot);
  c_TouchActions::QuitUnsaved();
  return true;
}

// ---- Settings ----

bool ToggleSound(const s_TouchEvent& event) {
  if (g_UserData) {
    if (g_UserData->SoundOn) {
      g_UserData->SoundOn = 0;
    } else {
      g_UserData->SoundOn = 1;
      PlaySound("sound_on", 100);
      if (g_Game) g_Game->SetAmbient();
    }
  }
  return Done(event, false);
}

bool ToggleMusic(const s_TouchEvent& event) {
  if (g_UserData) {
    if (g_UserData->MusicOn) {
      g_UserData->MusicOn = 0;
      if (g_Sound) g_Sound->StopMusic();
    } else {
      g_UserData->MusicOn = 1;
      PlaySound("sound_on", 100);
      if (g_Game) g_Game->SetAmbient();
    }
  }
  return Done(event, false);
}

bool ResetData(const s_TouchEvent& event) {
  if (g_SceneManager) {
    g_SceneManager->m_ResetRequested = true;
    g_SceneManager->m_ResetChallenge = false;
    g_SceneManager->PopMenu(false);
  }
  return Done(event, true);
}

bool ResetChallenge(const s_TouchEvent& event) {
  if (g_SceneManager) {
    g_SceneManager->SwitchTo("introscreen");
    g_SceneManager->m_ResetRequested = true;
    g_SceneManager->m_ResetChallenge = true;
  }
  return Done(event, true);
}

// ---- Links and the store ----

bool FacebookLike(const s_TouchEvent& event) {
  if (g_UserData && g_UserData->LikedFacebook == 0) {
    g_UserData->LikeFacebook();
    Save();
  }
  if (!c_Links::Open(c_Links::SocialApp)) c_Links::Open(c_Links::SocialWeb);
  return Done(event, false);
}

bool OpenLink(const s_TouchEvent& event, c_Links::e_Link link) {
  c_Links::Open(link);
  return Done(event, true);
}
bool PrivacyPolicy(const s_TouchEvent& event) { return OpenLink(event, c_Links::PrivacyPolicy); }
bool LaunchDiscord(const s_TouchEvent& event) { return OpenLink(event, c_Links::Community); }
bool LaunchGame1(const s_TouchEvent& event) { return OpenLink(event, c_Links::OtherGames); }

// The store-rating prompt at once, with its texts and the listener that pays a rating.
void ShowRatingPrompt() {
  SetUpRatingPrompt();
  if (engine::RatingPrompt* prompt = engine::Platform::getRatingPrompt()) prompt->show();
}

bool RateGame(const s_TouchEvent& event) {
  ShowRatingPrompt();
  c_Scene* top = TopScene();
  if (g_SceneManager && !(top && top->getName() == "popupcontinuegame")) g_SceneManager->RemoveAllMenus();
  return Done(event, true);
}

bool RateGameMain(const s_TouchEvent& event) {
  ShowRatingPrompt();
  return Done(event, true);
}

// ---- Videos and surveys ----

bool Revive(const s_TouchEvent& event) {
  if (VideoAvailable() && g_Game && g_Game->m_ReviveDelay == 0 && Online()) {
    g_Game->m_ReviveDelay = 30;
    if (g_SceneManager) g_SceneManager->PopMenu(false);
    OpenPausedScreen();
    ShowVideo();
    c_TouchActions::Click();
  }
  return Done(event, false);
}

// Ends without using up the release, as the death screen expects.
bool ReviveDiamond(const s_TouchEvent&) {
  if (!g_UserData || g_UserData->Diamonds < 15) return true;
  if (g_Game) g_Game->m_ReviveDelay = 30;
  if (g_SceneManager) g_SceneManager->PopMenu(false);
  c_TouchActions::Click();
  g_UserData->AddDiamonds(-15, true);
  ReviveNow();
  return true;
}

bool ShowSurvey(const s_TouchEvent& event) {
  Done(event, true);
  InBrain::ShowSurvey();
  return true;
}

bool DoNotShowPopUp(const s_TouchEvent& event) {
  c_TouchActions::Click();
  if (g_UserData) {
    g_UserData->ShowVideoPopUp = 0;
    Save();
  }
  return Done(event, false);
}

bool WatchVideo(const s_TouchEvent& event) {
  if (!g_UserData) return Done(event, false);
  if (event.Button && event.Button->Parameter1 == 1) {
    if (VideoAvailable() && g_UserData->VideoCooldown == 0 && Online()) {
      ShowVideo();
      g_UserData->VideoCooldown = 30;
    }
    return Done(event, false);
  }
  g_UserData->ShowVideoPopUp = 0;
  Save();
  if (VideoAvailable()) {
    if (g_SceneManager) g_SceneManager->PopMenu(false);
    OpenPausedScreen();
    ShowVideo();
  } else {
    // No video to watch: the reward comes at once.
    if (g_MainInterface && g_Localization) g_MainInterface->SetExplanation(g_Localization->GetString("code_10"));
    if (!ReviveNow()) {
      g_UserData->AddDiamonds(10, true);
      if (g_MainInterface) g_MainInterface->ShowDiamondReward(3);
    }
    if (g_SceneManager) g_SceneManager->PopMenu(false);
  }
  g_UserData->VideoCooldown = 40;
  return Done(event, false);
}

// ---- The HUD: the food button and the food selector ----

bool HoldFoodButton(const s_TouchEvent& event) {
  if (GamePaused() || !g_MainInterface) return true;
  if (g_MainInterface->m_FoodHoldTime >= 0.2f) {
    // Filled once when it opens; holding on does not rebuild it every frame.
    if (!g_MainInterface->FoodSelectorActif()) g_MainInterface->ShowFoodSelector();
  } else {
    g_MainInterface->m_FoodHoldTime += event.Dt;
  }
  return true;
}

bool ReleaseFoodButton(const s_TouchEvent& event) {
  if ((g_SceneManager && g_SceneManager->IsMenuRequested()) || !g_MainInterface || !g_UserData) {
    return Done(event, false);
  }
  c_MainInterface& hud = *g_MainInterface;
  hud.m_FoodHoldTime = 0;
  const int kind = g_UserData->InterfaceItem;
  const c_ObjectList* food = g_Game ? g_Game->GetObjectKind(kind) : nullptr;
  if (food) {
    if (food->Type == 2 || food->Type == 7) {
      if (Holds(kind) && hud.m_EatCooldown <= 0 && g_UserData->Hp < g_UserData->MaxHp && !hud.FoodSelectorActif()) {
        hud.Eat(kind);
        hud.m_EatCooldown = 4;
        PlaySound("sound_eat", 80);
      }
    } else {
      hud.ShowItems();
      PlaySound("sound_swap_item", 100);
    }
  }
  return Done(event, false);
}

bool CloseFoodSelector(const s_TouchEvent& event) {
  if (g_MainInterface) {
    g_MainInterface->CloseFoodSelector();
    g_MainInterface->m_FoodHoldTime = 0;
  }
  return Done(event, false);
}

bool SelectFood(const s_TouchEvent& event) {
  if (!g_MainInterface || !g_UserData || !event.Button) return Done(event, false);
  c_MainInterface& hud = *g_MainInterface;
  const int slot = event.Button->Parameter1;
  const int kind = slot >= 0 && slot < c_MainInterface::kFoodSlots ? hud.m_FoodSlots[slot] : -1;
  if (!g_Game || !g_Game->GetObjectKind(kind)) return Done(event, false);
  hud.CloseFoodSelector();
  hud.m_FoodHoldTime = 0;
  g_UserData->InterfaceItem = kind;
  hud.ShowItems();
  return Done(event, true);
}

bool CloseSeedSelector(const s_TouchEvent& event) {
  if (g_MainInterface) g_MainInterface->CloseSeedSelector();
  return Done(event, false);
}

bool SelectSeed(const s_TouchEvent& event) {
  if (!g_MainInterface || !event.Button) return Done(event, false);
  const int slot = event.Button->Parameter1;
  const int kind = slot >= 0 && slot < c_MainInterface::kSeedSlots ? g_MainInterface->m_SeedSlots[slot] : -1;
  if (!Holds(kind)) return Done(event, false);
  g_MainInterface->CloseSeedSelector();
  c_TouchActions::Click();
  c_TouchActions::ResetSlot(event.Slot);
  if (g_Player) g_Player->PlantSeed(kind);
  return false;
}

// ---- The HUD: moving and the action button ----

bool MovePlayer(const s_TouchEvent& event) {
  if (GamePaused() || !g_Player) return true;
  g_Player->TouchMove = true;
  g_Player->TouchX = static_cast<float>(event.X);
  g_Player->TouchY = static_cast<float>(GetVisibleHeight()) - static_cast<float>(event.Y);
  return true;
}

// Held down, the action button keeps swinging a weapon (the cooldown paces it).
bool HoldActionButton(const s_TouchEvent&) {
  if (g_Player && g_UserData && g_UserData->ActionItem >= 10 && g_UserData->ActionItem <= 18) g_Player->Action();
  return true;
}

// The kind the action button shows, or null. A saved code that no kind defines is told
// once and then treated as no item.
const c_ObjectList* ActionButtonKind() {
  if (!g_UserData || !g_Game || g_UserData->ActionItem < 0) return nullptr;
  const c_ObjectList* kind = g_Game->GetObjectKind(g_UserData->ActionItem);
  static std::set<int> told;
  if (!kind && told.insert(g_UserData->ActionItem).second) {
    engine::logError("the action button holds object %d, which no kind defines; it is used as no item",
                     g_UserData->ActionItem);
  }
  return kind;
}

bool ReleaseActionButton(const s_TouchEvent& event) {
  if (g_Player) {
    const c_ObjectList* kind = ActionButtonKind();
    const bool placeable = kind && (kind->Type == 1 || kind->Type == 4 || kind->Type == 9);
    if (placeable && g_Player->PlaceItem(g_UserData->ActionItem)) {
      if (g_MainInterface) g_MainInterface->ShowItems();
    } else {
      g_Player->Action();
    }
  }
  return Done(event, false);
}

// ---- Death ----

bool NotRevive(const s_TouchEvent& event) {
  if (g_SceneManager) g_SceneManager->PopMenu(false);
  if (g_Game) g_Game->PlayerDied(g_Player && g_Player->DarkDeath);
  if (g_Player) g_Player->SetInBossCombat(false);
  return Done(event, true);
}

// ---- Teleporting ----

bool Teleport(const s_TouchEvent& event) {
  Done(event, true);
  if (g_Game && event.Button) g_Game->Teleport(event.Button->Parameter1, 0, nullptr);
  if (g_SceneManager) g_SceneManager->PopMenu(false);
  return true;
}

// ---- Item lists: putting a chosen kind on the action button or the food button ----

bool PlaceItemInterface(const s_TouchEvent& event) {
  auto* top = dynamic_cast<c_Interface*>(TopScene());
  if (!top || top->m_SelectedEntry < 0 || !g_UserData || !event.Button) return Done(event, false);
  const int kind = top->m_SelectedEntry;
  const c_ObjectList* definition = g_Game ? g_Game->GetObjectKind(kind) : nullptr;
  if (!definition) {
    engine::logError("PlaceItemInterface: object %d is not defined; nothing is placed", kind);
    return Done(event, false);
  }
  if (event.Button->Parameter1 == -1) {
    if (definition->Type == 2 || definition->Type == 3 || definition->Type == 7) return Done(event, false);
    g_UserData->ActionItem = kind;
  } else {
    g_UserData->SetInterfaceItem(event.Button->Parameter1, kind);
  }
  if (g_MainInterface) g_MainInterface->ShowItems();
  top->SetAnimation(false, false, false);
  return Done(event, true);
}

// ---- Menus: lists, story pages, the reward screens ----

template <class T>
T* Top() {
  return dynamic_cast<T*>(TopScene());
}

bool ScrollUp(const s_TouchEvent&) {
  if (c_Menu* menu = Top<c_Menu>()) menu->ScrollUp();
  return true;
}

bool ScrollDown(const s_TouchEvent&) {
  if (c_Menu* menu = Top<c_Menu>()) menu->ScrollDown();
  return true;
}

bool MenuItemClick(const s_TouchEvent& event) {
  if (c_Scene* top = TopScene(); top && event.Button) top->MenuItemClick(event.Button->Parameter1);
  return Done(event, false);
}

bool MenuItemInfo(const s_TouchEvent& event) {
  if (c_Scene* top = TopScene(); top && event.Button) top->MenuItemInfo(event.Button->Parameter1);
  return Done(event, false);
}

bool SkipIntro(const s_TouchEvent& event) {
  if (c_Menu* menu = Top<c_Menu>()) menu->SkipIntro();
  return Done(event, true);
}

bool SkipText(const s_TouchEvent& event) {
  if (c_Menu* menu = Top<c_Menu>()) menu->SkipText();
  return Done(event, true);
}

bool Spin(const s_TouchEvent& event) {
  if (c_PopUpWheel* wheel = Top<c_PopUpWheel>()) wheel->Spin();
  return Done(event, true);
}

bool SelectReward(const s_TouchEvent& event) {
  if (c_ChooseReward* choice = Top<c_ChooseReward>(); choice && event.Button) {
    choice->SelectReward(event.Button->Parameter1);
  }
  return Done(event, true);
}

// The quantity buttons of the crafting detail, the quantity screen and the exchange.
template <class T>
bool AddNumber(const s_TouchEvent& event) {
  if (T* menu = Top<T>(); menu && event.Button) menu->AddCreationNumber(event.Button->Parameter1, event.Button->Parameter2);
  return Done(event, true);
}

// ---- Character creation and the desktop's window ----

bool AcceptCharacter(const s_TouchEvent& event) {
  if (c_CharacterCreation* screen = Top<c_CharacterCreation>()) screen->Accept();
  return Done(event, true);
}

bool RandomCharacter(const s_TouchEvent& event) {
  if (c_CharacterCreation* screen = Top<c_CharacterCreation>()) screen->Random();
  return Done(event, true);
}

bool ChangeCaracteristic(const s_TouchEvent& event) {
  if (c_CharacterCreation* screen = Top<c_CharacterCreation>()) {
    screen->ChangeCaracteristic(event.Button->Parameter1, event.Button->Parameter2);
  }
  return Done(event, true);
}

bool ToggleFullscreen(const s_TouchEvent& event) {
  c_DesktopSettings::ToggleFullscreen();
  return Done(event, true);
}

// ---- The table ----

constexpr t_Limits kAny{};
constexpr t_Limits kText{INT_MIN, INT_MAX, INT_MIN, INT_MAX, true};
// A slot of the food selector, of the seed selector, of the HUD's food button.
constexpr t_Limits kFoodSlot{0, c_MainInterface::kFoodSlots - 1};
constexpr t_Limits kSeedSlot{0, c_MainInterface::kSeedSlots - 1};
constexpr t_Limits kHudSlot{0, 0};
// The action button (-1) or a HUD slot.
constexpr t_Limits kPlaceTarget{-1, 0};
// A menu opened by name, with the character's sex (1 or 2) or 0.
constexpr t_Limits kMenuName{0, 2, INT_MIN, INT_MAX, true};
constexpr t_Limits kVideoButton{0, 1};
// A menu's entry (-1: the screen's own extra button), and one of the three reward offers.
constexpr t_Limits kEntry{-1, INT_MAX};
constexpr t_Limits kRewardSlot{0, 2};
// The teleport kinds: 0 the respawn point, 1 to 4 the four lands.
constexpr t_Limits kTeleportType{0, 4};
// A look field (0 to 7) and its step (-1 or 1), or the sex (1 or 2) for field 7.
constexpr t_Limits kLookChange{0, 7, -1, 2};

}  // namespace

void c_TouchActions::EndGame() {
  // The game ends only once the progress is saved: a failed save asks the player first,
  // who may play on (the progress stays while the game runs), try again or quit without it.
  if (!g_UserData || g_UserData->SaveUserData(true)) {
    engine::Director::getInstance()->end();
    return;
  }
  engine::logError("leaving: the progress could not be saved; the game asks whether to play on, try again or quit");
  if (g_SceneManager) {
    g_SceneManager->PushMenu("popupquitunsaved", 0, true);
  } else {
    QuitUnsaved();
  }
}

void c_TouchActions::QuitUnsaved() {
  engine::logError("quitting without saving: the progress since the last save is lost");
  engine::Director::getInstance()->end(1);
}

const std::vector<s_TouchActionRow>& GameTouchActionRows() {
  static const std::vector<s_TouchActionRow> rows = {
      // Every screen
      {"donothing", nullptr, DoNothing, kAny},
      {"CloseMenu", nullptr, CloseMenu, kAny},
      {"BackMenu", nullptr, BackMenu, kAny},
      {"closetutorial", nullptr, CloseTutorial, kAny},
      {"Next", nullptr, NextPage, kAny},
      {"Previous", nullptr, PreviousPage, kAny},
      {"LoadMenu", nullptr, LoadMenu, kMenuName},
      {"ChangeScene", nullptr, ChangeScene, kText},
      {"Exit", nullptr, Exit, kAny},
      {"RetrySaveAndExit", nullptr, RetrySaveAndExit, kAny},
      {"ExitUnsaved", nullptr, ExitUnsaved, kAny},

      // HUD
      {"Action", HoldActionButton, ReleaseActionButton, kAny},
      {"MovePlayer", MovePlayer, nullptr, kAny},
      {"ActionItem", HoldFoodButton, ReleaseFoodButton, kHudSlot},
      {"CloseFoodSelector", nullptr, CloseFoodSelector, kAny},
      {"SelectFood", nullptr, SelectFood, kFoodSlot},
      {"CloseSeedSelector", nullptr, CloseSeedSelector, kAny},
      {"SelectSeed", nullptr, SelectSeed, kSeedSlot},

      // Item lists and every menu
      {"PlaceItemInterface", nullptr, PlaceItemInterface, kPlaceTarget},
      {"Up", ScrollUp, nullptr, kAny},
      {"Down", ScrollDown, nullptr, kAny},
      {"MenuItemClick", nullptr, MenuItemClick, kEntry},
      {"MenuItemInfo", nullptr, MenuItemInfo, kEntry},

      // Crafting and trade
      {"AddCreation", nullptr, AddNumber<c_MenuCreationDetail>, kAny},
      {"AddQuantity", nullptr, AddNumber<c_BuyQuantity>, kAny},
      {"AddConvert", nullptr, AddNumber<c_MenuConvert>, kAny},

      // Story pages
      {"skipintro", nullptr, SkipIntro, kAny},
      {"skiptext", nullptr, SkipText, kAny},

      // Character creation and the keys screen
      {"AcceptCharacter", nullptr, AcceptCharacter, kAny},
      {"RandomCharacter", nullptr, RandomCharacter, kAny},
      {"ChangeCaracteristic", nullptr, ChangeCaracteristic, kLookChange},
      {"ToggleFullscreen", nullptr, ToggleFullscreen, kAny},

      // Reward screens
      {"Spin", nullptr, Spin, kAny},
      {"SelectReward", nullptr, SelectReward, kRewardSlot},

      // Settings
      {"ToggleSound", nullptr, ToggleSound, kAny},
      {"ToggleMusic", nullptr, ToggleMusic, kAny},
      {"ResetData", nullptr, ResetData, kAny},
      {"ResetChallenge", nullptr, ResetChallenge, kAny},
      {"FacebookLike", nullptr, FacebookLike, kAny},
      {"PrivacyPolicy", nullptr, PrivacyPolicy, kAny},
      {"LaunchDiscord", nullptr, LaunchDiscord, kAny},
      {"Launchgame1", nullptr, LaunchGame1, kAny},
      {"RateGame", nullptr, RateGame, kAny},
      {"RateGameMain", nullptr, RateGameMain, kAny},

      // Teleport confirmations
      {"Teleport", nullptr, Teleport, kTeleportType},

      // Death, videos and surveys
      {"Revive", nullptr, Revive, kAny},
      {"NotRevive", nullptr, NotRevive, kAny},
      {"ReviveDiamond", nullptr, ReviveDiamond, kAny},
      {"WatchVideo", nullptr, WatchVideo, kVideoButton},
      {"DoNotShowPopUp", nullptr, DoNotShowPopUp, kAny},
      {"ShowSurvey", nullptr, ShowSurvey, kAny},
  };
  return rows;
}
