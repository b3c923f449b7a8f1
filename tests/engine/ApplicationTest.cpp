// The program's options, and the frame loop's ways to end: after --frames, when a
// script quits, when the game ends the director; with the right exit code each time.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/LayerColor.h"
#include "engine/Texture.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Builds an argument list as main would get it, with the program name in front. The pointers lead
// into args, so the name is inserted first, as a later insertion could move the strings. They hold
// until the function returns, so options must not keep them as bare pointers.
bool Parse(std::vector<std::string> args, ApplicationOptions& options, std::string& error) {
  args.insert(args.begin(), "quillmoor");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return parseApplicationOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

// The first case passes nothing and so fixes the defaults: a window of 1280 x 720, -1 for no frame
// limit and 0 for no fixed step. Both "--size 800x600" and "--size=1920X1080" are accepted
// spellings, with either case of x.
TEST(ApplicationOptionsTest, EachOptionSetsItsField) {
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const ApplicationOptions&)> check;
  } cases[] = {
      {{}, [](const auto& o) { return !o.headless && o.width == 1280 && o.height == 720 && o.frames == -1 && o.fixedDt == 0; }},
      {{"--headless"}, [](const auto& o) { return o.headless; }},
      {{"--size", "800x600"}, [](const auto& o) { return o.width == 800 && o.height == 600; }},
      {{"--size=1920X1080"}, [](const auto& o) { return o.width == 1920 && o.height == 1080; }},
      // The largest sizes that still draw at a usable speed off screen.
      {{"--size", "16x8192"}, [](const auto& o) { return o.width == 16 && o.height == 8192; }},
      {{"--size", "4096x4096"}, [](const auto& o) { return o.width == 4096 && o.height == 4096; }},
      {{"--frames", "5"}, [](const auto& o) { return o.frames == 5; }},
      {{"--fixed-dt", "0.016"}, [](const auto& o) { return o.fixedDt == 0.016f; }},
      {{"--screenshot", "out.png"}, [](const auto& o) { return o.screenshot == "out.png"; }},
      {{"--data", "/opt/data"}, [](const auto& o) { return o.dataDir == "/opt/data"; }},
      {{"--save-dir=/tmp/s"}, [](const auto& o) { return o.saveDir == "/tmp/s"; }},
      {{"--lang", "fr"}, [](const auto& o) { return o.language == "fr"; }},
      {{"--lang", "pt-BR"}, [](const auto& o) { return o.language == "pt-BR"; }},
      {{"--script", "play.script"}, [](const auto& o) { return o.script == "play.script"; }},
      {{"--help"}, [](const auto& o) { return o.help; }},
      {{"--show-fps"}, [](const auto& o) { return o.showFps; }},
      {{"--frame-times", "times.txt"}, [](const auto& o) { return o.frameTimes == "times.txt"; }},
      {{"--frames", "2", "--frames", "9"}, [](const auto& o) { return o.frames == 9; }},  // the last one counts
      // The game's own options pass through untouched, in order, values and all.
      {{"--scene", "menucreation", "--headless", "--check-data", "extra"},
       [](const auto& o) {
         // --headless is taken out from the middle, and the rest keeps its order. The parser
         // cannot know which of the game's words are values, so it passes all of them on.
         return o.headless && o.extraArguments == std::vector<std::string>{"--scene", "menucreation", "--check-data", "extra"};
       }},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    // Fresh for each case, so no field can carry over from the one before.
    ApplicationOptions options;
    std::string error;
    ASSERT_TRUE(Parse(c.args, options, error)) << error;
    EXPECT_TRUE(c.check(options));
  }
}

