#pragma once
// The services a phone supplies and a desktop does not: connectivity, the paid-survey
// provider, the rewarded and interstitial video networks and the store-rating prompt.
// Each is a small interface with a desktop stand-in that does nothing harmful; tests
// (and later a real back end) install their own with the set... functions, which keep
// a non-owning pointer (null puts the desktop stand-in back).

#include <string>

namespace engine {

class ConnectivityProvider {
 public:
  virtual ~ConnectivityProvider() = default;
  virtual bool isConnectedToInternet() = 0;
};

class Connectivity {
 public:
  // Desktop: online unless QUILLMOOR_OFFLINE=1 or setOnline(false).
  static bool isConnectedToInternet();
  static void setOnline(bool online);
  static void setProvider(ConnectivityProvider* provider);
};

// The paid-survey provider. The desktop has no surveys: nothing is ever earned.
class SurveyProvider {
 public:
  virtual ~SurveyProvider() = default;
  virtual bool init(const std::string& userId) = 0;
  virtual bool destroyCallbacks() = 0;
  // Diamonds earned by surveys and not yet credited, or -1 when there are none.
  virtual int isRewardAvailable() = 0;
  virtual bool resetReward() = 0;
  virtual bool showSurvey() = 0;
};

// How a video ended, as the network reports it.
enum class VideoEnd { Error = 0, Skipped = 1, Completed = 2 };

// Notifications of a video network, on the main thread. All default to nothing.
class VideoListener {
 public:
  virtual ~VideoListener() = default;
  virtual void onReward(const std::string& /*placement*/) {}
  virtual void onDismissed(const std::string& /*placement*/) {}
  virtual void onFinished(const std::string& /*placement*/, VideoEnd /*end*/) {}
  virtual void onError(const std::string& /*placement*/, const std::string& /*message*/) {}
};

// One advertising network with named placements ("rewarded", "interstitial"...).
// The desktop stand-in never has a video ready and shows nothing.
class VideoNetwork {
 public:
  virtual ~VideoNetwork() = default;
  virtual void setListener(VideoListener* listener) = 0;
  virtual void load(const std::string& placement) = 0;
  virtual bool isAvailable(const std::string& placement) = 0;
  // False when nothing could be shown; the listener hears nothing then.
  virtual bool show(const std::string& placement) = 0;
};

class RatingListener {
 public:
  virtual ~RatingListener() = default;
  virtual void onRate() {}
  virtual void onDisplayAlert() {}
  virtual void onDeclineToRate() {}
  virtual void onRemindLater() {}
};

// The store-rating prompt. The desktop stand-in logs the request and reports nothing.
class RatingPrompt {
 public:
  virtual ~RatingPrompt() = default;
  // Texts may be null (a missing translation): they read as empty.
  virtual void setTexts(const char* title, const char* message, const char* cancel, const char* rate,
                        const char* later) = 0;
  virtual void setListener(RatingListener* listener) = 0;
  virtual void show() = 0;
};

class Platform {
 public:
  static SurveyProvider* getSurveyProvider();
  static void setSurveyProvider(SurveyProvider* provider);
  // The game uses two video networks: 0 and 1.
  static constexpr int VIDEO_NETWORK_COUNT = 2;
  static VideoNetwork* getVideoNetwork(int index);
  static void setVideoNetwork(int index, VideoNetwork* network);
  static RatingPrompt* getRatingPrompt();
  static void setRatingPrompt(RatingPrompt* prompt);
};

}  // namespace engine
