// The people and monsters the data names must have their pictures in the atlases
// every player loads, with the frames the drawing rules ask for: an NPC's two
// halves meet without a gap at both tile sizes, a "usetop" monster has both
// halves in step, large kinds are drawn larger, and no two kinds share a picture.
#include "../assets/AssetFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

using namespace assettest;

namespace {

// Atlases loaded whatever the player's sex (the per-sex figure atlases are left out).
const char* const kSharedAtlases[] = {"main0", "main1", "main_gameplay0", "main_gameplay1", "main_gameplay2",
                                      "candle", "npc", "tiles", "items"};

struct s_Frame {
    std::string atlas;
    s_Rect rect;
};

struct s_Frames {
    std::map<std::string, s_Frame> byName;
    std::string error;

    void Load()
    {
        for (const char* name : kSharedAtlases) {
            s_Atlas atlas = ReadAtlas(DataPath(std::string("res/") + name + ".plist"));
            if (!atlas.parsed) {
                error += std::string(name) + ": " + atlas.error + "; ";
                continue;
            }
            for (const auto& [frame, rect] : atlas.frames)
                byName[frame] = {name, rect};
        }
    }

    // The frames a picture name shows: "N_001.png", "N_002.png" ... while they
    // follow on, else the still "N.png"; empty when neither exists.
    std::vector<s_Frame> Animation(const std::string& name) const
    {
        std::vector<s_Frame> frames;
        for (int i = 1; i <= 100; ++i) {
            char number[8];
            std::snprintf(number, sizeof number, "_%03d", i);
            auto it = byName.find(name + number + ".png");
            if (it == byName.end())
                break;
            frames.push_back(it->second);
        }
        if (frames.empty()) {
            auto it = byName.find(name + ".png");
            if (it != byName.end())
                frames.push_back(it->second);
        }
        return frames;
    }
};

struct s_Data {
    std::vector<char> text;
    rapidxml::xml_document<> doc;
    bool Parse(const std::string& relative)
    {
        std::string whole = ReadWhole(DataPath(relative));
        if (whole.empty())
            return false;
        text.assign(whole.begin(), whole.end());
        text.push_back('\0');
        try {
            doc.parse<0>(text.data());
        } catch (const rapidxml::parse_error&) {
            return false;
        }
        return doc.first_node("root") != nullptr;
    }
};

const char* Attr(rapidxml::xml_node<>* node, const char* name)
{
    rapidxml::xml_attribute<>* a = node->first_attribute(name);
    return a ? a->value() : nullptr;
}

bool Flag(rapidxml::xml_node<>* node, const char* name)
{
    const char* v = Attr(node, name);
    return v && std::strcmp(v, "true") == 0;
}

// All frames of one animation have one canvas, or the picture jumps while it plays
// (a frame packed without its clear border keeps its canvas).
void ExpectSteadyAnimation(const std::string& name, const std::vector<s_Frame>& frames)
{
    ASSERT_FALSE(frames.empty()) << name << " has no frame";
    for (const s_Frame& f : frames) {
        EXPECT_EQ(f.rect.sourceW, frames[0].rect.sourceW) << name;
        EXPECT_EQ(f.rect.sourceH, frames[0].rect.sourceH) << name;
    }
}

// The first frame's pixels, to tell pictures apart.
std::vector<uint8_t> Pixels(const s_Frame& frame, std::map<std::string, s_Picture>& pages)
{
    s_Picture& page = pages[frame.atlas];
    if (!page.Loaded())
        page = LoadPicture(DataPath("res/" + frame.atlas + ".png"));
    std::vector<uint8_t> out;
    if (!page.Loaded())
        return out;
    for (int y = 0; y < frame.rect.h; ++y)
        for (int x = 0; x < frame.rect.w; ++x) {
            const uint8_t* p = page.At(frame.rect.x + x, frame.rect.y + y);
            out.insert(out.end(), p, p + 4);
        }
    out.push_back(static_cast<uint8_t>(frame.rect.w));
    return out;
}

class CreatureArt : public ::testing::Test {
protected:
    void SetUp() override
    {
        frames.Load();
        ASSERT_TRUE(frames.error.empty()) << frames.error;
    }
    s_Frames frames;
    std::map<std::string, s_Picture> pages;
};

} // namespace

