/*
 * Writes a few lines of XML, loads them into a gameplay scene and checks the object kinds, spawns,
 * recipes and progress totals that come out. The fixture supplies a fresh progress record in which
 * no kind was ever owned; tests change that record before loading when the loader reads it, and
 * after loading when a query such as CanCreate does. Two themes recur: what an absent, odd or
 * out-of-range attribute turns into, and how the scene reacts to the record's counts. Count zero
 * and "never owned" are different states throughout.
 */
#include "ContentFixture.h"

namespace {

using ObjectsTest = ContentFixture;

// Each of the three kinds leaves out different attributes, so a default can be told from a value
// that was read. Tool and Plant use -1 for "none" because 0 is a valid value, as the axe and the
// seed show.
TEST_F(ObjectsTest, KindsReadTheirAttributesAndDefaults) {
  // The display metrics the root scene fixed (the whole start-up: GameTest).
  g_TileSize = 64;
  // Both metrics are set before Load because the boxes are expected in scaled pixels: 64 x 2 = 128
  // for a whole tile. The fixture restores the old values in TearDown.
  g_GlobalScaling = 2;
  Write("objects.data",
        R"(<Objects>
             <Object id="0" Resource="stone" Label="l0" Max="5" Type="1"/>
             <Object id="1" Resource="axe" ResourceIcon="" Label="l1" tool="0" bbL="4" bbR="4" bbT="8" bbB="0"/>
             <Object id="2" Resource="seed" ResourceIcon="seed_icon" Label="l2" Plant="0" NbSteps="3" Timer="60" block="TRUE"/>
           </Objects>)");
  Load();
  const c_ObjectList* stone = game->GetObjectKind(0);
  const c_ObjectList* axe = game->GetObjectKind(1);
  const c_ObjectList* seed = game->GetObjectKind(2);
  // Stops here if a kind is missing, since the checks below read through these pointers.
  ASSERT_TRUE(stone && axe && seed);
  EXPECT_EQ(stone->Tool, -1) << "no tool attribute means no tool";
  EXPECT_EQ(axe->Tool, 0);
  EXPECT_EQ(axe->Max, 0) << "an absent Max is 0: the kind cannot be crafted";
  EXPECT_STREQ(axe->GetIconResource(), "axe") << "an empty icon resource falls back to the resource";
  EXPECT_STREQ(seed->GetIconResource(), "seed_icon");
  EXPECT_EQ(stone->TreasureMap, -1);
  EXPECT_EQ(stone->Plant, -1);
  EXPECT_EQ(seed->Plant, 0);
  EXPECT_EQ(seed->Steps, 3);
  EXPECT_EQ(seed->GrowTime, 60);
  EXPECT_FALSE(seed->Block) << "booleans are true only for exactly \"true\"";
  // The whole tile of 64 logical pixels at scaling 2, centred on the tile.
  EXPECT_FLOAT_EQ(stone->BoundingBox.x, -64);
  EXPECT_FLOAT_EQ(stone->BoundingBox.width, 128);
  // A box trimmed by 4/32 on both sides and 8/32 at the top.
  EXPECT_FLOAT_EQ(axe->BoundingBox.x, -48);
  // On a tile of 128 pixels, 4/32 is 16 and 8/32 is 32. Across, the box runs from -64 + 16 = -48
  // for 128 - 32 = 96. In y it runs from -32 to 64, so the 32 pixels trimmed at the top come off
  // the low end.
  EXPECT_FLOAT_EQ(axe->BoundingBox.y, -32);
  EXPECT_FLOAT_EQ(axe->BoundingBox.width, 96);
  EXPECT_FLOAT_EQ(axe->BoundingBox.height, 96);
}

// Three recipes make the same object and differ in createAmount: absent, 0 and 3. The first two
// must come out as 1, or crafting would use up ingredients and give nothing. The last also carries
// a name of 60 letters.
TEST_F(ObjectsTest, RecipesMakeAtLeastOneAndCutOverlongNames) {
  const std::string longName(60, 'n');
  Write("objects.data", R"(<Objects><Object id="0" Resource="a" Label="a" Max="-1"/></Objects>
           <plans>
             <plan id="0" create="0" name="r0"/>
             <plan id="1" create="0" createAmount="0" name="r1"/>
             <plan id="2" create="0" createAmount="3" name=")" + longName + R"("/>
           </plans>)");
  Load();
  ASSERT_EQ(game->Recipes.size(), 3u);
  EXPECT_EQ(game->GetRecipe(0)->CreateAmount, 1) << "createAmount absent";
  EXPECT_EQ(game->GetRecipe(1)->CreateAmount, 1) << "createAmount 0";
  EXPECT_EQ(game->GetRecipe(2)->CreateAmount, 3);
  // Of the 60 letters the first 48 stay, and the recipe itself is kept.
  EXPECT_EQ(std::string(game->GetRecipe(2)->Name), longName.substr(0, 48));
  // The fixture clears the sent statistics before each test, so exactly one here means that the
  // two short names reported nothing.
  ASSERT_EQ(CountSentStatistics("RecipeLabelTooLong"), 1);
  EXPECT_EQ(SentStatistics().back().value, "2") << "reported with the recipe id";
}

TEST_F(ObjectsTest, SpawnTimersAndSavedSlots) {
  // Slot 7 is filled before Load, because the loader takes the saved position and countdown from
  // the record while it builds the spawn.
  record->ObjectSpawn[7] = {1, 0, 12, 13, {0, 0}, 42};
  Write("objects.data", R"(<Objects><Object id="0" Resource="a" Label="a"/></Objects>
           <Spawns map="land">
             <Spawn id="3" ObjectId="0" timer="-1" posX="1" posY="2"/>
             <Spawn id="4" ObjectId="0" timer="-1" Time="night"/>
             <Spawn id="5" ObjectId="0"/>
             <Spawn id="7" ObjectId="0" timer="30" posX="1" posY="2" posRandom="true">
               <tilePossible id="grass"/><tilePossible id="sand"/>
             </Spawn>
             <Spawn id="8" ObjectId="0" topleftX="1" topleftY="2" bottomrightX="3" bottomrightY="4"/>
           </Spawns>)");
  Load();
  // The delays cover four cases. A timer of -1 becomes 1000000000, in effect never; the same -1
  // with Time="night" stays -1; an absent timer is 0; and 30 is taken as written. Spawn 7 is
  // written at 1, 2 but expected at 12, 13, the position in its saved slot.
  struct Case {
    int id, delay, x, y;
  } cases[] = {{3, 1000000000, 1, 2}, {4, -1, 0, 0}, {5, 0, 0, 0}, {7, 30, 12, 13}};
  for (const Case& c : cases) {
    const c_SpawnList* spawn = game->FindSpawn(c.id);
    ASSERT_NE(spawn, nullptr) << c.id;
    EXPECT_EQ(spawn->RespawnDelay, c.delay) << "spawn " << c.id;
    EXPECT_EQ(spawn->X, c.x) << "spawn " << c.id;
    EXPECT_EQ(spawn->Y, c.y) << "spawn " << c.id;
    EXPECT_STREQ(spawn->Map, "land");
  }
  const c_SpawnList* saved = game->FindSpawn(7);
  // The file asks for a delay of 30 while the slot holds 42, so a countdown of 42 can only have
  // come from the slot.
  EXPECT_FLOAT_EQ(saved->Countdown, 42) << "the countdown comes from the saved slot";
  EXPECT_TRUE(saved->RandomPosition);
  // The tile names keep the order of the file.
  EXPECT_EQ(saved->PossibleTiles, (std::vector<std::string>{"grass", "sand"}));
  const c_SpawnList* area = game->FindSpawn(8);
  EXPECT_TRUE(area->HasArea);
  EXPECT_EQ(area->AreaX2, 3);
  // Id 6 is skipped in the file, so a search by id must give null and not the neighbour at that
  // place in the list.
  EXPECT_EQ(game->FindSpawn(6), nullptr);
  EXPECT_TRUE(game->FindSpawn(4)->NightOnly);
}

// Before stage 6 the loaded caps are half of those in the file: 4, 8 and 32 become 2, 4 and 16.
// Stages 5 and 6 test both sides of the edge.
TEST_F(ObjectsTest, StoryStageCapsThreeKindsUntilChapterSix) {
  const std::string objects = R"(<Objects>
      <Object id="156" Resource="a" Label="a" Max="4"/>
      <Object id="161" Resource="a" Label="a" Max="8"/>
      <Object id="162" Resource="a" Label="a" Max="32"/>
    </Objects>)";
  struct Case {
    int stage, max156, max161, max162;
  } cases[] = {{0, 2, 4, 16}, {5, 2, 4, 16}, {6, 4, 8, 32}, {7, 4, 8, 32}};
  Write("objects.data", objects);
  for (const Case& c : cases) {
    record->FirstLaunch = c.stage;
    // The cap is settled while loading, so a new stage in the record needs a new scene; the file
    // on disk stays the same for all four rounds.
    Reload();
    EXPECT_EQ(game->GetObjectKind(156)->Max, c.max156) << "stage " << c.stage;
    EXPECT_EQ(game->GetObjectKind(161)->Max, c.max161) << "stage " << c.stage;
    EXPECT_EQ(game->GetObjectKind(162)->Max, c.max162) << "stage " << c.stage;
  }
}

