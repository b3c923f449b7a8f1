// The picture Tiled shows for the tileset: every tile's frame cut from the packed
// tiles atlas and laid out 16 to a row in tile-id order.
#include "Sheet.h"

#include <rapidxml/rapidxml.hpp>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace tmx2map {

namespace {

// Place and size of one packed frame in atlas pixels; ReadFrames stores one only after all four
// numbers were read.
struct s_Frame {
    int x = 0, y = 0, w = 0, h = 0;
};

// Reads a whole XML file into the buffer and parses it in place into the document.
void ParseFile(const std::string& path, std::vector<char>& buffer, rapidxml::xml_document<>& doc)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw c_MapError(path + ":0: cannot read the file");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    buffer.assign(text.begin(), text.end());
    // rapidxml expects a zero-terminated string. An empty file becomes just this zero and parses
    // to a document without nodes, which both callers reject.
    buffer.push_back('\0');
    try {
        // The nodes point into this buffer instead of holding copies, so the caller must keep the
        // buffer alive and unresized while it uses the document.
        doc.parse<0>(buffer.data());
    } catch (const rapidxml::parse_error& e) {
        throw c_MapError(path + ":0: not well-formed XML: " + e.what());
    }
}

// Walks the plist, where a key element is followed by its value as the next sibling. A frame whose
// rectangle does not parse is left out, so to the callers it looks the same as one that does not
// exist.
std::map<std::string, s_Frame> ReadFrames(const std::string& plist)
{
    std::vector<char> buffer;
    rapidxml::xml_document<> doc;
    ParseFile(plist, buffer, doc);
    std::map<std::string, s_Frame> frames;
    rapidxml::xml_node<>* dict = doc.first_node("plist") ? doc.first_node("plist")->first_node("dict") : nullptr;
    rapidxml::xml_node<>* list = nullptr;
    for (auto* key = dict ? dict->first_node("key") : nullptr; key; key = key->next_sibling("key"))
        if (std::strcmp(key->value(), "frames") == 0)
            list = key->next_sibling("dict");
    if (!list)
        throw c_MapError(plist + ":0: no frame list");
    for (auto* key = list->first_node("key"); key; key = key->next_sibling("key")) {
        auto* body = key->next_sibling("dict");
        if (!body)
            break;
        for (auto* field = body->first_node("key"); field; field = field->next_sibling("key")) {
            if (std::strcmp(field->value(), "frame") != 0 || !field->next_sibling("string"))
                continue;
            s_Frame f;
            // The text holds position, then size: {{2,36},{32,32}} gives x 2, y 36, w 32, h 32.
            if (std::sscanf(field->next_sibling("string")->value(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h) == 4) {
                std::string name = key->value();
                // grass.png is stored as grass, the form FrameOf and WriteSheet look up.
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
                    name.resize(name.size() - 4);
                frames[name] = f;
            }
        }
    }
    return frames;
}

// Blending is on so that the transparent pixels of a second-layer tile let the grid tile below
// show. The caller owns the surface and must free it.
SDL_Surface* LoadAtlas(const std::string& png)
{
    SDL_Surface* atlas = IMG_Load(png.c_str());
    if (!atlas)
        throw c_MapError(png + ":0: cannot load the atlas picture: " + IMG_GetError());
    SDL_SetSurfaceBlendMode(atlas, SDL_BLENDMODE_BLEND);
    return atlas;
}

// Drops one leading t: t12 looks up frame 12, and other names stay unchanged. WriteSheet applies
// the same rule to tileset names, so the two must change together.
std::string FrameOf(const char* name)
{
    return name[0] == 't' ? std::string(name + 1) : std::string(name);
}

} // namespace

