// The figure: which frames every layer shows, mirroring, the boat, the weapon, the
// size against the tiles, and what a damaged look or place in the save gives.
#include "PlayerFixture.h"

#include <algorithm>

#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace playertest {
namespace {

// Builds small maps through the fixture, calls the player's SetAllImage with an animation name and
// checks what its sprites then report: picture name, visibility, mirroring, loop and duration.
// Fake frames go into the shared sprite-frame cache first, because the cache decides which names
// can be found. Look, inventory and action item come from m_Record, which a test may change
// between two SetAllImage calls. Later tests check sizes against the tile pitch and how a broken
// saved place is mended while the map is built. The StartPlace test at the end needs no scene and
// works on a record alone.
class AppearanceTest : public PlayerFixture {
 protected:
  // The frame cache is a singleton that outlives the test, so names left in it would be found by
  // the next one. It is emptied before the base TearDown shuts the director down.
  void TearDown() override {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    PlayerFixture::TearDown();
  }

  // Frames of these names (each "NAME_top_001" and "NAME_bottom_001"), 128 x 128 canvases.
  static void AddLayerFrames(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      for (const char* half : {"_top_001.png", "_bottom_001.png"}) AddFrame(name + half, 128);
    }
  }
  // The frame covers the whole texture, unrotated and without an offset, so the canvas the player
  // scales is exactly `size` pixels each way.
  static void AddFrame(const std::string& name, int size) {
    engine::Image* image = engine::Image::create(size, size);
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    engine::SpriteFrame* frame = engine::SpriteFrame::create(texture, engine::Rect(0, 0, static_cast<float>(size),
                                                                                   static_cast<float>(size)),
                                                             false, engine::Vec2(), engine::Size(size, size));
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
  }
  // Null sprites and null names become "(none)", since building a std::string from a null pointer
  // is undefined; a failed comparison then prints something readable.
  static std::string Shown(const c_Sprite* sprite) {
    return sprite && sprite->GetImageName() ? sprite->GetImageName() : "(none)";
  }
};

// Registers right-facing frames and asks for the left: the names must resolve to Droit while both
// roots flip to scale -1.
TEST_F(AppearanceTest, LeftIsTheRightFramesMirroredAndAnAttackPlaysOnceInHalfASecond) {
  AddLayerFrames({"m_body_0_Attack_Droit", "m_hair_0_0_Attack_Droit"});
  BuildOpen("field", 6, 6, 2, 2);
  c_Player* p = Player();
  p->SetAllImage("Attack_Gauche", false);
  EXPECT_EQ(Shown(p->LayerBottom[c_Player::LayerBody]), "m_body_0_Attack_Droit");
  EXPECT_EQ(Shown(p->LayerTop[c_Player::LayerHair]), "m_hair_0_0_Attack_Droit");
  EXPECT_FLOAT_EQ(p->BottomRoot->getScaleX(), -1);
  EXPECT_FLOAT_EQ(p->TopRoot->getScaleX(), -1);
  EXPECT_FALSE(p->LayerBottom[c_Player::LayerBody]->m_Loop);
  EXPECT_FLOAT_EQ(p->LayerBottom[c_Player::LayerBody]->m_Duration, 0.5f);
  // SameAnimation goes by the name that was asked for, not by the picture shown. Both directions
  // use the Droit frames here, yet only Gauche counts as the same.
  EXPECT_TRUE(p->SameAnimation("Attack_Gauche"));
  EXPECT_FALSE(p->SameAnimation("Attack_Droit"));
  // No walking frames are registered in this test, so just the undone mirroring, the loop flag and
  // the duration are checked for the walk.
  p->SetAllImage("Marche_Droit", false);
  EXPECT_FLOAT_EQ(p->BottomRoot->getScaleX(), 1);
  EXPECT_TRUE(p->LayerBottom[c_Player::LayerBody]->m_Loop);
  EXPECT_FLOAT_EQ(p->LayerBottom[c_Player::LayerBody]->m_Duration, 0.6f);
}

