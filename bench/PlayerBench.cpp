// One frame of the player on the largest shipped map ("dinoland", 90 x 80): the keys
// read, a step with the collision against the neighbours, the timers, and every ~19th
// frame the entering of a tile (record, fog, tile window, beeper, the story checks).
// Goal: under 20 microseconds a frame, and no heap allocation in a steady frame
// (one that enters no tile):
//   build/bench/quillmoor_bench --benchmark_filter='Player'

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include "app/Quillmoor.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "game/Game.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"

// Every heap allocation of the program goes through malloc (C++ new included): counted.
namespace {
size_t g_Mallocs = 0;
}
extern "C" void* __libc_malloc(size_t size);
extern "C" void* malloc(size_t size) {
  ++g_Mallocs;
  return __libc_malloc(size);
}

namespace {

class c_PlayerBenchSetup {
 public:
  c_PlayerBenchSetup() {
    engine::setLogLevel(engine::LogLevel::Error);
    engine::Director::getInstance()->initWindow("bench", 1280, 720, true);
    engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);
    g_TileSize = 96;
    g_GlobalScaling = 1;
    m_Record.reset(new c_UserData());
    m_Record->Init();
    m_Record->IntroCompleted = 1;
    m_Record->Sexe = 2;
    m_Record->SetMap("dinoland");
    // A stretch of open ground along row 3, columns 2 to 9.
    m_Record->SetPos(3, 3);
    m_Record->Inventory[75] = 1;  // the beeper looks at every tile around
    g_UserData = m_Record.get();
    m_Game = std::make_unique<c_Game>("game");
    g_Game = m_Game.get();
    m_Game->LoadContent();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (int step = 0; step < Quillmoor::kLoadingSteps; ++step) {
      for (const char* atlas : LoadingStepAtlases(step, m_Record->Sexe)) cache->addSpriteFramesWithFile(atlas);
    }
    m_Map = new c_Map("dinoland");
    m_Map->init();
    m_Map->Player->Init();
    m_Map->AddBoat();
    m_Map->AddBottomPlayer();
    m_Map->AddFishSprite();
    m_Map->AddSecondLayer();
    m_Map->AddTopPlayer();
    m_Map->Player->ResetPlayerAnim();
  }

  c_Player* Player() const { return m_Map->Player; }

  // One frame walking right or left, turning at the ends of the stretch.
  void Frame() {
    c_Player* p = Player();
    if (p->GridX >= 8) m_Direction = -1;
    if (p->GridX <= 3) m_Direction = 1;
    p->KeyMove = true;
    p->KeyX = static_cast<float>(m_Direction);
    p->KeyY = 0;
    p->update(1.0f / 60);
  }

 private:
  std::unique_ptr<c_UserData> m_Record;
  std::unique_ptr<c_Game> m_Game;
  c_Map* m_Map = nullptr;
  int m_Direction = 1;
};

c_PlayerBenchSetup& Setup() {
  static c_PlayerBenchSetup* setup = new c_PlayerBenchSetup();
  return *setup;
}

void BM_PlayerFrame(benchmark::State& state) {
  c_PlayerBenchSetup& setup = Setup();
  for (int i = 0; i < 200; ++i) setup.Frame();  // the walk and its animations are running
  size_t frames = 0, steady = 0, steadyMallocs = 0;
  const size_t before = g_Mallocs;
  for (auto _ : state) {
    const int x = setup.Player()->GridX;
    const size_t mallocs = g_Mallocs;
    setup.Frame();
    ++frames;
    if (setup.Player()->GridX == x) {
      ++steady;
      steadyMallocs += g_Mallocs - mallocs;
    }
  }
  state.counters["malloc_per_frame"] = static_cast<double>(g_Mallocs - before) / static_cast<double>(frames);
  state.counters["malloc_per_steady_frame"] =
      steady ? static_cast<double>(steadyMallocs) / static_cast<double>(steady) : -1;
  state.counters["tiles_entered"] = static_cast<double>(frames - steady);
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
