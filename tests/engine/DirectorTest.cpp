// The director: the frame loop's scheduled updates, background pauses, repeated set-up,
// screenshots, coordinates and which addresses may be opened.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A node whose update runs a test's function and counts its calls.
class Probe : public Node {
 public:
  // The reference from new goes to the autorelease pool, so a test that uses the node after a
  // frame must retain it and release it at the end.
  static Probe* create() {
    auto* p = new Probe();
    p->init();
    p->autorelease();
    return p;
  }
  // The count and the time are stored before the callback, because the callback may give up the
  // last reference to this node.
  void update(float dt) override {
    ++calls;
    lastDt = dt;
    if (onUpdate) onUpdate();
  }
  int calls = 0;
  float lastDt = 0;
  std::function<void()> onUpdate;
};

// The director is a single shared instance, so every test here starts it with its own headless 40
// by 30 screen and shuts it down afterwards; the sizes and pixel positions in the tests rest on
// those numbers.
class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Director::getInstance()->initWindow("test", 40, 30, true)); }
  void TearDown() override { Director::getInstance()->shutdown(); }
  Director* director() { return Director::getInstance(); }
};

TEST_F(DirectorTest, ScheduledNodesUpdateOncePerFrameWithTheFrameTime) {
  Probe* a = Probe::create();
  a->retain();  // past the frame's pool drain
  a->scheduleUpdate();
  a->scheduleUpdate();  // twice is still once
  director()->drawFrame(0.25f);
  EXPECT_EQ(a->calls, 1);
  EXPECT_FLOAT_EQ(a->lastDt, 0.25f);
  a->unscheduleUpdate();
  // The count stays at 1 through this second frame, which shows that one unscheduleUpdate undoes
  // both scheduleUpdate calls.
  director()->drawFrame(0.25f);
  EXPECT_EQ(a->calls, 1);
  a->release();
}

// Changes the update list while it is being walked, in three ways: an entry still to come is
// removed, another loses its owner's reference, and a new one is added. In the first frame only
// the first node may run; in the second, the first and the late one.
TEST_F(DirectorTest, NodesUnscheduledOrDestroyedDuringTheLoopAreSkippedSafely) {
  Probe* first = Probe::create();
  Probe* second = Probe::create();
  Probe* third = Probe::create();
  Probe* late = Probe::create();
  for (Probe* p : {first, second, third, late}) p->retain();
  first->scheduleUpdate();
  second->scheduleUpdate();
  third->scheduleUpdate();
  // The first one's update unschedules the second and destroys the third, and asks for
  // a new node to be updated from the next frame on.
  first->onUpdate = [&] {
    // The lambda captures by reference, so it sees the test set second to null before the next
    // frame. Without this early return the second run would call release through the null third.
    if (!second) return;
    second->unscheduleUpdate();
    third->release();
    third = nullptr;
    late->scheduleUpdate();
  };
  // A separate counter, since the variable second is cleared before the last check.
  int secondCalls = 0;
  second->onUpdate = [&] { ++secondCalls; };
  director()->drawFrame(0.016f);
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(late->calls, 0);
  // Keeps the address for the final release, as second itself is about to become the signal that
  // stops the callback.
  Probe* secondNode = second;
  second = nullptr;
  director()->drawFrame(0.016f);
  EXPECT_EQ(first->calls, 2);
  EXPECT_EQ(late->calls, 1);
  EXPECT_EQ(secondCalls, 0);
  for (Probe* p : {first, secondNode, late}) p->release();
}

// The node that is running gives up the test's reference; the pool's own reference goes with the
// frame's drain. By the second frame the node is gone, so the director must not reach it through
// its list. The node scheduled behind it has to run in both frames, which shows that the walk
// neither breaks off nor skips an entry.
TEST_F(DirectorTest, ANodeDestroyingItselfInItsUpdateIsSafe) {
  Probe* self = Probe::create();
  Probe* after = Probe::create();
  self->retain();
  after->retain();
  self->scheduleUpdate();
  after->scheduleUpdate();
  self->onUpdate = [self] { self->release(); };
  director()->drawFrame(0.016f);
  EXPECT_EQ(after->calls, 1);
  director()->drawFrame(0.016f);
  EXPECT_EQ(after->calls, 2);
  after->release();
}

// Calls go from 0 to 1 after the restart, so a frame asked for while stopped is dropped and not
// made up for later.
TEST_F(DirectorTest, StoppedAnimationRunsNoFramesUntilStartedAgain) {
  Probe* p = Probe::create();
  p->retain();
  p->scheduleUpdate();
  director()->stopAnimation();
  EXPECT_FALSE(director()->isAnimating());
  director()->drawFrame(0.016f);
  EXPECT_EQ(p->calls, 0);
  director()->startAnimation();
  director()->drawFrame(0.016f);
  EXPECT_EQ(p->calls, 1);
  p->release();
}