// Layer names are built from the record: f for Sexe 1 (the fixture's 2 gives m), then the skin
// number for the body, or style and colour for shirt, pants and hair. ShirtStyle 1 with ShirtColor
// 3 gives f_shirt_1_3. The values all differ from one another except where a layer has too few, so
// swapped fields show up as a wrong name.
TEST_F(AppearanceTest, TheLookOfTheRecordNamesEveryLayer) {
  m_Record->Sexe = 1;
  m_Record->SkinColor = 2;
  m_Record->ShirtStyle = 1;
  m_Record->ShirtColor = 3;
  m_Record->PantsStyle = 0;
  m_Record->PantsColor = 4;
  m_Record->HairStyle = 5;
  m_Record->HairColor = 6;
  AddLayerFrames({"f_body_2_Marche_Devant", "f_shirt_1_3_Marche_Devant", "f_pants_0_4_Marche_Devant",
                  "f_hair_5_6_Marche_Devant", "f_armor_3_Marche_Devant"});
  // Owning 22 is what gives armour picture 3; the armour name carries no style or colour from the
  // record.
  Own(22);
  BuildOpen("field", 6, 6, 2, 2);
  c_Player* p = Player();
  p->SetAllImage("Marche_Devant", false);
  EXPECT_EQ(Shown(p->LayerBottom[c_Player::LayerBody]), "f_body_2_Marche_Devant");
  EXPECT_EQ(Shown(p->LayerTop[c_Player::LayerShirt]), "f_shirt_1_3_Marche_Devant");
  EXPECT_EQ(Shown(p->LayerBottom[c_Player::LayerPants]), "f_pants_0_4_Marche_Devant");
  EXPECT_EQ(Shown(p->LayerTop[c_Player::LayerHair]), "f_hair_5_6_Marche_Devant");
  EXPECT_EQ(Shown(p->LayerTop[c_Player::LayerArmor]), "f_armor_3_Marche_Devant");
  EXPECT_TRUE(p->LayerTop[c_Player::LayerArmor]->isVisible());
  EXPECT_FALSE(p->LayerTop[c_Player::LayerWeapon]->isVisible()) << "no weapon while walking";
}

// The fixture starts with every inventory count at kNeverOwned, so nothing has to be taken away
// here.
TEST_F(AppearanceTest, WithoutArmourNoArmourHalvesShow) {
  BuildOpen("field", 6, 6, 2, 2);
  c_Player* p = Player();
  p->SetAllImage("Arret_Devant", false);
  EXPECT_FALSE(p->LayerTop[c_Player::LayerArmor]->isVisible());
  EXPECT_FALSE(p->LayerBottom[c_Player::LayerArmor]->isVisible());
}

// The picture follows the best weapon in the bag, not the one in use: with 10 and 16 owned and 10
// as the action item, picture 5 is expected. 15 and 16 share picture 5, so from 16 on the picture
// number is the id less 11 (17 gives 6, 18 gives 7).
TEST_F(AppearanceTest, TheWeaponPictureIsTheBestWeaponOwned) {
  struct s_Case {
    std::vector<int> owned;
    int picture;
  } cases[] = {{{10, 16}, 5}, {{15}, 5}, {{10}, 0}, {{18, 11}, 7}, {{17}, 6}, {{12}, 2}};
  for (const s_Case& c : cases) {
    SCOPED_TRACE(c.owned.front());
    AddLayerFrames({"m_weapon_" + std::to_string(c.picture) + "_Attack_Droit"});
    // The record lives through the whole loop, so the previous case's weapons must go first or a
    // better one would win again.
    for (int id = 10; id <= 18; ++id) m_Record->Inventory[id] = c_UserData::kNeverOwned;
    for (int id : c.owned) Own(id);
    m_Record->ActionItem = c.owned.front();
    // A new build releases the old map, so the player has to be fetched again for each case.
    BuildOpen("field", 6, 6, 2, 2);
    c_Player* p = Player();
    p->SetAllImage("Attack_Droit", false);
    EXPECT_TRUE(p->LayerTop[c_Player::LayerWeapon]->isVisible());
    EXPECT_EQ(Shown(p->LayerTop[c_Player::LayerWeapon]), "m_weapon_" + std::to_string(c.picture) + "_Attack_Droit");
  }
  // Another action item swings empty-handed.
  m_Record->ActionItem = -1;
  // The last case's weapon, 12, is still owned, which shows that the weapon layer depends on the
  // action item as well as on the bag.
  Player()->SetAllImage("Attack_Droit", false);
  EXPECT_FALSE(Player()->LayerTop[c_Player::LayerWeapon]->isVisible());
}

