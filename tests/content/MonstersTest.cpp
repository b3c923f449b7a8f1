/*
 * Tests how monster kinds are loaded and how their spawn points place monsters, count down and
 * drop loot. The fixture writes small object and monster files, loads them and then attaches
 * FakeMap as the live map. Tests move time forward by calling update on a spawn point, and end a
 * monster's life with HasBeenKilled. Results are read from the saved slots in the record and from
 * what FakeMap noted down. The map's name, the clock and the record's conditions decide whether a
 * spawn point may act.
 */
#include <set>

#include "ContentFixture.h"
#include "engine/Log.h"

namespace {

// A small grid standing in for the live map.
class FakeMap : public c_SpawnMap {
 public:
  std::string name = "land";
  int width = 10, height = 10;
  // Facing 1 looks at the tile to the right and 0 at the tile above: from (5, 5) the loot tests
  // expect the first drop at (6, 5) and (5, 4).
  int playerX = 5, playerY = 5, facing = 1;
  std::set<std::pair<int, int>> objects, monsters, blocked, caves;
  std::vector<std::pair<int, int>> randomTiles;  // what FindRandomTile hands out, in turn
  std::vector<std::pair<int, std::pair<int, int>>> dropped;
  std::vector<std::pair<int, int>> placed;
  bool refuseMonsters = false;

  const char* GetMapName() const override { return name.c_str(); }
  void GetPlayerTile(int* x, int* y, int* f) const override {
    *x = playerX;
    *y = playerY;
    *f = facing;
  }
  // Ignores the kind, the tile names and the area, and hands out the queued tiles in order. With
  // the queue empty it returns false and leaves x and y untouched.
  bool FindRandomTile(const c_MonsterList&, const std::vector<std::string>&, const s_TileArea*, int* x, int* y) override {
    if (randomTiles.empty()) return false;
    *x = randomTiles.front().first;
    *y = randomTiles.front().second;
    randomTiles.erase(randomTiles.begin());
    return true;
  }
  bool CreateNewMonster(c_SpawnMonster&, int x, int y) override {
    if (refuseMonsters) return false;
    // The list keeps the order of placements, while the set answers HasMonster. A kill does not
    // take the tile out of the set, yet RespawnDelays brings spawn 1 back to (3, 3) again and
    // again, so an entry on its own tile must not hold a spawn point back.
    placed.emplace_back(x, y);
    monsters.insert({x, y});
    return true;
  }
  bool IsInGrid(int x, int y) const override { return x >= 0 && y >= 0 && x < width && y < height; }
  bool HasMonster(int x, int y) const override { return monsters.count({x, y}) > 0; }
  bool IsBlocked(int x, int y) const override { return blocked.count({x, y}) > 0; }
  bool HasNoCross(int, int, int) const override { return false; }
  int WaterType(int, int) const override { return 0; }
  bool HasObject(int x, int y) const override { return objects.count({x, y}) > 0; }
  bool IsTowardCave(int x, int y) const override { return caves.count({x, y}) > 0; }
  void CreateNewObject(int id, int x, int y) override {
    dropped.push_back({id, {x, y}});
    // A dropped object occupies its tile at once, so a second drop from the same kill has to look
    // for another one.
    objects.insert({x, y});
  }
  void PlayPickupAnimation(int, int, int, int) override {}
};

class MonstersTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    // Kinds 1 and 3 share Type 10, which makes them currency; 0 and 2 are ordinary loot. Kind 0
    // has no cap and kind 2 stops at 2.
    Write("objects.data", R"(<Objects>
        <Object id="0" Resource="bone" Label="l" Max="-1"/>
        <Object id="1" Resource="coin" Label="l" Type="10"/>
        <Object id="2" Resource="fang" Label="l" Max="2"/>
        <Object id="3" Resource="gem" Label="l" Type="10"/>
      </Objects>)");
    // Monster 0 drops kinds 0, 1 and 2 with a chance of 100, which keeps the loot tests free of
    // luck. Each spawn point adds one special case: a short timer, a long one, none, night,
    // challenge mode, a random tile with a condition, an undefined kind, and another map.
    Write("monsters.data", R"(<Monsters>
        <Monster id="0" Resource="rat" Label="l" HP="3" animationSpeed="0.25">
          <drop id="0" chance="100"/><drop id="3" chance="10"/><drop id="1" chance="100"/><drop id="2" chance="100"/>
          <drop id="99" chance="100"/><tilePossible id="grass"/>
        </Monster>
        <Monster id="1" Resource="ghost" Label="l"/>
      </Monsters>
      <Spawns map="land">
        <Spawn id="0" MonsterId="0" timer="9" posX="2" posY="2"/>
        <Spawn id="1" MonsterId="0" timer="30" posX="3" posY="3"/>
        <Spawn id="2" MonsterId="1" timer="-1" posX="4" posY="4"/>
        <Spawn id="3" MonsterId="1" timer="5" posX="6" posY="6" Time="night"/>
        <Spawn id="4" MonsterId="1" timer="5" posX="7" posY="7" ChallengeMode="yes"/>
        <Spawn id="5" MonsterId="1" timer="5" posRandom="true" Condition="12"/>
        <Spawn id="6" MonsterId="7" timer="5"/>
      </Spawns>
      <Spawns map="cave"><Spawn id="7" MonsterId="1" timer="5" Time="night"/></Spawns>)");
    Load();
    game->LiveMap = &map;
    game->Clock = 40000;  // midday
  }

  c_SpawnMonster* Spawn(int id) { return game->FindMonsterSpawn(id); }
  bool Present(int id) const { return record->MonsterSpawn[id].Present != 0; }
  // Runs the spawn cycle for `seconds` in steps of `dt`.
  void Run(c_SpawnMonster* spawn, float seconds, float dt = 0.5f) {
    // Makes seconds / dt updates: 8.5 s at the default step is 17. Steps of 0.5 and 1 are exact in
    // binary, so the running time does not drift.
    for (float t = 0; t < seconds; t += dt) spawn->update(dt);
  }

  FakeMap map;
};

