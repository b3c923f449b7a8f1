// The action button: what Action() does for each thing in front of the player, what the
// button shows beforehand, the cooldown, blocked edges, caps, planting and placing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "content/NPC.h"
#include "content/SpawnList.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "game/Game.h"
#include "monsters/MapMonster.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/Tile.h"
#include "content/SpawnMonster.h"

namespace {

// Object ids the rows use, as the game's rules name them.
enum {
  // These ids index both ObjectKinds and the record's Inventory, so one number names an object's
  // description and the count held of it.
  kSword = 12, kShovel = 30, kRod = 33, kCharm = 75, kEmptyBucket = 78, kFullBucket = 79, kAxe = 74, kWood = 150,
  kStone = 151, kTreasureMap = 153, kChest = 155, kKey = 120, kSeed = 160, kCarrot = 161, kMoney = 58, kGold = 41,
  kHeart = 6, kHiddenTreasure = 106, kCharmTreasure = 81, kFish = 40
};

// Fixture with a 5 by 5 map, the player on (2, 2) facing Front, and a fresh record and game. The
// code under test reaches them through the globals g_UserData, g_Game, g_Player and
// g_SceneManager, so SetUp points these at the fixture's members and TearDown clears them again.
// Menus and explanations are not shown but recorded, in m_Menus and m_Explanation, for the checks
// to read.
class PlayerActionTest : public ::testing::Test {
 public:
  static constexpr int kSide = 5;

