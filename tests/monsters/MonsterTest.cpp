// Live monsters on the 9 x 7 arena: the decision of each frame, the chase round a wall,
// the tiles a monster may use, placement refusals, daybreak and pausing under a menu.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "tests/fixtures/world/MonsterFixture.h"

namespace {

using maptest::MonsterFixture;

// One row of the decision table: where the monster and the player stand, in tiles, the state the
// monster is in, and what Decide must answer.
struct s_DecisionCase {
  const char* label;
  int monsterX, monsterY;
  int playerX, playerY;
  int kind;              // 1 plain, 2 "chicken", 3 "extrabig", 45 always chasing
  int playerHp;
  float cooldown;
  // Belongs to the spawn, not to the kind, so a single monster can be nailed down.
  bool noMove;
  bool wanders;          // the 1-in-100 draw comes up
  c_MapMonster::Decision expected;
  int stepX, stepY;      // for a flee, chase or wander
};

class MonsterDecisionTest : public MonsterFixture, public ::testing::WithParamInterface<s_DecisionCase> {
 protected:
  void SetUp() override {
    // The base fixture comes first, since the kinds are added to what it sets up. Kind 45 gets no
    // flag: its endless chase follows from the number alone.
    MonsterFixture::SetUp();
    AddKind(1);
    AddKind(2)->Chicken = true;
    AddKind(3)->ExtraBig = true;
    AddKind(45);
  }
};

TEST_P(MonsterDecisionTest, DecidesFromDistanceEdgesHealthAndKind) {
  const s_DecisionCase& c = GetParam();
  BuildArena(c.playerX, c.playerY);
  m_Record->Hp = c.playerHp;
  c_MapMonster* monster = Place(c.kind, c.monsterX, c.monsterY);
  ASSERT_NE(monster, nullptr);
  monster->AttackCooldown = c.cooldown;
  monster->Spawn->NoMove = c.noMove;
  // Random is a function pointer. Replacing the draw with a fixed answer makes each row give the
  // same result on every run.
  monster->Random = c.wanders ? &AlwaysWander : &NeverWander;
  c_MapMonster::s_Step step;
  EXPECT_EQ(monster->Decide(&step), c.expected);
  // Only these three decisions move the monster, so the step is left unchecked for the others and
  // their rows just hold zeros.
  if (c.expected == c_MapMonster::Flee || c.expected == c_MapMonster::Chase || c.expected == c_MapMonster::Wander) {
    EXPECT_EQ(step.dx, c.stepX);
    EXPECT_EQ(step.dy, c.stepY);
  }
}

using D = c_MapMonster::Decision;
// Attack needs a neighbouring tile, an open edge, no cooldown and a living player. From (3, 4) to
// a player at (4, 3) both axes are one off, and the sideways step 1, 0 wins. The chicken at (3, 4)
// steps down from a player at (5, 4), which raises the distance from 2 to 3, even while cooling
// down. The extrabig one at column 2 covers columns 1 to 3, so a player at column 4 is already
// beside it.
INSTANTIATE_TEST_SUITE_P(
    Table, MonsterDecisionTest,
    ::testing::Values(
        s_DecisionCase{"next_to_the_player", 3, 4, 4, 4, 1, 20, 0, false, false, D::Attack, 0, 0},
        s_DecisionCase{"below_the_player", 3, 4, 3, 3, 1, 20, 0, false, false, D::Attack, 0, 0},
        s_DecisionCase{"behind_a_nocross_edge", 2, 5, 3, 5, 1, 20, 0, false, false, D::Stand, 0, 0},
        s_DecisionCase{"cooling_down_next_to_the_player", 3, 4, 4, 4, 1, 20, 0.5f, false, true, D::Stand, 0, 0},
        s_DecisionCase{"the_player_is_down", 3, 4, 4, 4, 1, 0, 0, false, false, D::Stand, 0, 0},
        s_DecisionCase{"two_tiles_right", 1, 4, 3, 4, 1, 20, 0, false, false, D::Chase, 1, 0},
        s_DecisionCase{"two_tiles_left", 5, 4, 3, 4, 1, 20, 0, false, false, D::Chase, -1, 0},
        s_DecisionCase{"three_tiles_up", 5, 4, 5, 1, 1, 20, 0, false, false, D::Chase, 0, -1},
        s_DecisionCase{"a_wall_between", 4, 3, 4, 1, 1, 20, 0, false, false, D::Stand, 0, 0},
        s_DecisionCase{"diagonal_goes_sideways_first", 3, 4, 4, 3, 1, 20, 0, false, false, D::Chase, 1, 0},
        s_DecisionCase{"far_away_stands", 0, 0, 6, 4, 1, 20, 0, false, false, D::Stand, 0, 0},
        s_DecisionCase{"far_away_wanders", 0, 0, 6, 4, 1, 20, 0, false, true, D::Wander, 1, 0},
        s_DecisionCase{"never_moves", 1, 4, 3, 4, 1, 20, 0, true, true, D::Stand, 0, 0},
        s_DecisionCase{"always_chasing_from_afar", 0, 4, 6, 4, 45, 20, 0, false, false, D::Chase, 1, 0},
        s_DecisionCase{"chicken_flees", 3, 4, 5, 4, 2, 20, 0.5f, false, false, D::Flee, 0, 1},
        s_DecisionCase{"chicken_far_away_stands", 0, 0, 6, 4, 2, 20, 0, false, false, D::Stand, 0, 0},
        s_DecisionCase{"extrabig_two_columns_away", 2, 4, 4, 4, 3, 20, 0, false, false, D::Attack, 0, 0},
        s_DecisionCase{"extrabig_diagonal", 2, 4, 3, 3, 3, 20, 0, false, false, D::Attack, 0, 0}),
    [](const ::testing::TestParamInfo<s_DecisionCase>& info) { return std::string(info.param.label); });

// A monster walks up to the player and strikes: it looks the same way on the step and on
// the strike, from either side, whichever way its pictures are drawn.
struct s_FacingCase {
  const char* label;
  // Column on the player's row. The player stands at column 3, so 1 is to the left and 5 to the
  // right.
  int monsterX;
  bool swap;
};

class MonsterFacingTest : public MonsterFixture, public ::testing::WithParamInterface<s_FacingCase> {};

// Lets a real walk and strike happen frame by frame and compares the sign of the horizontal scale
// in both.
TEST_P(MonsterFacingTest, AStrikeFacesThePlayerAsTheStepTowardsItDid) {
  const s_FacingCase& c = GetParam();
  AddKind(1)->Swap = c.swap;
  BuildArena(3, 4);
  c_MapMonster* monster = Place(1, c.monsterX, 4);
  ASSERT_NE(monster, nullptr);
  const int hp = m_Record->Hp;
  float walking = 0;
  // Ends with the first loss of health, or after 300 frames if there is none.
  for (int frame = 0; frame < 300 && m_Record->Hp == hp; ++frame) {
    Frames(1);
    // Keeps the scale of the latest walking frame, the one just before the strike. It stays 0 if
    // the monster never walked, which the assertion below catches.
    if (monster->Moving) walking = monster->getScaleX();
  }
  ASSERT_NE(walking, 0) << "the monster stepped towards the player";
  ASSERT_LT(m_Record->Hp, hp) << "and struck";
  // The product is positive only if both scales have the same sign.
  EXPECT_GT(monster->getScaleX() * walking, 0) << "the strike looks the way the step did";
  // Pictures are drawn looking left unless the kind says "swap".
  const bool looksRight = (monster->getScaleX() > 0) == c.swap;
  EXPECT_EQ(looksRight, c.monsterX < 3);
}

INSTANTIATE_TEST_SUITE_P(Sides, MonsterFacingTest,
                         ::testing::Values(s_FacingCase{"from_the_left", 1, false},
                                           s_FacingCase{"from_the_right", 5, false},
                                           s_FacingCase{"swap_from_the_left", 1, true},
                                           s_FacingCase{"swap_from_the_right", 5, true}),
                         [](const ::testing::TestParamInfo<s_FacingCase>& info) { return std::string(info.param.label); });

TEST_F(MonsterFixture, AChickenNeverStepsCloser) {
  AddKind(2)->Chicken = true;
  BuildArena(4, 3);
  c_MapMonster* hen = Place(2, 4, 5);
  ASSERT_NE(hen, nullptr);
  // Real draws, but from a fixed seed, so the walk is the same on every run.
  srand48(7);
  hen->Random = &lrand48;
  // The hen at (4, 5) starts two tiles from the player at (4, 3).
  int distance = 2;
  for (int frame = 0; frame < 1200; ++frame) {
    Frames(1);
    const int now = std::abs(hen->TileX - 4) + std::abs(hen->TileY - 3);
    // The rule holds within five tiles. Farther away the hen may wander, and so may come closer
    // again.
    if (distance <= 5) {
      ASSERT_GE(now, distance) << "frame " << frame;
    }
    distance = now;
  }
  EXPECT_GT(distance, 2);
}

// The tile (4, 2) is a wall, so from (5, 3) the way to a player at (4, 1) is up column 5 until the
// two stand side by side.
TEST_F(MonsterFixture, TheChaseGoesRoundTheWall) {
  AddKind(1);
  BuildArena(4, 1);
  c_MapMonster* monster = Place(1, 5, 3);
  ASSERT_NE(monster, nullptr);
  std::vector<std::pair<int, int>> path{{5, 3}};
  // Waits for the last step to finish as well, because a monster that is still moving would not
  // strike in the next frame.
  for (int frame = 0; frame < 240 && !(monster->TileX == 5 && monster->TileY == 1 && !monster->Moving); ++frame) {
    Frames(1);
    const std::pair<int, int> now{monster->TileX, monster->TileY};
    // Notes a tile only when it changes, so the path can be compared step by step and a detour
    // would show.
    if (path.back() != now) path.push_back(now);
  }
  EXPECT_EQ(path, (std::vector<std::pair<int, int>>{{5, 3}, {5, 2}, {5, 1}}));
  // Next to the player it strikes: 4 damage, no armour, less 1.
  const int before = m_Record->Hp;
  Frames(1);
  EXPECT_EQ(m_Record->Hp, before - 3);
  // The full second: the cooldown starts with the strike and has not run down yet.
  EXPECT_FLOAT_EQ(monster->AttackCooldown, 1.0f);
}

TEST_F(MonsterFixture, ATableStepOffTheMapIsNeverTaken) {
  AddKind(1);
  BuildArena(2, 0);
  // The player two rows above would be off the grid: nothing matches, nothing moves.
  c_MapMonster* monster = Place(1, 0, 0);
  ASSERT_NE(monster, nullptr);
  // Two columns to the left on the same row. In the decision table that distance means a chase,
  // but here the step would lead to column -1.
  PutPlayer(-2, 0);
  c_MapMonster::s_Step step;
  EXPECT_EQ(monster->Decide(&step), c_MapMonster::Stand);
  Frames(30);
  EXPECT_EQ(monster->TileX, 0);
  EXPECT_EQ(monster->TileY, 0);
}

// Returns 0 outright once in fifty draws and a second, fresh draw otherwise. As 0 passes any "% n
// == 0" test, rare events come up more often than with lrand48 alone.
long Shuffled() { return lrand48() % 50 == 0 ? 0 : lrand48(); }

TEST_F(MonsterFixture, MonstersKeepToTheirTilesAndNeverShareOne) {
  c_MonsterList* fish = AddKind(4);
  fish->Water = true;
  fish->PossibleTiles = {"t5"};
  AddKind(1);
  BuildArena(1, 4);
  srand48(11);
  std::vector<c_MapMonster*> monsters{Place(4, 7, 5), Place(1, 2, 2), Place(1, 3, 3), Place(1, 1, 5)};
  for (c_MapMonster* monster : monsters) {
    ASSERT_NE(monster, nullptr);
    monster->Random = &Shuffled;
  }
  for (int frame = 0; frame < 4000; ++frame) {
    if (frame % 500 == 0) {
      // The player moves on to a free tile of the top row.
      for (int x = static_cast<int>(lrand48() % 9);; x = (x + 1) % 9) {
        if (!m_Map->GetTile(x, 0)->Monster) {
          PutPlayer(x, 0);
          break;
        }
      }
    }
    Frames(1);
    for (c_MapMonster* monster : monsters) {
      const std::pair<int, int> own{monster->TileX, monster->TileY}, target{monster->TargetX, monster->TargetY};
      for (auto [x, y] : {own, target}) {
        // The target means something only during a step. At rest it may be left from an earlier
        // one, so it is skipped unless it is the monster's own tile.
        if (!monster->Moving && (x != monster->TileX || y != monster->TileY)) continue;
        const c_Tile* tile = m_Map->GetTile(x, y);
        ASSERT_NE(tile, nullptr);
        EXPECT_NE(tile->Block, 1);
        EXPECT_FALSE(tile->NoMonster);
        // A moving monster must be entered on both tiles, the one it leaves and the one it goes
        // to. The entry on the target is what keeps a second monster from heading there.
        EXPECT_EQ(tile->Monster, monster) << "frame " << frame << " at " << x << ", " << y;
        if (monster->Kind()->Water) {
          EXPECT_EQ(tile->GetTile(), "t5");
        } else {
          EXPECT_EQ(tile->Block, 0);
        }
      }
      const c_Player* player = m_Map->Player;
      if (monster->Moving) {
        EXPECT_FALSE(monster->TargetX == player->GridX && monster->TargetY == player->GridY);
      }
    }
  }
}

// An extrabig monster takes its own tile and one on each side. Placed at column 3 it would need 2
// to 4, and column 2 is taken.
TEST_F(MonsterFixture, ExtraBigPlacementIsRefusedBesideAMonsterOrThePlayer) {
  AddKind(1);
  AddKind(3)->ExtraBig = true;
  BuildArena(6, 1);
  ASSERT_NE(Place(1, 2, 4), nullptr);
  EXPECT_EQ(Place(3, 3, 4), nullptr);   // a monster to the left
  EXPECT_EQ(Place(3, 1, 4), nullptr);   // and to the right
  EXPECT_EQ(Place(3, 5, 1), nullptr);   // the player to the right
  EXPECT_EQ(Place(3, 7, 1), nullptr);   // the player to the left
  c_MapMonster* big = Place(3, 6, 4);
  ASSERT_NE(big, nullptr);
  // All three tiles name the same monster.
  for (int x : {5, 6, 7}) EXPECT_EQ(m_Map->GetTile(x, 4)->Monster, big);
}

TEST_F(MonsterFixture, ABadSpawnTileIsRefusedAndReportedOnce) {
  AddKind(1);
  BuildArena(0, 0);
  // Has to exist before the refused attempts, since it collects the lines they report.
  s_ErrorLog log;
  c_SpawnMonster* walled = AddSpawn(7, 1, 4, 2);
  c_SpawnMonster* outside = AddSpawn(8, 1, 40, -3);
  // Six refusals in all, but only two lines in the log, one for each spawn.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(m_Map->CreateNewMonster(*walled, 4, 2));
    EXPECT_FALSE(m_Map->CreateNewMonster(*outside, 40, -3));
  }
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].find("scenes/monsters.data: Spawn id 7: tile (4, 2)"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("blocked"), std::string::npos);
  EXPECT_NE(log.lines[1].find("outside the map"), std::string::npos);
  EXPECT_TRUE(m_Map->Monsters.empty());
}

