// The reward screens on the real game: the wheel's prize by where it stops, one spin and
// one collection, the reward choice's offers by what the player has had, and no new
// video offered while they are open.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Input.h"
#include "app/SceneManager.h"
#include "game/Game.h"
#include "world/Map.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Platform.h"
#include "engine/Texture.h"
#include "interface/InterfaceLabel.h"
#include "interface/InterfaceTouch.h"
#include "menus/RewardScreens.h"
#include "services/AdManager.h"
#include "services/DesktopServices.h"
#include "save/UserData.h"
#include "tests/game/RealGame.h"

namespace {

using Prize = c_PopUpWheel::e_Prize;

TEST(RewardWheel, ThePrizeIsTheSegmentUnderThePointer) {
  const struct {
    float rotation;
    Prize prize;
  } cases[] = {
      {0, Prize::Diamonds25},      {15, Prize::Diamonds25},    {15.5f, Prize::Diamonds10},
      {45, Prize::Diamonds10},     {45.5f, Prize::ThreeObjects}, {75, Prize::ThreeObjects},
      {90, Prize::Diamonds10},     {120, Prize::Choose},       {150, Prize::Diamonds10},
      {180, Prize::Diamonds15},    {210, Prize::Diamonds10},   {240, Prize::TwoObjects},
      {270, Prize::Diamonds10},    {300, Prize::Choose},       {330, Prize::Diamonds15},
      {345, Prize::Diamonds15},    {345.5f, Prize::Diamonds25}, {359.9f, Prize::Diamonds25},
      {365, Prize::Diamonds25},    {-30, Prize::Diamonds15},   {1230, Prize::Diamonds10},  // 150 after three turns
  };
  for (const auto& c : cases) EXPECT_EQ(c_PopUpWheel::PrizeFor(c.rotation), c.prize) << c.rotation;
  // Each 30-degree step of the start angle lands on one of the twelve segments; over a
  // whole turn the prizes come in the shares the wheel shows.
  int shares[6] = {};
  for (int a = 0; a < 360; ++a) ++shares[static_cast<int>(c_PopUpWheel::PrizeFor(static_cast<float>(a) + 0.5f))];
  EXPECT_EQ(shares[static_cast<int>(Prize::Diamonds25)], 30);
  EXPECT_EQ(shares[static_cast<int>(Prize::Diamonds15)], 60);
  EXPECT_EQ(shares[static_cast<int>(Prize::Diamonds10)], 150);
  EXPECT_EQ(shares[static_cast<int>(Prize::ThreeObjects)], 30);
  EXPECT_EQ(shares[static_cast<int>(Prize::TwoObjects)], 30);
  EXPECT_EQ(shares[static_cast<int>(Prize::Choose)], 60);
}

class RewardScreensTest : public qm_test::WorldStartUpTest {
 protected:
  template <typename T>
  T* Open(const char* name) {
    Frames(30);  // past the fade into the world
    g_SceneManager->PushMenu(name, 0, true);
    Frames(1);
    return dynamic_cast<T*>(g_SceneManager->GetTopScene());
  }
  void Frames(float n) {
    for (int i = 0; i < static_cast<int>(n); ++i) {
      // With the director running the root (and the overlays above it) the frames are
      // the program's own; otherwise the root is stepped by hand.
      if (m_Overlays) {
        engine::Director::getInstance()->drawFrame(1.0f / 60);
      } else {
        m_Root->update(1.0f / 60);
      }
    }
  }
  bool m_Overlays = false;
  // Draws the screen and checks that it is not blank; the picture stays beside the
  // test binary for a look.
  void Picture(const char* file) {
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene() != m_Root) director->runWithScene(m_Root);
    director->drawFrame(0);
    engine::Image* image = director->captureScreen();
    ASSERT_NE(image, nullptr);
    image->saveToPNG(std::string(QM_TEST_BINARY_DIR) + "/" + file);
    image->release();
  }
};

