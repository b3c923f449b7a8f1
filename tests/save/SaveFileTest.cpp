// "save.db": the first save, loading with its corrections and position check, failed
// saves, and save files that are not ours or are broken (kept aside, never lost).

#include <climits>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "SaveTestSupport.h"

namespace savetest {
namespace {

using SaveFile = SaveTest;

// A new game's record with 7 diamonds, as a save's blob.
std::vector<unsigned char> SevenDiamonds() {
  std::unique_ptr<c_UserData> record = SaveTest::NewRecord();
  record->Diamonds = 7;
  return Bytes(*record);
}

// Saves `record` and loads it into a fresh new-game record, as a next start would.
std::unique_ptr<c_UserData> SaveAndLoad(c_UserData& record) {
  EXPECT_TRUE(record.SaveUserData());
  std::unique_ptr<c_UserData> loaded = SaveTest::NewRecord();
  loaded->LoadUserData();
  return loaded;
}

TEST_F(SaveFile, FirstStartWritesTheNewRecordAsOneRow) {
  m_Record->LoadUserData();
  std::optional<s_SavedRow> saved = ReadSave(SavePath());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Rows, 1);
  EXPECT_EQ(saved->Id, 1);
  ASSERT_EQ(saved->Data.size(), 204708u);
  EXPECT_TRUE(saved->Data == Bytes(*m_Record));
  EXPECT_EQ(saved->Date.size(), 19u) << "DateTime('now'): " << saved->Date;
  // The diamonds sit little-endian at their fixed offset.
  EXPECT_EQ(saved->Data[204644], 25);
  EXPECT_EQ(saved->Data[204645], 0);
  EXPECT_TRUE(DamagedFiles().empty());
  EXPECT_TRUE(m_PopUps.empty());

