/*
 * Reads line-based art descriptions and draws them into images of palette indices, where 0 is a
 * clear pixel. LoadFile turns the lines into named sources, swap sets and variant blocks; Finish
 * then expands the variant blocks into further sources, so it must run after loading and before
 * Names or Render are asked for variants. Render builds an image on first demand and keeps it,
 * calling Apply for each stored command, and Apply calls Render again for a stamped frame. Drawing
 * mistakes therefore surface only when a source is rendered, not when it is loaded. The code after
 * each failed check relies on Fail not returning.
 */
#include "atlas/ArtBook.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace qmtools {

static constexpr int kMaxFrameSide = 1024;

// Names must be 1 to 120 characters long. The cast to unsigned char matters because isalnum is
// undefined for negative char values, which bytes outside ASCII can give.
static bool IsFrameName(const std::string& name)
{
    if (name.empty() || name.size() > 120)
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return false;
    return true;
}

static std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Reads options from word index first onwards, adding to what the caller passes in. Once "swap" is
// seen, later words are read as pairs or set names, though flipx and flipy are still recognised
// among them. When a colour is swapped twice, the later entry wins.
void c_ArtBook::ParseSwapsAndFlips(const s_Line& line, size_t first, bool* flipX, bool* flipY,
                                   std::map<int, int>* swaps) const
{
    bool inSwap = false;
    for (size_t i = first; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        if (word == "flipx") {
            *flipX = true;
        } else if (word == "flipy") {
            *flipY = true;
        } else if (word == "swap") {
            inSwap = true;
        } else if (inSwap && word.find('=') != std::string::npos) {
            size_t eq = word.find('=');
            int from = m_Palette.Find(line, word.substr(0, eq));
            // Pairs are stored side by side and looked up once per pixel, so they do not chain:
            // with "a=b b=c" an a pixel becomes b, not c, and "a=b b=a" exchanges the two.
            int to = m_Palette.Find(line, word.substr(eq + 1));
            (*swaps)[from] = to;
        } else if (inSwap && m_SwapSets.count(word)) {
            // A named set is copied in entry by entry, so pairs written after it on the same line
            // can override parts of it.
            for (const auto& [from, to] : m_SwapSets.at(word))
                (*swaps)[from] = to;
        } else if (inSwap) {
            line.Fail("unknown swap set '" + word + "' (a swap is a=b or the name of an earlier swapset)");
        } else {
            line.Fail("unexpected '" + word + "' (expected flipx, flipy or swap a=b ...)");
        }
    }
}

