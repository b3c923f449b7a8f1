// One whole game frame on "dinoland" (the gameplay scene's update with the HUD, the
// player and every object its spawn points have placed, then the drawing, headless at
// 1280 x 720), the update alone, and one map exchange at full black (save, delete,
// build, spawn):
//   build/bench/quillmoor_bench --benchmark_filter='GameFrame|GameUpdate|MapExchange'
// Goals: a frame 3 ms or less, its update under 0.3 ms with no heap allocation in a
// steady frame (new_per_frame), an exchange under 8 ms.
// Also on dinoland: a walking key pressed and let go (its listeners put in order), and
// the playthrough driver's questions of one frame, whether each way out can be walked to:
//   build/bench/quillmoor_bench --benchmark_filter='KeyInWorld|DriverWays'

#include <benchmark/benchmark.h>

#include "app/Input.h"
#include "bench/Allocations.h"
#include "bench/GameBenchSetup.h"
#include "Knowledge.h"
#include "Pilot.h"
#include "Walker.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "game/Game.h"
#include "world/Map.h"
#include "world/Tile.h"


namespace {

// The running game on dinoland at noon, past the story's openings, settled.
c_Game* DinolandGame() {
  static c_Game* game = [] {
    c_UserData& record = qmbench::Setup().Record();
    record.Init();
    record.IntroCompleted = 1;
    record.FirstLaunch = 3;
    record.Time = 12 * 3600;
    record.SetMap("dinoland");
    record.SetPos(52, 40);
    c_Game* built = c_Game::create("game");
    built->retain();
    built->init();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(built);
    engine::Director::getInstance()->runWithScene(scene);
    built->SetActive(true);
    // The spawn points place their objects in the first frames.
    for (int i = 0; i < 30; ++i) {
      built->update(1.0f / 60);
      engine::Director::getInstance()->drawFrame(1.0f / 60);
    }
    return built;
  }();
  return game;
}

int ObjectsOnMap(const c_Map* map) {
  int count = 0;
  for (const c_Tile* tile : map->Grid) count += tile->MapObject != nullptr;
  return count;
}

void BM_GameFrame(benchmark::State& state) {
  c_Game* game = DinolandGame();
  const size_t before = BenchNewCalls();
  for (auto _ : state) {
    game->update(1.0f / 60);
    engine::Director::getInstance()->drawFrame(1.0f / 60);
  }
  state.counters["new_per_frame"] = static_cast<double>(BenchNewCalls() - before) / static_cast<double>(state.iterations());
  state.counters["objects"] = ObjectsOnMap(game->m_Map);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_GameUpdate(benchmark::State& state) {
  c_Game* game = DinolandGame();
  const size_t before = BenchNewCalls();
  for (auto _ : state) game->update(1.0f / 60);
  state.counters["new_per_frame"] = static_cast<double>(BenchNewCalls() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameUpdate)->Unit(benchmark::kMicrosecond);

// Into dinoland and back out to the hut by its door, timing each exchange frame alone.
void BM_MapExchange(benchmark::State& state) {
  c_Game* game = DinolandGame();
  const bool intoDinoland = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (intoDinoland == (game->m_Map->getName() == "dinoland")) {
      // Get to the other side first.
      game->SetTransit(intoDinoland ? "dinohut1" : "dinoland", intoDinoland ? 6 : 52, intoDinoland ? 8 : 40, 1.0f);
      game->update(1.0f / 60);
      engine::AutoreleasePool::getInstance()->clear();
    }
    game->SetTransit(intoDinoland ? "dinoland" : "dinohut1", intoDinoland ? 52 : 6, intoDinoland ? 40 : 8, 1.0f);
    state.ResumeTiming();
    // A fade speed of 1 reaches black in this one frame: the exchange.
    game->update(1.0f / 60);
    state.PauseTiming();
    engine::AutoreleasePool::getInstance()->clear();
    state.ResumeTiming();
  }
  state.counters["objects"] = ObjectsOnMap(game->m_Map);
}
BENCHMARK(BM_MapExchange)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_KeyInWorld(benchmark::State& state) {
  DinolandGame();
  // The program's input listens on the root of the running scene, as the game's does.
  static c_Input* input = [] {
    auto* made = new c_Input(engine::Director::getInstance()->getRunningScene());
    made->Init();
    return made;
  }();
  benchmark::DoNotOptimize(input);
  engine::EventDispatcher* dispatcher = engine::EventDispatcher::getInstance();
  for (auto _ : state) {
    dispatcher->dispatchKeyPressed(engine::KeyCode::RIGHT_ARROW);
    dispatcher->dispatchKeyReleased(engine::KeyCode::RIGHT_ARROW);
  }
}
BENCHMARK(BM_KeyInWorld)->Unit(benchmark::kMicrosecond);

// As the driver asks every frame while on its way to another map.
void BM_DriverWays(benchmark::State& state) {
  DinolandGame();
  static playthrough::c_Knowledge knowledge;
  static const bool loaded = [] {
    std::string error;
    return knowledge.Load(&error);
  }();
  const playthrough::s_MapFacts* facts = loaded ? knowledge.Map("dinoland") : nullptr;
  if (!facts) {
    state.SkipWithError("the maps cannot be read");
    return;
  }
  playthrough::c_Pilot pilot;
  playthrough::c_Walker walker(pilot);
  int open = 0;
  for (auto _ : state) {
    // A new frame: what was worked out before no longer holds.
    pilot.BeginFrame(*engine::EventDispatcher::getInstance());
    open = 0;
    for (const playthrough::s_Way& way : facts->Ways) {
      playthrough::s_WalkGoal goal{{way.X, way.Y}, false, true, true};
      goal.ThroughMonsters = true;
      open += walker.CanReach(goal);
    }
    benchmark::DoNotOptimize(open);
  }
  state.counters["ways"] = static_cast<double>(facts->Ways.size());
  state.counters["open"] = open;
}
BENCHMARK(BM_DriverWays)->Unit(benchmark::kMicrosecond);

}  // namespace
