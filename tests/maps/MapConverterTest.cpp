// The map converter (tools/tmx2map): a Tiled map with every layer and object kind
// becomes the game's map file with the right attributes on the right tiles, and a
// malformed map is refused with its file and line and leaves nothing behind.
#include "../assets/AssetFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/DataFile.h"

using namespace assettest;
namespace fs = std::filesystem;

namespace {

const std::string kFixtures = std::string(QM_FIXTURES_DIR) + "/maps/convert";
const std::string kShippedTileset = std::string(QM_FIXTURES_DIR) + "/../../assets/maps/tileset.tsx";

// Gives a test its own empty directory under the test binary directory. Clearing it first matters
// because the tests judge the converter by which files exist afterwards, so a file from an earlier
// run could settle a check wrongly. Names must differ between tests, since a second call with the
// same name deletes what the first one left.
fs::path ScratchDir(const char* name)
{
    fs::path dir = fs::path(QM_TEST_BINARY_DIR) / "maps" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The attributes of one element, by name.
std::map<std::string, std::string> Attributes(const xml_node* node)
{
    // The map makes the order of attributes irrelevant, and comparing whole maps means that an
    // unexpected attribute fails a check just as a missing or wrong one does. Should a name occur
    // twice, the later value wins.
    std::map<std::string, std::string> all;
    for (auto* a = node->first_attribute(); a; a = a->next_attribute())
        all[a->name()] = a->value();
    return all;
}

// Lists the attributes of each child element in file order and passes over nodes of other kinds. A
// null parent gives an empty list, so a section missing from the output fails at the count check
// instead of crashing. Element names are dropped, so a test that cares about them has to check
// them itself.
std::vector<std::map<std::string, std::string>> Children(const xml_node* parent)
{
    std::vector<std::map<std::string, std::string>> list;
    for (const xml_node* n = parent ? parent->first_node() : nullptr; n; n = n->next_sibling())
        if (n->type() == rapidxml::node_element)
            list.push_back(Attributes(n));
    return list;
}

using t_Attrs = std::map<std::string, std::string>;

} // namespace

// Converts tiny.tmx once, reads the result back through the game's own c_DataFile and compares it
// section by section. The counts are asserted, not just expected, because the lines after them
// index into the lists.
TEST(MapConverter, EveryLayerAndPropertyReachesTheGameFile)
{
    QM_SKIP_WITHOUT_TOOL("qm_tmx2map");
    fs::path out = ScratchDir("convert");
    s_RunResult run = RunTool("qm_tmx2map", "--out " + out.string() + " " + kFixtures + "/tiny.tmx");
    ASSERT_EQ(run.status, 0) << run.output;
    std::string bytes = ReadWhole((out / "tiny.data").string());
    c_DataFile file("tiny.data", bytes.data(), bytes.size());
    xml_node* root = file.Root();
    ASSERT_NE(root, nullptr) << bytes;

    xml_node* info = root->first_node("MapInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Attributes(info), (t_Attrs{{"id", "7"}, {"Type", "Cave"}, {"RespawnMap", "home"}, {"RespawnX", "2"},
                                         {"RespawnY", "1"}, {"LightRespawnMap", "yard"}, {"LightRespawnX", "3"},
                                         {"LightRespawnY", "4"}, {"MusicDay", "music_12"}, {"MusicNight", "music_12"},
                                         {"VolumeDay", "70"}, {"ColorR", "10"}, {"ColorG", "20"}, {"ColorB", "30"},
                                         {"Shade", "25"}}));
    // The game reads every sibling after the first fish as a fish: the crop comes first.
    std::vector<t_Attrs> inInfo = Children(info);
    ASSERT_EQ(inInfo.size(), 3u);
    EXPECT_EQ(inInfo[0], (t_Attrs{{"L", "1"}, {"R", "2"}, {"B", "3"}, {"T", "4"}, {"Icon", "mapicon_cave"}}));
    EXPECT_EQ(inInfo[1], (t_Attrs{{"id", "50"}, {"chance", "30"}, {"WaterType", "6"}}));
    EXPECT_EQ(inInfo[2], (t_Attrs{{"id", "29"}, {"chance", "10"}, {"WaterType", "-1"}}));

    xml_node* tiles = root->first_node("tiles");
    ASSERT_NE(tiles, nullptr);
    EXPECT_STREQ(Attribute(tiles, "sizeX"), "4");
    EXPECT_STREQ(Attribute(tiles, "sizeY"), "3");
    std::vector<t_Attrs> grid = Children(tiles);
    // Four columns by three rows give 12 entries, empty spots not being allowed in this layer.
    ASSERT_EQ(grid.size(), 12u);
    // Row-major: (x, y) is entry x + 4 y. Tileset properties, then the map's own tile properties.
    EXPECT_EQ(grid[0], (t_Attrs{{"name", "t1050"}, {"block", "1"}, {"Light", "1"}, {"nomonster", "0"}}));
    // Entry 4 is 0 + 4 * 1, so tile (0, 1), the start of the second row. Entries 5, 6 and 7 finish
    // that row, and entry 8 is tile (0, 2).
    EXPECT_EQ(grid[4], (t_Attrs{{"name", "t1000"}}));
    EXPECT_EQ(grid[5], (t_Attrs{{"name", "t1064"}, {"Sleep", "1"}, {"bbL", "-10"}, {"bbR", "10"}, {"bbT", "-8"},
                                {"bbB", "12"}, {"seed", "20"}, {"AcceptCondition", "1"}}));
    EXPECT_EQ(grid[6], (t_Attrs{{"name", "t1000"}, {"seed", "21"}, {"AcceptCondition", "1"}}));
    EXPECT_EQ(grid[7], (t_Attrs{{"name", "t1068"}, {"block", "1"}, {"Fire", "1"}, {"DoT", "2"}, {"DoTAnimation", "1"},
                                {"Light", "2"}}));
    EXPECT_EQ(grid[8], (t_Attrs{{"name", "tsewer_water"}, {"block", "7"}, {"nomonster", "1"}}));

    std::vector<t_Attrs> tops = Children(root->first_node("layer2"));
    // Unlike the grid, this section holds 2 entries for 12 tiles, so an entry's index says nothing
    // about its place and each one carries posX and posY.
    ASSERT_EQ(tops.size(), 2u);
    // What shines shines above the player too.
    EXPECT_EQ(tops[0], (t_Attrs{{"name", "t1050"}, {"posX", "3"}, {"posY", "2"}, {"Light", "1"}}));
    EXPECT_EQ(tops[1], (t_Attrs{{"name", "t1000"}, {"posX", "0"}, {"posY", "0"}, {"fulltop", "1"}}));

    std::vector<t_Attrs> conditions = Children(root->first_node("conditions"));
    ASSERT_EQ(conditions.size(), 3u);
    // A tile object keeps its tile's properties; "Sleep" false takes that one away.
    EXPECT_EQ(conditions[0], (t_Attrs{{"name", "t1064"}, {"posX", "1"}, {"posY", "2"}, {"bbL", "-10"}, {"bbR", "10"},
                                      {"bbT", "-8"}, {"bbB", "12"}, {"condition", "40"}, {"object", "96"},
                                      {"layer2", "1"}}));
    // The two crusher entries differ only in posX: i = 1 gives tile (2, 0) and i = 2 gives tile
    // (3, 0).
    const t_Attrs crusher{{"condition", "32"}, {"RockCrusher", "1"}, {"GiveItem", "80"}, {"Amount", "2"}};
    for (int i : {1, 2}) {
        t_Attrs expected = crusher;
        expected["name"] = "t2522";
        expected["posX"] = std::to_string(i + 1);
        expected["posY"] = "0";
        EXPECT_EQ(conditions[i], expected);
    }

    std::vector<t_Attrs> moves = Children(root->first_node("transitions"));
    ASSERT_EQ(moves.size(), 3u);
    // Entries 0 and 1 stand on tiles (0, 2) and (1, 2) and share one target, tile (5, 6) of yard.
    const t_Attrs yard{{"leadToX", "5"}, {"leadToY", "6"}, {"name", "yard"}, {"condition", "23"}, {"TowardUpperLevel", "1"}};
    for (int i : {0, 1}) {
        t_Attrs expected = yard;
        expected["x"] = std::to_string(i);
        expected["y"] = "2";
        EXPECT_EQ(moves[i], expected);
    }
    EXPECT_EQ(moves[2], (t_Attrs{{"x", "3"}, {"y", "2"}, {"leadToX", "1"}, {"leadToY", "2"}, {"name", "deep"},
                                 {"TowardCave", "1"}}));
    // Children() drops the element names, so they are checked here on their own.
    for (xml_node* t = root->first_node("transitions")->first_node(); t; t = t->next_sibling())
        EXPECT_STREQ(t->name(), "transition");

    std::vector<t_Attrs> npcs = Children(root->first_node("NPCs"));
    ASSERT_EQ(npcs.size(), 1u);
    EXPECT_EQ(npcs[0], (t_Attrs{{"x", "2"}, {"y", "1"}, {"id", "12"}}));
}

