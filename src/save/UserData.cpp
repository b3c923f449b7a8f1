#include "save/UserData.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/DataFile.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "services/Statistics.h"

c_UserData* g_UserData = nullptr;

namespace {

const char* const kTableQuery = "SELECT name FROM sqlite_master WHERE type='table' AND name='Master';";
const char* const kCreateTable =
    "CREATE TABLE 'Master' ('id' INT NOT NULL,'data' BLOB NULL,'date' DATETIME NULL, PRIMARY KEY('id'));";
const char* const kReadRecord = "SELECT data FROM Master WHERE id = 1;";
const char* const kWriteRecord = "REPLACE into Master (id,data,date) values(1,?,DateTime('now'));";

// A statement that is finalized however the function using it ends.
class c_Statement {
 public:
  c_Statement(sqlite3* db, const char* sql) { m_Result = sqlite3_prepare_v2(db, sql, -1, &m_Statement, nullptr); }
  ~c_Statement() { sqlite3_finalize(m_Statement); }
  c_Statement(const c_Statement&) = delete;
  c_Statement& operator=(const c_Statement&) = delete;
  bool Prepared() const { return m_Result == SQLITE_OK && m_Statement; }
  int Result() const { return m_Result; }
  int Step() { return m_Result = sqlite3_step(m_Statement); }
  sqlite3_stmt* Get() const { return m_Statement; }

 private:
  sqlite3_stmt* m_Statement = nullptr;
  int m_Result = SQLITE_OK;
};

// A connection that is closed however the function using it ends.
class c_Database {
 public:
  c_Database(const std::string& path, int flags) { m_Result = sqlite3_open_v2(path.c_str(), &m_Db, flags, nullptr); }
  ~c_Database() { sqlite3_close(m_Db); }
  c_Database(const c_Database&) = delete;
  c_Database& operator=(const c_Database&) = delete;
  bool Open() const { return m_Result == SQLITE_OK; }
  int Result() const { return m_Result; }
  sqlite3* Get() const { return m_Db; }
  const char* Message() const { return m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(m_Result); }

 private:
  sqlite3* m_Db = nullptr;
  int m_Result = SQLITE_OK;
};

bool PathExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Result codes that say the file is not a save of ours (not a database, broken, or
// tables of another layout), as opposed to a full disk, a lock or a read-only folder.
bool IsDamage(int result) {
  switch (result & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
      return true;
    default:
      return false;
  }
}

void PushMenu(const char* name) {
  if (c_UserData::Hooks.PushMenu) {
    c_UserData::Hooks.PushMenu(name);
  } else {
    engine::logWarning("pop-up \"%s\" (no scene manager to show it)", name);
  }
}

// A name beside the save that is not taken yet: "save.db.TAG-YYYYMMDD-HHMMSS".
std::string PathBeside(const std::string& path, const char* tag) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + "." + tag + "-" + stamp;
  std::string aside = base;
  for (int n = 2; PathExists(aside) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
  return aside;
}

// Moves the save (and any journal beside it, which belongs to it and must never be
// replayed onto a new file) to "save.db.damaged-YYYYMMDD-HHMMSS". It is kept, never
// removed. False when it could not be moved.
bool MoveSaveAside(const std::string& path, const char* why) {
  const std::string aside = PathBeside(path, "damaged");
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!files->renameFile(path, aside)) {
    engine::logError("save %s is damaged (%s) and could not be moved aside: it is left untouched and not saved over",
                     path.c_str(), why);
    return false;
  }
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    if (PathExists(path + suffix)) files->renameFile(path + suffix, aside + suffix);
  }
  engine::logError("save %s is damaged (%s): kept as %s, a new save is started", path.c_str(), why, aside.c_str());
  return true;
}

// A copy of a name read from the save that is safe to print and report.
std::string Printable(const char* text, size_t capacity) {
  std::string out;
  for (size_t i = 0; i < capacity && text[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  }
  return out;
}

// Unreadable: the file could not be opened or read just now (no permission, a lock, an
// input error), which says nothing about its content; it is neither loaded nor touched.
// Damaged: the file opened and proved not to be a save of ours.
enum class e_Read { Loaded, Nothing, Damaged, Unreadable };

struct s_ReadResult {
  e_Read Outcome = e_Read::Nothing;
  bool Longer = false;   // loaded from a blob longer than one record: its tail is not in the record
  bool Shorter = false;  // loaded from a blob shorter than one record: another version's save
  std::string Why;
};

struct s_Shape {
  int Code = SQLITE_OK;  // a statement that failed
  std::string Problem;   // empty: the file is the game's own table with its one row
};

// A save holds the table Master as the game creates it (with the index of its primary
// key) and one row, id 1: what is loaded is what is saved over. Anything else (more
// rows, another id, other columns, triggers or views) is not a save of ours.
s_Shape CheckShape(sqlite3* db) {
  s_Shape shape;
  {
    c_Statement objects(db, "SELECT type, name FROM sqlite_master;");
    if (!objects.Prepared()) return {objects.Result(), ""};
    int step;
    while ((step = objects.Step()) == SQLITE_ROW) {
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(objects.Get(), 0));
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(objects.Get(), 1));
      const std::string t = type ? type : "", n = name ? name : "";
      if ((t == "table" && n == "Master") || (t == "index" && n == "sqlite_autoindex_Master_1")) continue;
      shape.Problem = "the save holds more than the table Master: the " + t + " " + Printable(n.c_str(), 40);
      return shape;
    }
    if (step != SQLITE_DONE) return {step, ""};
  }
  {
    static const char* const kColumns[] = {"id", "data", "date"};
    c_Statement columns(db, "PRAGMA table_info('Master');");
    if (!columns.Prepared()) return {columns.Result(), ""};
    size_t count = 0;
    bool same = true;
    int step;
    while ((step = columns.Step()) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.Get(), 1));
      const int key = sqlite3_column_int(columns.Get(), 5);
      if (count >= std::size(kColumns) || !name || std::strcmp(name, kColumns[count]) != 0 || (key == 1) != (count == 0)) {
        same = false;
      }
      ++count;
    }
    if (step != SQLITE_DONE) return {step, ""};
    if (!same || count != std::size(kColumns)) {
      shape.Problem = "the table Master has another layout: not the columns id (its key), data and date";
      return shape;
    }
  }
  c_Statement rows(db, "SELECT count(*), sum(id = 1) FROM Master;");
  if (!rows.Prepared()) return {rows.Result(), ""};
  if (const int step = rows.Step(); step != SQLITE_ROW) return {step, ""};
  const long long count = sqlite3_column_int64(rows.Get(), 0);
  const long long first = sqlite3_column_int64(rows.Get(), 1);
  if (count == 0) {
    shape.Problem = "the table Master holds no record";
  } else if (count != 1 || first != 1) {
    shape.Problem = "the table Master holds " + std::to_string(count) + (count == 1 ? " row" : " rows") +
                    (first == 1 ? "" : " and none of id 1") + ", not the one row of id 1";
  }
  return shape;
}

