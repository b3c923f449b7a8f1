// Tiles on a built map: collision boxes, monsters on them, NPC halves and bubbles, the
// seed spot's growth and harvest, watering, damage, night objects and the visitor.

#include <gtest/gtest.h>

#include <cstdio>

#include <map>

#include "content/MonsterList.h"
#include "content/Quest.h"
#include "content/SpawnList.h"
#include "player/Player.h"
#include "tests/fixtures/world/MapFixture.h"
#include "tests/fixtures/world/MonsterFixture.h"
#include "world/MapObject.h"

namespace {

using maptest::MapFixture;

void ExpectBox(const s_Rect& box, float x, float y, float width, float height) {
  EXPECT_FLOAT_EQ(box.x, x);
  EXPECT_FLOAT_EQ(box.y, y);
  EXPECT_FLOAT_EQ(box.width, width);
  EXPECT_FLOAT_EQ(box.height, height);
}

struct s_CrossingCase {
  const char* label;
  int x, y, direction;
  s_Rect expected;
};

class TileCrossingTest : public MapFixture, public ::testing::WithParamInterface<s_CrossingCase> {};

// Tile (1, 1) may not be crossed on its west side and has a small box of its own.
TEST_P(TileCrossingTest, TheObstacleMetLeavingATile) {
  const s_CrossingCase& c = GetParam();
  c_Map* map = Build("grid");
  map->GetTile(1, 1)->SetBoundingBox(s_Rect{-10, -20, 30, 40});
  const s_Rect box = map->GetTile(c.x, c.y)->GetBoundingBox(c.direction);
  ExpectBox(box, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, TileCrossingTest,
    ::testing::Values(
        // Eastward into the west wall: the wall is built from the neighbour's own box.
        s_CrossingCase{"into_a_no_cross_side", 0, 1, 1, s_Rect{-44, -44, 86, 76}},
        // Out across its own no-cross side: the neighbour's box.
        s_CrossingCase{"out_of_a_no_cross_side", 1, 1, 3, s_Rect{-32, -32, 64, 64}},
        s_CrossingCase{"open_sides_give_the_tile_itself", 1, 1, 1, s_Rect{-10, -20, 30, 40}},
        s_CrossingCase{"plain_neighbours", 0, 1, 2, s_Rect{-32, -32, 64, 64}},
        s_CrossingCase{"map_edge", 4, 1, 1, s_Rect{-32, -32, 64, 64}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MapFixture, TheTileBoxCountsWhatStandsOnIt) {
  c_Map* map = Build("grid");
  c_Tile* tile = map->GetTile(0, 1);
  ExpectBox(tile->GetBoundingBox(-1), -32, -32, 64, 64);

  // An NPC on a free tile: 0.44, 0.32 and 0.57 of the tile, rounded down.
  tile->NPC = m_Game->GetNPC(2);
  ExpectBox(tile->GetBoundingBox(-1), -28, -20, 56, 36);
  tile->Block = 1;
  ExpectBox(tile->GetBoundingBox(-1), -32, -32, 64, 64);

  tile->Block = 0;
  tile->NPC = nullptr;
  c_ObjectList* rock = AddObjectKind(50, "rock");
  rock->Block = true;
  rock->BoundingBox = s_Rect{-5, -6, 7, 8};
  map->CreateNewObject(nullptr, rock, 0, 1);
  ExpectBox(tile->GetBoundingBox(-1), -5, -6, 7, 8);
}

class TileMonsterTest : public maptest::MonsterFixture {
 protected:
  void SetUp() override {
    MonsterFixture::SetUp();
    AddKind(0)->ExtraBig = true;
    AddKind(1);
  }
};

TEST_F(TileMonsterTest, AnExtraBigMonsterLeavingFreesOnlyItsOwnNeighbours) {
  c_Map* map = Build("grid");
  c_MapMonster* big = Place(0, 2, 2);
  c_MapMonster* small = Place(1, 0, 2);
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  for (int x : {1, 2, 3}) EXPECT_EQ(map->GetTile(x, 2)->Monster, big) << x;
  EXPECT_EQ(map->GetTile(0, 2)->Monster, small);
  EXPECT_EQ(map->GetTile(4, 2)->Monster, nullptr);
  EXPECT_EQ(map->GetTile(1, 3)->Monster, nullptr);

  // Another monster took one of its sides meanwhile.
  c_MapMonster* other = Loose(1);
  other->TileX = 1;
  other->TileY = 2;
  map->GetTile(1, 2)->SetMonster(other, false, false);
  map->GetTile(2, 2)->SetMonster(nullptr, false, true);
  EXPECT_EQ(map->GetTile(0, 2)->Monster, small);
  EXPECT_EQ(map->GetTile(1, 2)->Monster, other);
  EXPECT_EQ(map->GetTile(2, 2)->Monster, nullptr);
  EXPECT_EQ(map->GetTile(3, 2)->Monster, nullptr);
}

TEST_F(TileMonsterTest, KeepNearLeavesAMonsterThatStillStandsBeside) {
  c_Map* map = Build("grid");
  c_MapMonster* monster = Loose(1);
  monster->TileX = 2;
  monster->TileY = 2;
  c_Tile* tile = map->GetTile(1, 2);
  tile->SetMonster(monster, false, false);
  tile->SetMonster(nullptr, true, false);
  EXPECT_EQ(tile->Monster, monster);  // one column away
  monster->TileX = 3;
  tile->SetMonster(nullptr, true, false);
  EXPECT_EQ(tile->Monster, nullptr);
  // A single tile's monster leaving with "wide" is simply gone, even from beside.
  monster->TileX = 2;
  tile->SetMonster(monster, false, false);
  tile->SetMonster(nullptr, true, true);
  EXPECT_EQ(tile->Monster, nullptr);
  // The monster's kind gives the tile's box while nothing else stands there.
  m_Game->MonsterKinds[1]->BoundingBox = s_Rect{1, 2, 3, 4};
  tile->SetMonster(monster, false, false);
  ExpectBox(tile->GetBoundingBox(-1), 1, 2, 3, 4);
}

struct s_NPCCase {
  const char* label;
  int tileSize;
  bool facesRight;
  int tradeKind;
  bool smallTalk;         // its quest repeats and gives nothing
  const char* bubble;     // or "(none)"
  float bubbleX, bubbleY, bubbleScaleX;
  const char* bottom;
  float bottomY;
  const char* top;
  float topY;
};

class TileNPCTest : public MapFixture, public ::testing::WithParamInterface<s_NPCCase> {};

// The elder stands on tile (4, 1); the scaling is 1.
TEST_P(TileNPCTest, HalvesAndBubbleFitTheTileSizeAndFacing) {
  const s_NPCCase& c = GetParam();
  g_TileSize = c.tileSize;
  c_NPC* elder = AddNPC(2, "elder", c.facesRight, c.tradeKind);
  if (c.smallTalk) {
    auto quest = std::make_unique<c_Quest>();
    quest->Id = 7;
    quest->Repeatable = true;
    m_Game->Quests[7] = std::move(quest);
    elder->QuestIds.push_back(7);
  }
  c_Map* map = Build("grid");
  c_Tile* tile = map->GetTile(4, 1);
  EXPECT_EQ(tile->NPC, elder);
  EXPECT_EQ(tile->Block, 1);
  EXPECT_EQ(Shown(tile->Bubble), c.bubble);
  if (tile->Bubble) {
    EXPECT_EQ(tile->Bubble->getParent(), map->SecondLayerRoot);
    EXPECT_FLOAT_EQ(tile->Bubble->getPositionX(), c.bubbleX);
    EXPECT_FLOAT_EQ(tile->Bubble->getPositionY(), c.bubbleY);
    EXPECT_FLOAT_EQ(tile->Bubble->getScaleX(), c.bubbleScaleX);
    EXPECT_FLOAT_EQ(tile->Bubble->getGlobalZOrder(), 1.0f);
  }
  ASSERT_NE(tile->NPCBottom, nullptr);
  EXPECT_EQ(Shown(tile->NPCBottom), c.bottom);
  EXPECT_FLOAT_EQ(tile->NPCBottom->getPositionY(), c.bottomY);
  const c_Tile* top = map->GetTileLayer2(4, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(Shown(top), c.top);
  EXPECT_FLOAT_EQ(top->getPositionY(), c.topY);
  EXPECT_FLOAT_EQ(top->getGlobalZOrder(), 0.39f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TileNPCTest,
    ::testing::Values(
        s_NPCCase{"talker_facing_left", 64, false, c_NPC::Talks, false, "dialog_bubble_small", 230, 8, -1,
                  "elder_B_small", 15, "elder_T_small", -2},
        s_NPCCase{"talker_facing_right", 64, true, c_NPC::Talks, false, "dialog_bubble_small", 282, 8, 1,
                  "elder_B_small", 15, "elder_T_small", -2},
        s_NPCCase{"large_tiles", 96, false, c_NPC::Talks, false, "dialog_bubble", 344, 11, -1, "elder_B", 10,
                  "elder_T", 14},
        s_NPCCase{"shop", 64, false, c_NPC::Sells, false, "shop_bubble_small", 256, -19, 1, "elder_B_small", 15,
                  "elder_T_small", -2},
        s_NPCCase{"converter_large_tiles", 96, true, c_NPC::Converts, false, "convert_bubble", 384, -29, 1,
                  "elder_B", 10, "elder_T", 14},
        s_NPCCase{"small_talk", 64, true, c_NPC::Talks, true, "(none)", 0, 0, 0, "elder_B_small", 15,
                  "elder_T_small", -2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MapFixture, SeedGrowsThenGivesOneHarvest) {
  c_Map* map = Build("grid");
  c_Tile* soil = map->GetTile(3, 1);
  ASSERT_NE(soil->Seed, nullptr);
  soil->update(0.016f);
  EXPECT_EQ(Shown(soil), "2357");
  EXPECT_EQ(map->GetTileLayer2(3, 0), nullptr);

  c_SeedList* seed = soil->Seed;
  seed->Empty = false;
  seed->PlantedId = 30;
  seed->Steps = 4;
  seed->GrowTime = 100;
  seed->Remaining = 100;
  soil->update(0.016f);
  EXPECT_EQ(Shown(soil), "seed_30_0");
  EXPECT_EQ(Shown(map->GetTileLayer2(3, 0)), "seed_30_0_oy");

  seed->Remaining = 75;  // 4 - ceil(3)
  soil->update(0.016f);
  EXPECT_EQ(Shown(soil), "seed_30_1");
  EXPECT_EQ(Shown(map->GetTileLayer2(3, 0)), "seed_30_1_oy");

  seed->Remaining = 0;
  soil->update(0.016f);
  ASSERT_NE(soil->MapObject, nullptr);
  c_MapObject* harvest = soil->MapObject;
  EXPECT_EQ(harvest->Kind, m_Game->GetObjectKind(30));
  EXPECT_EQ(harvest->Spawn, nullptr);
  EXPECT_EQ(Shown(soil), "2357");
  EXPECT_EQ(map->GetTileLayer2(3, 0), nullptr);

  // While the harvest lies there the plant shows again, and nothing more grows.
  for (int frame = 0; frame < 3; ++frame) soil->update(0.016f);
  EXPECT_EQ(soil->MapObject, harvest);
  EXPECT_EQ(Shown(soil), "seed_30_0");
  EXPECT_EQ(Shown(map->GetTileLayer2(3, 0)), "seed_30_0_oy");
  int objects = 0;
  for (engine::Node* child : soil->getChildren()) objects += dynamic_cast<c_MapObject*>(child) ? 1 : 0;
  EXPECT_EQ(objects, 1);
}

TEST_F(MapFixture, WateringAndDamageSpritesShowAndHide) {
  c_Map* map = Build("grid");
  c_Tile* soil = map->GetTile(3, 1);
  ASSERT_NE(soil->Pour, nullptr);
  EXPECT_FALSE(soil->Pour->isVisible());
  // The can pours on its own tile: its centre lies on the tile's 32-pixel picture, in the
  // upper half, not above the tile.
  EXPECT_GE(soil->Pour->getPositionY(), 0);
  EXPECT_LE(soil->Pour->getPositionY(), 16);
  soil->SetPourTimer(true);
  EXPECT_TRUE(soil->Pour->isVisible());
  EXPECT_FLOAT_EQ(soil->Pour->getScaleX(), -1);
  EXPECT_FLOAT_EQ(soil->Pour->getPositionX(), 8);
  soil->SetPourTimer(false);
  EXPECT_FLOAT_EQ(soil->Pour->getScaleX(), 1);
  EXPECT_FLOAT_EQ(soil->Pour->getPositionX(), 19);
  soil->update(1.0f);
  EXPECT_TRUE(soil->Pour->isVisible());
  soil->update(0.5f);
  EXPECT_FALSE(soil->Pour->isVisible());
  EXPECT_EQ(soil->PourTimer, 0);

  c_Tile* tile = map->GetTile(0, 1);
  tile->ShowDotAnimation();  // nothing to show yet
  tile->SetDoT(true, 3, "dot_2");
  ASSERT_NE(tile->DamageAnimation, nullptr);
  EXPECT_FALSE(tile->DamageAnimation->isVisible());
  tile->ShowDotAnimation();
  EXPECT_TRUE(tile->DamageAnimation->isVisible());
  EXPECT_TRUE(tile->Hurts);
  EXPECT_EQ(tile->Damage, 3);
  tile->SetDoT(false, 0, nullptr);
  EXPECT_EQ(tile->DamageAnimation, nullptr);
  EXPECT_FALSE(tile->Hurts);
}

TEST_F(MapFixture, NightObjectsVanishAtDaybreak) {
  c_SpawnList spawn;
  spawn.Id = 12;
  spawn.NightOnly = true;
  m_Record->ObjectSpawn[12].Present = 1;
  c_Map* map = Build("grid");
  c_MapObject* moth = map->CreateNewObject(&spawn, m_Game->GetObjectKind(40), 0, 1);
  ASSERT_NE(moth, nullptr);
  c_Tile* tile = map->GetTile(0, 1);
  m_Game->Clock = 80000;  // still night
  tile->update(0.016f);
  EXPECT_EQ(tile->MapObject, moth);
  m_Game->Clock = 20000;
  tile->update(0.016f);
  EXPECT_EQ(tile->MapObject, nullptr);
  ASSERT_EQ(map->Disappearing.size(), 1u);
  EXPECT_EQ(map->Disappearing[0], moth);
  EXPECT_EQ(moth->getParent(), map->SecondLayerRoot);
  // The animation runs its second and the object is gone.
  map->SetActive(true);
  for (int frame = 0; frame < 70; ++frame) map->update(1.0f / 60);
  EXPECT_TRUE(map->Disappearing.empty());
}

// The visitor called again while it stands there comes again on its tile: one visitor,
// and its going leaves the tile and the second layer as they were.
TEST_F(MapFixture, TheVisitorCalledTwiceComesOnceAndLeavesNothingBehind) {
  AddNPC(kVisitingNPC, "traveller", true, c_NPC::Talks);
  m_Record->PlayerX = 1;
  m_Record->PlayerY = 1;
  c_Map* map = Build("grid");
  const size_t layer = map->SecondLayer.size();
  c_Tile* tile = map->CallVisitor();
  ASSERT_EQ(tile, map->GetTile(2, 1)) << "on the right";
  tile->update(0.5f);
  EXPECT_EQ(map->CallVisitor(), tile);
  int visitors = 0;
  for (const c_Tile* t : map->Grid) visitors += t->NPC && t->NPC->Id == kVisitingNPC;
  EXPECT_EQ(visitors, 1);
  tile->update(2.5f);  // arrived
  map->SendVisitorAway();
  tile->update(2.5f);  // gone
  EXPECT_EQ(tile->NPC, nullptr);
  EXPECT_EQ(tile->Block, 0);
  EXPECT_EQ(map->VisitorTile, nullptr);
  EXPECT_EQ(map->SecondLayer.size(), layer);
}

// The player stays on the map from one night to the next: the night object comes back.
TEST_F(MapFixture, ANightObjectComesBackTheNextNightWhileThePlayerStays) {
  c_SpawnList spawn;
  std::snprintf(spawn.Map, sizeof spawn.Map, "grid");
  spawn.Id = 12;
  spawn.ObjectId = 40;
  spawn.X = 0;
  spawn.Y = 1;
  spawn.RespawnDelay = 10;
  spawn.NightOnly = true;
  c_Map* map = Build("grid");
  m_Game->LiveMap = map;
  m_Game->Clock = 80000;
  spawn.update(0.016f);
  c_Tile* tile = map->GetTile(0, 1);
  ASSERT_NE(tile->MapObject, nullptr) << "it lies there by night";
  m_Game->Clock = 20000;  // daybreak
  tile->update(0.016f);
  EXPECT_EQ(tile->MapObject, nullptr);
  EXPECT_EQ(m_Record->ObjectSpawn[12].Present, 0) << "its spawn point knows it is gone";
  for (int second = 0; second < 20; ++second) spawn.update(1.0f);
  EXPECT_EQ(tile->MapObject, nullptr) << "not by day";
  m_Game->Clock = 80000;  // the next night
  spawn.update(0.016f);
  EXPECT_NE(tile->MapObject, nullptr);
  EXPECT_EQ(m_Record->ObjectSpawn[12].Present, 1);
  m_Game->LiveMap = nullptr;
}

TEST_F(MapFixture, TheVisitorFadesInTalksAndFadesOut) {
  AddNPC(kVisitingNPC, "traveller", true, c_NPC::Talks);
  m_Record->PlayerX = 1;
  m_Record->PlayerY = 1;
  // The chapter scene's bars, which the end of the visit takes away.
  m_Game->m_UpperBar = new c_Sprite();
  m_Game->m_UpperBar->setVisible(true);
  c_Map* map = Build("grid");
  map->Player->Facing = 2;
  c_Tile* tile = map->GetTile(2, 1);
  c_Player* player = map->Player;
  ASSERT_EQ(g_Player, player);
  const auto arrived = [&] { return player->Facing == c_Player::Right && player->SameAnimation("Arret_Droit"); };

  tile->LoadTempNPC();
  EXPECT_EQ(tile->Block, 1);
  EXPECT_EQ(tile->NPC, m_Game->GetNPC(kVisitingNPC));
  // The player is stopped on its own tile.
  EXPECT_TRUE(player->AutoWalk);
  EXPECT_EQ(player->AutoWalkX, 1 * c_Player::Pitch());
  EXPECT_EQ(player->AutoWalkY, 1 * c_Player::Pitch());
  ASSERT_NE(tile->NPCBottom, nullptr);
  ASSERT_NE(tile->VisitorTop, nullptr);
  EXPECT_EQ(Shown(tile->VisitorTop), "traveller_T_small");
  ASSERT_NE(map->GetTileLayer2(2, 0), nullptr);
  EXPECT_EQ(Shown(map->GetTileLayer2(2, 1)), "2499");
  EXPECT_FLOAT_EQ(tile->NPCBottom->GetOpacity(), 0);

  tile->update(1.0f);
  EXPECT_NEAR(tile->NPCBottom->GetOpacity(), 0.5f, 0.01f);
  EXPECT_NEAR(map->GetTileLayer2(2, 0)->GetOpacity(), 0.5f, 0.01f);
  EXPECT_FALSE(arrived());
  tile->update(1.0f);
  // Arrived: the player turns to the visitor and talks; the visit waits for the end of
  // the conversation, which sends the visitor away.
  EXPECT_TRUE(arrived()) << "the player turns to the visitor";
  EXPECT_FLOAT_EQ(tile->VisitorTimer, 0);
  EXPECT_EQ(map->VisitorTile, tile);
  map->SendVisitorAway();
  EXPECT_FLOAT_EQ(tile->VisitorTimer, 10.0f);
  EXPECT_FLOAT_EQ(map->GetTileLayer2(2, 1)->GetOpacity(), 1);
  EXPECT_TRUE(m_Game->m_UpperBar->isVisible());
  tile->update(1.0f);
  EXPECT_NEAR(tile->NPCBottom->GetOpacity(), 0.5f, 0.01f);
  map->SendVisitorAway();  // asked again on the way: the leaving goes on as it was
  EXPECT_FLOAT_EQ(tile->VisitorTimer, 9.0f);
  tile->update(1.0f);
  EXPECT_FALSE(m_Game->m_UpperBar->isVisible());
  EXPECT_EQ(tile->NPC, nullptr);
  EXPECT_EQ(tile->NPCBottom, nullptr);
  EXPECT_EQ(tile->Block, 0);
  EXPECT_EQ(map->GetTileLayer2(2, 1), nullptr);
}

TEST_F(MapFixture, TheVisitorStandsOnlyOnAFreeWalkableTileAndGivesItBack) {
  AddNPC(kVisitingNPC, "traveller", true, c_NPC::Talks);
  AddNPC(3, "smith", true, c_NPC::Talks);
  m_Record->PlayerX = 1;
  m_Record->PlayerY = 1;
  c_Map* map = Build("grid");
  c_Tile* tile = map->GetTile(2, 1);
  const struct {
    const char* what;
    void (*make)(c_Tile*);
  } taken[] = {
      {"a wall", [](c_Tile* t) { t->Block = 1; }},
      {"water", [](c_Tile* t) { t->Block = 3; }},
      {"an NPC", [](c_Tile* t) { t->NPC = g_Game->GetNPC(3); }},
      {"a way out", [](c_Tile* t) { t->IsTransition = true; }},
  };
  for (const auto& c : taken) {
    SCOPED_TRACE(c.what);
    c.make(tile);
    const signed char block = tile->Block;
    const c_NPC* npc = tile->NPC;
    EXPECT_FALSE(tile->LoadTempNPC());
    EXPECT_EQ(tile->Block, block);
    EXPECT_EQ(tile->NPC, npc);
    EXPECT_EQ(tile->VisitorTop, nullptr);
    EXPECT_FLOAT_EQ(tile->VisitorTimer, 0);
    // Sending away a visitor who is not there changes nothing either.
    tile->RemoveTempNPC();
    for (int frame = 0; frame < 5; ++frame) tile->update(1.0f);
    EXPECT_EQ(tile->Block, block);
    EXPECT_EQ(tile->NPC, npc);
    tile->Block = 0;
    tile->NPC = nullptr;
    tile->IsTransition = false;
  }
}

}  // namespace

namespace maptest {

// A tile out of view takes its picture only when shown, but what it carries (an NPC's
// lower half) is placed from its top edge at once: it must stand where it would on a
// tile that had its picture from the start.
TEST_F(MapFixture, ChildOfATileOutOfViewStandsInItsPlaceOnceShown) {
  c_Tile* tile = new c_Tile("t12");
  tile->setVisible(false);
  tile->ShowNamePicture(0.7f);
  c_Sprite* half = new c_Sprite("elder_B_small", 0.7f, true);
  half->setPosition(16, 15);
  tile->addChild(half);
  half->release();
  tile->setVisible(true);
  EXPECT_FLOAT_EQ(half->getPositionY(), 15);
  EXPECT_FLOAT_EQ(half->getPosition().y, 32 - 15);
  tile->release();
}

}  // namespace maptest