  // Saving again replaces the row rather than adding one.
  m_Record->Diamonds = 300;
  ASSERT_TRUE(m_Record->SaveUserData());
  saved = ReadSave(SavePath());
  EXPECT_EQ(saved->Rows, 1);
  EXPECT_EQ(saved->Data[204644] | saved->Data[204645] << 8, 300);
}

TEST_F(SaveFile, LoadBringsBackEveryByte) {
  c_UserData& r = *m_Record;
  r.SetPos(4, 3);
  r.Diamonds = 123456;
  r.Candle = 12.5f;
  r.ObjectSpawn[2499] = {1, 0, -7, 300, {0, 0}, 86400};
  r.FirstLaunch = 7;
  r.MonsterKilled[49] = 1;
  r.SetCompletedQuest(280);
  r.UserId[5] = 'Q';
  std::unique_ptr<c_UserData> loaded = SaveAndLoad(r);
  EXPECT_TRUE(Bytes(*loaded) == Bytes(r));
}

// Where a loaded position ends up. The fixture's "farm" is 20 x 15 tiles and
// respawns at "farmhouse" (5, 6); the new game starts on "farm" at (12, 9).
TEST_F(SaveFile, LoadedPositionIsCheckedAgainstItsMap) {
  struct s_Case {
    const char* Why;
    std::string Map;  // the 50 bytes stored as the map name
    int X, Y;
    const char* ExpectMap;
    int ExpectX, ExpectY;
    const char* Statistic;  // null: none
    const char* StatisticValue;
  };
  const s_Case cases[] = {
      {"inside the map", "farm", 3, 4, "farm", 3, 4, nullptr, nullptr},
      {"on the last column and row", "farm", 19, 14, "farm", 19, 14, nullptr, nullptr},
      {"column 0", "farm", 0, 5, "farmhouse", 5, 6, "DidResetPosition", "farm"},
      {"row 0", "farm", 5, 0, "farmhouse", 5, 6, "DidResetPosition", "farm"},
      {"column at the width", "farm", 20, 5, "farmhouse", 5, 6, "DidResetPosition", "farm"},
      {"row at the height", "farm", 5, 15, "farmhouse", 5, 6, "DidResetPosition", "farm"},
      {"no such map", "nosuchmap", 3, 4, "farm", 12, 9, "WrongCurrentMap", "nosuchmap"},
      {"a path instead of a name", "../../../etc/passwd", 3, 4, "farm", 12, 9, "WrongCurrentMap", "../../../etc/passwd"},
      {"a name with a slash", "maps/farm", 3, 4, "farm", 12, 9, "WrongCurrentMap", "maps/farm"},
      {"an empty name", "", 3, 4, "farm", 12, 9, "WrongCurrentMap", ""},
      {"no end inside the field", std::string(50, 'f'), 3, 4, "farm", 12, 9, "WrongCurrentMap", nullptr},
      {"a respawn map that is a path", "badrespawn", 0, 0, "farm", 12, 9, "DidResetPosition", "badrespawn"},
  };
  for (const s_Case& c : cases) {
    SCOPED_TRACE(c.Why);
    std::unique_ptr<c_UserData> record = NewRecord();
    std::memset(record->Map, 0, sizeof record->Map);
    std::memcpy(record->Map, c.Map.data(), c.Map.size());
    record->SetPos(c.X, c.Y);
    record->MapFlag = 1;
    ClearSentStatistics();
    std::unique_ptr<c_UserData> loaded = SaveAndLoad(*record);
    EXPECT_STREQ(loaded->Map, c.ExpectMap);
    EXPECT_EQ(loaded->PlayerX, c.ExpectX);
    EXPECT_EQ(loaded->PlayerY, c.ExpectY);
    if (!c.Statistic) {
      EXPECT_TRUE(SentStatistics().empty());
      EXPECT_EQ(loaded->MapFlag, 1);
      continue;
    }
    EXPECT_EQ(loaded->MapFlag, 0);
    ASSERT_FALSE(SentStatistics().empty());
    EXPECT_EQ(SentStatistics()[0].name, c.Statistic);
    if (c.StatisticValue) {
      EXPECT_EQ(SentStatistics()[0].value, c.StatisticValue);
    }
    if (std::string(c.Statistic) == "WrongCurrentMap") {
      ASSERT_EQ(SentStatistics().size(), 2u);
      EXPECT_EQ(SentStatistics()[1].value, "0");
    }
  }
}

// Quests that older versions completed too early are cleared by the story stage.
TEST_F(SaveFile, LoadClearsQuestsAheadOfTheStoryStage) {
  struct s_Case {
    int Stage;
    int KilledMonster49;
    int Quest;
    bool Kept;
  };
  const s_Case cases[] = {
      {1, 1, 230, true},  {1, 1, 231, false}, {1, 1, 253, false}, {1, 1, 254, true},  {1, 1, 255, true},
      {1, 1, 256, false}, {1, 1, 276, true},  {1, 1, 283, false}, {1, 1, 284, true},  {1, 1, 290, false},
      {1, 1, 291, false}, {1, 1, 292, true},  {-2, 1, 231, false}, {2, 1, 231, true}, {2, 1, 240, false},
      {3, 1, 290, true},  {3, 1, 291, false}, {4, 1, 245, true},  {4, 1, 246, false}, {4, 1, 265, true},
      {5, 1, 246, true},  {5, 1, 291, true},  {5, 1, 264, false}, {5, 1, 265, true},  {6, 1, 283, false},
      {7, 1, 260, true},  {7, 1, 280, true},  {7, 0, 280, false}, {7, 0, 284, true},
  };
  for (const s_Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.Stage) + ", kills " + std::to_string(c.KilledMonster49) + ", quest " +
                 std::to_string(c.Quest));
    std::unique_ptr<c_UserData> record = NewRecord();
    record->SetPos(3, 3);
    record->FirstLaunch = c.Stage;
    record->MonsterKilled[49] = static_cast<uint16_t>(c.KilledMonster49);
    record->SetCompletedQuest(c.Quest);
    std::unique_ptr<c_UserData> loaded = SaveAndLoad(*record);
    EXPECT_EQ(loaded->CompletedQuest[c.Quest], c.Kept ? 1 : 0);
  }
}

