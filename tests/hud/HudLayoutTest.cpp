// The HUD's layout file with its built pictures, at the large and the compact size.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Localization.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "game/Game.h"
#include "hud/HudPreview.h"
#include "hud/MainInterface.h"
#include "save/UserData.h"
#include "tests/interface/InterfaceTestSupport.h"

namespace {

// Starts the HUD's preview scene in windows of several sizes and measures what is laid out there.
// One suite looks up the elements by name and compares a few positions with the numbers in its
// parameter; the other opens a selector and checks that boxes of different groups stay apart. Both
// take the window size from the test parameter and reach the HUD through g_MainInterface, which is
// filled once the preview scene runs. Frames are drawn before boxes are read, and each test ends
// by running a null scene, after which the HUD pointer must not be used.
struct s_Screen {
  int width, height;
  float heart3X, mapIconX;            // placed by the compact layout on narrow screens
  float controlX, controlY, factor;  // the movement control's centre and size
};

// The HUD on a screen of the parameter's size, read from the built data.
template <class Size>
class SizedHudTest : public interfacetest::LayerTest, public ::testing::WithParamInterface<Size> {
 protected:
  // GetParam comes from a base that depends on Size, so the compiler finds it only through this->.
  int Width() const override { return this->GetParam().width; }
  int Height() const override { return this->GetParam().height; }
  // The resource root changes after the base set-up and before a test creates the preview, so the
  // layout and its pictures are read from the built data.
  void SetUp() override {
    LayerTest::SetUp();
    engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);
  }
  // The preview leaves its own record and texts in the globals. They are put back before the base
  // tears down, so the next test does not start with pointers from this one.
  void TearDown() override {
    g_UserData = nullptr;
    g_Localization = m_OldTexts;
    LayerTest::TearDown();
  }
  // Read when the fixture is constructed, which gtest does anew for each test before SetUp, so it
  // holds the texts from before the preview replaced them.
  c_Localization* m_OldTexts = g_Localization;
};

using HudLayout = SizedHudTest<s_Screen>;

// Every element the HUD's code reads.
const char* const kElements[] = {
    "Tooth", "Gold", "CoinBackground", "weather", "mapicon", "mapiconlight", "action_item_0", "emptyfood",
    "action_buttonItem", "action_buttonFly", "action_buttonMagnet", "action_greyed_0", "menu_items", "menu_food",
    "menu_equipment", "menu_tools", "menu_create_item", "menu_exclamation_items", "menu_exclamation_food",
    "menu_exclamation_equipment", "menu_exclamation_tools", "menu_exclamation_create", "questlist",
    "QuestCompletedMark", "treasuremap", "teleportorb", "teleporthelmet", "cart", "WatchVideo", "NewAd",
    "Explanation_background", "Exclamation", "joystick_background", "joystick_finger", "beep", "menu",
    "vertical_line1", "FoodSelector", "CloseFoodselector", "SeedSelector", "CloseSeedselector"};
// These are labels, looked up with FindLabel, while the names above are buttons and go through
// FindButton; a name in the wrong list would be reported as missing.
const char* const kTexts[] = {"Tooth_amount", "Gold_amount", "time", "Candle_amount", "Action_Item_Number_0",
                              "Action_button_Number", "Explanation"};