void WritePreview(const std::string& mapData, const std::string& plist, const std::string& png, const std::string& out)
{
    std::map<std::string, s_Frame> frames = ReadFrames(plist);
    std::vector<char> buffer;
    rapidxml::xml_document<> doc;
    ParseFile(mapData, buffer, doc);
    auto* root = doc.first_node("root");
    auto* tiles = root ? root->first_node("tiles") : nullptr;
    if (!tiles || !tiles->first_attribute("sizeX") || !tiles->first_attribute("sizeY"))
        throw c_MapError(mapData + ":0: no tile grid");
    // atoi gives 0 for text that is no number, and the range check then refuses it. The upper
    // bound keeps the picture within 2880 x 2880 pixels.
    int width = std::atoi(tiles->first_attribute("sizeX")->value());
    int height = std::atoi(tiles->first_attribute("sizeY")->value());
    if (width < 1 || height < 1 || width > 90 || height > 90)
        throw c_MapError(mapData + ":0: bad grid size");
    SDL_Surface* atlas = LoadAtlas(png);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width * 32, height * 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 255, 0, 255, 255));
    auto draw = [&](const char* name, int x, int y) {
        auto found = frames.find(FrameOf(name));
        if (found == frames.end())
            return; // missing frames stay magenta
        // The copy is unscaled: SDL takes the size from the source rectangle and only the position
        // from the target, and clips what falls outside the picture.
        SDL_Rect from{found->second.x, found->second.y, found->second.w, found->second.h};
        SDL_Rect to{x * 32, y * 32, 32, 32};
        SDL_BlitSurface(atlas, &from, picture, &to);
    };
    // Grid tiles carry no position; it follows from their order, row by row. In a map 10 wide,
    // tile 23 lands at x 3, y 2. A tile without a name still advances the count, so later ones
    // keep their cells.
    int i = 0;
    for (auto* t = tiles->first_node(); t && i < width * height; t = t->next_sibling(), ++i)
        if (auto* n = t->first_attribute("name"))
            draw(n->value(), i % width, i / width);
    auto at = [](rapidxml::xml_node<>* n, const char* a) {
        auto* attr = n->first_attribute(a);
        return attr ? std::atoi(attr->value()) : 0;
    };
    if (auto* layer2 = root->first_node("layer2"))
        for (auto* t = layer2->first_node(); t; t = t->next_sibling())
            if (auto* n = t->first_attribute("name"))
                draw(n->value(), at(t, "posX"), at(t, "posY"));
    // NPCs as red squares, transitions as yellow frames: the preview shows the joins.
    if (auto* npcs = root->first_node("NPCs"))
        for (auto* n = npcs->first_node(); n; n = n->next_sibling()) {
            // Margins of 8 and 4 pixels centre the 16 x 24 mark in its cell.
            SDL_Rect r{at(n, "x") * 32 + 8, at(n, "y") * 32 + 4, 16, 24};
            SDL_FillRect(picture, &r, SDL_MapRGBA(picture->format, 210, 60, 60, 255));
        }
    if (auto* moves = root->first_node("transitions"))
        for (auto* n = moves->first_node(); n; n = n->next_sibling()) {
            int x = at(n, "x") * 32, y = at(n, "y") * 32;
            Uint32 c = SDL_MapRGBA(picture->format, 247, 211, 75, 255);
            // Top, bottom, left and right strips, 2 pixels thick; the offset 30 keeps the far ones
            // inside the cell.
            SDL_Rect edges[4] = {{x, y, 32, 2}, {x, y + 30, 32, 2}, {x, y, 2, 32}, {x + 30, y, 2, 32}};
            for (SDL_Rect& e : edges)
                SDL_FillRect(picture, &e, c);
        }
    SDL_FreeSurface(atlas);
    int saved = IMG_SavePNG(picture, out.c_str());
    SDL_FreeSurface(picture);
    if (saved != 0)
        throw c_MapError(out + ":0: cannot write the preview");
}

void WriteSheet(const s_Tileset& tileset, const std::string& plist, const std::string& png, const std::string& out)
{
    std::map<std::string, s_Frame> frames = ReadFrames(plist);
    SDL_Surface* atlas = IMG_Load(png.c_str());
    if (!atlas)
        throw c_MapError(png + ":0: cannot load the atlas picture: " + IMG_GetError());
    // The last entry has the highest id and so sets the height: id 20 gives 20 / 16 + 1 = 2 rows.
    int last = tileset.kinds.empty() ? 0 : tileset.kinds.rbegin()->first;
    const int columns = 16, rows = last / columns + 1;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * 32, rows * 32, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) {
        SDL_FreeSurface(atlas);
        throw c_MapError(out + ":0: cannot make the sheet");
    }
    // With blending off, colour and alpha are copied as they are instead of being mixed with the
    // empty sheet.
    SDL_SetSurfaceBlendMode(atlas, SDL_BLENDMODE_NONE);
    std::string missing;
    for (const auto& [id, kind] : tileset.kinds) {
        std::string frame = kind.name[0] == 't' ? kind.name.substr(1) : kind.name;
        auto found = frames.find(frame);
        if (found == frames.end()) {
            // Names are gathered over the whole loop, so one run reports them all.
            missing += " " + frame;
            continue;
        }
        SDL_Rect from{found->second.x, found->second.y, found->second.w, found->second.h};
        // Id 20 goes to column 4, row 1, which is pixel (128, 32). An id the tileset skips leaves
        // its cell empty rather than moving later tiles up.
        SDL_Rect to{(id % columns) * 32, (id / columns) * 32, 32, 32};
        SDL_BlitSurface(atlas, &from, sheet, &to);
    }
    SDL_FreeSurface(atlas);
    if (!missing.empty()) {
        SDL_FreeSurface(sheet);
        throw c_MapError(tileset.file + ":0: tiles without a frame in " + plist + ":" + missing);
    }
    int saved = IMG_SavePNG(sheet, out.c_str());
    SDL_FreeSurface(sheet);
    if (saved != 0)
        throw c_MapError(out + ":0: cannot write the sheet");
}

} // namespace tmx2map
