#pragma once
// The one entry point through which the game reports a statistic (a named event or
// a data error). The HTTP report is added with the online services; until then each
// statistic goes to the log. Every statistic sent in this run is also kept in a short
// list that tests read.

#include <string>
#include <vector>

struct s_SentStatistic {
  std::string name;
  std::string value;  // the text form, or the integer printed in decimal
  bool isText = false;
  int user = 0;
};

void SendStatistic(const char* name, int value, int user = 0);
void SendStatistic(const char* name, const char* value, int user = 0);

// The statistics sent so far in this run (the last 256), oldest first.
const std::vector<s_SentStatistic>& SentStatistics();
void ClearSentStatistics();
// How many statistics of this name have been sent in this run.
int CountSentStatistics(const char* name);