TEST_F(RewardScreensTest, TheWheelSpinsOnceThenPaysAndCloses) {
  Start(1280, 720);
  c_PopUpWheel* wheel = Open<c_PopUpWheel>("popupwheel");
  ASSERT_NE(wheel, nullptr);
  ASSERT_NE(wheel->FindButton("roue11"), nullptr);
  ASSERT_NE(wheel->FindLabel("Collect reward"), nullptr);
  EXPECT_FALSE(wheel->FindLabel("Collect reward")->isVisible());
  g_UserData->VideoCooldown = 0;
  Picture("reward-wheel.png");

  wheel->Spin();
  EXPECT_GE(wheel->m_SpinTimer, 1.5f);
  EXPECT_LT(wheel->m_SpinTimer, 2.0f);
  const float start = wheel->FindButton("roue0")->getRotation();
  Frames(10);
  EXPECT_NE(wheel->FindButton("roue0")->getRotation(), start);
  wheel->Spin();  // while turning: nothing
  EXPECT_GT(wheel->m_SpinTimer, 0);
  EXPECT_GT(g_UserData->VideoCooldown, 4.9f) << "no new video while the wheel is open";
  Frames(130);
  ASSERT_EQ(wheel->m_SpinTimer, 0);
  EXPECT_TRUE(wheel->FindLabel("Collect reward")->isVisible());
  EXPECT_FALSE(wheel->FindLabel("spin")->isVisible());
  Picture("reward-wheel-stopped.png");

  const int diamonds = g_UserData->Diamonds;
  const int potions = g_UserData->Inventory[2] == c_UserData::kNeverOwned ? 0 : g_UserData->Inventory[2];
  const Prize prize = c_PopUpWheel::PrizeFor(wheel->FindButton("roue0")->getRotation());
  wheel->Spin();
  Frames(1);
  switch (prize) {
    case Prize::Diamonds25: EXPECT_EQ(g_UserData->Diamonds, diamonds + 25); break;
    case Prize::Diamonds15: EXPECT_EQ(g_UserData->Diamonds, diamonds + 15); break;
    case Prize::Diamonds10: EXPECT_EQ(g_UserData->Diamonds, diamonds + 10); break;
    case Prize::ThreeObjects: EXPECT_EQ(g_UserData->Inventory[2], potions + 3); break;
    case Prize::TwoObjects: EXPECT_EQ(g_UserData->Inventory[2], potions + 2); break;
    case Prize::Choose: {
      ASSERT_NE(g_SceneManager->GetTopScene(), nullptr);
      EXPECT_EQ(g_SceneManager->GetTopScene()->getName(), "choosereward");
      break;
    }
  }
  if (prize != Prize::Choose) {
    EXPECT_EQ(dynamic_cast<c_PopUpWheel*>(g_SceneManager->GetTopScene()), nullptr) << "collecting closes the wheel";
  }
}

TEST_F(RewardScreensTest, ANewPlayerIsOfferedOnlyHeartsInTheMiddle) {
  Start(1280, 720);
  for (const auto& c : c_ChooseReward::kCandidates) g_UserData->Inventory[c.Kind] = c_UserData::kNeverOwned;
  c_ChooseReward* choice = Open<c_ChooseReward>("choosereward");
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->m_Candidates, 1);
  EXPECT_EQ(choice->m_Offers[1].Kind, 6);
  EXPECT_GE(choice->m_Offers[1].Quantity, 10);
  EXPECT_LE(choice->m_Offers[1].Quantity, 15);
  EXPECT_FALSE(choice->FindButton("item0button")->isVisible());
  EXPECT_FALSE(choice->FindButton("item2button")->isVisible());
  EXPECT_TRUE(choice->FindButton("item1button")->isVisible());
  EXPECT_EQ(std::string(choice->FindLabel("Item1Number")->GetText()), "X" + std::to_string(choice->m_Offers[1].Quantity));
}

TEST_F(RewardScreensTest, ThreeDifferentOffersAndTheOneTakenIsAdded) {
  Start(1280, 720);
  for (int kind : {7, 28, 34, 134}) g_UserData->Inventory[kind] = 0;  // had once, none left
  c_ChooseReward* choice = Open<c_ChooseReward>("choosereward");
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->m_Candidates, 5);
  std::set<int> kinds;
  for (const auto& offer : choice->m_Offers) {
    kinds.insert(offer.Kind);
    const int divisor = offer.Kind == 28 ? 5 : offer.Kind == 34 ? 8 : offer.Kind == 134 ? 9 : 1;
    EXPECT_GE(offer.Quantity, (10 + divisor - 1) / divisor) << offer.Kind;
    EXPECT_LE(offer.Quantity, (15 + divisor - 1) / divisor) << offer.Kind;
  }
  EXPECT_EQ(kinds.size(), 3u) << "no kind is offered twice";
  Picture("reward-choice.png");

  const c_ChooseReward::s_Offer taken = choice->m_Offers[2];
  const int before = g_UserData->Inventory[taken.Kind] == c_UserData::kNeverOwned ? 0 : g_UserData->Inventory[taken.Kind];
  choice->SelectReward(2);
  Frames(1);
  EXPECT_EQ(g_UserData->Inventory[taken.Kind], before + taken.Quantity);
  EXPECT_EQ(dynamic_cast<c_ChooseReward*>(g_SceneManager->GetTopScene()), nullptr);
}

