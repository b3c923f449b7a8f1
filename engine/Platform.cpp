#include "engine/Platform.h"

#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

namespace engine {
namespace {

class DesktopConnectivity : public ConnectivityProvider {
 public:
  DesktopConnectivity() {
    const char* offline = std::getenv("QUILLMOOR_OFFLINE");
    // Only the exact text 1 means offline; an unset variable or other text leaves it online. This
    // is read once, when the object is first used.
    online = !(offline && std::strcmp(offline, "1") == 0);
  }
  bool isConnectedToInternet() override { return online; }
  bool online;
};

class DesktopSurveys : public SurveyProvider {
 public:
  bool init(const std::string&) override { return false; }
  bool destroyCallbacks() override { return false; }
  int isRewardAvailable() override { return -1; }
  bool resetReward() override { return false; }
  bool showSurvey() override {
    logInfo("platform: surveys are not offered on this platform");
    return false;
  }
};

class DesktopVideos : public VideoNetwork {
 public:
  // The listener is dropped: no load or show here ever starts a video, so it would have nothing to
  // hear.
  void setListener(VideoListener*) override {}
  void load(const std::string&) override {}
  bool isAvailable(const std::string&) override { return false; }
  bool show(const std::string& placement) override {
    logInfo("platform: no video for \"%s\" on this platform", placement.c_str());
    return false;
  }
};

class DesktopRating : public RatingPrompt {
 public:
  void setTexts(const char* title, const char*, const char*, const char*, const char*) override {
    // Building a std::string from a null pointer is undefined, hence the check.
    m_title = title ? title : "";
  }
  void setListener(RatingListener*) override {}
  void show() override { logInfo("platform: rating prompt \"%s\" (not shown on this platform)", m_title.c_str()); }

 private:
  std::string m_title;
};

DesktopConnectivity& desktopConnectivity() {
  static DesktopConnectivity c;
  return c;
}

struct Installed {
  ConnectivityProvider* connectivity = nullptr;
  SurveyProvider* surveys = nullptr;
  VideoNetwork* videos[Platform::VIDEO_NETWORK_COUNT] = {nullptr, nullptr};
  RatingPrompt* rating = nullptr;
};

// A function-local static, so providers can be installed from static initialisers in other files.
Installed& installed() {
  static Installed i;
  return i;
}

}  // namespace

bool Connectivity::isConnectedToInternet() {
  ConnectivityProvider* provider = installed().connectivity;
  // An installed provider decides alone; setOnline changes just the desktop object and has no
  // effect on the answer until the provider is removed.
  return provider ? provider->isConnectedToInternet() : desktopConnectivity().isConnectedToInternet();
}

void Connectivity::setOnline(bool online) { desktopConnectivity().online = online; }

void Connectivity::setProvider(ConnectivityProvider* provider) { installed().connectivity = provider; }

SurveyProvider* Platform::getSurveyProvider() {
  static DesktopSurveys desktop;
  return installed().surveys ? installed().surveys : &desktop;
}

void Platform::setSurveyProvider(SurveyProvider* provider) { installed().surveys = provider; }

VideoNetwork* Platform::getVideoNetwork(int index) {
  static DesktopVideos desktop[VIDEO_NETWORK_COUNT];
  if (index < 0 || index >= VIDEO_NETWORK_COUNT) {
    logError("platform: there is no video network %d", index);
    // A wrong index still yields a usable object, so callers need no null check; the setter
    // refuses such an index instead.
    return &desktop[0];
  }
  return installed().videos[index] ? installed().videos[index] : &desktop[index];
}

void Platform::setVideoNetwork(int index, VideoNetwork* network) {
  if (index < 0 || index >= VIDEO_NETWORK_COUNT) {
    logError("platform: there is no video network %d", index);
    return;
  }
  installed().videos[index] = network;
}

RatingPrompt* Platform::getRatingPrompt() {
  static DesktopRating desktop;
  return installed().rating ? installed().rating : &desktop;
}

void Platform::setRatingPrompt(RatingPrompt* prompt) { installed().rating = prompt; }

}  // namespace engine
