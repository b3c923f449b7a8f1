// A 1280x720 frame of 15 x 9 tiles of 96 px, 200 sprites and 30 labels: time per frame,
// heap allocations per frame (C++ operator new, and SDL's own allocations through
// SDL_SetMemoryFunctions), and the draw calls and quads actually drawn. A benchmark
// whose frame has a refused draw call or a lost quad fails instead of giving a time. A
// quarter of the sprites face left by a negative scale, and four smoothly filtered
// pictures are stretched four times (as the candle's light is).
//
//   build/bench/quillmoor_bench --benchmark_filter=Render
//   xvfb-run -s "-screen 0 1280x720x24" build/bench/quillmoor_bench --benchmark_filter=RenderWindow
//
// BM_RenderFrame is the director's whole headless frame; BM_RenderCollectAndSort is the
// engine's own work (visit, draw-command build, sort); BM_RenderRasterise draws an
// already collected queue headless, BM_RenderRasteriseSdlOnly the same queue with SDL's
// software renderer alone (the engine's rasteriser off). BM_RenderWindowFrame is the
// whole frame in a window (skipped without a display). mixedLocalZ:1 gives the map's
// children mixed local Z orders. BM_RenderMirroredSprite compares a sprite mirrored by a
// negative scale with the same sprite facing right. BM_RenderCandleLight is a cave's
// candle light alone, its scale held or changing every frame.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/sdl/SdlRenderer.h"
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
  Image* pageImage = nullptr;   // the pictures of its textures, for the bare SDL program
  Image* glyphImage = nullptr;
  Image* smoothImage = nullptr;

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
    pageImage = page;
    page->retain();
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
    glyphImage = glyphs;
    glyphs->retain();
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
      // Monsters and the player facing left: a negative scale.
      if (i % 4 == 1) s->setScaleX(-s->getScaleY());
      map->addChild(s);
      sprites.push_back(s);
    }
    // Smoothly filtered pictures stretched large, as the candle's light in a cave.
    Image* smooth = Image::create(64, 64);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        uint8_t* p = smooth->getData().data() + (static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4;
        const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
        p[0] = p[1] = p[2] = 0;
        p[3] = static_cast<uint8_t>(std::min(255, d / 4));
      }
    }
    smoothImage = smooth;
    smooth->retain();
    Texture2D* smoothTexture = Texture2D::createWithImage(smooth);
    smoothTexture->setAntiAliasTexParameters();
    for (int i = 0; i < 4; ++i) {
      Sprite* s = Sprite::createWithTexture(smoothTexture);
      s->setScale(4);
      s->setPosition(static_cast<float>(160 + i * 320), static_cast<float>(kHeight / 2));
      map->addChild(s);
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
  // Another benchmark (the game's) may have set the director up anew in between.
  const bool stillRunning = s && s->ready && Director::getInstance()->getRunningScene() == s->scene;
  if (!s || sceneHeadless != headless || !stillRunning) {
    if (s) {
      if (s->ready) {
        s->scene->release();
        s->pageImage->release();
        s->glyphImage->release();
        s->smoothImage->release();
      }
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

// A monster's sprite (48 px of the atlas drawn at 96 px), facing right or, mirrored by a
// negative scale, left: 100 of them over the ground, drawn headless. Goal: the mirrored
// one within 1.2 times the other.
void BM_RenderMirroredSprite(benchmark::State& state) {
  BenchScene& bench = *benchScene();
  const bool mirrored = state.range(0) != 0;
  Texture2D* atlas = bench.sprites.front()->getTexture();
  Scene* scene = Scene::create();
  for (int i = 0; i < 100; ++i) {
    Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::create(
        atlas, Rect(static_cast<float>((i % 10) * 96), 0, 48, 48), false, Vec2(0, 0), Size(48, 48)));
    s->setScale(2);
    if (mirrored) s->setScaleX(-2);
    s->setPosition(static_cast<float>(60 + (i % 12) * 100), static_cast<float>(60 + (i / 12) * 75));
    scene->addChild(s);
  }
  RenderQueue queue;
  scene->visit(queue, Transform::identity(), 255);
  queue.sort();
  Renderer* renderer = Director::getInstance()->getRenderer();
  renderer->beginFrame(Color4B(0, 0, 0, 255));
  renderer->drawQueue(queue);
  renderer->endFrame();
  FrameReport report;
  for (auto _ : state) {
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    renderer->drawQueue(queue);
    renderer->endFrame();
  }
  report.finish(state);
}
BENCHMARK(BM_RenderMirroredSprite)->ArgName("mirrored")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A candle's light over the ground, as a dark cave shows it: a 128 px picture, clear in
// the middle, sixteen shades, black outside, smoothly stretched to the screen's size over
// f (58 while the candle is long; burning:1 steps f from 58 to 116, a new scale every
// frame, as the last candle burns down). direct:0 leaves the stretch to SDL, kept while
// the scale holds (how the light was drawn before the own rasteriser stretched it).
void BM_RenderCandleLight(benchmark::State& state) {
  if (!benchScene()) {
    state.SkipWithError("no headless renderer");
    for (auto _ : state) {
    }
    return;
  }
  const bool burning = state.range(0) != 0, direct = state.range(1) != 0;
  // Made for each run: another benchmark may have started the renderer anew.
  Texture2D* light = [] {
    Image* image = Image::create(128, 128);
    for (int y = 0; y < 128; ++y) {
      for (int x = 0; x < 128; ++x) {
        const float d = std::hypot(static_cast<float>(x) - 63.5f, static_cast<float>(y) - 63.5f) / 64;
        const int shade = std::clamp(static_cast<int>((d - 0.3f) / 0.3f * 16), 0, 16);
        uint8_t* p = image->getData().data() + (static_cast<size_t>(y) * 128 + static_cast<size_t>(x)) * 4;
        p[0] = p[1] = p[2] = 0;
        p[3] = static_cast<uint8_t>(std::min(255, shade * 16));
      }
    }
    Texture2D* texture = Texture2D::createWithImage(image);
    texture->setAntiAliasTexParameters();
    return texture;
  }();
  Scene* scene = Scene::create();
  scene->retain();
  scene->addChild(LayerColor::create(Color4B(120, 90, 60, 255), kWidth, kHeight));
  Sprite* overlay = Sprite::createWithTexture(light);
  overlay->setPosition(kWidth / 2.0f, kHeight / 2.0f + 20);
  scene->addChild(overlay);
  float f = 58;
  RenderQueue queue;
  Renderer* renderer = Director::getInstance()->getRenderer();
  sdlRenderer()->setDirectSmoothStretch(direct);
  const uint64_t stretchedBefore = renderer->getStats().quadsStretched;
  FrameReport report;
  for (auto _ : state) {
    if (burning) f = f >= 116 ? 58 : f + 0.05f;
    overlay->setScaleX(kWidth / f);
    overlay->setScaleY(kHeight / f);
    queue.clear();
    scene->visit(queue, Transform::identity(), 255);
    queue.sort();
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    renderer->drawQueue(queue);
    renderer->endFrame();
  }
  report.finish(state);
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["stretched"] = static_cast<double>(renderer->getStats().quadsStretched - stretchedBefore) / frames;
  sdlRenderer()->setDirectSmoothStretch(true);
  scene->release();
}
BENCHMARK(BM_RenderCandleLight)
    ->ArgNames({"burning", "direct"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

// A bare SDL program making the engine's calls for the same frame: the quads of the
// collected queue in the same batches, without the engine. Headless on a surface of the
// given format, or in a window of its own.
class BareSdl {
 public:
  BareSdl(BenchScene& bench, bool headless, Uint32 surfaceFormat, Uint32 textureFormat) {
    if (headless) {
      m_surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, surfaceFormat);
      m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
    } else {
      m_window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, 0);
      m_renderer = m_window ? SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    }
    if (!m_renderer) return;
    bench.queue.clear();
    bench.scene->visit(bench.queue, Transform::identity(), 255);
    bench.queue.sort();
    for (const DrawCommand& cmd : bench.queue.commands()) {
      if (cmd.kind != DrawCommand::Kind::TexturedQuad || cmd.color.a == 0) continue;
      float minX = cmd.corners[0].x, maxX = minX, minY = cmd.corners[0].y, maxY = minY;
      for (const Vec2& c : cmd.corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
      }
      if (maxX <= 0 || minX >= kWidth || maxY <= 0 || minY >= kHeight) continue;
      SDL_Texture* texture = textureOf(cmd.texture, bench, textureFormat);
      const SDL_BlendMode blend = cmd.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
      if (m_batches.empty() || m_batches.back().texture != texture || m_batches.back().blend != blend) {
        m_batches.push_back(Batch{texture, blend, {}, {}});
      }
      Batch& b = m_batches.back();
      const int base = static_cast<int>(b.vertices.size());
      const SDL_Color color{cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a};
      for (int i = 0; i < 4; ++i) {
        b.vertices.push_back(SDL_Vertex{SDL_FPoint{cmd.corners[i].x, kHeight - cmd.corners[i].y}, color,
                                        SDL_FPoint{cmd.uvs[i].x, cmd.uvs[i].y}});
      }
      for (int i : {0, 1, 3, 1, 2, 3}) b.indices.push_back(base + i);
      ++m_quads;
    }
  }
  ~BareSdl() {
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_window) SDL_DestroyWindow(m_window);
  }
  bool ready() const { return m_renderer != nullptr; }
  // One frame; false when SDL refuses a call.
  bool frame() {
    bool ok = true;
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    for (const Batch& b : m_batches) {
      SDL_SetTextureBlendMode(b.texture, b.blend);
      ok = SDL_RenderGeometry(m_renderer, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                              b.indices.data(), static_cast<int>(b.indices.size())) == 0 && ok;
    }
    SDL_RenderPresent(m_renderer);
    return ok;
  }
  size_t batches() const { return m_batches.size(); }
  size_t quads() const { return m_quads; }

 private:
  struct Batch {
    SDL_Texture* texture;
    SDL_BlendMode blend;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };
  SDL_Texture* textureOf(Texture2D* texture, BenchScene& bench, Uint32 format) {
    for (auto& [engineTexture, sdlTexture] : m_textures) {
      if (engineTexture == texture) return sdlTexture;
    }
    const int wide = texture->getPixelsWide();
    const Image* image = wide == bench.pageImage->getWidth()    ? bench.pageImage
                         : wide == bench.smoothImage->getWidth() ? bench.smoothImage
                                                                 : bench.glyphImage;
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image->getData().data()), image->getWidth(),
                                                           image->getHeight(), 32, image->getWidth() * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rgba, format, 0);
    SDL_Texture* made = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_STATIC, image->getWidth(), image->getHeight());
    SDL_UpdateTexture(made, nullptr, converted->pixels, converted->pitch);
    SDL_SetTextureScaleMode(made, texture->isAliased() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_FreeSurface(converted);
    SDL_FreeSurface(rgba);
    m_textures.emplace_back(texture, made);
    return made;
  }
  SDL_Surface* m_surface = nullptr;
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  std::vector<Batch> m_batches;
  std::vector<std::pair<Texture2D*, SDL_Texture*>> m_textures;
  size_t m_quads = 0;
};