// What no game ever writes into a record: flags other than 0 and 1, a time past the
// day, a position beyond any map. Empty when the record could be a game's.
std::string ImpossibleRecord(const c_UserData& r) {
  auto flags = [](const uint8_t* begin, size_t count, const char* what) -> std::string {
    for (size_t i = 0; i < count; ++i) {
      if (begin[i] > 1) return std::string(what) + " " + std::to_string(i) + " holds " + std::to_string(begin[i]);
    }
    return "";
  };
  struct s_Flags {
    const uint8_t* Begin;
    size_t Count;
    const char* What;
  };
  const s_Flags tables[] = {
      {r.LearnedRecipe, sizeof r.LearnedRecipe, "learned recipe"},
      {r.TutorialRead, sizeof r.TutorialRead, "tutorial read"},
      {r.Condition, sizeof r.Condition, "story condition"},
      {r.CompletedQuest, sizeof r.CompletedQuest, "completed quest"},
      {r.PaidHint, sizeof r.PaidHint, "paid hint"},
      {r.DiscoveredMap, sizeof r.DiscoveredMap, "discovered map cell"},
  };
  for (const s_Flags& t : tables) {
    if (std::string why = flags(t.Begin, t.Count, t.What); !why.empty()) return why;
  }
  for (int id = 0; id < c_UserData::kSpawnSlots; ++id) {
    if (r.ObjectSpawn[id].Present > 1) return "object spawn " + std::to_string(id) + " is present " + std::to_string(r.ObjectSpawn[id].Present) + " times";
    if (r.MonsterSpawn[id].Present > 1) return "monster spawn " + std::to_string(id) + " is present " + std::to_string(r.MonsterSpawn[id].Present) + " times";
  }
  // The clock passes midnight by a frame's worth of seconds before it starts again.
  if (r.Time > 86400 + 3600) return "the time of day is " + std::to_string(r.Time) + " seconds";
  constexpr int kFarthest = 1000;  // no map comes near a thousand tiles
  if (r.PlayerX < -kFarthest || r.PlayerX > kFarthest || r.PlayerY < -kFarthest || r.PlayerY > kFarthest) {
    return "the position (" + std::to_string(r.PlayerX) + ", " + std::to_string(r.PlayerY) + ") is beyond any map";
  }
  return "";
}

// The size of the file, or -1 when it cannot be told.
long long FileSize(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? -1 : static_cast<long long>(size);
}

