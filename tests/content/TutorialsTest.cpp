/*
 * Checks when tutorial pages and hints appear, what text they show and where their highlights
 * land. The fixture opens a window of known size and loads one set of pages; the tests then send
 * events to CheckForTutorial and read the menu requests that the base fixture collects in menus.
 * Whether a page shows depends on the trigger, its values and the read flags in the progress
 * record. The wording of a page depends on the input device, which is shared by the whole process,
 * so tests that change it set it back.
 */
#include "ContentFixture.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "player/Player.h"

namespace {

class TutorialsTest : public ContentFixture {
 protected:
  // The base SetUp comes first because it saves the old scaling, which is then overwritten with 2.
  // Window size and scaling must both stand before Load, since the highlights are expected in
  // pixels of a 1000 x 600 screen.
  void SetUp() override {
    ContentFixture::SetUp();
    // The highlights are converted with the screen the root scene measured.
    ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", 1000, 600, true));
    g_GlobalScaling = 2;
    // Pages 1 and 6 share one trigger and value to test the order of pages. Page 4 has an unknown
    // trigger name, page 140 an id that is out of range, and pages 7 and 8 have no trigger, only
    // wordings.
    Write("tutorial.data", R"(<tutorials>
        <tutorial id="0" Next="-1"><text value="t0"/><trigger name="gamestart"/></tutorial>
        <tutorial id="1" Next="2" posY="30" SlowOutput="true"><text value="t1"/><trigger name="firstpickup" value="40"/></tutorial>
        <tutorial id="2"><text value="t2"/><trigger name="enoughmaterial" value="12" value2="5"/></tutorial>
        <tutorial id="3" posxrelative="right" posyrelative="top" topleftX="10" topleftY="5" bottomrightX="30" bottomrightY="20">
          <text value="t3"/><trigger name="enterzone" valuetext="dinoland"/></tutorial>
        <tutorial id="4" posxrelative="left" posyrelative="middle" topleftX="10" topleftY="100" bottomrightX="30" bottomrightY="140">
          <text value="t4"/><trigger name="unknownname" value="1"/></tutorial>
        <tutorial id="5"><text value="t5"/><trigger name="hplow"/></tutorial>
        <tutorial id="6"><text value="t6"/><trigger name="firstpickup" value="40"/></tutorial>
        <tutorial id="7"><text value="walk_touch" keys="walk_keys" controller="walk_pad"/></tutorial>
        <tutorial id="8"><text value="same_for_all"/></tutorial>
        <tutorial id="140"><text value="t"/><trigger name="firstdeath"/></tutorial>
      </tutorials>)");
    Load();
  }
  // The scene goes first, while the director still runs; shutting down the director before it
  // would leave the scene's end without one.
  void TearDown() override {
    ContentFixture::TearDown();
    engine::Director::getInstance()->shutdown();
  }
};

TEST_F(TutorialsTest, FirstPickupShowsTheFirstUnreadPage) {
  // A walking player: the page stops it on the spot.
  c_Player* player = new c_Player();
  g_Player = player;
  player->Moving = true;
  // No page waits for object 39, so the event neither opens a menu nor stops the player.
  EXPECT_FALSE(game->CheckForTutorial(2, 39, 0, nullptr));
  EXPECT_TRUE(player->Moving);
  EXPECT_TRUE(game->CheckForTutorial(2, 40, 0, nullptr));
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0], std::make_pair(std::string("tutorial"), 1));
  EXPECT_FALSE(player->Moving);
  // The global pointer is cleared before the release, so nothing can reach the player once it is
  // gone.
  g_Player = nullptr;
  player->release();
  // The test sets the read flag itself. Page 1 now drops out and the same event moves on to page
  // 6; with both read, the last call opens nothing.
  record->TutorialRead[1] = 1;
  EXPECT_TRUE(game->CheckForTutorial(2, 40, 0, nullptr));
  EXPECT_EQ(menus.back().second, 6) << "the next unread page of the same trigger";
  record->TutorialRead[6] = 1;
  EXPECT_FALSE(game->CheckForTutorial(2, 40, 0, nullptr));
  EXPECT_EQ(menus.size(), 2u);
}

