// The story screens' speed goals on the shipped data (build/data), after the program's
// real start-up:
//   build/bench/quillmoor_bench --benchmark_filter='FullMap|DialogTyping'
// Opening the full map of "dinoland" (90 x 80), drawing included: under 30 ms. One frame
// of a dialogue typing its page out: under 20 microseconds.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "game/Game.h"
#include "menus/Dialog.h"
#include "menus/FullMap.h"
#include "world/Map.h"

namespace {

// The program as it starts, kept for the whole run; "dinoland" is built beside the start
// map, so that the full map can be drawn from it.
class c_StoryBenchSetup {
 public:
  c_StoryBenchSetup() {
    engine::setLogLevel(engine::LogLevel::Error);
    engine::Director::getInstance()->initWindow("bench", 1280, 720, true);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(QM_BUILT_DATA_DIR);
    char pattern[] = "/tmp/qm-storybench-XXXXXX";
    m_Dir = mkdtemp(pattern) ? pattern : "/tmp/qm-storybench";
    files->setWritablePath(m_Dir + "/");
    Quillmoor::FirstBaseScene = "game";
    m_Root = Quillmoor::create();
    m_Root->retain();
    for (int frame = 0; frame < Quillmoor::kLoadingSteps; ++frame) m_Root->update(1.0f / 60);
    for (int frame = 0; frame < 120 && g_SceneManager->IsFading(); ++frame) m_Root->update(1.0f / 60);
    g_Game->m_StoryTimerA = 0;
    m_Dinoland = new c_Map("dinoland");
    m_Dinoland->init();
    m_Dinoland->AddSecondLayer();
  }
  ~c_StoryBenchSetup() {
    std::error_code ignored;
    std::filesystem::remove_all(m_Dir, ignored);
  }
  c_Map* Dinoland() { return m_Dinoland; }

 private:
  std::string m_Dir;
  Quillmoor* m_Root = nullptr;  // kept to the end of the process with the engine
  c_Map* m_Dinoland = nullptr;
};

c_StoryBenchSetup& Setup() {
  static c_StoryBenchSetup setup;
  return setup;
}

void BM_FullMapOpenDinoland(benchmark::State& state) {
  c_Map* dinoland = Setup().Dinoland();
  c_Map* live = g_Game->m_Map;
  g_Game->m_Map = dinoland;
  for (auto _ : state) {
    c_FullMap* map = c_FullMap::create("fullmap", 0, true);
    benchmark::DoNotOptimize(map->m_Texture);
    state.PauseTiming();
    engine::AutoreleasePool::getInstance()->clear();
    state.ResumeTiming();
  }
  g_Game->m_Map = live;
}
BENCHMARK(BM_FullMapOpenDinoland)->Unit(benchmark::kMillisecond);

// Frames of 1/60 s (a character every two or three frames), or of 0.04 s (one each frame).
void BM_DialogTypingFrame(benchmark::State& state) {
  Setup();
  const float dt = state.range(0) == 0 ? 1.0f / 60 : 0.04f;
  c_Dialog* dialog = c_Dialog::create("dialog", 225, true);
  dialog->retain();
  engine::AutoreleasePool::getInstance()->clear();
  for (auto _ : state) {
    dialog->update(dt);
    if (dialog->m_Typing.Done()) {
      state.PauseTiming();
      dialog->LoadPage(0);  // the page again from its start
      state.ResumeTiming();
    }
  }
  // Closed without the story moving on: its closing actions are for a real dialogue.
  dialog->m_Quest = -1;
  dialog->release();
}
BENCHMARK(BM_DialogTypingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
