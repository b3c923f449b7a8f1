/*
 * Answers questions about the machine from one shared settings record, which the setters write and
 * the getters read. Language is worked out afresh on each request: the override or the
 * environment's locale goes through languageFromCode. The input kind is likewise derived on each
 * call from what has been reported, while the random seed is fixed at its first request. Setters
 * may run in any order, since the record starts with usable defaults.
 */
#include "engine/Device.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/web/WebPlatform.h"

namespace engine {
namespace {

struct DeviceSettings {
  std::string languageOverride;
  int apiLevel = 30;
  long seed = -1;  // none yet
  bool reported = false;  // the shell has said what is attached
  bool touchScreen = false;
  int controllers = 0;
  bool overridden = false;
  InputKind overrideKind = InputKind::Touch;
  std::string place;
};

// Built on the first call, so code running during static initialization can use it too.
DeviceSettings& settings() {
  static DeviceSettings s;
  return s;
}

struct CodeEntry {
  const char* code;
  Language language;
};

constexpr CodeEntry kCodes[] = {
    {"en", Language::English},    {"zh", Language::Chinese},    {"fr", Language::French},
    {"it", Language::Italian},    {"de", Language::German},     {"es", Language::Spanish},
    {"nl", Language::Dutch},      {"ru", Language::Russian},    {"ko", Language::Korean},
    {"ja", Language::Japanese},   {"hu", Language::Hungarian},  {"pt", Language::Portuguese},
    {"ar", Language::Arabic},     {"nb", Language::Norwegian},  {"nn", Language::Norwegian},
    {"no", Language::Norwegian},  {"pl", Language::Polish},     {"tr", Language::Turkish},
    {"uk", Language::Ukrainian},  {"th", Language::Thai},       {"id", Language::Indonesian},
    {"in", Language::Indonesian},  // the older code for Indonesian
};

// The first non-empty of the locale variables; LANGUAGE may be a list "fr:en".
std::string environmentLocale() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string text = value;
    if (std::strcmp(name, "LANGUAGE") == 0) {
      size_t colon = text.find(':');
      if (colon != std::string::npos) text.resize(colon);
      // A list such as ":fr" has an empty first entry; the search then moves on to LC_ALL.
      if (text.empty()) continue;
    }
    return text;
  }
  return "";
}

}  // namespace

// Keeps what precedes the first separator, in lower case: "pt-BR" becomes "pt" and gives
// Portuguese. A code with nothing before the separator, like an empty one, counts as English.
Language Device::languageFromCode(const std::string& code) {
  std::string lang;
  for (char c : code) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    lang += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (lang.empty() || lang == "c" || lang == "posix") return Language::English;
  for (const CodeEntry& entry : kCodes) {
    if (lang == entry.code) return entry.language;
  }
  return Language::Other;
}

Language Device::getCurrentLanguage() {
  const std::string& forced = settings().languageOverride;
  return languageFromCode(forced.empty() ? environmentLocale() : forced);
}

void Device::setLanguageOverride(const std::string& code) { settings().languageOverride = code; }

const std::string& Device::getLanguageOverride() { return settings().languageOverride; }

int Device::getApiLevel() { return settings().apiLevel; }

InputKind Device::getInputKind() {
  const DeviceSettings& s = settings();
  if (s.overridden) return s.overrideKind;
  // Without this check the initial false and 0 below would read as a keyboard.
  if (!s.reported) return InputKind::Touch;
  if (s.controllers > 0) return InputKind::Controller;
  return s.touchScreen ? InputKind::Touch : InputKind::Keyboard;
}

void Device::setTouchScreen(bool present) {
  settings().touchScreen = present;
  settings().reported = true;
}

void Device::setControllerCount(int count) {
  settings().controllers = count < 0 ? 0 : count;
  // Even a count of 0 is a report: with no touch screen set, the answer changes from Touch to
  // Keyboard.
  settings().reported = true;
}

void Device::setInputKindOverride(InputKind kind) {
  settings().overridden = true;
  settings().overrideKind = kind;
}

void Device::resetInputKindOverride() { settings().overridden = false; }

void Device::setApiLevel(int level) { settings().apiLevel = level; }

const char* Device::getPlatformName() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__linux__)
  return "Linux";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__APPLE__)
  return "macOS";
#elif defined(__FreeBSD__)
  return "FreeBSD";
#else
  return "Unknown";
#endif
}

long Device::getRandomSeed() {
  // Any negative seed means none, so setRandomSeed(-1) makes the next call take the clock again.
  // Otherwise the stored value is returned unchanged.
  if (settings().seed < 0) settings().seed = static_cast<long>(std::time(nullptr));
  return settings().seed;
}

void Device::setRandomSeed(long seed) { settings().seed = seed; }

void Device::setPlace(const std::string& place) {
  // An unchanged place stops here, so the page is called only when the text differs.
  if (settings().place == place) return;
  settings().place = place;
#ifdef __EMSCRIPTEN__
  showPlaceOnPage(place);
#endif
}

const std::string& Device::getPlace() { return settings().place; }

}  // namespace engine