// Recipe 0 turns three of object 0 into object 1, which may be made twice. Recipe 1 makes object
// 0, whose Max of -1 sets no limit.
TEST_F(ObjectsTest, CanCreateNeedsEveryIngredientTimesTheAmount) {
  Write("objects.data", R"(<Objects>
      <Object id="0" Resource="a" Label="a" Max="-1"/>
      <Object id="1" Resource="b" Label="b" Max="2"/>
    </Objects>
    <plans>
      <plan id="0" create="1" name="r"><ingredient id="0" Nb="3"/></plan>
      <plan id="1" create="0" name="r"><ingredient id="0" Nb="3"/></plan>
    </plans>)");
  Load();
  // Two rounds need 2 x 3 = 6, so holding 6 passes and 5 does not. An amount of 0 is refused even
  // with enough in hand. With 9 held, having made 2 of at most 2 is refused, while having made 1
  // still leaves room for one more.
  struct Case {
    int held;  // -1: never owned
    int created, n;
    bool expected;
  } cases[] = {
      {6, 0, 2, true},   {5, 0, 2, false}, {-1, 0, 1, false}, {0, 0, 1, false},
      {3, 0, 0, false},  {9, 2, 1, false},  // the made kind has reached its cap of 2
      {9, 1, 1, true},
  };
  for (const Case& c : cases) {
    // The -1 in the table is turned into the record's own marker. Counts are stored as uint16_t,
    // so a marker that was taken for a number could look like a huge stock.
    Own(0, c.held == -1 ? c_UserData::kNeverOwned : c.held);
    record->Creation[1] = static_cast<uint16_t>(c.created);
    EXPECT_EQ(game->GetRecipe(0)->CanCreate(c.n), c.expected)
        << "held " << c.held << ", created " << c.created << ", n " << c.n;
  }
  // 5000 made is far over any cap used here; with three held, the ingredients suffice and only a
  // wrongly applied cap could refuse.
  record->Creation[0] = 5000;
  Own(0, 3);
  EXPECT_TRUE(game->GetRecipe(1)->CanCreate(1)) << "a Max of -1 is no cap";
  EXPECT_FALSE(game->GetRecipe(1)->GotMax());
}

