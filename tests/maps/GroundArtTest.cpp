// The ground of the built maps as the player sees it: each land's caves are cut from a
// rock of their own, and walkable ground joins its walkable neighbours without a seam (a
// tile whose edge is far from the colour of the tile beside it reads as a hole in the map).
// Doorways are left out: a cave mouth is meant to stand out from the floor around it.
// Floors laid over many tiles (flagstones, slime beds, wall tops, light strips) run on across
// tile edges instead of boxing each tile in.
// Indoors, the houses are furnished each in its own way.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "../assets/AssetFiles.h"
#include "BuiltMap.h"

using namespace builtmaps;

namespace {

class GroundArt : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        s_Atlas = new assettest::s_Atlas(assettest::ReadAtlas(assettest::DataPath("res/tiles.plist")));
        s_Page = new assettest::s_Picture(assettest::LoadPicture(assettest::DataPath("res/tiles.png")));
    }
    static void TearDownTestSuite()
    {
        delete s_Atlas;
        delete s_Page;
        s_Atlas = nullptr;
        s_Page = nullptr;
    }

    // The mean colour of a strip `depth` pixels deep along one side of a tile's picture
    // (0 left, 1 right, 2 top, 3 bottom); false when the tile has no picture.
    static bool EdgeColour(const std::string& tile, int side, std::array<double, 3>* out)
    {
        const std::string frame = (tile.size() > 1 && tile[0] == 't' ? tile.substr(1) : tile) + ".png";
        auto it = s_Atlas->frames.find(frame);
        if (it == s_Atlas->frames.end()) return false;
        const assettest::s_Rect& r = it->second;
        constexpr int depth = 2;
        *out = {0, 0, 0};
        int n = 0;
        for (int i = 0; i < (side < 2 ? r.h : r.w); ++i)
            for (int d = 0; d < depth; ++d) {
                int x = side == 0 ? d : side == 1 ? r.w - 1 - d : i;
                int y = side == 2 ? d : side == 3 ? r.h - 1 - d : i;
                const uint8_t* p = s_Page->At(r.x + x, r.y + y);
                if (p[3] < 128) continue;
                for (int c = 0; c < 3; ++c) (*out)[c] += p[c];
                ++n;
            }
        if (n == 0) return false;
        for (double& c : *out) c /= n;
        return true;
    }

    // One pixel of a tile's picture (x, y inside its 32 x 32), or null without a picture.
    static const uint8_t* TilePixel(const std::string& tile, int x, int y)
    {
        const std::string frame = (tile.size() > 1 && tile[0] == 't' ? tile.substr(1) : tile) + ".png";
        auto it = s_Atlas->frames.find(frame);
        if (it == s_Atlas->frames.end()) return nullptr;
        const assettest::s_Rect& r = it->second;
        return s_Page->At(r.x + std::clamp(x, 0, r.w - 1), r.y + std::clamp(y, 0, r.h - 1));
    }

    static assettest::s_Atlas* s_Atlas;
    static assettest::s_Picture* s_Page;
};

assettest::s_Atlas* GroundArt::s_Atlas = nullptr;
assettest::s_Picture* GroundArt::s_Page = nullptr;

std::set<std::string> TileNames(const s_BuiltMap& map)
{
    std::set<std::string> names;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) names.insert(map.Attr(x, y, "name"));
    return names;
}

}  // namespace

TEST_F(GroundArt, TheMineIsCutFromARockOfItsOwn)
{
    const s_BuiltMap mine = LoadBuilt("medievalmine");
    ASSERT_TRUE(mine.loaded);
    const std::set<std::string> mineTiles = TileNames(mine);
    for (const char* name : {"dinocave1", "dinocave2"}) {
        const s_BuiltMap cave = LoadBuilt(name);
        ASSERT_TRUE(cave.loaded) << name;
        std::string shared;
        for (const std::string& tile : TileNames(cave))
            if (mineTiles.count(tile)) shared += " " + tile;
        EXPECT_TRUE(shared.empty()) << "the mine and " << name << " share the tiles" << shared;
    }
}

TEST_F(GroundArt, WalkableGroundInTheCavesJoinsItsNeighboursWithoutASeam)
{
    ASSERT_TRUE(s_Atlas->parsed) << s_Atlas->error;
    ASSERT_TRUE(s_Page->Loaded());
    // Neighbouring edges may differ in their flecks and grit, not in their ground: the mean
    // colours of the two strips that meet stay within this much in every channel.
    constexpr double kMostApart = 48.0;
    for (const char* name : {"dinocave1", "dinocave2", "medievalmine", "icecave1", "icedragoncave1",
                             "icedragoncave2", "volcano1", "volcano2", "volcano3"}) {
        const s_BuiltMap map = LoadBuilt(name);
        ASSERT_TRUE(map.loaded) << name;
        std::ostringstream faults;
        int count = 0;
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x) {
                if (!map.Walkable(x, y) || Find(map.transitions, "x", "y", x, y)) continue;
                for (int dir = 0; dir < 2; ++dir) {
                    const int nx = x + (dir == 0), ny = y + (dir == 1);
                    if (!map.Walkable(nx, ny) || Find(map.transitions, "x", "y", nx, ny)) continue;
                    const std::string a = map.Attr(x, y, "name"), b = map.Attr(nx, ny, "name");
                    if (a == b) continue;
                    std::array<double, 3> ca, cb;
                    if (!EdgeColour(a, dir == 0 ? 1 : 3, &ca) || !EdgeColour(b, dir == 0 ? 0 : 2, &cb)) continue;
                    double apart = 0;
                    for (int c = 0; c < 3; ++c) apart = std::max(apart, std::abs(ca[c] - cb[c]));
                    if (apart > kMostApart && ++count <= 5)
                        faults << " (" << x << ", " << y << ") " << a << " | (" << nx << ", " << ny << ") " << b
                               << " apart " << static_cast<int>(apart) << ";";
                }
            }
        EXPECT_EQ(count, 0) << name << ": tiles whose edges do not meet:" << faults.str();
    }
}