// May be called for several files, as sources, swap sets, trims and variant blocks gather in
// members. Swap sets are resolved while reading, so the file defining one must be loaded before a
// copy, variant or later swapset uses it. Frame names in copies and stamps are looked up only in
// Render, so those may refer forward or to files loaded later.
void c_ArtBook::LoadFile(const std::string& path, bool shared)
{
    std::vector<s_Line> lines = ReadLines(path);
    // These pointers are the reader's state: current receives drawing commands, while an open grid
    // or variants block takes the lines up to its "end".
    s_FrameSource* current = nullptr;
    s_Command* grid = nullptr;
    auto begin = [&](s_FrameSource&& source) {
        // The duplicate check has to come before emplace, which would leave the old entry in place
        // and make current point at the earlier frame, adding the new commands to it.
        auto found = m_Sources.find(source.name);
        if (found != m_Sources.end())
            source.header.Fail("frame '" + source.name + "' is already defined at " + found->second.header.file +
                               ":" + std::to_string(found->second.header.number));
        // The key is copied first so that it does not depend on an object handed over as moved in
        // the same call.
        std::string name = source.name;
        current = &m_Sources.emplace(name, std::move(source)).first->second;
    };

    s_Variants* variants = nullptr;
    for (const s_Line& line : lines) {
        // An open block is handled before the verbs, so a variant may use a key such as "frame"
        // without starting a frame. The one key it cannot have is "end".
        if (variants) {
            if (line.words.empty())
                continue;
            if (line.words[0] == "end") {
                if (variants->lines.empty())
                    line.Fail("empty variants block");
                variants = nullptr;
                continue;
            }
            s_Variant variant;
            variant.line = line;
            variant.key = line.words[0];
            ParseSwapsAndFlips(line, 1, &variant.flipX, &variant.flipY, &variant.swaps);
            variants->lines.push_back(variant);
            continue;
        }
        // Grid rows come from the raw text rather than the split words, with only the blanks at
        // both ends removed. A row reading exactly "end" closes the grid, so those three codes
        // cannot form a row of their own.
        if (grid) {
            std::string row = Trim(line.text);
            if (row == "end") {
                if (grid->rows.empty())
                    line.Fail("empty grid");
                grid = nullptr;
                continue;
            }
            if (row.empty())
                line.Fail("blank line inside a grid (close it with 'end')");
            // Apply takes the grid's width from its first row and indexes the others with it, so
            // unequal rows must be stopped here.
            if (!grid->rows.empty() && row.size() != grid->rows.front().size())
                line.Fail("grid row is " + std::to_string(row.size()) + " wide, the first row is " +
                          std::to_string(grid->rows.front().size()));
            for (char c : row)
                if (m_Palette.FindCode(c) < 0)
                    line.Fail(std::string("unknown colour code '") + c + "' in grid");
            grid->rows.push_back(row);
            continue;
        }
        if (line.words.empty())
            continue;
        const std::string& verb = line.words[0];
        if (shared && (verb == "frame" || verb == "copy" || verb == "variants"))
            line.Fail("shared art holds only parts and swap sets ('" + verb + "' belongs in an atlas folder)");
        if (verb == "swapset") {
            if (line.words.size() < 3)
                line.Fail("expected: swapset NAME a=b [c=d ...]");
            const std::string& name = line.words[1];
            if (m_SwapSets.count(name) || name.find('=') != std::string::npos)
                line.Fail("swap set '" + name + "' is already defined or badly named");
            std::vector<std::string> words = line.words;
            // The definition is rewritten as an ordinary swap line, dropping the verb and the
            // name: "swapset night a=b c=d" becomes "swap a=b c=d". The same parser then serves
            // both, and a set may include earlier sets by name. It is stored only after parsing,
            // so it cannot include itself.
            s_Line swapLine = line;
            swapLine.words.assign(words.begin() + 2, words.end());
            swapLine.words.insert(swapLine.words.begin(), "swap");
            bool flipX = false, flipY = false;
            std::map<int, int> swaps;
            ParseSwapsAndFlips(swapLine, 0, &flipX, &flipY, &swaps);
            if (flipX || flipY)
                line.Fail("a swap set holds only colour swaps");
            m_SwapSets[name] = swaps;
            // Closes the frame being described, so a drawing command after this line is an error
            // until a new frame, part or copy begins. The trim and variants verbs do the same.
            current = nullptr;
            continue;
        }
        if (verb == "trim") {
            if (line.words.size() != 2 || !IsFrameName(line.words[1]))
                line.Fail("expected: trim FRAME_NAME_PREFIX");
            m_TrimPrefixes.push_back(line.words[1]);
            current = nullptr;
            continue;
        }
        if (verb == "variants") {
            // Finish replaces the '%' without checking that it found one, so its presence has to
            // be ensured here.
            if (line.words.size() != 3 || line.words[2].find('%') == std::string::npos)
                line.Fail("expected: variants FROM_PREFIX TO_PREFIX (TO_PREFIX holds a '%' for each line's key)");
            m_Variants.push_back(s_Variants{line, line.words[1], line.words[2], {}});
            // This points into a vector that another push_back may move. It holds because no new
            // block can be read until "end" has reset the pointer.
            variants = &m_Variants.back();
            current = nullptr;
            continue;
        }
        if (verb == "frame" || verb == "part") {
            if (line.words.size() != 4)
                line.Fail("expected: " + verb + " NAME WIDTH HEIGHT");
            s_FrameSource source;
            // A part is drawn like a frame and can be copied or stamped, but Names leaves it out.
            source.exported = verb == "frame";
            source.name = line.words[1];
            source.header = line;
            source.w = ToInt(line, line.words[2], "the width");
            source.h = ToInt(line, line.words[3], "the height");
            if (!IsFrameName(source.name))
                line.Fail("frame name '" + source.name + "' may hold only letters, digits, '_' and '-'");
            if (source.w < 1 || source.h < 1 || source.w > kMaxFrameSide || source.h > kMaxFrameSide)
                line.Fail("frame size must be 1 to " + std::to_string(kMaxFrameSide) + " pixels a side");
            begin(std::move(source));
        } else if (verb == "copy") {
            if (line.words.size() < 3)
                line.Fail("expected: copy NAME FROM [flipx] [flipy] [swap a=b ...]");
            s_FrameSource source;
            source.name = line.words[1];
            source.header = line;
            source.copyOf = line.words[2];
            if (!IsFrameName(source.name))
                line.Fail("frame name '" + source.name + "' may hold only letters, digits, '_' and '-'");
            // The zoom may stand anywhere after the source name. It is cut out of a copy of the
            // line along with its number, because the option parser does not know it; the original
            // line is kept for messages.
            s_Line options = line;
            auto zoom = std::find(options.words.begin() + 3, options.words.end(), "zoom");
            if (zoom != options.words.end()) {
                if (zoom + 1 == options.words.end())
                    line.Fail("expected: zoom N (2 to 8)");
                source.zoom = ToInt(line, *(zoom + 1), "the zoom");
                if (source.zoom < 2 || source.zoom > 8)
                    line.Fail("the zoom must be 2 to 8");
                options.words.erase(zoom, zoom + 2);
            }
            ParseSwapsAndFlips(options, 3, &source.flipX, &source.flipY, &source.swaps);
            // The copy becomes the current source too, so drawing commands below it are painted
            // over the copied picture.
            begin(std::move(source));
        } else {
            if (!current)
                line.Fail("'" + verb + "' before any 'frame', 'part' or 'copy'");
            // The command is stored unchecked; Apply checks its verb and arguments when the source
            // is rendered.
            current->commands.push_back(s_Command{line, {}});
            // Rows are added through this pointer into the commands vector. No other command can
            // be appended until the grid is closed, so the element does not move meanwhile.
            if (verb == "grid")
                grid = &current->commands.back();
        }
    }
    if (grid)
        grid->line.Fail("grid is not closed with 'end'");
    if (variants)
        variants->header.Fail("variants block is not closed with 'end'");
}