// Goes from presence to place: first the names, then the screen's edges, then the coin box, then
// the exact positions of the parameter, and last what remains once the scene is gone.
TEST_P(HudLayout, EveryElementTheCodeUsesIsDefinedAndOnScreen) {
  // The preview brings its own sample record and texts.
  engine::Director::getInstance()->runWithScene(CreateHudPreviewScene());
  // Thirty frames of 1/60 s give the scene half a second to run before anything is measured.
  for (int frame = 0; frame < 30; ++frame) engine::Director::getInstance()->drawFrame(1.0f / 60);
  ASSERT_NE(g_MainInterface, nullptr);
  c_MainInterface* hud = g_MainInterface;
  for (const char* name : kElements) EXPECT_NE(hud->FindButton(name), nullptr) << name;
  for (const char* name : kTexts) EXPECT_NE(hud->FindLabel(name), nullptr) << name;
  // The heart names are built from the HUD's own count, so a larger kHearts asks the layout file
  // for more hearts without a change here.
  for (int i = 0; i < c_MainInterface::kHearts; ++i) {
    EXPECT_NE(hud->FindButton(("heart" + std::to_string(i)).c_str()), nullptr) << i;
  }
  // Every picture shown stays on the screen (the movement square is larger on purpose).
  const float width = static_cast<float>(GetParam().width), height = static_cast<float>(GetParam().height);
  // Hidden elements are skipped, and a box may touch an edge exactly. The width check is needed
  // besides the edges, because an element without a picture has an empty box that would pass as
  // lying on the screen.
  for (c_InterfaceTouch* touch : hud->m_Touches) {
    if (!touch->isVisible() || touch->getName() == "joystick_background") continue;
    const engine::Rect box = touch->getBoundingBox();
    EXPECT_GE(box.getMinX(), 0) << touch->getName();
    EXPECT_LE(box.getMaxX(), width) << touch->getName();
    EXPECT_GE(box.getMinY(), 0) << touch->getName();
    EXPECT_LE(box.getMaxY(), height) << touch->getName();
    EXPECT_GT(box.size.width, 0) << touch->getName() << " has no picture";
  }
  // The coin icons sit inside their box, and the box keeps clear of the menu row.
  const engine::Rect coins = hud->FindButton("CoinBackground")->getBoundingBox();
  // The comparisons are strict: an icon that only touches the border of the coin box already
  // fails.
  for (const char* icon : {"Tooth", "Gold"}) {
    const engine::Rect box = hud->FindButton(icon)->getBoundingBox();
    EXPECT_GT(box.getMinX(), coins.getMinX()) << icon;
    EXPECT_LT(box.getMaxX(), coins.getMaxX()) << icon;
    EXPECT_GT(box.getMinY(), coins.getMinY()) << icon;
    EXPECT_LT(box.getMaxY(), coins.getMaxY()) << icon;
  }
  // Of the menu row only menu_create_item is compared here; HudFit compares the rest of the row
  // with the coins.
  EXPECT_FALSE(coins.intersectsRect(hud->FindButton("menu_create_item")->getBoundingBox()));
  const s_Screen& screen = GetParam();
  EXPECT_FLOAT_EQ(hud->FindButton("heart3")->getPositionX(), screen.heart3X);
  EXPECT_FLOAT_EQ(hud->FindButton("mapicon")->getPositionX(), screen.mapIconX);
  EXPECT_FLOAT_EQ(hud->m_MoveCentreX, screen.controlX);
  EXPECT_FLOAT_EQ(hud->m_MoveCentreY, screen.controlY);
  c_InterfaceTouch* pad = hud->FindButton("joystick_background");
  EXPECT_FLOAT_EQ(pad->getScale(), screen.factor);
  // The pad is placed by its corner, 400 units times the scale away from the centre. At 1280 x 720
  // that is 170 - 360 = -190 across and 545 - 360 = 185 up, so it reaches past the left edge,
  // which is why the loop above leaves it out.
  EXPECT_FLOAT_EQ(pad->getPositionX(), screen.controlX - 400 * screen.factor);
  EXPECT_NEAR(pad->getPositionY(), screen.controlY - 400 * screen.factor, 0.01f);
  // A look at the result, for whoever asks for one.
  if (const char* folder = std::getenv("QM_HUD_SHOTS")) {
    engine::Image* shot = engine::Director::getInstance()->captureScreen();
    ASSERT_NE(shot, nullptr);
    shot->saveToPNG(std::string(folder) + "/hud_" + std::to_string(GetParam().width) + ".png");
    // The captured image is released by hand once it is written.
    shot->release();
  }
  // Ending the scene destroys the HUD, so hud dangles from here on. The record's hooks are static
  // and outlive it, hence the check that RefreshHearts was emptied.
  engine::Director::getInstance()->runWithScene(nullptr);
  EXPECT_EQ(g_MainInterface, nullptr);
  EXPECT_FALSE(c_UserData::Hooks.RefreshHearts) << "the record must not call into a HUD that is gone";
}

