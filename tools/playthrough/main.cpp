// The playthrough driver's program: runs the game headless from an empty save folder
// with the driver giving the input, and exits with 0 once the story is played through.
//
//   quillmoor-playthrough [--seed N] [--out DIR] [--until chapter2|end] [--draw]
//                         [--verbose] [--max-hours H] [--stall-hours H] [--data DIR]
//                         [--dump-record FILE] [--continue SAVEDIR] [--newcomer]
//                         [--girl|--boy]
// --until chapter2 stops once the opening and the first chapter are played (the second
// chapter's card shows); --draw draws every frame (the run is the same, only slower);
// --dump-record writes the progress record as the run ends, to compare two runs;
// --continue plays on from the save.db in SAVEDIR (a failed run's DIR/save); --newcomer
// plays the first cave as someone new to the game would and fails when that player faints
// more than once there; odd seeds play a girl and even ones a boy unless --girl or --boy.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Playthrough.h"
#include "app/Program.h"
#include "engine/Application.h"

namespace {

int Usage(const char* program, const std::string& error) {
  std::fprintf(stderr, "%s: %s\n", program, error.c_str());
  std::fprintf(stderr,
               "usage: %s [--seed N] [--out DIR] [--until chapter2|end] [--draw] [--verbose]\n"
               "          [--max-hours H] [--stall-hours H] [--data DIR] [--dump-record FILE]\n"
               "          [--continue SAVEDIR] [--newcomer] [--girl|--boy]\n",
               program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  playthrough::s_Options options;
  std::string data, dump, from;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--seed" && value(&v)) {
      char* end = nullptr;
      options.Seed = std::strtol(v.c_str(), &end, 10);
      if (!end || *end || v.empty() || options.Seed < 0) return Usage(argv[0], "--seed needs a number 0 or more");
    } else if (a == "--out" && value(&v)) {
      options.OutDir = v;
    } else if (a == "--until" && value(&v)) {
      if (v != "chapter2" && v != "end") return Usage(argv[0], "--until takes chapter2 or end");
      options.Until = v;
    } else if (a == "--max-hours" && value(&v)) {
      options.MaxGameHours = std::atof(v.c_str());
    } else if (a == "--stall-hours" && value(&v)) {
      options.StallGameHours = std::atof(v.c_str());
    } else if (a == "--data" && value(&v)) {
      data = v;
    } else if (a == "--dump-record" && value(&v)) {
      dump = v;
    } else if (a == "--continue" && value(&v)) {
      from = v;
    } else if (a == "--newcomer") {
      options.Newcomer = true;
    } else if (a == "--girl" || a == "--boy") {
      options.Sex = a == "--girl" ? 1 : 2;
    } else if (a == "--draw") {
      options.DrawAll = true;
    } else if (a == "--verbose") {
      options.Verbose = true;
    } else {
      return Usage(argv[0], "unknown option '" + a + "'");
    }
  }
  // Every run starts from an empty save folder of its own.
  const std::filesystem::path save = std::filesystem::path(options.OutDir) / "save";
  std::error_code ec;
  std::filesystem::remove_all(save, ec);
  std::filesystem::create_directories(save, ec);
  if (ec) return Usage(argv[0], "the save folder " + save.string() + " cannot be made: " + ec.message());
  if (!from.empty()) {
    // Carry on from a save a run left behind (a failed run's DIR/save), as a player would.
    std::filesystem::copy_file(std::filesystem::path(from) / "save.db", save / "save.db", ec);
    if (ec) return Usage(argv[0], "no save to continue from in " + from + ": " + ec.message());
  }

  const std::string seed = std::to_string(options.Seed);
  std::vector<std::string> arguments = {argv[0], "--headless", "--size", "1280x720", "--fixed-dt", "0.033333333",
                                        "--seed", seed, "--save-dir", save.string(), "--lang", "en"};
  if (!data.empty()) {
    arguments.push_back("--data");
    arguments.push_back(data);
  }
  if (!dump.empty()) {
    arguments.push_back("--dump-record");
    arguments.push_back(dump);
  }
  std::vector<char*> args;
  for (std::string& s : arguments) args.push_back(s.data());
  args.push_back(nullptr);

  playthrough::c_Playthrough run(options);
  const int status = RunQuillmoor(static_cast<int>(arguments.size()), args.data(), [&run](engine::Application& app) {
    app.driveFrame = [&run](engine::EventDispatcher& dispatcher, engine::FrameDrive& drive) {
      run.Frame(dispatcher, drive);
    };
  });
  if (status != 0) {
    std::fprintf(stderr, "%s: the game ended with status %d\n", argv[0], status);
    return status;
  }
  if (run.Result() < 0) {
    std::fprintf(stderr, "%s: the game ended before the run did\n", argv[0]);
    return 1;
  }
  return run.Result();
}