// Reads the save over the record. Never writes the file, apart from SQLite rolling
// back a transaction that a crash left unfinished.
s_ReadResult ReadSave(c_UserData* record, const std::string& path) {
  s_ReadResult result;
  auto damaged = [&result](std::string why) {
    result.Outcome = e_Read::Damaged;
    result.Why = std::move(why);
    return result;
  };
  // A failed statement: damaged when SQLite says the file is not a save of ours.
  auto failed = [&result](int code, const std::string& what, const char* message) {
    result.Outcome = IsDamage(code) ? e_Read::Damaged : e_Read::Unreadable;
    result.Why = what + ": " + message;
    return result;
  };
  if (!PathExists(path)) {
    engine::logInfo("no save at %s yet", path.c_str());
    return result;
  }
  // A pipe or a device in the save's place is never opened (reading it would wait for
  // ever); a folder is out of reach, not damaged.
  if (const std::string why = engine::FileUtils::whyNotWritable(path); !why.empty()) {
    result.Outcome = e_Read::Unreadable;
    result.Why = "cannot be opened: it " + why;
    return result;
  }
  c_Database db(path, SQLITE_OPEN_READWRITE);
  if (!db.Open()) return failed(db.Result(), "cannot be opened", db.Message());

  bool hasTable = false;
  {
    c_Statement query(db.Get(), kTableQuery);
    if (!query.Prepared()) return failed(query.Result(), "cannot be read", db.Message());
    int step = query.Step();
    if (step == SQLITE_ROW) {
      hasTable = true;
    } else if (step != SQLITE_DONE) {
      return failed(step, "cannot be read", db.Message());
    }
  }
  if (!hasTable) {
    // An empty database is what a crash during the very first save leaves: no save yet.
    c_Statement count(db.Get(), "SELECT count(*) FROM sqlite_master;");
    if (!count.Prepared()) return failed(count.Result(), "cannot be read", db.Message());
    if (count.Step() != SQLITE_ROW) return failed(count.Result(), "cannot be read", db.Message());
    if (sqlite3_column_int(count.Get(), 0) != 0) return damaged("a database of other tables, without the table Master");
    // Measured now, after SQLite has rolled back what a crash left unfinished: a crash
    // during the very first save leaves an empty file, with nothing in it to keep.
    // Anything else that holds no record (a stray byte, an empty database) is kept.
    const long long size = FileSize(path);
    if (size != 0) {
      return damaged("it holds no record: " + std::to_string(size) + (size == 1 ? " byte" : " bytes") +
                     " without the table Master");
    }
    engine::logInfo("save %s is empty: a new game starts", path.c_str());
    return result;
  }

  {
    s_Shape shape = CheckShape(db.Get());
    if (shape.Code != SQLITE_OK) return failed(shape.Code, "cannot be read", db.Message());
    if (!shape.Problem.empty()) return damaged(shape.Problem);
  }

  c_Statement read(db.Get(), kReadRecord);
  if (!read.Prepared()) return failed(read.Result(), "the table Master has another layout", db.Message());
  int step = read.Step();
  if (step == SQLITE_DONE) return damaged("the table Master holds no record");
  if (step != SQLITE_ROW) return failed(step, "the record cannot be read", db.Message());
  int type = sqlite3_column_type(read.Get(), 0);
  if (type != SQLITE_BLOB) return damaged(type == SQLITE_NULL ? "the record is NULL" : "the record is not a blob");

  const void* blob = sqlite3_column_blob(read.Get(), 0);
  int size = sqlite3_column_bytes(read.Get(), 0);
  size_t used = std::min<size_t>(static_cast<size_t>(std::max(size, 0)), sizeof(c_UserData));
  // Read beside the record first: one that no game could have written is not taken.
  auto loaded = std::make_unique<c_UserData>(*record);
  if (blob && used > 0) std::memcpy(static_cast<void*>(loaded.get()), blob, used);
  if (std::string impossible = ImpossibleRecord(*loaded); !impossible.empty()) {
    return damaged("the record cannot be a game's progress: " + impossible);
  }
  std::memcpy(static_cast<void*>(record), loaded.get(), sizeof(c_UserData));
  result.Outcome = e_Read::Loaded;
  // A record of another length (another version of the game) is a save all the same.
  if (size < c_UserData::kRecordSize) {
    result.Shorter = true;
    engine::logWarning("save %s: the record is %d bytes, not %d; they are loaded, the rest is a new game's, and the "
                       "whole file is copied aside before the first save writes over it",
                       path.c_str(), size, c_UserData::kRecordSize);
  } else if (size > c_UserData::kRecordSize) {
    result.Longer = true;
    engine::logWarning("save %s: the record is %d bytes, not %d; the first %d are loaded, and the whole file is "
                       "copied aside before the first save writes over it",
                       path.c_str(), size, c_UserData::kRecordSize, c_UserData::kRecordSize);
  }
  return result;
}

enum class e_Write { Saved, OpenFailed, Damaged, WriteFailed };

struct s_WriteResult {
  e_Write Outcome = e_Write::Saved;
  int Code = SQLITE_OK;
  std::string Why;
};

s_WriteResult WriteSave(const c_UserData* record, const std::string& path) {
  s_WriteResult result;
  auto fail = [&result](int code, const std::string& what, const char* message) {
    result.Outcome = IsDamage(code) ? e_Write::Damaged : e_Write::WriteFailed;
    result.Code = code;
    result.Why = what + ": " + message;
    return result;
  };
  if (const std::string why = engine::FileUtils::whyNotWritable(path); !why.empty()) {
    result.Outcome = e_Write::OpenFailed;
    result.Code = SQLITE_CANTOPEN;
    result.Why = "cannot be opened: it " + why;
    return result;
  }
  c_Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!db.Open()) {
    result.Outcome = e_Write::OpenFailed;
    result.Code = db.Result();
    result.Why = std::string("cannot be opened: ") + db.Message();
    return result;
  }

  bool hasTable = false;
  {
    c_Statement query(db.Get(), kTableQuery);
    if (!query.Prepared()) return fail(query.Result(), "cannot be read", db.Message());
    int step = query.Step();
    if (step == SQLITE_ROW) {
      hasTable = true;
    } else if (step != SQLITE_DONE) {
      return fail(step, "cannot be read", db.Message());
    }
  }
  if (hasTable) {
    s_Shape shape = CheckShape(db.Get());
    if (shape.Code != SQLITE_OK) return fail(shape.Code, "cannot be read", db.Message());
    // Saving into a table of another shape would go to a row the next start does not load.
    if (!shape.Problem.empty() && shape.Problem != "the table Master holds no record") {
      result.Outcome = e_Write::Damaged;
      result.Code = SQLITE_FORMAT;
      result.Why = shape.Problem;
      return result;
    }
  }
  // A new file gets its table and its first record in one transaction, so that a
  // crash in between leaves an empty database rather than a table without a record.
  if (!hasTable) {
    int begin = sqlite3_exec(db.Get(), "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
    if (begin != SQLITE_OK) return fail(begin, "cannot start the first save", db.Message());
    int create = sqlite3_exec(db.Get(), kCreateTable, nullptr, nullptr, nullptr);
    if (create != SQLITE_OK) return fail(create, "cannot create the table Master", db.Message());
  }

  c_Statement write(db.Get(), kWriteRecord);
  if (!write.Prepared()) return fail(write.Result(), "cannot prepare the record's write", db.Message());
  int bound = sqlite3_bind_blob(write.Get(), 1, record, c_UserData::kRecordSize, SQLITE_STATIC);
  if (bound != SQLITE_OK) return fail(bound, "cannot bind the record", db.Message());
  int step = write.Step();
  if (step != SQLITE_DONE) return fail(step, "cannot write the record", db.Message());
  if (!hasTable) {
    int commit = sqlite3_exec(db.Get(), "COMMIT;", nullptr, nullptr, nullptr);
    if (commit != SQLITE_OK) return fail(commit, "cannot finish the first save", db.Message());
  }
  // A save is a save once it reads back: a file that takes the write and keeps
  // something else (a trigger, another row) is not a save of ours.
  s_Shape after = CheckShape(db.Get());
  if (after.Code != SQLITE_OK) return fail(after.Code, "cannot read the record back", db.Message());
  bool same = false;
  if (after.Problem.empty()) {
    c_Statement back(db.Get(), kReadRecord);
    if (!back.Prepared()) return fail(back.Result(), "cannot read the record back", db.Message());
    const int read = back.Step();
    if (read != SQLITE_ROW) return fail(read == SQLITE_DONE ? SQLITE_FORMAT : read, "cannot read the record back",
                                        db.Message());
    same = sqlite3_column_type(back.Get(), 0) == SQLITE_BLOB &&
           sqlite3_column_bytes(back.Get(), 0) == c_UserData::kRecordSize &&
           std::memcmp(sqlite3_column_blob(back.Get(), 0), record, c_UserData::kRecordSize) == 0;
  }
  if (!same) {
    result.Outcome = e_Write::Damaged;
    result.Code = SQLITE_FORMAT;
    result.Why = "the record read back is not the one written" + (after.Problem.empty() ? "" : ": " + after.Problem);
  }
  return result;
}

