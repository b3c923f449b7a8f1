// qm_fonts: rasterizes the game's bitmap fonts from a TrueType face, one-bit (no
// antialiasing) so they stay crisp at whole-number scales, and writes each as a
// BMFont text file NAME.fnt with its glyph page NAME.png: white glyphs on clear.
//   qm_fonts --sources FONTS_TXT --font-dir DIR --out DIR
#include "common/Packer.h"
#include "common/TextSource.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace qmtools;

// Both sides of a glyph page stay within this limit. A font whose glyphs need more is an error,
// because the .fnt text names a single page.
static constexpr int kMaxPageSide = 2048;

// Both ends belong to the range, so a single code point has first equal to last.
struct s_Range {
    uint32_t first = 0, last = 0;
};

// The source line is kept with the recipe so that faults found much later, such as a face that
// will not open or a missing glyph, can still name the file and line.
struct s_FontRecipe {
    s_Line line;
    std::string name, file;
    int size = 0;
};

// The ranges apply to every font in the list. A face that lacks a required code point stops the
// run, while a missing optional one is skipped without a message.
struct s_Recipes {
    std::vector<s_Range> required, optional;
    std::vector<s_FontRecipe> fonts;
};

// A width of 0 marks a glyph without ink. It gets no room on the page, but its advance is still
// written.
struct s_Glyph {
    uint32_t code = 0;
    int w = 0, h = 0, xoffset = 0, yoffset = 0, advance = 0;
    std::vector<uint8_t> bits; // w * h, 1 = ink
};

// ToInt accepts hex, so "0x20-0x7E" gives 32 to 126, and a plain "65" gives 65 to 65. A word such
// as "-5" leaves an empty first half, which ToInt rejects.
static s_Range ParseRange(const s_Line& line, const std::string& word)
{
    size_t dash = word.find('-');
    s_Range range;
    range.first = static_cast<uint32_t>(ToInt(line, word.substr(0, dash), "a code point"));
    range.last = dash == std::string::npos ? range.first
                                           : static_cast<uint32_t>(ToInt(line, word.substr(dash + 1), "a code point"));
    // A negative end, as in "65--1", has become a huge unsigned number by now and fails the upper
    // limit. That limit also keeps the counting loop in BuildFont from wrapping round past the
    // largest uint32_t.
    if (range.last < range.first || range.last > 0x10FFFF)
        line.Fail("bad code point range '" + word + "'");
    return range;
}

// Ranges and fonts may stand in any order in the source, since no font is built until the whole
// file has been read.
static s_Recipes LoadRecipes(const std::string& path)
{
    s_Recipes recipes;
    for (const s_Line& line : ReadLines(path)) {
        if (line.words.empty())
            continue;
        const std::string& verb = line.words[0];
        if (verb == "require" || verb == "include") {
            for (size_t i = 1; i < line.words.size(); ++i)
                (verb == "require" ? recipes.required : recipes.optional).push_back(ParseRange(line, line.words[i]));
        } else if (verb == "font") {
            // The verb counts as a word, so a name, a file and a size make four.
            if (line.words.size() != 4)
                line.Fail("expected: font NAME FILE PIXEL_SIZE");
            s_FontRecipe font{line, line.words[1], line.words[2], ToInt(line, line.words[3], "the size")};
            if (font.size < 4 || font.size > 200)
                line.Fail("font size must be 4 to 200");
            // A dot is refused in the name, which gets its own .fnt and .png endings, but allowed
            // in the file, which needs its extension.
            if (font.name.find_first_of("/\\.") != std::string::npos || font.file.find_first_of("/\\") != std::string::npos)
                line.Fail("font and file names are plain names, without folders");
            recipes.fonts.push_back(font);
        } else {
            line.Fail("unknown command '" + verb + "' (expected require, include or font)");
        }
    }
    if (recipes.fonts.empty())
        throw c_SourceError(path + ": no fonts listed");
    return recipes;
}

