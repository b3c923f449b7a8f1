// The bitmap fonts: each covers Latin-1 and Latin Extended-A, its glyph boxes lie
// on its page, and the page is one-bit white (crisp when scaled, tintable).
#include "AssetFiles.h"

#include <gtest/gtest.h>

using namespace assettest;

namespace {

// Smallest first: their line heights must grow in this order.
const char* const kFonts[] = {"font_extra_extra_small", "font_extra_small", "font_smaller", "font_small",
                              "font_medium"};

} // namespace

// Each font goes through the whole set of checks in turn. A missing page or a line height of zero
// ends the test at once, since the later checks would have nothing to measure.
TEST(BuiltFonts, CoverLatinOneAndExtendedAWithGlyphsOnTheirPage)
{
    int previousHeight = 0;
    for (const char* name : kFonts) {
        SCOPED_TRACE(name);
        s_Font font = ReadFont(DataPath(std::string("fonts/") + name + ".fnt"));
        ASSERT_GT(font.lineHeight, 0);
        // Equal heights fail too. The first font is compared with 0, and each later one with the
        // font before it.
        EXPECT_GT(font.lineHeight, previousHeight);
        previousHeight = font.lineHeight;
        EXPECT_TRUE(font.base > 0 && font.base <= font.lineHeight);
        EXPECT_EQ(font.pages, 1);
        EXPECT_EQ(font.pageFile, std::string(name) + ".png");
        s_Picture page = LoadPicture(DataPath("fonts/" + font.pageFile));
        ASSERT_TRUE(page.Loaded());
        EXPECT_EQ(page.w, font.scaleW);
        EXPECT_EQ(page.h, font.scaleH);

        // 0x7F to 0x9F are control codes with nothing to draw, so the loop skips them and asks for
        // 95 + 224 codes.
        for (uint32_t code = 0x20; code <= 0x17F; ++code) {
            if (code > 0x7E && code < 0xA0)
                continue;
            EXPECT_TRUE(font.chars.count(code)) << "no glyph for " << code;
        }
        // Indexing adds a blank entry for a missing code, so these lookups must come after the
        // count checks above.
        for (uint32_t code : {static_cast<uint32_t>('A'), 0xC9u, 0x141u, 0x17Eu}) // A É Ł ž
            EXPECT_TRUE(font.chars[code].w > 0 && font.chars[code].h > 0 && font.chars[code].xadvance > 0) << code;
        // A space may have an empty box, so its advance alone is checked; at 0 the words would run
        // together.
        EXPECT_GT(font.chars[0x20].xadvance, 0);

        for (const auto& [code, c] : font.chars) {
            EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.w <= page.w && c.y + c.h <= page.h) << code;
            // Two pixels of overhang are allowed: with a line height of 16, an offset of 10 and a
            // height of 8 pass, a height of 9 fails.
            EXPECT_TRUE(c.yoffset >= 0 && c.yoffset + c.h <= font.lineHeight + 2) << code;
        }
        // One-bit white: every pixel is either clear or opaque white.
        int stray = 0;
        for (int y = 0; y < page.h; ++y)
            for (int x = 0; x < page.w; ++x) {
                const uint8_t* p = page.At(x, y);
                // A clear pixel may hold any colour, but a half-transparent one, such as alpha
                // 128, counts as stray.
                if (!(p[3] == 0 || (p[3] == 255 && p[0] == 255 && p[1] == 255 && p[2] == 255)))
                    ++stray;
            }
        EXPECT_EQ(stray, 0);
    }
}

TEST(FontTool, RefusesABadFontListNamingFileAndLine)
{
    QM_SKIP_WITHOUT_TOOL("qm_fonts");
    struct s_Case {
        const char* fixture;
        const char* where;
        const char* reason;
    };
    const s_Case cases[] = {
        {"bad_face.txt", "bad_face.txt:2:", "cannot open the face"},
        {"bad_size_word.txt", "bad_size_word.txt:2:", "expected a whole number"},
    };
    std::string out = std::string(QM_TEST_BINARY_DIR) + "/asset_tool_out/fonts";
    for (const s_Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        s_RunResult run = RunTool("qm_fonts", std::string("--sources ") + QM_FIXTURES_DIR "/assets/" + c.fixture +
                                                  " --font-dir /usr/share/fonts/truetype/dejavu --out " + out);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find(c.where), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
    }
}