// Groups of the HUD's elements that belong together; an element of one group must not
// cover one of another, whatever is shown: every heart slot (the most health), a
// message of two lines, and an open selector with its counts and tooltips.
struct s_Group {
  // Also the key that decides whether two boxes may overlap: boxes with equal group names are not
  // compared, so two groups sharing a name would count as one.
  const char* Name;
  // Names of buttons or labels, mixed; the check tries both lookups.
  std::vector<std::string> Elements;
};
// Parts that lie on each other on purpose share a group, such as a ring and its icon or a menu
// picture and its exclamation mark. A new element belongs in the group it may overlap.
const s_Group kGroups[] = {
    {"corner", {"menu", "vertical_line1"}},
    {"hearts", {"heart0", "heart1", "heart2", "heart3", "heart4", "heart5", "heart6", "heart7", "heart8", "heart9",
                "heart10", "heart11", "heart12", "heart13", "heart14"}},
    {"menu row", {"menu_items", "menu_food", "menu_equipment", "menu_tools", "menu_create_item",
                  "menu_exclamation_items", "menu_exclamation_food", "menu_exclamation_equipment",
                  "menu_exclamation_tools", "menu_exclamation_create"}},
    {"clock", {"weather", "time"}},
    {"coins", {"CoinBackground", "Tooth", "Gold", "Tooth_amount", "Gold_amount"}},
    {"map", {"mapicon"}},
    {"message", {"Explanation_background", "Explanation"}},
    {"food button", {"food_button_ring", "emptyfood", "action_item_0"}},
    {"action button", {"action_button_ring", "action_buttonItem"}},
};
// The tooltips are sampled at the first, middle and last slot (0, 4 and 8) and may cover their own
// selector, but nothing of the groups above.
const s_Group kFoodSelector = {
    "food selector",
    {"FoodSelector", "CloseFoodselector", "food0", "food1", "food2", "food3", "food4", "food5", "food6", "food7",
     "food8", "foodselector0", "foodselector1", "foodselector2", "foodselector3", "foodselector4", "foodselector5",
     "foodselector6", "foodselector7", "foodselector8", "foodamount0", "foodamount1", "foodamount2", "foodamount3",
     "foodamount4", "foodamount5", "foodamount6", "foodamount7", "foodamount8", "foodtooltip0",
     "foodtooltip0_tooltip", "foodtooltip4", "foodtooltip4_tooltip", "foodtooltip8", "foodtooltip8_tooltip"}};
// Kept apart from the food selector because a test opens one of the two at a time and adds only
// that one to the groups. Tooltips are sampled at slots 0, 2 and 5.
const s_Group kSeedSelector = {
    "seed selector",
    {"SeedSelector", "CloseSeedselector", "seed0", "seed1", "seed2", "seed3", "seed4", "seed5", "seedselector0",
     "seedselector1", "seedselector2", "seedselector3", "seedselector4", "seedselector5", "seedamount0",
     "seedamount1", "seedamount2", "seedamount3", "seedamount4", "seedamount5", "seedtooltip0",
     "seedtooltip0_tooltip", "seedtooltip2", "seedtooltip2_tooltip", "seedtooltip5", "seedtooltip5_tooltip"}};

struct s_Size {
  int width, height;
};

