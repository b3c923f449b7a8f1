/*
 * Polls four ad placements each frame, pauses the sound around a rewarded video and turns the
 * network's callback into one reward. Update only keeps timers and asks the first network to load;
 * Show starts a video and returns, and the outcome arrives later, or even during the call, through
 * one of the two listeners. Both listeners end in GiveRwards, which picks the reward from the
 * game's state at that moment, not from when the video was requested.
 */
#include "services/AdManager.h"

#include "app/Scene.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "menus/Help.h"
#include "save/UserData.h"
#include "services/DeviceInfo.h"
#include "world/Map.h"

CAdManager* g_GlobalAdManager = nullptr;

namespace {

constexpr int kCandle = 43;
constexpr int kLantern = 160;

// The help screen shows the hint's second part, paid by the video.
void ShowPaidHelp(c_Scene* help) {
  if (auto* screen = dynamic_cast<c_Help*>(help)) screen->ShowHelp();
}

void ResumeSound() {
  if (g_Sound) g_Sound->Resume();
}

// The never-owned mark is 0xFFFF, which would pass a plain "above zero" test, so it is ruled out
// first. Needs g_UserData to be set.
bool Holds(int kind) {
  const uint16_t count = g_UserData->Inventory[kind];
  return count != c_UserData::kNeverOwned && count > 0;
}

}  // namespace

const char* CAdManager::PlacementName(int placement) {
  static const char* const kNames[kPlacements] = {"rewarded", "rewardedVideo", "interstitial", "interstitialvideo"};
  return placement >= 0 && placement < kPlacements ? kNames[placement] : "";
}

float CAdManager::WaitAfterMisses(int misses) {
  if (misses <= 0) return 35;
  if (misses == 1) return 60;
  if (misses == 2) return 120;
  return 600;
}

engine::VideoNetwork* CAdManager::Network(int placement) {
  const bool first = placement == FirstRewarded || placement == FirstInterstitial;
  return engine::Platform::getVideoNetwork(first ? 0 : 1);
}

bool CAdManager::Ready(int placement) {
  engine::VideoNetwork* network = Network(placement);
  if (!network || placement < 0 || placement >= kPlacements) return false;
  // Asked every frame: the names are made once (the longest would not fit a short string).
  static const std::string kKeys[kPlacements] = {PlacementName(0), PlacementName(1), PlacementName(2), PlacementName(3)};
  return network->isAvailable(kKeys[placement]);
}

CAdManager::CAdManager() {
  if (engine::VideoNetwork* first = engine::Platform::getVideoNetwork(0)) first->setListener(&m_FirstListener);
  if (engine::VideoNetwork* second = engine::Platform::getVideoNetwork(1)) second->setListener(&m_SecondListener);
}

// The listeners are members of this object, so the networks must drop their pointers before it
// goes.
CAdManager::~CAdManager() {
  for (int i = 0; i < engine::Platform::VIDEO_NETWORK_COUNT; ++i) {
    if (engine::VideoNetwork* network = engine::Platform::getVideoNetwork(i)) network->setListener(nullptr);
  }
}

void CAdManager::Update(float dt) {
  const int api = DeviceInfo::GetDeviceAPILevel();
  for (int p = 0; p < kPlacements; ++p) {
    // Old and new systems only show the first network's interstitials well.
    if (p == FirstInterstitial && api >= 19 && api < 23) continue;
    if (Ready(p)) {
      m_Wait[p] = 35;
      m_Misses[p] = 0;
      continue;
    }
    m_Wait[p] -= dt;
    if (m_Wait[p] >= 0) continue;
    // The wait is taken from the misses before this one is counted: a placement that stays unready
    // waits 35, 60, 120, then 600 seconds each time. One ready frame resets both values.
    m_Wait[p] = WaitAfterMisses(m_Misses[p]);
    if (m_Misses[p] < 1000000) ++m_Misses[p];
    if (p == FirstRewarded || p == FirstInterstitial) {
      if (engine::VideoNetwork* network = Network(p)) network->load(PlacementName(p));
    }
  }
}

bool CAdManager::AdAvailable() { return Ready(FirstRewarded) || Ready(SecondRewarded); }

void CAdManager::Show() {
  // Pause before asking for the video: a network may report the end from inside show, and a later
  // pause would then leave the game silent.
  if (g_Sound) g_Sound->Pause();
  for (int p : {FirstRewarded, SecondRewarded}) {
    // A network that is ready may still refuse, in which case the next one is tried.
    if (Ready(p) && Network(p)->show(PlacementName(p))) return;
  }
  // Nothing could be shown: no network will call back to resume the sound.
  engine::logWarning("no rewarded video could be shown");
  ResumeSound();
}

void CAdManager::GiveRwards() {
  if (!g_UserData) return;
  c_Map* map = g_Game ? g_Game->m_Map : nullptr;
  // The order of the cases matters, as only the first match pays: a player in a cave without a
  // light gets the candle even with Hp at 0.
  if (map && map->MapType == c_Map::Cave && !Holds(kCandle) && !Holds(kLantern)) {
    g_UserData->AddInventory(kCandle, 1, false);
    g_Game->SetCandle();
    return;
  }
  if (g_UserData->Hp < 1) {
    g_UserData->SetHp(g_UserData->MaxHp);
    return;
  }
  c_Scene* top = g_SceneManager ? g_SceneManager->GetTopScene() : nullptr;
  if (top && top->getName() == "help") {
    ShowPaidHelp(top);
    return;
  }
  if (g_SceneManager) {
    g_SceneManager->PopMenu(false);
    g_SceneManager->PushMenu("popupwheel", 0, true);
  }
}

// Reward and dismissal arrive separately here, so closing a video without a reward still brings
// the sound back.
void CAdManager::c_FirstListener::onReward(const std::string& placement) {
  if (placement == PlacementName(FirstRewarded)) GiveRwards();
}

void CAdManager::c_FirstListener::onDismissed(const std::string&) { ResumeSound(); }

void CAdManager::c_SecondListener::onFinished(const std::string& placement, engine::VideoEnd end) {
  ResumeSound();
  // A skipped video resumes the sound but pays nothing.
  if (end == engine::VideoEnd::Completed && placement == PlacementName(SecondRewarded)) GiveRwards();
}

void CAdManager::c_SecondListener::onError(const std::string&, const std::string&) { ResumeSound(); }
