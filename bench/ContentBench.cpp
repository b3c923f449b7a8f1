// Loading every content definition from files of full size (250 object kinds, 2,500
// object spawns, 150 recipes, 100 monster kinds, 2,500 monster spawns, 350 quests),
// against reading and parsing the same five files with nothing else done. The whole
// load should stay under 20 ms. Compare:
//   build/bench/quillmoor_bench --benchmark_filter='Content'

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/DataFile.h"
#include "engine/FileUtils.h"
#include "game/Game.h"
#include "save/UserData.h"

namespace {

// BM_ContentBareParse reads these paths, taken relative to the resource root. They must keep
// matching the names the Write... methods pass to Write(), which puts the files under "/scenes/".
const char* const kFiles[] = {"scenes/objects.data", "scenes/monsters.data", "scenes/tutorial.data",
                              "scenes/help.data", "scenes/NPC.data"};

// Generates the five files in a temporary folder, makes that folder the resource root and
// publishes a player record through g_UserData. Each benchmark builds one before its timed loop,
// so generating the text is never part of the measurement.
class c_ContentBenchSetup {
 public:
  c_ContentBenchSetup() {
    // mkdtemp writes the real name over the X's, so this has to be a writable array and not a
    // pointer to a literal. If it fails, a fixed folder name is used, and create_directories makes
    // that one too.
    char pattern[] = "/tmp/qm-contentbench-XXXXXX";
    m_Dir = mkdtemp(pattern) ? pattern : "/tmp/qm-contentbench";
    std::filesystem::create_directories(m_Dir + "/scenes");
    WriteObjects();
    WriteMonsters();
    WriteNPCs();
    WriteTutorials();
    engine::FileUtils::getInstance()->setResourceRoot(m_Dir);
    m_Record = std::make_unique<c_UserData>();
    // Init() is not called on this record, so the inventory gets its never-owned mark by hand.
    for (uint16_t& count : m_Record->Inventory) count = c_UserData::kNeverOwned;
    g_UserData = m_Record.get();
  }
  // m_Record is freed only after this body has run, so clearing g_UserData here means the global
  // never points at a freed record.
  ~c_ContentBenchSetup() {
    g_UserData = nullptr;
    std::filesystem::remove_all(m_Dir);
  }

 private:
  // The sections of a file stand side by side, so they need the single root element added here.
  // The temporary stream closes at the end of the statement, so the file is complete on return.
  void Write(const char* name, const std::string& body) {
    std::ofstream(m_Dir + "/scenes/" + name) << "<root>\n" << body << "</root>\n";
  }

  void WriteObjects() {
    std::ostringstream out;
    out << "<Objects>\n";
    // Ids run from 0 without gaps, and everything below that refers to an object takes its id
    // modulo 250, so no reference misses. The modulo tests vary the attributes: every seventh kind
    // has Max -1, every fifth one blocks.
    for (int id = 0; id < 250; ++id) {
      out << "  <Object id=\"" << id << "\" Resource=\"object_" << id << "\" ResourceIcon=\"icon_" << id
          << "\" Label=\"obj_" << id << "\" description=\"desc_" << id << "\" Max=\"" << (id % 7 == 0 ? -1 : 20)
          << "\" Type=\"" << id % 13 << "\" Progress=\"2\" ProgressType=\"gather\" bbL=\"4\" bbR=\"4\" bbT=\"8\" bbB=\"2\""
          << (id % 5 == 0 ? " block=\"true\"" : "") << "/>\n";
    }
    out << "</Objects>\n";
    for (int map = 0; map < 25; ++map) {
      out << "<Spawns map=\"map_" << map << "\">\n";
      for (int i = 0; i < 100; ++i) {
        // Spawn ids continue from map to map: map 3, spawn 20 is id 320 and places object 70. Over
        // all 2,500 spawns each object kind is used ten times.
        const int id = map * 100 + i;
        // Forty spawns fill a row before the next begins, so spawn 99 sits at (19, 2) and no two
        // in a map are written with the same position.
        out << "  <Spawn id=\"" << id << "\" ObjectId=\"" << id % 250 << "\" timer=\"" << (i % 3 ? 300 : -1)
            << "\" posX=\"" << i % 40 << "\" posY=\"" << i / 40 << "\"" << (i % 4 == 0 ? " posRandom=\"true\"" : "")
            << "><tilePossible id=\"grass\"/><tilePossible id=\"sand\"/></Spawn>\n";
      }
      out << "</Spawns>\n";
    }
    out << "<seeds>";
    for (int id = 0; id < 50; ++id) out << "<seed id=\"" << id << "\"/>";
    out << "</seeds>\n<plans>\n";
    for (int id = 0; id < 150; ++id) {
      // Recipe 149, the last, makes object 249 from objects 149, 150 and 151, so the modulo never
      // wraps here and no recipe uses its own product as an ingredient.
      out << "  <plan id=\"" << id << "\" create=\"" << (id + 100) % 250 << "\" createAmount=\"1\" name=\"recipe_" << id
          << "\"><ingredient id=\"" << id % 250 << "\" Nb=\"2\"/><ingredient id=\"" << (id + 1) % 250
          << "\" Nb=\"1\"/><ingredient id=\"" << (id + 2) % 250 << "\" Nb=\"3\"/></plan>\n";
    }
    out << "</plans>\n";
    Write("objects.data", out.str());
  }