// With 182 the ship replaces the figure, so both roots are hidden. With 49 the raft shows and the
// figure stays visible, but its walk is turned into the standing picture.
TEST_F(AppearanceTest, OnWaterTheShipHidesTheFigureAndTheRaftCarriesItStanding) {
  Own(182);
  Build("lake", {"www", "www", "www"}, 1, 1);
  c_Player* p = Player();
  p->SetAllImage("Marche_Devant", false);
  EXPECT_EQ(Shown(p->Boat), "Marche_Devant_Ship");
  EXPECT_TRUE(p->Boat->isVisible());
  EXPECT_FALSE(p->BottomRoot->isVisible());
  EXPECT_FALSE(p->TopRoot->isVisible());

  // The inventory changes while the map stays built, so the next SetAllImage has to read it
  // afresh. The ship is removed first, as it would otherwise still be owned beside the raft.
  m_Record->Inventory[182] = c_UserData::kNeverOwned;
  Own(49);
  p->SetAllImage("Marche_Devant", false);
  EXPECT_EQ(Shown(p->Boat), "Marche_Devant_Raft");
  EXPECT_TRUE(p->BottomRoot->isVisible());
  EXPECT_EQ(Shown(p->LayerBottom[c_Player::LayerBody]), "m_body_0_Arret_Devant");
  // The boat keeps its place under the figure however the figure is moved.
  const float y = p->BottomRoot->getPositionY();
  p->SetAllPosition(p->BottomRoot->getPositionX() + 8, y);
  // The fixture's pitch is 96, so a sixth of a tile puts the boat 16 pixels further down than the
  // roots.
  EXPECT_FLOAT_EQ(p->Boat->getPositionY(), y + 96 / 6);
  p->SetAllPositionY(y);
  EXPECT_FLOAT_EQ(p->Boat->getPositionY(), y + 96 / 6);
  // The body shows Arret on the raft, but the remembered name is still the Marche that was asked
  // for. Otherwise a walking caller would see a change on every frame.
  EXPECT_TRUE(p->SameAnimation("Marche_Devant"));
}

// The name stays Arret_Droit throughout; the running FishingTimer alone must make SameAnimation
// answer false. A caller that skips SetAllImage for an unchanged animation would otherwise never
// bring up the rod.
TEST_F(AppearanceTest, FishingStartingChangesTheAnimationForCallersThatAsk) {
  BuildOpen("field", 6, 6, 2, 2);
  c_Player* p = Player();
  p->SetAllImage("Arret_Droit", false);
  EXPECT_TRUE(p->SameAnimation("Arret_Droit"));
  p->FishingTimer = 3;
  EXPECT_FALSE(p->SameAnimation("Arret_Droit"));
  p->SetAllImage("Arret_Droit", false);
  EXPECT_EQ(Shown(p->FishingPose), "Arret_Droit_Fishing");
  EXPECT_TRUE(p->FishingPose->isVisible());
  EXPECT_FLOAT_EQ(p->LayerBottom[c_Player::LayerBody]->m_Duration, 1.5f);
  // Stepping to the tile's centre as the line goes out: the rod still has its picture.
  const std::pair<const char*, const char*> steps[] = {{"Marche_Devant", "Arret_Devant_Fishing"},
                                                       {"Marche_Arriere", "Arret_Arriere_Fishing"},
                                                       {"Marche_Droit", "Arret_Droit_Fishing"},
                                                       {"Marche_Gauche", "Arret_Droit_Fishing"}};
  // Walk names map to the standing rod picture of their direction, and Gauche borrows the Droit
  // one, as the body layers do.
  for (const auto& [walk, pose] : steps) {
    p->SetAllImage(walk, false);
    EXPECT_EQ(Shown(p->FishingPose), pose) << walk;
  }
}

struct s_ScaleCase {
  int tileSize, scaling;
};

