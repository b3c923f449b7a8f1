// The story wiring of the Fernwilds and Gleamspire maps as built: the places the story needs
// are shut until their condition is set and open once its condition tiles are applied.
#include <gtest/gtest.h>

#include "BuiltMap.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One grid tile. A block of 0 is free ground, and accept is the condition the tile waits for, with
// -1 meaning none.
struct s_Cell {
    std::string name;
    int block = 0;
    int accept = -1;
};

// A tile that replaces the one at (x, y) once its condition is set. Several entries may share a
// condition, and Apply then changes them all together.
struct s_CondTile {
    int x, y, condition, object, block;
    bool button;
    std::string name;
};

// A way out of the map and where it leads. A condition of -1 means the file names none.
struct s_Transition {
    int x, y, toX, toY, condition;
    bool towardCave;
    std::string target;
};

// The fallback covers only a missing attribute. One that is present but not a number reads as 0,
// because atoi gives 0 for it.
int IntAttr(rapidxml::xml_node<>* node, const char* name, int fallback)
{
    rapidxml::xml_attribute<>* a = node->first_attribute(name);
    return a ? std::atoi(a->value()) : fallback;
}

// One built map: its grid, condition tiles and transitions.
class c_BuiltMap {
public:
    // A missing or empty file returns early with Width at 0, so Loaded is false and the tests stop
    // at their ASSERT. Otherwise a root with a tiles element is required, and each tile needs a
    // name.
    explicit c_BuiltMap(const char* name)
    {
        std::ifstream in(std::string(QM_BUILT_DATA_DIR) + "/scenes/maps/" + name + ".data");
        std::stringstream text;
        text << in.rdbuf();
        m_Text = text.str();
        if (m_Text.empty())
            return;
        rapidxml::xml_document<> doc;
        // The parser writes into m_Text while it works. Names are copied into strings below, so
        // nothing points into the text afterwards.
        doc.parse<0>(&m_Text[0]);
        rapidxml::xml_node<>* root = doc.first_node("root");
        rapidxml::xml_node<>* tiles = root->first_node("tiles");
        Width = IntAttr(tiles, "sizeX", 0);
        Height = IntAttr(tiles, "sizeY", 0);
        for (rapidxml::xml_node<>* t = tiles->first_node(); t; t = t->next_sibling())
            m_Grid.push_back({t->first_attribute("name")->value(), IntAttr(t, "block", 0), IntAttr(t, "AcceptCondition", -1)});
        // The conditions and transitions groups are optional; without them the lists stay empty.
        if (rapidxml::xml_node<>* c = root->first_node("conditions"))
            for (rapidxml::xml_node<>* t = c->first_node(); t; t = t->next_sibling())
                Conditions.push_back({IntAttr(t, "posX", -1), IntAttr(t, "posY", -1), IntAttr(t, "condition", -1),
                                      IntAttr(t, "object", -1), IntAttr(t, "block", 0),
                                      t->first_attribute("Button") != nullptr, t->first_attribute("name")->value()});
        if (rapidxml::xml_node<>* c = root->first_node("transitions"))
            for (rapidxml::xml_node<>* t = c->first_node(); t; t = t->next_sibling())
                Transitions.push_back({IntAttr(t, "x", -1), IntAttr(t, "y", -1), IntAttr(t, "leadToX", -1),
                                       IntAttr(t, "leadToY", -1), IntAttr(t, "condition", -1),
                                       t->first_attribute("TowardCave") != nullptr, t->first_attribute("name")->value()});
    }

    bool Loaded() const { return Width > 0 && static_cast<int>(m_Grid.size()) == Width * Height; }
    // Does no range check, so callers must keep to the map. With a width of 90, tile (60, 12) is
    // entry 60 + 12 * 90 = 1140.
    s_Cell& At(int x, int y) { return m_Grid[static_cast<size_t>(x + y * Width)]; }

    // Copies the condition tiles of one condition onto the grid, as the game does.
    void Apply(int condition)
    {
        // Changes the grid for good, so later calls build on earlier ones and a test must check
        // the closed state first. Clearing accept marks the socket as no longer waiting.
        for (const s_CondTile& c : Conditions)
            if (c.condition == condition) {
                At(c.x, c.y).name = c.name;
                At(c.x, c.y).block = c.block;
                At(c.x, c.y).accept = -1;
            }
    }

    const s_CondTile* ConditionAt(int x, int y, int condition) const
    {
        for (const s_CondTile& c : Conditions)
            if (c.x == x && c.y == y && c.condition == condition)
                return &c;
        return nullptr;
    }

    const s_Transition* TransitionAt(int x, int y) const
    {
        for (const s_Transition& t : Transitions)
            if (t.x == x && t.y == y)
                return &t;
        return nullptr;
    }