TEST_F(DirectorTest, FixedDeltaTimeAndFrameIntervals) {
  director()->setFixedDeltaTime(0.05f);
  EXPECT_FLOAT_EQ(director()->computeDeltaTime(), 0.05f);
  // Zero switches back to measured time. The fixed step taken before must not count as an earlier
  // frame, or the next call would return the tiny real gap instead of one interval, 1/30 s.
  director()->setFixedDeltaTime(0);
  director()->setAnimationInterval(1.0 / 30);
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30);
  float first = director()->computeDeltaTime();  // no earlier frame: one interval
  EXPECT_NEAR(first, 1.0 / 30, 1e-6);
  // Two calls in a row lie almost no time apart, so the test asks only that the measured time is
  // not negative.
  EXPECT_GE(director()->computeDeltaTime(), 0.0f);
}

// Covers a shutdown with nothing left to shut down, calls without a renderer, and a second
// initWindow without a shutdown between, where the later size, 24 by 12, must win. A width of zero
// is refused.
TEST_F(DirectorTest, RepeatedSetUpAndShutdownAreSafe) {
  director()->shutdown();
  director()->shutdown();
  EXPECT_EQ(director()->getRenderer(), nullptr);
  EXPECT_EQ(Texture2D::createWithImage(Image::create(2, 2)), nullptr);  // no renderer, no texture
  EXPECT_EQ(director()->captureScreen(), nullptr);
  director()->drawFrame(0.016f);  // nothing to draw into: no crash
  ASSERT_TRUE(director()->initWindow("again", 20, 10, true));
  ASSERT_TRUE(director()->initWindow("and again", 24, 12, true));
  EXPECT_EQ(director()->getVisibleSize(), Size(24, 12));
  EXPECT_FALSE(director()->initWindow("bad", 0, 12, true));
}

TEST_F(DirectorTest, HeadlessScreenshotRoundTripsThroughPng) {
  Scene* scene = Scene::create();
  EXPECT_EQ(scene->getContentSize(), Size(40, 30));
  // The layer is 20 wide on a screen of 40 and as high as the screen, so x = 5 falls on it and x =
  // 30 on the black background, whichever way up the rows are stored.
  scene->addChild(LayerColor::create(Color4B(200, 100, 50, 255), 20, 30));
  director()->runWithScene(scene);
  director()->drawFrame(0.016f);
  Image* shot = director()->captureScreen();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->getWidth(), 40);
  EXPECT_EQ(shot->getPixel(5, 5), Color4B(200, 100, 50, 255));
  EXPECT_EQ(shot->getPixel(30, 5), Color4B(0, 0, 0, 255));
  fs::path file = fs::path(QM_TEST_BINARY_DIR) / "render_fixtures" / "screenshot.png";
  fs::create_directories(file.parent_path());
  ASSERT_TRUE(shot->saveToPNG(file.string()));
  Image* back = Image::createWithFile(file.string());
  ASSERT_NE(back, nullptr);
  // PNG loses nothing, so every byte must come back unchanged.
  EXPECT_EQ(back->getData(), shot->getData());
  // The caller owns the captured image and has to release it.
  shot->release();
  EXPECT_FALSE(Image::create(2, 2)->saveToPNG("/nonexistent-folder/x.png"));
}

// Window y runs down and screen y runs up, so y becomes 30 - y: the window's top, 0, maps to 30
// and its bottom, 30, to 0. Without a window the scale is 1.
TEST_F(DirectorTest, WindowPositionsMapToScreenCoordinatesFromTheBottom) {
  EXPECT_EQ(sdl::getWindow(), nullptr);  // headless
  EXPECT_EQ(sdl::windowToScreen(0, 0), Vec2(0, 30));
  EXPECT_EQ(sdl::windowToScreen(10, 30), Vec2(10, 0));
}

TEST(DirectorWindowTest, WindowModeDrawsAndCapturesAtTheLogicalSize) {
  // SDL's dummy video driver gives a window without a display.
  Director* director = Director::getInstance();
  // Skipped and not failed where SDL cannot open a window, as that depends on the machine.
  if (!director->initWindow("window", 40, 30, false)) GTEST_SKIP() << "no video driver for a window here";
  SDL_Window* window = sdl::getWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
  EXPECT_EQ(sdl::windowToScreen(0, 0), Vec2(0, 30));
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(0, 200, 0, 255), 10, 30));
  director->runWithScene(scene);
  director->drawFrame(0.016f);
  Image* shot = director->captureScreen();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->getWidth(), 40);
  EXPECT_EQ(shot->getHeight(), 30);
  // The layer covers columns 0 to 9 of 40, so x = 2 shows it and x = 20 the background.
  EXPECT_EQ(shot->getPixel(2, 2), Color4B(0, 200, 0, 255));
  EXPECT_EQ(shot->getPixel(20, 2), Color4B(0, 0, 0, 255));
  shot->release();

  // A window twice as large shows the same logical screen, scaled.
  SDL_SetWindowSize(window, 80, 60);
  SDL_PumpEvents();
  // The window is now twice the logical size, so (40, 30) is halved to (20, 15), and 15 from the
  // top of a 30-high screen is also 15 from the bottom.
  Vec2 middle = sdl::windowToScreen(40, 30);
  EXPECT_NEAR(middle.x, 20, 0.5);
  EXPECT_NEAR(middle.y, 15, 0.5);
  EXPECT_EQ(director->getVisibleSize(), Size(40, 30));
  director->shutdown();
  EXPECT_EQ(sdl::getWindow(), nullptr);
}

