// A whole frame of the program at 1280x720, as `quillmoor --scene game` runs it from a
// ready save (a game past its openings, the movement control chosen, at noon): the root
// scene after its loading screen, the gameplay scene with the HUD, every update and the
// drawing; headless, and in a window (skipped without a display). Reports the draw calls
// and quads drawn; a refused draw call or a lost quad fails it. (BM_GameFrame measures
// the gameplay scene alone.)
//
// BM_ProgramFrame is dinoland. BM_BusyFrame is the busiest frame the game draws: the
// dark cave dinocave2 lit by one candle (candle:110, more than 90 s left; candle:60, the
// light shrinking as it burns down, its overlay's scale new every frame), 40 monsters on
// the screen around the player; goal 2 ms or less and no allocation a frame
// (new_per_frame). `stretched` counts the smooth stretches the own rasteriser drew a frame.
// BM_MapFrame/NAME is every shipped map, with the median and 99th percentile of its
// frames (p50_ms, p99_ms); goal 2 ms or less for both. BM_NightFrame/NAME is an outdoor
// land at 23:00 where its windows, fires, lamps or lava shine on the screen, with the
// same figures and the allocations a frame (new_per_frame, goal 0).
//
//   build/bench/quillmoor_bench --benchmark_filter='ProgramFrame|BusyFrame|MapFrame|NightFrame'
//   xvfb-run -s "-screen 0 1280x720x24" build/bench/quillmoor_bench --benchmark_filter=ProgramFrameWindow

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "Allocations.h"
#include "app/Quillmoor.h"
#include "content/SpawnMonster.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/sdl/SdlRenderer.h"
#include "game/Game.h"
#include "monsters/MapMonster.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

constexpr float kDt = 1.0f / 60;

// Where the program runs: a map and tile, and what the save holds beyond a ready game.
struct s_Place {
  const char* map;
  int x, y;
  std::function<void(c_UserData&)> dress;
  bool operator==(const s_Place& other) const { return std::strcmp(map, other.map) == 0 && x == other.x && y == other.y; }
};

// The running game at a place, headless or in a window (the game starts again when the
// place or the mode changes); null (with the reason) when it could not be reached.
engine::Scene* GameAt(const s_Place& place, bool headless, std::string& error) {
  static engine::Scene* root = nullptr;
  static bool rootHeadless = true;
  static s_Place rootPlace{"", 0, 0, nullptr};
  engine::Director* director = engine::Director::getInstance();
  if (root && director->getRunningScene() == root && rootHeadless == headless && rootPlace == place) return root;
  root = nullptr;
  engine::setLogLevel(engine::LogLevel::Error);
  if (!headless) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen")) ||
        SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = "no display: the window benchmark needs one (xvfb-run)";
      return nullptr;
    }
  }
  if (!director->initWindow("bench", 1280, 720, headless)) {
    error = headless ? "no off-screen surface" : "no window";
    return nullptr;
  }
  rootHeadless = headless;
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setResourceRoot(QM_BUILT_DATA_DIR);
  // The save folder goes at exit; the engine stays to the end of the process.
  static struct SaveFolder {
    std::string path;
    SaveFolder() {
      char pattern[] = "/tmp/qm-programbench-XXXXXX";
      path = mkdtemp(pattern) ? pattern : "/tmp/qm-framebench";
    }
    ~SaveFolder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } folder;
  files->setWritablePath(folder.path + "/");
  {
    // A saved game on the map, as the player left it there: past the openings, with the
    // movement control chosen, at noon.
    auto* saved = new c_UserData();
    saved->Init();
    saved->IntroCompleted = 1;
    saved->FirstLaunch = 3;
    saved->Sexe = 2;
    saved->MovementMode = 1;
    saved->Time = 12 * 3600;
    saved->SetMap(place.map);
    saved->SetPos(place.x, place.y);
    if (place.dress) place.dress(*saved);
    const bool written = saved->SaveUserData();
    delete saved;
    if (!written) {
      error = std::string("the save on ") + place.map + " cannot be written";
      return nullptr;
    }
  }
  Quillmoor::FirstBaseScene = "game";
  engine::Device::setRandomSeed(1);
  root = Quillmoor::Launch();
  director->runWithScene(root);
  director->setFixedDeltaTime(kDt);
    // The loading screen, then the game settles.
  for (int i = 0; i < Quillmoor::kLoadingSteps + 120; ++i) director->drawFrame(kDt);
  if (!g_Game || std::strcmp(g_Game->LiveMapName(), place.map) != 0) {
    error = std::string("the game is not on ") + place.map + " but on " + (g_Game ? g_Game->LiveMapName() : "nothing");
    return nullptr;
  }
  rootPlace = place;
  return root;
}

const s_Place kDinoland{"dinoland", 29, 41, nullptr};

