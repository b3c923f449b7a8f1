// Building a full-size map from its file (90 x 80 tiles, a second layer, 40 condition
// tiles, 20 transitions, 10 NPCs), against reading and parsing the same file with
// nothing else done. The build should stay under 8 ms and at most 4 times the parse:
//   build/bench/quillmoor_bench --benchmark_filter='Map'

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "app/Quillmoor.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "game/Game.h"
#include "save/UserData.h"
#include "world/Map.h"

namespace {

// WriteMap uses these both for the declared size and to keep the second layer's positions inside
// the grid, 7,200 tiles in all.
constexpr int kWidth = 90, kHeight = 80;
// Relative to the resource root. The file name goes with the "benchmap" that BM_MapBuild gives to
// c_Map, so change both together.
const char* const kMapFile = "scenes/maps/benchmap.data";

// Holds what a map build needs around it: the generated map file, tile and NPC pictures, a player
// record and a game with its NPC table. The last two are reached through g_UserData and g_Game, so
// an instance must outlive every map built in the benchmark.
class c_MapBenchSetup {
 public:
  c_MapBenchSetup() {
    engine::setLogLevel(engine::LogLevel::Error);
    engine::Director::getInstance()->initWindow("bench", 1280, 720, true);
    char pattern[] = "/tmp/qm-mapbench-XXXXXX";
    m_Dir = mkdtemp(pattern) ? pattern : "/tmp/qm-mapbench";
    // The folders must exist before WriteMap runs, because an output stream does not create them
    // and nothing there checks that it opened.
    std::filesystem::create_directories(m_Dir + "/scenes/maps");
    WriteMap();
    engine::FileUtils::getInstance()->setResourceRoot(m_Dir);
    g_TileSize = 64;
    g_GlobalScaling = 1;

    // Tile pictures as the atlases would hold them.
    for (int frame = 0; frame < 40; ++frame) AddFrame(std::to_string(frame) + ".png");
    // The names start with the same "npc0" to "npc9" that are given to c_NPC::Init below.
    for (int npc = 0; npc < 10; ++npc) {
      AddFrame("npc" + std::to_string(npc) + "_B_small.png");
      AddFrame("npc" + std::to_string(npc) + "_T_small.png");
    }
    AddFrame("dialog_bubble_small.png");

    m_Record.reset(new c_UserData());
    for (uint16_t& count : m_Record->Inventory) count = c_UserData::kNeverOwned;
    m_Record->PlayerX = 45;
    m_Record->PlayerY = 40;
    // The condition tiles use conditions 0 to 4 in turn, so 8 of the 40 ask for this one.
    m_Record->Condition[3] = 1;
    g_UserData = m_Record.get();
    m_Game = std::make_unique<c_Game>("game");
    g_Game = m_Game.get();
    // The table is indexed by NPC id, so it needs a slot for each id from 0 to 9 that WriteMap
    // puts on the map.
    m_Game->NPCs.resize(10);
    for (int id = 0; id < 10; ++id) {
      m_Game->NPCs[id] = std::make_unique<c_NPC>();
      m_Game->NPCs[id]->Id = id;
      m_Game->NPCs[id]->Init(("npc" + std::to_string(id)).c_str(), "npc", id % 2 ? "left" : "right");
    }
  }
  // The globals are cleared first, then the pooled objects and actions are dropped while the
  // director is still up. The game and the record themselves are freed after this body, the game
  // first because it is declared last.
  ~c_MapBenchSetup() {
    g_Game = nullptr;
    g_UserData = nullptr;
    engine::AutoreleasePool::getInstance()->clear();
    engine::ActionManager::getInstance()->clear();
    engine::Director::getInstance()->shutdown();
    std::filesystem::remove_all(m_Dir);
  }

 private:
  // Every frame gets a 32 x 32 texture of its own; the name is the key it is stored under in the
  // cache.
  static void AddFrame(const std::string& name) {
    engine::Texture2D* texture = engine::Texture2D::createWithImage(engine::Image::create(32, 32));
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create(texture, engine::Rect(0, 0, 32, 32), false, engine::Vec2(), engine::Size(32, 32)),
        name);
  }