// Turns each variant line into one copy source per matching base. With the prefixes "hero_" and
// "hero_%_", the key "red" and the base "hero_walk", the new source is "hero_red_walk". Clearing
// the blocks at the end keeps a second call from defining the same names again.
void c_ArtBook::Finish()
{
    // Blocks expand in the order they were read, so a later block may vary the
    // frames an earlier one made.
    for (const s_Variants& block : m_Variants) {
        // The matching names are gathered before anything is added, so a block never varies its
        // own results even when those start with the same prefix.
        std::vector<std::string> bases;
        for (const auto& [name, source] : m_Sources)
            if (name.compare(0, block.from.size(), block.from) == 0)
                bases.push_back(name);
        if (bases.empty())
            block.header.Fail("no frame or part starts with '" + block.from + "'");
        for (const s_Variant& variant : block.lines)
            for (const std::string& base : bases) {
                std::string prefix = block.to;
                prefix.replace(prefix.find('%'), 1, variant.key);
                s_FrameSource source;
                source.name = prefix + base.substr(block.from.size());
                source.header = variant.line;
                // Variants of parts stay parts, and variants of frames are exported like their
                // base.
                source.exported = m_Sources.at(base).exported;
                source.copyOf = base;
                source.flipX = variant.flipX;
                source.flipY = variant.flipY;
                source.swaps = variant.swaps;
                // Only the finished name is checked, which covers both prefixes and the key at
                // once. A second '%' in the target prefix also ends here, since only the first is
                // replaced.
                if (!IsFrameName(source.name))
                    variant.line.Fail("variant name '" + source.name + "' may hold only letters, digits, '_' and '-'");
                auto found = m_Sources.find(source.name);
                if (found != m_Sources.end())
                    variant.line.Fail("variant '" + source.name + "' is already defined at " +
                                      found->second.header.file + ":" + std::to_string(found->second.header.number));
                std::string name = source.name;
                m_Sources.emplace(name, std::move(source));
            }
    }
    m_Variants.clear();
}

