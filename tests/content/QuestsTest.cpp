/*
 * Loads small XML data files through the content fixture and checks what quests and NPCs make of
 * them. A test writes its files first, then calls Load, and after that reads the objects it gets
 * from game. Readiness, the current quest and rewards work against the shared progress record, so
 * a test can change the record and ask again without loading anew. What an NPC trades and which
 * quests it lists are settled while the file is read, so such changes show only after Reload.
 */
#include "ContentFixture.h"
#include "player/Player.h"

namespace {

using QuestsTest = ContentFixture;

// Ids 0 to 2 are plain kinds for conditions and shops to name. Id 3 carries Type 6, the type whose
// reward raises health instead of the inventory count in the rewards test.
const char* const kObjects = R"(<Objects>
    <Object id="0" Resource="a" Label="a"/>
    <Object id="1" Resource="b" Label="b"/>
    <Object id="2" Resource="c" Label="c"/>
    <Object id="3" Resource="heart" Label="h" Type="6"/>
  </Objects>)";

// Quests 10 to 18 have one condition apiece, so IsReady answers for that condition alone. TalkTo
// is met through the completed quest given in Quantity (6), not through Value. Values 260 and 500
// lie outside the record's arrays and must count as unmet instead of being read.
TEST_F(QuestsTest, ConditionTypesAreMetByTheRecord) {
  Write("objects.data", kObjects);
  Write("NPC.data", R"(<Quests>
      <Quest id="10" Text="t"><Condition Type="OwnItem" Value="1" Quantity="0"/></Quest>
      <Quest id="11" Text="t"><Condition Type="OwnItem" Value="1" Quantity="2"/></Quest>
      <Quest id="12" Text="t"><Condition Type="QuestCompleted" Value="5"/></Quest>
      <Quest id="13" Text="t"><Condition Type="MonsterKilled" Value="4" Quantity="2"/></Quest>
      <Quest id="14" Text="t"><Condition Type="OutOfItem" Value="1"/></Quest>
      <Quest id="15" Text="t"><Condition Type="ConditionCompleted" Value="9"/></Quest>
      <Quest id="16" Text="t"><Condition Type="TalkTo" Value="0" Quantity="6"/></Quest>
      <Quest id="17" Text="t"><Condition Type="OwnItem" Value="260" Quantity="0"/></Quest>
      <Quest id="18" Text="t"><Condition Type="ConditionCompleted" Value="500"/></Quest>
    </Quests>)");
  Load();
  // A row's set runs on a freshly cleared record; an empty one tests the cleared state itself. The
  // same state may appear twice with different quests, as "never owned" does for 10 and 14.
  struct Case {
    const char* state;
    std::function<void()> set;
    int quest;
    bool ready;
  } cases[] = {
      {"never owned", [] {}, 10, false},
      {"never owned", [] {}, 14, true},
      {"had some, used up", [this] { Own(1, 0); }, 10, true},
      {"had some, used up", [this] { Own(1, 0); }, 14, true},
      {"holds one", [this] { Own(1, 1); }, 11, false},
      {"holds two", [this] { Own(1, 2); }, 11, true},
      {"holds two", [this] { Own(1, 2); }, 14, false},
      {"quest 5 done", [this] { record->CompletedQuest[5] = 1; }, 12, true},
      {"one kill", [this] { record->MonsterKilled[4] = 1; }, 13, false},
      {"two kills", [this] { record->MonsterKilled[4] = 2; }, 13, true},
      {"condition 9", [this] { record->Condition[9] = 1; }, 15, true},
      {"talked (quest 6 done)", [this] { record->CompletedQuest[6] = 1; }, 16, true},
      {"object beyond the record", [] {}, 17, false},
      {"condition beyond the record", [] {}, 18, false},
  };
  for (const Case& c : cases) {
    // Never owned and a count of 0 are different states. Quest 10 asks for Quantity 0 and is unmet
    // by the marker but met by Own(1, 0), while OutOfItem in quest 14 accepts both. Clearing to 0
    // here would make the first row fail.
    for (uint16_t& count : record->Inventory) count = c_UserData::kNeverOwned;
    // The rows share one record, so the flags and kill counts of one row would otherwise leak into
    // the rows after it.
    std::fill(std::begin(record->CompletedQuest), std::end(record->CompletedQuest), 0);
    std::fill(std::begin(record->Condition), std::end(record->Condition), 0);
    std::fill(std::begin(record->MonsterKilled), std::end(record->MonsterKilled), 0);
    c.set();
    // The quest is asked anew for each row with no reload in between, so readiness has to be
    // worked out from the record at the time of the call.
    EXPECT_EQ(game->GetQuest(c.quest)->IsReady(), c.ready) << "quest " << c.quest << ", " << c.state;
  }
}

