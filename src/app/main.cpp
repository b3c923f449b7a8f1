// Quillmoor's entry point: reads the options, then the engine's application runs the
// frame loop with the first scene. The game's own developer options:
//   --check-data         check every data file and exit (non-zero when anything is wrong)
//   --scene test         the engine's test scene instead of the game
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/Quillmoor.h"
#include "app/TestScene.h"
#include "content/DataCheck.h"
#include "engine/Application.h"
#include "engine/FileUtils.h"

namespace {

struct s_GameOptions {
  bool checkData = false;
  std::string scene;
};

bool ParseGameOptions(const std::vector<std::string>& arguments, s_GameOptions& game, std::string& error) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--check-data") {
      game.checkData = true;
    } else if (a == "--scene" || a.rfind("--scene=", 0) == 0) {
      if (a == "--scene") {
        if (i + 1 >= arguments.size()) {
          error = "--scene needs a scene name (test)";
          return false;
        }
        game.scene = arguments[++i];
      } else {
        game.scene = a.substr(8);
      }
      if (game.scene != "test") {
        error = "unknown scene '" + game.scene + "' (known: test)";
        return false;
      }
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  engine::ApplicationOptions options;
  std::string error;
  std::string program = argc > 0 && argv[0] ? argv[0] : "quillmoor";
  program = program.substr(program.find_last_of('/') + 1);
  s_GameOptions game;
  if (!engine::parseApplicationOptions(argc, argv, options, error) ||
      (!options.help && !ParseGameOptions(options.extraArguments, game, error))) {
    std::fprintf(stderr, "%s: %s\n(%s --help lists the options)\n", program.c_str(), error.c_str(), program.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(engine::applicationUsage(program).c_str(), stdout);
    std::fputs("Developer options:\n"
               "  --check-data        check every data file, report what is wrong and exit\n"
               "  --scene test        show the engine's test scene instead of the game\n",
               stdout);
    return 0;
  }
  if (game.checkData) {
    if (!options.dataDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(options.dataDir);
    return RunDataCheck(std::cout);
  }

  engine::Application application(options);
  if (game.scene == "test") {
    application.createFirstScene = [] { return static_cast<engine::Scene*>(c_TestScene::create()); };
  } else {
    application.createFirstScene = [] { return Quillmoor::Launch(); };
    application.onEnterBackground = [] { Quillmoor::EnterBackground(); };
    application.onEnterForeground = [] { Quillmoor::EnterForeground(); };
  }
  return application.run();
}
