#pragma once
// Rewarded and interstitial videos from the two video networks: keeps their placements
// loaded on a back-off timer, shows a video when an action asks for one, and pays the
// reward when a network reports a completed view (a candle in a dark cave, a revive,
// the help's second part, or the reward wheel).

#include <string>

#include "engine/Platform.h"

class CAdManager {
 public:
  // The placements, in the order their timers run.
  enum { FirstRewarded = 0, SecondRewarded, FirstInterstitial, SecondInterstitial, kPlacements };
  static const char* PlacementName(int placement);
  // The wait before the next check after `misses` earlier misses: 35, 60, 120, then 600 s.
  static float WaitAfterMisses(int misses);

  CAdManager();
  ~CAdManager();
  CAdManager(const CAdManager&) = delete;
  CAdManager& operator=(const CAdManager&) = delete;
  void Init() {}
  void Destroy() {}

  void Update(float dt);
  bool AdAvailable();
  void Show();
  // The reward of a completed video.
  static void GiveRwards();

  float m_Wait[kPlacements] = {15, 5, 30, 5};
  int m_Misses[kPlacements] = {};

 private:
  struct c_FirstListener : engine::VideoListener {
    void onReward(const std::string& placement) override;
    void onDismissed(const std::string& placement) override;
  };
  struct c_SecondListener : engine::VideoListener {
    void onFinished(const std::string& placement, engine::VideoEnd end) override;
    void onError(const std::string& placement, const std::string& message) override;
  };
  c_FirstListener m_FirstListener;
  c_SecondListener m_SecondListener;
  static engine::VideoNetwork* Network(int placement);
  static bool Ready(int placement);
};

extern CAdManager* g_GlobalAdManager;