class ProportionTest : public AppearanceTest, public ::testing::WithParamInterface<s_ScaleCase> {};

TEST_P(ProportionTest, TheFigureKeepsItsSizeToTheTiles) {
  // Both globals must be set before the map is built, because positions and scales are taken from
  // them then. The base TearDown puts them back.
  g_TileSize = GetParam().tileSize;
  g_GlobalScaling = GetParam().scaling;
  BuildOpen("field", 6, 6, 2, 2);
  c_Player* p = Player();
  // The roots stay at scale 1; a 128-pixel canvas drawn at 32 pixels a tile spans four tiles.
  EXPECT_FLOAT_EQ(p->BottomRoot->getScaleX(), 1);
  EXPECT_FLOAT_EQ(p->TopRoot->getScaleY(), 1);
  for (int i = 0; i < c_Player::kLayers; ++i) {
    // At a pitch of 96 the layer scale comes to 4 * 96 / 128 = 3.
    EXPECT_FLOAT_EQ(128 * p->LayerBottom[i]->getScaleX(), 4 * Pitch()) << i;
    EXPECT_FLOAT_EQ(128 * p->LayerTop[i]->getScaleY(), 4 * Pitch()) << i;
  }
  EXPECT_FLOAT_EQ(128 * p->FishingPose->getScale(), 4 * Pitch());
  // The boat is measured against 96 pixels a tile instead of 32, so its scale is 1 at a pitch of
  // 96.
  EXPECT_FLOAT_EQ(p->Boat->getScaleX(), Pitch() / 96);
  // The figure stands 0.55 tile above its point.
  EXPECT_FLOAT_EQ(p->BottomRoot->getPositionY(), 2 * Pitch() - 0.55f * Pitch());
  // There is no sideways offset. At a pitch of 96 tile 2 gives x = 192 and y = 192 - 52.8 = 139.2.
  EXPECT_FLOAT_EQ(p->BottomRoot->getPositionX(), 2 * Pitch());
}

INSTANTIATE_TEST_SUITE_P(Screens, ProportionTest,
                         ::testing::Values(s_ScaleCase{64, 1}, s_ScaleCase{64, 2}, s_ScaleCase{64, 4},
                                           s_ScaleCase{96, 1}, s_ScaleCase{96, 2}, s_ScaleCase{96, 4}));

// Four layers have a number without frames, so four lines are expected; the shirt has two bad
// fields but counts as one missing picture.
TEST_F(AppearanceTest, ALookBeyondTheAtlasesShowsTheFirstVariantAndIsLoggedOnce) {
  AddLayerFrames({"m_body_0_Arret_Devant", "m_shirt_0_0_Arret_Devant", "m_pants_0_0_Arret_Devant",
                  "m_hair_0_0_Arret_Devant", "m_body_0_Arret_Droit"});
  m_Record->SkinColor = 99;
  m_Record->ShirtStyle = -4;
  m_Record->ShirtColor = 1000000;
  m_Record->PantsColor = 77;
  m_Record->HairStyle = 12;
  BuildOpen("field", 6, 6, 2, 2);
  c_Player* p = Player();
  // The log starts after the build, so only lines from SetAllImage are counted.
  s_ErrorLog log;
  p->SetAllImage("Arret_Devant", false);
  EXPECT_EQ(Shown(p->LayerBottom[c_Player::LayerBody]), "m_body_0_Arret_Devant");
  EXPECT_EQ(Shown(p->LayerTop[c_Player::LayerShirt]), "m_shirt_0_0_Arret_Devant");
  EXPECT_EQ(Shown(p->LayerTop[c_Player::LayerPants]), "m_pants_0_0_Arret_Devant");
  EXPECT_EQ(Shown(p->LayerTop[c_Player::LayerHair]), "m_hair_0_0_Arret_Devant");
  const size_t reported = log.lines.size();
  EXPECT_EQ(reported, 4u);
  p->SetAllImage("Arret_Devant", false);
  EXPECT_EQ(log.lines.size(), reported) << "each missing frame is logged once";
  // A walk without frames shows the standing frames of its direction.
  m_Record->SkinColor = 0;
  p->SetAllImage("Marche_Droit", false);
  EXPECT_EQ(Shown(p->LayerBottom[c_Player::LayerBody]), "m_body_0_Arret_Droit");
}