// The new game's start position in "scenes/game.data", the one respawn point that is
// always known. False when the file does not give one.
bool ReadStartPosition(char* map, int* x, int* y) {
  c_DataFile file("scenes/game.data");
  xml_node* gamedata = file.Root() ? file.Root()->first_node("gamedata") : nullptr;
  xml_node* playerpos = gamedata ? gamedata->first_node("playerpos") : nullptr;
  const char* scene = Attribute(playerpos, "scene");
  if (!scene || !c_UserData::IsPlainMapName(scene, std::strlen(scene) + 1)) return false;
  std::snprintf(map, c_UserData::kMapNameSize, "%s", scene);
  Attribute(playerpos, "x", x);
  Attribute(playerpos, "y", y);
  return true;
}

// Every number the game computes with is brought inside what play can produce, so that
// no later sum overflows and no NaN stays for ever.
void BoundLoadedValues(c_UserData& r) {
  auto bound = [](auto& field, long long low, long long high, const char* what) {
    const long long value = static_cast<long long>(field);
    if (value >= low && value <= high) return;
    const long long kept = std::clamp(value, low, high);
    engine::logWarning("save: %s %lld is out of bounds (%lld to %lld): %lld is used", what, value, low, high, kept);
    field = static_cast<std::remove_reference_t<decltype(field)>>(kept);
  };
  auto boundFloat = [](float& field, float low, float high, float otherwise, const char* what) {
    if (std::isfinite(field) && field >= low && field <= high) return;
    const float kept = std::isfinite(field) ? std::clamp(field, low, high) : otherwise;
    engine::logWarning("save: %s %g is out of bounds (%g to %g): %g is used", what, static_cast<double>(field),
                       static_cast<double>(low), static_cast<double>(high), static_cast<double>(kept));
    field = kept;
  };
  bound(r.MaxHp, c_UserData::kMinMaxHp, c_UserData::kMaxMaxHp, "the maximum health");
  bound(r.Hp, 0, r.MaxHp, "the health");
  bound(r.Diamonds, -c_UserData::kMaxDiamonds, c_UserData::kMaxDiamonds, "the diamonds");
  boundFloat(r.VideoCooldown, 0.0f, c_UserData::kMaxVideoCooldown, 0.0f, "the video cool-down");
  boundFloat(r.Candle, 0.0f, c_UserData::kMaxCandle, c_UserData::kFreshCandle, "the candle");
  bound(r.InterfaceItem, -1, c_UserData::kObjectKinds - 1, "the food button's kind");
  bound(r.ActionItem, -7, c_UserData::kObjectKinds - 1, "the action button's kind");
  bound(r.SkinColor, 0, 4, "the skin colour");
  bound(r.PantsColor, 0, 5, "the trousers' colour");
  bound(r.ShirtColor, 0, 4, "the shirt's colour");
  bound(r.HairStyle, 0, 7, "the hair style");
  bound(r.HairColor, 0, 9, "the hair colour");
}

void ClearQuests(uint8_t* quests, int first, int last) {
  for (int id = first; id <= last; ++id) quests[id] = 0;
}