TEST_F(SaveFile, LoadMendsMonsterSpawnsOlderVersionsLeftWrong) {
  c_UserData& r = *m_Record;
  r.SetPos(3, 3);
  r.MonsterSpawn[1932] = {1, 0, 10, 10, {0, 0}, 50};
  r.MonsterSpawn[1945] = {1, 0, 10, 10, {0, 0}, 50};
  r.MonsterSpawn[1946] = {1, 0, 10, 10, {0, 0}, 50};
  r.MonsterSpawn[211] = {1, 0, 55, 53, {0, 0}, 0};
  r.MonsterSpawn[222] = {1, 0, 61, 54, {0, 0}, 0};
  r.MonsterSpawn[212] = {1, 0, 62, 53, {0, 0}, 0};
  r.MonsterSpawn[214] = {1, 0, 58, 53, {0, 0}, 0};
  std::unique_ptr<c_UserData> loaded = SaveAndLoad(r);
  EXPECT_EQ(loaded->MonsterSpawn[1932].Present, 0);
  EXPECT_EQ(loaded->MonsterSpawn[1945].RespawnSeconds, 0);
  EXPECT_EQ(loaded->MonsterSpawn[1946].RespawnSeconds, 50);
  EXPECT_EQ(loaded->MonsterSpawn[211].Column, 65);
  EXPECT_EQ(loaded->MonsterSpawn[211].Row, 51);
  EXPECT_EQ(loaded->MonsterSpawn[222].Column, 65);
  EXPECT_EQ(loaded->MonsterSpawn[212].Column, 62);
  EXPECT_EQ(loaded->MonsterSpawn[214].Column, 58);
}

TEST_F(SaveFile, TwoFailedSavesSendOneStatisticAndShowTwoPopUps) {
  c_UserData& r = *m_Record;
  ASSERT_TRUE(r.SaveUserData());
  std::vector<unsigned char> before = Bytes(r);

  // Another program holds the file locked: the save cannot be written.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(SavePath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(r.SaveUserData());
  sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // The writable folder cannot exist (it would be below a plain file): it cannot be opened.
  WriteFile(m_Dir / "plainfile", "x");
  engine::FileUtils::getInstance()->setWritablePath((m_Dir / "plainfile" / "sub").string());
  EXPECT_FALSE(r.SaveUserData());

  EXPECT_EQ(CountSentStatistics("CouldNotSaveAfterMultipleRetry") + CountSentStatistics("UnableToOpenDB"), 1);
  EXPECT_EQ(CountSentStatistics("CouldNotSaveAfterMultipleRetry"), 1);
  EXPECT_EQ(SentStatistics().back().value, std::to_string(SQLITE_BUSY)) << "the SQLite result code";
  EXPECT_EQ(SentStatistics().back().user, r.UserNumber);
  EXPECT_EQ(PopUps("popupwarningunabletosave"), 2);
  EXPECT_TRUE(Bytes(r) == before) << "the record in memory stays as it was";
  EXPECT_TRUE(DamagedFiles().empty()) << "a locked save is not a damaged one";
  std::optional<s_SavedRow> saved = ReadSave(SavePath());
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->Data == before) << "the earlier save is intact";
}

TEST_F(SaveFile, OpenFailureIsReportedAsUnableToOpen) {
  WriteFile(m_Dir / "plainfile", "x");
  engine::FileUtils::getInstance()->setWritablePath((m_Dir / "plainfile" / "sub").string());
  EXPECT_FALSE(m_Record->SaveUserData());
  EXPECT_EQ(CountSentStatistics("UnableToOpenDB"), 1);
  EXPECT_EQ(SentStatistics().back().value, std::to_string(SQLITE_CANTOPEN));
  EXPECT_EQ(SentStatistics().back().user, m_Record->UserNumber);
  EXPECT_EQ(PopUps("popupwarningunabletosave"), 1);
}

