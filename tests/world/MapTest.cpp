// Building maps from their files: pictures, blocks, map information, condition tiles,
// the map-name special cases, random tiles, bad files and the preview.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "player/Player.h"
#include "tests/fixtures/world/MapFixture.h"
#include "world/MapCheck.h"
#include "world/MapObject.h"
#include "world/MapPreview.h"

namespace {

using maptest::MapFixture;

// One tile of the map "grid" with all that follows from its name.
struct s_GridCase {
  int x, y;
  const char* name;     // as written in the file
  const char* picture;  // the frame it shows
  int block;
  bool blocked;         // the block value 1 (a wall)
  int water;            // water type, 0 for dry land
};

class MapGridTest : public MapFixture, public ::testing::WithParamInterface<s_GridCase> {};

// Reads one tile in several ways, so that the stored name, the picture shown, the block value and
// the answers derived from it must agree.
TEST_P(MapGridTest, TileShowsItsPictureAndBlockValue) {
  const s_GridCase& c = GetParam();
  c_Map* map = Build("grid");
  c_Tile* tile = map->GetTile(c.x, c.y);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->GetTile(), c.name);
  EXPECT_EQ(Shown(tile), c.picture);
  EXPECT_EQ(tile->Block, c.block);
  EXPECT_EQ(map->IsBlocked(c.x, c.y), c.blocked);
  EXPECT_EQ(map->WaterType(c.x, c.y), c.water);
  EXPECT_EQ(tile->GridX, c.x);
  EXPECT_EQ(tile->GridY, c.y);
  // Centred on its grid place, 32-pixel art drawn at 64 pixels.
  EXPECT_FLOAT_EQ(tile->getPositionX(), static_cast<float>(c.x * 64));
  EXPECT_FLOAT_EQ(tile->getPositionY(), static_cast<float>(c.y * 64));
  EXPECT_FLOAT_EQ(tile->getScale(), 2.0f);
}

// A name of "t" and a number shows the picture of that number, while "grass" and "soil" show
// pictures of their own name. Blocks 3 and 9 read as water 2 and 8 and do not count as walls;
// block 1 does, and is no water.
INSTANTIATE_TEST_SUITE_P(
    Tiles, MapGridTest,
    ::testing::Values(s_GridCase{0, 0, "t12", "12", 0, false, 0}, s_GridCase{1, 0, "grass", "grass", 0, false, 0},
                      s_GridCase{2, 0, "t5", "5", 3, false, 2}, s_GridCase{3, 0, "t6", "6", 9, false, 8},
                      s_GridCase{4, 0, "t7", "7", 1, true, 0}, s_GridCase{3, 1, "soil", "soil", 0, false, 0}));

// Goes through the parts of the map file one after the other: map information, flags on single
// tiles, the transition, then what building adds to the second layer and the player.
TEST_F(MapFixture, ReadsMapInformationFlagsAndTransitions) {
  c_Map* map = Build("grid");
  EXPECT_EQ(map->MapId, 2);
  EXPECT_EQ(map->Width, 5);
  EXPECT_EQ(map->Height, 4);
  EXPECT_EQ(map->MapType, c_Map::Cave);
  EXPECT_EQ(map->RespawnMap, "home");
  EXPECT_EQ(map->RespawnY, 2);
  EXPECT_EQ(map->MusicDay, "day_song");
  EXPECT_EQ(map->VolumeDay, 60);
  EXPECT_EQ(map->FishIds, (std::vector<int>{40, 41}));
  // Runs in parallel with FishIds: fish 40 needs water of type 2, while -1 lets fish 41 live in
  // any.
  EXPECT_EQ(map->FishWaterTypes, (std::vector<int>{2, -1}));
  EXPECT_TRUE(map->HasMinimapCrop);
  EXPECT_EQ(map->MinimapIcon, "grid_icon");
  EXPECT_EQ(map->MinimapCropL, 4);
  ASSERT_NE(map->Background, nullptr);
  EXPECT_EQ(map->Background->getColor().g, 20);
  EXPECT_EQ(map->Background->getLocalZOrder(), -10);

  // The third argument matters: tile (1, 1) has the flag for 3 but not for 1.
  EXPECT_TRUE(map->HasNoCross(1, 1, 3));
  EXPECT_TRUE(map->HasNoCross(4, 1, 1));  // an empty value still counts
  EXPECT_FALSE(map->HasNoCross(1, 1, 1));
  EXPECT_TRUE(map->GetTile(1, 3)->NoMonster);
  const c_Tile* exit = map->GetTile(4, 3);
  EXPECT_TRUE(exit->IsTransition);
  EXPECT_EQ(exit->TransitionMap, "home");
  EXPECT_EQ(exit->TransitionX, 7);
  EXPECT_EQ(exit->TransitionCondition, -1);
  EXPECT_TRUE(map->IsTowardCave(4, 3));

  // The second layer, the NPC's top half one row up, and the player placed and published.
  ASSERT_NE(map->GetTileLayer2(0, 0), nullptr);
  EXPECT_EQ(Shown(map->GetTileLayer2(0, 0)), "40");
  EXPECT_EQ(Shown(map->GetTileLayer2(4, 0)), "elder_T_small");
  // Building also makes the map's player the global one, which other code reads through g_Player.
  EXPECT_EQ(g_Player, map->Player);
  EXPECT_EQ(map->Player->GridX, 2);
  EXPECT_EQ(map->Player->GridY, 1);
}

