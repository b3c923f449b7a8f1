// The sound device opened, one sound played and the device closed again, as every
// headless run does once (the dummy device of SDL_AUDIODRIVER=dummy):
//   SDL_AUDIODRIVER=dummy build/bench/quillmoor_bench --benchmark_filter=Audio
// Goal: a few milliseconds, not the tenth of a second SDL sleeps draining long buffers.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

void BM_AudioOpenPlayClose(benchmark::State& state) {
  engine::setLogLevel(engine::LogLevel::Error);
  engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);
  for (auto _ : state) {
    if (!engine::AudioEngine::isAvailable()) {
      state.SkipWithError("no sound device, not even the dummy one");
      break;
    }
    benchmark::DoNotOptimize(engine::AudioEngine::play2d("sounds/Fall.wav"));
    engine::AudioEngine::end();
  }
}
BENCHMARK(BM_AudioOpenPlayClose)->Unit(benchmark::kMillisecond);

}  // namespace
