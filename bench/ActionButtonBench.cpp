// The action button's prediction, run every frame: the player faces a busy tile (an
// object it has no tool for, a seed spot in use, a tile waiting for an item it lacks,
// water beside it without a rod, forty condition tiles on the map), so every rule is
// tried before the answer "nothing". Goal: under 5 microseconds, no heap allocation.
//   build/bench/quillmoor_bench --benchmark_filter=ActionButton

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "Allocations.h"
#include "app/Quillmoor.h"
#include "content/ObjectList.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "game/Game.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/Tile.h"

namespace {

void BM_ActionButtonBusyTile(benchmark::State& state) {
  engine::Director* director = engine::Director::getInstance();
  director->initWindow("bench", 1280, 720, true);
  g_TileSize = 96;
  g_GlobalScaling = 1;
  std::unique_ptr<c_UserData> record(new c_UserData());
  for (uint16_t& count : record->Inventory) count = c_UserData::kNeverOwned;
  g_UserData = record.get();
  auto game = std::make_unique<c_Game>("game");
  g_Game = game.get();
  game->ObjectKinds.resize(c_UserData::kObjectKinds);
  for (int id = 0; id < c_UserData::kObjectKinds; ++id) {
    auto kind = std::make_unique<c_ObjectList>();
    kind->Id = id;
    std::snprintf(kind->Resource, sizeof kind->Resource, "item_%d", id);
    game->ObjectKinds[id] = std::move(kind);
  }
  game->ObjectKinds[150]->Tool = 74;  // an axe the player does not have

  constexpr int kSide = 9;
  c_Map* map = new c_Map("bench");
  map->Width = map->Height = kSide;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      auto* tile = new c_Tile();
      tile->Map = map;
      tile->GridX = x;
      tile->GridY = y;
      map->Grid.push_back(tile);
    }
  }
  for (int i = 0; i < 40; ++i) {
    auto* wanting = new c_Tile();
    wanting->GridX = i % kSide;
    wanting->GridY = i / kSide;
    wanting->Condition = static_cast<short>(100 + i);
    wanting->WantedObject = static_cast<short>(120 + i % 10);
    map->ConditionTiles.push_back(wanting);
  }
  map->FishIds = {40};
  map->FishChances = {50};
  map->FishWaterTypes = {-1};
  c_Player* player = map->Player;
  player->GridX = 4;
  player->GridY = 4;
  player->Facing = c_Player::Front;
  c_Tile* front = map->GetTile(4, 5);
  map->CreateNewObject(nullptr, game->ObjectKinds[150].get(), 4, 5);
  c_SeedList spot;
  spot.Empty = false;
  front->Seed = &spot;
  front->AcceptCondition = 139;  // the last condition tile
  map->GetTile(3, 4)->Block = 2;  // water to the left

  const size_t before = BenchNewCalls();
  size_t frames = 0;
  for (auto _ : state) {
    player->SetActionButton();
    benchmark::DoNotOptimize(record->ActionItem);
    ++frames;
  }
  state.counters["new_per_call"] = frames ? static_cast<double>(BenchNewCalls() - before) / frames : 0;
  state.counters["item"] = record->ActionItem;
  front->Seed = nullptr;
  map->release();
  g_Game = nullptr;
  game.reset();
  g_UserData = nullptr;
  engine::AutoreleasePool::getInstance()->clear();
  director->shutdown();
}
BENCHMARK(BM_ActionButtonBusyTile)->Unit(benchmark::kMicrosecond);

}  // namespace
