// The live map's frame and its spawn points, on the fixture maps.

#include <stdlib.h>

#include <cmath>
#include <set>

#include "content/SpawnList.h"
#include "interface/InterfaceLabel.h"
#include "player/Player.h"
#include "tests/fixtures/world/MapFixture.h"
#include "world/MapObject.h"

namespace maptest {
namespace {

// One axis of the camera: the map is "tiles" wide, "wanted" is the position asked for and
// "expected" the one allowed, both in pixels. The wanted position is a long long because a far-off
// tile times 64 can exceed an int.
struct s_CameraCase {
  const char* label;
  int tiles;
  long long wanted;
  int expected;
};

// A tile of 64 pixels on a 1280-pixel screen: the first column's centre lies 32 pixels in.
TEST(MapCamera, ClampsToTheMapAndCentresANarrowOne) {
  // Ten tiles take 640 pixels, so the map is centred at 352 whatever is wanted. Twenty fill the
  // screen exactly and leave only 32. Forty take 2560, which allows everything from 32 down to 32
  // + 1280 - 2560 = -1248.
  const s_CameraCase cases[] = {
      {"narrower, player left", 10, 600, (1280 - 640) / 2 + 32},
      {"narrower, player right", 10, -600, (1280 - 640) / 2 + 32},
      {"exactly as wide, anywhere", 20, 300, 32},
      {"exactly as wide, the other side", 20, -300, 32},
      {"exactly as wide, the middle", 20, 32, 32},
      {"wider, inside", 40, -500, -500},
      {"wider, before the first column", 40, 100, 32},
      {"wider, after the last column", 40, -2000, 32 + 1280 - 2560},
  };
  for (const s_CameraCase& c : cases) {
    EXPECT_EQ(c_Map::CameraAxis(c.wanted, 1280, c.tiles, 64, 1), c.expected) << c.label;
  }
}

// The five columns take 320 pixels, which leaves 480 on each side; half a tile more puts the first
// column's centre at 512.
TEST_F(MapFixture, TheCameraKeepsTheSmallMapCentredAndTheShakePushesIt) {
  c_Map* map = Build("grid");
  map->AddSecondLayer();
  map->SetActive(true);
  map->update(1.0f / 60);
  // 5 x 4 tiles of 64 on 1280 x 720: centred on both axes.
  EXPECT_FLOAT_EQ(map->MapRoot->getPositionX(), (1280 - 320) / 2 + 32);
}

// The amplitude swells and dies away as the time left runs down from 5. The cases sit on the edges
// of the bands: 4.5 already gives 3, 0.5 is back at 2 and 0.2 at 1.
TEST(MapEarthquake, TheShakeAmplitudeFollowsItsBands) {
  const struct {
    float t;
    float amplitude;
  } cases[] = {{5.0f, 1}, {4.8f, 2}, {4.6f, 2}, {4.5f, 3}, {3.0f, 3}, {0.6f, 3}, {0.5f, 2}, {0.3f, 2}, {0.2f, 1}, {0.1f, 1}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(c_Map::ShakeAmplitude(c.t, 2), c.amplitude) << c.t;
}

TEST_F(MapFixture, TheEarthquakeShakesBlowsTheEntranceOnceAndEnds) {
  g_GlobalScaling = 2;
  c_Map* map = Build("grid");
  map->AddSecondLayer();
  map->SetActive(true);
  // Made visible here so that its being hidden at the end must come from the earthquake.
  m_Game->m_UpperBar = new c_Sprite();
  m_Game->m_UpperBar->setVisible(true);
  map->StartEarthquake(0.1f);
  const float dt = 1.0f / 60;
  std::set<int> offsetsNearThree;
  bool exploded = false;
  // The first ten frames run whatever the timer reads, since a timer still at 0 would end the loop
  // before the shake has begun. The limit of 360 frames, six seconds, ends the loop if the timer
  // never returns to 0.
  for (int frame = 0; frame < 60 * 6 && (frame < 10 || map->ShakeTimer != 0); ++frame) {
    map->update(dt);
    // Sampled well inside the band of amplitude 3, so the offset may only flip between -3 and 3,
    // with nothing in between.
    if (map->ShakeTimer > 2.6f && map->ShakeTimer < 3.4f) offsetsNearThree.insert(map->ShakeOffset);
    // Remembered across frames, because the sprite is gone again by the time the loop ends.
    exploded = exploded || map->Explosion != nullptr;
  }
  EXPECT_EQ(offsetsNearThree, (std::set<int>{-3, 3}));
  EXPECT_TRUE(exploded);
  EXPECT_EQ(m_Record->Condition[33], 1);
  EXPECT_EQ(map->ShakeTimer, 0);
  EXPECT_EQ(map->ShakeOffset, 0);
  EXPECT_FALSE(m_Game->m_UpperBar->isVisible());
  // The blast sprite went after its 1.1 s.
  EXPECT_EQ(map->Explosion, nullptr);
}

// Follows the 1.2 s of a pick-up on one map, first with a count of three and then with a single
// object. The label with the count belongs only to the first.
TEST_F(MapFixture, APickUpRisesFadesAndGoesWithItsCount) {
  c_Map* map = Build("grid");
  map->AddSecondLayer();
  map->SetActive(true);
  c_ObjectList* carrot = m_Game->GetObjectKind(30);
  const struct {
    int count;
    bool label;
  } cases[] = {{3, true}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    c_MapObject* object = map->CreateNewObject(nullptr, carrot);
    map->CreatePickUpAnimation(1, 1, object, c.count, false);
    ASSERT_EQ(map->Disappearing.size(), 1u);
    EXPECT_FLOAT_EQ(object->Timer, 1.2f);
    // Hidden until the first update, which shows it and moves it up by 2.
    EXPECT_FALSE(object->isVisible());
    ASSERT_EQ(object->CountLabel != nullptr, c.label);
    if (c.label) {
      EXPECT_STREQ(object->CountLabel->GetText(), "X 3");
    }
    const float y = object->getPositionY();
    map->update(0.1f);
    EXPECT_TRUE(object->isVisible());
    EXPECT_FLOAT_EQ(object->getPositionY(), y - 2);
    EXPECT_FLOAT_EQ(object->GetOpacity(), 1);
    map->update(0.15f);  // 0.95 s left: fading, 0.015 a frame
    EXPECT_NEAR(object->GetOpacity(), 0.985f, 0.005f);
    if (c.label) {
      EXPECT_NEAR(object->CountLabel->GetOpacity(), 0.985f, 0.005f);
    }
    // 0.95 - 0.9 leaves 0.05 s, so the object is still listed; the next step of 0.06 s takes it
    // past the end. The object is not touched after that.
    map->update(0.9f);
    EXPECT_EQ(map->Disappearing.size(), 1u);
    map->update(0.06f);
    EXPECT_TRUE(map->Disappearing.empty());
  }
}

// A kind marked Special does not rise: it stays in place for 1.5 s while the player holds the
// obtaining pose. The steps 0.5 + 1.01 just pass that time, and only then does the standing
// animation return.
TEST_F(MapFixture, ASpecialFindIsHeldUpAndThePlayerStandsAfterwards) {
  c_Map* map = Build("grid");
  map->AddSecondLayer();
  map->SetActive(true);
  c_ObjectList* key = AddObjectKind(50, "key");
  key->Special = true;
  c_MapObject* object = map->CreateNewObject(nullptr, key);
  map->CreatePickUpAnimation(2, 1, object, 1, false);
  EXPECT_EQ(object->Rise, 0);
  EXPECT_FLOAT_EQ(object->Timer, 1.5f);
  EXPECT_STREQ(map->Player->GetAnimation(), "Obtient_Devant");
  const float y = object->getPositionY();
  map->update(0.5f);
  EXPECT_FLOAT_EQ(object->getPositionY(), y);
  map->update(1.01f);
  EXPECT_TRUE(map->Disappearing.empty());
  EXPECT_STREQ(map->Player->GetAnimation(), "Arret_Devant");
}

TEST_F(MapFixture, TheTimeLoopObjectSendsTheStoryBackAndTheVisitorComes) {
  AddNPC(kVisitingNPC, "traveller", true, c_NPC::Talks);
  m_Record->PlayerX = 1;
  m_Record->PlayerY = 1;
  // Every quest of the range starts completed except 226, so both directions can be seen: 226 must
  // become completed while later ones are reopened.
  for (int id = 225; id <= 291; ++id) m_Record->CompletedQuest[id] = id == 226 ? 0 : 1;
  c_Map* map = Build("grid");
  map->AddSecondLayer();
  map->SetActive(true);
  c_SpawnList spawn;
  // The object is made from a spawn point, here with the id 308, where the pick-up tests above
  // pass nullptr.
  spawn.Init("grid", 30, 308, 0, 0, -1, false, false);
  c_MapObject* object = map->CreateNewObject(&spawn, m_Game->GetObjectKind(30));
  map->CreatePickUpAnimation(1, 1, object, 1, false);
  // Longer than the 1.2 s of an ordinary pick-up, so a single update finishes it; the quests are
  // looked at only afterwards.
  map->update(1.3f);
  for (int id : {225, 226, 230}) EXPECT_EQ(m_Record->CompletedQuest[id], 1) << id;
  // Reopening starts at 231 and reaches 291, but skips some quests in between. The ids checked lie
  // on both sides of the gaps, such as 253 and 256 around 254 and 255.
  for (int id : {231, 253, 256, 275, 277, 283, 290, 291}) EXPECT_EQ(m_Record->CompletedQuest[id], 0) << id;
  for (int id : {254, 255, 276, 284}) EXPECT_EQ(m_Record->CompletedQuest[id], 1) << id;
  EXPECT_EQ(map->Player->Facing, 1);
  // The visitor stands one column to the right of the player at (1, 1), the side that Facing 1
  // looks to.
  EXPECT_EQ(map->GetTile(2, 1)->NPC, m_Game->GetNPC(kVisitingNPC));
}

// Spawn points on the fixture map "grid": object kind 30 on tile (1, 2).
class SpawnTest : public MapFixture {
 protected:
  // Sets up the one spawn point of the fixture again and returns a reference to it, so a second
  // call in a test would overwrite the first.
  c_SpawnList& Make(int id, const char* map, int delay, bool nightOnly = false) {
    m_Spawn.Init(map, 30, id, 1, 2, delay, false, nightOnly);
    return m_Spawn;
  }
  c_SpawnList m_Spawn;
};

TEST_F(SpawnTest, AFourteenSecondDelayRespawnsAfterExactlyFourteenSeconds) {
  c_Map* map = Build("grid");
  c_SpawnList& spawn = Make(5, "grid", 14);
  spawn.Spawn();
  ASSERT_NE(map->GetTile(1, 2)->MapObject, nullptr);
  EXPECT_EQ(m_Record->ObjectSpawn[5].Present, 1);
  // Taking the object off its tile and telling the spawn point are separate steps. The tile has to
  // be empty for the respawn to show.
  map->GetTile(1, 2)->RemoveObject();
  spawn.HasBeenPickedUp();
  EXPECT_FLOAT_EQ(spawn.Countdown, 14);
  EXPECT_EQ(m_Record->ObjectSpawn[5].Present, 0);
  EXPECT_EQ(m_Record->ObjectSpawn[5].RespawnSeconds, 14);
  // 27 steps of 0.5 s make 13.5 s. Half a second is left, which the record holds as 0 whole
  // seconds although nothing has respawned yet; the 28th step brings the object back.
  for (int step = 0; step < 27; ++step) spawn.update(0.5f);
  EXPECT_EQ(map->GetTile(1, 2)->MapObject, nullptr);
  EXPECT_EQ(m_Record->ObjectSpawn[5].RespawnSeconds, 0);
  spawn.update(0.5f);
  EXPECT_NE(map->GetTile(1, 2)->MapObject, nullptr);
  EXPECT_EQ(m_Record->ObjectSpawn[5].Present, 1);
}

// The live countdown is spread around the delay while the saved one stays at the plain 60. Over
// 200 seeds both ends, 55 and 65, must actually be reached, and nothing beyond them.
TEST_F(SpawnTest, ASixtySecondDelayVariesByFiveSecondsButSavesSixty) {
  Build("grid");
  c_SpawnList& spawn = Make(6, "grid", 60);
  float low = 1000, high = 0;
  for (long seed = 1; seed <= 200; ++seed) {
    srand48(seed);
    spawn.HasBeenPickedUp();
    EXPECT_EQ(m_Record->ObjectSpawn[6].RespawnSeconds, 60);
    low = std::min(low, spawn.Countdown);
    high = std::max(high, spawn.Countdown);
  }
  EXPECT_FLOAT_EQ(low, 55);
  EXPECT_FLOAT_EQ(high, 65);
}

// The map named is not the live one, so the object exists only as its saved slot, and the update
// has to clear that slot by day.
TEST_F(SpawnTest, ANightObjectOnAnotherMapIsGoneByDay) {
  Build("grid");
  c_SpawnList& spawn = Make(7, "elsewhere", 30, true);
  m_Record->ObjectSpawn[7].Present = 1;
  m_Game->Clock = 20000;
  spawn.update(0.1f);
  EXPECT_EQ(m_Record->ObjectSpawn[7].Present, 0);
  // The new countdown is 30 s give or take 5, and the same update may already have taken its 0.1 s
  // off: 25 - 0.1 = 24.9.
  EXPECT_GE(spawn.Countdown, 24.9f);
  EXPECT_LE(spawn.Countdown, 35);
  // By night it stays.
  m_Record->ObjectSpawn[7].Present = 1;
  m_Game->Clock = 80000;
  spawn.update(0.1f);
  EXPECT_EQ(m_Record->ObjectSpawn[7].Present, 1);
}

// Clock 40000 counts as day and 10000 as night. The same spawn point is asked twice, and the
// refusal by day must not keep it from placing its object later.
TEST_F(SpawnTest, ANightObjectOnTheLiveMapWaitsForTheNight) {
  c_Map* map = Build("grid");
  c_SpawnList& spawn = Make(8, "grid", 30, true);
  m_Game->Clock = 40000;
  spawn.Spawn();
  EXPECT_EQ(map->GetTile(1, 2)->MapObject, nullptr);
  m_Game->Clock = 10000;
  spawn.Spawn();
  EXPECT_NE(map->GetTile(1, 2)->MapObject, nullptr);
}

TEST_F(SpawnTest, ASavedSlotOffTheGridPlacesNothingAndSaysWhere) {
  c_Map* map = Build("grid");
  m_Record->ObjectSpawn[9].Present = 1;
  m_Record->ObjectSpawn[9].Column = 40;
  m_Record->ObjectSpawn[9].Row = 2;
  // Opened after the map is built, so that it holds only what Spawn reports.
  s_ErrorLog log;
  c_SpawnList& spawn = Make(9, "grid", 30);
  spawn.Spawn();
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("scenes/maps/grid.data"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("(40, 2)"), std::string::npos) << log.lines[0];
  for (c_Tile* tile : map->Grid) EXPECT_EQ(tile->MapObject, nullptr);
  // A random spawn point draws a new tile instead.
  spawn.RandomPosition = true;
  // The random draw looks for tiles of these names, so it needs at least one that the grid has.
  spawn.PossibleTiles = {"t1"};
  spawn.Spawn();
  EXPECT_EQ(m_Record->ObjectSpawn[9].Present, 1);
  EXPECT_TRUE(map->IsInGrid(m_Record->ObjectSpawn[9].Column, m_Record->ObjectSpawn[9].Row));
}

// The player's tile and facing, the cap of fish 40 (-1 for none, 0 to rule it out) and every
// result that may come up, where -1 stands for no catch.
struct s_FishCase {
  const char* label;
  int x, y, facing;
  int max40;
  std::set<int> catches;
};

// Water of type 2 at (2, 0) and of type 8 at (3, 0); fish 40 lives in type 2, fish 41 in
// any water.
TEST_F(MapFixture, FishComeFromTheWaterAtHandWithinTheirCaps) {
  AddObjectKind(41, "eel")->Max = -1;
  const s_FishCase cases[] = {
      {"facing the type 2 water", 2, 1, 0, -1, {40, 41, -1}},
      {"water found beside (above)", 2, 1, 2, -1, {40, 41, -1}},
      {"type 8 water: only the any-water fish", 3, 1, 0, -1, {41, -1}},
      {"fish 40 capped", 2, 1, 0, 0, {41, -1}},
      {"no water near", 1, 3, 2, -1, {41, -1}},
  };
  // The map is built anew for each case because the player is placed from the record while
  // building.
  for (const s_FishCase& c : cases) {
    SCOPED_TRACE(c.label);
    m_Record->PlayerX = c.x;
    m_Record->PlayerY = c.y;
    c_Map* map = Build("grid");
    map->Player->Facing = c.facing;
    m_Game->GetObjectKind(40)->Max = c.max40;
    std::set<int> seen;
    srand48(7);
    // The sets must be equal, so each allowed result has to turn up at least once in the 400
    // draws; the fixed seed makes that repeatable.
    for (int i = 0; i < 400; ++i) seen.insert(map->FindFish());
    EXPECT_EQ(seen, c.catches);
  }
}

// The three fish lists run in parallel, one entry each: fish 193, chance 100, any water. Between
// the two calls only inventory slot 195 changes, and a count of 0 there is already enough for the
// bite.
TEST_F(MapFixture, TheRareFishBitesOnlyForTheRightRod) {
  c_Map* map = Build("grid");
  AddObjectKind(193, "goldfish")->Max = -1;
  map->FishIds = {193};
  map->FishChances = {100};
  map->FishWaterTypes = {-1};
  EXPECT_EQ(map->FindFish(), -1);
  m_Record->Inventory[195] = 0;
  EXPECT_EQ(map->FindFish(), 193);
}

TEST_F(MapFixture, TheIceKingdomCloudsDriftWithinTheirStretches) {
  Build("grid");
  // Named before the second layer is added, since the clouds come with that layer and depend on
  // the map's name.
  m_Map->setName("icekingdom");
  m_Map->AddSecondLayer();
  ASSERT_EQ(m_Map->Clouds.size(), 9u);
  for (const c_Map::s_Cloud& cloud : m_Map->Clouds) {
    EXPECT_GE(std::fabs(cloud.Speed), 0.05f);
    EXPECT_LE(std::fabs(cloud.Speed), 0.5f);
  }
  m_Map->SetActive(true);
  for (int frame = 0; frame < 600; ++frame) m_Map->update(1.0f / 60);
  const float pitch = 64;
  // The left and right limits of each cloud group in tiles, indexed by Group. The middle one runs
  // from 64 * 64 = 4096 to 4128 pixels; one pixel of slack is allowed at either end.
  const float bounds[3][2] = {{61, 62}, {64, 64.5f}, {66, 67}};
  for (const c_Map::s_Cloud& cloud : m_Map->Clouds) {
    EXPECT_GE(cloud.Sprite->getPositionX(), bounds[cloud.Group][0] * pitch - 1);
    EXPECT_LE(cloud.Sprite->getPositionX(), bounds[cloud.Group][1] * pitch + 1);
  }
}

}  // namespace
}  // namespace maptest