// Quests 1 and 2 differ only in Repeat. In quest 3 the unknown type takes over ConditionCompleted
// from the condition before it. Quest 4 opens with an unknown type and gets OwnItem, so the
// carried type does not cross from one quest to the next.
TEST_F(QuestsTest, RepeatableQuestsComeBackAndUnknownTypesFollowThePreviousOne) {
  Write("objects.data", kObjects);
  Write("NPC.data", R"(<Quests>
      <Quest id="1" Text="t" Repeat="true"><Condition Type="OwnItem" Value="0" Quantity="1"/></Quest>
      <Quest id="2" Text="t"><Condition Type="OwnItem" Value="0" Quantity="1"/></Quest>
      <Quest id="3" Text="t">
        <Condition Type="ConditionCompleted" Value="1"/><Condition Type="Typo" Value="2"/>
      </Quest>
      <Quest id="4" Text="t"><Condition Type="Typo" Value="0" Quantity="1"/></Quest>
    </Quests>)");
  Load();
  // One piece of object 0 meets the condition of quests 1 and 2 alike, which leaves completion as
  // the sole reason for quest 2 to be refused.
  Own(0, 1);
  record->CompletedQuest[1] = record->CompletedQuest[2] = 1;
  EXPECT_TRUE(game->GetQuest(1)->IsReady());
  EXPECT_FALSE(game->GetQuest(2)->IsReady());
  EXPECT_EQ(game->GetQuest(3)->ConditionType[1], c_Quest::ConditionCompleted);
  EXPECT_EQ(game->GetQuest(4)->ConditionType[0], c_Quest::OwnItem) << "the first unknown type is OwnItem";
}

// DontRemove stays in force once a condition has set it. The first condition takes 2 of 5 and
// leaves 3, the second keeps its 5, and the third keeps its 5 too although it has no DontRemove of
// its own.
TEST_F(QuestsTest, KeepingItemsCarriesOverToLaterConditions) {
  Write("objects.data", kObjects);
  Write("NPC.data", R"(<Quests><Quest id="1" Text="t">
      <Condition Type="OwnItem" Value="0" Quantity="2"/>
      <Condition Type="OwnItem" Value="1" Quantity="1" DontRemove="true"/>
      <Condition Type="OwnItem" Value="2" Quantity="3"/>
    </Quest></Quests>)");
  Load();
  Own(0, 5);
  Own(1, 5);
  Own(2, 5);
  game->GetQuest(1)->RemoveItems();
  EXPECT_EQ(record->Inventory[0], 3);
  EXPECT_EQ(record->Inventory[1], 5);
  EXPECT_EQ(record->Inventory[2], 5);
}

TEST_F(QuestsTest, AQuestHoldsAtMostFiveConditions) {
  std::string conditions;
  // Values run from 0 to 6, so a condition's value equals its position and ConditionValue[4] must
  // be 4.
  for (int i = 0; i < 7; ++i) conditions += "<Condition Type=\"ConditionCompleted\" Value=\"" + std::to_string(i) + "\"/>";
  Write("NPC.data", "<Quests><Quest id=\"1\" Text=\"t\">" + conditions + "</Quest></Quests>");
  Load();
  const c_Quest* quest = game->GetQuest(1);
  ASSERT_NE(quest, nullptr);
  EXPECT_EQ(quest->ConditionValue[4], 4);
  // Flags 5 and 6 are left alone. If the sixth or seventh condition still counted, the quest would
  // not be ready.
  for (int i = 0; i < 5; ++i) record->Condition[i] = 1;
  EXPECT_TRUE(quest->IsReady()) << "conditions beyond the fifth are dropped, not written past the slots";
}

