// A whole frame of the game, headless at 1280x720 on "dinoland": the program's root
// scene after its loading screen, the gameplay scene on that map, every update and the
// drawing, as `quillmoor --headless --scene game` runs it. Reports the draw calls and
// quads drawn; a refused draw call or a lost quad fails it.
//
//   build/bench/quillmoor_bench --benchmark_filter=GameFrame

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/Quillmoor.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "game/Game.h"
#include "save/UserData.h"

namespace {

constexpr float kDt = 1.0f / 60;

// The running game on dinoland; null (with the reason) when it could not be reached.
engine::Scene* GameOnDinoland(std::string& error) {
  static engine::Scene* root = nullptr;
  engine::Director* director = engine::Director::getInstance();
  if (root && director->getRunningScene() == root) return root;
  engine::setLogLevel(engine::LogLevel::Error);
  if (!director->initWindow("bench", 1280, 720, true)) {
    error = "no off-screen surface";
    return nullptr;
  }
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setResourceRoot(QM_BUILT_DATA_DIR);
  // The save folder goes at exit; the engine stays to the end of the process.
  static struct SaveFolder {
    std::string path;
    SaveFolder() {
      char pattern[] = "/tmp/qm-framebench-XXXXXX";
      path = mkdtemp(pattern) ? pattern : "/tmp/qm-framebench";
    }
    ~SaveFolder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } folder;
  files->setWritablePath(folder.path + "/");
  {
    // A saved game on the map, as the player left it there.
    auto* saved = new c_UserData();
    saved->Init();
    saved->SetMap("dinoland");
    saved->SetPos(29, 41);
    const bool written = saved->SaveUserData();
    delete saved;
    if (!written) {
      error = "the save on dinoland cannot be written";
      return nullptr;
    }
  }
  Quillmoor::FirstBaseScene = "game";
  root = Quillmoor::Launch();
  director->runWithScene(root);
  director->setFixedDeltaTime(kDt);
    // The loading screen, then the game settles.
  for (int i = 0; i < Quillmoor::kLoadingSteps + 120; ++i) director->drawFrame(kDt);
  if (!g_Game || std::strcmp(g_Game->LiveMapName(), "dinoland") != 0) {
    error = std::string("the game is not on dinoland but on ") + (g_Game ? g_Game->LiveMapName() : "nothing");
    return nullptr;
  }
  return root;
}

void BM_GameFrame(benchmark::State& state) {
  std::string error;
  if (!GameOnDinoland(error)) {
    state.SkipWithError(error.c_str());
    for (auto _ : state) {
    }
    return;
  }
  engine::Director* director = engine::Director::getInstance();
  const engine::RenderStats before = director->getRenderer()->getStats();
  for (auto _ : state) director->drawFrame(kDt);
  const engine::RenderStats& after = director->getRenderer()->getStats();
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["draw_calls"] = static_cast<double>(after.drawCalls - before.drawCalls) / frames;
  state.counters["quads"] = static_cast<double>(after.quadsDrawn - before.quadsDrawn) / frames;
  state.counters["own_quads"] = static_cast<double>(after.quadsOwn - before.quadsOwn) / frames;
  if (after.failedCalls != before.failedCalls || after.quadsLost != before.quadsLost) {
    state.SkipWithError(("SDL refused " + std::to_string(after.failedCalls - before.failedCalls) + " draw calls, " +
                         std::to_string(after.quadsLost - before.quadsLost) + " quads lost")
                            .c_str());
  }
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond);

}  // namespace