// Files found in place of a save at start-up that open and prove not to be a save of
// ours, or hold no record. Each one is moved aside byte for byte, the player is told,
// the log says why, and a new save is written beside it.
TEST_F(SaveFile, UnusableSaveIsKeptAsideAndANewOneStarted) {
  struct s_Case {
    const char* Why;
    std::function<void(const fs::path&)> Make;
    const char* Logged;
    int ExpectDiamonds;
  };
  const s_Case cases[] = {
      {"not a database", [](const fs::path& p) { WriteFile(p, std::string(3000, 'z')); }, "not a database", 25},
      {"a database of other tables",
       [](const fs::path& p) { Exec(p, "CREATE TABLE Scores (who TEXT, points INT); INSERT INTO Scores VALUES ('a', 1);"); },
       "without the table Master", 25},
      {"a table Master of another layout",
       [](const fs::path& p) { Exec(p, "CREATE TABLE Master (id INT, payload TEXT); INSERT INTO Master VALUES (1, 'x');"); },
       "another layout", 25},
      {"a NULL record", [](const fs::path& p) { WriteSaveWithBlob(p, std::nullopt); }, "NULL", 25},
      {"a record of text",
       [](const fs::path& p) {
         WriteSaveWithBlob(p, std::vector<unsigned char>{});
         Exec(p, "UPDATE Master SET data = 'hello';");
       },
       "not a blob", 25},
      // SQLite reads a file this short as an empty database: its byte would be lost.
      {"a single byte", [](const fs::path& p) { WriteFile(p, "q"); }, "holds no record", 25},
      {"an empty database", [](const fs::path& p) { Exec(p, "PRAGMA user_version = 7;"); }, "holds no record", 25},
      {"the table Master without a row",
       [](const fs::path& p) {
         Exec(p, "CREATE TABLE 'Master' ('id' INT NOT NULL,'data' BLOB NULL,'date' DATETIME NULL, PRIMARY KEY('id'));");
       },
       "holds no record", 25},
      // Tables of another shape: loading one row and saving another would lose progress.
      {"a single row whose id is not 1",
       [](const fs::path& p) {
         WriteSaveWithBlob(p, SevenDiamonds());
         Exec(p, "UPDATE Master SET id = 2;");
       },
       "none of id 1", 25},
      {"two rows, the other first",
       [](const fs::path& p) {
         WriteSaveWithBlob(p, SevenDiamonds());
         Exec(p, "INSERT INTO Master (id, data) VALUES (0, x'00');");
       },
       "holds 2 rows", 25},
      {"no primary key",
       [](const fs::path& p) {
         Exec(p, "CREATE TABLE Master (id INT, data BLOB, date DATETIME);");
         Exec(p, "INSERT INTO Master VALUES (1, zeroblob(204708), NULL);");
       },
       "another layout", 25},
      {"a trigger that deletes what is saved",
       [](const fs::path& p) {
         WriteSaveWithBlob(p, SevenDiamonds());
         Exec(p, "CREATE TRIGGER wipe AFTER INSERT ON Master BEGIN DELETE FROM Master; END;");
       },
       "trigger wipe", 25},
      // The right size, random bytes: no game wrote it.
      {"a record of random bytes",
       [](const fs::path& p) {
         std::vector<unsigned char> noise(204708);
         std::mt19937 random(36);
         for (unsigned char& byte : noise) byte = static_cast<unsigned char>(random());
         WriteSaveWithBlob(p, noise);
       },
       "cannot be a game's progress", 25},
  };
  for (const s_Case& c : cases) {
    SCOPED_TRACE(c.Why);
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
    m_Log.clear();
    m_PopUps.clear();
    c.Make(SavePath());
    std::vector<unsigned char> original = ReadFile(SavePath());
    ASSERT_FALSE(original.empty());

    std::unique_ptr<c_UserData> loaded = NewRecord();
    loaded->LoadUserData();

    std::vector<fs::path> aside = DamagedFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadFile(aside[0]) == original) << "the player's file is kept as it was";
    EXPECT_TRUE(LogMentions(c.Logged)) << "the log says why";
    EXPECT_TRUE(LogMentions(aside[0].filename().string())) << "the log says where it went";
    EXPECT_EQ(PopUps("popupwarningdatacorrupted"), 1);
    EXPECT_EQ(loaded->Diamonds, c.ExpectDiamonds);
    std::optional<s_SavedRow> saved = ReadSave(SavePath());
    ASSERT_TRUE(saved) << "a new save is written";
    EXPECT_TRUE(saved->Data == Bytes(*loaded));
  }
}