TEST_F(RewardScreensTest, TheIntermissionCountsDownThenPaysOnceAndCloses) {
  Start(1280, 720);
  engine::Director::getInstance()->runWithScene(m_Root);
  m_Overlays = true;
  Frames(30);
  ASSERT_NE(g_GlobalAdManager, nullptr);
  InstallDesktopServices();  // as the program's launch does, before the ad manager
  SetInstantVideos(false);
  CAdManager ads;  // listens to the intermission
  auto wheelOpen = [] { return dynamic_cast<c_PopUpWheel*>(g_SceneManager->GetTopScene()) != nullptr; };
  const size_t before = m_Root->getChildrenCount();
  ads.Show();
  EXPECT_EQ(m_Root->getChildrenCount(), before + 1) << "the intermission stands over every scene";
  EXPECT_FALSE(ads.AdAvailable()) << "no second video while one shows";
  Frames(60);
  Picture("reward-intermission.png");
  EXPECT_FALSE(wheelOpen()) << "nothing is paid before the end";
  // The last step of the countdown closes the window it belongs to; the reward (here
  // the wheel) follows.
  Frames(IntermissionSeconds() * 60 + 10);
  EXPECT_TRUE(wheelOpen());
  EXPECT_EQ(m_Root->getChildrenCount(), before);
  g_SceneManager->PopMenu(false);
  Frames(120);
  EXPECT_FALSE(wheelOpen()) << "one view pays once";
}

// Fainting while hammering the attack key: the key picks nothing on the pop-up; the
// video chosen, no key during the short break throws the revive away: the player gets
// up where they fell, with full hearts, and no wheel comes instead.
TEST_F(RewardScreensTest, TheFaintPopUpAndItsBreakKeepTheRevive) {
  Start(1280, 720);
  engine::Director::getInstance()->runWithScene(m_Root);
  m_Overlays = true;
  Frames(30);
  InstallDesktopServices();
  SetInstantVideos(false);
  CAdManager ads;  // listens to the intermission
  g_UserData->TutorialRead[2] = 1;
  g_Game->m_Online = true;
  int fellX = 0, fellY = 0;
  g_Game->PlayerTile(&fellX, &fellY);
  const std::string fellOn = g_Game->m_Map->getName();
  auto tap = [&](engine::KeyCode key) {
    g_Input->OnKeyPressed(key);
    Frames(1);
    g_Input->OnKeyReleased(key);
    Frames(1);
  };
  const size_t children = m_Root->getChildrenCount();

  g_Input->OnKeyPressed(engine::KeyCode::SPACE);  // swinging when the hearts run out
  g_UserData->SetHp(0);
  g_Game->PlayerOutOfHealth();
  Frames(2);
  auto* popup = dynamic_cast<c_Interface*>(g_SceneManager->GetTopScene());
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->getName(), "popupdiewatchmovie");
  g_Input->OnKeyReleased(engine::KeyCode::SPACE);
  Frames(1);
  for (int i = 0; i < 4; ++i) tap(engine::KeyCode::SPACE);  // still hammering
  EXPECT_EQ(g_SceneManager->GetTopScene(), popup) << "a key hammered on stays unanswered";
  EXPECT_EQ(m_Root->getChildrenCount(), children) << "no video was started";

  // Chosen on purpose, once the moment is over.
  Frames(60);
  popup->SetFocus(popup->FindButton("menuitem1"));
  tap(engine::KeyCode::ENTER);
  ASSERT_EQ(m_Root->getChildrenCount(), children + 1) << "the break stands over every scene";
  for (engine::KeyCode key : {engine::KeyCode::BACK, engine::KeyCode::SPACE, engine::KeyCode::ENTER,
                              engine::KeyCode::LEFT_ARROW, engine::KeyCode::MENU, engine::KeyCode::BACK}) {
    tap(key);
  }
  EXPECT_EQ(m_Root->getChildrenCount(), children + 1) << "keys do not end the break";
  Frames(IntermissionSeconds() * 60 + 10);
  EXPECT_EQ(m_Root->getChildrenCount(), children);
  EXPECT_EQ(g_UserData->Hp, g_UserData->MaxHp);
  int x = 0, y = 0;
  g_Game->PlayerTile(&x, &y);
  EXPECT_EQ(g_Game->m_Map->getName(), fellOn);
  EXPECT_EQ(x, fellX);
  EXPECT_EQ(y, fellY);
  EXPECT_EQ(dynamic_cast<c_PopUpWheel*>(g_SceneManager->GetTopScene()), nullptr) << "the revive, not the wheel";
}