  void WriteMap() {
    std::ostringstream out;
    out << "<root>\n<MapInfo id=\"5\" Type=\"Outside\" RespawnMap=\"home\" RespawnX=\"3\" RespawnY=\"4\""
           " MusicDay=\"day\" VolumeDay=\"80\" ColorR=\"20\" ColorG=\"30\" ColorB=\"40\">\n"
           "  <fish id=\"40\" chance=\"50\" WaterType=\"2\"/><fish id=\"41\" chance=\"20\" WaterType=\"-1\"/>\n"
           "  <MinimapCrop T=\"1\" R=\"2\" B=\"3\" L=\"4\" Icon=\"icon\"/>\n</MapInfo>\n";
    out << "<tiles sizeX=\"" << kWidth << "\" sizeY=\"" << kHeight << "\">\n";
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Tiles are written row by row without a position, so their order alone places them: x 5,
        // y 2 is tile 185. The modulo tests below spread the optional attributes over the grid;
        // damage, for example, falls on 75 of the 7,200 tiles.
        const int i = x + y * kWidth;
        out << "<tile name=\"t" << i % 40 << "\"";
        if (i % 7 == 0) out << " block=\"1\" bbL=\"2\" bbR=\"2\" bbT=\"4\" bbB=\"1\"";
        if (i % 11 == 0) out << " block=\"3\"";
        if (i % 13 == 0) out << " nomonster=\"1\" nocrosswest=\"1\"";
        if (i % 97 == 0) out << " DoT=\"2\" DoTAnimation=\"1\"";
        out << "/>";
      }
      out << "\n";
    }
    out << "</tiles>\n<layer2>\n";
    for (int i = 0; i < 600; ++i) {
      // Tile 100 lands at (70, 60). The pair of positions would repeat only after 720 tiles, the
      // least common multiple of 90 and 80, so the 600 written here never share a place.
      out << "<tile name=\"t" << i % 40 << "\" posX=\"" << (i * 7) % kWidth << "\" posY=\"" << (i * 3) % kHeight
          << "\"" << (i % 9 == 0 ? " fulltop=\"1\"" : "") << "/>";
    }
    out << "\n</layer2>\n<conditions>\n";
    for (int i = 0; i < 40; ++i) {
      // Positions run along a slope from (0, 0) to (78, 39), inside the grid and without repeats.
      out << "<tile name=\"t" << i << "\" posX=\"" << i * 2 << "\" posY=\"" << i << "\" condition=\"" << i % 5
          << "\" block=\"" << i % 2 << "\"" << (i % 4 == 0 ? " object=\"12\"" : "") << (i % 6 == 0 ? " layer2=\"\"" : "")
          << "/>\n";
    }
    out << "</conditions>\n<transitions>\n";
    for (int i = 0; i < 20; ++i) {
      // No file is written for the map "other": the transitions are there to be read by the build,
      // not to be followed.
      out << "<transition x=\"" << i << "\" y=\"0\" leadToX=\"5\" leadToY=\"6\" name=\"other\"/>\n";
    }
    out << "</transitions>\n<NPCs>\n";
    // The NPCs stand in a band around the player's start at (45, 40), x 40 to 49 and y 38 to 40.
    for (int i = 0; i < 10; ++i) out << "<NPC x=\"" << 40 + i << "\" y=\"" << 38 + i % 3 << "\" id=\"" << i << "\"/>\n";
    out << "</NPCs>\n</root>\n";
    std::ofstream(m_Dir + "/" + kMapFile) << out.str();
  }

  std::string m_Dir;
  std::unique_ptr<c_UserData> m_Record;
  std::unique_ptr<c_Game> m_Game;
};

void BM_MapBuild(benchmark::State& state) {
  c_MapBenchSetup setup;
  for (auto _ : state) {
    c_Map* map = new c_Map("benchmap");
    map->init();
    benchmark::DoNotOptimize(map->Grid.data());
    // Only construction and init() are timed. The map is let go with the clock stopped, and the
    // pool is cleared every round because no frame loop runs here to do it, so autoreleased
    // objects would otherwise pile up.
    state.PauseTiming();
    map->release();
    engine::AutoreleasePool::getInstance()->clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MapBuild)->Unit(benchmark::kMillisecond);

void BM_MapBareParse(benchmark::State& state) {
  c_MapBenchSetup setup;
  for (auto _ : state) {
    // Read afresh each round, since the in-place parse writes into the buffer. The parser needs
    // the closing NUL, and the document's nodes point into these bytes, so the buffer is declared
    // first and outlives the document.
    std::vector<char> bytes = engine::FileUtils::getInstance()->getDataFromFile(kMapFile);
    bytes.push_back('\0');
    rapidxml::xml_document<char> document;
    document.parse<0>(bytes.data());
    benchmark::DoNotOptimize(document.first_node());
  }
}
BENCHMARK(BM_MapBareParse)->Unit(benchmark::kMillisecond);

}  // namespace
