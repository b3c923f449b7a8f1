#pragma once
// The program's shell: command-line options, the platform window and its events, the
// frame loop, scripted input and screenshots. The game supplies its first scene.
//
// Options: --headless, --size WxH, --frames N, --fixed-dt S, --screenshot FILE,
// --data DIR, --save-dir DIR, --lang CODE, --script FILE, --seed N, --record FILE,
// --replay FILE, --show-fps, --frame-times FILE. Unknown options are left for the game
// (see extraArguments).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Scene;

struct ApplicationOptions {
  bool headless = false;
  int width = 1280, height = 720;
  // The picture is never taller than wide: a screen given taller than wide (a phone held
  // upright, --size 720x1280) shows a 16:9 picture as wide as the screen, with black
  // bands above and below. Set by a game laid out for landscape only.
  bool landscapeOnly = false;
  // With landscapeOnly, the least height of that picture: a narrow screen gets a larger
  // picture scaled down to its width (0: the screen's width decides alone).
  int smallestPictureHeight = 0;
  int frames = -1;  // run for ever
  float fixedDt = 0;
  std::string screenshot;
  std::string dataDir;
  std::string saveDir;
  std::string language;
  std::string input;    // --input: touch, keys or controller, whatever is attached
  std::string script;
  bool showFps = false;     // the frame-time readout from the start (F3 toggles it)
  // In a window, pictures (--screenshot, a script's screenshots) are the window's own
  // pixels as presented, read back, instead of the frame drawn again off screen.
  bool windowPictures = false;
  std::string frameTimes;   // a file that gets one line per frame
  long seed = -1;       // the random seed; -1: the time at start
  std::string record;   // write the session to this file as it runs
  std::string replay;   // play this recording
  std::string dumpState;  // --dump-record: the game's record as it stands at the end
  bool help = false;  // --help: print the options and run nothing
  std::vector<std::string> extraArguments;  // options the engine did not recognise
  // The options that change the game (the size, language, data and the game's own), as
  // given: a recording keeps them.
  std::vector<std::string> gameArguments;
  // Set by prepareReplay: the recording to play, and whether its save folder is a
  // temporary one to remove at the end.
  std::shared_ptr<struct ReplaySession> replaySession;
};

// Loads the recording of --replay and takes its options: its size, language, seed and
// the game's own options replace the command line's, which may only choose how the
// replay is watched (--headless, --frames, --screenshot, --data, --save-dir,
// --dump-record). Refuses a
// damaged recording, one made with other data, and a --save-dir that is not an empty
// folder; otherwise the save folder (a temporary one unless given) holds the recorded
// save. Every problem is one line of errors.
bool prepareReplay(ApplicationOptions& options, std::vector<std::string>& errors);

// Parses the engine's options; returns false on a bad value, with the message in error
// (the program prints it on stderr).
bool parseApplicationOptions(int argc, char** argv, ApplicationOptions& options, std::string& error);
// The text --help prints: the engine's options, one a line.
std::string applicationUsage(const std::string& programName);

// Seconds the frame loop sleeps after a frame that took `elapsed` seconds, for a frame
// every `interval` seconds, when presenting waits for a display refreshing every
// `vsyncInterval` seconds (0: it does not).
double frameWait(double interval, double elapsed, double vsyncInterval);

// What a program that drives the game frame by frame (the playthrough) asks of a frame.
struct FrameDrive {
  std::vector<std::string> screenshots;  // PNGs of this frame once it is drawn
  bool quit = false;                     // the program ends after this frame
  bool draw = true;  // false: the world updates but nothing is drawn (off screen only)
};

class EventDispatcher;

class Application {
 public:
  explicit Application(ApplicationOptions options);
  ~Application();
  Application(Application&&) noexcept;
  const ApplicationOptions& getOptions() const { return m_options; }

  // Hooks the game sets before run(): the first scene, and what to do when the program
  // goes to the background and returns.
  std::function<Scene*()> createFirstScene;
  std::function<void()> onEnterBackground;
  std::function<void()> onEnterForeground;
  // Writes the game's lasting state (its progress record) to a file, for --dump-record;
  // called when the frame loop has ended, before the scenes are released.
  std::function<bool(const std::string& path)> writeStateDump;
  // Called every frame before it runs, after the script's input: may send input to the
  // dispatcher as a player would, and ask for screenshots, the end, or an undrawn frame.
  std::function<void(EventDispatcher&, FrameDrive&)> driveFrame;
  // The files of the save folder that a recording keeps as they were at the start.
  std::vector<std::string> saveFileNames;

  // Opens the window (or the headless surface), runs the frame loop until the program
  // ends, the frame count is reached or the window closes. Returns the exit code.
  int run();

  // The frame loop in its parts, for a platform that calls the frames itself (the
  // browser asks for one each time it draws). run() is startRun, then runFrame and
  // paceFrame until runFrame returns false, then finishRun.
  // startRun returns -1 once the first scene runs, else the exit code.
  int startRun();
  // One frame: the events, the script's and driver's input, the update and drawing.
  // False when the program is to end.
  bool runFrame();
  // Waits for the next frame's time (a window on the desktop only).
  void paceFrame();
  // Ends the run: the last screenshot, the recording, the window. Returns the exit code.
  int finishRun();

 private:
  struct Session;
  std::unique_ptr<Session> m_session;
  // In the browser: hands the frames over to the page for good (the page calls
  // runFrame and, at the end, finishRun) and does not return. False on the desktop,
  // whose own loop runs the frames.
  bool handFramesToPlatform();
  ApplicationOptions m_options;
  bool m_inBackground = false;
  void enterBackground();
  void enterForeground();
  // Saves the last frame drawn as a PNG; false (logged) when it cannot.
  bool saveScreenshot(const std::string& path);
 public:
  // The size of the picture the game draws on a screen of the options' size.
  static Size pictureSize(const ApplicationOptions& options);
 private:
};

}  // namespace engine
