// Setting up the gameplay scene on the shipped data (build/data): the whole init, and
// the two parts of it that take the most, the content loaders and the build of the
// start map. Their shares of the set-up are Content / Init and Map / Init:
//   build/bench/quillmoor_bench --benchmark_filter='Game(Init|Content|Map)'
// (BM_GameInitFirst runs first and once: the sounds are loaded by the first set-up only.)

#include <benchmark/benchmark.h>

#include "bench/GameBenchSetup.h"
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/Resources.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"
#include "game/Game.h"
#include "save/UserData.h"
#include "world/Map.h"

namespace {

using qmbench::Setup;

// A fresh record and a whole gameplay-scene set-up per iteration.
void RunGameInit(benchmark::State& state) {
  c_UserData& record = Setup().Record();
  for (auto _ : state) {
    record.Init();
    c_Game* game = c_Game::create("game");
    game->init();
    benchmark::DoNotOptimize(game->m_Map);
    state.PauseTiming();
    engine::AutoreleasePool::getInstance()->clear();
    state.ResumeTiming();
  }
}

// The first set-up of a run also reads and converts every sound the scene registers:
// that is the resources step, measured apart by BM_GameInitFirst.
void BM_GameInit(benchmark::State& state) { RunGameInit(state); }

// Run first: the set-up with the sounds not yet loaded, once.
void BM_GameInitFirst(benchmark::State& state) { RunGameInit(state); }

BENCHMARK(BM_GameInitFirst)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GameContent(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    auto game = std::make_unique<c_Game>("game");
    game->LoadContent();
    benchmark::DoNotOptimize(game->ObjectKinds.data());
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameContent)->Unit(benchmark::kMillisecond);

void BM_GameMap(benchmark::State& state) {
  c_UserData& record = Setup().Record();
  record.Init();
  auto game = std::make_unique<c_Game>("game");
  game->LoadContent();
  for (auto _ : state) {
    c_Map* map = new c_Map(record.Map);
    map->init();
    map->AddSecondLayer();
    benchmark::DoNotOptimize(map->Grid.data());
    state.PauseTiming();
    map->release();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameInit)->Unit(benchmark::kMillisecond);

}  // namespace