TEST_F(MonstersTest, KindsKeepTheirCurrencyDropApart) {
  const c_MonsterList* rat = game->GetMonsterKind(0);
  ASSERT_NE(rat, nullptr);
  EXPECT_EQ(rat->DropIds, (std::vector<int>{0, 2})) << "currency and undefined drops are not loot";
  // The file lists kind 3 with chance 10 before kind 1 with chance 100; both the id and the chance
  // come from the later entry.
  EXPECT_EQ(rat->CurrencyDropId, 1) << "a later currency drop replaces an earlier one";
  EXPECT_EQ(rat->CurrencyDropChance, 100);
  EXPECT_DOUBLE_EQ(rat->AnimationSpeed, 0.25);
  EXPECT_TRUE(rat->CanMoveTo("grass"));
  EXPECT_FALSE(rat->CanMoveTo("water"));
  EXPECT_EQ(game->GetMonsterKind(1)->CurrencyDropId, -1);
  EXPECT_EQ(game->GetMonsterKind(1)->Dropcurrency(), -1);
  EXPECT_EQ(Spawn(6), nullptr) << "a spawn of an undefined kind is refused";
  // A timer of -1 becomes a delay of 1000000000 seconds, over 31 years, so the ordinary countdown
  // never ends in play.
  EXPECT_EQ(Spawn(2)->RespawnDelay, 1000000000);
}

// Uses the base fixture directly, because MonstersTest would write and load its own files first.
TEST_F(ContentFixture, MonsterNumbersBelowSenseAreRaisedAndReported) {
  Write("objects.data", R"(<Objects/>)");
  Write("monsters.data", R"(<Monsters>
      <Monster id="0" Resource="rat" Label="l" HP="-5" HPChallenge="0" Speed="0" Damage="-3" DamageChallenge="2"
               animationSpeed="-1"/>
      <Monster id="1" Resource="ghost" Label="l"/>
    </Monsters>)");
  std::vector<std::string> errors;
  // The sink holds a reference to the local errors vector, so the previous sink must be back in
  // place before this test returns.
  engine::LogSink previous = engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) errors.push_back(line);
  });
  Load();
  engine::setLogSink(previous);
  const c_MonsterList* rat = game->GetMonsterKind(0);
  ASSERT_NE(rat, nullptr);
  EXPECT_EQ(rat->HP, 1);
  EXPECT_EQ(rat->HPChallenge, 1);
  EXPECT_EQ(rat->Speed, 1);
  EXPECT_EQ(rat->Damage, 0);
  EXPECT_EQ(rat->DamageChallenge, 2);
  EXPECT_DOUBLE_EQ(rat->AnimationSpeed, 0.6);
  // One error for each raised value: HP, HPChallenge, Speed, Damage and animationSpeed.
  // DamageChallenge is valid, and the numbers the second monster leaves out are not reported.
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_NE(errors[0].find("scenes/monsters.data: Monster #0 (id 0): HP -5 is below 1"), std::string::npos) << errors[0];
  // Absent numbers play as 0, except the speed, which has to move the monster.
  EXPECT_EQ(game->GetMonsterKind(1)->Speed, 1);
  EXPECT_EQ(game->GetMonsterKind(1)->HP, 0);
}

