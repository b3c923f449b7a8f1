#include "services/Statistics.h"

#include <cstring>

#include "engine/Log.h"

namespace {

std::vector<s_SentStatistic>& Sent() {
  static std::vector<s_SentStatistic> sent;
  return sent;
}

void Remember(s_SentStatistic statistic) {
  std::vector<s_SentStatistic>& sent = Sent();
  if (sent.size() >= 256) sent.erase(sent.begin());
  sent.push_back(std::move(statistic));
}

}  // namespace

void SendStatistic(const char* name, int value, int user) {
  if (!name) return;
  engine::logInfo("statistic %s = %d (user %d)", name, value, user);
  Remember({name, std::to_string(value), false, user});
}

void SendStatistic(const char* name, const char* value, int user) {
  if (!name) return;
  engine::logInfo("statistic %s = \"%s\" (user %d)", name, value ? value : "", user);
  Remember({name, value ? value : "", true, user});
}

const std::vector<s_SentStatistic>& SentStatistics() { return Sent(); }

void ClearSentStatistics() { Sent().clear(); }

int CountSentStatistics(const char* name) {
  int count = 0;
  for (const s_SentStatistic& s : Sent()) {
    if (name && s.name == name) ++count;
  }
  return count;
}