// A record of another length is a save all the same: a shorter one is loaded with the
// rest a new game's, the first 204,708 bytes of a longer one are loaded, and nobody is
// told of damage. The first save over either keeps the whole file beside it.
TEST_F(SaveFile, RecordsOfAnotherLengthLoadAsSaves) {
  std::vector<unsigned char> record = Bytes(*m_Record);
  std::vector<unsigned char> shorter(record.begin(), record.begin() + 204644);
  std::vector<unsigned char> longer = record;
  longer[204644] = 0x09;  // 9 diamonds
  longer[204645] = 0;
  longer.resize(1 << 20, 0xAB);
  shorter[132] = 7;  // Hp

  {
    SCOPED_TRACE("shorter");
    WriteSaveWithBlob(SavePath(), shorter);
    const std::vector<unsigned char> original = ReadFile(SavePath());
    std::unique_ptr<c_UserData> loaded = NewRecord();
    loaded->LoadUserData();
    EXPECT_EQ(loaded->Hp, 7) << "the saved bytes are loaded";
    EXPECT_EQ(loaded->Diamonds, 25) << "the rest is a new game's";
    EXPECT_TRUE(m_PopUps.empty());
    EXPECT_TRUE(DamagedFiles().empty());
    EXPECT_TRUE(LogMentions("204644 bytes"));
    EXPECT_TRUE(ReadFile(SavePath()) == original) << "loading writes nothing";
    EXPECT_TRUE(KeptCopies("shorter").empty()) << "nothing is copied before a save would write over it";
    EXPECT_TRUE(loaded->SaveUserData());
    // The version that wrote it reads only its own length: its file is kept as it was.
    std::vector<fs::path> copies = KeptCopies("shorter");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadFile(copies[0]) == original);
    EXPECT_EQ(ReadSave(SavePath())->Data.size(), 204708u);
    EXPECT_TRUE(loaded->SaveUserData());
    EXPECT_EQ(KeptCopies("shorter").size(), 1u) << "one copy, before the first save only";
  }
  fs::remove(SavePath());
  m_Log.clear();
  {
    SCOPED_TRACE("longer");
    WriteSaveWithBlob(SavePath(), longer);
    const std::vector<unsigned char> original = ReadFile(SavePath());
    std::unique_ptr<c_UserData> loaded = NewRecord();
    loaded->LoadUserData();
    EXPECT_EQ(loaded->Diamonds, 9);
    EXPECT_TRUE(m_PopUps.empty());
    EXPECT_TRUE(DamagedFiles().empty());
    EXPECT_TRUE(LogMentions("1048576 bytes"));
    EXPECT_TRUE(LongerCopies().empty()) << "nothing is copied before a save would write over it";

    loaded->Diamonds = 10;
    EXPECT_TRUE(loaded->SaveUserData());
    std::vector<fs::path> copies = LongerCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadFile(copies[0]) == original) << "the whole longer record is kept";
    EXPECT_TRUE(LogMentions(copies[0].filename().string()));
    std::optional<s_SavedRow> saved = ReadSave(SavePath());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->Data == Bytes(*loaded));
    EXPECT_TRUE(loaded->SaveUserData());
    EXPECT_EQ(LongerCopies().size(), 1u) << "one copy, before the first save only";
    EXPECT_TRUE(m_PopUps.empty());
  }
}

