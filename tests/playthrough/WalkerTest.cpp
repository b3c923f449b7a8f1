// The playthrough's paths on the live map, on a real start of the game: a door is walked
// onto only when the door is where the walk goes, a path never steps onto a blocked
// tile or skips one, and "beside" ends next to its tile; whether a tile can be reached is
// answered as a search for a path would answer it, in any order of questions and frames.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Pilot.h"
#include "engine/Events.h"
#include "Walker.h"
#include "tests/game/RealGame.h"
#include "player/Player.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

using playthrough::s_Tile;
using playthrough::s_WalkGoal;

class WalkerTest : public qm_test::GameStartUpTest {};

// Every step is to a neighbour, and only the goal may be a way to another map.
void ExpectWalkable(const std::vector<s_Tile>& path, const s_Tile& goal) {
  const c_Map* map = g_Player->GetMap();
  for (size_t i = 1; i < path.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i << " to " << path[i].X << "," << path[i].Y);
    EXPECT_EQ(std::abs(path[i].X - path[i - 1].X) + std::abs(path[i].Y - path[i - 1].Y), 1);
    const c_Tile* tile = map->GetTile(path[i].X, path[i].Y);
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->Block >= 1 && tile->Block <= 7);
    if (path[i] != goal) {
      EXPECT_FALSE(tile->IsTransition);
    }
  }
}

TEST_F(WalkerTest, DoorsAreEndsOfWalksNeverWaysThrough) {
  Start(1280, 720);
  ASSERT_NE(g_Player, nullptr);
  const c_Map* map = g_Player->GetMap();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->getName(), "beginning");  // a new game starts outside grandmother's house
  const s_Tile door{15, 4};
  ASSERT_TRUE(map->GetTile(door.X, door.Y)->IsTransition);

  playthrough::c_Pilot pilot;
  playthrough::c_Walker walker(pilot);
  const s_Tile start{g_Player->GridX, g_Player->GridY};

  EXPECT_TRUE(walker.FindPath({door, false, false}).empty()) << "a door that is not the goal is never stepped on";

  const std::vector<s_Tile> into = walker.FindPath({door, false, true});
  ASSERT_GE(into.size(), 2u);
  EXPECT_EQ(into.front(), start);
  EXPECT_EQ(into.back(), door);
  ExpectWalkable(into, door);

  const std::vector<s_Tile> beside = walker.FindPath({door, true, false});
  ASSERT_FALSE(beside.empty());
  EXPECT_EQ(std::abs(beside.back().X - door.X) + std::abs(beside.back().Y - door.Y), 1);
  ExpectWalkable(beside, door);
  EXPECT_EQ(beside.size() + 1, into.size()) << "beside the door is one step short of it";

  const std::vector<int> distance = walker.Distances();
  ASSERT_EQ(distance.size(), static_cast<size_t>(map->Width * map->Height));
  EXPECT_EQ(distance[static_cast<size_t>(start.X + start.Y * map->Width)], 0);
  EXPECT_EQ(distance[static_cast<size_t>(door.X + door.Y * map->Width)], -1) << "the door is no tile to walk through";
  const s_Tile last = beside.back();
  EXPECT_EQ(distance[static_cast<size_t>(last.X + last.Y * map->Width)], static_cast<int>(beside.size()) - 1);
}

TEST_F(WalkerTest, CanReachAnswersAsAPathSearchDoesForEveryTileAndKindOfGoal) {
  Start(1280, 720);
  ASSERT_NE(g_Player, nullptr);
  const c_Map* map = g_Player->GetMap();
  ASSERT_NE(map, nullptr);
  playthrough::c_Pilot pilot;
  playthrough::c_Walker walker(pilot);
  struct s_Kind {
    const char* name;
    bool beside, intoTransition, assumeLight, throughMonsters;
  } const kinds[] = {
      {"on the tile", false, false, false, false},      {"beside it", true, false, false, false},
      {"into a door", false, true, false, false},       {"into a door, a light assumed", false, true, true, false},
      {"through monsters", false, false, false, true},  {"beside, through monsters", true, false, false, true},
      {"a way out, as routes ask", false, true, true, true},
  };
  const int w = map->Width, h = map->Height;
  const int cells = w * h;
  auto askAll = [&](const char* when) {
    int reached = 0, doors = 0;
    for (const s_Kind& kind : kinds) {
      // A scattered order, so that later answers come from a walk the earlier ones left
      // part-way; and a few goals off the grid.
      for (int i = -2; i < cells; ++i) {
        const int cell = i < 0 ? 0 : static_cast<int>((static_cast<long>(i) * 7919) % cells);
        const s_Tile tile = i == -2 ? s_Tile{-1, 3} : i == -1 ? s_Tile{w, 0} : s_Tile{cell % w, cell / w};
        s_WalkGoal goal{tile, kind.beside, kind.intoTransition, kind.assumeLight};
        goal.ThroughMonsters = kind.throughMonsters;
        const bool found = !walker.FindPath(goal).empty();
        ASSERT_EQ(walker.CanReach(goal), found)
            << when << ": " << kind.name << " at " << tile.X << "," << tile.Y;
        reached += found;
        const c_Tile* t = map->GetTile(tile.X, tile.Y);
        doors += found && t && t->IsTransition;
      }
    }
    EXPECT_GT(reached, 0) << when;
    EXPECT_GT(doors, 0) << when << ": some door is reached when it is the goal";
  };
  askAll("at the start");
  // Frames later (monsters have moved, the pilot's epoch moved on): no stale answer.
  for (int frame = 0; frame < 90; ++frame) {
    pilot.BeginFrame(*engine::EventDispatcher::getInstance());
    m_Root->update(1.0f / 60);
  }
  askAll("90 frames later");
}

}  // namespace