// Checks only how the parts lie to each other, so its parameter needs a size and no expected
// positions.
class HudFit : public SizedHudTest<s_Size> {
 protected:
  // The global is cleared before the game it points to is destroyed. In the food test m_Game is
  // empty and the reset does nothing.
  void TearDown() override {
    g_Game = nullptr;
    m_Game.reset();
    SizedHudTest::TearDown();
  }
  // Returns the HUD the preview created, or null if there is none, so callers assert on it before
  // use.
  c_MainInterface* StartHud() {
    engine::Director::getInstance()->runWithScene(CreateHudPreviewScene());
    for (int frame = 0; frame < 30; ++frame) engine::Director::getInstance()->drawFrame(1.0f / 60);
    return g_MainInterface;
  }
  // The HUD's parts with the selector given open must keep clear of each other and of
  // the screen's edges.
  void ExpectNothingCovers(c_MainInterface* hud, const s_Group& selector, const char* shot) {
    hud->SetExplanation("A message long enough for two lines in the box, as the longest tutorials are");
    // Two frames pass between the new text and the measuring, so the boxes are those of the long
    // message.
    for (int frame = 0; frame < 2; ++frame) engine::Director::getInstance()->drawFrame(1.0f / 60);
    const float width = static_cast<float>(GetParam().width), height = static_cast<float>(GetParam().height);
    struct s_Box {
      std::string Group, Name;
      engine::Rect Box;
    };
    std::vector<s_Box> boxes;
    std::vector<const s_Group*> groups;
    for (const s_Group& group : kGroups) groups.push_back(&group);
    groups.push_back(&selector);
    for (const s_Group* group : groups) {
      for (const std::string& name : group->Elements) {
        const engine::Node* node = hud->FindButton(name.c_str());
        if (!node) node = hud->FindLabel(name.c_str());
        ASSERT_NE(node, nullptr) << name;
        const engine::Rect box = node->getBoundingBox();
        if (box.size.width <= 0 || box.size.height <= 0) continue;  // an empty text
        boxes.push_back({group->Name, name, box});
        EXPECT_GE(box.getMinX(), 0) << name;
        EXPECT_LE(box.getMaxX(), width) << name;
        EXPECT_GE(box.getMinY(), 0) << name;
        EXPECT_LE(box.getMaxY(), height) << name;
      }
    }
    // Starting b after a compares each pair once and no box with itself.
    for (size_t a = 0; a < boxes.size(); ++a) {
      for (size_t b = a + 1; b < boxes.size(); ++b) {
        if (boxes[a].Group == boxes[b].Group) continue;
        const engine::Rect& one = boxes[a].Box;
        const engine::Rect& other = boxes[b].Box;
        // Two boxes are apart when one ends where the other begins, or earlier, on either axis.
        // Sharing an edge is allowed: spans 0 to 50 and 50 to 80 do not overlap.
        const bool apart = one.getMaxX() <= other.getMinX() || other.getMaxX() <= one.getMinX() ||
                           one.getMaxY() <= other.getMinY() || other.getMaxY() <= one.getMinY();
        EXPECT_TRUE(apart) << boxes[a].Name << " (" << boxes[a].Group << ") covers " << boxes[b].Name << " ("
                           << boxes[b].Group << ")";
      }
    }
    // A look at the result, for whoever asks for one.
    if (const char* folder = std::getenv("QM_HUD_SHOTS")) {
      engine::Image* picture = engine::Director::getInstance()->captureScreen();
      ASSERT_NE(picture, nullptr);
      // The prefix keeps the two tests' pictures apart, for example hud_fit_853x480.png and
      // hud_seeds_853x480.png.
      picture->saveToPNG(std::string(folder) + "/" + shot + "_" + std::to_string(GetParam().width) + "x" +
                         std::to_string(GetParam().height) + ".png");
      picture->release();
    }
  }
  // Filled only by the seed test, and kept in the fixture so that the game lives until TearDown,
  // after the HUD is gone.
  std::unique_ptr<c_Game> m_Game;
};

TEST_P(HudFit, NothingCoversAnotherPartWithTheFoodSelectorOpen) {
  c_MainInterface* hud = StartHud();
  ASSERT_NE(hud, nullptr);
  hud->ShowFoodSelector();
  ExpectNothingCovers(hud, kFoodSelector, "hud_fit");
  engine::Director::getInstance()->runWithScene(nullptr);
}

