// A 1280x720 frame of 15 x 9 tiles of 96 px, 200 sprites and 30 labels: time per frame,
// heap allocations per frame (C++ operator new, and SDL's own allocations through
// SDL_SetMemoryFunctions), and the draw calls and quads actually drawn. A benchmark
// whose frame has a refused draw call or a lost quad fails instead of giving a time.
//
//   build/bench/quillmoor_bench --benchmark_filter=Render
//   xvfb-run -s "-screen 0 1280x720x24" build/bench/quillmoor_bench --benchmark_filter=RenderWindow
//
// BM_RenderFrame is the director's whole headless frame; BM_RenderCollectAndSort is the
// engine's own work (visit, draw-command build, sort); BM_RenderRasterise draws an
// already collected queue headless, BM_RenderRasteriseSdlOnly the same queue with SDL's
// software renderer alone (the engine's rasteriser off). BM_RenderWindowFrame is the
// whole frame in a window (skipped without a display). mixedLocalZ:1 gives the map's
// children mixed local Z orders.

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
#include "engine/sdl/SdlRenderer.h"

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

  bool ready = false;
  explicit BenchScene(bool headless) {
    if (!Director::getInstance()->initWindow("bench", kWidth, kHeight, headless)) return;
    ready = true;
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
        // The atlas holds 100 tiles: every frame lies inside it.
        Sprite* tile = Sprite::createWithSpriteFrame(frame((r * 15 + c) % 100, kTile));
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

// The scene of the present mode (headless or windowed), built again when the mode changes.
BenchScene* benchScene(bool headless = true) {
  static BenchScene* s = nullptr;
  static bool sceneHeadless = true;
  if (!s || sceneHeadless != headless) {
    if (s) {
      s->scene->release();
      Director::getInstance()->shutdown();
      delete s;
    }
    s = new BenchScene(headless);
    sceneHeadless = headless;
  }
  return s->ready ? s : nullptr;
}

// What a frame costs and draws, from the moment of its making to its report.
class FrameReport {
 public:
  FrameReport() : m_new(g_newCalls), m_sdl(g_sdlAllocs), m_stats(renderer()->getStats()) {}
  // The counters per frame; a failed draw call or a lost quad fails the benchmark.
  void finish(benchmark::State& state) {
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const RenderStats& now = renderer()->getStats();
    state.counters["new_per_frame"] = static_cast<double>(g_newCalls - m_new) / frames;
    state.counters["sdl_alloc_per_frame"] = g_sdlHooked ? static_cast<double>(g_sdlAllocs - m_sdl) / frames : -1;
    state.counters["draw_calls"] = static_cast<double>(now.drawCalls - m_stats.drawCalls) / frames;
    state.counters["quads"] = static_cast<double>(now.quadsDrawn - m_stats.quadsDrawn) / frames;
    state.counters["own_quads"] = static_cast<double>(now.quadsOwn - m_stats.quadsOwn) / frames;
    if (now.failedCalls != m_stats.failedCalls || now.quadsLost != m_stats.quadsLost) {
      state.SkipWithError(("SDL refused " + std::to_string(now.failedCalls - m_stats.failedCalls) + " draw calls, " +
                           std::to_string(now.quadsLost - m_stats.quadsLost) + " quads lost")
                              .c_str());
    }
  }

 private:
  static Renderer* renderer() { return Director::getInstance()->getRenderer(); }
  size_t m_new, m_sdl;
  RenderStats m_stats;
};

sdl::SdlRenderer* sdlRenderer() { return dynamic_cast<sdl::SdlRenderer*>(Director::getInstance()->getRenderer()); }

void BM_RenderFrame(benchmark::State& state) {
  BenchScene& bench = *benchScene();
  bench.setMixedZ(state.range(0) != 0);
  FrameReport report;
  for (auto _ : state) Director::getInstance()->drawFrame(1.0f / 60);
  report.finish(state);
}
BENCHMARK(BM_RenderFrame)->ArgName("mixedLocalZ")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RenderCollectAndSort(benchmark::State& state) {
  BenchScene& bench = *benchScene();
  bench.setMixedZ(state.range(0) != 0);
  bench.queue.clear();
  bench.scene->visit(bench.queue, Transform::identity(), 255);  // grow the queue once
  FrameReport report;
  for (auto _ : state) {
    bench.queue.clear();
    bench.scene->visit(bench.queue, Transform::identity(), 255);
    bench.queue.sort();
    benchmark::DoNotOptimize(bench.queue.commands().data());
  }
  report.finish(state);
  state.counters["commands"] = static_cast<double>(bench.queue.commands().size());
}
BENCHMARK(BM_RenderCollectAndSort)->ArgName("mixedLocalZ")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Draws the already collected queue; the engine's rasteriser on or off.
void RenderRasterise(benchmark::State& state, bool ownRasteriser) {
  BenchScene& bench = *benchScene();
  bench.setMixedZ(false);
  bench.queue.clear();
  bench.scene->visit(bench.queue, Transform::identity(), 255);
  bench.queue.sort();
  Renderer* renderer = Director::getInstance()->getRenderer();
  sdlRenderer()->setOwnRasteriser(ownRasteriser);
  renderer->beginFrame(Color4B(0, 0, 0, 255));
  renderer->drawQueue(bench.queue);  // SDL's first use of a texture allocates
  renderer->endFrame();
  FrameReport report;
  for (auto _ : state) {
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    renderer->drawQueue(bench.queue);
    renderer->endFrame();
  }
  report.finish(state);
  sdlRenderer()->setOwnRasteriser(true);
}

void BM_RenderRasterise(benchmark::State& state) { RenderRasterise(state, true); }
BENCHMARK(BM_RenderRasterise)->Unit(benchmark::kMillisecond);

void BM_RenderRasteriseSdlOnly(benchmark::State& state) { RenderRasterise(state, false); }
BENCHMARK(BM_RenderRasteriseSdlOnly)->Unit(benchmark::kMillisecond);

// In a window (run it under Xvfb, or on a desktop): skipped where SDL has no display.
void BM_RenderWindowFrame(benchmark::State& state) {
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  BenchScene* bench = driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen")
                          ? nullptr
                          : benchScene(false);
  if (!bench) {
    state.SkipWithError("no display: the window benchmark needs one (xvfb-run)");
    for (auto _ : state) {
    }
    return;
  }
  // A window presents in step with the display where the driver offers it: that would
  // measure the display's rate, not the frame.
  SDL_RenderSetVSync(sdlRenderer()->getSdlRenderer(), 0);
  bench->setMixedZ(false);
  FrameReport report;
  for (auto _ : state) Director::getInstance()->drawFrame(1.0f / 60);
  report.finish(state);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdlRenderer()->getSdlRenderer(), &info);
  state.SetLabel(info.name ? info.name : "?");
  benchScene(true);  // the headless scene again for whatever runs next
}
BENCHMARK(BM_RenderWindowFrame)->Unit(benchmark::kMillisecond);

}  // namespace
