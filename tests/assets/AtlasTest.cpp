// The packed atlases: what start-up loads must parse and hold sound frames, the
// loading screen's pictures must have the sizes its layout relies on, and the
// packer must draw art sources exactly and refuse bad ones by file and line.
#include "AssetFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace assettest;
namespace fs = std::filesystem;

namespace {

const char* const kStartupAtlases[] = {
    "main0",       "main1",        "main_gameplay0", "main_gameplay1", "main_gameplay2", "candle",
    "npc",         "tiles",        "items",          "boy_marche",     "boy_attack",     "boy_obtient",
    "boy_grapin",  "girl_marche",  "girl_attack",    "girl_obtient",   "girl_grapin",
};

bool Overlap(const s_Rect& a, const s_Rect& b)
{
    // One pixel of padding must separate frames, so rectangles grown by 1 must not meet.
    return a.x < b.x + b.w + 1 && b.x < a.x + a.w + 1 && a.y < b.y + b.h + 1 && b.y < a.y + a.h + 1;
}

uint32_t Rgba(const s_Picture& picture, int x, int y)
{
    const uint8_t* p = picture.At(x, y);
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

} // namespace

TEST(BuiltAtlases, EveryStartupAtlasParsesWithPaddedFramesInsideItsPage)
{
    for (const char* name : kStartupAtlases) {
        SCOPED_TRACE(name);
        s_Atlas atlas = ReadAtlas(DataPath(std::string("res/") + name + ".plist"));
        ASSERT_TRUE(atlas.parsed) << atlas.error;
        EXPECT_EQ(atlas.texture, std::string(name) + ".png");
        s_Picture page = LoadPicture(DataPath(std::string("res/") + name + ".png"));
        ASSERT_TRUE(page.Loaded()) << IMG_GetError();
        EXPECT_EQ(atlas.width, page.w);
        EXPECT_EQ(atlas.height, page.h);
        ASSERT_FALSE(atlas.frames.empty());
        for (const auto& [frame, rect] : atlas.frames) {
            EXPECT_TRUE(frame.size() > 4 && frame.compare(frame.size() - 4, 4, ".png") == 0) << frame;
            EXPECT_GT(rect.w, 0) << frame;
            EXPECT_GT(rect.h, 0) << frame;
            EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.x + rect.w <= page.w && rect.y + rect.h <= page.h) << frame;
            EXPECT_EQ(atlas.rotated[frame], "false") << frame;
            for (const auto& [other, otherRect] : atlas.frames) {
                if (other < frame) {
                    EXPECT_FALSE(Overlap(rect, otherRect)) << frame << " touches " << other;
                }
            }
        }
    }
}

TEST(BuiltAtlases, LoadingScreenAndTestSceneFramesHaveTheirShapes)
{
    s_Atlas atlas = ReadAtlas(DataPath("res/main0.plist"));
    ASSERT_TRUE(atlas.parsed) << atlas.error;
    s_Picture page = LoadPicture(DataPath("res/main0.png"));
    ASSERT_TRUE(page.Loaded());
    for (const char* frame : {"loading.png", "loading_end.png", "loading_cadre.png", "black.png", "tile_grass.png",
                              "hero_walk_001.png", "hero_walk_002.png", "hero_walk_003.png", "hero_walk_004.png"})
        ASSERT_TRUE(atlas.frames.count(frame)) << frame;
    // Four walking frames exactly: the animation ends at the first missing number.
    EXPECT_FALSE(atlas.frames.count("hero_walk_005.png"));

    // The bar is a one-pixel strip the game stretches; the cap is about 14 px.
    EXPECT_EQ(atlas.frames["loading.png"].w, 1);
    EXPECT_NEAR(atlas.frames["loading_end.png"].w, 14, 2);

    // The frame's opening is 400 px: along the middle row, a clear run of exactly
    // 400 pixels between opaque borders.
    s_Rect cadre = atlas.frames["loading_cadre.png"];
    int row = cadre.y + cadre.h / 2, clear = 0;
    for (int x = cadre.x; x < cadre.x + cadre.w; ++x)
        clear += page.Alpha(x, row) == 0 ? 1 : 0;
    EXPECT_EQ(clear, 400);
    EXPECT_EQ(page.Alpha(cadre.x, row), 255);
    EXPECT_EQ(page.Alpha(cadre.x + cadre.w - 1, row), 255);
    EXPECT_EQ(page.Alpha(cadre.x + (cadre.w - 400) / 2 + 200, row), 0);

    // The curtain is 2 x 2 opaque black; the grass tile is 32 x 32 and fully opaque.
    s_Rect black = atlas.frames["black.png"];
    EXPECT_EQ(black.w, 2);
    EXPECT_EQ(black.h, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(Rgba(page, black.x + x, black.y + y), 0x000000FFu);
    s_Rect grass = atlas.frames["tile_grass.png"];
    ASSERT_EQ(grass.w, 32);
    ASSERT_EQ(grass.h, 32);
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            opaque += page.Alpha(grass.x + x, grass.y + y) == 255 ? 1 : 0;
    EXPECT_EQ(opaque, 32 * 32);
}

class AtlasTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        QM_SKIP_WITHOUT_TOOL("qm_atlas");
        m_Out = std::string(QM_TEST_BINARY_DIR) + "/asset_tool_out/" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(m_Out);
        fs::create_directories(m_Out);
    }
    s_RunResult Pack(const std::string& fixture)
    {
        std::string fixtures = QM_FIXTURES_DIR "/assets/";
        return RunTool("qm_atlas", "--palette " + fixtures + "palette.txt --name sample --out " + m_Out + " " +
                                       fixtures + fixture);
    }
    std::string m_Out;
};

