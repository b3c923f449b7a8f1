// The game's save and load against the least SQLite can do for the same record: open,
// REPLACE the one 204,708-byte blob, close. The save should cost at most 1.2 times
// the bare write. Compare the medians:
//   build/bench/quillmoor_bench --benchmark_filter='Save|Load|Bare'

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/FileUtils.h"
#include "save/UserData.h"

namespace {

// A writable folder of its own and the small test game data, for one benchmark.
class c_SaveBenchSetup {
 public:
  c_SaveBenchSetup() {
    char pattern[] = "/tmp/qm-savebench-XXXXXX";
    m_Dir = mkdtemp(pattern) ? pattern : "/tmp";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(QM_FIXTURES_DIR "/save");
    files->setWritablePath(m_Dir);
    Record = std::make_unique<c_UserData>();
    Record->Init();
    Record->SetPos(3, 3);
    Record->SaveUserData();
  }
  ~c_SaveBenchSetup() {
    std::error_code ec;
    std::filesystem::remove_all(m_Dir, ec);
  }
  std::string Path() const { return m_Dir + "/save.db"; }
  std::unique_ptr<c_UserData> Record;

 private:
  std::string m_Dir;
};

void BM_SaveUserData(benchmark::State& state) {
  c_SaveBenchSetup setup;
  for (auto _ : state) {
    setup.Record->Diamonds++;
    benchmark::DoNotOptimize(setup.Record->SaveUserData());
  }
}

void BM_BareReplace(benchmark::State& state) {
  c_SaveBenchSetup setup;
  const std::string path = setup.Path();
  for (auto _ : state) {
    setup.Record->Diamonds++;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "REPLACE into Master (id,data,date) values(1,?,DateTime('now'));", -1, &statement, nullptr);
    sqlite3_bind_blob(statement, 1, setup.Record.get(), c_UserData::kRecordSize, SQLITE_STATIC);
    benchmark::DoNotOptimize(sqlite3_step(statement));
    sqlite3_finalize(statement);
    sqlite3_close(db);
  }
}

void BM_LoadUserData(benchmark::State& state) {
  c_SaveBenchSetup setup;
  auto record = std::make_unique<c_UserData>();
  for (auto _ : state) {
    record->LoadUserData();
    benchmark::DoNotOptimize(record->Diamonds);
  }
}

void BM_BareSelect(benchmark::State& state) {
  c_SaveBenchSetup setup;
  const std::string path = setup.Path();
  auto record = std::make_unique<c_UserData>();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT data FROM Master;", -1, &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW) {
      std::memcpy(static_cast<void*>(record.get()), sqlite3_column_blob(statement, 0), c_UserData::kRecordSize);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    benchmark::DoNotOptimize(record->Diamonds);
  }
}

// Saves wait on the disk, so wall time is what the player feels.
BENCHMARK(BM_SaveUserData)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareReplace)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadUserData)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareSelect)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