TEST_F(MonstersTest, LootStopsAtTheGatheredCap) {
  const c_MonsterList* rat = game->GetMonsterKind(0);
  EXPECT_EQ(rat->FindLoot(), 0);
  // Both loot kinds have a chance of 100, so the first in file order wins until its gathered count
  // reaches Max. Kind 0 is given a cap of 1 and is full after one, which passes the choice to kind
  // 2; once that has its 2 as well, -1 means no loot.
  game->GetObjectKind(0)->Max = 1;
  record->Gathered[0] = 1;
  EXPECT_EQ(rat->FindLoot(), 2);
  record->Gathered[2] = 2;
  EXPECT_EQ(rat->FindLoot(), -1);
}

TEST_F(MonstersTest, RespawnDelays) {
  c_SpawnMonster* fast = Spawn(0);
  fast->HasBeenKilled(false);
  EXPECT_FALSE(Present(0));
  // 17 steps leave half a second of the 9, which the record stores as 0 although the monster is
  // still away. The next step of 0.5 completes the delay.
  Run(fast, 8.5f);
  EXPECT_FALSE(Present(0));
  EXPECT_EQ(record->MonsterSpawn[0].RespawnSeconds, 0) << "saved in whole seconds";
  fast->update(0.5f);
  EXPECT_TRUE(Present(0)) << "a delay under 10 s is exact";
  EXPECT_EQ(map.placed.back(), std::make_pair(2, 2));

  c_SpawnMonster* slow = Spawn(1);
  std::set<int> seen;
  // A fixed seed makes the 200 delays the same on each run, so the check on their variety cannot
  // fail by chance.
  srand48(7);
  for (int i = 0; i < 200; ++i) {
    slow->HasBeenKilled(false);
    int seconds = 0;
    // The limit of 100 ends the loop if the monster never returns, and the range check then fails
    // instead of the test hanging. A timer of 30 may vary by 5 seconds either way.
    while (!Present(1) && seconds < 100) {
      slow->update(1.0f);
      ++seconds;
    }
    ASSERT_GE(seconds, 25);
    ASSERT_LE(seconds, 35);
    seen.insert(seconds);
  }
  EXPECT_GT(seen.size(), 5u) << "long delays vary";

  c_SpawnMonster* never = Spawn(2);
  never->HasBeenKilled(false);
  Run(never, 3600, 1.0f);
  EXPECT_FALSE(Present(2)) << "a timer of -1 never comes back";
}

TEST_F(MonstersTest, NightMonstersLeaveOtherMapsAtDaybreakAndComeBackAtNight) {
  c_SpawnMonster* cave = Spawn(7);
  record->MonsterSpawn[7].Present = 1;
  cave->update(0.1f);
  EXPECT_FALSE(Present(7)) << "removed at daybreak while its map is not the live one";
  // The update that removes the monster sets the countdown to 1 second and takes its own step of
  // 0.1 off it, leaving 0.9.
  EXPECT_NEAR(cave->Countdown, 0.9, 1e-5) << "it comes back one second later at the earliest";
  map.name = "cave";
  // Five seconds outlast the remaining countdown and the map is now the live one, so daytime alone
  // keeps the monster away.
  Run(cave, 5);
  EXPECT_FALSE(Present(7)) << "not during the day";
  game->Clock = 80000;
  cave->update(0.1f);
  EXPECT_TRUE(Present(7));
  game->Clock = 40000;
  cave->update(0.1f);
  EXPECT_TRUE(Present(7)) << "on the live map the map itself sends it away";
}

TEST_F(MonstersTest, SpawnsWaitForChallengeModeConditionsAndTheirMap) {
  c_SpawnMonster* challenge = Spawn(4);
  // Twenty seconds are well beyond the timer of 5, so only challenge mode is holding the monster
  // back. Once it is on, a single update is enough.
  Run(challenge, 20);
  EXPECT_FALSE(Present(4));
  record->ChallengeMode = 1;
  challenge->update(0.5f);
  EXPECT_TRUE(Present(4));

  c_SpawnMonster* random = Spawn(5);
  // Just one tile is queued: if the spawn point took it before its condition was met, none would
  // be left for the update that should succeed.
  map.randomTiles = {{8, 1}};
  Run(random, 2);
  EXPECT_FALSE(Present(5)) << "condition 12 is not set";
  record->Condition[12] = 1;
  random->update(0.5f);
  ASSERT_TRUE(Present(5));
  // The chosen tile goes both into the saved slot and into the spawn point itself, so the two
  // agree after a random placement.
  EXPECT_EQ(record->MonsterSpawn[5].Column, 8);
  EXPECT_EQ(random->X, 8);

  c_SpawnMonster* other = Spawn(0);
  map.name = "elsewhere";
  other->update(0.5f);
  EXPECT_FALSE(Present(0)) << "only spawn points of the live map place monsters";
  map.name = "land";
  // Spawn 0 has its fixed position at (2, 2), so moving the player there makes the player the only
  // obstacle.
  map.playerX = map.playerY = 2;
  other->update(0.5f);
  EXPECT_FALSE(Present(0)) << "never on the player's tile";
}