TEST_F(CreatureArt, EveryNpcHasBothHalvesAtBothTileSizesMeetingAtTheSeamAndAFace)
{
    s_Data npcs;
    ASSERT_TRUE(npcs.Parse("scenes/NPC.data"));
    rapidxml::xml_node<>* list = npcs.doc.first_node("root")->first_node("Npcs");
    ASSERT_NE(list, nullptr);
    std::set<std::vector<uint8_t>> faces;
    int seen = 0;
    for (rapidxml::xml_node<>* npc = list->first_node("NPC"); npc; npc = npc->next_sibling("NPC")) {
        const char* resource = Attr(npc, "Resource");
        ASSERT_NE(resource, nullptr) << "NPC " << Attr(npc, "id");
        std::string base = resource;
        SCOPED_TRACE(base);
        ++seen;
        // Big tiles: the lower half's centre is 18 pixels above the tile centre, the
        // upper half's 82; small tiles: 2 and 66. Both 64 apart, so the heights of
        // two centred halves must add up to at least 128 for the figure to close; where
        // the upper half reaches down behind the lower one, it is clear.
        for (const char* size : {"", "_small"}) {
            std::vector<s_Frame> bottom = frames.Animation(base + "_B" + size);
            std::vector<s_Frame> top = frames.Animation(base + "_T" + size);
            ExpectSteadyAnimation(base + "_B" + size, bottom);
            ExpectSteadyAnimation(base + "_T" + size, top);
            if (bottom.empty() || top.empty())
                continue;
            const s_Rect& lower = bottom[0].rect;
            const s_Rect& upper = top[0].rect;
            const int overlap = (lower.sourceH + upper.sourceH) / 2 - 64;
            EXPECT_GE(overlap, 0) << "halves" << size << " leave a gap";
            EXPECT_EQ(lower.sourceW, upper.sourceW) << "halves" << size << " of different widths";
            // Where the upper half lies behind the lower one it is clear, but for the row
            // the second breath lowers it into.
            for (const s_Frame& breath : top) {
                EXPECT_LE(breath.rect.colourY + breath.rect.h, upper.sourceH - overlap + 1)
                    << "the upper half" << size << " paints behind the lower half";
            }
        }
        // People stand as tall as the player on big tiles: the halves span 160 pixels.
        std::vector<s_Frame> bottom = frames.Animation(base + "_B");
        std::vector<s_Frame> top = frames.Animation(base + "_T");
        if (!bottom.empty() && !top.empty()) {
            EXPECT_EQ((bottom[0].rect.sourceH + top[0].rect.sourceH) / 2 + 64, 160);
        }
        std::vector<s_Frame> face = frames.Animation(base + "_face");
        EXPECT_FALSE(face.empty()) << "no portrait";
        if (face.empty())
            continue;
        EXPECT_GE(face[0].rect.w, 32);
        EXPECT_TRUE(faces.insert(Pixels(face[0], pages)).second) << "portrait shared with another NPC";
    }
    EXPECT_GT(seen, 0);
}

TEST_F(CreatureArt, EveryMonsterKindHasItsPicturesSizedForItsClassAndItsOwn)
{
    s_Data monsters;
    ASSERT_TRUE(monsters.Parse("scenes/monsters.data"));
    std::set<std::vector<uint8_t>> looks;
    int seen = 0;
    for (rapidxml::xml_node<>* group = monsters.doc.first_node("root")->first_node("Monsters"); group;
         group = group->next_sibling("Monsters")) {
        for (rapidxml::xml_node<>* kind = group->first_node("Monster"); kind; kind = kind->next_sibling("Monster")) {
            const char* id = Attr(kind, "id");
            const char* resource = Attr(kind, "Resource");
            ASSERT_TRUE(id && resource);
            SCOPED_TRACE(std::string("kind ") + id);
            ++seen;
            std::vector<std::string> names{resource};
            const char* moving = Attr(kind, "MovementResource");
            if (moving && *moving)
                names.push_back(moving);
            const bool halves = Flag(kind, "usetop");
            // The wave boss shows "monster_50" while it summons, through its halves too.
            if (std::strcmp(id, "49") == 0)
                names.push_back("monster_50");
            int minWidth = 32;
            if (Flag(kind, "big"))
                minWidth = 48;
            if (Flag(kind, "bigger") || Flag(kind, "boss"))
                minWidth = 64;
            if (Flag(kind, "extrabig"))
                minWidth = 96; // it covers its tile and both neighbours
            for (const std::string& name : names) {
                std::vector<s_Frame> shown;
                if (halves) {
                    std::vector<s_Frame> bottom = frames.Animation(name + "_bottom");
                    std::vector<s_Frame> top = frames.Animation(name + "_top");
                    ExpectSteadyAnimation(name + "_bottom", bottom);
                    ExpectSteadyAnimation(name + "_top", top);
                    EXPECT_EQ(bottom.size(), top.size()) << name << " halves out of step";
                    if (!bottom.empty() && !top.empty()) {
                        EXPECT_EQ(bottom[0].rect.w, top[0].rect.w) << name;
                        EXPECT_EQ(bottom[0].rect.h, top[0].rect.h) << name;
                    }
                    shown = bottom;
                } else {
                    shown = frames.Animation(name);
                    ExpectSteadyAnimation(name, shown);
                }
                if (shown.empty())
                    continue;
                EXPECT_GE(shown[0].rect.w, minWidth) << name << " too small for its size class";
                if (name == resource) {
                    EXPECT_TRUE(looks.insert(Pixels(shown[0], pages)).second) << name << " looks like another kind";
                }
            }
        }
    }
    EXPECT_GT(seen, 0);
}

