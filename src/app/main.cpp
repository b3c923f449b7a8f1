// Quillmoor's entry point: reads the options, then the engine's application runs the
// frame loop with the first scene.
#include <cstdio>
#include <string>

#include "app/TestScene.h"
#include "engine/Application.h"

int main(int argc, char** argv) {
  engine::ApplicationOptions options;
  std::string error;
  std::string program = argc > 0 && argv[0] ? argv[0] : "quillmoor";
  program = program.substr(program.find_last_of('/') + 1);
  if (!engine::parseApplicationOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "%s: %s\n(%s --help lists the options)\n", program.c_str(), error.c_str(), program.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(engine::applicationUsage(program).c_str(), stdout);
    return 0;
  }
  engine::Application application(options);
  application.createFirstScene = [] { return static_cast<engine::Scene*>(c_TestScene::create()); };
  return application.run();
}