// Quest 100 is the turning point for NPC 23: before it the shop in the data is ignored, after it
// the shop opens. NPC 22 converts from the start.
TEST_F(QuestsTest, TradersOpenOnlyOnceTheStoryReachesThem) {
  Write("objects.data", kObjects);
  std::string npcs = "<Quests>";
  // The quests have to be defined here because an NPC's list drops ids that have no definition.
  for (int id : {0, 98, 99, 100, 101}) npcs += "<Quest id=\"" + std::to_string(id) + "\" Text=\"t\"/>";
  npcs += "</Quests><Npcs>";
  for (int id = 0; id < 24; ++id) {
    npcs += "<NPC id=\"" + std::to_string(id) + "\" Resource=\"r\" Name=\"n\" Bubble=\"left\">";
    if (id == 23) npcs += "<Shop item=\"0\" cost=\"5\" currency=\"1\" result=\"2\"/><Quest id=\"98\"/><Quest id=\"100\"/><Quest id=\"101\"/>";
    if (id == 22) npcs += "<Convert item=\"0\" cost=\"1\" currency=\"1\" result=\"1\"/>";
    npcs += "</NPC>";
  }
  Write("NPC.data", npcs + "</Npcs>");
  Load();
  EXPECT_EQ(game->GetNPC(23)->TradeKind, c_NPC::Talks) << "before quest 100 the trader only talks";
  EXPECT_EQ(game->GetNPC(22)->TradeKind, c_NPC::Converts);
  EXPECT_EQ(game->GetNPC(23)->QuestIds, (std::vector<int>{98, 100, 101}));
  EXPECT_FALSE(game->GetNPC(23)->FacesRight);
  EXPECT_EQ(game->GetQuest(101)->Giver, 23);
  // Setting the flag alone changes nothing for an NPC already loaded; the Reload below applies it.
  record->CompletedQuest[100] = 1;
  EXPECT_EQ(game->GetNPC(23)->TradeKind, c_NPC::Talks) << "the trade kind is decided when the file is read";
  Reload();
  EXPECT_EQ(game->GetNPC(23)->TradeKind, c_NPC::Sells);
  // Quest 98 goes as well although its own flag was not set, so it is quest 100 that removes both.
  EXPECT_EQ(game->GetNPC(23)->QuestIds, std::vector<int>{101}) << "the opening pages are gone after quest 100";
  // An assertion, because the next line indexes the first shop.
  ASSERT_EQ(game->GetNPC(23)->Shops.size(), 1u);
  EXPECT_EQ(game->GetNPC(23)->Shops[0].Result, 2);
}

// The quests have no conditions, so they are ready until completed. The current quest is the one
// right behind the last completed, provided it has a name; 0 stands for none.
TEST_F(QuestsTest, CurrentQuestIsTheNamedOneAfterTheLastCompleted) {
  Write("NPC.data", R"(<Quests>
      <Quest id="1" Text="t" name="first"/><Quest id="2" Text="t"/><Quest id="3" Text="t" name="third"/>
      <Quest id="4" Text="t" name="fourth"/>
    </Quests>
    <Npcs><NPC id="0" Resource="r" Name="n" Bubble="right">
      <Quest id="1"/><Quest id="2"/><Quest id="3"/><Quest id="4"/><Quest id="77"/>
    </NPC></Npcs>)");
  Load();
  const c_NPC* npc = game->GetNPC(0);
  EXPECT_EQ(npc->QuestIds.size(), 4u) << "an undefined quest is left out";
  // Quest 1 is named, yet with nothing completed there is no last quest to follow, so the answer
  // is 0.
  EXPECT_EQ(npc->GetCurrentQuest(), 0);
  EXPECT_EQ(npc->GetQuest(), 1) << "the first ready quest";
  record->CompletedQuest[1] = 1;
  EXPECT_EQ(npc->GetCurrentQuest(), 0) << "quest 2 has no name";
  record->CompletedQuest[2] = 1;
  EXPECT_EQ(npc->GetCurrentQuest(), 3);
  record->CompletedQuest[3] = record->CompletedQuest[4] = 1;
  EXPECT_EQ(npc->GetCurrentQuest(), 0);
  EXPECT_EQ(npc->GetQuest(), 0) << "nothing ready gives quest 0";
}