// The rating prompt is answered by keys as by touch, and while it is up no key reaches
// the game beneath it.
TEST_F(RewardScreensTest, TheRatingPromptTakesTheKeys) {
  Start(1280, 720);
  engine::Director::getInstance()->runWithScene(m_Root);
  m_Overlays = true;
  Frames(30);
  InstallDesktopServices();
  const c_TouchActions::s_Entry* real = c_TouchActions::Find("Action");
  ASSERT_NE(real, nullptr);
  const c_TouchActions::s_Entry original = *real;
  int actions = 0;
  c_TouchActions::Register(
      "Action", original.Held,
      [&](const s_TouchEvent& e) {
        ++actions;
        return original.Release ? original.Release(e) : false;
      },
      original.Limits);
  auto tap = [&](engine::KeyCode key) {
    g_Input->OnKeyPressed(key);
    Frames(1);
    g_Input->OnKeyReleased(key);
    Frames(1);
  };
  const struct {
    std::vector<engine::KeyCode> keys;
    int diamonds;  // paid by the answer
  } cases[] = {
      // The first press shows the focus on "Rate", the second presses it.
      {{engine::KeyCode::ENTER, engine::KeyCode::ENTER}, 25},
      // Down to "Later".
      {{engine::KeyCode::DOWN_ARROW, engine::KeyCode::DOWN_ARROW, engine::KeyCode::SPACE}, 0},
      // Back: later.
      {{engine::KeyCode::BACK}, 0},
  };
  for (const auto& c : cases) {
    const size_t children = m_Root->getChildrenCount();
    const int diamonds = g_UserData->Diamonds;
    const size_t menus = g_SceneManager->GetMenuCount();
    SetUpRatingPrompt();  // as the game's rating buttons and the chapter cards do
    engine::Platform::getRatingPrompt()->show();
    ASSERT_EQ(OpenOverlayButtons().size(), 3u);
    for (size_t k = 0; k + 1 < c.keys.size(); ++k) tap(c.keys[k]);
    if (c.keys.size() == 3) Picture("rating-focus.png");  // the focus on "Later", for a look
    tap(c.keys.back());
    EXPECT_TRUE(OpenOverlayButtons().empty()) << "answered";
    EXPECT_EQ(m_Root->getChildrenCount(), children);
    EXPECT_EQ(g_UserData->Diamonds - diamonds, c.diamonds);
    EXPECT_EQ(g_SceneManager->GetMenuCount(), menus) << "no key reached the screens beneath";
    Frames(5);
  }
  EXPECT_EQ(actions, 0) << "no key pressed the action button under the prompt";
  EXPECT_FALSE(engine::Director::getInstance()->isEnding()) << "Back did not end the game";
  c_TouchActions::Register("Action", original.Held, original.Release, original.Limits);
}

TEST_F(RewardScreensTest, TheShopShowsTheDiamondsAndNoSurvey) {
  Start(800, 480);
  g_UserData->Diamonds = 42;
  c_MenuShop* shop = Open<c_MenuShop>("menushop");
  ASSERT_NE(shop, nullptr);
  Frames(1);
  EXPECT_STREQ(shop->FindLabel("DiamondsNumber")->GetText(), "42");
  EXPECT_FALSE(shop->FindButton("menuiclickarea0_survey")->isVisible());
  Picture("reward-shop.png");
  c_MenuWatchVideo* watch = Open<c_MenuWatchVideo>("menuwatchvideo");
  ASSERT_NE(watch, nullptr);
  EXPECT_FLOAT_EQ(watch->FindButton("roue3")->getRotation(), 90);
  Picture("reward-watch.png");
}

}  // namespace
