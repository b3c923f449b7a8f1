/*
 * Checks the start-up of the game, first through the small calculations it rests on and then as a
 * whole. The screen metrics, frame pacing, connectivity poll, loading bar and atlas choice are
 * tested with plain numbers and no running game. The StartUpTest cases then build the root object
 * headless and call its update by hand, one call a frame, so that a loading step can be tied to a
 * known frame. A test sets the resource root, and writes any saved record, before it calls Start.
 * Global pointers show what exists at each point.
 */
#include "app/Quillmoor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Input.h"
#include "app/IntroScreen.h"
#include "app/SceneManager.h"
#include "app/Sprite.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "interface/InterfaceLabel.h"
#include "menus/Menu.h"
#include "save/UserData.h"
#include "tests/app/AppTestSupport.h"

namespace {

TEST(DisplayMetricsTest, ScalingAndTileSizeAtTheBounds) {
  const struct {
    float width, height;
    int scaling, tileSize;
  } cases[] = {
      {3648, 2112, 2, 96},  // exactly at the bounds: not above them
      {3649, 1000, 4, 64},  {2000, 2113, 4, 64},  {3840, 2160, 4, 64},
      {1824, 1248, 1, 96},  {1825, 1000, 2, 64},  {1000, 1249, 2, 64},
      {1280, 720, 1, 96},   // 1280 / 96 = 13 columns, 720 / 96 = 7 rows
      {1056, 672, 1, 96},   {1055, 672, 1, 64},   {1056, 671, 1, 64},
      {2112, 1344, 2, 96},  {2111, 1344, 2, 64},  {800, 480, 1, 64},
  };
  for (const auto& c : cases) {
    // The cases fit one rule. Scaling goes to 4 once the width passes 3648 or the height passes
    // 2112, and to 2 past 1824 or 1248; either side is enough. A tile is 96 when at least 11
    // columns and 7 rows of 96 times the scaling fit: 2112 x 1344 at scaling 2 gives 2112 / 192 =
    // 11 and 1344 / 192 = 7, while 2111 falls short and gets 64.
    const s_DisplayMetrics metrics = ComputeDisplayMetrics(c.width, c.height);
    EXPECT_EQ(metrics.scaling, c.scaling) << c.width << " x " << c.height;
    EXPECT_EQ(metrics.tileSize, c.tileSize) << c.width << " x " << c.height;
  }
}

TEST(FramePacingTest, SingleFramesPassedOn) {
  const struct {
    float dt;
    float passed;
    int counted;
  } cases[] = {{0.6f, 0.05f, 0}, {0.5f, 0.05f, 0}, {0.0f, 1.0f / 60, 1},
               {0.02f, 0.02f, 1}, {0.07f, 0.05f, 1}, {0.05f, 0.05f, 1}};
  for (const auto& c : cases) {
    s_FramePacing pacing;
    double interval = 0;
    // A step is capped at 0.05 s and a zero one becomes 1/60 s. Frames of half a second or more
    // are passed on capped but left out of the count. The interval stays 0 as long as no new frame
    // rate is asked for.
    EXPECT_FLOAT_EQ(pacing.Step(c.dt, &interval), c.passed) << c.dt;
    EXPECT_EQ(pacing.Counted, c.counted) << c.dt;
    EXPECT_EQ(interval, 0) << c.dt;
  }
}

TEST(FramePacingTest, SlowDevicesStepDownAndNeverBackUp) {
  s_FramePacing pacing;
  double interval = 0;
  for (int i = 0; i < 600; ++i) pacing.Step(0.03f, &interval);
  EXPECT_EQ(interval, 0) << "600 counted frames are not enough";
  // The 601st call judges the 600 frames counted: 0.03 s each is about 33 a second, so the target
  // drops from 60 to 30, and this call already returns the new 1/30 s.
  EXPECT_FLOAT_EQ(pacing.Step(0.03f, &interval), 1.0f / 30);
  EXPECT_DOUBLE_EQ(interval, 1.0 / 30);
  EXPECT_EQ(pacing.TargetRate, 30);
  EXPECT_EQ(pacing.Counted, 0);

  interval = 0;
  // At a target of 30 the average is taken over 300 frames. Frames of 0.045 s are about 22 a
  // second, which lowers the target to 20.
  for (int i = 0; i < 300; ++i) pacing.Step(0.045f, &interval);
  EXPECT_EQ(interval, 0);
  EXPECT_FLOAT_EQ(pacing.Step(0.045f, &interval), 0.05f);
  EXPECT_DOUBLE_EQ(interval, 0.05);
  EXPECT_EQ(pacing.TargetRate, 20);

  interval = 0;
  for (int i = 0; i < 3000; ++i) pacing.Step(0.005f, &interval);
  EXPECT_EQ(interval, 0);
  EXPECT_EQ(pacing.TargetRate, 20);
}

TEST(FramePacingTest, FastDevicesKeepSixtyAndRestartTheirAverage) {
  s_FramePacing pacing;
  double interval = 0;
  for (int i = 0; i < 601; ++i) pacing.Step(0.016f, &interval);
  EXPECT_EQ(pacing.Counted, 0);  // cleared after 600 counted frames
  EXPECT_EQ(pacing.TargetRate, 60);
  // Hitches of more than half a second do not count towards the average.
  for (int i = 0; i < 700; ++i) pacing.Step(0.7f, &interval);
  EXPECT_EQ(pacing.TargetRate, 60);
  EXPECT_EQ(interval, 0);
}

TEST(ConnectivityPollTest, FirstFrameThenEveryThreeHundred) {
  s_ConnectivityPoll poll;
  std::vector<int> polled;
  for (int frame = 0; frame < 901; ++frame) {
    if (poll.Tick()) polled.push_back(frame);
  }
  EXPECT_EQ(polled, (std::vector<int>{0, 300, 600, 900}));
}

TEST(LoadingBarTest, TheBarGrowsFromAFixedLeftEdge) {
  // A 1280-pixel-wide screen: the frame's 400-pixel opening (x scaling) is centred at 640.
  const struct {
    float fraction;
    int scaling;
    float scaleX, x, endX;
  } cases[] = {
      {0.1f, 1, 40, 460, 487},       // opening from 440: a 40-pixel bar centred at 460, the cap past its end
      {0.5f, 1, 200, 540, 647},
      {1.0f, 1, 400, 640, 847},      // the whole opening, 440 to 840
      {0.1f, 2, 80, 280, 334},       // opening from 240
      {1.0f, 2, 800, 640, 1054},
      {1.0f, 4, 1600, 640, 1468},    // opening from -160 (wider than the screen)
  };
  for (const auto& c : cases) {
    // The bar's width is 400 x fraction x scaling, and its centre lies half that width right of
    // the opening's left edge, 640 - 200 x scaling. The cap sits 7 x scaling past the bar's end.
    // For 0.1 at scaling 2: width 80, left edge 240, centre 280, cap 240 + 80 + 14 = 334.
    const s_LoadingBarGeometry g = LoadingBarGeometry(c.fraction, 1280, c.scaling);
    EXPECT_FLOAT_EQ(g.barScaleX, c.scaleX) << c.fraction << " at " << c.scaling;
    EXPECT_FLOAT_EQ(g.barX, c.x) << c.fraction << " at " << c.scaling;
    EXPECT_FLOAT_EQ(g.endX, c.endX) << c.fraction << " at " << c.scaling;
  }
}

TEST(LoadingStepsTest, CharacterAtlasesFollowThePlayersSex) {
  using List = std::vector<std::string>;
  auto atlases = [](int step, int sexe) {
    List names;
    for (const char* name : LoadingStepAtlases(step, sexe)) names.push_back(name);
    return names;
  };
  const struct {
    int step;
    List boy, girl;
  } cases[] = {{6, {"res/boy_marche.plist"}, {"res/girl_marche.plist"}},
               {7, {"res/boy_attack.plist"}, {"res/girl_attack.plist"}},
               {8, {"res/boy_obtient.plist"}, {"res/girl_obtient.plist"}},
               {9, {"res/boy_grapin.plist"}, {"res/girl_grapin.plist"}}};
  for (const auto& c : cases) {
    EXPECT_EQ(atlases(c.step, 2), c.boy) << c.step;
    EXPECT_EQ(atlases(c.step, 1), c.girl) << c.step;
    // A sex other than 1 or 2 gives no atlas at all, not a default one.
    EXPECT_EQ(atlases(c.step, 0), List{}) << c.step;
    EXPECT_EQ(atlases(c.step, 3), List{}) << c.step;
    EXPECT_EQ(atlases(c.step, -1), List{}) << c.step;
  }
  EXPECT_EQ(atlases(0, 0), (List{"res/main_gameplay0.plist", "res/main_gameplay1.plist", "res/main_gameplay2.plist"}));
  EXPECT_EQ(atlases(4, 2), List{"res/items.plist"});
  EXPECT_EQ(atlases(5, 2), List{});
  EXPECT_EQ(atlases(10, 2), List{});
}

// The whole start-up, headless, with a fresh save directory.
class StartUpTest : public apptest::HeadlessTest {
 protected:
  // The resource root and the log sink are process-wide, so the old ones are kept here and put
  // back in TearDown. The new sink keeps only the connectivity lines.
  void SetUp() override {
    HeadlessTest::SetUp();
    m_SaveDir = std::filesystem::path(QM_TEST_BINARY_DIR) / "startup-save" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(m_SaveDir);
    std::filesystem::create_directories(m_SaveDir);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    m_OldRoot = files->getResourceRoot();
    files->setWritablePath(m_SaveDir.string());
    m_OldSink = engine::setLogSink([this](engine::LogLevel, const std::string& line) {
      if (line.find("is connected:") != std::string::npos) m_Told.push_back(line);
    });
    engine::Connectivity::setProvider(&m_Network);
  }
  // The sink captures this fixture and the provider is one of its members, so both are taken out
  // before the fixture is destroyed. The root is released first, while they are still in place.
  void TearDown() override {
    if (m_Root) m_Root->release();
    engine::Connectivity::setProvider(nullptr);
    engine::setLogSink(m_OldSink);
    engine::FileUtils::getInstance()->setResourceRoot(m_OldRoot);
    HeadlessTest::TearDown();
  }
  // A fresh record of that sex in the save folder, for the start to read.
  static bool SaveARecordOfSex(int sex) {
    std::unique_ptr<c_UserData> saved(new c_UserData());
    saved->Init();
    saved->Sexe = sex;
    return saved->SaveUserData();
  }
  Quillmoor* Start() {
    m_Root = Quillmoor::create();
    // The fixture holds a reference of its own, so the root outlives a clearing of the autorelease
    // pool. TearDown gives it back, unless a test has done so and set m_Root to null.
    if (m_Root) m_Root->retain();
    return m_Root;
  }