// The order matters: the object list exists before the HUD starts, the seeds go into the record
// that the preview brings, and the selector opens last, on the filled inventory.
TEST_P(HudFit, NothingCoversAnotherPartWithTheSeedSelectorOpen) {
  // The game's own object list, so that the seeds show what they grow into.
  m_Game = std::make_unique<c_Game>("game");
  g_Game = m_Game.get();
  m_Game->InitObjects();
  c_MainInterface* hud = StartHud();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(g_UserData, nullptr);
  int seeds = 0;
  // Every kind of type 11 gets its own count, from 3 upward, so the third one found has 5. Numbers
  // without a definition are skipped.
  for (int kind = 0; kind < c_UserData::kObjectKinds; ++kind) {
    const c_ObjectList* definition = m_Game->GetObjectKind(kind);
    if (!definition || definition->Type != 11) continue;
    g_UserData->Inventory[kind] = static_cast<uint16_t>(3 + seeds);
    ++seeds;
  }
  ASSERT_GT(seeds, 0) << "the object list has no seeds";
  hud->ShowSeedSelector();
  ASSERT_TRUE(hud->SeedSelectorOpen());
  // A slot holding -1 is empty; without a seed in the first one the checks below would measure
  // nothing of interest.
  ASSERT_NE(hud->m_SeedSlots[0], -1);
  // Each seed's picture keeps inside its slot's frame, clear of its neighbours' counts.
  for (int slot = 0; slot < c_MainInterface::kSeedSlots; ++slot) {
    const engine::Rect picture = hud->FindButton(("seed" + std::to_string(slot)).c_str())->getBoundingBox();
    const engine::Rect frame = hud->FindButton(("seedselector" + std::to_string(slot)).c_str())->getBoundingBox();
    // A hundredth of a unit absorbs float rounding when a picture fills its frame exactly.
    const float slack = 0.01f;
    EXPECT_GE(picture.getMinX(), frame.getMinX() - slack) << slot;
    EXPECT_LE(picture.getMaxX(), frame.getMaxX() + slack) << slot;
    EXPECT_GE(picture.getMinY(), frame.getMinY() - slack) << slot;
    EXPECT_LE(picture.getMaxY(), frame.getMaxY() + slack) << slot;
    for (int other = 0; other < c_MainInterface::kSeedSlots; ++other) {
      // A seed may touch its own count, and an empty slot has no count to keep clear of.
      if (other == slot || hud->m_SeedSlots[other] == -1) continue;
      const engine::Rect count = hud->FindLabel(("seedamount" + std::to_string(other)).c_str())->getBoundingBox();
      EXPECT_FALSE(picture.intersectsRect(count)) << "seed " << slot << " covers the count of " << other;
    }
  }
  ExpectNothingCovers(hud, kSeedSelector, "hud_seeds");
  hud->CloseSeedSelector();
  engine::Director::getInstance()->runWithScene(nullptr);
}

// The sizes a phone's browser or a window gives: a small window, the compact 16:9
// screens (853 x 480 is the picture an upright 720 x 1280 screen shows letterboxed,
// 1080 x 607 that of an upright 1080 x 1920 one), and the large layout.
INSTANTIATE_TEST_SUITE_P(Screens, HudFit,
                         ::testing::Values(s_Size{720, 405}, s_Size{853, 480}, s_Size{854, 480}, s_Size{1080, 607},
                                           s_Size{1280, 720}),
                         [](const ::testing::TestParamInfo<s_Size>& info) {
                           // Gives names such as 720x405. gtest wants test names unique and made
                           // of letters, digits and underscores, so a size may stand in the list
                           // only once.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Expected positions for the large and the compact layout: heart3 stands three steps from 119, at
// 119 + 93 = 212 with steps of 31 and at 119 + 87 = 206 with steps of 29. The map icon is 120 from
// the right edge, at 1160 and 680.
INSTANTIATE_TEST_SUITE_P(Screens, HudLayout, ::testing::Values(s_Screen{1280, 720, 119 + 3 * 31, 1280 - 120, 170, 545, 0.9f},
                                                           s_Screen{800, 480, 119 + 3 * 29, 800 - 120, 125, 350, 0.6f}),
                         [](const ::testing::TestParamInfo<s_Screen>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