  void SetUp() override {
    ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", 1280, 720, true));
    g_TileSize = 64;
    g_GlobalScaling = 1;
    m_Record.reset(new c_UserData());
    // A count of 0 means owned once with none left, which differs from never owned. The row with
    // the charm once owned depends on that difference, so a new record must start from kNeverOwned
    // and not from zero.
    for (uint16_t& count : m_Record->Inventory) count = c_UserData::kNeverOwned;
    m_Record->Hp = 10;
    m_Record->MaxHp = 10;
    m_Record->InterfaceItem = -1;
    g_UserData = m_Record.get();
    m_Game = std::make_unique<c_Game>("game");
    g_Game = m_Game.get();
    m_Game->Clock = 80000;  // night
    m_Manager = c_SceneManager::create();
    // Paired with the release in TearDown, so the manager outlasts any clearing of the autorelease
    // pool.
    m_Manager->retain();
    // Returning null means no menu scene is built; the request is only noted as name, space,
    // value, for example "menunpcshop 4" for the shop of NPC 4.
    m_Manager->SetMenuFactory([this](const char* name, int value, bool) -> c_Scene* {
      m_Menus.push_back(std::string(name) + " " + std::to_string(value));
      return nullptr;
    });
    g_SceneManager = m_Manager;
    // Each call overwrites the last, so m_Explanation holds the newest text and stays empty while
    // nothing was explained.
    c_UserData::Hooks.ShowExplanation = [this](const std::string& text) { m_Explanation = text; };

    Kind(kSword, 3);
    Kind(kShovel, 1);
    Kind(kAxe, 1);
    Kind(kRod, 1);
    Kind(kCharm, 1);
    Kind(kEmptyBucket, 1);
    Kind(kFullBucket, 0);
    Kind(kKey, 4);
    Kind(kTreasureMap, 5);
    Kind(kCarrot, 2);
    Kind(kGold, 10);
    // The amount comes from the resource name: picking up kMoney with "gold_5" is expected to add
    // 5 to kGold, not 1 to kMoney. The name has to be written after Kind(), which fills in
    // "item_58" first.
    std::snprintf(Kind(kMoney, 10)->Resource, sizeof(c_ObjectList::Resource), "gold_5");
    Kind(kHeart, 6);
    c_ObjectList* wood = Kind(kWood, 0);
    wood->Tool = kAxe;
    std::snprintf(wood->Tooltip, sizeof wood->Tooltip, "needs_axe");
    Kind(kStone, 0);
    c_ObjectList* chest = Kind(kChest, 0);
    chest->Tool = kShovel;
    // The chest asks for two things: the shovel, which stays, and the treasure map, which is
    // spent. With the shovel alone the button shows -5 and the chest stays uncollected.
    chest->TreasureMap = kTreasureMap;
    for (int id : {kHiddenTreasure, kCharmTreasure}) Kind(id, 0)->Tool = kShovel;
    c_ObjectList* seed = Kind(kSeed, 11);
    // Planting kSeed puts kCarrot in the spot with the full GrowTime of 120 as its remaining time.
    seed->Plant = kCarrot;
    seed->Steps = 3;
    seed->GrowTime = 120;
    // Kind() finds the key already registered and returns the same entry, so this second call only
    // serves to reach its Tooltip.
    std::snprintf(Kind(kKey, 4)->Tooltip, sizeof(c_ObjectList::Tooltip), "wants_key");
    Kind(kFish, 0);
    auto spot = std::make_unique<c_SeedList>();
    spot->Id = 0;
    m_Game->Seeds.push_back(std::move(spot));

    m_Map = new c_Map("testmap");
    m_Map->Width = kSide;
    m_Map->Height = kSide;
    // Tiles are pushed row by row, so tile (x, y) lands at index y * 5 + x; the front tile (2, 3)
    // is number 17. Swapping the loops would put tiles at places that disagree with their GridX
    // and GridY.
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        auto* tile = new c_Tile();
        tile->Map = m_Map;
        tile->GridX = x;
        tile->GridY = y;
        m_Map->Grid.push_back(tile);
      }
    }
    m_Map->SecondLayerRoot = new c_Sprite();
    // The map brings its own player, so m_Player and g_Player are borrowed pointers and TearDown
    // releases the map alone.
    m_Player = m_Map->Player;
    g_Player = m_Player;
    // The centre of the map, so there is a tile on all four sides, which the rows with water
    // beside the player need.
    m_Player->GridX = 2;
    m_Player->GridY = 2;
    m_Player->Facing = c_Player::Front;
  }

  void TearDown() override {
    // The tiles let go of the monster before it is released, so none still points at it while the
    // map is taken down. The map goes while g_Game and g_UserData are still set; the game and the
    // record come last.
    for (c_Tile* tile : m_Map->Grid) tile->Monster = nullptr;
    if (m_Monster) m_Monster->release();
    m_Map->release();
    g_Player = nullptr;
    g_SceneManager = nullptr;
    m_Manager->release();
    // The explanation hook captures this fixture, so it must not outlive the test.
    c_UserData::Hooks = s_UserDataHooks();
    engine::AutoreleasePool::getInstance()->clear();
    engine::ActionManager::getInstance()->clear();
    engine::Director::getInstance()->shutdown();
    g_Game = nullptr;
    m_Game.reset();
    g_UserData = nullptr;
  }

  // Registers an object kind, or changes the type of one already there. The table grows to id + 1
  // and the entries between stay null until they are registered themselves. A resource name
  // already set is kept.
  c_ObjectList* Kind(int id, int type) {
    if (m_Game->ObjectKinds.size() <= static_cast<size_t>(id)) m_Game->ObjectKinds.resize(id + 1);
    if (!m_Game->ObjectKinds[id]) m_Game->ObjectKinds[id] = std::make_unique<c_ObjectList>();
    c_ObjectList* kind = m_Game->ObjectKinds[id].get();
    kind->Id = id;
    kind->Type = type;
    kind->Max = -1;
    if (!kind->Resource[0]) std::snprintf(kind->Resource, sizeof kind->Resource, "item_%d", id);
    return kind;
  }

  // Fixed at (2, 3): this is the tile in front only while the player stands on (2, 2) facing
  // Front, and it does not follow a turn.
  c_Tile* Front() const { return m_Map->GetTile(2, 3); }
  c_Tile* Own() const { return m_Map->GetTile(2, 2); }
  // Sets the count rather than adding to it. Giving 0 therefore records an object that was owned
  // once and is used up.
  void Give(int kind, int count) { m_Record->Inventory[kind] = static_cast<uint16_t>(count); }
  // Never owned reads as -1, so a check can tell it from a count of 0.
  int Count(int kind) const {
    return m_Record->Inventory[kind] == c_UserData::kNeverOwned ? -1 : m_Record->Inventory[kind];
  }

  c_MapObject* Lay(int kind, c_Tile* tile) {
    return m_Map->CreateNewObject(nullptr, m_Game->GetObjectKind(kind), tile->GridX, tile->GridY);
  }

  // A live monster of a kind on the front tile (a chicken or not).
  void Monster(bool chicken) {
    // The kind table is cut to the single kind 0, which m_MonsterSpawn refers to. The monster is
    // built on the address of that member, which therefore has to live longer than the monster.
    // Use this once per test, since TearDown releases only the monster last stored in m_Monster.
    m_Game->MonsterKinds.resize(1);
    m_Game->MonsterKinds[0] = std::make_unique<c_MonsterList>();
    m_Game->MonsterKinds[0]->Chicken = chicken;
    m_Game->MonsterKinds[0]->HP = 5;
    m_MonsterSpawn.MonsterId = 0;
    m_Monster = new c_MapMonster(&m_MonsterSpawn, m_Map);
    Front()->Monster = m_Monster;
  }

  // The game owns the NPC, and a second call with the same id replaces it, which makes the earlier
  // pointer invalid.
  c_NPC* Npc(int id, int trade) {
    if (m_Game->NPCs.size() <= static_cast<size_t>(id)) m_Game->NPCs.resize(id + 1);
    m_Game->NPCs[id] = std::make_unique<c_NPC>();
    m_Game->NPCs[id]->Id = id;
    m_Game->NPCs[id]->TradeKind = trade;
    return m_Game->NPCs[id].get();
  }

  // A condition tile of the map for `condition` at the front tile, wanting `object`.
  c_Tile* ConditionTile(int condition, int object, bool button) {
    // The source tile is not part of the Grid, though it bears the front tile's coordinates. It
    // holds the wanted object, the button flag and any reward, while the grid tile only carries
    // the condition's number in AcceptCondition. A wanted object of -1 is used for buttons that
    // need no item.
    auto* source = new c_Tile();
    source->GridX = 2;
    source->GridY = 3;
    source->Condition = static_cast<short>(condition);
    source->WantedObject = static_cast<short>(object);
    source->Button = button;
    m_Map->ConditionTiles.push_back(source);
    Front()->AcceptCondition = static_cast<short>(condition);
    return source;
  }

  // The menus the actions asked for, once the scene stack has run its frame.
  std::vector<std::string> Menus() {
    // The list is never emptied, so a second call in one test also returns the menus of the first.
    m_Manager->update(0);
    return m_Menus;
  }

  std::unique_ptr<c_UserData> m_Record;
  std::unique_ptr<c_Game> m_Game;
  c_SceneManager* m_Manager = nullptr;
  c_Map* m_Map = nullptr;
  c_Player* m_Player = nullptr;
  std::vector<std::string> m_Menus;
  std::string m_Explanation;
  c_SpawnMonster m_MonsterSpawn;
  c_MapMonster* m_Monster = nullptr;
};

