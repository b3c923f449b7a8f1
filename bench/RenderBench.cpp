// A headless 1280x720 frame of 15 x 9 tiles of 96 px, 200 sprites and 30 labels:
// time per frame, and heap allocations per frame (C++ operator new, and SDL's own
// allocations through SDL_SetMemoryFunctions).
//
//   build/bench/quillmoor_bench --benchmark_filter=Render
//
// BM_RenderFrame is the director's whole frame; BM_RenderCollectAndSort is the engine's
// own work (visit, draw-command build, sort); BM_RenderRasterise is the SDL software
// renderer drawing an already collected queue. mixedLocalZ:1 gives the map's children
// mixed local Z orders.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "Allocations.h"

namespace {

size_t g_newCalls = 0;
size_t g_sdlAllocs = 0;

void* countingMalloc(size_t size) {
  ++g_sdlAllocs;
  return std::malloc(size);
}
void* countingCalloc(size_t n, size_t size) {
  ++g_sdlAllocs;
  return std::calloc(n, size);
}
void* countingRealloc(void* p, size_t size) {
  ++g_sdlAllocs;
  return std::realloc(p, size);
}
void countingFree(void* p) { std::free(p); }

// SDL's allocations are counted from the start of the program.
const bool g_sdlHooked = SDL_SetMemoryFunctions(countingMalloc, countingCalloc, countingRealloc, countingFree) == 0;

}  // namespace

// The replaced operators pair malloc with free themselves; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
  ++g_newCalls;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  ++g_newCalls;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

size_t BenchNewCalls() { return g_newCalls; }

namespace {

using namespace engine;

constexpr int kWidth = 1280, kHeight = 720, kTile = 96;

// The frame's scene: built once, kept for every benchmark.
struct BenchScene {
  Scene* scene = nullptr;
  RenderQueue queue;
  std::vector<Sprite*> sprites;

  // Mixed local Z orders among the map's children make Node::visit sort a copy of the
  // child list every frame; in order, it walks the list as it is.
  void setMixedZ(bool mixed) {
    for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setLocalZOrder(mixed ? static_cast<int>(i % 3) - 1 : 0);
    for (int i = 0; i < 3; ++i) Director::getInstance()->drawFrame(1.0f / 60);
  }

  BenchScene() {
    Director::getInstance()->initWindow("bench", kWidth, kHeight, true);
    // A 1024x1024 atlas page: a 10 x 10 grid of 96 px tiles with a pattern.
    Image* page = Image::create(1024, 1024);
    for (int y = 0; y < 1024; ++y) {
      for (int x = 0; x < 1024; ++x) {
        uint8_t* p = page->getData().data() + (static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)) * 4;
        p[0] = static_cast<uint8_t>(x);
        p[1] = static_cast<uint8_t>(y);
        p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
        p[3] = ((x / 8 + y / 8) % 7 == 0) ? 0 : 255;  // some holes, as sprites have
      }
    }
    Texture2D* atlas = Texture2D::createWithImage(page);
    atlas->setAliasTexParameters();
    auto frame = [&](int i, int size) {
      return SpriteFrame::create(atlas, Rect(static_cast<float>((i % 10) * 96), static_cast<float>((i / 10) * 96),
                                             static_cast<float>(size), static_cast<float>(size)),
                                 false, Vec2(0, 0), Size(static_cast<float>(size), static_cast<float>(size)));
    };

    // A bitmap font with a page beside it.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "qm_render_bench";
    std::filesystem::create_directories(dir);
    Image* glyphs = Image::create(256, 16);
    for (size_t i = 0; i < glyphs->getData().size(); ++i) glyphs->getData()[i] = (i % 4 == 3) ? ((i / 4) % 3 ? 255 : 0) : 255;
    glyphs->saveToPNG((dir / "bench.png").string());
    std::ofstream fnt(dir / "bench.fnt");
    fnt << "common lineHeight=16 base=13 scaleW=256 scaleH=16 pages=1\npage id=0 file=\"bench.png\"\n";
    for (int c = 32; c < 127; ++c) {
      fnt << "char id=" << c << " x=" << ((c - 32) % 32) * 8 << " y=0 width=8 height=14 xoffset=0 yoffset=1 xadvance=9 page=0\n";
    }
    fnt.close();