void RunBareSdl(benchmark::State& state, BareSdl& bare) {
  if (!bare.ready()) {
    state.SkipWithError("SDL gives no renderer");
    for (auto _ : state) {
    }
    return;
  }
  bare.frame();  // textures are set up on first use
  bool ok = true;
  for (auto _ : state) ok = bare.frame() && ok;
  state.counters["draw_calls"] = static_cast<double>(bare.batches());
  state.counters["quads"] = static_cast<double>(bare.quads());
  if (!ok) state.SkipWithError("SDL refused a draw call");
}

// Headless: the surface and textures in RGBA byte order, as the engine had them, and in
// the formats the engine's headless renderer now gives SDL.
void BM_RenderBareSdl(benchmark::State& state) {
  BenchScene& bench = *benchScene();
  const bool engineFormats = state.range(0) != 0;
  BareSdl bare(bench, true, engineFormats ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32,
               engineFormats ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32);
  RunBareSdl(state, bare);
}
BENCHMARK(BM_RenderBareSdl)->ArgName("xrgbSurface")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

bool HaveDisplay() {
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen")) return false;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// In a window (run it under Xvfb, or on a desktop): skipped where SDL has no display.
void BM_RenderWindowFrame(benchmark::State& state) {
  BenchScene* bench = HaveDisplay() ? benchScene(false) : nullptr;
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

// The bare SDL program in a window of its own, beside the engine's window frame.
void BM_RenderWindowBareSdl(benchmark::State& state) {
  if (!HaveDisplay()) {
    state.SkipWithError("no display: the window benchmark needs one (xvfb-run)");
    for (auto _ : state) {
    }
    return;
  }
  BareSdl bare(*benchScene(), false, 0, SDL_PIXELFORMAT_ARGB8888);
  RunBareSdl(state, bare);
}
BENCHMARK(BM_RenderWindowBareSdl)->Unit(benchmark::kMillisecond);

}  // namespace
