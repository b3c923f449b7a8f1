#pragma once
// The program's shell: command-line options, the platform window and its events, the
// frame loop, scripted input and screenshots. The game supplies its first scene.
//
// Options: --headless, --size WxH, --frames N, --fixed-dt S, --screenshot FILE,
// --data DIR, --save-dir DIR, --lang CODE, --script FILE, --show-fps,
// --frame-times FILE. Unknown options are left for the game (see extraArguments).

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

struct ApplicationOptions {
  bool headless = false;
  int width = 1280, height = 720;
  int frames = -1;  // run for ever
  float fixedDt = 0;
  std::string screenshot;
  std::string dataDir;
  std::string saveDir;
  std::string language;
  std::string script;
  bool showFps = false;     // the frame-time readout from the start (F3 toggles it)
  std::string frameTimes;   // a file that gets one line per frame
  bool help = false;  // --help: print the options and run nothing
  std::vector<std::string> extraArguments;  // options the engine did not recognise
};

// Parses the engine's options; returns false on a bad value, with the message in error
// (the program prints it on stderr).
bool parseApplicationOptions(int argc, char** argv, ApplicationOptions& options, std::string& error);
// The text --help prints: the engine's options, one a line.
std::string applicationUsage(const std::string& programName);

// Seconds the frame loop sleeps after a frame that took `elapsed` seconds, for a frame
// every `interval` seconds, when presenting waits for a display refreshing every
// `vsyncInterval` seconds (0: it does not).
double frameWait(double interval, double elapsed, double vsyncInterval);

class Application {
 public:
  explicit Application(ApplicationOptions options);
  ~Application();
  const ApplicationOptions& getOptions() const { return m_options; }

  // Hooks the game sets before run(): the first scene, and what to do when the program
  // goes to the background and returns.
  std::function<Scene*()> createFirstScene;
  std::function<void()> onEnterBackground;
  std::function<void()> onEnterForeground;

  // Opens the window (or the headless surface), runs the frame loop until the program
  // ends, the frame count is reached or the window closes. Returns the exit code.
  int run();

 private:
  ApplicationOptions m_options;
  bool m_inBackground = false;
  void enterBackground();
  void enterForeground();
  // Saves the last frame drawn as a PNG; false (logged) when it cannot.
  bool saveScreenshot(const std::string& path);
};

}  // namespace engine