// A recipe is learned once all its ingredients have been owned at some time. If the object it
// makes has Type 12, as object 1 has, it also waits for condition 32.
TEST_F(ObjectsTest, CrusherRecipesWaitForTheirCondition) {
  Write("objects.data", R"(<Objects>
      <Object id="0" Resource="a" Label="a"/>
      <Object id="1" Resource="b" Label="b" Type="12"/>
      <Object id="2" Resource="c" Label="c" Type="0"/>
      <Object id="3" Resource="d" Label="d"/>
    </Objects>
    <plans>
      <plan id="0" create="1" name="crushed"><ingredient id="0" Nb="1"/></plan>
      <plan id="1" create="2" name="plain"><ingredient id="0" Nb="1"/></plan>
      <plan id="2" create="2" name="needs3"><ingredient id="0" Nb="1"/><ingredient id="3" Nb="1"/></plan>
    </plans>)");
  Load();
  std::vector<int> blinks;
  // The callback keeps a reference to a local list while the scene lives on into TearDown, so no
  // recipe may be learned after the test body returns.
  game->Seams.RecipeLearned = [&](int id) { blinks.push_back(id); };
  // Zero differs from kNeverOwned: the player has met the object, and that is enough to learn from
  // it.
  Own(0, 0);  // had some, used them all up: still owned
  game->CheckForAvailablerecipe();
  EXPECT_FALSE(record->LearnedRecipe[0]) << "a crusher recipe needs condition 32";
  EXPECT_TRUE(record->LearnedRecipe[1]);
  EXPECT_FALSE(record->LearnedRecipe[2]) << "object 3 was never owned";
  EXPECT_TRUE(game->NewRecipe[1]);
  EXPECT_TRUE(game->HasNewRecipe());
  // One call for one learned recipe; the two held back must not announce themselves.
  EXPECT_EQ(blinks, std::vector<int>{1});
  // With the condition set, the same check is run again. Recipe 1 still qualifies but is already
  // known, so the list grows by 0 alone.
  record->Condition[32] = 1;
  game->CheckForAvailablerecipe();
  EXPECT_TRUE(record->LearnedRecipe[0]);
  EXPECT_EQ(blinks, (std::vector<int>{1, 0})) << "a known recipe is not learned twice";
}

