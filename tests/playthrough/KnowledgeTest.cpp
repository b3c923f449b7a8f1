// What the playthrough knows of the world from the shipped maps: the ways between maps
// and which of them a record lets it take (conditions set, a light in the bag for caves),
// the cells that take an item to set a condition, the cells a condition opens, and a
// clear refusal of map data it cannot read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Knowledge.h"
#include "engine/FileUtils.h"
#include "save/UserData.h"

namespace {

namespace fs = std::filesystem;

class KnowledgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    m_OldRoot = files->getResourceRoot();
    files->setResourceRoot(QM_BUILT_DATA_DIR);
    // A new game's record, as the root scene makes it.
    m_Record = std::make_unique<c_UserData>();
    m_Record->Init();
    g_UserData = m_Record.get();
  }

  void TearDown() override {
    g_UserData = nullptr;
    engine::FileUtils::getInstance()->setResourceRoot(m_OldRoot);
  }

  void Load() {
    std::string error;
    ASSERT_TRUE(m_Knowledge.Load(&error)) << error;
    EXPECT_EQ(error, "");
  }

  std::string m_OldRoot;
  std::unique_ptr<c_UserData> m_Record;
  playthrough::c_Knowledge m_Knowledge;
};

// A route written as "x,y>map" for each way, in order.
std::vector<std::string> Ways(const std::vector<playthrough::s_Way>& route) {
  std::vector<std::string> out;
  for (const playthrough::s_Way& w : route) out.push_back(std::to_string(w.X) + "," + std::to_string(w.Y) + ">" + w.To);
  return out;
}

TEST_F(KnowledgeTest, ReadsEveryShippedMap) {
  Load();
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(QM_BUILT_DATA_DIR) / "scenes" / "maps")) {
    files += entry.path().extension() == ".data";
  }
  EXPECT_EQ(m_Knowledge.Maps().size(), files);
  for (const auto& [name, facts] : m_Knowledge.Maps()) {
    SCOPED_TRACE(name);
    EXPECT_GT(facts.Width, 0);
    EXPECT_GT(facts.Height, 0);
    EXPECT_EQ(facts.Block.size(), static_cast<size_t>(facts.Width * facts.Height));
  }
}

TEST_F(KnowledgeTest, RoutesTakeOnlyTheWaysTheRecordOpens) {
  constexpr int kCandle = 43, kLantern = 160;
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    int condition;  // set in the record first; -1 none
    int light;      // an object kind held in the bag; -1 none
    int count;      // how many of it
    std::vector<std::string> route;
  } cases[] = {
      {"through the house door", "beginning", "beginning_house1", -1, -1, 0, {"15,4>beginning_house1"}},
      // Playing on after the credits starts in the void: its path leads home.
      {"home from the void after the credits", "empty2", "ending", -1, -1, 0, {"6,2>ending"}},
      {"a way shut until its condition is set", "dinocave1", "dinoland", -1, -1, 0, {}},
      {"the same way once the condition is set", "dinocave1", "dinoland", 23, -1, 0, {"20,1>dinoland"}},
      {"a cave without a light", "medievalland", "medievalmine", -1, -1, 0, {}},
      // Each candle burns two minutes and the last one out is a death: a visit wants three.
      {"a cave with one candle", "medievalland", "medievalmine", -1, kCandle, 1, {}},
      {"a cave with three candles", "medievalland", "medievalmine", -1, kCandle, 3, {"59,25>medievalmine"}},
      // Already inside, the last candle still lights the way out through another cave.
      {"out of a cave on the last candle", "volcano2", "volcano1", -1, kCandle, 1, {"0,18>volcano1"}},
      {"a cave with a lantern", "medievalland", "medievalmine", -1, kLantern, 1, {"59,25>medievalmine"}},
      {"a candle once owned but used up", "medievalland", "medievalmine", -1, kCandle, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_Record->Init();
    if (c.condition >= 0) m_Record->Condition[c.condition] = 1;
    if (c.light >= 0) m_Record->Inventory[c.light] = static_cast<uint16_t>(c.count);
    Load();
    EXPECT_EQ(Ways(m_Knowledge.Route(c.from, c.to)), c.route);
  }
}