// A window whose picture does not change is not drawn again: only a change, a new
// texture or a request (the window uncovered) draws it. Off screen every frame draws.
TEST(DirectorWindowTest, AnUnchangedScreenIsNotDrawnAgain) {
  Director* director = Director::getInstance();
  if (!director->initWindow("window", 40, 30, false)) GTEST_SKIP() << "no video driver for a window here";
  Scene* scene = Scene::create();
  LayerColor* band = LayerColor::create(Color4B(0, 200, 0, 255), 10, 30);
  scene->addChild(band);
  director->runWithScene(scene);
  // Draws one frame and tells whether it was presented, checking that answer against the
  // renderer's growing count of quads. The renderer is asked for anew on every call, so the helper
  // still works after the shutdown and new set-up below.
  auto drawn = [&] {
    const uint64_t before = director->getRenderer()->getStats().quadsDrawn;
    director->drawFrame(0.016f);
    EXPECT_EQ(director->getRenderer()->getStats().quadsDrawn > before, director->wasLastFramePresented());
    return director->wasLastFramePresented();
  };
  EXPECT_TRUE(drawn()) << "the first frame";
  EXPECT_FALSE(drawn()) << "nothing moved";
  EXPECT_FALSE(drawn()) << "still nothing moved";
  band->setPosition(1, 0);
  EXPECT_TRUE(drawn()) << "the band moved";
  EXPECT_FALSE(drawn()) << "the band stays";
  band->setColor(Color3B(0, 100, 0));
  EXPECT_TRUE(drawn()) << "the band's colour changed";
  // Something far off the screen moves: nothing on it changes.
  LayerColor* away = LayerColor::create(Color4B(200, 0, 0, 255), 5, 5);
  away->setPosition(100, 10);
  scene->addChild(away);
  EXPECT_FALSE(drawn()) << "a layer off the screen came";
  away->setPosition(120, 12);
  EXPECT_FALSE(drawn()) << "a layer off the screen moved";
  // The layer is 5 wide, so at x = 38 its first two columns lie on the 40-wide screen.
  away->setPosition(38, 12);
  EXPECT_TRUE(drawn()) << "the layer came onto the screen";
  // Nothing of the layer is visible at the new place, yet the frame must be drawn to clear the two
  // columns it leaves.
  away->setPosition(200, 12);
  EXPECT_TRUE(drawn()) << "the layer left the screen";
  director->requestRedraw();
  EXPECT_TRUE(drawn()) << "a redraw was asked for";
  Texture2D* texture = Texture2D::createWithImage(Image::create(2, 2));
  ASSERT_NE(texture, nullptr);
  // Held past the pool drain; otherwise the texture would go by itself after the first frame and
  // spoil the unchanged frame expected next.
  texture->retain();
  EXPECT_TRUE(drawn()) << "a texture was made";
  EXPECT_FALSE(drawn());
  texture->release();
  EXPECT_TRUE(drawn()) << "a texture went";
  director->shutdown();

  ASSERT_TRUE(director->initWindow("headless", 40, 30, true));
  Scene* still = Scene::create();
  still->addChild(LayerColor::create(Color4B(0, 200, 0, 255), 10, 30));
  director->runWithScene(still);
  EXPECT_TRUE(drawn());
  EXPECT_TRUE(drawn()) << "off screen every frame is drawn";
  director->shutdown();
}

TEST(DirectorUrlTest, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool openable;
  } cases[] = {
      {"https://example.com/page?x=1&y=2", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"http://", false},
      {"", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--version", false},
      {" https://example.com", false},
      {"-https://example.com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Director::isOpenableURL(c.url), c.openable) << c.url;

  std::vector<std::string> errors;
  // The sink writes into a local vector, so the previous one must be put back before this test
  // returns.
  LogSink previous = setLogSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  // Headless set-up matters here: the accepted address below is then not handed to a browser.
  ASSERT_TRUE(Director::getInstance()->initWindow("test", 8, 8, true));
  EXPECT_FALSE(Director::getInstance()->openURL("file:///etc/passwd"));
  // The refused address logs exactly one error and openURL returns false.
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Director::getInstance()->openURL("https://example.com"));  // headless: logged, not launched
  Director::getInstance()->shutdown();
  setLogSink(previous);
}

}  // namespace