// One branch of the action button: what stands in front, what is held, what the button
// shows before the press and what the press does.
struct s_ActionCase {
  const char* name;
  std::function<void(PlayerActionTest&)> setUp;
  // Either the id of the object the press will use, such as kAxe, or a negative code. In the rows
  // below, -1 is the bare hand, -2 a bed, -3 talk, -4 crafting, -5 nothing usable, -6 a shop and
  // -7 an exchange.
  int predicted;
  std::function<void(PlayerActionTest&)> check;
};

class ActionTable : public PlayerActionTest, public ::testing::WithParamInterface<s_ActionCase> {};

// The prediction is read before the press, because the press may change what it was based on, for
// instance by taking the object off the tile.
TEST_P(ActionTable, ButtonPredictsThenActionDoes) {
  const s_ActionCase& c = GetParam();
  c.setUp(*this);
  m_Player->SetActionButton();
  EXPECT_EQ(m_Record->ActionItem, c.predicted) << "the button's icon";
  m_Player->Action();
  c.check(*this);
}

// Wraps a row's statements in a lambda that captures nothing, so all they touch goes through t.
// The preprocessor splits arguments at commas that are not inside parentheses, and braces do not
// protect them: a list such as {1, 2} in a row would break the macro unless it is put in
// parentheses.
#define T(name) [](PlayerActionTest & t) { name }

