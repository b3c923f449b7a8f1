// One frame of the HUD: its status update plus the layer's touch and tooltip pass over
// every element, with a finger held where no button takes it (the worst case: every
// element is offered the touch). Goal: under 50 microseconds.
//   build/bench/quillmoor_bench --benchmark_filter=Hud

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/Input.h"
#include "app/Quillmoor.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "save/UserData.h"

namespace {

void BM_HudFrame(benchmark::State& state) {
  engine::Director* director = engine::Director::getInstance();
  director->initWindow("bench", 1280, 720, true);
  engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/main_gameplay1.plist");
  g_GlobalScaling = 1;

  std::unique_ptr<c_UserData> record(new c_UserData());
  record->Init();
  record->MaxHp = 40;
  record->Hp = 16;  // 40 %: the hearts blink every frame
  g_UserData = record.get();
  // A full table of object kinds, some of them food and new.
  auto game = std::make_unique<c_Game>("game");
  g_Game = game.get();
  game->ObjectKinds.resize(c_UserData::kObjectKinds);
  for (int id = 0; id < c_UserData::kObjectKinds; ++id) {
    auto kind = std::make_unique<c_ObjectList>();
    kind->Type = id % 13;
    kind->Heal = id % 7;
    std::snprintf(kind->Resource, sizeof kind->Resource, "item_icon_%d", id);
    game->ObjectKinds[id] = std::move(kind);
    record->Inventory[id] = static_cast<uint16_t>(id % 3);
  }
  game->NewItem[12] = 1;
  record->InterfaceItem = 7;
  record->ActionItem = 20;

  g_Input = new c_Input(nullptr);
  auto* hud = new c_MainInterface();
  hud->init(0, false);
  hud->SetActive(true);
  for (auto _ : state) {
    // A finger held in the middle of the screen, over no button.
    g_TouchProcessed = false;
    g_Input->TouchDown[0] = true;
    g_Input->PrevTouchDown[0] = true;
    g_Input->TouchX[0] = 640;
    g_Input->TouchY[0] = 300;
    hud->update(1.0f / 60);
    benchmark::DoNotOptimize(hud);
  }
  hud->release();
  delete g_Input;
  g_Input = nullptr;
  g_Game = nullptr;
  g_UserData = nullptr;
  engine::AutoreleasePool::getInstance()->clear();
  director->shutdown();
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