TEST_F(TutorialsTest, EnoughMaterialWaitsForTheCount) {
  // Page 2 asks for 5 of object 12: 4 is one too few. The second call has enough of 12 but reports
  // a pick-up of 11, so the count alone does not open the page.
  Own(12, 4);
  EXPECT_FALSE(game->CheckForTutorial(3, 12, 0, nullptr));
  Own(12, 5);
  EXPECT_FALSE(game->CheckForTutorial(3, 11, 0, nullptr)) << "another object's pick-up";
  EXPECT_TRUE(game->CheckForTutorial(3, 12, 0, nullptr));
  EXPECT_EQ(menus.back().second, 2);
}

TEST_F(TutorialsTest, TriggersThatNeverFireThroughEvents) {
  EXPECT_FALSE(game->CheckForTutorial(1, 0, 0, nullptr)) << "gamestart";
  EXPECT_EQ(game->GetTutorial(4)->TriggerType, 0) << "an unknown trigger name";
  // Page 4 ended up with trigger type 0 and value 1. An event of type 0 with value 1 matches both,
  // and still must not open it.
  EXPECT_FALSE(game->CheckForTutorial(0, 1, 0, nullptr));
  EXPECT_FALSE(game->CheckForTutorial(8, 0, 0, nullptr)) << "the tutorial id 140 is beyond the read flags";
  EXPECT_EQ(game->GetTutorial(140), nullptr);
  // Without a record there are no read flags to look at, so the call must return false before
  // touching them. The trigger used is one that would otherwise fire.
  g_UserData = nullptr;
  EXPECT_FALSE(game->CheckForTutorial(2, 40, 0, nullptr)) << "no progress record";
  g_UserData = record.get();
  EXPECT_TRUE(menus.empty());
}

TEST_F(TutorialsTest, ZoneAndHealthTriggers) {
  EXPECT_FALSE(game->CheckForTutorial(6, 0, 0, "dinocave1"));
  EXPECT_TRUE(game->CheckForTutorial(6, 0, 0, "dinoland"));
  // The record has a MaxHp of 16: 8 is not yet low, 7 is.
  record->Hp = 8;
  EXPECT_FALSE(game->CheckForTutorial(13, 0, 0, nullptr));
  record->Hp = 7;
  EXPECT_TRUE(game->CheckForTutorial(13, 0, 0, nullptr));
}

TEST_F(TutorialsTest, HighlightsConvertToScreenPixels) {
  const c_TutorialList* right = game->GetTutorial(3);
  ASSERT_TRUE(right->HasHighlight);
  // From the right edge the distance is scaled and taken from the width: 1000 - 2 x 10 = 980 and
  // 1000 - 2 x 30 = 940. X1 is therefore larger than X2 on this side.
  EXPECT_EQ(right->HighlightX1, 980);
  EXPECT_EQ(right->HighlightX2, 940);
  EXPECT_EQ(right->HighlightY1, 10) << "top: scaled";
  EXPECT_EQ(right->HighlightY2, 40);
  const c_TutorialList* left = game->GetTutorial(4);
  EXPECT_EQ(left->HighlightX1, 20);
  EXPECT_EQ(left->HighlightX2, 60);
  // Centred: h = (140 - 100) / 2 = 20; 2 x (100 - 20) + 300 and 2 x (140 - 20) + 300.
  EXPECT_EQ(left->HighlightY1, 460);
  EXPECT_EQ(left->HighlightY2, 540);
  EXPECT_FALSE(game->GetTutorial(1)->HasHighlight);
  // PosY stays 30 at scaling 2, so unlike the highlight corners it is kept as written.
  EXPECT_EQ(game->GetTutorial(1)->PosY, 30);
  EXPECT_TRUE(game->GetTutorial(1)->SlowOutput);
  EXPECT_EQ(game->GetTutorial(1)->Next, 2);
}