// Each row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores. The rows also fix an order of precedence: an object under the player
// comes before one in front, and water beside the player counts only when the front tile offers
// nothing, in which case the player turns to it.
INSTANTIATE_TEST_SUITE_P(
    Branches, ActionTable,
    ::testing::Values(
        s_ActionCase{"Talk", T(t.Front()->NPC = t.Npc(3, c_NPC::Talks);), -3,
                     T(EXPECT_EQ(t.Menus(), std::vector<std::string>{"dialog 0"});
                       EXPECT_FLOAT_EQ(t.m_Player->ActionCooldown, 0.5f);)},
        s_ActionCase{"Shop", T(t.Front()->NPC = t.Npc(4, c_NPC::Sells);), -6,
                     T(EXPECT_EQ(t.Menus(), std::vector<std::string>{"menunpcshop 4"});)},
        s_ActionCase{"Exchange", T(t.Front()->NPC = t.Npc(5, c_NPC::Converts);), -7,
                     T(EXPECT_EQ(t.Menus(), std::vector<std::string>{"menuconvert 5"});)},
        s_ActionCase{"MonsterWithWeapon", T(t.Give(kSword, 1); t.Monster(false);), kSword,
                     T(EXPECT_TRUE(t.Menus().empty());)},
        s_ActionCase{"ChickenWithHand", T(t.Give(kSword, 1); t.Monster(true);), -1, T((void)t;)},
        s_ActionCase{"CutTreeWithAxe", T(t.Give(kAxe, 1); t.Lay(kWood, t.Front());), kAxe,
                     T(EXPECT_EQ(t.Count(kWood), 1); EXPECT_EQ(t.m_Record->Gathered[kWood], 1);
                       EXPECT_EQ(t.Count(kAxe), 1) << "a lasting tool stays";
                       EXPECT_EQ(t.Front()->MapObject, nullptr);)},
        s_ActionCase{"TreeWithoutAxe", T(t.Lay(kWood, t.Front());), -5,
                     T(EXPECT_EQ(t.Count(kWood), -1); EXPECT_NE(t.Front()->MapObject, nullptr);
                       EXPECT_EQ(t.m_Explanation, "needs_axe");)},
        s_ActionCase{"ObjectUnderThePlayerFirst", T(t.Give(kAxe, 1); t.Lay(kWood, t.Own()); t.Lay(kStone, t.Front());),
                     kAxe, T(EXPECT_EQ(t.Count(kWood), 1); EXPECT_EQ(t.Count(kStone), -1);)},
        s_ActionCase{"DigWithTreasureMap", T(t.Give(kShovel, 1); t.Give(kTreasureMap, 1); t.Lay(kChest, t.Front());),
                     kShovel,
                     T(EXPECT_EQ(t.Count(kChest), 1); EXPECT_EQ(t.Count(kTreasureMap), -1) << "the map is used up";)},
        s_ActionCase{"DigWithoutTreasureMap", T(t.Give(kShovel, 1); t.Lay(kChest, t.Front());), -5,
                     T(EXPECT_EQ(t.Count(kChest), -1);)},
        // The charm is needed for every hidden treasure, and the button agrees.
        s_ActionCase{"HiddenTreasureWithoutCharm", T(t.Give(kShovel, 1); t.Lay(kHiddenTreasure, t.Front());), -5,
                     T(EXPECT_EQ(t.Count(kHiddenTreasure), -1);)},
        s_ActionCase{"HiddenTreasureWithCharmOnceOwned",
                     T(t.Give(kShovel, 1); t.Give(kCharm, 0); t.Lay(kCharmTreasure, t.Front());), kShovel,
                     T(EXPECT_EQ(t.Count(kCharmTreasure), 1);)},
        s_ActionCase{"MoneyByItsName", T(t.Lay(kMoney, t.Front());), -1,
                     T(EXPECT_EQ(t.Count(kGold), 5); EXPECT_EQ(t.m_Record->Gathered[kGold], 5);)},
        s_ActionCase{"ButtonOpensDoor", T(t.ConditionTile(37, -1, true);), -1,
                     T(EXPECT_TRUE(t.m_Record->Condition[37]);)},
        s_ActionCase{"FireOpensCrafting", T(t.Front()->Fire = true;), -4,
                     T(EXPECT_EQ(t.Menus(), std::vector<std::string>{"menucreation 0"});)},
        // Water beside with a rod held: what stands in front still decides, as the press does.
        s_ActionCase{"FireInFrontWaterBeside",
                     T(t.Give(kRod, 1); t.m_Map->FishIds = {kFish}; t.m_Map->FishChances = {100};
                       t.m_Map->FishWaterTypes = {-1}; t.m_Map->GetTile(1, 2)->Block = 2; t.Front()->Fire = true;),
                     -4,
                     T(EXPECT_EQ(t.Menus(), std::vector<std::string>{"menucreation 0"});
                       EXPECT_EQ(t.m_Player->FishingTimer, 0);)},
        s_ActionCase{"PickUpByHandWaterBeside",
                     T(t.Give(kRod, 1); t.m_Map->FishIds = {kFish}; t.m_Map->FishChances = {100};
                       t.m_Map->FishWaterTypes = {-1}; t.m_Map->GetTile(1, 2)->Block = 2; t.Lay(kStone, t.Front());),
                     -1,
                     T(EXPECT_EQ(t.Count(kStone), 1); EXPECT_EQ(t.m_Player->FishingTimer, 0);)},
        s_ActionCase{"BedByDay", T(t.Front()->Sleep = true; t.m_Game->Clock = 40000;), -2,
                     T(EXPECT_EQ(t.m_Explanation, "code_14");)},
        s_ActionCase{"Fish", T(t.Give(kRod, 1); t.m_Map->FishIds = {kFish}; t.m_Map->FishChances = {100};
                               t.m_Map->FishWaterTypes = {-1}; t.Front()->Block = 2;),
                     kRod,
                     T(EXPECT_GE(t.m_Player->FishingTimer, 3.0f); EXPECT_LE(t.m_Player->FishingTimer, 4.91f);
                       EXPECT_EQ(t.m_Player->CaughtObject, kFish);)},
        s_ActionCase{"FishTurnsToWaterBeside",
                     T(t.Give(kRod, 1); t.m_Map->FishIds = {kFish}; t.m_Map->FishChances = {100};
                       t.m_Map->FishWaterTypes = {-1}; t.m_Map->GetTile(1, 2)->Block = 2;),
                     kRod,
                     T(EXPECT_EQ(t.m_Player->Facing, c_Player::Left); EXPECT_GT(t.m_Player->FishingTimer, 0);)},
        s_ActionCase{"SeedSpotWithWater", T(t.Give(kFullBucket, 1); t.Front()->Seed = t.m_Game->FindSeed(0);), kFullBucket,
                     T(EXPECT_FLOAT_EQ(t.m_Player->ActionCooldown, 0.5f); EXPECT_TRUE(t.m_Explanation.empty());)},
        s_ActionCase{"SeedSpotWithoutWater", T(t.Front()->Seed = t.m_Game->FindSeed(0);), -5,
                     T(EXPECT_EQ(t.m_Explanation, "code_16");)},
        s_ActionCase{"TileWantsAnItemHeld", T(t.Give(kKey, 1); t.ConditionTile(12, kKey, false);), kKey,
                     T(EXPECT_EQ(t.m_Explanation, "wants_key"); EXPECT_FALSE(t.m_Record->Condition[12]);)},
        s_ActionCase{"SwingAtNothing", T((void)t;), -5,
                     T(EXPECT_STREQ(t.m_Player->GetAnimation(), "Attack_Devant");
                       EXPECT_FLOAT_EQ(t.m_Player->ActionCooldown, 0.5f);)}),
    [](const ::testing::TestParamInfo<s_ActionCase>& info) { return std::string(info.param.name); });

