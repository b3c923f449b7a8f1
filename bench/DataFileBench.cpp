// Reading the largest data file through the game's reader (c_DataFile: file read,
// NUL-terminated copy, in-place parse, root lookup) against a bare in-place RapidXml
// parse of the same bytes. The game's path should cost at most 1.2 times the bare one.
//
// The largest *.data file under the built data is used when it is at least 1 MB;
// otherwise a 2 MB file of object-like elements is generated for the run.

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/DataFile.h"

namespace fs = std::filesystem;

namespace {

std::string GenerateObjects(size_t bytes) {
  std::string out = "<root>\n  <objects>\n";
  for (int id = 0; out.size() < bytes; ++id) {
    out += "    <object id=\"" + std::to_string(id) + "\" Label=\"Object_" + std::to_string(id) +
           "\" Resource=\"item_" + std::to_string(id % 300) +
           "\" Type=\"Gather\" Tool=\"30\" Quantity=\"3\" Respawn=\"120.5\" Walkable=\"0\">\n"
           "      <drop id=\"" + std::to_string(id % 97) + "\" min=\"1\" max=\"4\" chance=\"0.35\"/>\n"
           "      <text value=\"Object_" + std::to_string(id) + "_desc\"/>\n"
           "    </object>\n";
  }
  out += "  </objects>\n</root>\n";
  return out;
}

struct Fixture {
  std::string path;
  std::vector<char> bytes;
  Fixture() {
    std::error_code ec;
    uintmax_t best = 0;
    fs::path scenes = fs::path(QM_BUILT_DATA_DIR) / "scenes";
    if (fs::is_directory(scenes, ec)) {
      for (const auto& entry : fs::recursive_directory_iterator(scenes, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".data" && entry.file_size(ec) > best) {
          best = entry.file_size(ec);
          path = entry.path().string();
        }
      }
    }
    if (best < (1u << 20)) {
      path = (fs::temp_directory_path() / ("qm_bench_objects_" + std::to_string(getpid()) + ".data")).string();
      std::string text = GenerateObjects(2u << 20);
      std::ofstream(path, std::ios::binary) << text;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ~Fixture() {
    if (path.find("qm_bench_objects_") != std::string::npos) fs::remove(path);
  }
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

void BM_BareRapidXmlParse(benchmark::State& state) {
  const std::vector<char>& bytes = Data().bytes;
  for (auto _ : state) {
    // In-place parsing needs its own writable NUL-terminated copy, as the game's does.
    std::vector<char> buffer(bytes.size() + 1);
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
    buffer.back() = '\0';
    rapidxml::xml_document<char> doc;
    doc.parse<0>(buffer.data());
    benchmark::DoNotOptimize(doc.first_node("root"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.SetLabel(Data().path);
}

void BM_GameDataFileRead(benchmark::State& state) {
  const std::string& path = Data().path;
  for (auto _ : state) {
    c_DataFile file(path.c_str());
    benchmark::DoNotOptimize(file.Root());
    if (!file.Root()) state.SkipWithError("the data file did not parse");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Data().bytes.size()));
}

void BM_GameDataFileFromMemory(benchmark::State& state) {
  const std::vector<char>& bytes = Data().bytes;
  for (auto _ : state) {
    c_DataFile file("bench.data", bytes.data(), bytes.size());
    benchmark::DoNotOptimize(file.Root());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

BENCHMARK(BM_BareRapidXmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameDataFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameDataFileFromMemory)->Unit(benchmark::kMillisecond);