// A save that cannot be opened is not damaged (here a folder stands where the file
// should be): nothing is moved, the player is told once, the new game is not saved over
// it, and each later save looks again.
TEST_F(SaveFile, SaveThatCannotBeOpenedAtStartUpIsNotDamage) {
  fs::create_directory(SavePath());
  WriteFile(SavePath() / "keep.txt", "mine");
  std::unique_ptr<c_UserData> loaded = NewRecord();
  loaded->LoadUserData();
  EXPECT_TRUE(DamagedFiles().empty());
  EXPECT_EQ(PopUps("popupwarningdatacorrupted"), 0);
  EXPECT_EQ(PopUps("popupwarningunabletosave"), 1);
  EXPECT_FALSE(loaded->SaveUserData());
  EXPECT_FALSE(loaded->SaveUserData());
  EXPECT_EQ(PopUps("popupwarningunabletosave"), 1) << "told once";
  EXPECT_TRUE(fs::is_directory(SavePath()));
  EXPECT_EQ(ReadFile(SavePath() / "keep.txt").size(), 4u);

  // The way is clear again: the next save writes.
  fs::remove_all(SavePath());
  loaded->Diamonds = 77;
  EXPECT_TRUE(loaded->SaveUserData());
  std::optional<s_SavedRow> saved = ReadSave(SavePath());
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->Data == Bytes(*loaded));
}

// A save that opened at start-up but cannot be opened when the game saves: it is left
// alone and the following save tries again.
TEST_F(SaveFile, SaveThatCannotBeOpenedLaterIsLeftAloneAndRetried) {
  ASSERT_TRUE(m_Record->SaveUserData());
  fs::remove(SavePath());
  fs::create_directory(SavePath());
  EXPECT_FALSE(m_Record->SaveUserData());
  EXPECT_TRUE(DamagedFiles().empty()) << "a file out of reach is not damaged";
  EXPECT_EQ(PopUps("popupwarningdatacorrupted"), 0);
  EXPECT_EQ(PopUps("popupwarningunabletosave"), 1);
  EXPECT_EQ(CountSentStatistics("UnableToOpenDB"), 1);
  EXPECT_TRUE(fs::is_directory(SavePath()));
  fs::remove(SavePath());
  EXPECT_TRUE(m_Record->SaveUserData());
}

// A save locked by another program at start-up is not damaged: it is neither moved
// nor written over while it holds progress this run could not load.
TEST_F(SaveFile, SaveOutOfReachAtStartUpIsNeverSavedOver) {
  m_Record->Diamonds = 500;
  ASSERT_TRUE(m_Record->SaveUserData());
  std::vector<unsigned char> original = ReadFile(SavePath());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(SavePath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

  std::unique_ptr<c_UserData> loaded = NewRecord();
  loaded->LoadUserData();
  sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_FALSE(loaded->SaveUserData()) << "the lock is gone, but the run still does not save over it";

  EXPECT_EQ(loaded->Diamonds, 25);
  EXPECT_TRUE(DamagedFiles().empty());
  EXPECT_EQ(PopUps("popupwarningdatacorrupted"), 0);
  EXPECT_EQ(PopUps("popupwarningunabletosave"), 1) << "told once, at start-up";
  EXPECT_TRUE(ReadFile(SavePath()) == original);
}

TEST_F(SaveFile, EmptyDatabaseIsANewGameNotADamagedSave) {
  WriteFile(SavePath(), "");
  m_Record->LoadUserData();
  EXPECT_TRUE(DamagedFiles().empty());
  EXPECT_TRUE(m_PopUps.empty());
  std::optional<s_SavedRow> saved = ReadSave(SavePath());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Data.size(), 204708u);
}

// The file is spoiled while the game runs; the next save keeps it and starts anew.
TEST_F(SaveFile, SaveMeetingADamagedFileKeepsItAsideAndSavesANewOne) {
  ASSERT_TRUE(m_Record->SaveUserData());
  WriteFile(SavePath(), std::string(8192, '\x5c'));
  m_Record->Diamonds = 41;

  EXPECT_TRUE(m_Record->SaveUserData());

  std::vector<fs::path> aside = DamagedFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]).size(), 8192u);
  EXPECT_EQ(PopUps("popupwarningdatacorrupted"), 1);
  EXPECT_EQ(PopUps("popupwarningunabletosave"), 0);
  std::optional<s_SavedRow> saved = ReadSave(SavePath());
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->Data == Bytes(*m_Record));
}