  void WriteMonsters() {
    std::ostringstream out;
    out << "<Monsters>\n";
    for (int id = 0; id < 100; ++id) {
      // The drops are the monster's own id, that id plus 3, and always object 10. Monsters 7 and
      // 10 therefore list object 10 twice, with different chances.
      out << "  <Monster id=\"" << id << "\" Resource=\"monster_" << id << "\" Label=\"mon_" << id
          << "\" HP=\"10\" HPChallenge=\"20\" Damage=\"2\" DamageChallenge=\"4\" Speed=\"3\" animationSpeed=\"0.2\""
          << " animationSpeedMove=\"0.1\" Progress=\"3\" attacksound=\"sound_attack\" bbL=\"2\" bbR=\"2\" bbT=\"2\" bbB=\"2\">"
          << "<tilePossible id=\"grass\"/><tilePossible id=\"dirt\"/><tilePossible id=\"sand\"/>"
          << "<drop id=\"" << id % 250 << "\" chance=\"30\"/><drop id=\"" << (id + 3) % 250 << "\" chance=\"10\"/>"
          << "<drop id=\"10\" chance=\"50\"/></Monster>\n";
    }
    out << "</Monsters>\n";
    for (int map = 0; map < 25; ++map) {
      out << "<Spawns map=\"map_" << map << "\">\n";
      for (int i = 0; i < 100; ++i) {
        const int id = map * 100 + i;
        // Every ninth spawn is for the night and every eleventh has a random position inside a
        // rectangle; spawns 0 and 99 of each map have both.
        out << "  <Spawn id=\"" << id << "\" MonsterId=\"" << id % 100 << "\" timer=\"60\" posX=\"" << i % 40
            << "\" posY=\"" << i / 40 << "\"" << (i % 9 == 0 ? " Time=\"night\"" : "")
            << (i % 11 == 0 ? " posRandom=\"true\" topleftX=\"1\" topleftY=\"1\" bottomrightX=\"9\" bottomrightY=\"9\"" : "")
            << "/>\n";
      }
      out << "</Spawns>\n";
    }
    Write("monsters.data", out.str());
  }

  void WriteNPCs() {
    std::ostringstream out;
    out << "<Quests>\n";
    for (int id = 0; id < 350; ++id) {
      // Quests form chains of five: 0 leads to 1 and so on up to 4, whose Next is -1. Only the
      // first of a chain has a name. The QuestCompleted condition names the quest before, and
      // adding 349 instead of subtracting 1 keeps quest 0 in range, at 349.
      out << "  <Quest id=\"" << id << "\" Next=\"" << (id % 5 == 4 ? -1 : id + 1) << "\" Text=\"quest_" << id
          << "\" Progress=\"1\"" << (id % 5 == 0 ? " name=\"quest_title\"" : "") << ">"
          << "<Condition Type=\"OwnItem\" Value=\"" << id % 250 << "\" Quantity=\"2\"/>"
          << "<Condition Type=\"QuestCompleted\" Value=\"" << (id + 349) % 350 << "\"/>"
          << "<Reward ObjectID=\"" << (id + 7) % 250 << "\" Quantity=\"1\"/></Quest>\n";
    }
    out << "</Quests>\n<Npcs>\n";
    for (int id = 0; id < 70; ++id) {
      out << "  <NPC id=\"" << id << "\" Resource=\"npc_" << id << "\" Name=\"npc\" Bubble=\"left\">";
      if (id % 10 == 0) out << "<Shop item=\"" << id << "\" cost=\"3\" currency=\"10\" result=\"1\"/>";
      // 70 NPCs with five quests each cover all 350 quests once. NPC 1 gets quests 5 to 9, which
      // is exactly one chain.
      for (int q = 0; q < 5; ++q) out << "<Quest id=\"" << id * 5 + q << "\"/>";
      out << "</NPC>\n";
    }
    out << "</Npcs>\n";
    Write("NPC.data", out.str());
  }

  void WriteTutorials() {
    std::ostringstream tutorials, helps;
    tutorials << "<tutorials>\n";
    for (int id = 0; id < 100; ++id) {
      tutorials << "  <tutorial id=\"" << id << "\" Next=\"-1\" posxrelative=\"right\" posyrelative=\"top\" topleftX=\"10\""
                << " topleftY=\"10\" bottomrightX=\"40\" bottomrightY=\"40\"><text value=\"tutorial_" << id
                << "\"/><trigger name=\"firstpickup\" value=\"" << id << "\"/></tutorial>\n";
    }
    tutorials << "</tutorials>\n";
    Write("tutorial.data", tutorials.str());
    helps << "<helps>\n";
    for (int id = 0; id < 200; ++id) {
      // The trigger values 0 to 199 all name quests that WriteNPCs defines.
      helps << "  <help id=\"" << id << "\"><text1 value=\"help_" << id << "\"/><trigger type=\"Quest\" value=\"" << id
            << "\"/></help>\n";
    }
    helps << "</helps>\n";
    Write("help.data", helps.str());
  }

  std::string m_Dir;
  std::unique_ptr<c_UserData> m_Record;
};

void BM_ContentLoadAll(benchmark::State& state) {
  c_ContentBenchSetup setup;
  for (auto _ : state) {
    // A new game each time makes every load start from a freshly constructed object. Its
    // construction and destruction fall inside the timing.
    c_Game game;
    game.LoadContent();
    benchmark::DoNotOptimize(game.TotalProgress);
  }
  // The games of the loop are gone by now, so the global must not be left pointing at one.
  g_Game = nullptr;
}
BENCHMARK(BM_ContentLoadAll)->Unit(benchmark::kMillisecond);

void BM_ContentBareParse(benchmark::State& state) {
  c_ContentBenchSetup setup;
  for (auto _ : state) {
    for (const char* file : kFiles) {
      // Each document is freed before the next file is opened, so only one is held at a time.
      c_DataFile data(file);
      benchmark::DoNotOptimize(data.Root());
    }
  }
}
BENCHMARK(BM_ContentBareParse)->Unit(benchmark::kMillisecond);

}  // namespace