// Corrections of states that older versions of the game saved wrongly.
void MendLoadedRecord(c_UserData& r) {
  for (int id = 1932; id <= 1945; ++id) {
    r.MonsterSpawn[id].Present = 0;
    r.MonsterSpawn[id].RespawnSeconds = 0;
  }
  for (int id : {211, 212, 213, 222}) {
    s_SpawnSlot& slot = r.MonsterSpawn[id];
    if (slot.Column >= 55 && slot.Column <= 61 && (slot.Row == 53 || slot.Row == 54)) {
      slot.Column = 65;
      slot.Row = 51;
    }
  }
  if (r.FirstLaunch <= 1) {
    ClearQuests(r.CompletedQuest, 231, 253);
    ClearQuests(r.CompletedQuest, 256, 275);
    ClearQuests(r.CompletedQuest, 277, 283);
    ClearQuests(r.CompletedQuest, 290, 291);
  }
  if (r.FirstLaunch <= 3) {
    ClearQuests(r.CompletedQuest, 240, 253);
    ClearQuests(r.CompletedQuest, 256, 275);
    ClearQuests(r.CompletedQuest, 277, 283);
    ClearQuests(r.CompletedQuest, 291, 291);
  }
  if (r.FirstLaunch <= 4) {
    ClearQuests(r.CompletedQuest, 246, 253);
    ClearQuests(r.CompletedQuest, 256, 264);
    ClearQuests(r.CompletedQuest, 266, 275);
    ClearQuests(r.CompletedQuest, 277, 283);
    ClearQuests(r.CompletedQuest, 291, 291);
  }
  if (r.FirstLaunch <= 6) {
    ClearQuests(r.CompletedQuest, 256, 264);
    ClearQuests(r.CompletedQuest, 266, 275);
    ClearQuests(r.CompletedQuest, 277, 283);
  }
  if (r.MonsterKilled[49] == 0) ClearQuests(r.CompletedQuest, 277, 283);

  // Names that the rest of the game prints with %s must end inside their field.
  r.OutdoorMap[sizeof r.OutdoorMap - 1] = '\0';
  r.UserId[sizeof r.UserId - 1] = '\0';
  BoundLoadedValues(r);
}

// The saved map name becomes part of a file path: only a plain name is looked up, and
// a position outside its map (or on no map) moves to a respawn point that exists.
void CheckLoadedPosition(c_UserData& r) {
  auto resetToStart = [&r]() {
    char map[c_UserData::kMapNameSize];
    int x = 0, y = 0;
    if (!ReadStartPosition(map, &x, &y)) {
      engine::logError("scenes/game.data gives no start position: the saved position is kept");
      return;
    }
    engine::logWarning("the saved position is moved to the start position %s (%d, %d)", map, x, y);
    r.MapFlag = 0;
    r.SetMap(map);
    r.SetPos(x, y);
  };
  if (!c_UserData::IsPlainMapName(r.Map)) {
    std::string shown = Printable(r.Map, sizeof r.Map);
    engine::logError("save: the current map \"%s\" is not a map name", shown.c_str());
    r.SendStat("WrongCurrentMap", shown.c_str());
    r.SendStat("WrongCurrentMap", 0);
    resetToStart();
    return;
  }
  char mapPath[96];
  std::snprintf(mapPath, sizeof mapPath, "scenes/maps/%s.data", r.Map);
  c_DataFile mapFile(mapPath);
  if (!mapFile.Root()) {
    engine::logError("save: the current map %s has no map file %s", r.Map, mapPath);
    r.SendStat("WrongCurrentMap", r.Map);
    r.SendStat("WrongCurrentMap", 0);
    resetToStart();
    return;
  }
  xml_node* info = mapFile.Root()->first_node("MapInfo");
  xml_node* tiles = mapFile.Root()->first_node("tiles");
  int sizeX = 0, sizeY = 0, respawnX = 0, respawnY = 0;
  Attribute(tiles, "sizeX", &sizeX);
  Attribute(tiles, "sizeY", &sizeY);
  Attribute(info, "RespawnX", &respawnX);
  Attribute(info, "RespawnY", &respawnY);
  if (r.PlayerX >= 1 && r.PlayerY >= 1 && r.PlayerX < sizeX && r.PlayerY < sizeY) return;

  r.SendStat("DidResetPosition", r.Map);
  r.MapFlag = 0;
  const char* respawnMap = Attribute(info, "RespawnMap");
  if (!respawnMap || !c_UserData::IsPlainMapName(respawnMap, std::strlen(respawnMap) + 1)) {
    engine::logError("%s: \"MapInfo\" has no usable \"RespawnMap\"", mapPath);
    resetToStart();
    return;
  }
  r.SetMap(respawnMap);
  r.SetPos(respawnX, respawnY);
}

}  // namespace

std::string c_UserData::SavePath() { return engine::FileUtils::getInstance()->getWritablePath() + "save.db"; }