#undef T

TEST_F(PlayerActionTest, SwingWaitsForTheCooldownButTalkAndPickUpDoNot) {
  m_Player->Action();
  ASSERT_FLOAT_EQ(m_Player->ActionCooldown, 0.5f);
  // The standing animation is put back by hand so that a second swing would show, as it would
  // change the name to "Attack_Devant".
  m_Player->SetAllImage("Arret_Devant", false);
  m_Player->Action();
  EXPECT_STREQ(m_Player->GetAnimation(), "Arret_Devant") << "no second swing within 0.5 s";

  // No frame has run since the swing, so the cooldown is still at 0.5 when the wood is picked up.
  Give(kAxe, 1);
  Lay(kWood, Front());
  m_Player->Action();
  EXPECT_EQ(Count(kWood), 1) << "picking up is not delayed";

  Front()->NPC = Npc(3, c_NPC::Talks);
  m_Player->ActionCooldown = 0.4f;
  m_Player->Action();
  EXPECT_EQ(Menus().size(), 1u) << "talking is not delayed";
}

TEST_F(PlayerActionTest, BlockedEdgeRefusesTalkAndPickUpButShowsTheNpc) {
  // First the flag on the player's own tile, on the side it faces. The icon and the press differ
  // here on purpose: the NPC is shown, but talking is refused.
  Own()->NoCross[c_Player::Front] = true;
  Front()->NPC = Npc(3, c_NPC::Talks);
  m_Player->SetActionButton();
  EXPECT_EQ(m_Record->ActionItem, -3) << "the NPC icon shows across the edge";
  m_Player->Action();
  EXPECT_TRUE(Menus().empty());

  Front()->NPC = nullptr;
  // Now the other half of the same edge: adding 2 modulo 4 gives the opposite direction, so this
  // is the side of the front tile that faces the player. The own tile's flag is cleared next, so
  // this one alone has to block.
  Front()->NoCross[(c_Player::Front + 2) % 4] = true;
  Own()->NoCross[c_Player::Front] = false;
  Give(kAxe, 1);
  Lay(kWood, Front());
  m_Player->SetActionButton();
  EXPECT_EQ(m_Record->ActionItem, -5);
  m_Player->Action();
  EXPECT_EQ(Count(kWood), -1);
  EXPECT_NE(Front()->MapObject, nullptr);
}