// Tells whether a name starts with one of the prefixes given by trim lines. A name shorter than
// the prefix does not match.
bool c_ArtBook::Trimmed(const std::string& name) const
{
    for (const std::string& prefix : m_TrimPrefixes)
        if (name.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

std::vector<std::string> c_ArtBook::Names() const
{
    std::vector<std::string> names;
    for (const auto& entry : m_Sources)
        if (entry.second.exported)
            names.push_back(entry.first);
    return names;
}

// Returns the finished image, drawing it and whatever it depends on if needed. The from line is
// the one that asked for the frame, so that a missing name or a cycle is reported where it was
// written; without it a missing name throws c_SourceError directly.
const s_Image& c_ArtBook::Render(const std::string& name, const s_Line* from)
{
    auto done = m_Done.find(name);
    if (done != m_Done.end())
        return done->second;
    auto found = m_Sources.find(name);
    if (found == m_Sources.end()) {
        if (from)
            from->Fail("no frame named '" + name + "' in this atlas");
        throw c_SourceError("no frame named '" + name + "'");
    }
    const s_FrameSource& source = found->second;
    // The mark is set while a source is being drawn, so meeting it again means a loop of copies or
    // stamps, such as a copying b while b stamps a. Without this the recursion would not end.
    if (m_InProgress[name])
        (from ? *from : source.header).Fail("frame '" + name + "' is drawn from itself");
    m_InProgress[name] = true;

    s_Image image;
    if (source.copyOf.empty()) {
        image.w = source.w;
        image.h = source.h;
        image.pixels.assign(static_cast<size_t>(image.w * image.h), 0);
    } else {
        const s_Image& base = Render(source.copyOf, &source.header);
        const int zoom = source.zoom;
        // The base is within the limit, but zooms multiply along a chain of copies, so each
        // enlarged result is checked again.
        if (base.w * zoom > kMaxFrameSide || base.h * zoom > kMaxFrameSide)
            source.header.Fail("the zoomed frame would be over " + std::to_string(kMaxFrameSide) + " pixels a side");
        image.w = base.w * zoom;
        image.h = base.h * zoom;
        image.pixels.assign(static_cast<size_t>(image.w * image.h), 0);
        for (int y = 0; y < image.h; ++y)
            for (int x = 0; x < image.w; ++x) {
                // Each target pixel is traced back to its base pixel, first undoing the zoom and
                // then the flip. With a base 4 wide, zoom 2 and flipx, x = 5 gives bx = 2 and
                // reads column 4 - 1 - 2 = 1.
                int bx = x / zoom, by = y / zoom;
                uint8_t value = base.At(source.flipX ? base.w - 1 - bx : bx, source.flipY ? base.h - 1 - by : by);
                // Swaps apply to clear pixels as well: a swap from index 0 colours the background,
                // and one to 0 clears pixels.
                auto swap = source.swaps.find(value);
                image.At(x, y) = swap == source.swaps.end() ? value : static_cast<uint8_t>(swap->second);
            }
    }
    for (const s_Command& command : source.commands)
        Apply(image, command);

    m_InProgress[name] = false;
    return m_Done.emplace(name, std::move(image)).first->second;
}

namespace {

struct s_Painter {
    s_Image& image;
    const s_Line& line;

    // Demands that the whole area lie inside the frame. Rect writes without looking at bounds, so
    // its callers check first.
    void Check(int x, int y, int w, int h, const char* what) const
    {
        if (w < 1 || h < 1)
            line.Fail(std::string(what) + " has no area");
        if (x < 0 || y < 0 || x + w > image.w || y + h > image.h)
            line.Fail(std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y) + " size " +
                      std::to_string(w) + "x" + std::to_string(h) + " leaves the " + std::to_string(image.w) +
                      "x" + std::to_string(image.h) + " frame");
    }
    void Rect(int x, int y, int w, int h, int colour)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                image.At(i, j) = static_cast<uint8_t>(colour);
    }
};

// The bold face the desktop offers for a language (fontconfig's tag: "ru", "ja"...),
// with its index inside a collection.
static std::pair<std::string, int> FaceForLanguage(const s_Line& line, const std::string& lang)
{
    if (!FcInit())
        line.Fail("fontconfig cannot start");
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    // Fontconfig expects both substitutions, configuration first and defaults second, before a
    // pattern is matched.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::pair<std::string, int> face;
    FcLangSet* langs = nullptr;
    FcChar8* file = nullptr;
    // FcFontMatch returns the nearest font even when none covers the language, so the result's own
    // language set must be consulted. Bold is only a preference and is not verified.
    if (found && FcPatternGetLangSet(found, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang.c_str())) == FcLangEqual &&
        FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        // The file name belongs to the matched pattern, so it is copied into the string before
        // that pattern is destroyed.
        face.first = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(found, FC_INDEX, 0, &face.second);
    }
    if (found)
        FcPatternDestroy(found);
    if (face.first.empty())
        line.Fail("no installed font draws the language '" + lang + "' (scripts/setup installs the fonts)");
    return face;
}