bool c_UserData::IsPlainMapName(const char* name, size_t capacity) {
  if (!name) return false;
  size_t length = strnlen(name, capacity);
  if (length == 0 || length >= capacity || length > 49) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = name[i];
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

// ---------------------------------------------------------------- life cycle

void c_UserData::Init() {
  // Without a start position in the game data the old one stays.
  char map[kMapNameSize];
  std::memcpy(map, Map, sizeof map);
  int32_t playerX = PlayerX, playerY = PlayerY;
  uint32_t time = Time;
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  std::memcpy(Map, map, sizeof map);
  PlayerX = playerX;
  PlayerY = playerY;
  Time = time;

  c_DataFile file("scenes/game.data");
  xml_node* gamedata = file.Root() ? file.Root()->first_node("gamedata") : nullptr;
  if (gamedata) {
    xml_node* playerpos = gamedata->first_node("playerpos");
    Attribute(playerpos, "x", &PlayerX);
    Attribute(playerpos, "y", &PlayerY);
    SetMap(Attribute(playerpos, "scene"));
    int startingTime = 0;
    Attribute(gamedata->first_node("startingtime"), "value", &startingTime);
    Time = static_cast<uint32_t>(startingTime);
  } else {
    engine::logError("scenes/game.data has no \"gamedata\": the new game keeps the old start position");
  }

  std::snprintf(OutdoorMap, sizeof OutdoorMap, "%s", "dinoland");
  OutdoorX = 29;
  OutdoorY = 41;
  OutdoorWidth = 90;
  OutdoorHeight = 80;
  OutdoorMapId = 0;
  Hp = 16;
  MaxHp = 16;
  std::fill(std::begin(Inventory), std::end(Inventory), kNeverOwned);
  InterfaceItem = -1;
  ActionItem = -1;
  PantsColor = 1;
  ShirtColor = 3;
  HairStyle = 4;
  HairColor = 6;
  SoundOn = 1;
  Diamonds = 25;
  VideoCooldown = 0.0f;
  ShowVideoPopUp = 1;
  Candle = kFreshCandle;
  MusicOn = 1;
  MovementMode = 1;

  UserNumber = static_cast<int32_t>(lrand48() % 32000);
  for (int i = 0; i < 32; ++i) {
    int n = static_cast<int>(lrand48() % 36);
    UserId[i] = static_cast<char>(n < 10 ? '0' + n : 'A' + (n - 10));
  }
  UserId[32] = '\0';
}

void c_UserData::LoadUserData() {
  const std::string path = SavePath();
  s_ReadResult read = ReadSave(this, path);
  if (SaveFolderTaken) {
    // The other instance's files are its own: read, never moved nor written.
    engine::logError("another Quillmoor is playing on the save folder of %s: this one plays without saving",
                     path.c_str());
    HeldSaveReported = true;
    PushMenu("popupwarningsaveinuse");
    if (read.Outcome != e_Read::Loaded) return;
    MendLoadedRecord(*this);
    CheckLoadedPosition(*this);
    return;
  }
  switch (read.Outcome) {
    case e_Read::Unreadable:
      // Not damaged, only out of reach now: a new game is played, and no save goes over
      // the file until it can be read again (each save looks once more, SaveUserData).
      engine::logError("save %s %s: it is left as it is and not saved over while it cannot be read", path.c_str(),
                       read.Why.c_str());
      SaveFileHeld = true;
      HeldSaveReported = true;
      PushMenu("popupwarningunabletosave");
      return;
    case e_Read::Damaged:
      engine::logError("save %s cannot be used: %s", path.c_str(), read.Why.c_str());
      if (!MoveSaveAside(path, read.Why.c_str())) SaveFileHeld = true;
      PushMenu("popupwarningdatacorrupted");
      SaveUserData();
      return;
    case e_Read::Nothing:
      SaveUserData();
      return;
    case e_Read::Loaded:
      break;
  }
  LongerSaveToKeep = read.Longer;
  ShorterSaveToKeep = read.Shorter;
  MendLoadedRecord(*this);
  CheckLoadedPosition(*this);
}

namespace {

enum class e_Held { StillHeld, Released };

// A save this run could not read, or could not move aside, is looked at again before
// anything is written over it: it is released when it is gone, empty, or proves
// damaged (then it is moved aside); a save that now reads as a good one stays untouched,
// because the record in memory is not the progress it holds.
e_Held RetryHeldSave(const std::string& path) {
  auto scratch = std::make_unique<c_UserData>();
  const s_ReadResult read = ReadSave(scratch.get(), path);
  switch (read.Outcome) {
    case e_Read::Nothing:
      engine::logInfo("save %s: the file that could not be read is gone; saving again", path.c_str());
      return e_Held::Released;
    case e_Read::Damaged:
      if (!MoveSaveAside(path, read.Why.c_str())) return e_Held::StillHeld;
      PushMenu("popupwarningdatacorrupted");
      return e_Held::Released;
    case e_Read::Unreadable:
      engine::logError("not saving: the save %s still %s", path.c_str(), read.Why.c_str());
      return e_Held::StillHeld;
    case e_Read::Loaded:
      engine::logError("not saving: %s holds progress that this run could not load at start-up; it is kept as it is",
                       path.c_str());
      return e_Held::StillHeld;
  }
  return e_Held::StillHeld;
}

// Before the first save writes over a record of another length (another version's), the
// whole file is copied beside it: a longer one's tail is in no record of this version, and
// a shorter one is all that version can read. False when it could not be kept.
bool KeepSaveOfOtherLength(const std::string& path, const char* tag) {
  if (!PathExists(path)) return true;
  const std::string copy = PathBeside(path, tag);
  std::error_code ec;
  if (!std::filesystem::copy_file(path, copy, ec)) {
    engine::logError("save %s holds a %s record, and it could not be copied to %s (%s): not saving over it",
                     path.c_str(), tag, copy.c_str(), ec.message().c_str());
    return false;
  }
  engine::logWarning("save %s holds a %s record than this version writes: the file is kept as %s", path.c_str(), tag,
                     copy.c_str());
  return true;
}

}  // namespace

bool c_UserData::SaveUserData(bool quiet) {
  const std::string path = SavePath();
  auto tell = [quiet](const char* menu) {
    if (!quiet) PushMenu(menu);
  };
  auto reportUnable = [this, &tell](const char* statistic, int code) {
    if (statistic && !SaveErrorReported) {
      SaveErrorReported = true;
      SendStat(statistic, code);
    }
    tell("popupwarningunabletosave");
  };
  if (SaveFolderTaken) {
    engine::logError("not saving: another Quillmoor is playing on the save folder of %s", path.c_str());
    if (!HeldSaveReported) {
      HeldSaveReported = true;
      tell("popupwarningunabletosave");
    }
    return false;
  }
  if (SaveFileHeld) {
    if (RetryHeldSave(path) == e_Held::StillHeld) {
      // The player hears of it once in the run.
      if (!HeldSaveReported) {
        HeldSaveReported = true;
        tell("popupwarningunabletosave");
      }
      return false;
    }
    SaveFileHeld = false;
  }
  if (LongerSaveToKeep || ShorterSaveToKeep) {
    if (!KeepSaveOfOtherLength(path, LongerSaveToKeep ? "longer" : "shorter")) {
      reportUnable(nullptr, 0);
      return false;
    }
    LongerSaveToKeep = false;
    ShorterSaveToKeep = false;
  }
  ValidUserData(this);

  s_WriteResult write = WriteSave(this, path);
  if (write.Outcome == e_Write::Saved) return true;
  engine::logError("save %s: %s (SQLite %d)", path.c_str(), write.Why.c_str(), write.Code);
  if (write.Outcome == e_Write::OpenFailed) {
    // A file that cannot be opened says nothing about its content: it is left alone and
    // the next save tries again.
    reportUnable("UnableToOpenDB", write.Code);
    return false;
  }
  if (write.Outcome == e_Write::WriteFailed) {
    reportUnable("CouldNotSaveAfterMultipleRetry", write.Code);
    return false;
  }

  // The file opened but is not a save we can write: keep it aside and start anew.
  if (!MoveSaveAside(path, write.Why.c_str())) {
    SaveFileHeld = true;
    reportUnable(nullptr, 0);
    return false;
  }
  tell("popupwarningdatacorrupted");
  s_WriteResult retry = WriteSave(this, path);
  if (retry.Outcome == e_Write::Saved) return true;
  engine::logError("save %s: a new file could not be written either: %s (SQLite %d)", path.c_str(),
                   retry.Why.c_str(), retry.Code);
  reportUnable(retry.Outcome == e_Write::OpenFailed ? "UnableToOpenDB" : "CouldNotSaveAfterMultipleRetry", retry.Code);
  return false;
}

void c_UserData::Reset(bool challenge) {
  // What a restart carries over.
  int32_t diamonds = Diamonds;
  uint8_t likedFacebook = LikedFacebook;
  char userId[sizeof UserId];
  std::memcpy(userId, UserId, sizeof userId);
  uint16_t inventory2 = Inventory[2];
  uint8_t reserved1 = Reserved62892;
  uint8_t reserved3[sizeof Reserved204668];
  std::memcpy(reserved3, Reserved204668, sizeof reserved3);

  Init();
  if (likedFacebook) LikeFacebook();

  Diamonds = diamonds;
  LikedFacebook = likedFacebook;
  std::memcpy(UserId, userId, sizeof userId);
  Inventory[2] = inventory2;
  Reserved62892 = reserved1;
  std::memcpy(Reserved204668, reserved3, sizeof reserved3);

  if (challenge) SetChallengeMode();
  if (Hooks.ReplaceGameScene) {
    Hooks.ReplaceGameScene();
  } else {
    engine::logWarning("progress reset: no gameplay scene to replace");
  }
  SaveUserData();
}

void c_UserData::Cleanup() {
  auto clear = [](s_SpawnSlot* slots, const std::function<bool(int)>& known, const char* what) {
    if (!known) {
      engine::logWarning("no gameplay scene: the %s spawn slots are kept as saved", what);
      return;
    }
    for (int id = 0; id < kSpawnSlots; ++id) {
      s_SpawnSlot& slot = slots[id];
      if ((slot.Present || slot.RespawnSeconds) && !known(id)) {
        slot.Present = 0;
        slot.RespawnSeconds = 0;
      }
    }
  };
  clear(ObjectSpawn, Hooks.IsObjectSpawn, "object");
  clear(MonsterSpawn, Hooks.IsMonsterSpawn, "monster");
}

bool c_UserData::ValidUserData(c_UserData*) { return true; }

// ---------------------------------------------------------------- setters

void c_UserData::SetMap(const char* name) {
  if (!name || strnlen(name, kMapNameSize) >= kMapNameSize) {
    engine::logError("SetMap: refused %s; a map name has at most 49 characters", name ? "a longer name" : "no name");
    return;
  }
  // The bytes after the name are cleared so that no older, longer name shows through.
  size_t length = std::strlen(name);
  std::memset(Map, 0, sizeof Map);
  std::memcpy(Map, name, length);
}

void c_UserData::SetPos(int x, int y) {
  PlayerX = x;
  PlayerY = y;
}

void c_UserData::SetHp(int hp) {
  Hp = hp;
  if (Hooks.RefreshHearts) Hooks.RefreshHearts();
}

void c_UserData::SetMaxHP(int maxHp) {
  MaxHp = std::min(maxHp, 60);
  if (Hooks.RefreshHearts) Hooks.RefreshHearts();
}

void c_UserData::LikeFacebook() {
  LikedFacebook = 1;
  SetMaxHP(MaxHp + 4);
  SetHp(MaxHp);
}

void c_UserData::SetSexe(int sexe) {
  if (sexe != 1 && sexe != 2) SendStat("Sexe", sexe);
  Sexe = sexe;
}

namespace {
// An index inside [0, count): compared unsigned, so negative indexes fail too.
bool InBound(int index, int count) { return static_cast<unsigned>(index) < static_cast<unsigned>(count); }
}  // namespace

void c_UserData::AddInventory(int kind, int amount, bool silent) {
  if (!InBound(kind, kObjectKinds)) {
    SendStat("ModifyingWrongObject", kind);
    return;
  }
  if (Inventory[kind] == kNeverOwned) {
    Inventory[kind] = 0;
    if (!silent) {
      if (Hooks.MarkNewItem) Hooks.MarkNewItem(kind);
      int type = Hooks.ObjectType ? Hooks.ObjectType(kind) : -1;
      if (type != 10) {
        std::string label = Hooks.LocalizedText ? Hooks.LocalizedText("code_8") : std::string("code_8");
        std::string name = Hooks.ObjectName ? Hooks.ObjectName(kind) : "#" + std::to_string(kind);
        std::string text = label + ": " + name;
        if (Hooks.ShowExplanation) {
          Hooks.ShowExplanation(text);
        } else {
          engine::logInfo("explanation: %s", text.c_str());
        }
      }
    }
  }
  // Counts stay within 0 to 65534: one more would read as "never owned", one less wrap.
  const long long count = static_cast<long long>(Inventory[kind]) + amount;
  Inventory[kind] = static_cast<uint16_t>(std::clamp<long long>(count, 0, kNeverOwned - 1));
}

void c_UserData::AddCreation(int kind, int amount) {
  if (!InBound(kind, kObjectKinds)) return SendStat("WrongObjectID", kind);
  Creation[kind] = static_cast<uint16_t>(std::clamp<long long>(static_cast<long long>(Creation[kind]) + amount, 0, 65535));
}

void c_UserData::AddGathered(int kind, int amount) {
  if (!InBound(kind, kObjectKinds)) return SendStat("WrongGatherID", kind);
  Gathered[kind] = static_cast<uint16_t>(std::clamp<long long>(static_cast<long long>(Gathered[kind]) + amount, 0, 65535));
}

void c_UserData::AddMonsterKilled(int kind) {
  if (!InBound(kind, kMonsterKinds)) return SendStat("WrongMonsterID", kind);
  if (MonsterKilled[kind] < 65535) ++MonsterKilled[kind];
}

void c_UserData::SetLearnedRecipe(int id) {
  if (!InBound(id, kRecipes)) return SendStat("WrongRecipe", id);
  LearnedRecipe[id] = 1;
}

void c_UserData::ReadTutorial(int id) {
  if (!InBound(id, kTutorials)) return SendStat("WrongTutorial", id);
  TutorialRead[id] = 1;
}

void c_UserData::SetCondition(int id) {
  if (!InBound(id, kConditions)) return SendStat("WrongCondition", id);
  Condition[id] = 1;
}

void c_UserData::SetCompletedQuest(int id) {
  if (!InBound(id, kQuests)) return SendStat("WrongQuestID", id);
  CompletedQuest[id] = 1;
}

void c_UserData::ResetQuestCompleted(int id) {
  if (!InBound(id, kQuests)) return SendStat("WrongQuestID", id);
  CompletedQuest[id] = 0;
}

void c_UserData::SetPaidHint(int id) {
  if (!InBound(id, kHints)) return SendStat("WrongPaidHint", id);
  PaidHint[id] = 1;
}

void c_UserData::SetInterfaceItem(int position, int kind) {
  if (position != 0) return SendStat("WrongPosition", position);
  InterfaceItem = kind;
}

void c_UserData::SetDiscoveredMap(int map, int column, int row) {
  if (!InBound(map, kMaps)) return SendStat("WrongDiscovered Map", map);
  // Column and row are each checked: a column past 89 would land in the next map's cells.
  if (!InBound(column, 90) || !InBound(row, 90)) return SendStat("WrongDiscovered Map2", column);
  DiscoveredMap[map * kMapCells + (row / 2) * 45 + column / 2] = 1;
}

void c_UserData::AddDiamonds(int amount, bool save) {
  // Bounded, so that no reward nor a value from a save can overflow the count.
  Diamonds = static_cast<int32_t>(
      std::clamp<long long>(static_cast<long long>(Diamonds) + amount, -kMaxDiamonds, kMaxDiamonds));
  if (save) SaveUserData();
}

void c_UserData::SetChallengeMode() {
  ChallengeMode = 1;
  SaveUserData();
}

void c_UserData::SetIntroCompleted() {
  IntroCompleted = 1;
  SaveUserData();
}

void c_UserData::SetFirstLaunch(int stage) {
  FirstLaunch = stage;
  SendProgressReport(stage, ChallengeMode);
}

// ---------------------------------------------------------------- queries

bool c_UserData::HasTreasureMap() const {
  if (!Hooks.ObjectType) return false;
  for (int kind = 0; kind < kObjectKinds; ++kind) {
    if (Inventory[kind] != kNeverOwned && Hooks.ObjectType(kind) == 5) return true;
  }
  return false;
}

int c_UserData::GetProgress() const {
  long long points = 0;
  if (Hooks.ObjectProgress) {
    for (int kind = 0; kind < kObjectKinds; ++kind) {
      s_ObjectProgress rule;
      if (!Hooks.ObjectProgress(kind, &rule)) continue;
      if (rule.Type == s_ObjectProgress::Gather) {
        points += static_cast<long long>(std::min<int>(rule.Count, Gathered[kind])) * rule.Points;
      } else if (rule.Type == s_ObjectProgress::Craft) {
        points += static_cast<long long>(Creation[kind]) * rule.Points;
      }
    }
  }
  if (Hooks.MonsterProgress) {
    for (int kind = 0; kind < kMonsterKinds; ++kind) {
      if (MonsterKilled[kind]) points += static_cast<long long>(MonsterKilled[kind]) * Hooks.MonsterProgress(kind);
    }
  }
  if (Hooks.QuestProgress) {
    for (int id = 0; id < kQuests; ++id) {
      if (!CompletedQuest[id]) continue;
      int quest = Hooks.QuestProgress(id);
      if (quest >= 0) points += quest;
    }
  }
  return static_cast<int>(std::clamp<long long>(points, -2147483647LL - 1, 2147483647LL));
}

// ---------------------------------------------------------------- statistics

void c_UserData::SendStat(const char* name, int value, int user) const {
  SendStatistic(name, value, user ? user : UserNumber);
}

void c_UserData::SendStat(const char* name, const char* value, int user) const {
  SendStatistic(name, value, user ? user : UserNumber);
}