void RunProgramFrame(benchmark::State& state, bool headless, const s_Place& place = kDinoland) {
  std::string error;
  if (!GameAt(place, headless, error)) {
    state.SkipWithError(error.c_str());
    for (auto _ : state) {
    }
    return;
  }
  engine::Director* director = engine::Director::getInstance();
  // A window would present in step with the display: that measures the display.
  if (auto* sdl = dynamic_cast<engine::sdl::SdlRenderer*>(director->getRenderer()); sdl && !headless) {
    SDL_RenderSetVSync(sdl->getSdlRenderer(), 0);
  }
  const engine::RenderStats before = director->getRenderer()->getStats();
  const size_t newBefore = BenchNewCalls();
  for (auto _ : state) director->drawFrame(kDt);
  const size_t newCalls = BenchNewCalls() - newBefore;
  const engine::RenderStats& after = director->getRenderer()->getStats();
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["new_per_frame"] = static_cast<double>(newCalls) / frames;
  state.counters["draw_calls"] = static_cast<double>(after.drawCalls - before.drawCalls) / frames;
  state.counters["quads"] = static_cast<double>(after.quadsDrawn - before.quadsDrawn) / frames;
  state.counters["own_quads"] = static_cast<double>(after.quadsOwn - before.quadsOwn) / frames;
  state.counters["stretched"] = static_cast<double>(after.quadsStretched - before.quadsStretched) / frames;
  if (after.failedCalls != before.failedCalls || after.quadsLost != before.quadsLost) {
    state.SkipWithError(("SDL refused " + std::to_string(after.failedCalls - before.failedCalls) + " draw calls, " +
                         std::to_string(after.quadsLost - before.quadsLost) + " quads lost")
                            .c_str());
  }
}
void BM_ProgramFrame(benchmark::State& state) { RunProgramFrame(state, true); }
BENCHMARK(BM_ProgramFrame)->Unit(benchmark::kMillisecond);

void BM_ProgramFrameWindow(benchmark::State& state) { RunProgramFrame(state, false); }
BENCHMARK(BM_ProgramFrameWindow)->Unit(benchmark::kMillisecond);

// Every shipped map, from a ready save on it (the player put on its first free tile,
// a candle in the bag for the caves): the median and the 99th percentile of its frames.
// The open tile nearest the middle of a map, read from its file (tiles row by row).
void OpenTileNearTheMiddle(const std::string& map, int& x, int& y) {
  std::ifstream in(std::string(QM_BUILT_DATA_DIR) + "/scenes/maps/" + map + ".data");
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  int width = 0, height = 0;
  if (size_t at = s.find("sizeX=\""); at != std::string::npos) width = std::atoi(s.c_str() + at + 7);
  if (size_t at = s.find("sizeY=\""); at != std::string::npos) height = std::atoi(s.c_str() + at + 7);
  x = width / 2;
  y = height / 2;
  long best = -1;
  size_t at = s.find("<tiles");
  for (int i = 0; width > 0 && at != std::string::npos; ++i) {
    at = s.find("<tile ", at + 1);
    if (at == std::string::npos) break;
    const size_t end = s.find('>', at);
    if (s.compare(at, end - at, "block=\"1\"") == 0 || s.substr(at, end - at).find("block=\"1\"") != std::string::npos) {
      continue;
    }
    const int cx = i % width, cy = i / width;
    const long d = static_cast<long>(cx - width / 2) * (cx - width / 2) + static_cast<long>(cy - height / 2) * (cy - height / 2);
    if (best < 0 || d < best) {
      best = d;
      x = cx;
      y = cy;
    }
  }
}

// A game started headless at the place, or the benchmark skipped saying why.
bool StartedAt(benchmark::State& state, const s_Place& place) {
  std::string error;
  if (GameAt(place, true, error)) return true;
  state.SkipWithError(error.c_str());
  for (auto _ : state) {
  }
  return false;
}

// Draws a frame an iteration and keeps each one's time: the median and 99th percentile
// (p50_ms, p99_ms) and the allocations a frame (new_per_frame).
void TimeEachFrame(benchmark::State& state) {
  engine::Director* director = engine::Director::getInstance();
  std::vector<double> frames;
  frames.reserve(100000);
  const size_t newBefore = BenchNewCalls();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    director->drawFrame(kDt);
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  const size_t newCalls = BenchNewCalls() - newBefore;
  if (frames.empty()) return;
  state.counters["new_per_frame"] = static_cast<double>(newCalls) / static_cast<double>(frames.size());
  std::sort(frames.begin(), frames.end());
  state.counters["p50_ms"] = frames[frames.size() / 2];
  state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
}

void BM_MapFrame(benchmark::State& state, const std::string& map) {
  static std::vector<std::string> names;  // the places keep pointers to their names
  names.reserve(64);
  if (std::find(names.begin(), names.end(), map) == names.end()) names.push_back(map);
  int x = 0, y = 0;
  OpenTileNearTheMiddle(map, x, y);
  const s_Place place{std::find(names.begin(), names.end(), map)->c_str(), x, y, [](c_UserData& record) {
                        record.Inventory[43] = 1;
                        record.Candle = 110;
                        for (uint8_t& read : record.TutorialRead) read = 1;
                      }};
  if (!StartedAt(state, place)) return;
  TimeEachFrame(state);
}