// One glyph as a tight one-bit box placed relative to the pen and the line's top.
static bool RenderGlyph(TTF_Font* font, uint32_t code, s_Glyph* glyph)
{
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // False tells BuildFont to treat the code point as missing, which is fatal only if it is
    // required.
    if (TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) != 0)
        return false;
    glyph->code = code;
    glyph->advance = advance;
    // Solid rendering gives one byte per pixel, a palette index with 0 as background, so any other
    // value counts as ink.
    SDL_Surface* surface = TTF_RenderGlyph32_Solid(font, code, SDL_Color{255, 255, 255, 255});
    if (!surface)
        return true; // a blank glyph (a space) renders nothing but still advances
    // The box starts inside out, so the first ink pixel sets all four sides. If there is none, x1
    // stays -1 and the glyph keeps its zero size.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    auto ink = [&](int x, int y) { return static_cast<const uint8_t*>(surface->pixels)[y * surface->pitch + x] != 0; };
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (ink(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= 0) {
        // Both edges are inclusive, hence the + 1. With ink in columns 0 to 5 and minx at -2, the
        // width is 6 and xoffset is 0 - 2 = -2.
        glyph->w = x1 - x0 + 1;
        glyph->h = y1 - y0 + 1;
        // The renderer starts the pen at -minx when a glyph reaches left of it.
        glyph->xoffset = x0 - std::max(0, -minx);
        glyph->yoffset = y0;
        glyph->bits.resize(static_cast<size_t>(glyph->w * glyph->h));
        for (int y = 0; y < glyph->h; ++y)
            for (int x = 0; x < glyph->w; ++x)
                glyph->bits[static_cast<size_t>(y * glyph->w + x)] = ink(x0 + x, y0 + y) ? 1 : 0;
    }
    SDL_FreeSurface(surface);
    return true;
}

// Collects the glyphs, packs those with ink, draws and saves the page, then writes the text that
// refers to it. The text comes last, so a failure before that leaves the previous .fnt in place.
static void BuildFont(const s_Recipes& recipes, const s_FontRecipe& recipe, const std::string& fontDir,
                      const std::string& outDir)
{
    std::string path = fontDir + "/" + recipe.file;
    // The owning pointer closes the face on every way out, including the throws below, and so
    // before Run calls TTF_Quit.
    std::unique_ptr<TTF_Font, void (*)(TTF_Font*)> font(TTF_OpenFont(path.c_str(), recipe.size), TTF_CloseFont);
    if (!font)
        recipe.line.Fail("cannot open the face '" + path + "': " + TTF_GetError());
    TTF_SetFontHinting(font.get(), TTF_HINTING_MONO);
    TTF_SetFontKerning(font.get(), 0);

    // Sorted by code point, which is also the order of the char lines in the .fnt.
    std::map<uint32_t, s_Glyph> glyphs;
    auto add = [&](const std::vector<s_Range>& ranges, bool required) {
        for (const s_Range& range : ranges)
            for (uint32_t code = range.first; code <= range.last; ++code) {
                // Ranges may overlap, within one list or between the two. A glyph already rendered
                // is kept.
                if (glyphs.count(code))
                    continue;
                s_Glyph glyph;
                if (TTF_GlyphIsProvided32(font.get(), code) && RenderGlyph(font.get(), code, &glyph))
                    glyphs[code] = std::move(glyph);
                else if (required)
                    recipe.line.Fail("the face '" + recipe.file + "' has no glyph for required code point " +
                                     std::to_string(code));
            }
    };
    add(recipes.required, true);
    add(recipes.optional, false);

    // The packer knows boxes by name only, so the code point travels as decimal text: 65 goes in
    // as "65" and is turned back with stoul below.
    std::vector<s_Placed> boxes;
    for (const auto& [code, glyph] : glyphs)
        if (glyph.w > 0)
            boxes.push_back(s_Placed{std::to_string(code), 0, 0, glyph.w, glyph.h});
    s_Page page = PackFrames(boxes, kMaxPageSide);
    if (page.w == 0)
        recipe.line.Fail("the glyphs do not fit on one page");

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, page.w, page.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        throw std::runtime_error(std::string("cannot create a glyph page: ") + SDL_GetError());
    // Rows are pitch bytes apart, which can be more than the width times 4, so the clearing and
    // the drawing both count in pitch.
    SDL_memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * static_cast<size_t>(page.h));
    std::map<uint32_t, s_Placed> where;
    for (const s_Placed& box : page.frames) {
        uint32_t code = static_cast<uint32_t>(std::stoul(box.name));
        where[code] = box;
        const s_Glyph& glyph = glyphs[code];
        // Setting all four bytes to 255 gives opaque white whatever the channel order.
        for (int y = 0; y < glyph.h; ++y)
            for (int x = 0; x < glyph.w; ++x)
                if (glyph.bits[static_cast<size_t>(y * glyph.w + x)])
                    SDL_memset(static_cast<uint8_t*>(surface->pixels) + (box.y + y) * surface->pitch + (box.x + x) * 4,
                               255, 4);
    }
    std::string pngPath = outDir + "/" + recipe.name + ".png";
    // The page is saved under a temporary name and renamed only on success. The surface is freed
    // before the result is checked, so the throw does not leak it.
    int failed = IMG_SavePNG(surface, (pngPath + ".tmp").c_str());
    SDL_FreeSurface(surface);
    if (failed != 0)
        throw std::runtime_error(pngPath + ": cannot write PNG: " + IMG_GetError());
    fs::rename(pngPath + ".tmp", pngPath);

    // A face may carry no family name; its file name stands in.
    const char* family = TTF_FontFaceFamilyName(font.get());
    std::string text = "info face=\"" + std::string(family ? family : recipe.file) + "\" size=" +
                       std::to_string(recipe.size) +
                       " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=1,1\n";
    // The base is the distance from the line's top down to the baseline, measured from the same
    // top as each glyph's yoffset.
    text += "common lineHeight=" + std::to_string(TTF_FontLineSkip(font.get())) +
            " base=" + std::to_string(TTF_FontAscent(font.get())) + " scaleW=" + std::to_string(page.w) +
            " scaleH=" + std::to_string(page.h) + " pages=1 packed=0\n";
    text += "page id=0 file=\"" + recipe.name + ".png\"\n";
    text += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (const auto& [code, glyph] : glyphs) {
        s_Placed box = glyph.w > 0 ? where[code] : s_Placed{};
        // The fixed text takes 73 characters and the eight numbers at most 87, so an entry of 160
        // is never cut short.
        char entry[200];
        std::snprintf(entry, sizeof entry,
                      "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                      code, box.x, box.y, glyph.w, glyph.h, glyph.xoffset, glyph.yoffset, glyph.advance);
        text += entry;
    }
    WriteFileAtomically(outDir + "/" + recipe.name + ".fnt", text);
    std::printf("font %s: %zu glyphs on a %dx%d page, line height %d\n", recipe.name.c_str(), glyphs.size(), page.w,
                page.h, TTF_FontLineSkip(font.get()));
}

