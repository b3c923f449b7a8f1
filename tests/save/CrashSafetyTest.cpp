// A save interrupted at any moment (the game killed mid-write) leaves either the
// previous record or the new one, never a mixture and never nothing.

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <random>

#include "SaveTestSupport.h"

namespace savetest {
namespace {

struct s_Shared {
  std::atomic<uint32_t> Started;    // the generation the writer is saving now
  std::atomic<uint32_t> Confirmed;  // the last generation whose save returned
};

// Generation g of the record: a different value over most of its bytes, each one a value
// play can produce (flags stay 0 or 1), so that the game takes the record as progress.
void Stamp(c_UserData& record, uint32_t generation) {
  record.Diamonds = static_cast<int32_t>(generation);
  for (size_t i = 0; i < sizeof record.DiscoveredMap; ++i) {
    record.DiscoveredMap[i] = static_cast<uint8_t>((generation + i / 512) & 1);
  }
  for (int id = 0; id < c_UserData::kSpawnSlots; ++id) {
    s_SpawnSlot& slot = record.ObjectSpawn[id];
    slot.Present = static_cast<uint8_t>((generation + id) & 1);
    slot.Column = static_cast<int16_t>((generation * 7 + id) & 0x7FFF);
    slot.Row = static_cast<int16_t>((generation * 13) & 0x7FFF);
    slot.RespawnSeconds = static_cast<int32_t>((generation * 31 + id) & 0xFFFFF);
  }
  record.UserId[0] = static_cast<char>('A' + generation % 26);
}

using CrashSafety = SaveTest;

TEST_F(CrashSafety, KilledWhileSavingLeavesAWholeRecordItWrote) {
  auto* shared = static_cast<s_Shared*>(
      mmap(nullptr, sizeof(s_Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(shared, MAP_FAILED);
  new (shared) s_Shared{};
  const c_UserData base = *m_Record;
  std::mt19937 random(20261223);
  uint32_t confirmedAtFreshStart = 0;
  bool fresh = true;  // no save has completed in the current file yet
  int emptyAfterKill = 0;
  int killedMidSave = 0;      // the file kept the record before the one being written
  int killedAfterCommit = 0;  // the file already held the record being written

  // Kills are spread over about two saves of this machine, whatever its speed.
  auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(m_Record->SaveUserData());
  const long saveMicroseconds = std::max<long>(
      50, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count() / 5);

  for (int kill = 0; kill < 200; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    // Every 25th round starts with no file, so that kills also land in its creation.
    if (kill % 25 == 0) {
      for (const char* name : {"save.db", "save.db-journal"}) fs::remove(m_Dir / name);
      fresh = true;
      confirmedAtFreshStart = shared->Confirmed.load();
    }
    const uint32_t startedBeforeFork = shared->Started.load();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto record = std::make_unique<c_UserData>(base);
      for (;;) {
        uint32_t generation = shared->Started.fetch_add(1) + 1;
        Stamp(*record, generation);
        if (record->SaveUserData()) shared->Confirmed.store(generation);
      }
    }
    // Wait until the writer is inside its first save, then kill it somewhere in the next two.
    for (int spin = 0; shared->Started.load() == startedBeforeFork && spin < 200000; ++spin) usleep(10);
    usleep(static_cast<useconds_t>(random() % static_cast<unsigned>(2 * saveMicroseconds)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

    const uint32_t confirmed = shared->Confirmed.load();
    const uint32_t started = shared->Started.load();
    if (fresh && confirmed == confirmedAtFreshStart && !fs::exists(SavePath())) {
      ++emptyAfterKill;
      continue;
    }
    ASSERT_TRUE(fs::exists(SavePath()));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(SavePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name='Master';", -1, &query,
                                 nullptr),
              SQLITE_OK);
    int step = sqlite3_step(query);
    sqlite3_finalize(query);
    sqlite3_close(db);
    ASSERT_TRUE(step == SQLITE_ROW || step == SQLITE_DONE);
    if (step == SQLITE_DONE) {
      // Only the first save of a new file may be lost, and it leaves an empty database.
      ASSERT_TRUE(fresh && confirmed == confirmedAtFreshStart) << "a completed save was lost";
      ++emptyAfterKill;
      continue;
    }

    std::optional<s_SavedRow> saved = ReadSave(SavePath());
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->Rows, 1) << "the table never exists without its record";
    ASSERT_EQ(saved->Data.size(), 204708u);
    c_UserData stored;
    std::memcpy(static_cast<void*>(&stored), saved->Data.data(), sizeof stored);
    const uint32_t generation = static_cast<uint32_t>(stored.Diamonds);
    ASSERT_GE(generation, confirmed) << "a completed save was lost";
    ASSERT_LE(generation, started);
    c_UserData expected = base;
    Stamp(expected, generation);
    ASSERT_TRUE(saved->Data == Bytes(expected)) << "the record of generation " << generation << " is mixed";
    if (generation > confirmedAtFreshStart) fresh = false;
    (generation == started ? killedAfterCommit : killedMidSave)++;
  }
  EXPECT_GT(killedMidSave, 0) << "no kill interrupted a save";
  EXPECT_GT(killedAfterCommit, 0) << "no kill came after a save was committed";

  // The game itself reads what the last kill left, with nothing to mend.
  std::unique_ptr<c_UserData> loaded = NewRecord();
  loaded->LoadUserData();
  EXPECT_TRUE(DamagedFiles().empty());
  EXPECT_TRUE(m_PopUps.empty());
  RecordProperty("KillsBeforeTheFirstSave", emptyAfterKill);
  RecordProperty("KillsMidSave", killedMidSave);
  munmap(shared, sizeof(s_Shared));
}

}  // namespace
}  // namespace savetest
