#pragma once
// How many of each content kind the progress record has room for. An id outside these
// ranges would read or write outside a record table, so the loaders refuse it.

namespace content {

constexpr int kMaxObjectKinds = 250;   // Inventory, Creation, Gathered
constexpr int kMaxMonsterKinds = 100;  // MonsterKilled
constexpr int kMaxSpawns = 2500;       // ObjectSpawn, MonsterSpawn
constexpr int kMaxRecipes = 150;       // LearnedRecipe, the new-recipe flags
constexpr int kMaxQuests = 350;        // CompletedQuest
constexpr int kMaxTutorials = 100;     // TutorialRead
constexpr int kMaxHints = 200;         // PaidHint
constexpr int kMaxConditions = 200;    // Condition
constexpr int kMaxMaps = 70;           // DiscoveredMap
constexpr int kMaxQuestConditions = 5;
// NPCs have no record table; this only keeps a mistyped id from growing the list without end.
constexpr int kMaxNPCs = 1000;
// A spawn point whose object or monster never comes back.
constexpr int kNeverRespawn = 1000000000;

inline bool InRange(int id, int count) { return id >= 0 && id < count; }

// Adds progress points without overflowing, whatever the data files say.
inline void AddProgress(int* total, long long points) {
  long long sum = static_cast<long long>(*total) + points;
  if (sum > 2147483647LL) sum = 2147483647LL;
  if (sum < -2147483648LL) sum = -2147483648LL;
  *total = static_cast<int>(sum);
}

}  // namespace content