  std::filesystem::path m_SaveDir;
  std::string m_OldRoot;
  engine::LogSink m_OldSink;
  Quillmoor* m_Root = nullptr;
  // Counts the connectivity polls and answers as told.
  struct s_Network : engine::ConnectivityProvider {
    bool isConnectedToInternet() override {
      ++Polls;
      return Online;
    }
    int Polls = 0;
    bool Online = true;
  } m_Network;
  int& m_Polls = m_Network.Polls;
  std::vector<std::string> m_Told;  // the log's connectivity lines
};

TEST_F(StartUpTest, TenLoadingFramesThenTheIntroScreen) {
  engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);
  Quillmoor* root = Start();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(g_Quillmoor, root);
  EXPECT_EQ(g_GlobalScaling, 1);
  EXPECT_EQ(g_TileSize, 96);
  EXPECT_NE(root->GetLoadingBar()->getSpriteFrame(), nullptr);  // "loading" from res/main0
  EXPECT_FLOAT_EQ(root->GetLoadingBar()->getScaleX(), 40);
  EXPECT_STREQ(root->GetLoadingText()->getName().c_str(), "loadingbar");

  for (int frame = 0; frame < 10; ++frame) {
    EXPECT_EQ(root->GetLoadingStep(), frame);
    // The sixth update, at step 5, creates the scene manager, so it is first seen when frame is 6.
    EXPECT_EQ(g_SceneManager != nullptr, frame > 5) << frame;
    root->update(1.0f / 60);
    if (frame <= 8) {
      // On screen: the bar fills the frame's opening (440 to 840) from its left edge,
      // one tenth more each frame, and the cap sits at the bar's right end.
      const engine::Rect bar = root->GetLoadingBar()->getBoundingBox();
      const engine::Rect cap = root->GetLoadingBarEnd()->getBoundingBox();
      const engine::Rect frameBox = root->GetLoadingFrame()->getBoundingBox();
      // Update 0 takes the bar from one tenth to two, hence frame + 2: the right end is 520 after
      // frame 0 and 840 after frame 8. The tenth update is left out, as the bar is already full.
      const float right = 440.0f + 40.0f * static_cast<float>(frame + 2);
      EXPECT_FLOAT_EQ(frameBox.getMinX() + 3, 440) << "the opening's left edge";
      EXPECT_FLOAT_EQ(bar.getMinX(), 440) << frame;
      EXPECT_FLOAT_EQ(bar.getMaxX(), right) << frame;
      EXPECT_FLOAT_EQ(cap.getMinX(), right) << frame;
      if (frame == 8) {
        EXPECT_FLOAT_EQ(bar.getMaxX(), frameBox.getMaxX() - 3) << "full at the last step";
      }
    }
    EXPECT_EQ(root->GetLoadingBarEnd()->isVisible(), frame < 8) << frame;
  }
  EXPECT_EQ(root->GetLoadingStep(), -1);
  EXPECT_FALSE(root->GetLoadingBar()->isVisible());
  EXPECT_FALSE(root->GetLoadingFrame()->isVisible());
  EXPECT_FALSE(root->GetLoadingText()->isVisible());
  EXPECT_EQ(m_Polls, 0) << "no connectivity poll while loading";
  ASSERT_NE(g_SceneManager, nullptr);
  ASSERT_NE(g_UserData, nullptr);
  ASSERT_NE(g_Input, nullptr);
  EXPECT_EQ(g_SceneManager->getParent(), root);
  EXPECT_EQ(g_SceneManager->Find("introscreen"), root->GetIntroScreen());