    // Walks from (x, y) over free tiles and walkable water; NPCs are not in the grid here.
    bool Reaches(int fromX, int fromY, int toX, int toY)
    {
        // Tiles are marked as seen when they are queued, not when they are visited, so none is
        // queued twice and the walk ends on any map.
        std::set<std::pair<int, int>> seen{{fromX, fromY}};
        std::vector<std::pair<int, int>> todo{{fromX, fromY}};
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            if (x == toX && y == toY)
                return true;
            // Only straight steps count; two free tiles that touch at a corner are not joined.
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : steps) {
                int nx = x + s[0], ny = y + s[1];
                if (nx < 0 || ny < 0 || nx >= Width || ny >= Height || seen.count({nx, ny}))
                    continue;
                int b = At(nx, ny).block;
                // Blocks 1 to 7 stop the walk, while 0 and anything from 8 up let it through. The
                // target is accepted whatever its block, so an item or exit on a solid tile counts
                // as reached from a neighbouring tile.
                if (b == 0 || b >= 8 || (nx == toX && ny == toY)) {
                    seen.insert({nx, ny});
                    todo.push_back({nx, ny});
                }
            }
        }
        return false;
    }

    int Width = 0, Height = 0;
    std::vector<s_CondTile> Conditions;
    std::vector<s_Transition> Transitions;

private:
    std::string m_Text;
    std::vector<s_Cell> m_Grid;
};

} // namespace

// The first cave teaches before it tests: no monster may step near the opening's landing
// (23, 24), where Orrin speaks, or near the safe spot (23, 20) where a fainted player wakes.
TEST(FernwildsMaps, NoMonsterComesNearTheFirstCaveStartOrItsSafeSpot)
{
    const builtmaps::s_BuiltMap cave = builtmaps::LoadBuilt("dinocave1");
    ASSERT_TRUE(cave.loaded);
    for (const auto& [cx, cy] : {std::pair{23, 24}, std::pair{23, 20}, std::pair{24, 24}})
        for (int y = cy - 3; y <= cy + 2; ++y)
            for (int x = cx - 3; x <= cx + 3; ++x)
                if (cave.Walkable(x, y)) {
                    EXPECT_EQ(cave.Attr(x, y, "nomonster"), "1") << "(" << x << ", " << y << ")";
                }
}

TEST(FernwildsMaps, SocketsAcceptTheirCogsAndTheShrineOpensOnlyWithBoth)
{
    c_BuiltMap cave("dinocave1");
    ASSERT_TRUE(cave.Loaded());
    struct { int x, y, condition, object; } sockets[] = {{8, 30, 0, 96}, {24, 28, 1, 97}, {25, 28, 1, 97}, {23, 25, 32, 80}};
    for (const auto& s : sockets) {
        EXPECT_EQ(cave.At(s.x, s.y).accept, s.condition) << s.x << "," << s.y;
        const s_CondTile* tile = cave.ConditionAt(s.x, s.y, s.condition);
        ASSERT_NE(tile, nullptr) << s.x << "," << s.y;
        EXPECT_EQ(tile->object, s.object);
        // A socket shows its cog once it is set: the tile that replaces it looks otherwise.
        EXPECT_NE(tile->name, cave.At(s.x, s.y).name) << s.x << "," << s.y << " looks the same with its cog in";
    }
    EXPECT_EQ(cave.ConditionAt(23, 25, 32)->name, "t1240");

    // The Sandglass at (11, 38) lies behind the gate until both cogs are in.
    EXPECT_FALSE(cave.Reaches(23, 24, 11, 38));
    cave.Apply(0);
    EXPECT_FALSE(cave.Reaches(23, 24, 11, 38));
    cave.Apply(1);
    EXPECT_TRUE(cave.Reaches(23, 24, 11, 38));

    // The way out is choked until the grapple shot.
    const s_Transition* out = cave.TransitionAt(20, 1);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->target, "dinoland");
    EXPECT_EQ(out->condition, 23);
    EXPECT_NE(cave.At(20, 1).block, 0);
    cave.Apply(23);
    EXPECT_TRUE(cave.Reaches(23, 24, 20, 1));
}