TEST_F(MonstersTest, LootFallsInFrontOfThePlayerOrBeside) {
  // The player stands at (5, 5) facing up: the drop tile is (5, 4); its neighbours are
  // tried right (6, 4), left (4, 4), below (5, 5: the player's own tile), above (5, 3).
  map.facing = 0;
  struct Case {
    const char* what;
    std::set<std::pair<int, int>> objects, blocked, monsters;
    std::pair<int, int> expected;  // (-1, -1): lost
  } cases[] = {
      {"free tile", {}, {}, {}, {5, 4}},
      {"blocked but empty", {}, {{5, 4}}, {}, {5, 4}},
      {"taken: right", {{5, 4}}, {}, {}, {6, 4}},
      {"right blocked: left", {{5, 4}}, {{6, 4}}, {}, {4, 4}},
      {"left holds a monster, below is the player: above", {{5, 4}}, {{6, 4}}, {{4, 4}}, {5, 3}},
      {"above leads to a cave: lost", {{5, 4}}, {{6, 4}, {4, 4}}, {}, {-1, -1}},
  };
  map.caves = {{5, 3}};
  // A single certain loot kind and no currency mean that a kill drops one object at most, so each
  // case can name one tile.
  game->GetMonsterKind(0)->DropIds = {0};
  game->GetMonsterKind(0)->CurrencyDropId = -1;
  for (const Case& c : cases) {
    map.objects = c.objects;
    map.blocked = c.blocked;
    map.monsters = c.monsters;
    map.dropped.clear();
    // The cave at (5, 3) would rule out the tile this case expects, so it is taken away for the
    // case and put back at the end of the loop.
    if (c.expected == std::make_pair(5, 3)) map.caves.clear();
    Spawn(0)->HasBeenKilled(false);
    if (c.expected.first == -1) {
      EXPECT_TRUE(map.dropped.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(map.dropped.size(), 1u) << c.what;
    EXPECT_EQ(map.dropped[0].second, c.expected) << c.what;
    map.caves = {{5, 3}};
  }
}

TEST_F(MonstersTest, CurrencyIsDroppedBesideTheLoot) {
  game->GetMonsterKind(0)->DropIds = {0};
  Spawn(0)->HasBeenKilled(false);
  ASSERT_EQ(map.dropped.size(), 2u);
  // The player at (5, 5) faces right, so loot takes (6, 5). The coin starts from the same tile,
  // finds it taken and moves one to the right.
  EXPECT_EQ(map.dropped[0], std::make_pair(0, std::make_pair(6, 5)));
  EXPECT_EQ(map.dropped[1], std::make_pair(1, std::make_pair(7, 5))) << "the coin finds the tile beside";
  map.dropped.clear();
  map.objects.clear();
  Spawn(0)->HasBeenKilled(true);
  EXPECT_TRUE(map.dropped.empty()) << "nothing drops when a monster leaves at daybreak";
  // The tile in front is now x = 10, one past the last column, and the neighbour to its left is
  // the player's own tile.
  map.playerX = 9;  // facing the edge of the map
  Spawn(0)->HasBeenKilled(false);
  EXPECT_TRUE(map.dropped.empty()) << "loot never falls outside the grid";
}

TEST_F(MonstersTest, StopSpawningEndsTheCycle) {
  c_SpawnMonster* spawn = Spawn(0);
  record->MonsterSpawn[0].Present = 1;
  spawn->StopSpawning();
  EXPECT_FALSE(Present(0));
  // The endless delay is also written to the saved slot, and a newly loaded spawn point takes its
  // countdown from there.
  EXPECT_EQ(record->MonsterSpawn[0].RespawnSeconds, 1000000000);
  Run(spawn, 100, 1.0f);
  EXPECT_FALSE(Present(0));
}

TEST_F(MonstersTest, SavedSlotsGivePositionAndCountdown) {
  // The third and fourth values are the column and row, and the last one is the seconds left.
  // Spawn 1 therefore moves from the file's (3, 3) to (9, 8).
  record->MonsterSpawn[1] = {1, 0, 9, 8, {0, 0}, 0};
  record->MonsterSpawn[0] = {0, 0, 0, 0, {0, 0}, 17};
  // Slots are read when spawn points are built, so the changes above need a new scene. That scene
  // has no live map attached.
  Reload();
  EXPECT_EQ(Spawn(1)->X, 9);
  EXPECT_EQ(Spawn(1)->Y, 8);
  EXPECT_FLOAT_EQ(Spawn(0)->Countdown, 17);
}

}  // namespace