// One call of SetConditionsTiles: "object" is the one used, or -1 for no particular one, and
// "used" is the value the call returns.
struct s_ConditionCase {
  const char* label;
  int condition, object;
  bool upperLevel;
  bool used;
  std::vector<int> applied;  // columns of row 2 whose tile was replaced
};

class MapConditionsTest : public MapFixture, public ::testing::WithParamInterface<s_ConditionCase> {};

TEST_P(MapConditionsTest, AppliesTheTilesTheRulesAllow) {
  const s_ConditionCase& c = GetParam();
  c_Map* map = Build("grid");
  // Set after building, so the floor is taken into account when the condition is applied, not when
  // the file is read.
  map->UpperLevel = c.upperLevel;
  EXPECT_EQ(map->SetConditionsTiles(c.condition, c.object), c.used);
  for (int x = 0; x < 5; ++x) {
    const bool applied = std::find(c.applied.begin(), c.applied.end(), x) != c.applied.end();
    // The replacement for column x is named "t2" and x, such as "t23" for column 3; an untouched
    // column keeps "t1".
    const std::string expected = applied ? "t2" + std::to_string(x) : "t1";
    EXPECT_EQ(map->GetTile(x, 2)->GetTile(), expected) << "column " << x;
    EXPECT_EQ(Shown(map->GetTile(x, 2)), applied ? "2" + std::to_string(x) : "1") << "column " << x;
  }
}