// A mark belongs to an object and is asked for by type. Objects 0 and 1 share type 3, so either
// can light it, while object 2 shows that type 0 stays dark.
TEST_F(ObjectsTest, NewItemMarksLightUntilTheMenuCloses) {
  Write("objects.data", R"(<Objects>
      <Object id="0" Resource="a" Label="a" Type="3"/>
      <Object id="1" Resource="b" Label="b" Type="3"/>
      <Object id="2" Resource="c" Label="c" Type="0"/>
    </Objects>)");
  Load();
  EXPECT_FALSE(game->HasNewItem(3));
  // The third argument silences the addition. It still makes object 1 owned, which is why the
  // restart part below has to reset it.
  record->AddInventory(1, 1, true);
  EXPECT_FALSE(game->HasNewItem(3)) << "a silent addition marks nothing";
  record->AddInventory(0, 1, false);
  EXPECT_TRUE(game->HasNewItem(3));
  EXPECT_FALSE(game->HasNewItem(0));
  game->CleanNewItem(3);
  EXPECT_FALSE(game->HasNewItem(3));
  // The count goes from 1 to 2 here, so this is no longer the first time and the cleaned mark
  // stays off.
  record->AddInventory(0, 1, false);
  EXPECT_FALSE(game->HasNewItem(3)) << "only the first time a kind is owned marks it";

  // A restart builds the new scene before the old one goes: the marks follow the new one.
  auto next = std::make_unique<c_Game>();
  next->LoadContent();
  // The old scene goes after the new one has loaded. If its end cut the link between the record
  // and whichever scene is current, the next addition would mark nothing.
  game.reset();
  // Puts object 1 back to never owned, so that adding it counts as a first time again.
  Own(1, c_UserData::kNeverOwned);
  record->AddInventory(1, 1, false);
  EXPECT_TRUE(next->HasNewItem(3));
  // Hands the new scene to the fixture, so that TearDown destroys it while the record is still in
  // place.
  game = std::move(next);
}

TEST_F(ObjectsTest, TotalProgressHoldsWhatCanBeEarnedAndAllOfItMakesAHundred) {
  Write("objects.data", R"(<Objects>
      <Object id="0" Resource="a" Label="a" Max="3" Progress="2" ProgressType="gather"/>
      <Object id="1" Resource="b" Label="b" Max="4" Progress="5"/>
      <Object id="2" Resource="d" Label="d" Max="1" Progress="10" ProgressType="discover"/>
      <Object id="3" Resource="e" Label="e" Max="2" Progress="3" ProgressType="craft"/>
      <Object id="162" Resource="c" Label="c" Max="32" Progress="1" ProgressType="gather"/>
    </Objects>)");
  Write("monsters.data", R"(<Monsters><Monster id="0" Resource="m" Label="m" Progress="7"/></Monsters>
      <Spawns map="land"><Spawn id="0" MonsterId="0"/><Spawn id="1" MonsterId="0"/></Spawns>)");
  Write("NPC.data", R"(<Quests><Quest id="0" Text="t" Progress="11"/><Quest id="1" Text="t" Progress="4"/></Quests>)");
  // Set before Load: at an earlier stage the cap of object 162 would be 16 instead of 32, and the
  // total 16 lower.
  record->FirstLaunch = 6;  // past the early story's lower caps
  Load();
  // 3x2 gathered + 2x3 crafted + 32x1, two spawns x7, 11 + 4; the kinds no progress
  // rule counts (no type, "discover") add nothing.
  EXPECT_EQ(game->TotalProgress, 6 + 6 + 32 + 14 + 15);
  // Everything earned is the whole total.
  c_UserData& r = *record;
  // The record is filled to match the total term by term: 3 x 2 gathered, 32 x 1 gathered, 2 x 3
  // crafted, 2 kills x 7, then the quests' 11 + 4. Owning object 2 must add nothing.
  r.Gathered[0] = 3;
  r.Gathered[162] = 32;
  r.Creation[3] = 2;
  r.Inventory[2] = 1;
  r.MonsterKilled[0] = 2;
  r.CompletedQuest[0] = r.CompletedQuest[1] = 1;
  EXPECT_EQ(r.GetProgress(), game->TotalProgress);
}

