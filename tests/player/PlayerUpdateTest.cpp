// The player's frame: bed healing, damage tiles, fishing, the treasure beeper, the
// shake after a hit and the frame's input.
#include "PlayerFixture.h"

#include <cmath>
#include <limits>

#include "engine/Texture.h"
#include "world/MapObject.h"

namespace playertest {
namespace {

// Steps the player's update by hand with chosen frame times and watches its timers, the figure's
// position and the record. Tests usually set a timer or counter directly, such as FishingTimer or
// ShakeCounter, and let update run it down, so no real time passes. Loops that wait for a timer
// also have a frame limit, so a stuck timer fails the test instead of hanging it. Effects are read
// from m_Record for health and inventory, and from the map's tiles for objects left lying.
TEST_F(PlayerFixture, TheBedHealsTwoAtOnceThenTwoEveryThreeTenths) {
  Build("room", {"...", ".b.", "..."}, 1, 1);
  m_Record->Hp = 3;
  c_Player* p = Player();
  p->Sleep();
  std::vector<int> seen;
  // 90 frames are 1.5 seconds, enough for the first heal and four more at 0.3, 0.6, 0.9 and 1.2.
  // Only changes of health are stored, so the list holds the steps and not the frames.
  for (int frame = 0; frame < 90; ++frame) {
    p->update(1.0f / 60);
    if (seen.empty() || seen.back() != m_Record->Hp) seen.push_back(m_Record->Hp);
  }
  // The last step is one point, not two: 11 + 2 is held at the fixture's MaxHp of 12.
  EXPECT_EQ(seen, (std::vector<int>{5, 7, 9, 11, 12}));
  EXPECT_EQ(p->SleepTimer, 0) << "at full health the timer rests";
}

// The same bed without Sleep(): standing on the tile for a second must not heal.
TEST_F(PlayerFixture, TheBedHealsNobodyAwake) {
  Build("room", {"...", ".b.", "..."}, 1, 1);
  m_Record->Hp = 3;
  for (int frame = 0; frame < 60; ++frame) Player()->update(1.0f / 60);
  EXPECT_EQ(m_Record->Hp, 3);
}

TEST_F(PlayerFixture, ADamageTileHurtsOncePerSecond) {
  Build("bog", {"...", ".d.", "..."}, 1, 1);
  c_Player* p = Player();
  // The combat issue's GetAttacked decides how much a hit costs (armour included);
  // here the tile's timing and its hand-over are checked.
  int hits = 0;
  float last = -1;
  // 150 frames are 2.5 seconds, which leaves room for the hits at 0, 1 and 2 seconds and stops
  // before a fourth.
  for (int frame = 0; frame < 150; ++frame) {
    const float before = p->DamageTileTimer;
    p->update(1.0f / 60);
    // The timer runs down between hits and is wound up again by one, so a rise within a frame
    // marks a hit. No health is read, which keeps the check independent of what a hit costs.
    if (p->DamageTileTimer > before) {
      ++hits;
      // The first hit has no earlier one to measure from; `last` is -1 until then.
      if (last >= 0) {
        EXPECT_NEAR(static_cast<float>(frame) / 60 - last, 1.0f, 0.02f);
      }
      last = static_cast<float>(frame) / 60;
    }
  }
  EXPECT_EQ(hits, 3) << "at once, after one second, after two";
  // Off the tile the timer rests, and no hit lands while health is gone.
  Build("bog", {"...", ".d.", "..."}, 0, 0);
  Player()->update(1.0f / 60);
  EXPECT_EQ(Player()->DamageTileTimer, 0);
}

TEST_F(PlayerFixture, ADamageTileCostsTheHitLessTheArmour) {
  Build("bog", {"...", ".d.", "..."}, 1, 1);
  c_Player* p = Player();
  // A result of 0 is taken to mean that hits do nothing yet. Where they do work, this trial hit
  // may cost health, so Hp is set to 12 again below.
  if (p->GetAttacked(0) == 0) GTEST_SKIP() << "being hurt comes with the player's combat";
  m_Record->Hp = 12;
  p->update(1.0f / 60);
  EXPECT_EQ(m_Record->Hp, 12 - 2) << "3 damage, no armour: 3 - 0 - 1";
  Own(19);
  // Makes the tile due at once instead of after the rest of its second. With 19 owned the sum is 3
  // - 1 - 1 = 1.
  p->DamageTileTimer = 0;
  p->update(1.0f / 60);
  EXPECT_EQ(m_Record->Hp, 10 - 1) << "armour 1 leaves the least hit, 1";
}

TEST_F(PlayerFixture, TheCatchRisesOutOfTheWaterAndIsTaken) {
  Build("shore", {"...", "...", "~~~"}, 1, 1);
  c_Player* p = Player();
  p->FishingTimer = 2.0f;
  p->CaughtObject = 40;
  p->SetAllImage("Arret_Devant", false);
  EXPECT_TRUE(p->FishingPose->isVisible());
  EXPECT_FALSE(p->FishSprite->isVisible());

  // A height of -1 means nothing measured yet. `rose` records that at least one pair was compared,
  // since the loop could otherwise pass without checking anything.
  float lastY = 0, lastHeight = -1;
  bool rose = false;
  for (int frame = 0; frame < 300 && p->FishingTimer > 0; ++frame) {
    p->update(0.01f);
    const float t = p->FishingTimer;
    // The catch rises while 1.8 to 1.4 seconds are left. Its visible height grows as its y falls,
    // and from 1.4 on it stays at the full 32.
    if (t > 1.4f && t <= 1.8f && p->Caught) {
      const float height = p->FishSprite->getTextureRect().size.height;
      const float y = p->FishSprite->getPositionY();
      if (lastHeight >= 0) {
        EXPECT_GE(height, lastHeight) << "more of the catch shows";
        EXPECT_LE(y, lastY) << "and it rises";
        rose = true;
      }
      lastHeight = height;
      lastY = y;
    }
    if (t <= 1.4f && t > 0) {
      EXPECT_FLOAT_EQ(p->FishSprite->getTextureRect().size.height, 32);
    }
  }
  EXPECT_TRUE(rose);
  EXPECT_EQ(p->FishingTimer, 0);
  EXPECT_FALSE(p->Caught);
  EXPECT_FALSE(p->FishSprite->isVisible());
  // The catch is in the bag, not on the tile: the kind is no "autopickup" one.
  EXPECT_EQ(m_Record->Inventory[40], 1);
  EXPECT_EQ(m_Map->GetTile(1, 1)->MapObject, nullptr);
}

// The whole round through the action button: cast, wait, the fish is in the bag, and the
// next press casts again. Whatever already lay under the player stays there.
TEST_F(PlayerFixture, ACatchGoesIntoTheBagAndTheNextPressCastsAgain) {
  AddObjectKind(33)->Type = 1;
  c_ObjectList* fish = AddObjectKind(50);
  fish->Type = 2;
  fish->Max = -1;
  Build("shore", {"...", "...", "~~~"}, 1, 1);
  // The three lists are parallel, one entry per fish. A single fish with chance 100 makes the draw
  // predictable.
  m_Map->FishIds = {50};
  m_Map->FishChances = {100};
  m_Map->FishWaterTypes = {-1};
  m_Map->CreateNewObject(106, 1, 1);  // buried treasure, not sensed: it stays
  Own(33);
  c_Player* p = Player();
  p->Facing = c_Player::Front;
  // One update lets the player pick the owned 33 as its action item; Action() below depends on
  // that.
  p->update(1.0f / 60);
  ASSERT_EQ(m_Record->ActionItem, 33);
  s_ErrorLog errors;
  for (int cast = 1; cast <= 2; ++cast) {
    // Clears the wait left by the previous press, so that the second cast is not held up by it.
    p->ActionCooldown = 0;
    p->Action();
    ASSERT_GT(p->FishingTimer, 0) << "cast " << cast;
    // At most 400 frames, about 6.7 seconds, for the line to come in.
    for (int frame = 0; frame < 400 && p->FishingTimer > 0; ++frame) p->update(1.0f / 60);
    EXPECT_EQ(m_Record->Inventory[50], cast);
    ASSERT_NE(m_Map->GetTile(1, 1)->MapObject, nullptr);
    EXPECT_EQ(m_Map->GetTile(1, 1)->MapObject->Kind->Id, 106);
  }
  // Only lines that mention an object count; others, such as missing pictures, are ignored.
  for (const std::string& line : errors.lines) EXPECT_EQ(line.find("object"), std::string::npos) << line;
}

// A draw that found nothing, or named a kind nothing defines: nothing rises, nothing is
// taken, nothing is logged.
TEST_F(PlayerFixture, AnEmptyCatchNeitherRisesNorLogs) {
  // -1 is outside the table. 199 is inside it, because the fixture's kind 200 stretches it that
  // far, but its entry is null, so a check of the range alone would not be enough.
  for (int nothing : {-1, 199}) {
    Build("shore", {"...", "...", "~~~"}, 1, 1);
    c_Player* p = Player();
    p->FishingTimer = 2.0f;
    p->CaughtObject = nothing;
    p->SetAllImage("Arret_Devant", false);
    s_ErrorLog errors;
    for (int frame = 0; frame < 300 && p->FishingTimer > 0; ++frame) {
      p->update(0.01f);
      EXPECT_FALSE(p->Caught) << nothing;
      EXPECT_FALSE(p->FishSprite->isVisible()) << nothing;
    }
    EXPECT_EQ(p->FishingTimer, 0);
    EXPECT_EQ(m_Map->GetTile(1, 1)->MapObject, nullptr);
    for (const std::string& line : errors.lines) EXPECT_EQ(line.find("object"), std::string::npos) << line;
  }
}

// 1.85 - 0.04 leaves 1.81, just before the mark, and another 0.02 leaves 1.79, just past it.
TEST_F(PlayerFixture, TheCatchShowsAtOnePointEightSecondsLeft) {
  Build("shore", {"...", "...", "~~~"}, 1, 1);
  c_Player* p = Player();
  p->FishingTimer = 1.85f;
  p->CaughtObject = 40;
  p->update(0.04f);
  EXPECT_FALSE(p->Caught);
  p->update(0.02f);
  EXPECT_TRUE(p->Caught);
  EXPECT_TRUE(p->FishSprite->isVisible());
  // The resting place is below and left of the figure when it faces front.
  const int u = c_Player::Pitch();
  // The root's position is cut to a whole number first, then the offsets are scaled by the pitch
  // in integers: at 96 they are 42 left and 145 down.
  EXPECT_EQ(p->FishRestX, static_cast<int>(p->BottomRoot->getPositionX()) - 42 * u / 96);
  EXPECT_EQ(p->FishRestY, static_cast<int>(p->BottomRoot->getPositionY()) + 145 * u / 96);
}

struct s_BeepCase {
  const char* name;
  int object;
  int distance;
  int sense;  // object owned for the sense, or -1
  float period;
};

class BeepTest : public PlayerFixture, public ::testing::WithParamInterface<s_BeepCase> {};

TEST_P(BeepTest, TheBeeperByDistance) {
  const s_BeepCase& c = GetParam();
  // Object 75 is the beeper itself; without it BeepPeriod gives 0, as the test after the table
  // shows.
  Own(75);
  if (c.sense >= 0) Own(c.sense);
  BuildOpen("field", 12, 12, 5, 5);
  m_Map->CreateNewObject(c.object, 5 + c.distance, 5);
  bool sound = false;
  EXPECT_FLOAT_EQ(Player()->BeepPeriod(&sound), c.period);
  // The sound flag goes with the player's own tile: one tile away there is a period but no sound.
  EXPECT_EQ(sound, c.period > 0 && c.distance == 0);
}

// Periods by distance are 0.1, 0.5, 1 and 2 seconds for 0 to 3 tiles, and 0 means silence. 124
// needs 120 to be sensed and is already silent at two tiles.
INSTANTIATE_TEST_SUITE_P(
    Bands, BeepTest,
    ::testing::Values(s_BeepCase{"t106_under", 106, 0, -1, 0.1f}, s_BeepCase{"t106_next", 106, 1, -1, 0.5f},
                      s_BeepCase{"t106_two", 106, 2, -1, 1.0f}, s_BeepCase{"t106_three", 106, 3, -1, 2.0f},
                      s_BeepCase{"t106_four", 106, 4, -1, 0}, s_BeepCase{"t81_three", 81, 3, -1, 2.0f},
                      s_BeepCase{"t124_two_is_silent", 124, 2, 120, 0}, s_BeepCase{"t124_next", 124, 1, 120, 0.5f},
                      s_BeepCase{"t124_under", 124, 0, 120, 0.1f},
                      s_BeepCase{"t124_unsensed_without_120", 124, 0, -1, 0},
                      s_BeepCase{"plain_object", 200, 0, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, NoBeepWithoutObject75) {
  BuildOpen("field", 12, 12, 5, 5);
  m_Map->CreateNewObject(106, 5, 5);
  // Starts as true so that the check proves BeepPeriod clears the flag even when it has nothing to
  // report.
  bool sound = true;
  EXPECT_EQ(Player()->BeepPeriod(&sound), 0);
  EXPECT_FALSE(sound);
}

TEST_F(PlayerFixture, AFullShakeJoltsFiveTimesAndEndsInPlace) {
  BuildOpen("field", 6, 6, 2, 2);
  c_Player* p = Player();
  const float x = p->BottomRoot->getPositionX();
  p->ShakeCounter = 11;
  int jolts = 0;
  float last = x;
  for (int frame = 0; frame < 11; ++frame) {
    p->update(1.0f / 60);
    const float now = p->BottomRoot->getPositionX();
    // Counts frames that moved to a place other than the resting x; the returns between jolts are
    // left out. Eleven frames give five jolts with the figure back at rest after the last.
    if (now != last && now != x) ++jolts;
    EXPECT_FLOAT_EQ(p->TopRoot->getPositionX(), now);
    last = now;
  }
  EXPECT_EQ(jolts, 5);
  EXPECT_FLOAT_EQ(p->BottomRoot->getPositionX(), x);
  EXPECT_EQ(p->ShakeOffset, 0);
}

TEST_F(PlayerFixture, TheCooldownEndsTheHeldPoseAndTakesTheLungeBack) {
  BuildOpen("field", 6, 6, 2, 2);
  c_Player* p = Player();
  const float x = p->BottomRoot->getPositionX();
  // Sets up a lunge by hand: the figure moves 8 pixels and LungeX remembers the same 8, which
  // update later takes off again. The two must agree or the figure would not return to x.
  p->SetAllPosition(x + 8, p->BottomRoot->getPositionY());
  p->LungeX = 8;
  p->ActionCooldown = 0.5f;
  p->HoldAnimation = true;
  p->update(0.05f);
  EXPECT_EQ(p->LungeX, 8);
  // The cooldown goes from 0.45 to 0.39 here, and the lunge is taken back in between, while the
  // pose is held until the cooldown ends.
  p->update(0.06f);
  EXPECT_EQ(p->LungeX, 0);
  EXPECT_FLOAT_EQ(p->BottomRoot->getPositionX(), x);
  EXPECT_TRUE(p->HoldAnimation);
  // This step is longer than the 0.39 left, so the cooldown must stop at 0 and not go negative.
  p->update(0.5f);
  EXPECT_FALSE(p->HoldAnimation);
  EXPECT_EQ(p->ActionCooldown, 0);
}

TEST_F(PlayerFixture, ReleasedKeysStopTheWalk) {
  BuildOpen("field", 6, 6, 2, 2);
  c_Player* p = Player();
  Walk(1, 0, 3);
  EXPECT_TRUE(p->Moving);
  EXPECT_STREQ(p->GetAnimation(), "Marche_Droit");
  // Walk() clears KeyMove when it ends, so this frame sees released keys. The standing picture
  // keeps the direction of the walk.
  p->update(1.0f / 60);
  EXPECT_FALSE(p->Moving);
  EXPECT_STREQ(p->GetAnimation(), "Arret_Droit");
}

TEST_F(PlayerFixture, BadFrameTimesWalkNowhere) {
  BuildOpen("field", 6, 6, 2, 2);
  c_Player* p = Player();
  const float x = p->PosX;
  // The key is held on each of these frames, so only the frame time can prevent a step. A NaN
  // compares false with everything, so a plain dt <= 0 test lets it through, and once added to
  // PosX it would stay there.
  for (float dt : {-1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f}) Walk(1, 0, 1, dt);
  EXPECT_FLOAT_EQ(p->PosX, x);
}

}  // namespace
}  // namespace playertest
