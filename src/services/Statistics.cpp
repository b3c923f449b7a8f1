/*
 * Builds the address of each report, hands it to the HTTP client as a GET and keeps a copy in a
 * list in memory. The settings and that list are function-local statics shared by all the
 * functions here. A send resolves the user, composes the address from the endpoint and version,
 * cuts it to its limit, logs it, requests it and remembers it. With no endpoint the address is
 * empty: the request is skipped, but the log line and the remembered entry are still made.
 */
#include "services/Statistics.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/DataFile.h"
#include "engine/Device.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Types.h"
#include "save/UserData.h"

namespace {

constexpr size_t kIntegerFormMax = 399;
constexpr size_t kTextFormMax = 989;
constexpr int kApp = 3;

struct s_StatisticsSettings {
  bool read = false;
  std::string endpoint;
  std::string version;  // empty: no gameplay scene
};

// The settings as they stand, without reading the file (a scene's end at the program's
// exit must not read files any more).
s_StatisticsSettings& Stored() {
  static s_StatisticsSettings settings;
  return settings;
}

// The endpoint is looked up once, on the first call. A non-empty environment variable wins, and
// the data file is then not consulted even if that address is refused.
s_StatisticsSettings& Settings() {
  s_StatisticsSettings& settings = Stored();
  if (!settings.read) {
    // Set before the lookup because SetStatisticsEndpoint calls Settings() again; set afterwards,
    // the two would call each other without end.
    settings.read = true;
    if (const char* env = std::getenv("QUILLMOOR_STATS_ENDPOINT"); env && *env) {
      SetStatisticsEndpoint(env);
    } else if (engine::FileUtils::getInstance()->isFileExist("scenes/links.data")) {
      // The setting beside the other outside addresses of ours.
      c_DataFile data("scenes/links.data");
      xml_node* root = data.Root();
      xml_node* statistics = root ? root->first_node("Statistics") : nullptr;
      const char* endpoint = statistics ? Attribute(statistics, "endpoint") : nullptr;
      if (endpoint && *endpoint) SetStatisticsEndpoint(endpoint);
    }
  }
  return settings;
}

std::vector<s_SentStatistic>& Sent() {
  static std::vector<s_SentStatistic> sent;
  return sent;
}

// User 0 stands for the player of the record, whoever sends the statistic.
int Sender(int user) { return user == 0 && g_UserData ? g_UserData->UserNumber : user; }

void Remember(s_SentStatistic statistic) {
  std::vector<s_SentStatistic>& sent = Sent();
  // The list is capped at 256 entries, so the 257th report pushes out the oldest.
  if (sent.size() >= 256) sent.erase(sent.begin());
  sent.push_back(std::move(statistic));
}

// Cuts an address to `most` characters without leaving half an escape at its end.
std::string CutAddress(std::string url, size_t most) {
  if (url.size() <= most) return url;
  url.resize(most);
  const size_t percent = url.rfind('%');
  // An escape is three characters long. If the cut leaves "ab%2", the percent is at 2 and 2 + 3
  // exceeds the size 4, so the text becomes "ab"; "ab%20" has size 5 and stays whole.
  if (percent != std::string::npos && percent + 3 > url.size()) url.resize(percent);
  return url;
}

void Send(const std::string& url) {
  if (url.empty()) return;
  engine::HttpClient::getInstance()->get(url);
}

}  // namespace

std::string UrlEncode(const std::string& value) {
  // Only the unreserved characters stand as they are.
  return engine::percentEncode(value, [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
  });
}

bool SetStatisticsEndpoint(const std::string& address) {
  s_StatisticsSettings& s = Settings();
  // Cleared before the checks, so a refused address leaves reports off instead of keeping the
  // previous endpoint.
  s.endpoint.clear();
  if (address.empty()) return true;
  std::string base = address;
  if (base.back() != '/') base += '/';
  // A folder address: no query or fragment of its own, and one the HTTP client takes.
  if (base.find_first_of("?#") != std::string::npos || !engine::HttpClient::isAcceptedUrl(base + "sendstats.php")) {
    engine::logError("statistics endpoint '%s' refused: an http:// or https:// address of a folder is needed; "
                     "statistics stay off",
                     address.c_str());
    return false;
  }
  s.endpoint = base;
  return true;
}

const std::string& StatisticsEndpoint() { return Settings().endpoint; }

void SetStatisticsVersion(const char* version) { Stored().version = version ? version : ""; }

std::string StatisticUrl(const std::string& endpoint, const char* name, const std::string& value, bool isText,
                         int user) {
  if (endpoint.empty()) return "";
  const s_StatisticsSettings& s = Settings();
  const std::string version = s.version.empty() ? "unknown" : s.version;
  // Only a text value needs encoding; an integer in decimal has nothing but digits and perhaps a
  // minus, which stand as they are in a query.
  std::string url = endpoint + "sendstats.php?statname=" + UrlEncode(name ? name : "") +
                    "&statvalue=" + (isText ? UrlEncode(value) : value) +
                    "&statos=" + UrlEncode(engine::Device::getPlatformName()) + "&statversion=" + UrlEncode(version) +
                    "&app=" + std::to_string(kApp) + "&user=" + std::to_string(user);
  return CutAddress(std::move(url), isText ? kTextFormMax : kIntegerFormMax);
}

std::string ProgressUrl(const std::string& endpoint, int stage, int challenge) {
  if (endpoint.empty()) return "";
  return CutAddress(endpoint + "sendprogress.php?value=" + std::to_string(stage) + "&app=" + std::to_string(kApp) +
                        "&challenge=" + std::to_string(challenge),
                    kIntegerFormMax);
}

void SendStatistic(const char* name, int value, int user) {
  if (!name) return;
  // Resolved first, so that the address, the log line and the remembered entry all carry the same
  // user number.
  user = Sender(user);
  const std::string url = StatisticUrl(StatisticsEndpoint(), name, std::to_string(value), false, user);
  engine::logInfo("statistic %s = %d (user %d)", name, value, user);
  Send(url);
  Remember({name, std::to_string(value), false, user, url});
}

void SendStatistic(const char* name, const char* value, int user) {
  if (!name) return;
  user = Sender(user);
  const std::string text = value ? value : "";
  const std::string url = StatisticUrl(StatisticsEndpoint(), name, text, true, user);
  // The text is logged in its encoded form, so a line break or quote inside it cannot break up the
  // log line.
  engine::logInfo("statistic %s = \"%s\" (user %d)", name, UrlEncode(text).c_str(), user);
  Send(url);
  Remember({name, text, true, user, url});
}

void SendProgressReport(int stage, int challenge) {
  // Any non-zero challenge is reported as 1.
  const std::string url = ProgressUrl(StatisticsEndpoint(), stage, challenge ? 1 : 0);
  engine::logInfo("progress: stage %d", stage);
  Send(url);
  Remember({"progress", std::to_string(stage), false, 0, url});
}

// This is the live list, not a copy: a later report or a clear changes what the caller sees and
// invalidates references to its entries.
const std::vector<s_SentStatistic>& SentStatistics() { return Sent(); }

void ClearSentStatistics() { Sent().clear(); }

int CountSentStatistics(const char* name) {
  int count = 0;
  for (const s_SentStatistic& s : Sent()) {
    if (name && s.name == name) ++count;
  }
  return count;
}
