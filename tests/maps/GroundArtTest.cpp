// The ground of the built maps as the player sees it: each land's caves are cut from a
// rock of their own, and walkable ground joins its walkable neighbours without a seam (a
// tile whose edge is far from the colour of the tile beside it reads as a hole in the map).
// Doorways are left out: a cave mouth is meant to stand out from the floor around it.
// Indoors, the houses are furnished each in its own way.
// Doorways are left out: a cave mouth is meant to stand out from the floor around it.
// Indoors, the houses are furnished each in its own way.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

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