// Each place is checked shut first and open after its own condition. The rope laid by condition 22
// is still on the grid when the canyon is tested.
TEST(FernwildsMaps, DinolandPlacesOpenWithTheirConditions)
{
    c_BuiltMap land("dinoland");
    ASSERT_TRUE(land.Loaded());
    EXPECT_EQ(land.Width, 90);
    EXPECT_EQ(land.Height, 80);
    // The ravine north of the arrival: blocked until page 244 lays the grapple line.
    EXPECT_NE(land.At(52, 39).block, 0);
    EXPECT_NE(land.At(52, 40).block, 0);
    EXPECT_EQ(land.At(52, 41).block, 0);

    // The beacon cave: hidden in the outcrop until the earthquake.
    const s_Transition* beacon = land.TransitionAt(48, 30);
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(beacon->target, "dinocave2");
    EXPECT_EQ(beacon->condition, 33);
    EXPECT_TRUE(beacon->towardCave);
    // The entrance tile is solid although its transition is already in the file, so the transition
    // alone does not open the cave.
    EXPECT_NE(land.At(48, 30).block, 0);
    EXPECT_EQ(land.At(51, 32).block, 0);
    EXPECT_EQ(land.At(51, 33).block, 0);

    // The star map on its ledge: reached only over the hook's rope.
    EXPECT_EQ(land.At(60, 12).accept, 22);
    EXPECT_FALSE(land.Reaches(52, 41, 60, 10));
    // Lays two tiles, at (60, 12) and (60, 11), which bridge the gap to the target at (60, 10).
    land.Apply(22);
    EXPECT_EQ(land.At(60, 12).name, "t2490");
    EXPECT_EQ(land.At(60, 11).name, "t2491");
    EXPECT_TRUE(land.Reaches(52, 41, 60, 10));

    // The Boomtail's canyon: shut by the rockfall until the blasting charge.
    EXPECT_EQ(land.At(72, 31).accept, 25);
    EXPECT_EQ(land.ConditionAt(72, 31, 25)->object, 117);
    // Both walks start from the free tile (52, 41) south of the ravine, so the blast at condition
    // 25 is the only change between them.
    EXPECT_FALSE(land.Reaches(52, 41, 75, 31));
    land.Apply(25);
    EXPECT_TRUE(land.Reaches(52, 41, 75, 31));
}

// The walks start at (10, 20), the tile where the town's pad sets the player down in the test
// below. One condition has to open the way to two separate places.
TEST(GleamspireMaps, TheValveOpensTheWayToTheChronoLens)
{
    c_BuiltMap sewer("sewer");
    ASSERT_TRUE(sewer.Loaded());
    EXPECT_EQ(sewer.At(12, 10).accept, 37);
    const s_CondTile* valve = sewer.ConditionAt(12, 10, 37);
    ASSERT_NE(valve, nullptr);
    // The valve's condition tile must carry the Button attribute, whose mere presence is what
    // counts.
    EXPECT_TRUE(valve->button);
    EXPECT_FALSE(sewer.Reaches(10, 20, 20, 3));
    sewer.Apply(37);
    EXPECT_TRUE(sewer.Reaches(10, 20, 20, 3));
    EXPECT_TRUE(sewer.Reaches(10, 20, 5, 18));
}

TEST(GleamspireMaps, PadsAndGatesLeadWhereTheStoryGoes)
{
    c_BuiltMap town("futuretowncenter");
    c_BuiltMap lab("futurelab");
    ASSERT_TRUE(town.Loaded());
    ASSERT_TRUE(lab.Loaded());
    const s_Transition* pad = town.TransitionAt(53, 40);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->target, "sewer");
    EXPECT_EQ(pad->toX, 10);
    EXPECT_EQ(pad->toY, 20);
    EXPECT_EQ(pad->condition, 21);
    const s_Transition* registration = lab.TransitionAt(29, 31);
    ASSERT_NE(registration, nullptr);
    EXPECT_EQ(registration->target, "futuretowncenter");
    // No condition is named, so this way out does not depend on story progress, and the lab has to
    // offer a free walk to it from the start.
    EXPECT_EQ(registration->condition, -1);
    EXPECT_TRUE(lab.Reaches(16, 32, 29, 31));
    // Each entry is the target map, the arrival tile there, and the condition on the gate.
    struct { const char* target; int x, y, condition; } gates[] = {
        {"dinoland", 29, 41, 23}, {"medievalland", 45, 44, 113}, {"icekingdom", 52, 50, 126}};
    for (const auto& g : gates) {
        bool found = false;
        // Every transition to the target is checked, not just the first, so a second gate with a
        // wrong arrival tile would fail too. The found flag catches a gate that is absent, where
        // the loop would otherwise check nothing.
        for (const s_Transition& t : lab.Transitions)
            if (t.target == g.target) {
                found = true;
                EXPECT_EQ(t.toX, g.x) << g.target;
                EXPECT_EQ(t.toY, g.y) << g.target;
                EXPECT_EQ(t.condition, g.condition) << g.target;
                EXPECT_TRUE(lab.Reaches(16, 32, t.x, t.y)) << g.target;
            }
        EXPECT_TRUE(found) << g.target;
    }
}
