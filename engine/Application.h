#pragma once
// The program's shell: command-line options, the platform window and its events, the
// frame loop, scripted input and screenshots. The game supplies its first scene.
//
// Options: --headless, --size WxH, --frames N, --fixed-dt S, --screenshot FILE,
// --data DIR, --save-dir DIR, --lang CODE, --script FILE. Unknown options are left
// for the game (see extraArguments).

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
  std::vector<std::string> extraArguments;  // options the engine did not recognise
};

// Parses the engine's options; returns false (with a message on stderr) on a bad value.
bool parseApplicationOptions(int argc, char** argv, ApplicationOptions& options, std::string& error);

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
};

}  // namespace engine