TEST_F(GroundArt, EachHouseIsFurnishedInItsOwnWay)
{
    // Edda's cottage is the same room now and years on; every other house has its own rug
    // and its own set of furniture pictures.
    const char* const houses[] = {"beginning_house1", "woodenhouse1", "medievalinn", "icehut1", "icehall"};
    auto rugs = [&](const s_BuiltMap& map) {
        std::set<std::string> out;
        for (const std::string& tile : TileNames(map))
            if (tile.size() == 5 && tile[0] == 't' && tile.compare(1, 2, "11") == 0 && tile[3] < '8') out.insert(tile);
        return out;
    };
    std::map<std::string, std::set<std::string>> rugOf, lookOf;
    for (const char* name : houses) {
        const s_BuiltMap map = LoadBuilt(name);
        ASSERT_TRUE(map.loaded) << name;
        rugOf[name] = rugs(map);
        lookOf[name] = TileNames(map);
        EXPECT_FALSE(rugOf[name].empty()) << name << " has no rug of its own";
    }
    for (const char* a : houses)
        for (const char* b : houses) {
            if (std::string(a) >= b) continue;
            std::string shared;
            for (const std::string& tile : rugOf[a])
                if (rugOf[b].count(tile)) shared += " " + tile;
            EXPECT_TRUE(shared.empty()) << a << " and " << b << " lay the same rug:" << shared;
            EXPECT_NE(lookOf[a], lookOf[b]) << a << " and " << b << " are furnished alike";
        }
    // The Fernwilds huts lay no rugs, but they are not alike either.
    const s_BuiltMap elder = LoadBuilt("dinohut1"), tannery = LoadBuilt("dinohut2");
    ASSERT_TRUE(elder.loaded && tannery.loaded);
    std::set<std::string> own;
    for (const std::string& tile : TileNames(tannery))
        if (!TileNames(elder).count(tile)) own.insert(tile);
    EXPECT_FALSE(own.empty()) << "the tanning hut holds nothing the elder's hut has not";
}

namespace {

// How far apart two colours are: the largest difference of their channels.
int Apart(const uint8_t* a, const uint8_t* b)
{
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a[c]) - int(b[c])));
    return most;
}

}  // namespace

namespace {

// Every pair of neighbouring cells, the right-hand one (dir 0) and the one below (dir 1).
template <class Seam>
void ForEachSeam(const s_BuiltMap& map, Seam seam)
{
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            for (int dir = 0; dir < 2; ++dir) {
                const int nx = x + (dir == 0), ny = y + (dir == 1);
                if (nx < map.width && ny < map.height) seam(x, y, nx, ny, dir);
            }
}

}  // namespace