TEST_F(KnowledgeTest, RoutesWithALightGoIntoCavesWithoutOne) {
  Load();
  ASSERT_TRUE(m_Knowledge.Route("medievalland", "medievalmine").empty());
  EXPECT_EQ(Ways(m_Knowledge.RouteWithLight("medievalland", "medievalmine")),
            (std::vector<std::string>{"59,25>medievalmine"}));
  // A light opens no way that a condition still shuts.
  EXPECT_TRUE(m_Knowledge.RouteWithLight("dinocave1", "dinoland").empty());
}

// Something standing in the only way out of the player's part of a map (a guard, a beast
// that never moves) shuts that way just as much after a trip out and back in by another
// door: the route is none, never a swap between two maps.
TEST_F(KnowledgeTest, AWayShutWhereThePlayerStandsIsNotGoneRoundThroughAnotherMap) {
  m_Record->Init();
  m_Record->Condition[33] = 1;  // the earthquake has opened the beacon cave
  m_Record->Inventory[43] = 4;  // candles for the cave
  Load();
  ASSERT_EQ(Ways(m_Knowledge.Route("dinoland", "dinocave2")), (std::vector<std::string>{"48,30>dinocave2"}));
  // The cave's mouth is shut from where the player stands, the huts' doors are not, and
  // the player can walk to where both huts let out (the south of the Fernwilds).
  m_Knowledge.UsableFromHere = [](const playthrough::s_Way& way) { return way.To != "dinocave2"; };
  m_Knowledge.ReachableHere = [](int, int y) { return y >= 41; };
  EXPECT_EQ(Ways(m_Knowledge.Route("dinoland", "dinocave2")), std::vector<std::string>{});
  // Where the player cannot walk now, the file decides: the far side is another part.
  m_Knowledge.ReachableHere = [](int, int) { return false; };
  const std::vector<std::string> round = Ways(m_Knowledge.Route("dinoland", "dinocave2"));
  ASSERT_EQ(round.size(), 3u);
  EXPECT_EQ(round.back(), "48,30>dinocave2");
}

TEST_F(KnowledgeTest, KnowsWhereItemsSetConditionsAndWhatConditionsOpen) {
  Load();
  bool found = false;
  for (const playthrough::s_Socket& s : m_Knowledge.Sockets()) {
    if (s.At.Map == "dinocave1" && s.At.X == 8 && s.At.Y == 30) {
      found = true;
      EXPECT_EQ(s.Condition, 0);
      EXPECT_EQ(s.Object, 96);
    }
  }
  EXPECT_TRUE(found) << "no socket at dinocave1 (8, 30)";
  EXPECT_TRUE(m_Knowledge.Opens("sewer", 37));
  EXPECT_FALSE(m_Knowledge.Opens("beginning", 37));
}

TEST_F(KnowledgeTest, MapDataItCannotReadIsRefusedWithTheFile) {
  struct Case {
    const char* name;
    const char* file;  // written under scenes/maps; null for an empty folder
    const char* bytes;
    const char* message;
  } cases[] = {
      {"no maps at all", nullptr, "", "no map files under"},
      {"a damaged map", "broken.data", "<map><tiles sizeX=\"2\"", "scenes/maps/broken.data cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char pattern[] = "/tmp/qm-knowledge-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "scenes" / "maps");
    if (c.file) {
      FILE* f = std::fopen((root / "scenes" / "maps" / c.file).c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fputs(c.bytes, f);
      std::fclose(f);
    }
    engine::FileUtils::getInstance()->setResourceRoot(root.string());
    std::string error;
    EXPECT_FALSE(m_Knowledge.Load(&error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
}

}  // namespace
