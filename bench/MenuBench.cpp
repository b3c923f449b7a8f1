// Opening the items list with all 250 object kinds owned (its layout read, built and
// the rows filled, as the scene manager does it), goal under 4 ms; and scrolling it by
// one row (the shift and the re-base with its refill), goal under 0.2 ms.
//   build/bench/quillmoor_bench --benchmark_filter=Menu

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"
#include "game/Game.h"
#include "menus/MenuItemLists.h"
#include "save/UserData.h"

namespace {

struct s_Owned {
  std::unique_ptr<c_UserData> record;
  std::unique_ptr<c_Game> game;

  s_Owned() {
    engine::Director::getInstance()->initWindow("bench", 1280, 720, true);
    engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);
    for (const char* atlas : {"res/main1.plist", "res/items.plist", "res/main_gameplay1.plist"}) {
      engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    }
    g_GlobalScaling = 1;
    record = std::make_unique<c_UserData>();
    record->Init();
    g_UserData = record.get();
    game = std::make_unique<c_Game>("game");
    g_Game = game.get();
    // Every kind an item (Type 0), owned and described.
    game->ObjectKinds.resize(c_UserData::kObjectKinds);
    for (int id = 0; id < c_UserData::kObjectKinds; ++id) {
      auto kind = std::make_unique<c_ObjectList>();
      kind->Id = id;
      std::snprintf(kind->Resource, sizeof kind->Resource, "obj_%d", 4 + id % 40);
      std::snprintf(kind->Label, sizeof kind->Label, "o%d", id);
      std::snprintf(kind->Description, sizeof kind->Description, "o%d_d", id);
      game->ObjectKinds[static_cast<size_t>(id)] = std::move(kind);
      record->Inventory[id] = static_cast<uint16_t>(1 + id);
    }
  }
  ~s_Owned() {
    g_Game = nullptr;
    g_UserData = nullptr;
    engine::AutoreleasePool::getInstance()->clear();
    engine::Director::getInstance()->shutdown();
  }
};

void BM_MenuOpenItemList(benchmark::State& state) {
  s_Owned owned;
  for (auto _ : state) {
    auto* list = static_cast<c_MenuItem*>(c_SceneManager::CreateMenuByName("menuitem", 0, true));
    list->SetActive(true);
    benchmark::DoNotOptimize(list);
    if (list->m_NbEntries != c_UserData::kObjectKinds || list->m_RowIds.size() != 7) {
      state.SkipWithError("the list did not fill");
      break;
    }
    state.PauseTiming();
    engine::AutoreleasePool::getInstance()->clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MenuOpenItemList)->Unit(benchmark::kMillisecond);

void BM_MenuScrollOneRow(benchmark::State& state) {
  s_Owned owned;
  auto* list = static_cast<c_MenuItem*>(c_SceneManager::CreateMenuByName("menuitem", 0, true));
  list->retain();
  list->SetActive(true);
  int direction = -1;
  for (auto _ : state) {
    // Down the list and back, a whole row (one re-base and refill) per step.
    list->InitiateScroll(direction * 50);
    if (list->m_Top >= 200) direction = 1;
    if (list->m_Top <= 0) direction = -1;
  }
  list->release();
}
BENCHMARK(BM_MenuScrollOneRow)->Unit(benchmark::kMicrosecond);

}  // namespace
