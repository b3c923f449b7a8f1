// The map part of the content check on two small sets of maps: one that hangs together,
// and one with each fault the check exists for, every one named by file and tile.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "content/MapCheck.h"
#include "engine/FileUtils.h"

namespace {

std::string CheckSet(const char* folder, int* faults)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string previous = files->getResourceRoot();
    files->setResourceRoot(std::string(QM_FIXTURES_DIR) + "/maps/check/" + folder);
    std::ostringstream report;
    *faults = RunMapCheck(report);
    files->setResourceRoot(previous);
    return report.str();
}

int CountLines(const std::string& text, const std::string& part)
{
    int count = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

} // namespace

TEST(MapCheck, JoinedMapsPass)
{
    int faults = -1;
    const std::string report = CheckSet("clean", &faults);
    EXPECT_EQ(faults, 0) << report;
    // Only the note that most of the world is not in this set.
    EXPECT_EQ(CountLines(report, ""), 1) << report;
    EXPECT_NE(report.find("note: 19 of the maps the game names are not drawn yet"), std::string::npos) << report;
}

TEST(MapCheck, EveryFaultNamesItsMapFileAndTile)
{
    int faults = 0;
    const std::string report = CheckSet("faults", &faults);
    const char* const expected[] = {
        "scenes/maps/home.data: transition at tile (1, 1): leads into the cave cellar but is not marked TowardCave",
        "scenes/maps/home.data: transition at tile (2, 1): lands on tile (1, 0) of loft, which is not walkable",
        "scenes/maps/home.data: transition at tile (2, 1): has no way back: no transition of loft leads to home",
        "scenes/maps/home.data: transition at tile (3, 1): leads to \"nowhere\", which has no map file",
        "scenes/maps/home.data: transition at tile (4, 1): lands on tile (2, 1) of cellar, itself a transition",
        "scenes/maps/home.data: transition at tile (5, 1): lands in column or row 0",
        "scenes/maps/home.data: MapInfo: respawn tile (5, 2) of home is not walkable",
        "scenes/maps/home.data: tile (4, 2): tile \"tnope\" shows frame \"nope\", which res/tiles.plist lacks",
        "scenes/maps/cellar.data: MapInfo: a cave needs a light-respawn point outside the dark",
        "scenes/maps/cellar.data: tile (0, 0): water of type 2 (block 3) carries no fish in MapInfo",
        "scenes/maps/loft.data: MapInfo: respawn tile (0, 1) lies in column or row 0",
        "scenes/maps/ending.data: tile (19, 24) (the last arrival): lies outside the map, which is 3 x 3",
        "scenes/maps/ending.data: tile (8, 10): NPC 57 should stand here",
        "scenes/maps/home.data: tile (5, 2) (Objects spawn 1): must lie on a walkable tile without an NPC",
        "scenes/maps/home.data: tile (1, 2) (Objects spawn 2): is not one of the spawn's possible tiles",
        "scenes/maps/home.data: tile (1, 2) (Objects spawn 2): its random area holds none of its possible tiles",
        "scenes/maps/home.data: tile (0, 0) (Monsters spawn 5): a water creature must start on water",
        "scenes/maps/home.data: tile (3, 0): NPC 98 is not defined in scenes/NPC.data",
    };
    for (const char* line : expected)
        EXPECT_EQ(CountLines(report, line), 1) << line << "\n" << report;
    // Every fault is one line, and the faults are counted.
    EXPECT_EQ(faults, CountLines(report, ".data: ")) << report;
    // The cellar's own way back and its arrival are sound: nothing else about them.
    EXPECT_EQ(CountLines(report, "cellar.data: transition"), 0) << report;
    // A way out marked one-way (out of the void) needs no way back; the loft above has none.
    EXPECT_EQ(CountLines(report, "void.data: transition"), 0) << report;
}

TEST(MapCheck, ShippedMapsPass)
{
    int faults = -1;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string previous = files->getResourceRoot();
    files->setResourceRoot(QM_BUILT_DATA_DIR);
    std::ostringstream report;
    faults = RunMapCheck(report);
    files->setResourceRoot(previous);
    EXPECT_EQ(faults, 0) << report.str();
}