TEST_F(QuestsTest, RewardsGoToTheInventoryOrTheHearts) {
  std::string objects = "<Objects>";
  // Ids run to 121 so that the four pieces 118 to 121 exist, while 240 stays undefined for quest
  // 5.
  for (int id = 0; id <= 121; ++id) {
    objects += "<Object id=\"" + std::to_string(id) + "\" Resource=\"r\" Label=\"l\"" + (id == 3 ? " Type=\"6\"" : "") + "/>";
  }
  Write("objects.data", objects + "</Objects>");
  Write("NPC.data", R"(<Quests>
      <Quest id="1" Text="t"><Reward ObjectID="0" Quantity="4"/></Quest>
      <Quest id="2" Text="t"><Reward ObjectID="3" Quantity="1"/></Quest>
      <Quest id="3" Text="t"><Reward ObjectID="118" Quantity="1"/></Quest>
      <Quest id="4" Text="t"/>
      <Quest id="5" Text="t"><Reward ObjectID="240" Quantity="1"/></Quest>
    </Quests>)");
  Load();
  std::vector<std::pair<int, int>> shown;
  int stops = 0;
  // A walking player: a reward stops it on the spot.
  c_Player* player = new c_Player();
  g_Player = player;
  player->Moving = true;
  game->Seams.ShowReward = [&](int object, int quantity) { shown.emplace_back(object, quantity); };
  // Moving is raised again before each reward, so a stop is counted for the quest that caused it.
  const auto give = [&](int quest) {
    player->Moving = true;
    game->GetQuest(quest)->GiveRewards();
    if (!player->Moving) ++stops;
  };
  give(1);
  EXPECT_EQ(record->Inventory[0], 4);
  EXPECT_EQ(record->Gathered[0], 4);
  give(2);
  EXPECT_EQ(record->MaxHp, 18);
  EXPECT_EQ(record->Hp, 18);
  EXPECT_EQ(record->Inventory[3], c_UserData::kNeverOwned) << "a heart does not enter the inventory";
  // A reward of object 118 fills 118 to 121 with one each, yet it is shown once, as 118.
  give(3);
  for (int piece : {118, 119, 120, 121}) {
    EXPECT_EQ(record->Inventory[piece], 1) << piece;
    EXPECT_EQ(record->Gathered[piece], 1) << piece;
  }
  give(4);
  give(5);
  EXPECT_EQ(record->Inventory[240], c_UserData::kNeverOwned) << "a reward that is no object kind gives nothing";
  EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{0, 4}, {3, 1}, {118, 1}}));
  // Quests 1, 2 and 3 stop the player. Quest 4 has no reward and quest 5 names an undefined
  // object, so neither shows anything or stops it.
  EXPECT_EQ(stops, 3);
  // The global is cleared before the release so that it does not point at a player that may be
  // gone.
  g_Player = nullptr;
  player->release();
}

TEST_F(QuestsTest, TextsAreLookedUpWhenRead) {
  // Only "hello" has a translation; other keys give null, which must end up as an empty text.
  g_TextSeams.GetString = [](const char* key) -> const char* { return std::string(key) == "hello" ? "Bonjour" : nullptr; };
  Write("NPC.data", R"(<Quests><Quest id="1" Text="hello" name="quest title" Self="true"/><Quest id="2" Text="absent"/></Quests>)");
  Load();
  EXPECT_EQ(game->GetQuest(1)->Text, "Bonjour");
  EXPECT_STREQ(game->GetQuest(1)->GetText(), "Bonjour");
  // The name is kept as written: the table has no entry for "quest title", and a looked-up name
  // would have been lost.
  EXPECT_EQ(*game->GetQuest(1)->Name, "quest title");
  EXPECT_TRUE(game->GetQuest(1)->Self);
  EXPECT_EQ(game->GetQuest(2)->Text, "") << "a key the table lacks shows nothing";
  EXPECT_EQ(game->GetQuest(2)->Name, nullptr);
  EXPECT_EQ(game->GetQuest(3), nullptr);
}

}  // namespace