// The name becomes part of the test's name, where gtest accepts letters, digits and underscores.
struct s_PlaceCase {
  const char* name;
  int x, y;
  int startX, startY;  // the map's free tile nearest the saved one (the first row first)
};

class SavedPlaceTest : public PlayerFixture, public ::testing::WithParamInterface<s_PlaceCase> {};

TEST_P(SavedPlaceTest, ABrokenSavedPlaceStartsOnTheNearestFreeTile) {
  const s_PlaceCase& c = GetParam();
  // Unlike in the look test, the log must exist before Build, because the place is mended and
  // reported during the build.
  s_ErrorLog log;
  Build("camp", {"....", "...~", "..#.", "...."}, c.x, c.y);
  c_Player* p = Player();
  EXPECT_EQ(p->GridX, c.startX);
  EXPECT_EQ(p->GridY, c.startY);
  EXPECT_EQ(m_Record->PlayerX, c.startX) << "the record is mended too";
  EXPECT_EQ(m_Record->PlayerY, c.startY);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines[0].find("scenes/maps/camp.data"), std::string::npos) << log.lines[0];
  // And the game goes on from there.
  const float x = p->PosX;
  // Steps away from the edge: right from column 0, left otherwise. The neighbour on that side is
  // free for each start in the table.
  Walk(c.startX == 0 ? 1 : -1, 0, 10);
  EXPECT_NE(p->PosX, x);
}

// In "camp" the block is at (2, 2) and the water at (3, 1). From (2, 2) four free tiles are one
// step away, and (2, 1) wins as the first row. The huge case also guards the distance arithmetic:
// 0 - INT32_MIN does not fit 32 bits.
INSTANTIATE_TEST_SUITE_P(Places, SavedPlaceTest,
                         ::testing::Values(s_PlaceCase{"blocked", 2, 2, 2, 1}, s_PlaceCase{"water", 3, 1, 3, 0},
                                           s_PlaceCase{"off_the_grid", 9, 1, 3, 0}, s_PlaceCase{"negative", -3, -1, 0, 0},
                                           s_PlaceCase{"huge", INT32_MAX, INT32_MIN, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// (3, 2) is free but touches the block at (2, 2), so a blocked neighbour must not move the player
// or log anything.
TEST_F(PlayerFixture, AGoodSavedPlaceIsKept) {
  s_ErrorLog log;
  Build("camp", {"....", "....", "..#.", "...."}, 3, 2);
  EXPECT_EQ(Player()->GridX, 3);
  EXPECT_EQ(Player()->GridY, 2);
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace playertest

namespace {

// Sexe 0 stands for no look yet and becomes 2, while the second call shows that 1 is left alone.
// FirstLaunch likewise rises to 1 after Init but is not lowered from 4.
TEST(StartPlace, PutsTheRecordOnTheTileWithALookAndTheOpeningDone) {
  std::unique_ptr<c_UserData> record(new c_UserData());
  record->Init();
  record->Sexe = 0;
  record->IntroCompleted = 0;
  record->MapFlag = 1;
  s_StartPlace place;
  place.Set = true;
  place.Map = "dinoland";
  place.X = 20;
  place.Y = 11;
  Quillmoor::ApplyStartPlace(*record, place);
  EXPECT_STREQ(record->Map, "dinoland");
  EXPECT_EQ(record->PlayerX, 20);
  EXPECT_EQ(record->PlayerY, 11);
  EXPECT_EQ(record->Sexe, 2);
  EXPECT_EQ(record->IntroCompleted, 1);
  EXPECT_EQ(record->MapFlag, 0);
  EXPECT_EQ(record->FirstLaunch, 1) << "the movement choice is made";
  // A look and a story stage already there are kept.
  record->Sexe = 1;
  record->FirstLaunch = 4;
  Quillmoor::ApplyStartPlace(*record, place);
  EXPECT_EQ(record->Sexe, 1);
  EXPECT_EQ(record->FirstLaunch, 4);
}

}  // namespace
