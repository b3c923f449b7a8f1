// A whole frame of the program at 1280x720 on "dinoland", as `quillmoor --scene game`
// runs it from a save there: the root scene after its loading screen, the gameplay scene
// with the HUD, every update and the drawing; headless, and in a window (skipped without
// a display). Reports the draw calls and quads drawn; a refused draw call or a lost quad
// fails it. (BM_GameFrame measures the gameplay scene alone.)
//
//   build/bench/quillmoor_bench --benchmark_filter=ProgramFrame
//   xvfb-run -s "-screen 0 1280x720x24" build/bench/quillmoor_bench --benchmark_filter=ProgramFrameWindow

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
#include "engine/sdl/SdlRenderer.h"
#include "game/Game.h"
#include "save/UserData.h"

namespace {

constexpr float kDt = 1.0f / 60;

// The running game on dinoland, headless or in a window (the game starts again when the
// mode changes); null (with the reason) when it could not be reached.
engine::Scene* GameOnDinoland(bool headless, std::string& error) {
  static engine::Scene* root = nullptr;
  static bool rootHeadless = true;
  engine::Director* director = engine::Director::getInstance();
  if (root && director->getRunningScene() == root && rootHeadless == headless) return root;
  root = nullptr;
  engine::setLogLevel(engine::LogLevel::Error);
  if (!headless) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen")) ||
        SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = "no display: the window benchmark needs one (xvfb-run)";
      return nullptr;
    }
  }
  if (!director->initWindow("bench", 1280, 720, headless)) {
    error = headless ? "no off-screen surface" : "no window";
    return nullptr;
  }
  rootHeadless = headless;
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setResourceRoot(QM_BUILT_DATA_DIR);
  // The save folder goes at exit; the engine stays to the end of the process.
  static struct SaveFolder {
    std::string path;
    SaveFolder() {
      char pattern[] = "/tmp/qm-programbench-XXXXXX";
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

void RunProgramFrame(benchmark::State& state, bool headless) {
  std::string error;
  if (!GameOnDinoland(headless, error)) {
    state.SkipWithError(error.c_str());
    for (auto _ : state) {
    }
    return;
  }
  engine::Director* director = engine::Director::getInstance();
  // A window would present in step with the display: that measures the display.
  if (auto* sdl = dynamic_cast<engine::sdl::SdlRenderer*>(director->getRenderer()); sdl && !headless) {
    SDL_RenderSetVSync(sdl->getSdlRenderer(), 0);
  }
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
void BM_ProgramFrame(benchmark::State& state) { RunProgramFrame(state, true); }
BENCHMARK(BM_ProgramFrame)->Unit(benchmark::kMillisecond);

void BM_ProgramFrameWindow(benchmark::State& state) { RunProgramFrame(state, false); }
BENCHMARK(BM_ProgramFrameWindow)->Unit(benchmark::kMillisecond);

}  // namespace