  root->update(1.0f / 60);
  EXPECT_EQ(m_Polls, 1);
  EXPECT_EQ(g_SceneManager->GetCurrentBaseScene(), root->GetIntroScreen());
  // The first poll came on the first update after loading. The next 299 updates stay quiet and the
  // 300th polls again.
  for (int frame = 0; frame < 299; ++frame) root->update(1.0f / 60);
  EXPECT_EQ(m_Polls, 1);
  root->update(1.0f / 60);
  EXPECT_EQ(m_Polls, 2);
  // The log tells the state once, and again only when it changes.
  EXPECT_EQ(m_Told, std::vector<std::string>({"is connected: 1"}));
  m_Network.Online = false;
  for (int frame = 0; frame < 600; ++frame) root->update(1.0f / 60);
  // 600 more updates bring two polls, both answered offline, but only the change is logged.
  EXPECT_EQ(m_Polls, 4);
  EXPECT_EQ(m_Told, std::vector<std::string>({"is connected: 1", "is connected: 0"}));
  EXPECT_FALSE(g_SceneManager->IsFading());
  EXPECT_TRUE(root->GetIntroScreen()->isVisible());

  // m_Root is set to null so that TearDown does not release the root again. Clearing the pool then
  // drops references still waiting there, and only after that must the globals be null.
  root->release();
  m_Root = nullptr;
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(g_Quillmoor, nullptr);
  EXPECT_EQ(g_SceneManager, nullptr);
  EXPECT_EQ(g_UserData, nullptr);
  EXPECT_EQ(g_Input, nullptr);
}