TEST_F(AtlasTool, DrawsGridsCopiesFlipsSwapsAndStampsExactly)
{
    s_RunResult run = Pack("good.art");
    ASSERT_EQ(run.status, 0) << run.output;
    s_Atlas atlas = ReadAtlas(m_Out + "/sample.plist");
    ASSERT_TRUE(atlas.parsed) << atlas.error;
    s_Picture page = LoadPicture(m_Out + "/sample.png");
    ASSERT_TRUE(page.Loaded());
    // Parts are stamped into frames but never packed themselves.
    std::vector<std::string> names;
    for (const auto& entry : atlas.frames)
        names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<std::string>{"arrow.png", "arrow_flipx.png", "arrow_flipy.png", "arrow_swap.png",
                                               "composed.png", "oval.png", "shapes.png", "tuft_0_a.png", "tuft_0_b.png",
                                               "tuft_1_a.png", "tuft_1_b.png", "tuft_2_a.png", "tuft_2_b.png"}));

    const uint32_t kClear = 0, kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF, kCyan = 0x00FFFFFF,
                   kBlack = 0x000000FF, kWhite = 0xFFFFFFFF, kInk = 0x202020FF, kYellow = 0xFFFF00FF,
                   kSky = 0xFF00FFFF;
    auto pixel = [&](const char* frame, int x, int y) {
        s_Rect r = atlas.frames[frame];
        return Rgba(page, r.x + x, r.y + y);
    };
    struct s_Case {
        const char* frame;
        int x, y;
        uint32_t colour;
    };
    const s_Case cases[] = {
        // arrow:  "rg." / "..b"
        {"arrow.png", 0, 0, kRed},        {"arrow.png", 1, 0, kGreen},       {"arrow.png", 2, 0, kClear},
        {"arrow.png", 2, 1, kBlue},       {"arrow_flipx.png", 2, 0, kRed},   {"arrow_flipx.png", 0, 1, kBlue},
        {"arrow_flipy.png", 0, 1, kRed},  {"arrow_flipy.png", 2, 0, kBlue},
        // swaps apply at once: red becomes cyan and blue becomes red, not cyan
        {"arrow_swap.png", 0, 0, kCyan},  {"arrow_swap.png", 2, 1, kRed},    {"arrow_swap.png", 1, 0, kGreen},
        // a stamp's clear pixels leave what is below
        {"composed.png", 0, 0, kRed},     {"composed.png", 1, 1, kBlack},    {"composed.png", 2, 1, kGreen},
        {"composed.png", 3, 1, kRed},     {"composed.png", 1, 2, kBlue},     {"composed.png", 2, 2, kBlack},
        {"composed.png", 0, 3, kWhite},
        // outline, a radius-1 disc (3 x 3), then a diagonal line over both
        {"shapes.png", 0, 0, kInk},       {"shapes.png", 4, 4, kInk},        {"shapes.png", 1, 1, kYellow},
        {"shapes.png", 3, 3, kYellow},    {"shapes.png", 2, 2, kSky},        {"shapes.png", 0, 4, kSky},
        {"shapes.png", 4, 0, kSky},       {"shapes.png", 2, 0, kInk},
        // an oval 7 wide and 3 high: the middle row whole, the rows above and below shorter
        {"oval.png", 0, 2, kYellow},      {"oval.png", 6, 2, kYellow},       {"oval.png", 0, 1, kClear},
        {"oval.png", 1, 1, kYellow},      {"oval.png", 5, 3, kYellow},       {"oval.png", 6, 3, kClear},
        {"oval.png", 3, 0, kClear},
        // variants of every "tuft_0_" frame: a named swap set, a mirror
        {"tuft_1_a.png", 0, 0, kYellow},  {"tuft_1_a.png", 1, 0, kSky},      {"tuft_1_b.png", 0, 0, kBlue},
        {"tuft_2_a.png", 0, 0, kGreen},   {"tuft_2_a.png", 1, 0, kRed},
    };
    for (const s_Case& c : cases)
        EXPECT_EQ(pixel(c.frame, c.x, c.y), c.colour) << c.frame << " at " << c.x << "," << c.y;
}

TEST_F(AtlasTool, RefusesBadArtNamingFileAndLineAndWritesNothing)
{
    struct s_Case {
        const char* fixture;
        const char* where; // "file:line:" the message must start its reason with
        const char* reason;
    };
    const s_Case cases[] = {
        {"bad_grid_code.art", "bad_grid_code.art:4:", "unknown colour code 'Q'"},
        {"bad_grid_width.art", "bad_grid_width.art:4:", "grid row is 3 wide"},
        {"bad_grid_open.art", "bad_grid_open.art:2:", "not closed"},
        {"bad_rect.art", "bad_rect.art:3:", "leaves the 8x8 frame"},
        {"bad_colour.art", "bad_colour.art:2:", "unknown colour 'purplish'"},
        {"bad_duplicate.art", "bad_duplicate.art:4:", "already defined"},
        {"bad_cycle.art", "bad_cycle.art:2:", "drawn from itself"},
        {"bad_stamp.art", "bad_stamp.art:2:", "no frame named 'nothing'"},
        {"bad_size.art", "bad_size.art:1:", "frame size"},
        {"bad_command.art", "bad_command.art:2:", "unknown command 'blur'"},
        {"bad_variants.art", "bad_variants.art:2:", "no frame or part starts with 'b_'"},
        {"bad_swapset.art", "bad_swapset.art:2:", "unknown swap set 'hot'"},
    };
    for (const s_Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        s_RunResult run = Pack(c.fixture);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find(c.where), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(m_Out + "/sample.png"));
        EXPECT_FALSE(fs::exists(m_Out + "/sample.plist"));
    }
}