TEST_F(GroundArt, FloorsLaidOverManyTilesDrawNoLineAlongTheTileGrid)
{
    ASSERT_TRUE(s_Atlas->parsed) << s_Atlas->error;
    ASSERT_TRUE(s_Page->Loaded());
    // A seam between two tiles of one floor is a drawn line when its two sides do not meet
    // (a lip or a rim on one side only) or when, on both sides, the pixel at the edge stands
    // out from the one two pixels in (a border, or a joint laid on the grid). A joint or a bed
    // that crosses the seam touches only a few of its pixels.
    struct s_Floor {
        const char* map;
        std::set<std::string> tiles;
        const char* what;
    };
    const s_Floor floors[] = {
        {"medievalcastle", {"t1614", "t1621", "t1622", "t1623"}, "the castle flagstones"},
        {"sewer", {"tsewer_water"}, "the sewer's slime beds"},
        {"futurelab", {"t1404", "t1434"}, "the lab's wall tops"},
        {"futuretownresidence", {"t1404", "t1434"}, "the residence's wall tops"},
        {"futuretowncenter", {"t1404", "t1434"}, "the city's wall tops"},
        {"icecave1", {"t1815"}, "the ice walls"},
        {"icedragoncave1", {"t1815"}, "the ice walls"},
        {"volcano1", {"t1822"}, "the basalt walls"},
        {"volcano2", {"t1822"}, "the basalt walls"},
        {"volcano3", {"t1822"}, "the basalt walls"},
    };
    constexpr int kStandsOut = 30;
    for (const s_Floor& floor : floors) {
        const s_BuiltMap map = LoadBuilt(floor.map);
        ASSERT_TRUE(map.loaded) << floor.map;
        std::ostringstream faults;
        int count = 0, seams = 0;
        ForEachSeam(map, [&](int x, int y, int nx, int ny, int dir) {
                    const std::string a = map.Attr(x, y, "name"), b = map.Attr(nx, ny, "name");
                    if (!floor.tiles.count(a) || !floor.tiles.count(b)) return;
                    ++seams;
                    int apart = 0, textureA = 0, textureB = 0, boxed = 0;
                    for (int i = 0; i < 32; ++i) {
                        // a's last pixels and b's first, across the seam
                        const uint8_t* aEdge = dir == 0 ? TilePixel(a, 31, i) : TilePixel(a, i, 31);
                        const uint8_t* aIn = dir == 0 ? TilePixel(a, 29, i) : TilePixel(a, i, 29);
                        const uint8_t* bEdge = dir == 0 ? TilePixel(b, 0, i) : TilePixel(b, i, 0);
                        const uint8_t* bIn = dir == 0 ? TilePixel(b, 2, i) : TilePixel(b, i, 2);
                        ASSERT_TRUE(aEdge && aIn && bEdge && bIn) << floor.map << ": no picture for " << a << " or " << b;
                        // the seam against the middle of the tiles: a textured floor changes
                        // colour between neighbouring pixels anywhere, at a seam no more often
                        for (const std::string& tile : {a, b}) {
                            const uint8_t* left = dir == 0 ? TilePixel(tile, 15, i) : TilePixel(tile, i, 15);
                            const uint8_t* right = dir == 0 ? TilePixel(tile, 16, i) : TilePixel(tile, i, 16);
                            if (Apart(left, right) > kStandsOut) ++(tile == a ? textureA : textureB);
                        }
                        if (Apart(aEdge, bEdge) > kStandsOut) ++apart;
                        if (Apart(aEdge, aIn) > kStandsOut && Apart(bEdge, bIn) > kStandsOut) ++boxed;
                    }
                    const int line = std::max(apart - std::max(textureA, textureB), boxed);
                    if (line > 8 && ++count <= 5)
                        faults << " (" << x << ", " << y << ") " << a << " | (" << nx << ", " << ny << ") " << b << ": "
                               << line << " of 32 pixels;";
                });
        EXPECT_GT(seams, 0) << floor.map << " lays none of " << floor.what;
        EXPECT_EQ(count, 0) << floor.map << ": " << floor.what << " are boxed along the tile grid:" << faults.str();
    }
}

TEST_F(GroundArt, LightStripsRunOnAlongTheirStrip)
{
    ASSERT_TRUE(s_Atlas->parsed) << s_Atlas->error;
    ASSERT_TRUE(s_Page->Loaded());
    // Along a band of light strips (three or more tiles one way, at most two the other) the
    // light crosses every seam: some pixel at the edge of both tiles, at the same place, is lit.
    const std::set<std::string> strips = {"t1401", "t1435"};
    auto lit = [](const uint8_t* p) { return p && p[2] > 200 && p[1] > 150 && p[0] < 140; };
    for (const char* name : {"futurelab", "futuretowncenter", "futuretownresidence"}) {
        const s_BuiltMap map = LoadBuilt(name);
        ASSERT_TRUE(map.loaded) << name;
        auto strip = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < map.width && y < map.height && strips.count(map.Attr(x, y, "name")) > 0;
        };
        auto run = [&](int x, int y, int dx, int dy) {
            int n = 1;
            for (int sign : {1, -1})
                for (int cx = x + sign * dx, cy = y + sign * dy; strip(cx, cy); cx += sign * dx, cy += sign * dy) ++n;
            return n;
        };
        std::ostringstream faults;
        int count = 0, seams = 0;
        ForEachSeam(map, [&](int x, int y, int nx, int ny, int dir) {
                    if (!strip(x, y) || !strip(nx, ny)) return;
                    const int along = dir == 0 ? 1 : 0, across = 1 - along;
                    bool band = true;
                    for (auto [cx, cy] : {std::pair{x, y}, std::pair{nx, ny}})
                        band = band && run(cx, cy, along, across) >= 3 && run(cx, cy, across, along) <= 2;
                    if (!band) return;
                    ++seams;
                    const std::string a = map.Attr(x, y, "name"), b = map.Attr(nx, ny, "name");
                    bool crosses = false;
                    for (int i = 0; i < 32 && !crosses; ++i)
                        crosses = dir == 0 ? lit(TilePixel(a, 31, i)) && lit(TilePixel(b, 0, i))
                                           : lit(TilePixel(a, i, 31)) && lit(TilePixel(b, i, 0));
                    if (!crosses && ++count <= 5)
                        faults << " (" << x << ", " << y << ") " << a << " | (" << nx << ", " << ny << ") " << b << ";";
                });
        EXPECT_GT(seams, 0) << name << " lays no band of light strips";
        EXPECT_EQ(count, 0) << name << ": the light breaks off at the seams" << faults.str();
    }
}