// A save that changes shape while the game runs (a second row, a trigger that throws
// away what is written) is kept aside; the record goes into a new file, and the save
// counts only once it reads back.
TEST_F(SaveFile, ASaveIsASaveOnlyWhenItReadsBack) {
  const char* const hostile[] = {
      "CREATE TRIGGER wipe AFTER INSERT ON Master BEGIN DELETE FROM Master; END;",
      "INSERT INTO Master (id, data) VALUES (5, x'01');",
      "CREATE TRIGGER keep BEFORE DELETE ON Master BEGIN SELECT RAISE(IGNORE); END;",
  };
  for (const char* sql : hostile) {
    SCOPED_TRACE(sql);
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
    m_PopUps.clear();
    ASSERT_TRUE(m_Record->SaveUserData());
    ASSERT_TRUE(Exec(SavePath(), sql));
    m_Record->Diamonds = 4321;
    EXPECT_TRUE(m_Record->SaveUserData());
    EXPECT_EQ(DamagedFiles().size(), 1u);
    EXPECT_EQ(PopUps("popupwarningdatacorrupted"), 1);
    std::optional<s_SavedRow> saved = ReadSave(SavePath());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Rows, 1);
    EXPECT_EQ(saved->Id, 1);
    EXPECT_TRUE(saved->Data == Bytes(*m_Record)) << "what is saved is what the next start loads";
    std::unique_ptr<c_UserData> loaded = NewRecord();
    loaded->LoadUserData();
    EXPECT_EQ(loaded->Diamonds, 4321);
  }
}

// Values no play produces, read from a save, are brought inside their bounds where they
// are read, so that nothing computed with them later overflows or stays NaN for ever.
TEST_F(SaveFile, ExtremeValuesFromASaveAreBoundedWhereRead) {
  c_UserData extreme = *m_Record;
  extreme.Hp = INT_MAX - 1;
  extreme.MaxHp = INT_MAX;
  extreme.Diamonds = INT_MAX;
  extreme.VideoCooldown = std::numeric_limits<float>::quiet_NaN();
  extreme.Candle = std::numeric_limits<float>::infinity();
  extreme.InterfaceItem = 1 << 30;
  extreme.ActionItem = INT_MIN;
  extreme.HairColor = -5;
  WriteSaveWithBlob(SavePath(), Bytes(extreme));
  std::unique_ptr<c_UserData> loaded = NewRecord();
  loaded->LoadUserData();
  EXPECT_EQ(loaded->MaxHp, 60);
  EXPECT_EQ(loaded->Hp, 60);
  EXPECT_EQ(loaded->Diamonds, c_UserData::kMaxDiamonds);
  EXPECT_EQ(loaded->VideoCooldown, 0.0f) << "a NaN cool-down is over";
  EXPECT_EQ(loaded->Candle, 119.0f);
  EXPECT_EQ(loaded->InterfaceItem, 249);
  EXPECT_EQ(loaded->ActionItem, -7);
  EXPECT_EQ(loaded->HairColor, 0);
  EXPECT_TRUE(DamagedFiles().empty()) << "odd values are mended, not taken for damage";

  // Adding to the largest count saturates rather than overflowing.
  loaded->AddDiamonds(INT_MAX, false);
  EXPECT_EQ(loaded->Diamonds, c_UserData::kMaxDiamonds);
  loaded->Diamonds = -c_UserData::kMaxDiamonds;
  loaded->AddDiamonds(INT_MIN, false);
  EXPECT_EQ(loaded->Diamonds, -c_UserData::kMaxDiamonds);
  loaded->MonsterKilled[3] = 65535;
  loaded->AddMonsterKilled(3);
  EXPECT_EQ(loaded->MonsterKilled[3], 65535);
  loaded->Creation[4] = 65530;
  loaded->AddCreation(4, 100);
  EXPECT_EQ(loaded->Creation[4], 65535);
}

}  // namespace
}  // namespace savetest