// Walking and striking read as such: a kind's walk has at least two distinct frames,
// none of them its standing picture, and its attack frames differ from both.
TEST_F(CreatureArt, EveryMonsterKindWalksAndStrikesWithFramesOfItsOwn)
{
    s_Data monsters;
    ASSERT_TRUE(monsters.Parse("scenes/monsters.data"));
    int seen = 0;
    for (rapidxml::xml_node<>* group = monsters.doc.first_node("root")->first_node("Monsters"); group;
         group = group->next_sibling("Monsters")) {
        for (rapidxml::xml_node<>* kind = group->first_node("Monster"); kind; kind = kind->next_sibling("Monster")) {
            const char* id = Attr(kind, "id");
            const char* resource = Attr(kind, "Resource");
            const char* moving = Attr(kind, "MovementResource");
            const char* attack = Attr(kind, "AttackResource");
            ASSERT_TRUE(id && resource);
            SCOPED_TRACE(std::string("kind ") + id);
            ASSERT_TRUE(moving && *moving) << "no walk";
            ASSERT_TRUE(attack && *attack) << "no attack";
            ++seen;
            const std::string suffix = Flag(kind, "usetop") ? "_bottom" : "";
            // A picture drawn in halves is told apart by both together.
            auto looks = [&](const std::string& name) {
                std::vector<std::vector<uint8_t>> out;
                for (const s_Frame& f : frames.Animation(name + suffix))
                    out.push_back(Pixels(f, pages));
                if (!suffix.empty()) {
                    std::vector<s_Frame> top = frames.Animation(name + "_top");
                    for (size_t i = 0; i < out.size() && i < top.size(); ++i) {
                        std::vector<uint8_t> more = Pixels(top[i], pages);
                        out[i].insert(out[i].end(), more.begin(), more.end());
                    }
                }
                return out;
            };
            const auto standing = looks(resource), walking = looks(moving), striking = looks(attack);
            ASSERT_GE(walking.size(), 2u);
            ASSERT_GE(striking.size(), 1u);
            ExpectSteadyAnimation(moving + suffix, frames.Animation(moving + suffix));
            ExpectSteadyAnimation(attack + suffix, frames.Animation(attack + suffix));
            std::set<std::vector<uint8_t>> walk(walking.begin(), walking.end());
            EXPECT_GE(walk.size(), 2u) << "the walk needs two distinct frames";
            for (const auto& frame : striking) {
                EXPECT_EQ(std::count(standing.begin(), standing.end(), frame), 0) << "an attack frame stands still";
                EXPECT_EQ(walk.count(frame), 0u) << "an attack frame walks";
            }
            if (!standing.empty()) {
                EXPECT_NE(walking.front(), standing.front()) << "the walk starts on the standing picture";
            }
        }
    }
    EXPECT_GT(seen, 0);
}