// Text drawn one-bit (no antialiasing) in the language's bold face, its ink centred on
// (cx, cy) and coloured in horizontal bands from top to bottom.
static void DrawText(s_Image& image, const s_Line& line, int cx, int cy, const std::string& lang, int size,
                     const std::vector<int>& bands, const std::string& text)
{
    if (!TTF_WasInit() && TTF_Init() != 0)
        line.Fail(std::string("cannot start the TrueType renderer: ") + TTF_GetError());
    const std::pair<std::string, int> face = FaceForLanguage(line, lang);
    std::unique_ptr<TTF_Font, void (*)(TTF_Font*)> font(
        TTF_OpenFontIndex(face.first.c_str(), size, face.second), TTF_CloseFont);
    if (!font)
        line.Fail("cannot open the face '" + face.first + "': " + TTF_GetError());
    TTF_SetFontHinting(font.get(), TTF_HINTING_MONO);
    SDL_Surface* drawn = TTF_RenderUTF8_Solid(font.get(), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!drawn)
        line.Fail(std::string("cannot draw the text: ") + TTF_GetError());
    // A solid rendering is an 8-bit surface with index 0 as background, so a non-zero byte is ink.
    // Rows are stepped by pitch, since they may be padded beyond the width.
    auto ink = [&](int x, int y) { return static_cast<const uint8_t*>(drawn->pixels)[y * drawn->pitch + x] != 0; };
    // The bounds start inverted, so any ink pixel sets all four, and x1 still at -1 means that
    // there was none. Measuring ink leaves the font's blank margins out of the centring.
    int x0 = drawn->w, y0 = drawn->h, x1 = -1, y1 = -1;
    for (int y = 0; y < drawn->h; ++y)
        for (int x = 0; x < drawn->w; ++x)
            if (ink(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) {
        // The surface is a plain pointer, unlike the font, so it must be released before Fail
        // leaves the function.
        SDL_FreeSurface(drawn);
        line.Fail("the text draws nothing");
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // An odd width is centred exactly: 5 wide at cx = 10 covers 8 to 12. An even one leans left: 4
    // wide covers 8 to 11. Height works the same way.
    const int left = cx - w / 2, top = cy - h / 2;
    if (left < 0 || top < 0 || left + w > image.w || top + h > image.h) {
        SDL_FreeSurface(drawn);
        line.Fail("the text is " + std::to_string(w) + "x" + std::to_string(h) + " and leaves the " +
                  std::to_string(image.w) + "x" + std::to_string(image.h) + " frame");
    }
    for (int y = 0; y < h; ++y) {
        // Splits the ink's height evenly among the colours. With 3 colours and 10 rows, rows 0 to
        // 3 take the first, 4 to 6 the second and 7 to 9 the third. If there are fewer rows than
        // colours, some colours are skipped.
        const int band = bands[static_cast<size_t>(y * static_cast<int>(bands.size()) / h)];
        for (int x = 0; x < w; ++x)
            if (ink(x0 + x, y0 + y))
                image.At(left + x, top + y) = static_cast<uint8_t>(band);
    }
    SDL_FreeSurface(drawn);
}

} // namespace

// Draws one stored command onto the image, over what earlier commands left, so their order in the
// source matters. Each branch checks its word count before reading arguments.
void c_ArtBook::Apply(s_Image& image, const s_Command& command)
{
    const s_Line& line = command.line;
    const std::vector<std::string>& w = line.words;
    const std::string& verb = w[0];
    s_Painter paint{image, line};
    auto need = [&](size_t count, const char* usage) {
        if (w.size() != count)
            line.Fail(std::string("expected: ") + usage);
    };
    auto num = [&](size_t i, const char* what) { return ToInt(line, w[i], what); };
    auto colour = [&](size_t i) { return m_Palette.Find(line, w[i]); };

    if (verb == "fill") {
        need(2, "fill COLOUR");
        paint.Rect(0, 0, image.w, image.h, colour(1));
    } else if (verb == "rect" || verb == "outline") {
        need(6, "rect|outline X Y W H COLOUR");
        int x = num(1, "x"), y = num(2, "y"), rw = num(3, "width"), rh = num(4, "height"), c = colour(5);
        paint.Check(x, y, rw, rh, verb.c_str());
        if (verb == "rect") {
            paint.Rect(x, y, rw, rh, c);
        } else {
            // Four one-pixel strips inside the given box. The corners are painted twice, and a box
            // one pixel wide or high still works.
            paint.Rect(x, y, rw, 1, c);
            paint.Rect(x, y + rh - 1, rw, 1, c);
            paint.Rect(x, y, 1, rh, c);
            paint.Rect(x + rw - 1, y, 1, rh, c);
        }
    } else if (verb == "dither") {
        need(7, "dither X Y W H COLOUR_A COLOUR_B");
        int x = num(1, "x"), y = num(2, "y"), rw = num(3, "width"), rh = num(4, "height");
        int a = colour(5), b = colour(6);
        paint.Check(x, y, rw, rh, "dither");
        // The pattern follows frame coordinates rather than the box's corner, so neighbouring
        // dithers with the same colours join without a seam. Pixel (3, 4) has an odd sum and takes
        // COLOUR_B.
        for (int j = y; j < y + rh; ++j)
            for (int i = x; i < x + rw; ++i)
                image.At(i, j) = static_cast<uint8_t>(((i + j) & 1) ? b : a);
    } else if (verb == "pixel") {
        need(4, "pixel X Y COLOUR");
        int x = num(1, "x"), y = num(2, "y");
        paint.Check(x, y, 1, 1, "pixel");
        image.At(x, y) = static_cast<uint8_t>(colour(3));
    } else if (verb == "line") {
        need(6, "line X0 Y0 X1 Y1 COLOUR");
        int x0 = num(1, "x0"), y0 = num(2, "y0"), x1 = num(3, "x1"), y1 = num(4, "y1"), c = colour(5);
        // Both ends are drawn, hence the + 1. Checking the box around them is enough, because the
        // line does not leave it.
        paint.Check(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1, "line");
        // Bresenham: exact, no antialiasing.
        int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
        for (;;) {
            image.At(x0, y0) = static_cast<uint8_t>(c);
            if (x0 == x1 && y0 == y1)
                break;
            // One error term decides both steps, and both may happen together for a diagonal move.
            // From (0, 0) to (3, 1) err starts at 2 and the pixels are (0, 0), (1, 0), (2, 1) and
            // (3, 1).
            int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x0 += sx; }
            if (e2 <= dx) { err += dx; y0 += sy; }
        }
    } else if (verb == "disc" || verb == "ring") {
        need(5, "disc|ring CX CY R COLOUR");
        int cx = num(1, "centre x"), cy = num(2, "centre y"), r = num(3, "radius"), c = colour(4);
        if (r < 0)
            line.Fail("negative radius");
        // Round shapes may be cut by the frame's edge (a crescent is a disc minus
        // a disc), but their centre must lie inside it.
        paint.Check(cx, cy, 1, 1, "the centre");
        // A pixel belongs to the disc when its centre lies within r + 0.5.
        int outer = (2 * r + 1) * (2 * r + 1), inner = (2 * r - 1) * (2 * r - 1);
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i) {
                int d = 4 * (i * i + j * j);
                int x = cx + i, y = cy + j;
                if (x >= 0 && y >= 0 && x < image.w && y < image.h && d <= outer && (verb == "disc" || d > inner))
                    image.At(x, y) = static_cast<uint8_t>(c);
            }
    } else if (verb == "oval") {
        need(6, "oval CX CY RX RY COLOUR");
        int cx = num(1, "centre x"), cy = num(2, "centre y"), rx = num(3, "x radius"), ry = num(4, "y radius"),
            c = colour(5);
        if (rx < 0 || ry < 0)
            line.Fail("negative radius");
        paint.Check(cx, cy, 1, 1, "the centre");
        // As the disc: a pixel belongs when its centre lies within (rx + 0.5, ry + 0.5),
        // so that an oval of equal radii is the disc of that radius.
        const long long a = 2LL * rx + 1, b = 2LL * ry + 1;
        for (int j = -ry; j <= ry; ++j)
            for (int i = -rx; i <= rx; ++i) {
                int x = cx + i, y = cy + j;
                if (x >= 0 && y >= 0 && x < image.w && y < image.h &&
                    4LL * i * i * b * b + 4LL * j * j * a * a <= a * a * b * b)
                    image.At(x, y) = static_cast<uint8_t>(c);
            }
    } else if (verb == "text") {
        if (w.size() < 7)
            line.Fail("expected: text CX CY LANGUAGE SIZE COLOUR[,COLOUR...] WORDS...");
        int cx = num(1, "centre x"), cy = num(2, "centre y"), size = num(4, "size");
        if (size < 4 || size > 200)
            line.Fail("text size must be 4 to 200");
        std::vector<int> bands;
        std::stringstream list(w[5]);
        for (std::string name; std::getline(list, name, ',');)
            bands.push_back(m_Palette.Find(line, name));
        if (bands.empty())
            line.Fail("no colour for the text");
        // The words are joined again with a single space between them, whatever spacing the line
        // had.
        std::string text = w[6];
        for (size_t i = 7; i < w.size(); ++i)
            text += " " + w[i];
        paint.Check(cx, cy, 1, 1, "the centre");
        DrawText(image, line, cx, cy, w[3], size, bands, text);
    } else if (verb == "edge") {
        need(2, "edge COLOUR");
        // Every clear pixel beside (or corner to corner with) a coloured one.
        const int c = colour(1);
        // Neighbours are read from a copy; in the image itself, freshly painted edge pixels would
        // count as coloured and the edge would spread across the frame.
        const s_Image before = image;
        for (int y = 0; y < image.h; ++y)
            for (int x = 0; x < image.w; ++x) {
                if (before.At(x, y))
                    continue;
                bool touches = false;
                for (int dy = -1; dy <= 1 && !touches; ++dy)
                    for (int dx = -1; dx <= 1 && !touches; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        // Positions outside the frame do not count as coloured, so a clear pixel
                        // at the border is painted only for a neighbour inside.
                        touches = nx >= 0 && ny >= 0 && nx < image.w && ny < image.h && before.At(nx, ny);
                    }
                if (touches)
                    image.At(x, y) = static_cast<uint8_t>(c);
            }
    } else if (verb == "grid") {
        if (w.size() != 1 && w.size() != 3)
            line.Fail("expected: grid [X Y], then rows of colour codes, then end");
        int x = w.size() == 3 ? num(1, "x") : 0, y = w.size() == 3 ? num(2, "y") : 0;
        // LoadFile refuses empty and unclosed grids, so there is a first row to measure.
        int gw = static_cast<int>(command.rows.front().size()), gh = static_cast<int>(command.rows.size());
        paint.Check(x, y, gw, gh, "grid");
        // '.' in a grid leaves what is below, so a grid can be laid over a filled shape.
        for (int j = 0; j < gh; ++j)
            for (int i = 0; i < gw; ++i) {
                int index = m_Palette.FindCode(command.rows[static_cast<size_t>(j)][static_cast<size_t>(i)]);
                if (index > 0)
                    image.At(x + i, y + j) = static_cast<uint8_t>(index);
            }
    } else if (verb == "stamp") {
        if (w.size() < 4)
            line.Fail("expected: stamp FRAME X Y [flipx] [flipy] [swap a=b ...]");
        int x = num(2, "x"), y = num(3, "y");
        bool flipX = false, flipY = false;
        std::map<int, int> swaps;
        ParseSwapsAndFlips(line, 4, &flipX, &flipY, &swaps);
        // Passing this line makes a missing frame or a cycle point at the stamp. Unlike a disc, a
        // stamp is not cut at the border: the whole stamped frame must fit, clear margins
        // included.
        const s_Image& other = Render(w[1], &line);
        paint.Check(x, y, other.w, other.h, "stamp");
        for (int j = 0; j < other.h; ++j)
            for (int i = 0; i < other.w; ++i) {
                uint8_t value = other.At(flipX ? other.w - 1 - i : i, flipY ? other.h - 1 - j : j);
                auto swap = swaps.find(value);
                // The swap comes before the test for clear pixels, so swapping a colour to index 0
                // lets the picture below show through there, and swapping from 0 fills the stamp's
                // clear pixels.
                if (swap != swaps.end())
                    value = static_cast<uint8_t>(swap->second);
                if (value)
                    image.At(x + i, y + j) = value;
            }
    } else {
        line.Fail("unknown command '" + verb + "'");
    }
}

} // namespace qmtools