TEST_F(StartUpTest, TheSavedSexPicksTheCharacterAtlases) {
  engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);
  ASSERT_TRUE(SaveARecordOfSex(2));
  Quillmoor* root = Start();
  ASSERT_NE(root, nullptr);
  for (int frame = 0; frame < 10; ++frame) root->update(1.0f / 60);
  ASSERT_NE(g_UserData, nullptr);
  EXPECT_EQ(g_UserData->Sexe, 2);
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  for (const char* atlas : {"res/boy_marche.plist", "res/boy_attack.plist", "res/boy_obtient.plist", "res/boy_grapin.plist"}) {
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(atlas)) << atlas;
  }
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("res/girl_marche.plist"));
}

// The loading steps read every atlas, but a page is decoded only when something draws
// it, or once the title has stood a second: then the world's pages, one a frame (the
// people's page waits for the first map with someone on it).
TEST_F(StartUpTest, TheTitleDecodesTheWorldsPagesOnceItHasStoodASecond) {
  engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);
  ASSERT_TRUE(SaveARecordOfSex(2));
  Quillmoor* root = Start();
  ASSERT_NE(root, nullptr);
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  const std::vector<const char*> world = {"res/main_gameplay0.plist", "res/main_gameplay1.plist",
                                          "res/main_gameplay2.plist", "res/candle.plist",
                                          "res/tiles.plist",          "res/items.plist",
                                          "res/boy_marche.plist",     "res/boy_attack.plist",
                                          "res/boy_obtient.plist",    "res/boy_grapin.plist"};
  // Also false for an atlas without a texture. The same atlases are checked as waiting right after
  // the loading, so a false later on does not come from one that was never loaded.
  const auto waiting = [cache](const char* atlas) {
    engine::Texture2D* texture = cache->getAtlasTexture(atlas);
    return texture && texture->isWaitingToDecode();
  };
  for (int frame = 0; frame < 10; ++frame) root->update(1.0f / 60);
  for (const char* atlas : world) EXPECT_TRUE(waiting(atlas)) << atlas << " after the loading";
  // The studio card, tapped away, and the title's first second.
  for (int frame = 0; frame < 60 && !g_SceneManager->Find("intro"); ++frame) root->update(1.0f / 60);
  c_Scene* card = g_SceneManager->Find("intro");
  ASSERT_NE(card, nullptr);
  static_cast<c_Menu*>(card)->SkipIntro();  // as a tap on the card does
  // At most three of these frames belong to the title, so with the 50 below it has stood 53 frames
  // at most, about 0.88 s, and the listed pages must still be waiting.
  for (int frame = 0; frame < 3; ++frame) root->update(1.0f / 60);
  ASSERT_NE(g_SceneManager->Find("mainmenu"), nullptr);
  for (int frame = 0; frame < 50; ++frame) root->update(1.0f / 60);
  for (const char* atlas : world) EXPECT_TRUE(waiting(atlas)) << atlas << " within the title's first second";
  // The title has now stood for at least 80 frames. With 60 for the first second, 20 or more are
  // left for ten pages at one a frame.
  for (int frame = 0; frame < 30; ++frame) root->update(1.0f / 60);
  for (const char* atlas : world) EXPECT_FALSE(waiting(atlas)) << atlas << " after the title's first second";
  EXPECT_TRUE(waiting("res/npc.plist"));
  EXPECT_TRUE(waiting("res/main1.plist")) << "nothing has drawn the title's own page in this test";
}

TEST_F(StartUpTest, MissingAtlasesDoNotStopTheLoading) {
  const std::filesystem::path empty = m_SaveDir / "no-data";
  std::filesystem::create_directories(empty);
  engine::FileUtils::getInstance()->setResourceRoot(empty.string());
  Quillmoor* root = Start();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetLoadingBar()->getSpriteFrame(), nullptr);  // nothing drawn
  // Forty updates leave room well beyond the ten loading steps, so a step waiting for its missing
  // atlas would leave GetLoadingStep at another value than -1.
  for (int frame = 0; frame < 40; ++frame) root->update(1.0f / 60);
  EXPECT_EQ(root->GetLoadingStep(), -1);
  ASSERT_NE(g_SceneManager, nullptr);
  EXPECT_EQ(g_SceneManager->GetCurrentBaseScene(), root->GetIntroScreen());
}

TEST_F(StartUpTest, TheBackgroundStopsTheFrameLoopEvenBeforeTheSoundExists) {
  engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);
  // No update follows Start, so none of the loading steps has run when the game is sent to the
  // background.
  ASSERT_NE(Start(), nullptr);
  Quillmoor::EnterBackground();
  EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
  Quillmoor::EnterForeground();
  EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
}

}  // namespace