// Each case changes one line of the good fixture; the converter must name the line.
TEST(MapConverter, MalformedMapsAreRefusedWithTheirLineAndLeaveNoFile)
{
    QM_SKIP_WITHOUT_TOOL("qm_tmx2map");
    const std::string good = ReadWhole(kFixtures + "/tiny.tmx");
    ASSERT_FALSE(good.empty());
    // A case replaces the first occurrence of "from" in a fresh copy of the fixture, and an empty
    // "to" deletes it. Two values are derived: 2147483650 is 2147483648, the flag a Tiled map uses
    // for a horizontal flip, plus tile 2; and x = 96 is column 3 at 32 pixels a tile, so 128 is
    // column 4, one past the last of a map four tiles wide.
    struct s_Case {
        const char* what;
        const char* from;
        const char* to;
        const char* message; // part of the expected message
    } cases[] = {
        {"short CSV", "3,1,1,1\n", "3,1,1\n", "holds 11 tiles; the map needs 12"},
        {"long CSV", "3,1,1,1\n", "3,1,1,1,1\n", "holds more than 12 tiles"},
        {"unknown tile", "2,2,2,2,", "2,9,2,2,", "tile 9 is not in"},
        {"empty grid cell", "2,2,2,2,", "2,0,2,2,", "tile (1, 0) of layer \"tiles\" is empty"},
        {"flipped tile", "2,2,2,2,", "2,2147483650,2,2,", "flipped or rotated"},
        {"not a number", "2,2,2,2,", "2,x,2,2,", "expected a tile number"},
        {"unknown map property", "name=\"VolumeDay\"", "name=\"Volume\"", "unknown map property \"Volume\""},
        {"bad map type", "value=\"Cave\"", "value=\"Cavern\"", "\"Type\" must be Outside"},
        {"no respawn map", "name=\"RespawnMap\"", "name=\"RespawnZ\"", "unknown map property"},
        {"bad fish", "50:30:6", "50:300:6", "fish entry \"50:300:6\""},
        {"bad crop", "\"1,2,3,4\"", "\"1,2,3\"", "\"MinimapCrop\" is written"},
        {"transition without target", "name=\"deep\"", "", "needs the target map as its name"},
        {"transition without leadToY", "name=\"leadToY\" type=\"int\" value=\"2\"", "name=\"leadToZ\" type=\"int\" value=\"2\"",
         "unknown transition property \"leadToZ\""},
        {"object outside", "<object id=\"2\" name=\"deep\" x=\"96\"", "<object id=\"2\" name=\"deep\" x=\"128\"", "object 2 lies outside the map"},
        {"NPC without id", "<property name=\"id\" type=\"int\" value=\"12\"/>", "", "needs an \"id\" property"},
        {"unknown tile property", "name=\"RockCrusher\"", "name=\"RockCrush\"", "unknown tile property \"RockCrush\""},
        {"bad number", "name=\"object\" type=\"int\" value=\"96\"", "name=\"object\" type=\"int\" value=\"9six\"", "must be a whole number"},
        {"layer size", "name=\"layer2\" width=\"4\"", "name=\"layer2\" width=\"5\"", "is not the size of the map"},
        {"unknown layer", "name=\"layer2_fulltop\"", "name=\"roof\"", "unknown tile layer \"roof\""},
        {"unknown object layer", "name=\"tileprops\"", "name=\"props\"", "unknown object layer \"props\""},
        {"missing tileset", "source=\"tileset.tsx\"", "source=\"none.tsx\"", "none.tsx:0: cannot read the file"},
        {"broken XML", "</objectgroup>\n <objectgroup id=\"5\"", "</objectgrup>\n <objectgroup id=\"5\"", "not well-formed XML"},
    };
    fs::path dir = ScratchDir("malformed");
    // The map names its tileset as tileset.tsx, relative to its own directory. Without this copy
    // the cases would fail over the tileset and not over the fault they plant.
    fs::copy_file(kFixtures + "/tileset.tsx", dir / "tileset.tsx");
    fs::path out = dir / "out";
    for (const s_Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = good;
        size_t at = text.find(c.from);
        // If the fixture is edited and this text disappears, the case has nothing to plant, and
        // replace() would throw on npos.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::strlen(c.from), c.to);
        int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
        fs::path map = dir / "bad.tmx";
        // The temporary stream closes at the end of this statement, so the whole map is on disk
        // before the tool starts.
        std::ofstream(map, std::ios::binary | std::ios::trunc) << text;
        // The cases share one map name, so a file left by one of them would be taken for the
        // output of the next.
        fs::remove_all(out);
        s_RunResult run = RunTool("qm_tmx2map", "--out " + out.string() + " " + map.string());
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // A message with ":0:" names the tileset file and no place in the map, so there is no line
        // to compare. The two cases excluded by name are held to their message, the failing status
        // and the absent output.
        if (std::strstr(c.message, ":0:") == nullptr && std::strcmp(c.what, "broken XML") != 0 &&
            std::strcmp(c.what, "no respawn map") != 0) {
            // Faults in one spot name that spot's line (or the element holding it).
            std::string prefix = map.string() + ":";
            size_t named = run.output.find(prefix);
            ASSERT_NE(named, std::string::npos) << run.output;
            // Reads the digits that follow "bad.tmx:" and stops at the first other character.
            // Without digits the result is 0, which the last of the three checks refuses.
            int reported = std::atoi(run.output.c_str() + named + prefix.size());
            EXPECT_GE(reported, line - 12) << run.output;
            EXPECT_LE(reported, line + 1) << run.output;
            // For a change on one of the first 12 lines the lower bound is zero or less and would
            // let a reported 0 through.
            EXPECT_GT(reported, 0) << run.output;
        }
        EXPECT_FALSE(fs::exists(out / "bad.data"));
    }
}

