// The progress record in memory: the new game, its setters and their bounds, the
// new-item rule, restarts and the queries that read content through the hooks.

#include <cctype>
#include <cstring>
#include <functional>
#include <string>

#include "SaveTestSupport.h"

namespace savetest {
namespace {

using UserData = SaveTest;

// Expected values come from two places: the game data under the fixtures folder and constants set
// by Init. SetUp has already called Init on this record, so the test only reads it.
TEST_F(UserData, NewGameTakesStartFromGameDataAndFixedValues) {
  const c_UserData& r = *m_Record;
  EXPECT_STREQ(r.Map, "farm");
  EXPECT_EQ(r.PlayerX, 12);
  EXPECT_EQ(r.PlayerY, 9);
  EXPECT_EQ(r.Time, 30000u);
  EXPECT_STREQ(r.OutdoorMap, "dinoland");
  EXPECT_EQ(r.Hp, 16);
  EXPECT_EQ(r.Diamonds, 25);
  EXPECT_EQ(r.InterfaceItem, -1);
  EXPECT_EQ(r.ActionItem, -1);
  EXPECT_EQ(r.Candle, 119.0f);
  EXPECT_EQ(r.MovementMode, 1);
  // 0xFFFF marks a kind that was never owned, which differs from 0, owned once and used up. A
  // zero-filled record would therefore claim that every kind had been owned.
  for (uint16_t count : r.Inventory) ASSERT_EQ(count, 0xFFFF);
  EXPECT_LT(r.UserNumber, 32000);
  EXPECT_GE(r.UserNumber, 0);
  ASSERT_EQ(std::strlen(r.UserId), 32u);
  for (int i = 0; i < 32; ++i) EXPECT_TRUE(std::isdigit(r.UserId[i]) || std::isupper(r.UserId[i])) << r.UserId;
}

TEST_F(UserData, NewGameWithoutGameDataKeepsTheOldStart) {
  // The folder does not exist, so Init finds no game data and must use its built-in start, which
  // here equals the fixture's farm at 12, 9. TearDown puts the old root back.
  engine::FileUtils::getInstance()->setResourceRoot((m_Dir / "nothing").string());
  // A mark left by play, set to show that a second Init on the same record clears old progress
  // even when reading the game data fails.
  m_Record->Condition[7] = 1;
  m_Record->Init();
  EXPECT_STREQ(m_Record->Map, "farm");
  EXPECT_EQ(m_Record->PlayerX, 12);
  EXPECT_EQ(m_Record->Condition[7], 0) << "the rest is still a new game";
}

// Every bounded setter, given an index just outside its bound (or negative): the
// record stays byte for byte as it was and the named statistic carries the index.
TEST_F(UserData, BadIndexesChangeNothingAndAreReported) {
  // One refused call: its text for the failure trace, the call itself, and the name and value of
  // the statistic it must send.
  struct s_Case {
    const char* Call;
    std::function<void(c_UserData&)> Run;
    const char* Statistic;
    int Value;
  };
  // For the map's second check the reported value is the second argument, even when the third is
  // the bad one. So the call with 0, 0, -1 expects 0 and not -1.
  const s_Case cases[] = {
      {"AddInventory(250)", [](c_UserData& r) { r.AddInventory(250, 1, false); }, "ModifyingWrongObject", 250},
      {"AddInventory(-1)", [](c_UserData& r) { r.AddInventory(-1, 1, false); }, "ModifyingWrongObject", -1},
      {"AddCreation(250)", [](c_UserData& r) { r.AddCreation(250, 1); }, "WrongObjectID", 250},
      {"AddGathered(-3)", [](c_UserData& r) { r.AddGathered(-3, 1); }, "WrongGatherID", -3},
      {"AddMonsterKilled(100)", [](c_UserData& r) { r.AddMonsterKilled(100); }, "WrongMonsterID", 100},
      {"SetLearnedRecipe(150)", [](c_UserData& r) { r.SetLearnedRecipe(150); }, "WrongRecipe", 150},
      {"ReadTutorial(100)", [](c_UserData& r) { r.ReadTutorial(100); }, "WrongTutorial", 100},
      {"SetCondition(200)", [](c_UserData& r) { r.SetCondition(200); }, "WrongCondition", 200},
      {"SetCompletedQuest(350)", [](c_UserData& r) { r.SetCompletedQuest(350); }, "WrongQuestID", 350},
      {"ResetQuestCompleted(-1)", [](c_UserData& r) { r.ResetQuestCompleted(-1); }, "WrongQuestID", -1},
      {"SetPaidHint(200)", [](c_UserData& r) { r.SetPaidHint(200); }, "WrongPaidHint", 200},
      {"SetInterfaceItem(1, 5)", [](c_UserData& r) { r.SetInterfaceItem(1, 5); }, "WrongPosition", 1},
      {"SetDiscoveredMap(70, 0, 0)", [](c_UserData& r) { r.SetDiscoveredMap(70, 0, 0); }, "WrongDiscovered Map", 70},
      {"SetDiscoveredMap(-1, 0, 0)", [](c_UserData& r) { r.SetDiscoveredMap(-1, 0, 0); }, "WrongDiscovered Map", -1},
      {"SetDiscoveredMap(0, 90, 0)", [](c_UserData& r) { r.SetDiscoveredMap(0, 90, 0); }, "WrongDiscovered Map2", 90},
      // column + row x 90 stays below 8100 here, yet the cell would be another map's (or past the record).
      {"SetDiscoveredMap(69, 8099, 0)", [](c_UserData& r) { r.SetDiscoveredMap(69, 8099, 0); }, "WrongDiscovered Map2", 8099},
      {"SetDiscoveredMap(0, 100, 0)", [](c_UserData& r) { r.SetDiscoveredMap(0, 100, 0); }, "WrongDiscovered Map2", 100},
      {"SetDiscoveredMap(0, 0, -1)", [](c_UserData& r) { r.SetDiscoveredMap(0, 0, -1); }, "WrongDiscovered Map2", 0},
  };
  // A fixed number in place of the drawn one, so the user field of each statistic can be compared
  // exactly.
  m_Record->UserNumber = 777;
  for (const s_Case& c : cases) {
    SCOPED_TRACE(c.Call);
    // Emptied for each case, so that the single entry expected below can only come from this call.
    ClearSentStatistics();
    // Comparing the whole record as bytes also catches a write that lands in some other field,
    // which a check of the addressed array alone would miss.
    std::vector<unsigned char> before = Bytes(*m_Record);
    c.Run(*m_Record);
    EXPECT_TRUE(Bytes(*m_Record) == before) << "the record changed";
    // An assertion and not an expectation, because the next lines read entry 0 and must not run on
    // an empty list.
    ASSERT_EQ(SentStatistics().size(), 1u);
    EXPECT_EQ(SentStatistics()[0].name, c.Statistic);
    EXPECT_EQ(SentStatistics()[0].value, std::to_string(c.Value));
    EXPECT_EQ(SentStatistics()[0].user, 777) << "statistics carry the record's user number";
  }
}

// The other side of the refusals above: the highest valid index of several arrays must be stored,
// and without any report.
TEST_F(UserData, LastIndexesInsideTheBoundsAreStored) {
  m_Record->SetCompletedQuest(349);
  m_Record->SetCondition(199);
  m_Record->AddMonsterKilled(99);
  m_Record->SetDiscoveredMap(69, 89, 89);
  m_Record->SetDiscoveredMap(2, 5, 7);
  EXPECT_EQ(m_Record->CompletedQuest[349], 1);
  EXPECT_EQ(m_Record->Condition[199], 1);
  EXPECT_EQ(m_Record->MonsterKilled[99], 1);
  const auto* bytes = reinterpret_cast<const unsigned char*>(m_Record.get());
  // One byte covers a block of two by two cells, so a map takes 45 x 45 = 2025 bytes. Cell 89, 89
  // of map 69 is at 62893 + 69 x 2025 + 44 x 45 + 44 = 204642.
  EXPECT_EQ(bytes[204642], 1) << "the very last cell of the last map";
  // Column and row are halved with the remainder dropped: 5 gives 2 and 7 gives 3, so the byte is
  // 62893 + 4050 + 135 + 2 = 67080. These offsets pin the record's layout; moving a field in front
  // of the maps breaks them.
  EXPECT_EQ(bytes[62893 + 2 * 2025 + 3 * 45 + 2], 1) << "column 5, row 7 of map 2";
  EXPECT_EQ(SentStatistics().size(), 0u);
}

// Unlike a bad index, a bad value here is still written; the statistic is the only sign of it. The
// count staying at 1 after the second call shows that 2 is accepted without a report.
TEST_F(UserData, SexeOutsideOneAndTwoIsStoredAndReported) {
  m_Record->SetSexe(3);
  EXPECT_EQ(m_Record->Sexe, 3);
  EXPECT_EQ(CountSentStatistics("Sexe"), 1);
  EXPECT_EQ(SentStatistics().back().value, "3");
  m_Record->SetSexe(2);
  EXPECT_EQ(m_Record->Sexe, 2);
  EXPECT_EQ(CountSentStatistics("Sexe"), 1);
}

TEST_F(UserData, FirstOwnershipStartsFromZeroMarksTheKindAndExplainsIt) {
  std::vector<int> marked;
  std::vector<std::string> shown;
  // These hooks hold references to locals of the test, so they must not be called once the body
  // has returned. TearDown replaces the whole set of hooks.
  c_UserData::Hooks.MarkNewItem = [&](int kind) { marked.push_back(kind); };
  c_UserData::Hooks.ShowExplanation = [&](const std::string& text) { shown.push_back(text); };
  c_UserData::Hooks.LocalizedText = [](const char* key) { return std::string(key) == "code_8" ? "New item" : "?"; };
  c_UserData::Hooks.ObjectName = [](int kind) { return "Kind" + std::to_string(kind); };
  c_UserData::Hooks.ObjectType = [](int kind) { return kind == 40 ? 10 : 1; };

  // Adding 1 directly to 0xFFFF would wrap the 16-bit count to 0, and the first item would be
  // lost. The setter has to recognise the mark and start from 0.
  m_Record->AddInventory(7, 1, false);
  EXPECT_EQ(m_Record->Inventory[7], 1) << "never owned counts from 0, not from 0xFFFF";
  m_Record->AddInventory(7, 2, false);
  EXPECT_EQ(m_Record->Inventory[7], 3);
  m_Record->AddInventory(8, 1, true);  // silent: no mark, no explanation
  m_Record->AddInventory(40, 1, false);  // type 10: marked but not explained
  m_Record->AddInventory(9, -1, false);  // owned from now on: the count never wraps to "never owned"
  EXPECT_EQ(m_Record->Inventory[9], 0);
  // 3 + 70000 is far above what 16 bits hold. The cap is 0xFFFE because 0xFFFF would turn a full
  // stock into one that was never owned.
  m_Record->AddInventory(7, 70000, true);
  EXPECT_EQ(m_Record->Inventory[7], 0xFFFE) << "a full count stays the highest count";

  // Kind 7 appears once although it was added three times, since only the first ownership marks
  // it. Kind 9 appears although its count ended at 0, and the silent kind 8 is missing.
  EXPECT_EQ(marked, (std::vector<int>{7, 40, 9}));
  EXPECT_EQ(shown, (std::vector<std::string>{"New item: Kind7", "New item: Kind9"}));
}

TEST_F(UserData, LikingGivesFourHeartsCappedAtSixty) {
  int refreshed = 0;
  c_UserData::Hooks.RefreshHearts = [&] { ++refreshed; };
  // A low value tells a refill from an addition: Hp must end at the new maximum of 20, not at 3 +
  // 4 = 7.
  m_Record->Hp = 3;
  m_Record->LikeFacebook();
  EXPECT_EQ(m_Record->MaxHp, 20);
  EXPECT_EQ(m_Record->Hp, 20);
  // Only a lower bound, so the setters involved may refresh the display more often than twice.
  EXPECT_GE(refreshed, 2);
  m_Record->SetMaxHP(75);
  EXPECT_EQ(m_Record->MaxHp, 60);
}

TEST_F(UserData, SetMapRefusesNamesThatDoNotFit) {
  m_Record->SetMap("a_much_longer_name_of_a_map");
  m_Record->SetMap("cave");
  EXPECT_STREQ(m_Record->Map, "cave");
  // "cave" and its terminator fill positions 0 to 4, so position 5 would still hold the "h" of the
  // longer name if the rest were not cleared. It matters because the save stores the record's raw
  // bytes.
  EXPECT_EQ(m_Record->Map[5], 0) << "nothing of the longer name shows through";
  // Both the name of 50 characters and the null pointer must leave the earlier map in place,
  // neither cutting the name short nor emptying the field.
  m_Record->SetMap(std::string(50, 'x').c_str());
  m_Record->SetMap(nullptr);
  EXPECT_STREQ(m_Record->Map, "cave");
}

TEST_F(UserData, ResetKeepsWhatARestartCarriesAndDrawsANewUserNumber) {
  int replaced = 0;
  c_UserData::Hooks.ReplaceGameScene = [&] { ++replaced; };
  c_UserData& r = *m_Record;
  r.Diamonds = 99;
  // Set directly and not through LikeFacebook, so the maximum health has not been raised yet. The
  // 20 checked after the restart can then only come from Reset.
  r.LikedFacebook = 1;
  r.Inventory[2] = 7;
  r.Inventory[3] = 4;
  // The reserved bytes get odd values to show that a restart carries them over and does not zero
  // them with the rest.
  r.Reserved62892 = 0x5A;
  r.Reserved204668[2] = 0x33;
  r.SetCondition(12);
  r.SetSexe(2);
  r.FirstLaunch = 5;
  // Copies are needed because Reset rewrites this same record in place.
  const std::string userId = r.UserId;
  const int userNumber = r.UserNumber;

  r.Reset(true);

  EXPECT_EQ(r.Diamonds, 99);
  EXPECT_EQ(r.UserId, userId);
  EXPECT_NE(r.UserNumber, userNumber);
  EXPECT_EQ(r.ChallengeMode, 1);
  EXPECT_EQ(r.Inventory[2], 7);
  EXPECT_EQ(r.Inventory[3], 0xFFFF);
  EXPECT_EQ(r.Reserved62892, 0x5A);
  EXPECT_EQ(r.Reserved204668[2], 0x33);
  EXPECT_EQ(r.MaxHp, 20) << "the liked page's four hearts are given again";
  EXPECT_EQ(r.LikedFacebook, 1);
  EXPECT_EQ(r.Condition[12], 0);
  EXPECT_EQ(r.Sexe, 0);
  EXPECT_EQ(r.FirstLaunch, 0);
  EXPECT_EQ(replaced, 1);
  // The file is read with SQLite directly, so this proves that Reset itself wrote the save. Equal
  // bytes also mean that nothing in the record changed after the write.
  std::optional<s_SavedRow> saved = ReadSave(SavePath());
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->Data == Bytes(r)) << "the restarted record is the save";
}

TEST_F(UserData, CleanupClearsOnlySlotsOfSpawnPointsThatAreGone) {
  c_UserData& r = *m_Record;
  // Three states of a slot: 10 is occupied with no wait, 11 is empty and waiting 30 seconds, 12 is
  // occupied with a wait. Only 12 will be a known spawn point.
  r.ObjectSpawn[10] = {1, 0, 4, 5, {0, 0}, 0};
  r.ObjectSpawn[11] = {0, 0, 4, 5, {0, 0}, 30};
  r.ObjectSpawn[12] = {1, 0, 4, 5, {0, 0}, 30};
  r.MonsterSpawn[20] = {1, 0, 8, 9, {0, 0}, 12};
  r.MonsterSpawn[21] = {1, 0, 8, 9, {0, 0}, 12};

  // With no hooks set, Cleanup cannot tell which points exist. Treating unknown as gone would wipe
  // every slot before the scene is loaded.
  r.Cleanup();  // no gameplay scene yet: nothing is known to be gone
  EXPECT_EQ(r.ObjectSpawn[11].RespawnSeconds, 30);

  // The hooks are asked with the slot's own index. Object slots 10 and 11 and monster slot 20 are
  // therefore gone, while 12 and 21 keep all they hold.
  c_UserData::Hooks.IsObjectSpawn = [](int id) { return id == 12; };
  c_UserData::Hooks.IsMonsterSpawn = [](int id) { return id == 21; };
  r.Cleanup();
  EXPECT_EQ(r.ObjectSpawn[10].Present, 0);
  EXPECT_EQ(r.ObjectSpawn[11].RespawnSeconds, 0);
  EXPECT_EQ(r.ObjectSpawn[10].Column, 4) << "the placement stays";
  EXPECT_EQ(r.ObjectSpawn[12].Present, 1);
  EXPECT_EQ(r.ObjectSpawn[12].RespawnSeconds, 30);
  EXPECT_EQ(r.MonsterSpawn[20].Present, 0);
  EXPECT_EQ(r.MonsterSpawn[21].RespawnSeconds, 12);
}

TEST_F(UserData, ProgressAddsGatheringUpToItsCountCraftingKillsAndKnownQuests) {
  // Returning false means that a kind adds nothing. The two numbers are the points per item and
  // the count up to which gathering is paid; the crafted kind passes 0 there and is still paid in
  // full.
  c_UserData::Hooks.ObjectProgress = [](int kind, s_ObjectProgress* out) {
    if (kind == 1) *out = {s_ObjectProgress::Gather, 2, 5};
    else if (kind == 2) *out = {s_ObjectProgress::Craft, 10, 0};
    else return false;
    return true;
  };
  c_UserData::Hooks.MonsterProgress = [](int kind) { return kind == 3 ? 7 : 0; };
  // -1 stands for an unknown quest and must be skipped, not added, or the completed quest 5 would
  // lower the total by one.
  c_UserData::Hooks.QuestProgress = [](int id) { return id == 4 ? 100 : -1; };
  c_UserData& r = *m_Record;
  r.Gathered[1] = 8;  // counts as 5
  r.Creation[2] = 3;
  r.Gathered[2] = 50;  // crafted kinds do not count gathering
  r.MonsterKilled[3] = 2;
  r.CompletedQuest[4] = 1;
  r.CompletedQuest[5] = 1;  // no such quest
  // The sum is 10 + 30 + 14 + 100 = 154.
  EXPECT_EQ(r.GetProgress(), 5 * 2 + 3 * 10 + 2 * 7 + 100);
}

TEST_F(UserData, TreasureMapCountsOnceEverOwned) {
  // Only kind 30 has the type that is looked for, so owning two of kind 31 must not count.
  c_UserData::Hooks.ObjectType = [](int kind) { return kind == 30 ? 5 : 1; };
  m_Record->Inventory[31] = 2;
  EXPECT_FALSE(m_Record->HasTreasureMap());
  // The test for ownership is "not 0xFFFF" and not "more than 0", so a used-up map still answers
  // true.
  m_Record->Inventory[30] = 0;  // owned once, used up
  EXPECT_TRUE(m_Record->HasTreasureMap());
}

TEST_F(UserData, FirstLaunchReportsTheStage) {
  ClearSentStatistics();
  m_Record->ChallengeMode = 1;
  m_Record->SetFirstLaunch(3);
  EXPECT_EQ(m_Record->FirstLaunch, 3);
  // The progress report is recorded in the same list as the statistics, under the name "progress",
  // so it can be checked here without a server.
  ASSERT_EQ(CountSentStatistics("progress"), 1);
  EXPECT_EQ(SentStatistics().back().value, "3");
}

// Runs without the fixture, so the record is zero-filled and never passes through Init, and the
// list must be cleared by hand because no SetUp does it.
TEST(UserDataStatistics, UserZeroMeansTheRecordsNumber) {
  auto record = std::make_unique<c_UserData>();
  record->UserNumber = 1234;
  ClearSentStatistics();
  record->SendStat("A", 1);
  record->SendStat("B", "text", 99);
  ASSERT_EQ(SentStatistics().size(), 2u);
  EXPECT_EQ(SentStatistics()[0].user, 1234);
  EXPECT_EQ(SentStatistics()[1].user, 99);
  EXPECT_TRUE(SentStatistics()[1].isText);
}

}  // namespace
}  // namespace savetest
