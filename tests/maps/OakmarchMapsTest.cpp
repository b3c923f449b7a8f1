// The Oakmarch maps as built: the tiles the story and the code rely on hold what they must.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "BuiltMap.h"

using namespace builtmaps;

// Beyond being walkable, each spot must be free of NPCs, because a character standing there would
// hold the tile even though the ground is open.
TEST(OakmarchMaps, StoryTilesAreWalkable)
{
    const s_Spot spots[] = {
        {"medievalland", 45, 30}, {"medievalland", 45, 44}, {"medievalland", 30, 2},  {"medievalland", 5, 13},
        {"medievalland", 58, 25}, {"medievalland", 30, 47}, {"woodenhouse1", 10, 10}, {"woodenhouse1", 11, 10},
        {"woodenhouse1", 6, 6},   {"woodenhouse1", 6, 10},  {"ship", 8, 15},          {"ship", 5, 12},
        {"medievalcastle", 15, 22}, {"medievalmine", 1, 15}, {"medievalinn", 6, 8},
    };
    std::map<std::string, s_BuiltMap> maps;
    for (const s_Spot& spot : spots) {
        if (!maps.count(spot.map)) maps[spot.map] = LoadBuilt(spot.map);
        const s_BuiltMap& map = maps[spot.map];
        ASSERT_TRUE(map.loaded) << spot.map;
        EXPECT_TRUE(map.Walkable(spot.x, spot.y)) << spot.map << " (" << spot.x << ", " << spot.y << ")";
        // Find is told which attributes hold the position: NPCs and transitions use x and y, while
        // conditions use posX and posY.
        EXPECT_EQ(Find(map.npcs, "x", "y", spot.x, spot.y), nullptr) << spot.map << " (" << spot.x << ", " << spot.y << ")";
    }
}

// Most joins come in pairs, and each arrival is the tile next to the way back, not the way back
// itself. Tile (30, 1) of medievalland leads to (15, 22) of the castle, whose exit at (15, 23)
// returns to (30, 2). Moving one end means moving its partner too, along with the matching entry
// in the walkable list above. The way to futurelab is checked in one direction only.
TEST(OakmarchMaps, JoinsLeadWhereTheWorldSays)
{
    struct s_Join {
        const char* map;
        int x, y;
        const char* target;
        int toX, toY;
        bool cave;
    } const joins[] = {
        {"medievalland", 30, 1, "medievalcastle", 15, 22, false}, {"medievalland", 59, 25, "medievalmine", 1, 15, true},
        {"medievalland", 5, 12, "woodenhouse1", 6, 10, false},    {"medievalland", 30, 48, "ship", 8, 15, false},
        {"medievalland", 45, 43, "futurelab", 16, 2, false},      {"medievalcastle", 15, 23, "medievalland", 30, 2, false},
        {"medievalmine", 0, 15, "medievalland", 58, 25, false},   {"woodenhouse1", 6, 11, "medievalland", 5, 13, false},
        {"ship", 9, 15, "medievalland", 30, 47, false},
    };
    for (const auto& join : joins) {
        const s_BuiltMap map = LoadBuilt(join.map);
        ASSERT_TRUE(map.loaded) << join.map;
        const auto* t = Find(map.transitions, "x", "y", join.x, join.y);
        ASSERT_NE(t, nullptr) << join.map << " (" << join.x << ", " << join.y << ")";
        EXPECT_EQ(t->at("name"), join.target);
        EXPECT_EQ(t->at("leadToX"), std::to_string(join.toX));
        EXPECT_EQ(t->at("leadToY"), std::to_string(join.toY));
        // The mark must be present on the way into the mine and absent on the others, including
        // the mine's way out.
        EXPECT_EQ(t->count("TowardCave") == 1, join.cave) << join.map << " to " << join.target;
    }
}

TEST(OakmarchMaps, NPCsStandOnTheirTiles)
{
    struct s_Npc {
        const char* map;
        int id, x, y;
    } const npcs[] = {
        {"medievalland", 49, 8, 19},  {"medievalland", 13, 30, 12}, {"medievalland", 14, 25, 15},
        {"medievalland", 21, 28, 22}, {"medievalland", 17, 40, 45}, {"medievalland", 50, 55, 45},
        {"woodenhouse1", 46, 3, 3},   {"ship", 19, 5, 8},           {"ship", 47, 3, 12},
        {"medievalcastle", 12, 15, 4}, {"medievalcastle", 43, 5, 10}, {"medievalmine", 62, 30, 25},
        {"medievalmine", 51, 5, 5},
    };
    for (const auto& npc : npcs) {
        const s_BuiltMap map = LoadBuilt(npc.map);
        // The search goes by tile and the id is compared afterwards, so an empty tile and a wrong
        // NPC give different failures. An empty NPC list stops at the assertion below.
        const auto* found = Find(map.npcs, "x", "y", npc.x, npc.y);
        ASSERT_NE(found, nullptr) << npc.map << " (" << npc.x << ", " << npc.y << ")";
        EXPECT_EQ(found->at("id"), std::to_string(npc.id));
    }
}

// The blocked grid tile and the conditions entry must agree on tile (28, 25) and condition 81. The
// entry's block 0 is what turns the closed tile into an open one, and object 117 belongs to the
// same entry.
TEST(OakmarchMaps, TheRockfallTakesACharge)
{
    const s_BuiltMap mine = LoadBuilt("medievalmine");
    ASSERT_TRUE(mine.loaded);
    EXPECT_FALSE(mine.Walkable(28, 25));
    EXPECT_EQ(mine.Attr(28, 25, "AcceptCondition"), "81");
    const auto* opened = Find(mine.conditions, "posX", "posY", 28, 25);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->at("condition"), "81");
    EXPECT_EQ(opened->at("object"), "117");
    EXPECT_EQ(opened->at("block"), "0");
}

TEST(OakmarchMaps, FarmSeedsShipDeckAndFires)
{
    const s_BuiltMap land = LoadBuilt("medievalland");
    ASSERT_TRUE(land.loaded);
    std::set<int> seeds;
    bool fire = false;
    for (int y = 0; y < land.height; ++y)
        for (int x = 0; x < land.width; ++x) {
            // An absent attribute is read as empty text and has to be filtered out first, because
            // stoi throws on an empty string.
            if (!land.Attr(x, y, "seed").empty()) seeds.insert(std::stoi(land.Attr(x, y, "seed")));
            fire |= !land.Attr(x, y, "Fire").empty();
        }
    // Exactly the twelve numbers 4 to 15, however many tiles share one.
    EXPECT_EQ(seeds, (std::set<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_TRUE(fire) << "the forge and the inn hearth";

    const s_BuiltMap ship = LoadBuilt("ship");
    ASSERT_TRUE(ship.loaded);
    int decks = 0;
    // Each grid tile needs a name here, as at() throws without one.
    for (const auto& tile : ship.grid) decks += tile.at("name") == "t3559" ? 1 : 0;
    EXPECT_GT(decks, 0) << "the gangway deck that shows the sea once the ship has sailed";
}