// Both maps go into one run: the exit status says that something failed, while each map's own
// output file shows how that map fared.
TEST(MapConverter, ABadMapDoesNotStopTheGoodOnesButFailsTheRun)
{
    QM_SKIP_WITHOUT_TOOL("qm_tmx2map");
    fs::path dir = ScratchDir("mixed");
    fs::copy_file(kFixtures + "/tileset.tsx", dir / "tileset.tsx");
    // The output takes its name from the map file, so this copy of the fixture has to come out as
    // good.data.
    fs::copy_file(kFixtures + "/tiny.tmx", dir / "good.tmx");
    std::ofstream(dir / "bad.tmx") << "<map orientation=\"orthogonal\" width=\"100\" height=\"2\" tilewidth=\"32\" tileheight=\"32\"/>";
    s_RunResult run = RunTool("qm_tmx2map", "--out " + (dir / "out").string() + " " + (dir / "good.tmx").string() + " " +
                                                (dir / "bad.tmx").string());
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("bad.tmx:1: the map is 100 x 2 tiles"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(dir / "out" / "good.data"));
    EXPECT_FALSE(fs::exists(dir / "out" / "bad.data"));
}

// The shipped tileset: every tile shows a frame the tiles atlas has, and the tile
// names the content and the game's code rely on are there with their properties.
TEST(MapConverter, ShippedTilesetCarriesTheNamedTiles)
{
    QM_SKIP_WITHOUT_TOOL("qm_tmx2map");
    fs::path dir = ScratchDir("sheet");
    // With --sheet the arguments are the tileset, the atlas description, the atlas image and the
    // picture to write.
    s_RunResult run = RunTool("qm_tmx2map", "--sheet " + kShippedTileset + " " + DataPath("res/tiles.plist") +
                                                " " + DataPath("res/tiles.png") + " " + (dir / "sheet.png").string());
    ASSERT_EQ(run.status, 0) << run.output; // fails naming any tile without a frame
    std::string tsx = ReadWhole(kShippedTileset);
    for (const char* name : {"tsewer_water", "triver_water", "tice_water", "tcave_floor", "tcave_moss", "t2357", "t3559",
                             "t2522", "t2490", "t2491", "t2492", "t2494", "t2495", "t2265", "t2273", "t4008"}) {
        // This searches the raw text, with the closing quote as part of the pattern, so a longer
        // name that merely begins with t2357 does not count as t2357.
        EXPECT_NE(tsx.find(std::string("value=\"") + name + "\""), std::string::npos) << name;
    }
}