TEST_F(MonsterFixture, NightMonstersLeaveAtDaybreakAndTheFadeEnds) {
  AddKind(1);
  BuildArena(0, 0);
  m_Game->Clock = 2 * 3600;
  c_MapMonster* monster = Place(1, 6, 4);
  ASSERT_NE(monster, nullptr);
  // Marked after placing. Ten frames at two o'clock must leave it alone.
  monster->Spawn->NightOnly = true;
  Frames(10);
  EXPECT_EQ(monster->DyingTimer, 0);
  m_Game->Clock = 4 * 3600;  // 14,400: day
  Frames(1);
  EXPECT_GT(monster->DyingTimer, 0);
  // The tile is free as soon as the fade begins, while the monster itself stays in the list until
  // the fade is over.
  EXPECT_EQ(m_Map->GetTile(6, 4)->Monster, nullptr);
  EXPECT_FALSE(m_Record->MonsterSpawn[monster->Spawn->Id].Present);
  EXPECT_FLOAT_EQ(monster->Spawn->Countdown, 1.0f);
  Frames(49);  // 0.8 s at 60 frames a second, with room for rounding
  EXPECT_TRUE(m_Map->Monsters.empty());
}

TEST_F(MonsterFixture, PausingUnderAMenuFreezesMonstersAndTheirTimers) {
  AddKind(1);
  BuildArena(4, 4);
  // The walker is six tiles from the player and wanders; the striker stands right beside the
  // player. Two frames are enough to have one in mid-step and the other cooling down.
  c_MapMonster* walker = Place(1, 1, 1);
  c_MapMonster* striker = Place(1, 3, 4);
  ASSERT_NE(walker, nullptr);
  ASSERT_NE(striker, nullptr);
  walker->Random = &AlwaysWander;
  Frames(2);
  ASSERT_TRUE(walker->Moving);
  ASSERT_GT(striker->AttackCooldown, 0);
  // The gameplay scene pauses its live map when a menu opens.
  m_Map->retain();
  m_Game->m_Map = m_Map;
  m_Game->SetGamePaused(true);
  const float x = walker->PixelX, y = walker->PixelY, cooldown = striker->AttackCooldown;
  const int hp = m_Record->Hp;
  // Two seconds, twice the cooldown, so a striker that wasn't frozen would have struck again.
  Frames(120);
  EXPECT_FLOAT_EQ(walker->PixelX, x);
  EXPECT_FLOAT_EQ(walker->PixelY, y);
  EXPECT_FLOAT_EQ(striker->AttackCooldown, cooldown);
  EXPECT_EQ(m_Record->Hp, hp);
  EXPECT_TRUE(walker->isPaused());
  m_Game->SetGamePaused(false);
  // More than the one second of cooldown, so the timer has gone on from where it stopped and a new
  // strike lands.
  Frames(70);
  EXPECT_FALSE(walker->isPaused());
  EXPECT_LT(m_Record->Hp, hp);
  // The game lets go of the map before the extra reference is given back, so it isn't left with a
  // pointer it doesn't own.
  m_Game->m_Map = nullptr;
  m_Map->release();
}

