// Where the gameplay scene answers the rest of the game: the content's, the HUD's, the
// map's and the interface's seams for this scene, and the run-wide services.

#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "content/ContentText.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "menus/Dialog.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"

void c_Game::ConnectSceneSeams() {
  m_SeamsConnected = true;
  Seams.PushMenu = [](const char* name, int value) {
    if (g_SceneManager) g_SceneManager->PushMenu(name, value, true);
  };
  Seams.RecipeLearned = [this](int) {
    if (m_HUD) m_HUD->ShowExclamation();
  };
  // The reward of a quest page blinks on the dialogue that shows the page.
  Seams.ShowReward = [](int object, int) {
    if (auto* dialog = dynamic_cast<c_Dialog*>(g_SceneManager ? g_SceneManager->GetTopScene() : nullptr)) {
      dialog->ShowReward(object);
    }
  };

  s_HudSeams& hud = c_MainInterface::Seams;
  hud.IsCaveMap = [this] { return m_Map && m_Map->MapType == c_Map::Cave; };
  hud.IsPaused = [this] { return m_Paused != 0; };
  hud.ReviveDelay = [this] { return m_ReviveDelay; };
  c_Interface::Seams.TransitionRunning = [this] { return m_TransitionRunning != 0; };
}

void c_Game::DisconnectSceneSeams() {
  // A newer gameplay scene keeps its own answers.
  if (!m_SeamsConnected || g_Game != this) return;
  m_SeamsConnected = false;
  s_HudSeams& hud = c_MainInterface::Seams;
  hud.IsCaveMap = nullptr;
  hud.IsPaused = nullptr;
  hud.ReviveDelay = nullptr;
  c_Interface::Seams.TransitionRunning = nullptr;
}

namespace {

const char* LocalizedString(const char* key) { return g_Localization ? g_Localization->GetString(key) : nullptr; }

bool IsCharacterLanguage() { return MessageFontFor(static_cast<int>(engine::Device::getCurrentLanguage())).Platform; }

}  // namespace

void ConnectGameServices() {
  s_UserDataHooks& hooks = c_UserData::Hooks;
  hooks.PushMenu = [](const char* name) {
    if (g_SceneManager) g_SceneManager->PushMenu(name, 0, true);
  };
  hooks.LocalizedText = [](const char* key) {
    const char* text = LocalizedString(key);
    return std::string(text ? text : (key ? key : ""));
  };
  hooks.ReplaceGameScene = [] {
    if (!g_SceneManager) {
      engine::logError("progress reset: no scene stack to put a new gameplay scene in");
      return;
    }
    c_Game* old = g_Game;
    c_Game* fresh = c_Game::create("game");
    if (!fresh) return;
    // The old scene (and with it its map, HUD and content) goes here.
    g_SceneManager->ReplaceScene(fresh, old);
    fresh->init();
  };
  g_TextSeams.GetString = &LocalizedString;
  g_TextSeams.IsCharacterLanguage = &IsCharacterLanguage;
}

void DisconnectGameServices() {
  s_UserDataHooks& hooks = c_UserData::Hooks;
  hooks.PushMenu = nullptr;
  hooks.LocalizedText = nullptr;
  hooks.ReplaceGameScene = nullptr;
  g_TextSeams.GetString = nullptr;
  g_TextSeams.IsCharacterLanguage = nullptr;
}