TEST_F(PlayerActionTest, HarvestAtAFullCountOrAFullHeartStaysInRange) {
  Give(kAxe, 1);
  // Counts are 16 bits wide and kNeverOwned is 65535, so 65534 is the highest real count. Gathered
  // has no such reserved value and may reach 65535, but one more would wrap it to 0.
  Give(kWood, 65534);
  m_Record->Gathered[kWood] = 65535;
  Lay(kWood, Front());
  m_Player->Action();
  EXPECT_EQ(m_Record->Inventory[kWood], 65534) << "one more would read as never owned";
  EXPECT_EQ(m_Record->Gathered[kWood], 65535);

  // A heart is two points, so 60 is the limit of 30 hearts. At the limit the heart no longer
  // raises MaxHp but still heals, here from 20 to 60.
  m_Record->MaxHp = 60;
  m_Record->Hp = 20;
  Lay(kHeart, Front());
  m_Player->Action();
  EXPECT_EQ(m_Record->MaxHp, 60) << "at most 30 hearts";
  EXPECT_EQ(m_Record->Hp, 60);
}

TEST_F(PlayerActionTest, PlantSeedNeedsASeedAndAnEmptySpot) {
  Front()->Seed = m_Game->FindSeed(0);
  ASSERT_NE(Front()->Seed, nullptr);
  // Two full buckets, so that one planting leaves one full and one empty and both changes can be
  // seen.
  Give(kFullBucket, 2);
  Give(kSeed, 0);
  m_Player->PlantSeed(kSeed);
  EXPECT_TRUE(Front()->Seed->Empty) << "no seed held: nothing planted";
  EXPECT_EQ(Count(kFullBucket), 2);

  Give(kSeed, 1);
  m_Player->PlantSeed(kSeed);
  EXPECT_FALSE(Front()->Seed->Empty);
  EXPECT_EQ(Front()->Seed->PlantedId, kCarrot);
  EXPECT_FLOAT_EQ(Front()->Seed->Remaining, 120);
  EXPECT_EQ(Count(kSeed), 0);
  EXPECT_EQ(Count(kFullBucket), 1);
  // The empty bucket was never owned before, so its first one must count as 1 and not be added to
  // the reserved value.
  EXPECT_EQ(Count(kEmptyBucket), 1);
  EXPECT_TRUE(m_Record->TutorialRead[8] && m_Record->TutorialRead[9]);

  // A full bucket is still left from the planting above, so with a new seed in hand only the
  // occupied spot can be the reason for the refusal.
  Give(kSeed, 1);
  m_Player->PlantSeed(kSeed);
  EXPECT_EQ(Count(kSeed), 1) << "an occupied spot takes no second seed";
}

