#pragma once
// The one entry point through which the game reports a statistic (a named event or a
// data error) and the story stage reached. Each report is one HTTP GET to the
// statistics endpoint, queued on the engine's worker and forgotten: nothing is read
// back, nothing retried, and the frame never waits. With no endpoint configured (the
// default) nothing leaves the machine: the reports only go to the log. Every statistic
// sent in this run is also kept in a short list that tests read.

#include <string>
#include <vector>

struct s_SentStatistic {
  std::string name;
  std::string value;  // the text form, or the integer printed in decimal
  bool isText = false;
  int user = 0;
  std::string url;  // the address requested; empty when statistics are off
};

// User 0: the record's user number (none without a record).
void SendStatistic(const char* name, int value, int user = 0);
void SendStatistic(const char* name, const char* value, int user = 0);
// The story stage reached, with the record's challenge mode (0 or 1).
void SendProgressReport(int stage, int challenge);

// Where reports go: an http:// or https:// address of the folder that holds
// "sendstats.php" and "sendprogress.php". Empty turns reports off. Read at start from
// the environment variable QUILLMOOR_STATS_ENDPOINT. False (logged) when the address is
// refused; reports are then off.
bool SetStatisticsEndpoint(const std::string& address);
const std::string& StatisticsEndpoint();
// The gameplay scene's version text while it exists; null: "unknown".
void SetStatisticsVersion(const char* version);

// A query value, percent-encoded: everything but letters, digits and "-._~".
std::string UrlEncode(const std::string& value);
// The full address of a statistic (integer form cut at 399 characters, text form at
// 989), never cutting through an escape.
std::string StatisticUrl(const std::string& endpoint, const char* name, const std::string& value, bool isText,
                         int user);
std::string ProgressUrl(const std::string& endpoint, int stage, int challenge);

// The statistics sent so far in this run (the last 256), oldest first; progress reports
// are among them under the name "progress".
const std::vector<s_SentStatistic>& SentStatistics();
void ClearSentStatistics();
// How many statistics of this name have been sent in this run.
int CountSentStatistics(const char* name);
