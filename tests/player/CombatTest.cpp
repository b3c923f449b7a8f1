// The player's fighting: weapon and armour numbers, a kill's drops, counters and
// respawn, the chicken rule, and the two boss fights from their first hit to their end.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "player/PlayerCombatRules.h"
#include "tests/fixtures/world/MonsterFixture.h"
#include "world/MapObject.h"

namespace {

using maptest::MonsterFixture;

struct s_ArmsCase {
  const char* label;
  std::vector<int> held;   // object kinds held once each
  int hit;                 // a monster's damage
  int dealt;               // what the player's blow deals
  int lost;                // what the monster's blow costs
};

class CombatArmsTest : public MonsterFixture, public ::testing::WithParamInterface<s_ArmsCase> {};

TEST_P(CombatArmsTest, TheBestWeaponAndArmourHeldCount) {
  const s_ArmsCase& c = GetParam();
  AddKind(1);
  BuildArena(4, 4);
  for (int kind : c.held) m_Record->Inventory[kind] = 1;
  m_Record->Inventory[12] = 0;  // owned once, none left: does not count
  EXPECT_EQ(combat::WeaponDamage(), c.dealt);
  c_MapMonster* monster = Place(1, 4, 5, 100);
  ASSERT_NE(monster, nullptr);
  ASSERT_TRUE(m_Map->Player->Attack(4, 5));
  EXPECT_EQ(monster->HP, 100 - c.dealt);
  EXPECT_EQ(m_Map->Player->GetAttacked(c.hit), 11);
  EXPECT_EQ(m_Record->Hp, 20 - c.lost);
  EXPECT_EQ(m_Map->Player->ShakeCounter, 11);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CombatArmsTest,
    ::testing::Values(s_ArmsCase{"bare_handed", {}, 7, 3, 6}, s_ArmsCase{"weapon_13", {13}, 7, 11, 6},
                      s_ArmsCase{"weapons_13_and_15", {13, 15}, 7, 16, 6},
                      s_ArmsCase{"the_best_sword_and_armour_19", {18, 19}, 7, 31, 5},
                      s_ArmsCase{"armour_25_takes_all_but_one", {10, 25}, 7, 5, 1},
                      s_ArmsCase{"every_armour_the_best_counts", {19, 20, 21, 22, 23, 24}, 12, 3, 4}),
    [](const ::testing::TestParamInfo<s_ArmsCase>& info) { return std::string(info.param.label); });

TEST_F(MonsterFixture, AKillDropsLootCountsAndRespawnsAfterItsDelay) {
  c_MonsterList* kind = AddKind(1);
  m_Game->ObjectKinds[40]->Max = -1;
  kind->DropIds = {40};
  kind->DropChances = {100};
  BuildArena(4, 4);
  m_Map->Player->Facing = c_Player::Front;
  c_MapMonster* monster = Place(1, 4, 5, 3);
  ASSERT_NE(monster, nullptr);
  c_SpawnMonster* spawn = monster->Spawn;
  spawn->RespawnDelay = 9;
  ASSERT_TRUE(m_Map->Player->Attack(4, 5));
  EXPECT_EQ(m_Record->MonsterKilled[1], 1);
  EXPECT_EQ(m_Map->GetTile(4, 5)->Monster, nullptr);
  EXPECT_GT(monster->DyingTimer, 0);
  const c_MapObject* loot = m_Map->GetTile(4, 5)->MapObject;
  ASSERT_NE(loot, nullptr);
  EXPECT_EQ(loot->Kind->Id, 40);
  EXPECT_FALSE(m_Record->MonsterSpawn[spawn->Id].Present);
  EXPECT_EQ(m_Record->MonsterSpawn[spawn->Id].RespawnSeconds, 9);

  // A second kill's loot goes beside the first: right of the tile in front.
  Frames(60);
  c_MapMonster* second = Place(1, 4, 5, 3);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(m_Map->Player->Attack(4, 5));
  EXPECT_EQ(m_Record->MonsterKilled[1], 2);
  ASSERT_NE(m_Map->GetTile(5, 5)->MapObject, nullptr);
  EXPECT_EQ(m_Map->GetTile(5, 5)->MapObject->Kind->Id, 40);
  Frames(60);
  EXPECT_EQ(m_Map->Monsters.size(), 0u);

  // Back after exactly 9 s of its spawn cycle, on its own tile.
  for (int i = 0; i < 8 * 10; ++i) spawn->update(0.1f);
  EXPECT_EQ(m_Map->FindMonster(spawn), nullptr);
  for (int i = 0; i < 11 && !m_Map->FindMonster(spawn); ++i) spawn->update(0.1f);
  EXPECT_NE(m_Map->FindMonster(spawn), nullptr);
  EXPECT_TRUE(m_Record->MonsterSpawn[spawn->Id].Present);
}

TEST_F(MonsterFixture, AChickenNeedsTheNet) {
  AddKind(2)->Chicken = true;
  BuildArena(4, 4);
  c_MapMonster* hen = Place(2, 4, 5, 5);
  ASSERT_NE(hen, nullptr);
  EXPECT_FALSE(m_Map->Player->Attack(4, 5));
  EXPECT_EQ(hen->HP, 5);
  m_Record->Inventory[combat::kCatchingNet] = 1;
  EXPECT_TRUE(m_Map->Player->Attack(4, 5));
  EXPECT_EQ(hen->HP, 2);
}

// On the raft, a blow taken or struck while the figure still shakes from a hit: once the
// shake and the lunge are over, figure and raft stand where they stood.
TEST_F(MonsterFixture, OnTheRaftABlowDuringAShakeLeavesNoOffset) {
  AddKind(1);
  for (const bool strike : {false, true}) {
    BuildArena(7, 5);  // in the pond
    m_Record->Inventory[49] = 1;  // the raft
    c_Player* p = m_Map->Player;
    p->Facing = c_Player::Left;
    p->SetAllImage("Arret_Gauche", false);
    ASSERT_TRUE(p->Boat->isVisible());
    c_MapMonster* monster = Place(1, 6, 5, 1000);
    ASSERT_NE(monster, nullptr);
    const float figure = p->BottomRoot->getPositionX(), raft = p->Boat->getPositionX();
    p->GetAttacked(1);
    for (int frame = 0; frame < 3; ++frame) p->update(1.0f / 60);
    ASSERT_NE(p->ShakeOffset, 0);
    if (strike) {
      p->Action();
      ASSERT_LT(monster->HP, 1000) << "the blow landed";
      ASSERT_NE(p->LungeX, 0) << "and the figure lunged";
    } else {
      p->GetAttacked(1);
    }
    for (int frame = 0; frame < 60; ++frame) p->update(1.0f / 60);
    EXPECT_EQ(p->ShakeOffset, 0) << strike;
    EXPECT_EQ(p->LungeX, 0) << strike;
    EXPECT_FLOAT_EQ(p->BottomRoot->getPositionX(), figure) << strike;
    EXPECT_FLOAT_EQ(p->TopRoot->getPositionX(), figure) << strike;
    EXPECT_FLOAT_EQ(p->Boat->getPositionX(), raft) << strike;
  }
}

TEST_F(MonsterFixture, ABlowDoesNotCrossANoCrossEdge) {
  AddKind(1);
  BuildArena(2, 5);
  c_MapMonster* monster = Place(1, 3, 5, 30);
  ASSERT_NE(monster, nullptr);
  m_Map->Player->Facing = c_Player::Right;
  EXPECT_FALSE(m_Map->Player->Attack(3, 5));
  EXPECT_EQ(monster->HP, 30);
}

TEST_F(MonsterFixture, TheWardenCracksOneFloorTilePerHitEveryFourSecondsThenFalls) {
  c_MonsterList* warden = AddKind(combat::kFloorBoss);
  warden->Boss = true;
  AddKind(33);
  BuildArena(4, 4);
  for (int id = 1916; id <= 1929; ++id) AddSpawn(id, 33, 0, 0, "volcano3");
  c_MapMonster* boss = Place(combat::kFloorBoss, 4, 5, 1000);
  ASSERT_NE(boss, nullptr);
  c_Player* player = m_Map->Player;
  for (int hit = 0; hit < 3; ++hit) {
    ASSERT_TRUE(player->Attack(4, 5));
    EXPECT_TRUE(player->InBossCombat());
    EXPECT_FLOAT_EQ(player->SpecialHitCooldown, 4.0f);
  }
  // Three hits within the cooldown crack only the first tile of the list.
  EXPECT_TRUE(m_Record->Condition[95]);
  EXPECT_FALSE(m_Record->Condition[100]);
  for (int order = 1; order < combat::kFloorCrackCount; ++order) {
    player->SpecialHitCooldown = 0;
    ASSERT_TRUE(player->Attack(4, 5));
    const combat::s_FloorCrack& crack = combat::kFloorCracks[order];
    EXPECT_TRUE(m_Record->Condition[crack.condition]) << order;
    if (order + 1 < combat::kFloorCrackCount) {
      EXPECT_FALSE(m_Record->Condition[combat::kFloorCracks[order + 1].condition]) << order;
    }
  }
  boss->HP = 1;
  m_Record->Inventory[111] = 1;
  player->SpecialHitCooldown = 0;
  ASSERT_TRUE(player->Attack(4, 5));
  EXPECT_FALSE(player->InBossCombat());
  EXPECT_TRUE(m_Record->Condition[141]);
  EXPECT_EQ(m_Record->Inventory[111], c_UserData::kNeverOwned);
  EXPECT_EQ(m_Record->MonsterKilled[combat::kFloorBoss], 1);
  for (int id = 1916; id <= 1929; ++id) {
    EXPECT_EQ(m_Game->FindMonsterSpawn(id)->RespawnDelay, 1000000000) << id;
  }
}

TEST_F(MonsterFixture, TheWardensGuardsLeaveOnceItIsBeaten) {
  AddKind(33);
  BuildArena(0, 0);
  c_SpawnMonster* spawn = AddSpawn(1925, 33, 6, 4);
  ASSERT_TRUE(m_Map->CreateNewMonster(*spawn, 6, 4));
  m_Record->MonsterSpawn[1925].Present = 1;
  c_MapMonster* guard = m_Map->Monsters.back();
  guard->Random = &NeverWander;
  Frames(5);
  EXPECT_EQ(guard->DyingTimer, 0);
  m_Record->MonsterKilled[combat::kFloorBoss] = 1;
  Frames(1);
  EXPECT_GT(guard->DyingTimer, 0);
  EXPECT_EQ(m_Map->GetTile(6, 4)->Monster, nullptr);
}

class WyrmFightTest : public MonsterFixture {
 protected:
  // The wyrm's hall, shrunk: the wyrm at (28, 13) of a map wide enough for it.
  void SetUp() override {
    MonsterFixture::SetUp();
    c_MonsterList* wyrm = AddKind(combat::kWaveBoss);
    wyrm->Boss = true;
    wyrm->ExtraBig = true;
    for (int kind = combat::kFirstMinion; kind <= combat::kLastMinion; ++kind) AddKind(kind);
  }
};

TEST_F(WyrmFightTest, TheWyrmCallsAWaveAtEachQuarterAndFallsAtTheEnd) {
  m_Record->PlayerX = 28;
  m_Record->PlayerY = 14;
  Build("wyrmhall");
  PutPlayer(28, 14);
  c_Player* player = m_Map->Player;
  player->Facing = c_Player::Back;
  c_MapMonster* wyrm = Place(combat::kWaveBoss, 28, 13, 1000);
  ASSERT_NE(wyrm, nullptr);
  wyrm->Spawn->NoMove = true;  // as in the hall
  for (int id = 1932; id <= 1945; ++id) {
    AddSpawn(id, id <= 1935 ? 50 : id <= 1940 ? 51 : 52, 20 + (id - 1932), 18, "wyrmhall");
  }
  const int waveCondition[3] = {136, 137, 138};
  const int first[3] = {1932, 1936, 1941}, last[3] = {1935, 1940, 1945};
  for (int wave = 0; wave < 3; ++wave) {
    // Hits until the wave comes (health at or below 75, 50 and 25 %).
    for (int hit = 0; hit < 200 && !m_Record->Condition[waveCondition[wave]]; ++hit) {
      PutPlayer(28, 14);
      ASSERT_TRUE(player->Attack(28, 13)) << wave << " " << hit;
    }
    ASSERT_TRUE(m_Record->Condition[waveCondition[wave]]);
    EXPECT_LE(wyrm->HP * 100, 1000 * (75 - 25 * wave));
    EXPECT_EQ(m_Map->GetTile(28, 14)->Block, 1);
    EXPECT_NE(m_Map->GetTileLayer2(28, 13), nullptr);
    EXPECT_NE(m_Map->GetTileLayer2(28, 11), nullptr);
    EXPECT_FALSE(player->InBossCombat());
    EXPECT_TRUE(player->AutoWalk);
    // The wave's minions are out; all but the last fall and the gate stays shut.
    for (int id = first[wave]; id <= last[wave]; ++id) m_Record->MonsterSpawn[id].Present = 1;
    for (int id = first[wave]; id <= last[wave]; ++id) {
      c_SpawnMonster* spawn = m_Game->FindMonsterSpawn(id);
      ASSERT_TRUE(m_Map->CreateNewMonster(*spawn, 28, 16));
      c_MapMonster* minion = m_Map->Monsters.back();
      minion->HP = 1;
      PutPlayer(28, 15);
      player->Facing = c_Player::Front;
      ASSERT_TRUE(player->Attack(28, 16));
      EXPECT_EQ(m_Map->GetTile(28, 14)->Block, id == last[wave] ? 0 : 1) << id;
      Frames(60);
    }
    EXPECT_EQ(m_Map->GetTileLayer2(28, 13), nullptr);
    player->Facing = c_Player::Back;
    player->AutoWalk = false;
  }
  wyrm->HP = 2;
  PutPlayer(28, 14);
  ASSERT_TRUE(player->Attack(28, 13));
  EXPECT_TRUE(m_Record->Condition[140]);
  EXPECT_EQ(m_Record->MonsterKilled[combat::kWaveBoss], 1);
  EXPECT_FALSE(player->InBossCombat());
}

TEST_F(MonsterFixture, OutOfHealthTheRevivesOfferOrADeathAtOnce) {
  AddKind(1);
  BuildArena(4, 4);
  m_Map->retain();
  m_Game->m_Map = m_Map;
  c_Player* player = m_Map->Player;
  // A death starts the fade to the map's respawn point (the frame loop exchanges the maps).
  const auto diedOfWounds = [&] {
    const bool died = m_Game->m_TransitionRunning == 1 && m_Game->m_TransitionKind == c_Game::TransitionDeath &&
                      m_Game->m_NextMap && m_Game->m_NextMap->getName() == m_Map->RespawnMap;
    m_Game->m_TransitionRunning = 0;
    m_Game->m_TransitionKind = c_Game::TransitionMap;
    return died;
  };
  // Before the revive tutorial is read a death is final.
  m_Record->Hp = 2;
  player->GetAttacked(9);
  EXPECT_EQ(m_Game->WoundDeaths, 1);
  EXPECT_TRUE(diedOfWounds());
  // Once it is read, the offer opens instead (no scene stack here: nothing opens) and
  // the frame that follows, finding no health left, lets the player die.
  m_Record->TutorialRead[2] = 1;
  PutPlayer(4, 4);
  m_Record->Hp = 2;
  player->GetAttacked(9);
  EXPECT_EQ(m_Game->m_TransitionRunning, 0);
  EXPECT_LT(m_Record->Hp, 1);
  m_Game->SetActive(true);
  m_Game->update(1.0f / 60);
  EXPECT_TRUE(diedOfWounds());
  // While the revive delay runs, no offer: a death at once; the delay counts down.
  m_Game->m_ReviveDelay = 1.0f;
  PutPlayer(4, 4);
  m_Record->Hp = 1;
  player->GetAttacked(5);
  EXPECT_TRUE(diedOfWounds());
  m_Record->Hp = 8;
  m_Game->update(0.6f);
  m_Game->update(0.6f);
  EXPECT_FLOAT_EQ(m_Game->m_ReviveDelay, 0.0f);
  m_Game->m_Map = nullptr;
  m_Map->release();
}

}  // namespace
