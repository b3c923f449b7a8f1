// Walking on the tile map: the step, collision with its corner sliding, the no-cross
// edges, water, the auto-walk, and what entering a tile does.
#include "PlayerFixture.h"

#include <cmath>
#include <utility>

#include "content/NPC.h"

namespace playertest {
namespace {

// The expected step is dt * 60 * factor * 4.1 * scaling * tileSize / 96, with dt held to 0.1 and a
// factor of 1.25, 1.35 with object 173 or 1.4 with 174. A plain frame at 60 fps gives 1.25 * 4.1 =
// 5.125. Tile size 64 with scaling 2 gives 1.25 * 8.2 * 64 / 96, about 6.83.
struct s_StepCase {
  const char* name;
  int tileSize, scaling;
  float dt;
  int object;  // owned speed object, or -1
  float expected;
};

class StepSizeTest : public PlayerFixture, public ::testing::WithParamInterface<s_StepCase> {};

// Checks the step twice, as the number StepSize returns and as the distance one walked frame
// covers, so the walk cannot scale it a second time. The sizes replace the fixture's 96 and 1
// before the map is built, because the map and the player's start are laid out with them.
TEST_P(StepSizeTest, OneFrameWalksTheStep) {
  const s_StepCase& c = GetParam();
  g_TileSize = c.tileSize;
  g_GlobalScaling = c.scaling;
  if (c.object >= 0) Own(c.object);
  BuildOpen("field", 12, 5, 2, 2);
  c_Player* p = Player();
  EXPECT_NEAR(p->StepSize(c.dt), c.expected, 1e-3f);
  const float start = p->PosX;
  Walk(1, 0, 1, c.dt);
  EXPECT_NEAR(p->PosX - start, c.expected, 1e-3f);
}

// The half-second frames count as a tenth of a second: 6 * 5.125 = 30.75 on the plain tile, and 6
// * 1.4 * 4.1 * 64 / 96 = 22.96 with object 174 on the small one. A long stall therefore cannot
// throw the player across several tiles.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepSizeTest,
    ::testing::Values(s_StepCase{"plain_60fps", 96, 1, 1.0f / 60, -1, 5.125f},
                      s_StepCase{"boots_173", 96, 1, 1.0f / 60, 173, 1.35f * 4.1f},
                      s_StepCase{"boots_174", 96, 1, 1.0f / 60, 174, 1.4f * 4.1f},
                      s_StepCase{"half_second_frame_is_held_to_a_tenth", 96, 1, 0.5f, -1, 0.1f * 1.25f * 4.1f * 60},
                      s_StepCase{"tile_64_scaling_2", 64, 2, 1.0f / 60, -1, 1.25f * 8.2f * 64 / 96},
                      s_StepCase{"tile_64_half_second_with_174", 64, 1, 0.5f, 174, 0.1f * 1.4f * 4.1f * 60 * 64 / 96}),
    [](const auto& info) { return std::string(info.param.name); });

// The factors neither add up nor multiply: owning both gives 5.74, the same as 174 alone.
TEST_F(PlayerFixture, BothObjectsTogetherCountAsTheFasterOne) {
  Own(173);
  Own(174);
  BuildOpen("field", 6, 3, 1, 1);
  EXPECT_NEAR(Player()->StepSize(1.0f / 60), 1.4f * 4.1f, 1e-4f);
}

// The divisor is 1.41 and not the exact root of two: 5.125 / 1.41 is 3.635, while the root would
// give 3.624. The tolerance of 0.001 is tight enough to tell them apart.
TEST_F(PlayerFixture, TwoKeysWalkDiagonallyAtAFractionOnEachAxis) {
  BuildOpen("field", 8, 8, 3, 3);
  c_Player* p = Player();
  const float x = p->PosX, y = p->PosY;
  Walk(1, 1, 1);
  EXPECT_NEAR(p->PosX - x, 5.125f / 1.41f, 1e-3f);
  EXPECT_NEAR(p->PosY - y, 5.125f / 1.41f, 1e-3f);
}

// The same push of (100, 100) is read in two ways. The pad picks one axis, and at exactly 45
// degrees the tie goes to the vertical, a full 5.125 down. With MovementMode 1 the direction is
// kept and the step is split, about 3.624 on each axis.
TEST_F(PlayerFixture, APushAt45DegreesGoesVerticallyOnThePadAndDiagonallyOnTheJoystick) {
  BuildOpen("field", 8, 8, 3, 3);
  c_Player* p = Player();
  float x = p->PosX, y = p->PosY;
  // Without a HUD the control's centre is the top-left corner.
  p->UpdatePlayerMovement(100, 100, 1.0f / 60, false);
  EXPECT_FLOAT_EQ(p->PosX, x);
  EXPECT_NEAR(p->PosY - y, 5.125f, 1e-3f);
  EXPECT_EQ(p->Facing, c_Player::Front);

  m_Record->MovementMode = 1;
  x = p->PosX, y = p->PosY;
  p->UpdatePlayerMovement(100, 100, 1.0f / 60, false);
  EXPECT_NEAR(p->PosX - x, 5.125f * std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(p->PosY - y, 5.125f * std::sqrt(0.5f), 1e-3f);
  // A small push walks slowly.
  x = p->PosX;
  // In this mode the length of the push sets the speed: 17.5 gives half a step, 2.5625, while the
  // longer push above was already at full speed.
  p->UpdatePlayerMovement(17.5f, 0, 1.0f / 60, false);
  EXPECT_NEAR(p->PosX - x, 5.125f * 0.5f, 1e-3f);
}

// Both inputs ask for a step to the right in the same frame. Handling each in turn would move the
// player 10.25, so only one of them may count.
TEST_F(PlayerFixture, KeysAndATouchTogetherWalkOnce) {
  BuildOpen("field", 8, 8, 3, 3);
  c_Player* p = Player();
  const float x = p->PosX;
  p->TouchMove = true;
  p->TouchX = 100;
  p->TouchY = 0;
  Walk(1, 0, 1);
  EXPECT_NEAR(p->PosX - x, 5.125f, 1e-3f);
}

// The box at tile size 96 and scaling 1 reaches 40 back from the player's position and is 80 wide.
// The tile ratio is applied and cut to a whole number before the scaling: for 64 and 4, 40 * 64 /
// 96 becomes 26 and then 104, and 80 * 64 / 96 becomes 53 and then 212. Scaling first would give
// 106 and 213.
struct s_BoxCase {
  int tileSize, scaling, back, width;
};

class BoxTest : public PlayerFixture, public ::testing::WithParamInterface<s_BoxCase> {};

TEST_P(BoxTest, TheBoxAndTheStopAgainstAWall) {
  const s_BoxCase& c = GetParam();
  g_TileSize = c.tileSize;
  g_GlobalScaling = c.scaling;
  int back = 0, width = 0;
  c_Player::BoxExtent(&back, &width);
  EXPECT_EQ(back, c.back);
  EXPECT_EQ(width, c.width);
  Build("wall", {"......", "#.....", "......"}, 3, 1);
  Walk(-1, 0, 120);
  // The player's left edge touches the wall's right edge.
  const float wallRight = Pitch() / 2;
  EXPECT_FLOAT_EQ(Player()->PosX - static_cast<float>(back), std::floor(wallRight));
  EXPECT_EQ(Player()->GridX, 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoxTest,
                         ::testing::Values(s_BoxCase{96, 1, 40, 80}, s_BoxCase{96, 2, 80, 160},
                                           s_BoxCase{64, 1, 26, 53}, s_BoxCase{64, 4, 104, 212}));

// Walking left into a half-height box, the player is pushed to the open half and then goes on left
// through the neighbouring row. The top-half box sends it from row 1 to row 2 and the bottom-half
// box to row 0. Sixty frames leave time for both the slide and the walk to column 0.
TEST_F(PlayerFixture, ABlockedCornerIsSlidRoundOnBothSides) {
  struct s_Case {
    const char* name;
    char tile;
    float direction;  // the way the player slides: +1 down, -1 up
  } cases[] = {{"box in the top half, player below it", 'u', 1}, {"box in the bottom half, player above it", 'n', -1}};
  for (const s_Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build("corner", {".....", std::string(".") + c.tile + "...", "....."}, 2, 1);
    c_Player* p = Player();
    const float y = p->PosY;
    Walk(-1, 0, 60);
    EXPECT_EQ(p->GridX, 0) << "round the corner and on";
    EXPECT_EQ((p->PosY - y) * c.direction > 0, true);
    EXPECT_EQ(p->GridY, 1 + static_cast<int>(c.direction));
  }
  // A whole blocked tile is no corner: the player stops.
  Build("corner", {".....", ".#...", "....."}, 2, 1);
  const float y = Player()->PosY;
  Walk(-1, 0, 60);
  EXPECT_FLOAT_EQ(Player()->PosY, y);
  // The stop is the blocked tile's right edge, 1.5 pitches, plus the 40 the box reaches back.
  EXPECT_FLOAT_EQ(Player()->PosX, 1.5f * Pitch() + 40);
}

// The same top-half box as in the slide test, but the tile below it is blocked as well. Sliding
// down would only lead into another wall, so the player must not drift at all: its row position
// stays exactly as it was.
TEST_F(PlayerFixture, NoSlideWhenTheDiagonalIsBlocked) {
  Build("corner", {".....", ".u...", "##..."}, 2, 1);
  const float y = Player()->PosY;
  Walk(-1, 0, 60);
  EXPECT_FLOAT_EQ(Player()->PosY, y);
  EXPECT_EQ(Player()->GridX, 2);
}

// The wall is declared on tile 2 only, yet it must also stop a player who comes from tile 3, so
// the crossing has to look at the tile being left as well as the one being entered. The edge lies
// at 2.5 pitches, and the box reaches 40 to either side of the player.
TEST_F(PlayerFixture, ANoCrossEdgeHoldsFromBothSides) {
  // Tile 2 has a wall on its east side.
  Build("fence", {".....", "..<..", "....."}, 2, 1);
  Walk(1, 0, 60);
  EXPECT_EQ(Player()->GridX, 2);
  EXPECT_FLOAT_EQ(Player()->PosX + 40, 2.5f * Pitch()) << "stopped at the edge from the west";
  Build("fence", {".....", "..<..", "....."}, 3, 1);
  Walk(-1, 0, 60);
  EXPECT_EQ(Player()->GridX, 3);
  EXPECT_FLOAT_EQ(Player()->PosX - 40, 2.5f * Pitch()) << "stopped at the edge from the east";
  // Up and down past the fence are free.
  Walk(0, 1, 15);
  EXPECT_EQ(Player()->GridY, 2);
}

// Block 3 stops the player whether or not object 49 is owned, and block 9 lets it through either
// way. BoatShown follows the water alone, while the boat's sprite is visible only with the raft.
// The record is changed before each Build, so every map starts with that inventory.
TEST_F(PlayerFixture, DeepWaterHoldsWithAndWithoutTheRaftAndWalkableWaterCarriesTheBoat) {
  for (bool raft : {false, true}) {
    SCOPED_TRACE(raft ? "with the raft" : "without the raft");
    m_Record->Inventory[49] = raft ? 1 : c_UserData::kNeverOwned;
    Build("lake", {"..~..", "..w..", "....."}, 1, 0);
    Walk(1, 0, 60);
    EXPECT_EQ(Player()->GridX, 1) << "block 3 is deep water";
    EXPECT_FALSE(Player()->BoatShown);

    Build("lake", {"..~..", "..w..", "....."}, 1, 1);
    Walk(1, 0, 19);
    ASSERT_EQ(Player()->GridX, 2) << "block 9 is walkable water";
    // One more frame after the tile is entered, before the boat is looked at.
    Walk(1, 0, 1);
    EXPECT_TRUE(Player()->BoatShown);
    EXPECT_EQ(Player()->Boat->isVisible(), raft);
    if (raft) {
      EXPECT_STREQ(Player()->Boat->GetImageName(), "Marche_Droit_Raft");
      EXPECT_STREQ(Player()->LayerBottom[c_Player::LayerBody]->GetImageName(), "m_body_0_Arret_Droit")
          << "the figure stands on the raft";
    }
  }
}

// The wall in column 1 lies straight across the path from column 0 to column 4, so arriving proves
// that an auto-walk does no collision test. It must end on the exact tile position and not one
// step beyond, since later code compares and derives tiles from it.
TEST_F(PlayerFixture, AnAutoWalkReachesItsTileExactlyAndIgnoresWalls) {
  Build("hall", {"......", ".#....", "......"}, 0, 1);
  c_Player* p = Player();
  p->ForceMovePlayer(4, 1, false);
  int frames = 0;
  // The frame limit turns an auto-walk that never ends into a failed check instead of a hung test.
  while (p->AutoWalk && frames < 300) {
    p->update(1.0f / 60);
    ++frames;
  }
  EXPECT_FALSE(p->AutoWalk);
  EXPECT_LT(frames, 300);
  EXPECT_FLOAT_EQ(p->PosX, 4 * Pitch());
  EXPECT_FLOAT_EQ(p->PosY, 1 * Pitch());
  EXPECT_EQ(p->GridX, 4);
  EXPECT_EQ(m_Record->PlayerX, 4) << "the record follows the tiles entered";
  // A push while it runs does not move the player on its own.
  p->ForceMovePlayer(1, 1, false);
  const float x = p->PosX;
  p->UpdatePlayerMovementFromKey(0, 1, 1.0f / 60, false);
  EXPECT_FLOAT_EQ(p->PosX, x);
}

TEST_F(PlayerFixture, EnteringATileRecordsTheDiscoveredAreaInsideTheMap) {
  BuildOpen("field", 20, 10, 1, 5);
  // Cleared after the build, so the marks found below come from the walk alone.
  std::fill(std::begin(m_Record->DiscoveredMap), std::end(m_Record->DiscoveredMap), 0);
  Walk(1, 0, 19);
  ASSERT_EQ(Player()->GridX, 2);
  // One cell covers two by two tiles, a map row has 45 cells, and the leading 3 is the id Build
  // gives the map. Column 6, row 8 is therefore cell 4 * 45 + 3 = 183 of that map's block.
  const auto cell = [&](int column, int row) {
    return m_Record->DiscoveredMap[3 * c_UserData::kMapCells + (row / 2) * 45 + column / 2];
  };
  for (int column = 0; column <= 6; ++column) {
    for (int row = 2; row <= 8; ++row) EXPECT_EQ(cell(column, row), 1) << column << "," << row;
  }
  // Both probes lie just outside the marked area: column 8 falls in cell column 4 and row 0 in
  // cell row 0, next to the last marked cells.
  EXPECT_EQ(cell(8, 5), 0);
  EXPECT_EQ(cell(3, 0), 0);
  EXPECT_EQ(m_Record->PlayerX, 2);
  EXPECT_EQ(m_Record->OutdoorX, 2) << "an outdoor map keeps the outdoor position";
  EXPECT_EQ(m_Record->OutdoorY, 5);
}

TEST_F(PlayerFixture, TheEarthquakeStartsOnItsTileUnlessItHappenedAlready) {
  for (bool happened : {false, true}) {
    SCOPED_TRACE(happened ? "condition 33 set" : "condition 33 not set");
    m_Record->Condition[33] = happened ? 1 : 0;
    BuildOpen("dinoland", 54, 36, 50, 32);
    // Still zero on tile 50, so the delay found afterwards was started by entering tile 51.
    EXPECT_EQ(m_Map->EarthquakeDelay, 0);
    Walk(1, 0, 19);
    ASSERT_EQ(Player()->GridX, 51);
    EXPECT_FLOAT_EQ(m_Map->EarthquakeDelay, happened ? 0.0f : 0.1f);
  }
}

// The special tile is entered partway through the nineteen frames, and the auto-walk it starts is
// still under way at the first check: the player is in row 1 with row 2 as its target. No key is
// held after that, so the rest of the way is the auto-walk's own.
TEST_F(PlayerFixture, TheGrapplingHookCarriesThePlayerOneTileOn) {
  Build("gap", {".....", "..g..", ".....", "....."}, 2, 0);
  c_Player* p = Player();
  Walk(0, 1, 19);
  ASSERT_EQ(p->GridY, 1);
  EXPECT_TRUE(p->AutoWalk);
  EXPECT_EQ(p->AutoWalkY, 2 * c_Player::Pitch());
  for (int i = 0; i < 60 && p->AutoWalk; ++i) p->update(1.0f / 60);
  EXPECT_EQ(p->GridY, 2);
}

TEST_F(PlayerFixture, ASleeperLeavesTheBedOnlyLeftOrDown) {
  Build("room", {".....", ".b...", "....."}, 1, 1);
  c_Player* p = Player();
  p->Sleep();
  ASSERT_TRUE(p->Sleeping);
  for (int key : {0, 1}) {
    // Up, then right: the sleeper stays.
    Walk(key == 0 ? 0 : 1, key == 0 ? -1 : 0, 10);
    EXPECT_TRUE(p->Sleeping);
    EXPECT_FLOAT_EQ(p->PosX, Pitch());
    EXPECT_FLOAT_EQ(p->PosY, Pitch());
  }
  // A single frame's push is enough. It starts an auto-walk to the next tile, and the sleeper is
  // awake by the time that ends.
  Walk(-1, 0, 1);
  EXPECT_TRUE(p->AutoWalk);
  for (int i = 0; i < 60 && p->AutoWalk; ++i) p->update(1.0f / 60);
  EXPECT_FALSE(p->Sleeping);
  EXPECT_EQ(p->GridX, 0);
}

// Sleep is not called here: with this clock, arriving on the bed tile is what puts the player to
// sleep.
TEST_F(PlayerFixture, WalkingOntoTheBedAtNightLiesDown) {
  Build("room", {".....", "..b..", "....."}, 1, 1);
  m_Game->Clock = 80000;
  c_Player* p = Player();
  p->ForceMovePlayer(2, 1, true);
  for (int i = 0; i < 60 && p->AutoWalk; ++i) p->update(1.0f / 60);
  EXPECT_TRUE(p->Sleeping);
  EXPECT_TRUE(p->SleepSprite->isVisible());
}

// Without a light the entrance acts like a wall and the player stays in column 1. Owning object 43
// is enough to let it in. The transition is set on a plain tile after the build, so nothing else
// about the tile can hold the player back.
TEST_F(PlayerFixture, ACaveEntranceNeedsALight) {
  for (bool candle : {false, true}) {
    SCOPED_TRACE(candle ? "with a candle" : "without a light");
    m_Record->Inventory[43] = candle ? 1 : c_UserData::kNeverOwned;
    BuildOpen("cliff", 6, 3, 1, 1);
    c_Tile* entrance = m_Map->GetTile(2, 1);
    entrance->SetTransition("cave", 3, 3, -1, true, false);
    Walk(1, 0, 19);
    EXPECT_EQ(Player()->GridX, candle ? 2 : 1);
  }
}

TEST_F(PlayerFixture, BossCombatOnlyTurnsThePlayer) {
  BuildOpen("arena", 6, 6, 2, 2);
  c_Player* p = Player();
  p->BossCombat = true;
  const float x = p->PosX;
  Walk(-1, 0, 10);
  EXPECT_FLOAT_EQ(p->PosX, x);
  EXPECT_EQ(p->Facing, c_Player::Left);
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

// What must be true for one story scene: the objects owned, the value of FirstLaunch and the kills
// by kind. The open quest starts at 1 and the done quest at 0, and the scene must swap the two.
struct s_SceneCase {
  const char* name;
  std::vector<int> owned;
  int stage;
  std::vector<std::pair<int, int>> kills;  // kind, count
  int done, open;                           // one quest of each list
};

class StorySceneTest : public PlayerFixture, public ::testing::WithParamInterface<s_SceneCase> {};

TEST_P(StorySceneTest, TheVisitorComesOnTheRightAndTheQuestsAreRewritten) {
  const s_SceneCase& c = GetParam();
  // The visitor has to be in the game's list before the player moves, because the scene takes it
  // from there by its index.
  m_Game->NPCs.resize(kVisitingNPC + 1);
  m_Game->NPCs[kVisitingNPC] = std::make_unique<c_NPC>();
  m_Game->NPCs[kVisitingNPC]->Init("traveller", "traveller", "right");
  for (int id : c.owned) Own(id);
  m_Record->FirstLaunch = c.stage;
  for (const auto& [kind, count] : c.kills) m_Record->MonsterKilled[kind] = static_cast<uint16_t>(count);
  for (int q = 220; q < 300; ++q) m_Record->CompletedQuest[q] = q == c.open ? 1 : 0;
  BuildOpen("meadow", 8, 3, 1, 1);
  // Walks frame by frame and stops as soon as tile 2 is entered. The checks then see the moment
  // the scene starts, with the visitor on tile 3 and the player still being led back to the middle
  // of its own tile.
  for (int frame = 0; frame < 30 && Player()->GridX < 2; ++frame) Walk(1, 0, 1);
  ASSERT_EQ(Player()->GridX, 2);
  EXPECT_EQ(m_Record->CompletedQuest[c.done], 1);
  EXPECT_EQ(m_Record->CompletedQuest[c.open], 0);
  EXPECT_EQ(m_Map->GetTile(3, 1)->NPC, m_Game->GetNPC(kVisitingNPC));
  EXPECT_EQ(Player()->Facing, c_Player::Right);
  EXPECT_TRUE(Player()->AutoWalk);
  for (int frame = 0; frame < 30 && Player()->AutoWalk; ++frame) Player()->update(1.0f / 60);
  EXPECT_FLOAT_EQ(Player()->PosX, 2 * Pitch()) << "the player is stopped on its tile";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, StorySceneTest,
    ::testing::Values(s_SceneCase{"first", {101}, 3, {}, 239, 240},
                      s_SceneCase{"second", {17}, 6, {{30, 1}}, 265, 264},
                      s_SceneCase{"third", {225}, 7, {}, 265, 266},
                      s_SceneCase{"fourth", {18, 25}, 0, {{46, 20}, {47, 25}, {48, 30}}, 270, 271},
                      s_SceneCase{"fifth", {}, 0, {{49, 1}}, 275, 277}),
    [](const auto& info) { return std::string(info.param.name); });

// Object 101 is what the first scene needs, but FirstLaunch is 2 instead of 3. Owning the object
// alone must not bring the visitor.
TEST_F(PlayerFixture, NoStorySceneWhenNothingCalls) {
  Own(101);
  m_Record->FirstLaunch = 2;
  BuildOpen("meadow", 8, 3, 1, 1);
  Walk(1, 0, 19);
  EXPECT_EQ(m_Map->GetTile(3, 1)->Block, 0);
  EXPECT_EQ(m_Record->CompletedQuest[225], 0);
}

}  // namespace
}  // namespace playertest