TEST(ApplicationOptionsTest, BadValuesAreRefusedWithAMessageNamingTheOption) {
  // The sizes show two separate limits. 16x8192 is accepted but 16x16384 is not, which is a limit
  // on one side; 4096x4096 is accepted but 4097x4096 is not, although that side is well below
  // 8192, which is a limit on the area. Other cases cover a missing value, trailing characters,
  // inf and nan, a number too large for an int, and a switch that is given a value.
  const std::vector<std::string> cases[] = {
      {"--size"},          {"--size", "800"},        {"--size", "800x"},     {"--size", "0x600"},
      {"--size", "8x8"},   {"--size", "99999x600"},  {"--size", "-800x600"}, {"--size", "800x600px"},
      {"--frames"},        {"--frames", "0"},        {"--frames", "-1"},     {"--frames", "ten"},
      {"--frames", "5.5"}, {"--frames", "99999999999"},                      {"--fixed-dt", "0"},
      {"--fixed-dt", "-0.1"}, {"--fixed-dt", "inf"}, {"--fixed-dt", "nan"},  {"--fixed-dt", "2"},
      {"--fixed-dt", "fast"}, {"--screenshot"},      {"--screenshot="},      {"--data", "--headless"},
      {"--save-dir"},      {"--lang", "f"},          {"--lang", "french!"},  {"--lang", "../../etc"},
      {"--script"},        {"--headless=yes"},        {"--show-fps=1"},       {"--frame-times"},
      // Sizes that would take minutes per second of play off screen.
      {"--size", "16x16384"}, {"--size", "16384x16384"}, {"--size", "8192x4096"}, {"--size", "4097x4096"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    ApplicationOptions options;
    std::string error;
    EXPECT_FALSE(Parse(args, options, error));
    // Cuts "--screenshot=" down to "--screenshot", since the message has to name the option and
    // not repeat the whole argument.
    std::string name = args[0].substr(0, args[0].find('='));
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
}

TEST(ApplicationOptionsTest, TheHelpTextListsEveryOption) {
  std::string usage = applicationUsage("quillmoor");
  // This list is kept by hand: a new option has to be added here, or nothing notices when the help
  // text leaves it out.
  for (const char* option : {"--headless", "--size", "--frames", "--fixed-dt", "--screenshot", "--data",
                             "--save-dir", "--lang", "--script", "--show-fps", "--frame-times", "--help"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

// --- The frame loop ---------------------------------------------------------------

TEST(FrameWaitTest, TheDisplaysSyncPacesUnlessTheGameAsksForFewerFrames) {
  // The arguments are the wanted frame interval, the time already spent and the display's refresh
  // interval, all in seconds, with 0 for no sync. When the display is about as slow as the game,
  // waiting as well could miss a refresh, so the wait is 0. When the display is faster, the wait
  // ends half a refresh early and the sync does the rest: at 144 for 60 frames that is 16.67 - 2 -
  // 3.47, about 11.2 ms.
  struct Case {
    const char* what;
    double interval, elapsed, vsync, wait;
  } cases[] = {
      {"no sync: the rest of the interval", 1.0 / 60, 0.004, 0, 1.0 / 60 - 0.004},
      {"no sync, a late frame: no wait", 1.0 / 60, 0.02, 0, 0},
      {"no sync, under a millisecond left: no wait", 1.0 / 60, 1.0 / 60 - 0.0005, 0, 0},
      {"sync at 60 for 60 frames: the display paces", 1.0 / 60, 0.004, 1.0 / 60, 0},
      {"sync at 59.94 for 60 frames: the display paces", 1.0 / 60, 0.004, 1.0 / 59.94, 0},
      {"sync at 60 for 30 frames: half a refresh early", 1.0 / 30, 1.0 / 60, 1.0 / 60, 1.0 / 120},
      {"sync at 144 for 60 frames", 1.0 / 60, 0.002, 1.0 / 144, 1.0 / 60 - 0.002 - 1.0 / 288},
  };
  // The comparison allows 1e-9 seconds, as the expected values are themselves computed in floating
  // point.
  for (const Case& c : cases) EXPECT_NEAR(frameWait(c.interval, c.elapsed, c.vsync), c.wait, 1e-9) << c.what;
}

// Runs whole applications off screen and records what happened in frames and calls. Neither is
// reset by Run, so a test that runs twice sees the sum of both.
class ApplicationRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: CTest runs these side by side.
    dir = std::filesystem::path(QM_TEST_BINARY_DIR) / "application-run" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The folder stays after the test, so files from an earlier run may still lie in it; tests
    // that check for a screenshot remove the old one first.
    std::filesystem::create_directories(dir);
  }
  // A run with a scene that counts its frames through an action. The platform events
  // given are queued once the scene exists, as if they had come from the window.
  int Run(ApplicationOptions options, std::vector<SDL_Event> events = {}) {
    // Overrides whatever the caller chose for these three. Tests that need another size build
    // their own Application.
    options.headless = true;
    options.width = 64;
    options.height = 48;
    Application app(options);
    app.onEnterBackground = [this] { calls.push_back("background"); };
    app.onEnterForeground = [this] { calls.push_back("foreground"); };
    app.createFirstScene = [this, events]() -> Scene* {
      // The events are queued from inside run, when the first scene is asked for; by then the
      // platform layer is up to take them. They wait there for the loop to read them.
      for (SDL_Event e : events) SDL_PushEvent(&e);
      Scene* scene = Scene::create();
      // The action fires once per frame, so frames counts the frames in which the scene was really
      // updated.
      scene->runAction(RepeatForever::create(CallFunc::create([this] { ++frames; })));
      return scene;
    };
    return app.run();
  }
  std::string WriteScript(const std::string& name, const std::string& text) {
    std::string path = (dir / name).string();
    std::ofstream(path) << text;
    return path;
  }
  // The braces zero the rest of the event, so no field holds a leftover value.
  static SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  std::filesystem::path dir;
  int frames = 0;
  std::vector<std::string> calls;
};

TEST_F(ApplicationRunTest, HidingTheWindowCancelsTouchesAndShowingItResumes) {
  // The listener lives on the stack while the dispatcher is shared, so it has to be removed before
  // the test ends, as is done after the run.
  EventListenerTouchOneByOne touches;
  touches.onTouchBegan = [this](Touch* t) {
    calls.push_back("began " + std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                    std::to_string(static_cast<int>(t->getLocation().y)));
    // Returning true claims the touch. Without that the listener would hear nothing further about
    // it, and the cancellation could not be seen.
    return true;
  };
  touches.onTouchCancelled = [this](Touch*) { calls.push_back("cancelled"); };
  EventDispatcher::getInstance()->addEventListenerWithFixedPriority(&touches, 1);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 10;
  press.button.y = 8;
  ApplicationOptions options;
  options.frames = 3;
  // All three events are queued together and handled in order. The touch is still down when the
  // window is hidden, so it must be cancelled before the background call; otherwise the game would
  // come back with a finger held down that is no longer there.
  EXPECT_EQ(Run(options, {press, Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)}), 0);
  EventDispatcher::getInstance()->removeEventListener(&touches);
  // The click lands in screen coordinates: 48 high, so 8 from the top is 40 from the bottom.
  EXPECT_EQ(calls, (std::vector<std::string>{"began 10,40", "cancelled", "background", "foreground"}));
  EXPECT_EQ(frames, 3);
}

TEST_F(ApplicationRunTest, ClosingTheWindowEndsTheRunCleanly) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ApplicationOptions options;
  options.frames = 100;
  EXPECT_EQ(Run(options, {quit}), 0);
  // The quit event is read before the first update, so the scene never runs although 100 frames
  // were asked for. Closing the window is a normal end, hence exit code 0.
  EXPECT_EQ(frames, 0);
}

TEST_F(ApplicationRunTest, RunsTheAskedFramesAndSavesTheLastOne) {
  ApplicationOptions options;
  options.frames = 4;
  options.fixedDt = 0.02f;
  options.screenshot = (dir / "last.png").string();
  // Removes the picture of an earlier run, which would otherwise satisfy the size check below even
  // if nothing was saved.
  std::filesystem::remove(options.screenshot);
  EXPECT_EQ(Run(options), 0);
  EXPECT_EQ(frames, 4);
  EXPECT_GT(std::filesystem::file_size(options.screenshot), 0u);
}

// A game laid out for landscape on a screen held upright: the picture is as wide as the
// screen and 16:9, centred, with black bands above and below, and the saved screenshot
// is the screen as shown.
TEST_F(ApplicationRunTest, AnUprightScreenShowsALandscapePictureLetterboxed) {
  ApplicationOptions options;
  options.headless = true;
  options.width = 64;
  options.height = 128;
  options.landscapeOnly = true;
  options.frames = 2;
  options.screenshot = (dir / "upright.png").string();
  std::filesystem::remove(options.screenshot);
  // At 16:9 a width of 64 gives a height of 64 x 9 / 16 = 36.
  EXPECT_EQ(Application::pictureSize(options).width, 64);
  EXPECT_EQ(Application::pictureSize(options).height, 36);
  Size seen;
  Application app(options);
  app.createFirstScene = [&seen]() -> Scene* {
    // Read while the scene is being made, because the game lays itself out at that point and must
    // already see the picture's size, not the screen's.
    seen = Director::getInstance()->getVisibleSize();
    Scene* scene = Scene::create();
    // A white picture: the bands are what stays black.
    scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 64, 36));
    return scene;
  };
  ASSERT_EQ(app.run(), 0);
  EXPECT_EQ(seen.width, 64);
  EXPECT_EQ(seen.height, 36);
  Image* shot = Image::createWithFile(options.screenshot);
  ASSERT_NE(shot, nullptr);
  // The screenshot has the size of the screen, 64 x 128, bands included, and not that of the
  // picture.
  EXPECT_EQ(shot->getWidth(), 64);
  EXPECT_EQ(shot->getHeight(), 128);
  // Four bytes per pixel with red first, rows of 64 from the top. The bands are (128 - 36) / 2 =
  // 46 rows each, so the picture fills rows 46 to 81: row 64 lies within it, rows 5 and 122
  // outside.
  auto red = [&](int x, int y) { return shot->getData()[(static_cast<size_t>(y) * 64 + x) * 4]; };
  EXPECT_EQ(red(32, 5), 0) << "the band above";
  EXPECT_EQ(red(32, 64), 255) << "the picture in the middle";
  EXPECT_EQ(red(32, 122), 0) << "the band below";
  // A least height makes a larger picture, shown scaled down to the screen's width.
  options.smallestPictureHeight = 72;
  // 36 is below the least height of 72, so the picture grows to 72 and its width follows: 72 x 16
  // / 9 = 128, twice the screen's width.
  EXPECT_EQ(Application::pictureSize(options).width, 128);
  EXPECT_EQ(Application::pictureSize(options).height, 72);
  // Without the wish, the picture takes the screen as given.
  options.landscapeOnly = false;
  EXPECT_EQ(Application::pictureSize(options).height, 128);
}

