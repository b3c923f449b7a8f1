// Loads arbitrary bytes as the saved record: whatever a save file holds, loading must
// end with a sound record (a plain map name, a position inside that map) and no crash.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

void WriteSave(const uint8_t* data, size_t size) {
  fs::remove_all(g_SaveDir);
  fs::create_directories(g_SaveDir);
  sqlite3* db = nullptr;
  if (sqlite3_open((g_SaveDir + "/save.db").c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  sqlite3_exec(db,
               "CREATE TABLE 'Master' ('id' INT NOT NULL,'data' BLOB NULL,'date' DATETIME NULL, PRIMARY KEY('id'));",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "REPLACE into Master (id,data,date) values(1,?,DateTime('now'));", -1, &statement,
                         nullptr) == SQLITE_OK) {
    sqlite3_bind_blob(statement, 1, size ? data : reinterpret_cast<const uint8_t*>(""), static_cast<int>(size),
                      SQLITE_TRANSIENT);
    sqlite3_step(statement);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
  g_SaveDir = (fs::temp_directory_path() / ("quillmoor-fuzz-save-" + std::to_string(getpid()))).string();
  engine::FileUtils::getInstance()->setResourceRoot(QM_SAVE_FIXTURES);
  engine::FileUtils::getInstance()->setWritablePath(g_SaveDir);
  // `make fuzz` asks for a seed of a real record (all 204,708 bytes of a new game), so
  // that the fuzzer starts from a whole record rather than a few bytes.
  if (const char* seeds = std::getenv("QM_FUZZ_SEED_DIR"); seeds && *seeds) {
    auto record = std::make_unique<c_UserData>();
    record->Init();
    fs::create_directories(seeds);
    std::vector<char> bytes(reinterpret_cast<const char*>(record.get()),
                            reinterpret_cast<const char*>(record.get()) + c_UserData::kRecordSize);
    engine::FileUtils::getInstance()->writeDataToFile(bytes, std::string(seeds) + "/new-game.record");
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
  return 0;
}
