// Loads arbitrary bytes as the saved record, in the game's table or in a table of another
// shape: whatever a save file holds, loading must end with a sound record (a plain map
// name, values inside their bounds) and no crash nor undefined behaviour, and what is
// saved then is what the next start loads.
//
// The input: one byte choosing the table's shape (see kShapes), then the record's bytes.
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "save/UserData.h"

namespace fs = std::filesystem;

namespace {

std::string g_SaveDir;

const char* const kGameTable =
    "CREATE TABLE 'Master' ('id' INT NOT NULL,'data' BLOB NULL,'date' DATETIME NULL, PRIMARY KEY('id'));";

// The table the record is written into, and what is done to it after.
struct s_Shape {
  const char* Create;
  const char* Insert;  // one parameter: the record
  const char* After;   // may be null
};
const s_Shape kShapes[] = {
    {kGameTable, "REPLACE into Master (id,data,date) values(1,?,DateTime('now'));", nullptr},
    {kGameTable, "INSERT INTO Master (id,data,date) values(2,?,DateTime('now'));", nullptr},
    {kGameTable, "INSERT INTO Master (id,data,date) values(1,?,DateTime('now'));",
     "INSERT INTO Master (id,data) VALUES (0, x'00');"},
    {"CREATE TABLE Master (id INT, data BLOB, date DATETIME);", "INSERT INTO Master VALUES (1,?,NULL);",
     "INSERT INTO Master VALUES (1, x'01', NULL);"},
    {kGameTable, "INSERT INTO Master (id,data,date) values(1,?,DateTime('now'));",
     "CREATE TRIGGER wipe AFTER INSERT ON Master BEGIN DELETE FROM Master; END;"},
    {kGameTable, "INSERT INTO Master (id,data,date) values(1,?,DateTime('now'));",
     "CREATE TABLE Other (x INT); CREATE VIEW Seen AS SELECT * FROM Master;"},
    {"CREATE TABLE Master (id TEXT PRIMARY KEY, data TEXT, date INT, extra BLOB);",
     "INSERT INTO Master (id,data) VALUES ('1',?);", nullptr},
};
constexpr size_t kShapeCount = sizeof kShapes / sizeof kShapes[0];

void WriteSave(const uint8_t* data, size_t size) {
  fs::remove_all(g_SaveDir);
  fs::create_directories(g_SaveDir);
  const s_Shape& shape = kShapes[size ? data[0] % kShapeCount : 0];
  if (size) {
    ++data;
    --size;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open((g_SaveDir + "/save.db").c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  sqlite3_exec(db, shape.Create, nullptr, nullptr, nullptr);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, shape.Insert, -1, &statement, nullptr) == SQLITE_OK) {
    sqlite3_bind_blob(statement, 1, size ? data : reinterpret_cast<const uint8_t*>(""), static_cast<int>(size),
                      SQLITE_TRANSIENT);
    sqlite3_step(statement);
  }
  sqlite3_finalize(statement);
  if (shape.After) sqlite3_exec(db, shape.After, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void WriteSeed(const std::string& dir, const char* name, uint8_t shape, const c_UserData& record) {
  std::vector<char> bytes(1, static_cast<char>(shape));
  bytes.insert(bytes.end(), reinterpret_cast<const char*>(&record),
               reinterpret_cast<const char*>(&record) + c_UserData::kRecordSize);
  engine::FileUtils::getInstance()->writeDataToFile(bytes, dir + "/" + name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
  g_SaveDir = (fs::temp_directory_path() / ("quillmoor-fuzz-save-" + std::to_string(getpid()))).string();
  engine::FileUtils::getInstance()->setResourceRoot(QM_SAVE_FIXTURES);
  engine::FileUtils::getInstance()->setWritablePath(g_SaveDir);
  // `make fuzz` asks for a seed of a real record (all 204,708 bytes of a new game), so
  // that the fuzzer starts from a whole record rather than a few bytes.
  // Also the new game in each table shape, and records holding the values at the ends of
  // their ranges, for the bounds applied where a save is read.
  if (const char* seeds = std::getenv("QM_FUZZ_SEED_DIR"); seeds && *seeds) {
    auto record = std::make_unique<c_UserData>();
    record->Init();
    fs::create_directories(seeds);
    for (uint8_t shape = 0; shape < kShapeCount; ++shape) {
      WriteSeed(seeds, ("new-game-" + std::to_string(shape) + ".record").c_str(), shape, *record);
    }
    c_UserData extreme = *record;
    extreme.Hp = INT32_MAX - 1;
    extreme.MaxHp = INT32_MAX;
    extreme.Diamonds = INT32_MAX;
    extreme.VideoCooldown = std::numeric_limits<float>::quiet_NaN();
    extreme.Candle = -std::numeric_limits<float>::infinity();
    extreme.InterfaceItem = INT32_MIN;
    extreme.ActionItem = INT32_MAX;
    std::fill(std::begin(extreme.MonsterKilled), std::end(extreme.MonsterKilled), 0xFFFF);
    std::fill(std::begin(extreme.Creation), std::end(extreme.Creation), 0xFFFF);
    std::fill(std::begin(extreme.Gathered), std::end(extreme.Gathered), 0xFFFF);
    WriteSeed(seeds, "extreme-high.record", 0, extreme);
    extreme.Hp = INT32_MIN;
    extreme.MaxHp = INT32_MIN;
    extreme.Diamonds = INT32_MIN;
    extreme.VideoCooldown = std::numeric_limits<float>::infinity();
    extreme.Candle = std::numeric_limits<float>::quiet_NaN();
    extreme.Time = 0xFFFFFFFFu;
    extreme.PlayerX = INT32_MIN;
    WriteSeed(seeds, "extreme-low.record", 0, extreme);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteSave(data, size);
  auto record = std::make_unique<c_UserData>();
  record->Init();
  record->LoadUserData();
  // Whatever was loaded, the map name is a terminated plain name.
  if (std::memchr(record->Map, '\0', sizeof record->Map) == nullptr) std::abort();
  if (!c_UserData::IsPlainMapName(record->Map, sizeof record->Map)) std::abort();
  // The numbers play computes with are inside their bounds.
  if (record->MaxHp < c_UserData::kMinMaxHp || record->MaxHp > c_UserData::kMaxMaxHp) std::abort();
  if (record->Hp < 0 || record->Hp > record->MaxHp) std::abort();
  if (record->Diamonds < -c_UserData::kMaxDiamonds || record->Diamonds > c_UserData::kMaxDiamonds) std::abort();
  if (!std::isfinite(record->VideoCooldown) || !std::isfinite(record->Candle)) std::abort();
  // What play adds to them cannot overflow (UBSan watches).
  record->AddDiamonds(INT32_MAX, false);
  record->AddDiamonds(INT32_MIN, false);
  record->AddMonsterKilled(7);
  record->AddCreation(7, INT32_MAX);
  record->AddGathered(7, INT32_MIN);
  record->AddInventory(7, INT32_MAX, true);
  (void)record->GetProgress();
  // What is saved is what the next start loads.
  if (record->SaveUserData()) {
    auto again = std::make_unique<c_UserData>();
    again->Init();
    again->LoadUserData();
    if (again->Diamonds != record->Diamonds || std::strcmp(again->Map, record->Map) != 0) std::abort();
  }
  return 0;
}