// The browser calls the frames one by one, on an application moved off main's stack
// once it has started: the same run, to the same end.
TEST_F(ApplicationRunTest, TheFramesCalledOneByOneAfterAMoveRunAsTheLoopDoes) {
  ApplicationOptions options;
  options.headless = true;
  options.width = 64;
  options.height = 48;
  options.frames = 4;
  options.fixedDt = 0.02f;
  options.screenshot = (dir / "last.png").string();
  options.record = (dir / "session.replay").string();
  // Both taps and the wait must fit into the four frames, as the recording is searched for the end
  // of the second tap.
  options.script = WriteScript("taps.script", "tap 5 5\nwait 1\ntap 6 6\n");
  std::filesystem::remove(options.screenshot);
  // Created on the heap so that the original can be destroyed while the moved one goes on running.
  auto started = std::make_unique<Application>(options);
  started->createFirstScene = [this]() -> Scene* {
    Scene* scene = Scene::create();
    scene->runAction(RepeatForever::create(CallFunc::create([this] { ++frames; })));
    return scene;
  };
  // -1 means that the run has started and there is no exit code yet.
  ASSERT_EQ(started->startRun(), -1);
  Application moved(std::move(*started));
  // Destroys the original before the first frame. Anything that still pointed at it, such as a
  // callback or the script's player, would now fail.
  started.reset();
  // runFrame returns false on the frame that ends the run, so three calls return true and the
  // fourth is not counted; that is why 1 is added below.
  int called = 0;
  while (moved.runFrame()) ++called;
  // Called once the frames are over. It gives the exit code, and the screenshot and the recording
  // are read only after it.
  EXPECT_EQ(moved.finishRun(), 0);
  EXPECT_EQ(called + 1, 4);
  EXPECT_EQ(frames, 4);
  EXPECT_GT(std::filesystem::file_size(options.screenshot), 0u);
  // The recording kept the script's taps through the move.
  std::ifstream recording(options.record);
  std::string text((std::istreambuf_iterator<char>(recording)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("touch down 5 5 0"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("touch up 6 6 0"), std::string::npos) << text.substr(0, 400);
}

TEST_F(ApplicationRunTest, AScriptThatQuitsEndsTheRunAfterThatFrame) {
  ApplicationOptions options;
  options.frames = 100;
  // Asks for 100 frames, so that a stop at 4 can only come from the script. The screenshot is
  // taken by a script command, apart from the --screenshot option, and must be written before quit
  // takes effect.
  options.script = WriteScript("quit.script", "tap 5 5\nwait 2\nscreenshot " + (dir / "scripted.png").string() + "\nquit\n");
  EXPECT_EQ(Run(options), 0);
  EXPECT_EQ(frames, 4);  // frames 0 and 1 for the tap, 3 once the wait is over
  EXPECT_TRUE(std::filesystem::exists(dir / "scripted.png"));
}

TEST_F(ApplicationRunTest, TheGameEndingTheDirectorEndsTheRun) {
  EventListenerKeyboard quitter;
  // Reacts to the release, so the scripted key press has to deliver both halves of the stroke to
  // end the run.
  quitter.onKeyReleased = [](KeyCode key) {
    if (key == KeyCode::BACK) Director::getInstance()->end();
  };
  EventDispatcher::getInstance()->addEventListenerWithFixedPriority(&quitter, 1);
  ApplicationOptions options;
  options.frames = 100;
  options.script = WriteScript("back.script", "wait 1\nkey press back\n");
  // Ending the director from within the game counts as a normal end, with exit code 0.
  EXPECT_EQ(Run(options), 0);
  EventDispatcher::getInstance()->removeEventListener(&quitter);
  EXPECT_EQ(frames, 3);
}

TEST_F(ApplicationRunTest, ABadScriptRefusesToStart) {
  ApplicationOptions options;
  options.frames = 3;
  // The first line is valid and the second is not. That no frame runs shows that the whole script
  // is read before play begins, not line by line.
  options.script = WriteScript("bad.script", "tap 1 1\nfly 2 2\n");
  EXPECT_EQ(Run(options), 2);
  EXPECT_EQ(frames, 0);
  options.script = (dir / "missing.script").string();
  // A script that cannot be found gives the same code 2 as one that cannot be understood; other
  // failures in these tests give 1.
  EXPECT_EQ(Run(options), 2);
}

TEST_F(ApplicationRunTest, NoFirstSceneIsAnError) {
  ApplicationOptions options;
  options.headless = true;
  options.frames = 1;
  // Built directly, because Run would supply a first scene. With createFirstScene unset, run has
  // nothing to show and gives up with 1.
  Application app(options);
  EXPECT_EQ(app.run(), 1);
}

TEST_F(ApplicationRunTest, FrameTimesGoToTheirFileOneLinePerFrame) {
  ApplicationOptions options;
  options.frames = 5;
  options.frameTimes = (dir / "times.txt").string();
  EXPECT_EQ(Run(options), 0);
  std::ifstream in(options.frameTimes);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "# frame interval_ms work_ms");
  // Frame numbers in the file start at 1. The times start at -1, so a value that was never read
  // could not pass as zero or more.
  unsigned frame = 0, expected = 1;
  double interval = -1, work = -1;
  // The loop stops quietly at the end of the file or at the first line it cannot read, so the
  // final check on expected is needed: 6 means that exactly five lines were good.
  while (in >> frame >> interval >> work) {
    EXPECT_EQ(frame, expected++);
    EXPECT_GE(interval, 0);
    EXPECT_GE(work, 0);
  }
  EXPECT_EQ(expected, 6u);
}

TEST_F(ApplicationRunTest, AFrameTimesFileThatCannotBeWrittenFailsBeforeRunning) {
  ApplicationOptions options;
  options.frames = 3;
  // The folder does not exist and is not created. The file is opened before the loop, so a long
  // measurement is not played through only to be lost: no frame runs.
  options.frameTimes = (dir / "no-such-dir" / "times.txt").string();
  EXPECT_EQ(Run(options), 1);
  EXPECT_EQ(frames, 0);
}

TEST_F(ApplicationRunTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  ApplicationOptions options;
  options.frames = 1;
  options.screenshot = (dir / "no-such-dir" / "x.png").string();
  // The run must not report success when the picture it was asked for is missing; a caller that
  // looks only at the exit code would otherwise go on without it.
  EXPECT_EQ(Run(options), 1);
}

}  // namespace