// The Frost Wyrm lies on the sky-blue ice of its cave: its lower half is drawn in other
// colours, or its body vanishes into the floor.
TEST_F(CreatureArt, TheFrostWyrmsLowerHalfStandsOutFromItsIceFloor)
{
    std::map<std::string, s_Picture> pages;
    for (const char* name : {"monster_49_bottom", "monster_49_walk_bottom", "monster_49_attack_bottom"}) {
        const std::vector<s_Frame> shown = frames.Animation(name);
        ASSERT_FALSE(shown.empty()) << name;
        const std::vector<uint8_t> pixels = Pixels(shown[0], pages);
        ASSERT_FALSE(pixels.empty()) << name;
        int opaque = 0, ice = 0;
        for (size_t i = 0; i + 4 <= pixels.size(); i += 4) {
            if (pixels[i + 3] < 128) continue;
            ++opaque;
            ice += pixels[i] == 0x62 && pixels[i + 1] == 0xc6 && pixels[i + 2] == 0xe8;  // "sky", the ice
        }
        ASSERT_GT(opaque, 0) << name;
        EXPECT_LT(ice * 10, opaque) << name << ": " << ice << " of " << opaque << " pixels are the ice floor's colour";
    }
}

// One outline for every figure on the map: the player and the monsters are drawn at 32
// pixels a tile with a one-pixel ink rim, so the people, drawn at 96 (and 64) pixels a
// tile, carry an ink rim of three (two) pixels round their outside. Measured on the
// figure's outer edge, inwards from every side but the one where the two halves meet.
TEST_F(CreatureArt, PeopleHaveTheOutlineWeightOfThePlayerAndTheMonsters)
{
    s_Data npcs;
    ASSERT_TRUE(npcs.Parse("scenes/NPC.data"));
    rapidxml::xml_node<>* list = npcs.doc.first_node("root")->first_node("Npcs");
    ASSERT_NE(list, nullptr);
    struct s_Half {
        const char* suffix;
        int depth;   // screen pixels of one 32-per-tile pixel at this tile size
        int seamDy;  // the side where the other half goes on (not an outer edge)
    };
    const s_Half halves[] = {{"_B", 3, -1}, {"_T", 3, 1}, {"_B_small", 2, -1}, {"_T_small", 2, 1}};
    int seen = 0;
    for (rapidxml::xml_node<>* npc = list->first_node("NPC"); npc; npc = npc->next_sibling("NPC")) {
        const std::string base = Attr(npc, "Resource");
        for (const s_Half& half : halves) {
            std::vector<s_Frame> shown = frames.Animation(base + half.suffix);
            if (shown.empty())
                continue;
            const s_Frame& f = shown[0];
            s_Picture& page = pages[f.atlas];
            if (!page.Loaded())
                page = LoadPicture(DataPath("res/" + f.atlas + ".png"));
            ASSERT_TRUE(page.Loaded()) << f.atlas;
            auto opaque = [&](int x, int y) {
                return x >= 0 && y >= 0 && x < f.rect.w && y < f.rect.h && page.Alpha(f.rect.x + x, f.rect.y + y) > 127;
            };
            auto ink = [&](int x, int y) {
                const uint8_t* p = page.At(f.rect.x + x, f.rect.y + y);
                return p[0] == 0x1c && p[1] == 0x1a && p[2] == 0x2a;
            };
            int edges = 0, thin = 0;
            for (int y = 0; y < f.rect.h; ++y)
                for (int x = 0; x < f.rect.w; ++x) {
                    if (!opaque(x, y))
                        continue;
                    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        if (dy == half.seamDy || opaque(x + dx, y + dy))
                            continue;
                        // A figure cut by its canvas has no outer edge there.
                        const int cx = f.rect.colourX + x + dx, cy = f.rect.colourY + y + dy;
                        if (cx < 0 || cy < 0 || cx >= f.rect.sourceW || cy >= f.rect.sourceH)
                            continue;
                        ++edges;
                        // Inwards from the edge: ink for `depth` pixels, or the figure ends first.
                        for (int d = 0; d < half.depth && opaque(x - dx * d, y - dy * d); ++d)
                            if (!ink(x - dx * d, y - dy * d)) {
                                ++thin;
                                break;
                            }
                    }
                }
            ++seen;
            EXPECT_GT(edges, 0) << base << half.suffix;
            EXPECT_LE(thin * 50, edges) << base << half.suffix << ": " << thin << " of " << edges
                                        << " edge pixels have an outline thinner than " << half.depth;
        }
    }
    EXPECT_GT(seen, 0);
}
