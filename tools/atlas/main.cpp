// qm_atlas: packs every frame drawn by the .art sources of one folder into one
// atlas page, written as NAME.png with its frame list NAME.plist.
//   qm_atlas --palette PALETTE --name NAME --out DIR [--shared DIR] SOURCE_DIR_OR_FILE
// Parts in the shared folder can be stamped by the frames of every atlas.
#include "atlas/ArtBook.h"
#include "common/Packer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;
using namespace qmtools;

static constexpr int kMaxPageSide = 4096;

// Where a frame's packed pixels sit on its own canvas: the whole canvas, or for a
// trimmed frame the smallest rectangle holding every visible pixel (one clear pixel
// at the canvas centre when it has none, since a frame is never empty).
struct s_Trim {
    int x = 0, y = 0, w = 0, h = 0; // the packed rectangle, on the canvas
    int canvasW = 0, canvasH = 0;
};

static s_Trim TrimOf(const s_Image& image, bool trimmed)
{
    s_Trim trim{0, 0, image.w, image.h, image.w, image.h};
    if (!trimmed)
        return trim;
    // The bounds start inside out, so the first visible pixel sets all four, and x1 stays -1 only
    // when there is none. Visibility goes by index, not alpha: a palette colour with alpha 0 still
    // counts as visible.
    int x0 = image.w, y0 = image.h, x1 = -1, y1 = -1;
    for (int y = 0; y < image.h; ++y)
        for (int x = 0; x < image.w; ++x)
            if (image.At(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return s_Trim{image.w / 2, image.h / 2, 1, 1, image.w, image.h};
    // x1 and y1 are the last visible column and row, hence the + 1: pixels from x = 3 to x = 7
    // give a width of 5.
    return s_Trim{x0, y0, x1 - x0 + 1, y1 - y0 + 1, image.w, image.h};
}

// %g drops trailing zeros, so whole offsets print as "2" and halves as "-1.5".
static std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The frame list in the exact form the engine reads, one frame after another.
// A trimmed frame's offset is how far its rectangle's centre lies from the canvas
// centre, y upwards; sourceColorRect is that rectangle, sourceSize the canvas.
static std::string Plist(const s_Page& page, const std::map<std::string, s_Trim>& trims, const std::string& textureName)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
    // Sorts a copy by name, so the order in the list does not depend on how the packer arranged
    // the page.
    std::vector<s_Placed> frames = page.frames;
    std::sort(frames.begin(), frames.end(), [](const s_Placed& a, const s_Placed& b) { return a.name < b.name; });
    for (const s_Placed& f : frames) {
        const s_Trim& t = trims.at(f.name);
        std::string size = "{" + std::to_string(f.w) + "," + std::to_string(f.h) + "}";
        std::string canvas = "{" + std::to_string(t.canvasW) + "," + std::to_string(t.canvasH) + "}";
        // For a 10 x 8 canvas with a 4 x 3 rectangle at (1, 2), the rectangle's centre is (3, 3.5)
        // and the canvas centre (5, 4), giving {-2,0.5}. Image y grows downwards, so the second
        // term is subtracted the other way round. An untrimmed frame gives {0,0}.
        std::string offset = "{" + Number(t.x + t.w / 2.0 - t.canvasW / 2.0) + "," +
                             Number(t.canvasH / 2.0 - (t.y + t.h / 2.0)) + "}";
        out += "<key>" + f.name + ".png</key><dict><key>frame</key><string>{{" + std::to_string(f.x) + "," +
               std::to_string(f.y) + "}," + size + "}</string><key>offset</key><string>" + offset + "</string>" +
               "<key>rotated</key><false/><key>sourceColorRect</key><string>{{" + std::to_string(t.x) + "," +
               std::to_string(t.y) + "}," + size + "}</string>" + "<key>sourceSize</key><string>" + canvas +
               "</string></dict>";
    }
    out += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>size</key><string>{" +
           std::to_string(page.w) + "," + std::to_string(page.h) + "}</string><key>textureFileName</key><string>" +
           textureName + "</string></dict></dict></plist>\n";
    return out;
}

static void SavePage(const s_Page& page, c_ArtBook& book, const std::map<std::string, s_Trim>& trims,
                     const c_Palette& palette, const std::string& path)
{
    // RGBA32 means the bytes lie in memory as r, g, b, a whatever the machine's byte order, which
    // the byte writes below rely on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, page.w, page.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        throw std::runtime_error(std::string("cannot create the page: ") + SDL_GetError());
    // Leaves the gaps between frames and the unused rest of the page fully transparent.
    SDL_memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * static_cast<size_t>(page.h));
    for (const s_Placed& f : page.frames) {
        const s_Image& image = book.Render(f.name);
        const s_Trim& t = trims.at(f.name);
        for (int y = 0; y < t.h; ++y) {
            // Rows are stepped by pitch, since SDL may pad a row beyond its w * 4 bytes. The frame
            // lands at its packed position, while the pixels are read from the trimmed rectangle's
            // position on the canvas.
            uint8_t* row = static_cast<uint8_t*>(surface->pixels) + (f.y + y) * surface->pitch + f.x * 4;
            for (int x = 0; x < t.w; ++x) {
                const s_Colour& c = palette.Colour(image.At(t.x + x, t.y + y));
                row[x * 4 + 0] = c.r;
                row[x * 4 + 1] = c.g;
                row[x * 4 + 2] = c.b;
                row[x * 4 + 3] = c.a;
            }
        }
    }
    // Written under a temporary name in the same folder and renamed only on success, so a failed
    // write leaves an earlier PNG as it was.
    std::string temp = path + ".tmp";
    int failed = IMG_SavePNG(surface, temp.c_str());
    // Freed before the result is tested, so the surface is released on the failing path as well.
    SDL_FreeSurface(surface);
    if (failed != 0)
        throw std::runtime_error(temp + ": cannot write PNG: " + IMG_GetError());
    fs::rename(temp, path);
}

// Returns 2 for a bad command line and 0 on success; other failures are thrown and reach main.
static int Run(int argc, char** argv)
{
    std::string palettePath, name, outDir, sharedDir, sourceDir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last, without a value, fails this test and, as it starts with "--", also
        // the next one, so it is reported as unexpected. A repeated option keeps its last value,
        // while a second source path is refused.
        if ((arg == "--palette" || arg == "--name" || arg == "--out" || arg == "--shared") && i + 1 < argc) {
            std::string& target = arg == "--palette" ? palettePath
                                  : arg == "--name"  ? name
                                  : arg == "--out"   ? outDir
                                                     : sharedDir;
            target = argv[++i];
        } else if (sourceDir.empty() && arg.rfind("--", 0) != 0) {
            sourceDir = arg;
        } else {
            std::fprintf(stderr, "qm_atlas: unexpected argument '%s'\n", arg.c_str());
            return 2;
        }
    }
    if (palettePath.empty() || name.empty() || outDir.empty() || sourceDir.empty()) {
        std::fprintf(stderr, "usage: qm_atlas --palette PALETTE --name NAME --out DIR [--shared DIR] SOURCE_DIR\n");
        return 2;
    }

    c_Palette palette;
    palette.Load(palettePath);
    c_ArtBook book(palette);
    auto artFiles = [](const std::string& dir) {
        std::vector<std::string> files;
        // A file named directly is taken whatever its extension; the .art test applies only to
        // files found in a folder.
        if (fs::is_regular_file(dir))
            return std::vector<std::string>{dir}; // a single source, for trying out art
        if (!fs::is_directory(dir))
            throw std::runtime_error(dir + ": no such folder");
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().extension() == ".art")
                files.push_back(entry.path().string());
        // Directory iteration has no specified order, so sorting keeps the load order the same
        // from run to run.
        std::sort(files.begin(), files.end());
        return files;
    };
    if (!sharedDir.empty())
        for (const std::string& file : artFiles(sharedDir))
            book.LoadFile(file, true);
    std::vector<std::string> files = artFiles(sourceDir);
    // Only the source folder must hold something; a shared folder without .art files is accepted.
    if (files.empty())
        throw std::runtime_error(sourceDir + ": no .art sources");
    for (const std::string& file : files)
        book.LoadFile(file);
    // Must follow both loading loops, because a variants block can match frames from any file, and
    // come before Names, which lists what is to be packed.
    book.Finish();

    std::vector<s_Placed> frames;
    std::map<std::string, s_Trim> trims;
    for (const std::string& frameName : book.Names()) {
        // Stores the trim for SavePage and Plist, which look it up by frame name and would throw
        // if it were absent. The packer is given the trimmed size, not the canvas, and the zero
        // position is a placeholder that it fills in.
        const s_Trim& t = trims[frameName] = TrimOf(book.Render(frameName), book.Trimmed(frameName));
        frames.push_back(s_Placed{frameName, 0, 0, t.w, t.h});
    }
    s_Page page = PackFrames(frames, kMaxPageSide);
    // Width 0 is how PackFrames reports that no page size worked. With no frames at all it still
    // returns a small page, so that case passes.
    if (page.w == 0)
        throw std::runtime_error(sourceDir + ": the frames do not fit on one " + std::to_string(kMaxPageSide) +
                                 " px page; split the folder into two atlases");

    fs::create_directories(outDir);
    // The picture goes first: if saving it throws, the existing frame list is left untouched.
    SavePage(page, book, trims, palette, outDir + "/" + name + ".png");
    WriteFileAtomically(outDir + "/" + name + ".plist", Plist(page, trims, name + ".png"));
    std::printf("atlas %s: %zu frames on a %dx%d page\n", name.c_str(), page.frames.size(), page.w, page.h);
    return 0;
}

int main(int argc, char** argv)
{
    // Turns thrown errors, such as a missing folder or an oversized page, into one message and
    // exit code 1, distinct from the 2 for wrong usage.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qm_atlas: error: %s\n", e.what());
        return 1;
    }
}