// A page that names the controls speaks of what the player has: touch, the keys or a
// controller; a page with one wording keeps it for all three.
TEST_F(TutorialsTest, PagesNameTheControlsThePlayerHas) {
  // The keyboard comes round twice, so the wording must be chosen at each call and not fixed at
  // loading or at first use.
  const struct {
    engine::InputKind input;
    const char *named, *same;
  } cases[] = {
      {engine::InputKind::Keyboard, "walk_keys", "same_for_all"},
      {engine::InputKind::Controller, "walk_pad", "same_for_all"},
      {engine::InputKind::Touch, "walk_touch", "same_for_all"},
      {engine::InputKind::Keyboard, "walk_keys", "same_for_all"},
  };
  for (const auto& c : cases) {
    engine::Device::setInputKindOverride(c.input);
    EXPECT_STREQ(game->GetTutorial(7)->GetText(), c.named) << static_cast<int>(c.input);
    EXPECT_STREQ(game->GetTutorial(8)->GetText(), c.same) << static_cast<int>(c.input);
  }
  // The override is shared by the process, and left in place it would decide the device for later
  // tests.
  engine::Device::resetInputKindOverride();
}

TEST(InputKind, AControllerThenATouchScreenElseTheKeys) {
  // Clears any override first, so that the answer follows from the touch screen and controller
  // settings alone.
  engine::Device::resetInputKindOverride();
  engine::Device::setTouchScreen(false);
  engine::Device::setControllerCount(0);
  EXPECT_EQ(engine::Device::getInputKind(), engine::InputKind::Keyboard) << "a desktop with neither";
  engine::Device::setTouchScreen(true);
  EXPECT_EQ(engine::Device::getInputKind(), engine::InputKind::Touch);
  engine::Device::setControllerCount(1);
  EXPECT_EQ(engine::Device::getInputKind(), engine::InputKind::Controller) << "a plugged-in controller comes first";
  engine::Device::setControllerCount(0);
  engine::Device::setTouchScreen(true);  // leave the machine as the tests found it: touch
}

// Hints are tried in order, and the first one whose trigger is not yet fulfilled is the current
// one. Of the eight written, hint 8 is dropped for its trigger type, which leaves seven.
TEST_F(ContentFixture, HintsFollowTheFirstUnfulfilledTrigger) {
  Write("help.data", R"(<helps>
      <help id="3"><text1 value="a"/><trigger type="Object" value="7"/></help>
      <help id="4"><trigger type="Quest" value="20"/></help>
      <help id="5"><trigger type="Monster" value="2"/></help>
      <help id="6"><trigger type="Condition" value="30"/></help>
      <help id="7"><trigger type="Zone" value="3"/></help>
      <help id="8"><trigger type="Nonsense" value="3"/></help>
      <help id="9"/>
      <help id="10"><trigger type="Object" value="900"/></help>
    </helps>)");
  Load();
  EXPECT_EQ(game->Helps.size(), 7u) << "a hint with an unknown trigger type is left out";
  EXPECT_NE(game->Helps[0]->Text1, nullptr);
  EXPECT_EQ(game->Helps[0]->Text2, nullptr);
  // The steps build on each other, each fulfilling the hint just shown. Owning zero of object 7 is
  // enough, and one discovered square, the last of the 2025 for zone 3, settles the zone. After
  // that 89 comes back: hint 9 without a trigger and hint 10 with object 900 are not offered.
  struct Step {
    std::function<void()> fulfil;
    int current;
  } steps[] = {
      {[] {}, 3},
      {[this] { Own(7, 0); }, 4},
      {[this] { record->CompletedQuest[20] = 1; }, 5},
      {[this] { record->MonsterKilled[2] = 1; }, 6},
      {[this] { record->Condition[30] = 1; }, 7},
      {[this] { record->DiscoveredMap[3 * 2025 + 2024] = 1; }, 89},
  };
  for (const Step& step : steps) {
    step.fulfil();
    EXPECT_EQ(game->getCurrentHelp(), step.current);
  }
}

}  // namespace