// Column 0 wants object 40 and column 1 object 41, while column 2 takes either. Columns 3 and 4
// answer only to -1, the first on the upper floor and the second on the lower. With -1 the wanted
// objects are not compared, so columns 0 to 2 all change.
INSTANTIATE_TEST_SUITE_P(
    Rules, MapConditionsTest,
    ::testing::Values(s_ConditionCase{"object_and_buttons", 5, 40, false, true, {0, 2}},
                      s_ConditionCase{"another_object", 5, 41, false, true, {1, 2}},
                      s_ConditionCase{"any_object_lower_floor", 5, -1, false, true, {0, 1, 2, 4}},
                      s_ConditionCase{"any_object_upper_floor", 5, -1, true, true, {0, 1, 2, 3}},
                      s_ConditionCase{"nothing_waits_for_it", 7, -1, false, false, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// A replaced tile brings its own block, wanted object and condition along. The tile for condition
// 6 goes to the second layer instead and leaves the ground below as it was.
TEST_F(MapFixture, ConditionTilesCarryTheirPropertiesAndSecondLayerOnesMove) {
  c_Map* map = Build("grid");
  map->SetConditionsTiles(5, -1);
  EXPECT_EQ(map->GetTile(4, 2)->Block, 1);
  EXPECT_EQ(map->GetTile(0, 2)->WantedObject, 40);
  EXPECT_EQ(map->GetTile(0, 2)->Condition, 5);

  ASSERT_EQ(map->GetTileLayer2(0, 3), nullptr);
  EXPECT_TRUE(map->SetConditionsTiles(6, -1));
  ASSERT_NE(map->GetTileLayer2(0, 3), nullptr);
  EXPECT_EQ(Shown(map->GetTileLayer2(0, 3)), "25");
  EXPECT_EQ(map->GetTile(0, 3)->GetTile(), "grass");  // the grid keeps its tile
  EXPECT_FALSE(map->SetConditionsTiles(6, -1));        // it moved once, for good
}

// Two tiles are stacked on the place and one is set beside it, to show that the whole stack goes
// but nothing next to it.
TEST_F(MapFixture, ASecondLayerConditionTileReplacesEverythingStandingThere) {
  c_Map* map = Build("grid");
  map->CreateTileLayer2(0, 3, "40");
  map->CreateTileLayer2(0, 3, "41");
  map->CreateTileLayer2(1, 3, "40");
  EXPECT_TRUE(map->SetConditionsTiles(6, -1));
  std::vector<std::string> atPlace;
  // Walks the whole list because GetTileLayer2 returns only one tile of a stack and would hide a
  // leftover.
  for (c_Tile* tile : map->SecondLayer) {
    if (tile->GridX == 0 && tile->GridY == 3) atPlace.push_back(Shown(tile));
  }
  EXPECT_EQ(atPlace, (std::vector<std::string>{"25"})) << "both tiles that stood there are gone";
  ASSERT_NE(map->GetTileLayer2(1, 3), nullptr) << "the neighbour stays";
}

TEST_F(MapFixture, ConditionsAlreadyMetApplyWhenTheMapIsBuilt) {
  // Set before the map is built, since building is what reads it. The result matches a call with
  // object -1 on the lower floor: columns 0 and 1 change, column 3 does not.
  m_Record->Condition[5] = 1;
  c_Map* map = Build("grid");
  EXPECT_EQ(map->GetTile(0, 2)->GetTile(), "t20");
  EXPECT_EQ(map->GetTile(1, 2)->GetTile(), "t21");
  EXPECT_EQ(map->GetTile(3, 2)->GetTile(), "t1");  // upper floor only
  EXPECT_EQ(map->GetTile(0, 3)->GetTile(), "grass");
}

// The player stands on (0, 1) and only the facing changes, so the answer depends on the tile
// looked at. The second half asks the other way round, from a tile that accepts a condition to the
// tile waiting for it.
TEST_F(MapFixture, ConditionQueriesFindTheWantedObjectInFrontOrUnderThePlayer) {
  m_Record->PlayerX = 0;
  m_Record->PlayerY = 1;
  c_Map* map = Build("grid");
  map->Player->Facing = 2;  // looking down at (0, 2), which asks for object 40
  EXPECT_EQ(map->GetConditionObject(), 40);
  map->Player->Facing = 0;  // (0, 0) asks for nothing, nor does (0, 1)
  EXPECT_EQ(map->GetConditionObject(), -1);

  c_Tile* accepting = map->GetTile(3, 3);
  accepting->AcceptCondition = 6;
  ASSERT_NE(map->GetConditionTile(accepting), nullptr);
  EXPECT_EQ(map->GetConditionTile(accepting)->GetTile(), "t25");
  EXPECT_EQ(map->GetConditionTile(map->GetTile(3, 2)), nullptr);  // accepts nothing
}

// The map "dinocave1" of 24 x 26 plain tiles, written into a data directory of its own.
class DinoCaveTest : public MapFixture,
                     public ::testing::WithParamInterface<std::tuple<int, bool, const char*>> {
 protected:
  // The base class is set up first, so that the resource root given here is the one that stays in
  // force. mkdtemp fills in the X characters in place, which is why the pattern is a writable
  // array.
  void SetUp() override {
    MapFixture::SetUp();
    char pattern[] = "/tmp/qm-maptest-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Dir = pattern;
    std::filesystem::create_directories(m_Dir + "/scenes/maps");
    std::ofstream out(m_Dir + "/scenes/maps/dinocave1.data");
    out << "<root><MapInfo RespawnMap=\"dinoland\" Type=\"Cave\"/><tiles sizeX=\"24\" sizeY=\"26\">";
    // 24 * 26 = 624 tiles, all alike, so any other picture on the built map comes from the rule
    // for this map.
    for (int i = 0; i < 24 * 26; ++i) out << "<tile name=\"t2400\"/>";
    out << "</tiles></root>";
    out.close();
    engine::FileUtils::getInstance()->setResourceRoot(m_Dir);
  }
  // The fixture is taken down while its directory still exists; the files go last.
  void TearDown() override {
    MapFixture::TearDown();
    std::filesystem::remove_all(m_Dir);
  }
  std::string m_Dir;
};

// The passage is the last tile of the grid, bottom right. Its left neighbour is checked too, to
// show that only this one tile is changed.
TEST_P(DinoCaveTest, TheBlockedPassageOpensOnceTheKeyIsUsed) {
  const auto [held, condition32, expected] = GetParam();
  m_Record->Inventory[80] = static_cast<uint16_t>(held);
  m_Record->Condition[32] = condition32;
  c_Map* map = Build("dinocave1");
  EXPECT_EQ(Shown(map->GetTile(23, 25)), expected);
  EXPECT_EQ(Shown(map->GetTile(22, 25)), "2400");
}

// The passage is closed, picture 2522, only while item 80 is held and condition 32 is unset. A
// count of 0 and kNeverOwned both leave it open, so the never-owned mark must not be taken for a
// large count.
INSTANTIATE_TEST_SUITE_P(Cases, DinoCaveTest,
                         ::testing::Values(std::make_tuple(1, false, "2522"), std::make_tuple(1, true, "2400"),
                                           std::make_tuple(0, false, "2400"),
                                           std::make_tuple(int{c_UserData::kNeverOwned}, false, "2400")));

class ShipTest : public MapFixture, public ::testing::WithParamInterface<std::tuple<bool, const char*>> {};

TEST_P(ShipTest, TheRepairedDeckShowsOnceItsConditionIsSet) {
  const auto [condition126, expected] = GetParam();
  m_Record->Condition[126] = condition126;
  c_Map* map = Build("ship");
  EXPECT_EQ(Shown(map->GetTile(0, 0)), expected);
  // Only the picture changes to 133. The tile keeps its name from the file, unlike a tile
  // exchanged by ReplaceTile or a condition.
  EXPECT_EQ(map->GetTile(0, 0)->GetTile(), "t3559");
  EXPECT_EQ(Shown(map->GetTile(1, 0)), "3560");
}

INSTANTIATE_TEST_SUITE_P(Cases, ShipTest,
                         ::testing::Values(std::make_tuple(false, "3559"), std::make_tuple(true, "133")));

// Grass lies on (1, 0), (0, 3) and (1, 3), and the last of these is closed to monsters. Drawing
// 300 times from a fixed seed must find every allowed tile and never another.
TEST_F(MapFixture, RandomTilesForMonstersAvoidNoMonsterTilesAndTheSearchEnds) {
  c_Map* map = Build("grid");
  srand48(7);
  const std::vector<std::string> grass = {"grass"};
  std::set<std::pair<int, int>> forMonsters, forObjects;
  for (int i = 0; i < 300; ++i) {
    int x = -1, y = -1;
    ASSERT_TRUE(map->FindRandomTile(grass, &x, &y, false, 0, 0, 0, 0, true));
    forMonsters.insert({x, y});
    ASSERT_TRUE(map->FindRandomTile(grass, &x, &y, false, 0, 0, 0, 0, false));
    forObjects.insert({x, y});
  }
  EXPECT_EQ(forMonsters, (std::set<std::pair<int, int>>{{1, 0}, {0, 3}}));
  EXPECT_EQ(forObjects, (std::set<std::pair<int, int>>{{1, 0}, {0, 3}, {1, 3}}));

  // Inside an area, and nothing at all when no tile can qualify.
  int x = -1, y = -1;
  // The area covers rows 2 and 3, which leaves out (1, 0). With (1, 3) closed to monsters, only
  // (0, 3) remains.
  ASSERT_TRUE(map->FindRandomTile(grass, &x, &y, true, 0, 2, 4, 3, true));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 3));
  EXPECT_FALSE(map->FindRandomTile({"lava"}, &x, &y, false, 0, 0, 0, 0, false));
  // Objects now stand on both tiles open to monsters, so none is free. The search has to give up
  // and return false rather than go on drawing.
  map->CreateNewObject(30, 1, 0);
  map->CreateNewObject(30, 0, 3);
  EXPECT_FALSE(map->FindRandomTile(grass, &x, &y, false, 0, 0, 0, 0, true));
  EXPECT_FALSE(map->FindRandomTile(grass, &x, &y, true, 50, 50, 60, 60, false));  // an area off the map
}

TEST_F(MapFixture, ObjectsWithAnUpperPartGetASecondLayerTile) {
  c_ObjectList* tree = AddObjectKind(41, "tree");
  // One row up: the object itself belongs to (2, 2), and its upper part to the second layer at (2,
  // 1).
  tree->OffsetY = -1;
  c_Map* map = Build("grid");
  c_MapObject* object = map->CreateNewObject(nullptr, tree, 2, 2);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(map->GetTile(2, 2)->MapObject, object);
  EXPECT_EQ(object->getParent(), map->GetTile(2, 2));
  EXPECT_FLOAT_EQ(object->GetOpacity(), 0.0f);
  c_Tile* upper = map->GetTileLayer2(2, 1);
  ASSERT_NE(upper, nullptr);
  // The second-layer tile is only a transparent carrier; the picture of the upper part is on the
  // object it holds.
  EXPECT_EQ(Shown(upper), "item_transparent");
  ASSERT_NE(upper->MapObject, nullptr);
  EXPECT_EQ(Shown(upper->MapObject), "tree_oy");
  // A second object never covers the first.
  EXPECT_EQ(map->CreateNewObject(nullptr, tree, 2, 2), nullptr);
  EXPECT_EQ(map->GetTile(2, 2)->MapObject, object);
}

// Second-layer tiles stack, and RemoveTile2 takes off one at a time, the newest first. Both it and
// ReplaceTile do nothing where there is no tile, so callers need not check beforehand.
TEST_F(MapFixture, ReplacedTilesAndSecondLayerTilesComeAndGo) {
  c_Map* map = Build("grid");
  map->ReplaceTile(2, 1, "2522");
  EXPECT_EQ(map->GetTile(2, 1)->GetTile(), "tile_2522");
  EXPECT_EQ(Shown(map->GetTile(2, 1)), "2522");
  map->ReplaceTile(40, 1, "2522");  // off the map: nothing

  c_Tile* first = map->CreateTileLayer2(3, 3, "a");
  c_Tile* second = map->CreateTileLayer2(3, 3, "b");
  EXPECT_EQ(map->GetTileLayer2(3, 3), second);  // the newest is found first
  map->RemoveTile2(3, 3);
  EXPECT_EQ(map->GetTileLayer2(3, 3), first);
  map->RemoveTile2(3, 3);
  EXPECT_EQ(map->GetTileLayer2(3, 3), nullptr);
  map->RemoveTile2(3, 3);
}

// A faulty map file with the size that is still built from it and the number of faults the content
// check counts.
struct s_BadFileCase {
  const char* map;
  int problems;          // as the content check counts them
  int width, height;     // what is built
  std::vector<std::pair<int, int>> walls;  // tiles the file left out
};

class MapBadFileTest : public MapFixture, public ::testing::WithParamInterface<s_BadFileCase> {};

// Building a bad file must still give a usable map: tiles left out become walls, and every logged
// line names the file. The content check reads the same file separately and has to arrive at its
// own count.
TEST_P(MapBadFileTest, BuildsWhatItCanAndNamesTheFileInEveryError) {
  const s_BadFileCase& c = GetParam();
  // Opened before the build, as the errors are logged while building.
  s_ErrorLog log;
  c_Map* map = Build(c.map);
  EXPECT_EQ(map->Width, c.width);
  EXPECT_EQ(map->Height, c.height);
  for (const auto& [x, y] : c.walls) {
    ASSERT_NE(map->GetTile(x, y), nullptr);
    EXPECT_EQ(map->GetTile(x, y)->Block, 1);
  }
  ASSERT_FALSE(log.lines.empty());
  for (const std::string& line : log.lines) {
    EXPECT_NE(line.find(std::string("scenes/maps/") + c.map + ".data"), std::string::npos) << line;
  }
  EXPECT_EQ(map->GetTile(-1, 0), nullptr);
  // The first column past the edge, 90 for the cut-down map and 0 for the one without a file, so
  // the bound is the built width and not the one in the file.
  EXPECT_EQ(map->GetTile(c.width, 0), nullptr);

  std::ostringstream report;
  EXPECT_EQ(CheckMapFile(c.map, report), c.problems) << report.str();
}

// The six problems of "broken" are the short tile list, the seed, the two transitions, the NPC off
// the grid and the unknown NPC: 1 + 1 + 2 + 1 + 1.
INSTANTIATE_TEST_SUITE_P(Files, MapBadFileTest,
                         ::testing::Values(
                             // 4 of 9 tiles, an unknown seed, two transitions and an NPC off
                             // the grid, an NPC that does not exist.
                             s_BadFileCase{"broken", 6, 3, 3, {{1, 1}, {2, 2}}},
                             // 100 columns is beyond the discovery table: 90 are built.
                             s_BadFileCase{"huge", 2, 90, 2, {{2, 0}, {89, 1}}},
                             s_BadFileCase{"nosuchmap", 1, 0, 0, {}}));

// An unknown seed or NPC is left as nullptr and the tiles around it stand. The check finds nothing
// in the good map, while a name that leads out of the maps directory counts as one problem.
TEST_F(MapFixture, BrokenFileKeepsWhatIsValid) {
  c_Map* map = Build("broken");
  EXPECT_EQ(map->GetTile(0, 0)->GetTile(), "t1");
  EXPECT_EQ(map->GetTile(2, 0)->Seed, nullptr);
  EXPECT_EQ(map->GetTile(1, 1)->NPC, nullptr);
  EXPECT_EQ(map->MapType, c_Map::Inside);
  std::ostringstream report;
  EXPECT_EQ(CheckMapFile("grid", report), 0) << report.str();
  EXPECT_EQ(CheckMapFile("../grid", report), 1);
}

TEST_F(MapFixture, PreviewDrawsTheMapAroundTheAskedTile) {
  // The tile pictures get a colour of their own, so that drawn tiles can be told from the
  // background by their pixels.
  AddFrames({"1.png", "12.png", "grass.png"}, engine::Color4B(200, 40, 40, 255));
  engine::Scene* scene = CreateMapPreviewScene("grid", true, 1, 1);
  ASSERT_NE(scene, nullptr);
  engine::Director* director = engine::Director::getInstance();
  director->runWithScene(scene);
  director->drawFrame(0);
  engine::Image* image = director->captureScreen();
  ASSERT_NE(image, nullptr);
  int tilePixels = 0, backgroundPixels = 0;
  // Every fourth pixel in each direction is enough for a comparison of areas. The map covers 320 x
  // 256 pixels, less than a tenth of a 1280 x 720 screen, so the background must win.
  for (int y = 0; y < image->getHeight(); y += 4) {
    for (int x = 0; x < image->getWidth(); x += 4) {
      const engine::Color4B p = image->getPixel(x, y);
      if (p.r == 200 && p.g == 40) ++tilePixels;
      if (p.r == 10 && p.g == 20 && p.b == 30) ++backgroundPixels;
    }
  }
  image->release();
  // A 5 x 4 map of 64-pixel tiles is smaller than the screen: centred on the background.
  EXPECT_GT(tilePixels, 0);
  EXPECT_GT(backgroundPixels, tilePixels);
  EXPECT_EQ(m_Record->PlayerX, 2);  // the saved place is left alone
  // Takes the preview off the director before the test ends.
  director->runWithScene(nullptr);
  EXPECT_EQ(CreateMapPreviewScene("../grid", false, 0, 0), nullptr);
}

// A player placed far outside the grid (a preview tile typed by hand, a bad place from
// outside) shows no tile and never overflows the window of tiles around it.
TEST_F(MapFixture, TilesAroundAPlayerFarOutsideTheGridStayInRange) {
  AddFrames({"1.png", "12.png", "grass.png"}, engine::Color4B(200, 40, 40, 255));
  // One place just outside, then the extreme values in one or both axes and with mixed signs.
  // INT_MAX * 64 does not fit an int, nor does INT_MAX plus the half width of a window.
  const int far[][2] = {{500, 7}, {INT_MAX, INT_MAX}, {0, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}};
  for (const auto& at : far) {
    SCOPED_TRACE(testing::Message() << at[0] << "," << at[1]);
    // The preview is asked only for places without a negative coordinate; the live map below takes
    // all of them.
    if (at[0] >= 0 && at[1] >= 0) {
      engine::Scene* scene = CreateMapPreviewScene("grid", true, at[0], at[1]);
      ASSERT_NE(scene, nullptr);
      engine::Director::getInstance()->runWithScene(scene);
      engine::Director::getInstance()->drawFrame(0);
      engine::Director::getInstance()->runWithScene(nullptr);
      EXPECT_EQ(m_Record->PlayerX, 2);
    }
    // The player is moved after building and the tiles are reloaded by hand, so the window of
    // visible tiles is worked out from the far place itself.
    c_Map* map = Build("grid");
    map->Player->SetPlayerPosX(at[0]);
    map->Player->SetPlayerPosY(at[1]);
    map->ReloadTiles();
    // No tile of the grid lies near the player, so each one on the second layer must be hidden.
    for (c_Tile* tile : map->SecondLayer) EXPECT_FALSE(tile->isVisible());
  }
}

}  // namespace