    scene = Scene::create();
    scene->retain();
    Node* map = Node::create();
    scene->addChild(map);
    for (int r = 0; r < 9; ++r) {
      for (int c = 0; c < 15; ++c) {
        Sprite* tile = Sprite::createWithSpriteFrame(frame(r * 15 + c, kTile));
        tile->setAnchorPoint(Vec2(0, 0));
        tile->setPosition(static_cast<float>(c * kTile - 40), static_cast<float>(r * kTile - 24));
        map->addChild(tile);
      }
    }
    for (int i = 0; i < 200; ++i) {
      Sprite* s = Sprite::createWithSpriteFrame(frame(i % 100, 48));
      s->setPosition(static_cast<float>((i * 97) % kWidth), static_cast<float>((i * 53) % kHeight));
      s->setOpacity(static_cast<uint8_t>(128 + i % 128));
      if (i % 5 == 0) s->setScale(1.5f);
      if (i % 7 == 0) s->setFlippedX(true);
      map->addChild(s);
      sprites.push_back(s);
    }
    Node* hud = Node::create();
    hud->setGlobalZOrder(3);
    scene->addChild(hud);
    for (int i = 0; i < 30; ++i) {
      Label* label = Label::createWithBMFont((dir / "bench.fnt").string(), "Gold 1234 - Day " + std::to_string(i),
                                             TextHAlignment::CENTER, 200);
      label->setGlobalZOrder(3);
      label->setPosition(static_cast<float>(100 + (i % 6) * 200), static_cast<float>(60 + (i / 6) * 130));
      label->setColor(Color3B(255, 209, 130));
      hud->addChild(label);
    }
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->setFixedDeltaTime(1.0f / 60);
    for (int i = 0; i < 5; ++i) Director::getInstance()->drawFrame(1.0f / 60);  // steady state
  }
};

BenchScene& benchScene() {
  static BenchScene* s = new BenchScene();
  return *s;
}

void reportAllocations(benchmark::State& state, size_t newBefore, size_t sdlBefore) {
  double frames = static_cast<double>(state.iterations());
  state.counters["new_per_frame"] = static_cast<double>(g_newCalls - newBefore) / frames;
  state.counters["sdl_alloc_per_frame"] = g_sdlHooked ? static_cast<double>(g_sdlAllocs - sdlBefore) / frames : -1;
}

void BM_RenderFrame(benchmark::State& state) {
  BenchScene& bench = benchScene();
  bench.setMixedZ(state.range(0) != 0);
  size_t newBefore = g_newCalls, sdlBefore = g_sdlAllocs;
  for (auto _ : state) Director::getInstance()->drawFrame(1.0f / 60);
  reportAllocations(state, newBefore, sdlBefore);
}
BENCHMARK(BM_RenderFrame)->ArgName("mixedLocalZ")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RenderCollectAndSort(benchmark::State& state) {
  BenchScene& bench = benchScene();
  bench.setMixedZ(state.range(0) != 0);
  bench.queue.clear();
  bench.scene->visit(bench.queue, Transform::identity(), 255);  // grow the queue once
  size_t newBefore = g_newCalls, sdlBefore = g_sdlAllocs;
  for (auto _ : state) {
    bench.queue.clear();
    bench.scene->visit(bench.queue, Transform::identity(), 255);
    bench.queue.sort();
    benchmark::DoNotOptimize(bench.queue.commands().data());
  }
  state.counters["commands"] = static_cast<double>(bench.queue.commands().size());
  reportAllocations(state, newBefore, sdlBefore);
}
BENCHMARK(BM_RenderCollectAndSort)->ArgName("mixedLocalZ")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RenderRasterise(benchmark::State& state) {
  BenchScene& bench = benchScene();
  bench.setMixedZ(false);
  bench.queue.clear();
  bench.scene->visit(bench.queue, Transform::identity(), 255);
  bench.queue.sort();
  Renderer* renderer = Director::getInstance()->getRenderer();
  size_t newBefore = g_newCalls, sdlBefore = g_sdlAllocs;
  for (auto _ : state) {
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    renderer->drawQueue(bench.queue);
    renderer->endFrame();
  }
  reportAllocations(state, newBefore, sdlBefore);
}
BENCHMARK(BM_RenderRasterise)->Unit(benchmark::kMillisecond);

}  // namespace