TEST_F(MonsterFixture, AnUntouchableMonsterKeepsItsHealthAndDoesNotLunge) {
  c_MonsterList* guard = AddKind(20);
  guard->HP = 10000;
  guard->Damage = 0;
  BuildArena(4, 4);
  c_SpawnMonster* spawn = AddSpawn(9, 20, 3, 4);
  ASSERT_TRUE(m_Map->CreateNewMonster(*spawn, 3, 4));
  c_MapMonster* monster = m_Map->Monsters.back();
  EXPECT_EQ(monster->HP, 10000);
  const float x = monster->getPositionX();
  // Called directly, without waiting for a decision. The position must not change, as it would
  // with a lunge.
  monster->AttackPlayer();
  EXPECT_FLOAT_EQ(monster->getPositionX(), x);
  EXPECT_FALSE(m_Map->Player->Attack(3, 4));
  EXPECT_EQ(monster->HP, 10000);
}

TEST_F(MonsterFixture, ChallengeModeTakesTheChallengeNumbers) {
  c_MonsterList* kind = AddKind(1);
  kind->Boss = true;  // no random spread
  kind->HP = 30;
  kind->HPChallenge = 70;
  kind->Damage = 3;
  kind->DamageChallenge = 9;
  BuildArena(4, 4);
  // Set before the monster is made, because its health is chosen at that moment.
  m_Record->ChallengeMode = 1;
  c_SpawnMonster* spawn = AddSpawn(9, 1, 3, 4);
  ASSERT_TRUE(m_Map->CreateNewMonster(*spawn, 3, 4));
  c_MapMonster* monster = m_Map->Monsters.back();
  EXPECT_EQ(monster->HP, 70);
  monster->AttackPlayer();
  // The challenge damage of 9, less 1 as for any strike without armour, taken from 20 health.
  EXPECT_EQ(m_Record->Hp, 20 - 8);
}

}  // namespace