// Returns 0 on success and 2 for a wrong command line; other failures leave as exceptions, which
// main turns into 1.
static int Run(int argc, char** argv)
{
    std::string sources, fontDir, outDir;
    // Arguments are read in pairs, and the bound makes sure that a value follows each option.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--sources")
            sources = argv[i + 1];
        else if (arg == "--font-dir")
            fontDir = argv[i + 1];
        else if (arg == "--out")
            outDir = argv[i + 1];
    }
    // The program name and three pairs make 7. An unknown or repeated option uses up a pair, so
    // one of the strings stays empty and the usage text appears.
    if (sources.empty() || fontDir.empty() || outDir.empty() || argc != 7) {
        std::fprintf(stderr, "usage: qm_fonts --sources FONTS_TXT --font-dir DIR --out DIR\n");
        return 2;
    }
    // The source is read before the font library starts, so a fault in it needs no shutdown.
    s_Recipes recipes = LoadRecipes(sources);
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
    try {
        // Every face must open before the first font is written.
        for (const s_FontRecipe& font : recipes.fonts) {
            // The face is opened only as a trial and closed again; BuildFont opens it anew. A
            // wrong file name in the third recipe thus stops the run before the first two fonts
            // are replaced.
            std::string path = fontDir + "/" + font.file;
            TTF_Font* face = TTF_OpenFont(path.c_str(), font.size);
            if (!face)
                font.line.Fail("cannot open the face '" + path + "': " + TTF_GetError());
            TTF_CloseFont(face);
        }
        fs::create_directories(outDir);
        for (const s_FontRecipe& font : recipes.fonts)
            BuildFont(recipes, font, fontDir, outDir);
    } catch (...) {
        // By now unwinding has closed any face BuildFont held, so the library can shut down before
        // the error travels on to main.
        TTF_Quit();
        throw;
    }
    TTF_Quit();
    return 0;
}

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qm_fonts: error: %s\n", e.what());
        return 1;
    }
}
