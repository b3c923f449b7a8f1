// What recording a session costs a frame: a frame time, and every fourth frame a touch
// or a key, written through the recorder's buffer to a file. Goal: under 5 microseconds
// a frame on average.
//   build/bench/quillmoor_bench --benchmark_filter=Recording

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "engine/Events.h"
#include "engine/Recording.h"

namespace {

void BM_RecordingOneFrame(benchmark::State& state) {
  char pattern[] = "/tmp/qm-recordbench-XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd >= 0) close(fd);
  engine::RecordingHeader header;
  header.dataDigest = "fnv1a64-0000000000000000";
  engine::SessionRecorder recorder;
  std::string error;
  if (!recorder.openFile(pattern, header, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::InputEvent touch;
  touch.kind = engine::InputEvent::Kind::TouchMoved;
  touch.location = engine::Vec2(412.5f, 233.25f);
  engine::InputEvent key;
  key.kind = engine::InputEvent::Kind::KeyPressed;
  key.key = engine::KeyCode::RIGHT_ARROW;
  long frame = 0;
  for (auto _ : state) {
    if (frame % 4 == 0) recorder.record(frame % 8 == 0 ? touch : key);
    recorder.endFrame(0.0166f + static_cast<float>(frame % 7) * 0.0003f);
    ++frame;
  }
  recorder.close();
  unlink(pattern);
}
BENCHMARK(BM_RecordingOneFrame);

}  // namespace
