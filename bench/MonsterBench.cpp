// The monsters' part of a frame on "dinoland" (90 x 80) with 100 live monsters of the
// land's kinds while the player walks to and fro through them: time per frame and heap
// allocations per frame once the map has settled. Goal: under 100 microseconds and no
// allocation in a steady frame.
//   build/bench/quillmoor_bench --benchmark_filter=Monster

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Allocations.h"
#include "app/Quillmoor.h"
#include "content/SpawnMonster.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"
#include "game/Game.h"
#include "monsters/MapMonster.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

constexpr int kMonsters = 100;
constexpr float kDt = 1.0f / 60;

class c_MonsterBench {
 public:
  c_MonsterBench() {
    engine::setLogLevel(engine::LogLevel::Error);
    engine::Director::getInstance()->initWindow("bench", 1280, 720, true);
    engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);
    g_TileSize = 64;
    g_GlobalScaling = 1;
    for (const char* atlas : {"res/main_gameplay0.plist", "res/main_gameplay1.plist", "res/main_gameplay2.plist"}) {
      engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    }
    m_Record.reset(new c_UserData());
    m_Record->Init();
    m_Record->Hp = m_Record->MaxHp = 60;
    m_Record->PlayerX = 45;
    m_Record->PlayerY = 40;
    g_UserData = m_Record.get();
    m_Game = std::make_unique<c_Game>("game");
    g_Game = m_Game.get();
    m_Game->InitObjects();
    m_Game->InitMonsters();
    m_Game->Clock = 12 * 3600;
    m_Map = new c_Map("dinoland");
    m_Map->init();

    // The land's own kinds, on free dry tiles drawn at random.
    srand48(17);
    const int kinds[] = {1, 2, 3, 26, 5};
    for (int i = 0; i < kMonsters;) {
      const int x = static_cast<int>(lrand48() % m_Map->Width), y = static_cast<int>(lrand48() % m_Map->Height);
      const c_Tile* tile = m_Map->GetTile(x, y);
      if (!tile || tile->Block != 0 || tile->NPC || tile->Monster || tile->NoMonster || tile->IsTransition) continue;
      auto spawn = std::make_unique<c_SpawnMonster>();
      spawn->Init("dinoland", kinds[i % 5], 2000 + i, x, y, 120, false, false, false, false, false);
      if (!m_Map->CreateNewMonster(*spawn, x, y)) continue;
      m_Record->MonsterSpawn[spawn->Id].Present = 1;
      m_Spawns.push_back(std::move(spawn));
      ++i;
    }
  }
  ~c_MonsterBench() {
    m_Map->release();
    g_Game = nullptr;
    g_UserData = nullptr;
    engine::AutoreleasePool::getInstance()->clear();
    engine::ActionManager::getInstance()->clear();
  }

  // One frame: the player takes a step every few frames along a row and back, then
  // the map's monsters run, as the map's frame runs them.
  void Frame() {
    if (++m_Frame % 12 == 0) {
      c_Player* player = m_Map->Player;
      int next = player->GridX + m_Direction;
      const c_Tile* tile = m_Map->GetTile(next, player->GridY);
      if (!tile || tile->Block != 0 || tile->Monster || next < 20 || next > 70) {
        m_Direction = -m_Direction;
        next = player->GridX + m_Direction;
      }
      player->SetPlayerPosX(next);
      m_Record->Hp = 60;  // the walk goes on however hard it is bitten
    }
    m_Map->UpdateMonsters(kDt);
    for (engine::Node* monster : m_Map->EffectLayer->getChildren()) monster->update(kDt);
  }

  c_Map* m_Map = nullptr;

 private:
  std::unique_ptr<c_UserData> m_Record;
  std::unique_ptr<c_Game> m_Game;
  std::vector<std::unique_ptr<c_SpawnMonster>> m_Spawns;
  int m_Frame = 0;
  int m_Direction = 1;
};

void BM_MonsterFrame(benchmark::State& state) {
  c_MonsterBench bench;
  // Settle: every kind has shown each of its pictures and the lists have grown.
  for (int i = 0; i < 3000; ++i) bench.Frame();
  size_t made = 0;
  for (auto _ : state) {
    // Counted around the frame alone: the benchmark's own loop allocates between runs.
    const size_t before = BenchNewCalls();
    bench.Frame();
    made += BenchNewCalls() - before;
  }
  state.counters["new_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  state.counters["monsters"] = static_cast<double>(bench.m_Map->Monsters.size());
}
BENCHMARK(BM_MonsterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
