// The whole program as a player starts it: each run is a new process on an empty save
// folder, headless, frames of 1/60 s, ended by its script once the screen measured has
// been drawn. The time is the process's, launch to exit; `peak_MB` is its peak resident
// memory in millions of bytes (the kernel's high-water mark of the child; /usr/bin/time
// gives the same in KiB).
//   build/bench/quillmoor_bench --benchmark_filter=Program --benchmark_repetitions=3
// QUILLMOOR_BENCH_GAME=/path/to/quillmoor measures another build of the game on the same
// data (two builds compared in one run: alternate the variable between runs).
// Goals: the title drawn within 0.25 s; peak memory at the title 100 MB, in the world 110.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/PngReader.h"

namespace {

struct s_ProgramRun {
  bool ok = false;
  double seconds = 0;
  double peakMB = 0;
};

std::string GameBinary() {
  const char* other = std::getenv("QUILLMOOR_BENCH_GAME");
  return other && *other ? other : QM_GAME_BINARY;
}

// A child counts the memory of the process it was started from as its own until it runs
// its program, and this benchmark process is large: the game is started by a launcher
// (this program again, which does nothing else), whose own child's peak is the game's.
// The launcher runs its command, waits, and prints the seconds, the peak in KiB and the
// exit status.
constexpr const char* kLaunchWord = "--quillmoor-launch";

[[maybe_unused]] const bool g_Launcher = [] {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> words;
  for (std::string word; std::getline(file, word, '\0');) words.push_back(word);
  if (words.size() < 3 || words[1] != kLaunchWord) return false;
  std::vector<char*> argv;
  for (size_t i = 2; i < words.size(); ++i) argv.push_back(words[i].data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) _exit(1);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.6f %ld %d\n", seconds, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128);
  std::fflush(stdout);
  _exit(0);
}();

// One run of the game with `arguments`, playing `script`, on a save folder of its own.
s_ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& script) {
  s_ProgramRun run;
  std::string folder = (std::filesystem::temp_directory_path() / "quillmoor-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return run;
  const std::string scriptPath = folder + "/run.script";
  std::ofstream(scriptPath) << script;
  std::filesystem::create_directory(folder + "/save");
  std::error_code error;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  std::string command = "'" + self + "' " + kLaunchWord;
  std::vector<std::string> words = {GameBinary(), "--headless", "--fixed-dt", "0.016", "--data", QM_BUILT_DATA_DIR,
                                    "--save-dir", folder + "/save", "--script", scriptPath};
  words.insert(words.end(), arguments.begin(), arguments.end());
  for (const std::string& word : words) command += " '" + word + "'";
  if (std::FILE* launcher = popen(command.c_str(), "r")) {
    long peakKiB = 0;
    int status = -1;
    if (std::fscanf(launcher, "%lf %ld %d", &run.seconds, &peakKiB, &status) == 3) {
      run.peakMB = static_cast<double>(peakKiB) * 1024.0 / 1e6;
      run.ok = status == 0;
    }
    pclose(launcher);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return run;
}

void Measure(benchmark::State& state, const std::vector<std::string>& arguments, const std::string& script) {
  double peak = 0;
  for (auto _ : state) {
    const s_ProgramRun run = RunProgram(arguments, script);
    if (!run.ok) {
      state.SkipWithError(("the game did not run to the end of its script: " + GameBinary()).c_str());
      break;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMB);
  }
  state.counters["peak_MB"] = peak;
}

// Launch to the first frame that draws the title: the ten loading frames, a tap on the
// studio card, and the title's first frame.
void BM_ProgramStartToTitle(benchmark::State& state) { Measure(state, {}, "wait 11\ntap 640 360\nwait 1\nquit\n"); }
BENCHMARK(BM_ProgramStartToTitle)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The title standing three seconds after the card: long enough for it to have decoded
// the world's pages.
void BM_ProgramTitle(benchmark::State& state) { Measure(state, {}, "wait 20\ntap 640 360\nwait 180\nquit\n"); }
BENCHMARK(BM_ProgramTitle)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Five seconds in the world, from a ready start: outdoors and in the first cave.
void BM_ProgramWorld(benchmark::State& state, const char* start) {
  Measure(state, {"--start", start}, "wait 300\nquit\n");
}
BENCHMARK_CAPTURE(BM_ProgramWorld, medievalland, "medievalland:30,30")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramWorld, dinocave1, "dinocave1:23,20")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// One atlas page decoded into a texture's pixels, as its first draw does: the pause the
// first frame that shows it pays (the largest pages are 2048 x 2048).
void BM_AtlasPageDecode(benchmark::State& state, const char* page) {
  const std::string path = std::string(QM_BUILT_DATA_DIR) + "/res/" + page;
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::PngInfo info;
  std::string error;
  if (!engine::readPngInfo(bytes.data(), bytes.size(), info, error) || !engine::canDecodePngInPlace()) {
    state.SkipWithError(("cannot decode " + path + " in place: " + error).c_str());
    return;
  }
  std::vector<uint32_t> words(static_cast<size_t>(info.width) * static_cast<size_t>(info.height));
  for (auto _ : state) {
    if (!engine::decodePngInPlace(bytes.data(), bytes.size(), words.data(), info.width * 4, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(words.data());
  }
  state.counters["MB"] = static_cast<double>(words.size() * 4) / 1e6;
}
BENCHMARK_CAPTURE(BM_AtlasPageDecode, main_gameplay1, "main_gameplay1.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AtlasPageDecode, main1, "main1.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AtlasPageDecode, tiles, "tiles.png")->Unit(benchmark::kMillisecond);

}  // namespace