const bool kMapFramesRegistered = [] {
  std::vector<std::string> maps;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QM_BUILT_DATA_DIR) + "/scenes/maps", ignored)) {
    if (entry.path().extension() == ".data") maps.push_back(entry.path().stem().string());
  }
  std::sort(maps.begin(), maps.end());
  for (const std::string& map : maps) {
    benchmark::RegisterBenchmark(("BM_MapFrame/" + map).c_str(), BM_MapFrame, map)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

// The lands at night, each where the most of its lights are on the screen.
void BM_NightFrame(benchmark::State& state, const char* map, int x, int y) {
  const s_Place place{map, x, y, [](c_UserData& record) {
                        record.Time = 23 * 3600;
                        for (uint8_t& read : record.TutorialRead) read = 1;
                      }};
  if (!StartedAt(state, place)) return;
  g_Game->Clock = 23 * 3600;
  engine::Director::getInstance()->drawFrame(kDt);  // the lights are made the first night frame
  TimeEachFrame(state);
}
BENCHMARK_CAPTURE(BM_NightFrame, medievalland, "medievalland", 22, 15)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NightFrame, ending, "ending", 14, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NightFrame, futuretowncenter, "futuretowncenter", 16, 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NightFrame, icekingdom, "icekingdom", 62, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NightFrame, dinoland, "dinoland", 38, 46)->Unit(benchmark::kMillisecond);

constexpr int kBusyMonsters = 40;

// The monsters of the busy frame: placed once on the free tiles nearest the player, so
// that all of them are on the screen; their spawn points live as long as the program.
int PlaceMonstersAroundThePlayer(c_Map& map) {
  static std::vector<std::unique_ptr<c_SpawnMonster>> spawns, earlier;
  static const c_Map* placedOn = nullptr;
  if (placedOn == &map && !spawns.empty()) return static_cast<int>(spawns.size());
  // The game started again (another benchmark ran in between): its map is new. The
  // spawn points of the old one are kept, whatever may still point at them.
  for (auto& spawn : spawns) earlier.push_back(std::move(spawn));
  spawns.clear();
  placedOn = &map;
  const int px = map.Player->GridX, py = map.Player->GridY;
  const int kinds[] = {13, 14};
  // Rings outward from the player, inside the 20 x 11 tiles a 1280x720 screen shows,
  // none beside the player: they stand their ground (turning, animated) and the player
  // stays alive however long the benchmark runs.
  for (int ring = 2; ring <= 9 && static_cast<int>(spawns.size()) < kBusyMonsters; ++ring) {
    for (int dy = -ring; dy <= ring; ++dy) {
      for (int dx = -ring; dx <= ring; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != ring || std::abs(dy) > 4) continue;
        if (static_cast<int>(spawns.size()) >= kBusyMonsters) break;
        const int x = px + dx, y = py + dy;
        const c_Tile* tile = map.GetTile(x, y);
        if (!tile || tile->Block != 0 || tile->NPC || tile->Monster || tile->MapObject || tile->IsTransition) continue;
        auto spawn = std::make_unique<c_SpawnMonster>();
        spawn->Init(map.getName().c_str(), kinds[spawns.size() % 2], 3000 + static_cast<int>(spawns.size()), x, y, 120,
                    false, true, true, false, false);
        if (!map.CreateNewMonster(*spawn, x, y)) continue;
        spawns.push_back(std::move(spawn));
      }
    }
  }
  return static_cast<int>(spawns.size());
}

void BM_BusyFrame(benchmark::State& state) {
  // One candle with more than 90 s left: the light circle at its widest.
  const s_Place cave{"dinocave2", 20, 16, [](c_UserData& record) {
                       record.Inventory[43] = 1;
                       record.Candle = 110;
                       // The cave's tutorials were read on an earlier visit.
                       for (uint8_t& read : record.TutorialRead) read = 1;
                       record.Hp = record.MaxHp = 60;
                     }};
  std::string error;
  if (!GameAt(cave, true, error) || !g_Game->m_Map || !g_Game->m_Map->Player) {
    state.SkipWithError(error.empty() ? "no player in the cave" : error.c_str());
    for (auto _ : state) {
    }
    return;
  }
  const int placed = PlaceMonstersAroundThePlayer(*g_Game->m_Map);
  // Seconds left of the candle: above 90 the light circle stays at its widest; below,
  // it shrinks a little every frame.
  g_UserData->Candle = static_cast<float>(state.range(0));
  for (int i = 0; i < 30; ++i) engine::Director::getInstance()->drawFrame(kDt);  // settled
  RunProgramFrame(state, true, cave);
  state.counters["monsters"] = placed;
  state.counters["hp"] = g_UserData->Hp;
  // Below 90 at the end: the light shrank on every frame measured.
  state.counters["candle_left"] = g_UserData->Candle;
  // QM_BENCH_PICTURE=FILE keeps the frame's picture, to look at what was measured.
  if (const char* picture = std::getenv("QM_BENCH_PICTURE")) {
    if (engine::Image* image = engine::Director::getInstance()->captureScreen()) {
      image->saveToPNG(picture);
      image->release();
    }
  }
}
BENCHMARK(BM_BusyFrame)->ArgName("candle")->Arg(110)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