TEST_F(PlayerActionTest, PlaceItemOnAWaitingTileOnlyOnce) {
  Give(kKey, 2);
  EXPECT_FALSE(m_Player->PlaceItem(kKey)) << "no tile waits for anything";
  EXPECT_EQ(Count(kKey), 2);

  ConditionTile(12, kKey, false);
  EXPECT_FALSE(m_Player->PlaceItem(kSword)) << "equipment is never placed";
  // The stone gets the same type 4 as the key, so its type no longer rules it out.
  Kind(kStone, 4);
  EXPECT_FALSE(m_Player->PlaceItem(kStone)) << "the tile wants another object";
  EXPECT_TRUE(m_Player->PlaceItem(kKey));
  EXPECT_TRUE(m_Record->Condition[12]);
  EXPECT_EQ(Count(kKey), 1) << "a placeable is used up";
}

// The page that explains a placed thing comes up once that thing is placed, not another's.
TEST_F(PlayerActionTest, PlacingBringsUpThePageOfThePlacedObject) {
  // Both pages wait for a placing and differ only in the object they name, so a match on the
  // trigger type alone would bring up page 30 as well.
  for (int object : {kKey, kStone}) {
    auto page = std::make_unique<c_TutorialList>();
    page->Id = object == kKey ? 7 : 30;
    page->TriggerType = c_TutorialList::AfterPlace;
    page->TriggerValue = object;
    m_Game->Tutorials.push_back(std::move(page));
  }
  std::vector<int> shown;
  // Other menus are ignored. The hook refers to the local list, so it is good only while this
  // test's body runs.
  m_Game->Seams.PushMenu = [&shown](const char* name, int value) {
    if (std::string(name) == "tutorial") shown.push_back(value);
  };
  Give(kKey, 1);
  ConditionTile(12, kKey, false);
  ASSERT_TRUE(m_Player->PlaceItem(kKey));
  EXPECT_EQ(shown, std::vector<int>{7});
}

TEST_F(PlayerActionTest, ConditionTileRewardIsGivenWithTheCondition) {
  c_Tile* source = ConditionTile(40, -1, true);
  // Item 113 is credited to the record's Diamonds counter, which is why the check does not look in
  // Inventory.
  source->GiveItem = 113;
  source->GiveAmount = 4;
  m_Player->Action();
  EXPECT_TRUE(m_Record->Condition[40]);
  EXPECT_EQ(m_Record->Diamonds, 4);
}

TEST_F(PlayerActionTest, UnknownActionItemFromTheSaveIsReplacedByThePrediction) {
  // The ids registered in SetUp end at 161, so 9999 names no kind there. SetActionButton has to
  // replace it with the result for an empty front tile, -5.
  m_Record->ActionItem = 9999;
  m_Player->SetActionButton();
  EXPECT_EQ(m_Record->ActionItem, -5);
}

}  // namespace