// Object ids run from 0 to 249 and spawn ids from 0 to 2499. The file offers the first id past
// each range, a negative one, duplicates and a gap.
TEST_F(ObjectsTest, IdsBeyondTheRecordAreRefused) {
  Write("objects.data", R"(<Objects>
      <Object id="0" Resource="a" Label="a"/>
      <Object id="0" Resource="dup" Label="a"/>
      <Object id="250" Resource="far" Label="a"/>
      <Object id="-1" Resource="neg" Label="a"/>
      <Object id="3" Resource="gap" Label="a"/>
    </Objects>
    <Spawns map="m"><Spawn id="2500" ObjectId="0"/><Spawn id="1" ObjectId="0"/><Spawn id="1" ObjectId="0"/></Spawns>
    <plans><plan id="150" create="0" name="x"/></plans>)");
  Load();
  EXPECT_STREQ(game->GetObjectKind(0)->Resource, "a") << "the first of two kinds with one id stays";
  EXPECT_STREQ(game->GetObjectKind(3)->Resource, "gap") << "a kind after a gap is still found by its id";
  // Covers below the range, inside the gap, the first id past the end and far beyond it; each must
  // give null without reading outside the list.
  for (int id : {-1, 1, 2, 250, 1000}) EXPECT_EQ(game->GetObjectKind(id), nullptr) << id;
  // Of three spawns one is out of range and one repeats id 1, which leaves one.
  EXPECT_EQ(game->Spawns.size(), 1u);
  EXPECT_EQ(game->Recipes.size(), 0u);
  EXPECT_FALSE(game->HasNewItem(0));
}

TEST_F(ObjectsTest, MissingOrBrokenFileLeavesTheListsEmpty) {
  // The Object tag is never closed, so the file is not well-formed XML. The other data files are
  // not written at all, so the same Load also meets missing files.
  Write("objects.data", "<Objects><Object id=\"0\" Resource=\"a\"</Objects>");
  Load();
  EXPECT_TRUE(game->ObjectKinds.empty());
  EXPECT_TRUE(game->Spawns.empty());
  EXPECT_EQ(game->TotalProgress, 0);
}

}  // namespace

namespace {

// Uses numbers at or past the limits of a 32-bit int. The cap times the progress alone is
// 2000000000 x 2000000000, and the quest adds 2147483647 more.
TEST_F(ContentFixture, WildNumbersInTheFilesAreHeldNotOverflowed) {
  Write("objects.data", R"(<Objects>
      <Object id="0" Resource="a" Label="a" Max="2000000000" Progress="2000000000" ProgressType="craft" bbL="99999999999" bbR="5" bbT="-99999999999" bbB="0"/>
    </Objects>)");
  Write("NPC.data", R"(<Quests>
      <Quest id="1" Text="t" Progress="2147483647"><Condition Type="OwnItem" Value="0" Quantity="-2147483648"/></Quest>
    </Quests>)");
  Write("tutorial.data", R"(<tutorials><tutorial id="0" posxrelative="right" posyrelative="x" topleftX="2147483647"
      topleftY="-2147483648" bottomrightX="-2147483648" bottomrightY="2147483647"><text value="t"/></tutorial></tutorials>)");
  Load();
  // The total stops at the largest int; a wrapped sum could turn negative and spoil any percentage
  // made from it.
  EXPECT_EQ(game->TotalProgress, 2147483647);
  ASSERT_NE(game->GetObjectKind(0), nullptr);
  Own(0, 3);
  // Taking away a negative amount would add items, and -2147483648 has no positive counterpart in
  // an int, so flipping its sign is no way out. The count must stay at 3.
  game->GetQuest(1)->RemoveItems();
  EXPECT_EQ(record->Inventory[0], 3) << "a negative quantity hands nothing out";
  // The page's corners sit at both ends of the int range, where scaling them would overflow; the
  // check is that the page still loads.
  ASSERT_EQ(game->Tutorials.size(), 1u);
}

}  // namespace
