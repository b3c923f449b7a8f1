#pragma once
// Shared set-up for the progress record's tests: a fresh writable directory per test,
// the small game data under tests/fixtures/save, hooks that record pop-ups, and raw
// SQLite helpers to look at (or forge) the save file behind the game's back.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "save/UserData.h"
#include "services/Statistics.h"

namespace savetest {

namespace fs = std::filesystem;

inline std::vector<unsigned char> Bytes(const c_UserData& record) {
  const auto* p = reinterpret_cast<const unsigned char*>(&record);
  return std::vector<unsigned char>(p, p + sizeof record);
}

inline std::vector<unsigned char> ReadFile(const fs::path& path) {
  std::vector<unsigned char> data;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
    std::fclose(f);
  }
  return data;
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Runs SQL on a database file; false (with the message) when it fails.
inline bool Exec(const fs::path& path, const std::string& sql, std::string* error = nullptr) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
  char* message = nullptr;
  if (ok) ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
  if (error && message) *error = message;
  sqlite3_free(message);
  sqlite3_close(db);
  return ok;
}

// A save file in the game's own table, holding whatever blob (or NULL) is given.
inline void WriteSaveWithBlob(const fs::path& path, const std::optional<std::vector<unsigned char>>& blob) {
  ASSERT_TRUE(Exec(path, "CREATE TABLE 'Master' ('id' INT NOT NULL,'data' BLOB NULL,'date' DATETIME NULL, PRIMARY KEY('id'));"));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO Master (id,data,date) VALUES (1,?,DateTime('now'));", -1, &st, nullptr), SQLITE_OK);
  if (blob) {
    sqlite3_bind_blob(st, 1, blob->data(), static_cast<int>(blob->size()), SQLITE_TRANSIENT);
  } else {
    sqlite3_bind_null(st, 1);
  }
  EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

struct s_SavedRow {
  int Rows = 0;
  int Id = 0;
  std::vector<unsigned char> Data;
  std::string Date;
};

// The rows of the save's table, read with SQLite directly; nullopt when the file
// cannot be read as a save.
inline std::optional<s_SavedRow> ReadSave(const fs::path& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return std::nullopt;
  }
  sqlite3_stmt* st = nullptr;
  std::optional<s_SavedRow> row;
  if (sqlite3_prepare_v2(db, "SELECT id, data, date FROM Master;", -1, &st, nullptr) == SQLITE_OK) {
    row.emplace();
    int step;
    while ((step = sqlite3_step(st)) == SQLITE_ROW) {
      ++row->Rows;
      row->Id = sqlite3_column_int(st, 0);
      const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, 1));
      row->Data.assign(p, p + sqlite3_column_bytes(st, 1));
      const unsigned char* date = sqlite3_column_text(st, 2);
      row->Date = date ? reinterpret_cast<const char*>(date) : "";
    }
    if (step != SQLITE_DONE) row.reset();
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return row;
}

class SaveTest : public ::testing::Test {
 public:
  // A record as the root scene makes it: zero-filled, then Init.
  static std::unique_ptr<c_UserData> NewRecord() {
    auto record = std::make_unique<c_UserData>();
    record->Init();
    return record;
  }

 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qm-save-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Dir = pattern;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    m_OldRoot = files->getResourceRoot();
    m_OldWritable = files->getWritablePath();
    files->setResourceRoot(QM_FIXTURES_DIR "/save");
    files->setWritablePath(m_Dir.string());
    m_OldSink = engine::setLogSink([this](engine::LogLevel, const std::string& line) { m_Log.push_back(line); });

    c_UserData::Hooks = s_UserDataHooks{};
    c_UserData::Hooks.PushMenu = [this](const char* name) { m_PopUps.push_back(name); };
    c_UserData::SaveErrorReported = false;
    c_UserData::SaveFileHeld = false;
    c_UserData::HeldSaveReported = false;
    c_UserData::LongerSaveToKeep = false;
    c_UserData::ShorterSaveToKeep = false;
    ClearSentStatistics();
    srand48(4242);

    m_Record = NewRecord();
    g_UserData = m_Record.get();
  }

  void TearDown() override {
    g_UserData = nullptr;
    c_UserData::Hooks = s_UserDataHooks{};
    engine::setLogSink(m_OldSink);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(m_OldRoot);
    files->setWritablePath(m_OldWritable);
    std::error_code ec;
    fs::remove_all(m_Dir, ec);
  }

  fs::path SavePath() const { return m_Dir / "save.db"; }

  // The files the game has moved aside as damaged.
  std::vector<fs::path> DamagedFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(m_Dir)) {
      std::string name = entry.path().filename().string();
      if (name.rfind("save.db.damaged-", 0) == 0 && name.find("-journal") == std::string::npos) found.push_back(entry.path());
    }
    return found;
  }

  // The copies kept of saves that held a longer record.
  // The copies kept beside the save as "save.db.TAG-...".
  std::vector<fs::path> KeptCopies(const std::string& tag) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(m_Dir)) {
      if (entry.path().filename().string().rfind("save.db." + tag + "-", 0) == 0) found.push_back(entry.path());
    }
    return found;
  }

  std::vector<fs::path> LongerCopies() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(m_Dir)) {
      if (entry.path().filename().string().rfind("save.db.longer-", 0) == 0) found.push_back(entry.path());
    }
    return found;
  }

  bool LogMentions(const std::string& text) const {
    for (const std::string& line : m_Log) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  int PopUps(const std::string& name) const {
    int n = 0;
    for (const std::string& p : m_PopUps) n += p == name;
    return n;
  }

  fs::path m_Dir;
  std::string m_OldRoot, m_OldWritable;
  engine::LogSink m_OldSink;
  std::vector<std::string> m_Log;
  std::vector<std::string> m_PopUps;
  std::unique_ptr<c_UserData> m_Record;
};

}  // namespace savetest
