// The Hoarfell maps as built: the tiles the story and the code rely on hold what they must.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "BuiltMap.h"

using namespace builtmaps;

// A map that fails to load ends the test at once, since walkability means nothing without it. A
// blocked tile is only recorded, so one run lists each bad spot of the maps that do load.
TEST(HoarfellMaps, StoryTilesAreWalkable)
{
    const s_Spot spots[] = {
        {"icekingdom", 40, 64},     {"icekingdom", 52, 50},     {"icekingdom", 65, 51},   {"icekingdom", 12, 21},
        {"icekingdom", 66, 11},     {"icekingdom", 35, 2},      {"icekingdom", 5, 31},    {"icehall", 12, 10},
        {"icehall", 12, 16},        {"volcano1", 1, 15},        {"volcano2", 1, 18},      {"volcano2", 64, 35},
        {"volcano3", 1, 12},        {"volcano3", 35, 23},       {"volcano3", 29, 15},     {"icedragoncave1", 20, 28},
        {"icedragoncave1", 20, 3},  {"icedragoncave2", 28, 19}, {"icedragoncave2", 28, 15}, {"icedragoncave2", 28, 14},
        {"icedragoncave2", 28, 11}, {"icecave1", 20, 28},       {"icehut1", 6, 8},
    };
    std::map<std::string, s_BuiltMap> maps;
    for (const s_Spot& spot : spots) {
        if (!maps.count(spot.map)) maps[spot.map] = LoadBuilt(spot.map);
        // A std::map does not move its entries when others are added, so a map loaded for one spot
        // is reused for later ones.
        const s_BuiltMap& map = maps[spot.map];
        ASSERT_TRUE(map.loaded) << spot.map;
        EXPECT_TRUE(map.Walkable(spot.x, spot.y)) << spot.map << " (" << spot.x << ", " << spot.y << ")";
    }
}

// A socket is checked from both sides: the grid tile is blocked and names the condition it
// accepts, and a conditions entry on the same tile carries that number, the object and block 0. In
// volcano2 that is tile (64, 34) with condition 30 and object 186; the tile in front, (64, 35), is
// among the walkable spots above.
TEST(HoarfellMaps, SocketsTakeTheirObjects)
{
    struct s_Socket {
        const char* map;
        int x, y, condition, object;
    } const sockets[] = {
        {"volcano2", 64, 34, 30, 186}, {"volcano3", 35, 22, 31, 201}, {"icedragoncave1", 20, 2, 127, 200},
    };
    for (const auto& socket : sockets) {
        const s_BuiltMap map = LoadBuilt(socket.map);
        ASSERT_TRUE(map.loaded) << socket.map;
        EXPECT_FALSE(map.Walkable(socket.x, socket.y)) << socket.map;
        // Attributes are text, so the number is turned into a string and must match digit for
        // digit.
        EXPECT_EQ(map.Attr(socket.x, socket.y, "AcceptCondition"), std::to_string(socket.condition)) << socket.map;
        const auto* opened = Find(map.conditions, "posX", "posY", socket.x, socket.y);
        ASSERT_NE(opened, nullptr) << socket.map;
        EXPECT_EQ(opened->at("condition"), std::to_string(socket.condition));
        EXPECT_EQ(opened->at("object"), std::to_string(socket.object));
        EXPECT_EQ(opened->at("block"), "0");
    }
}

TEST(HoarfellMaps, BossFloorsAreWhole)
{
    const s_BuiltMap hall = LoadBuilt("volcano3");
    ASSERT_TRUE(hall.loaded);
    // The Warden's blows crack these, in this order.
    const int cracks[][2] = {{24, 17}, {33, 17}, {26, 12}, {30, 19}, {31, 12}, {25, 13}, {31, 19}, {24, 14},
                             {30, 12}, {24, 16}, {32, 13}, {24, 18}, {33, 15}, {26, 19}, {33, 14}};
    for (const auto& c : cracks) EXPECT_TRUE(hall.Walkable(c[0], c[1])) << "(" << c[0] << ", " << c[1] << ")";
    int opened = 0;
    // The block attribute is read only when the condition is 141, so entries for other conditions
    // may lack it. Each entry needs a condition, because at() throws on a missing key.
    for (const auto& t : hall.conditions) opened += t.at("condition") == "141" && t.at("block") == "0" ? 1 : 0;
    EXPECT_GT(opened, 0) << "the Warden's fall opens a way";

    const s_BuiltMap lair = LoadBuilt("icedragoncave2");
    ASSERT_TRUE(lair.loaded);
    // Both bounds are inclusive: 9 rows of 11 columns, 99 tiles.
    for (int y = 9; y <= 17; ++y)
        for (int x = 22; x <= 32; ++x) EXPECT_TRUE(lair.Walkable(x, y)) << "wave tile (" << x << ", " << y << ")";
    for (int x = 27; x <= 29; ++x) {
        EXPECT_TRUE(lair.Walkable(x, 18)) << x;
        bool shut = false, reopened = false;
        // The two door states are separate entries on one tile, in either order, so the whole list
        // is read before judging.
        for (const auto& t : lair.conditions) {
            if (t.at("posX") != std::to_string(x) || t.at("posY") != "19") continue;
            shut |= t.at("condition") == "139" && t.at("block") == "1";
            reopened |= t.at("condition") == "140" && t.at("block") == "0";
        }
        EXPECT_TRUE(shut && reopened) << "the door behind at (" << x << ", 19)";
    }
}

TEST(HoarfellMaps, ShoreLakeAndGreenhouse)
{
    const s_BuiltMap land = LoadBuilt("icekingdom");
    ASSERT_TRUE(land.loaded);
    for (int y = 53; y <= 54; ++y)
        for (int x = 55; x <= 61; ++x) EXPECT_FALSE(land.Walkable(x, y)) << "shore cliff (" << x << ", " << y << ")";
    for (const auto& c : {std::pair{18, 35}, std::pair{30, 35}, std::pair{15, 44}})
        EXPECT_EQ(land.Attr(c.first, c.second, "name"), "tice_water") << c.first << ", " << c.second;
    // The set folds repeated seeds into one and is compared whole, so an extra number fails just
    // as a missing one does.
    std::set<int> seeds;
    for (const auto& tile : land.grid)
        if (tile.count("seed")) seeds.insert(std::stoi(tile.at("seed")));
    EXPECT_EQ(seeds, (std::set<int>{16, 17, 18, 19}));

    const s_BuiltMap hall = LoadBuilt("icehall");
    bool fire = false, crusher = false, bed = false;
    for (const auto& tile : hall.grid) {
        // Presence of the attribute is what counts; its value is not read.
        fire |= tile.count("Fire") > 0;
        crusher |= tile.count("RockCrusher") > 0;
        bed |= tile.count("Sleep") > 0;
    }
    EXPECT_TRUE(fire && crusher && bed);
}
