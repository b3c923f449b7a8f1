// Readers for the built data files the asset tests inspect: atlas frame lists,
// bitmap font descriptions, WAV headers, and a way to run an asset tool.
#pragma once

#include <rapidxml/rapidxml.hpp>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace assettest {

// Loads built asset files into plain structs that tests can compare field by field, and runs the
// tools that make them. The atlas, font and sound readers take the whole file through ReadWhole
// and parse it in memory, while pictures are decoded by SDL_image. Atlases, pictures, sounds and
// tool runs carry their own sign of success (parsed, Loaded(), valid, status), so a test should
// check that before trusting the other fields. A font has no such sign and simply stays at its
// defaults when nothing was read.
inline std::string DataPath(const std::string& relative) { return std::string(QM_BUILT_DATA_DIR) + "/" + relative; }

inline std::string ReadWhole(const std::string& path)
{
    // Binary mode keeps every byte as stored, which the WAV reader's offsets depend on. A file
    // that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct s_Rect {
    int x = 0, y = 0, w = 0, h = 0;
    // The whole canvas the frame was drawn on and where its packed (trimmed) pixels lie
    // in it; the packed rectangle itself when the frame was not trimmed.
    int sourceW = 0, sourceH = 0;
    // A 3 x 3 picture at column 9, row 4 of a 16 x 12 canvas has source size 16, 12 and colour
    // position 9, 4.
    int colourX = 0, colourY = 0;
};

struct s_Atlas {
    bool parsed = false;
    std::string error;
    std::string texture;
    // Both stay 0 when the metadata has no readable size.
    int width = 0, height = 0;
    std::map<std::string, s_Rect> frames;
    std::map<std::string, std::string> rotated; // "false" or "true" per frame
};

// Reads the property list the packer writes: frames dict of key/dict pairs, metadata dict.
inline s_Atlas ReadAtlas(const std::string& path)
{
    s_Atlas atlas;
    std::string text = ReadWhole(path);
    if (text.empty()) {
        atlas.error = "missing or empty";
        return atlas;
    }
    // rapidxml parses in place: it needs a writable, zero-terminated buffer, and its nodes point
    // into it. The buffer is declared before the document so that it outlives it.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> doc;
    try {
        doc.parse<0>(buffer.data());
    } catch (const rapidxml::parse_error& e) {
        atlas.error = e.what();
        return atlas;
    }
    auto* plist = doc.first_node("plist");
    auto* top = plist ? plist->first_node("dict") : nullptr;
    if (!top) {
        atlas.error = "no plist/dict";
        return atlas;
    }
    // A property list pairs each key with the element right after it, so the value is the key's
    // next sibling. Top-level values that are not dicts are passed over.
    for (auto* key = top->first_node("key"); key; key = key->next_sibling("key")) {
        auto* dict = key->next_sibling();
        if (!dict || std::string(dict->name()) != "dict")
            continue;
        if (std::string(key->value()) == "frames") {
            for (auto* name = dict->first_node("key"); name; name = name->next_sibling("key")) {
                auto* entry = name->next_sibling("dict");
                if (!entry)
                    continue;
                s_Rect r;
                // Each flag is set when all numbers of its field were read, so a half-read field
                // counts as absent.
                bool framed = false, sized = false, placed = false;
                for (auto* field = entry->first_node("key"); field; field = field->next_sibling("key")) {
                    auto* value = field->next_sibling();
                    std::string fieldName = field->value();
                    if (fieldName == "frame" && value) {
                        // "{{2,4},{30,16}}" gives x 2, y 4, w 30, h 16 and a count of 4. A space
                        // before the inner brace would stop the scan at 2 and the frame would be
                        // dropped.
                        framed = std::sscanf(value->value(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) == 4;
                    } else if (fieldName == "sourceSize" && value) {
                        sized = std::sscanf(value->value(), "{%d,%d}", &r.sourceW, &r.sourceH) == 2;
                    } else if (fieldName == "sourceColorRect" && value) {
                        int w = 0, h = 0;
                        // The width and height are read just to prove the field complete, then
                        // discarded; the packed size comes from "frame".
                        placed = std::sscanf(value->value(), "{{%d,%d},{%d,%d}}", &r.colourX, &r.colourY, &w, &h) == 4;
                    } else if (fieldName == "rotated" && value) {
                        // Property list booleans are empty elements, so the answer is the
                        // element's name, not its text.
                        atlas.rotated[name->value()] = value->name();
                    }
                }
                if (framed) {
                    // Also overwrites a source size that was read halfway.
                    if (!sized) {
                        r.sourceW = r.w;
                        r.sourceH = r.h;
                    }
                    if (!placed)
                        r.colourX = r.colourY = 0;
                    // A name listed twice keeps its last rectangle.
                    atlas.frames[name->value()] = r;
                }
            }
        } else if (std::string(key->value()) == "metadata") {
            for (auto* field = dict->first_node("key"); field; field = field->next_sibling("key")) {
                auto* value = field->next_sibling();
                if (!value)
                    continue;
                if (std::string(field->value()) == "size")
                    std::sscanf(value->value(), "{%d,%d}", &atlas.width, &atlas.height);
                else if (std::string(field->value()) == "textureFileName")
                    atlas.texture = value->value();
            }
        }
    }
    // Means the XML was well formed and had its plist/dict; the frame list may still be empty.
    atlas.parsed = true;
    return atlas;
}

// A decoded picture in RGBA bytes.
struct s_Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    bool Loaded() const { return w > 0; }
    // Rows lie end to end without padding: in a picture 10 wide, pixel (3, 2) starts at byte (2 *
    // 10 + 3) * 4 = 92. The caller must keep x and y inside the picture.
    const uint8_t* At(int x, int y) const { return &rgba[static_cast<size_t>((y * w + x) * 4)]; }
    uint8_t Alpha(int x, int y) const { return At(x, y)[3]; }
};

inline s_Picture LoadPicture(const std::string& path)
{
    s_Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return picture;
    // RGBA32 means the byte order red, green, blue, alpha on any machine, which is why Alpha can
    // take the fourth byte.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a new surface, so the original is released before the null check and
    // neither path leaks it.
    SDL_FreeSurface(loaded);
    if (!rgba)
        return picture;
    picture.w = rgba->w;
    picture.h = rgba->h;
    picture.rgba.resize(static_cast<size_t>(picture.w * picture.h * 4));
    // Copied row by row because a surface's pitch may be wider than its pixels.
    for (int y = 0; y < picture.h; ++y)
        SDL_memcpy(&picture.rgba[static_cast<size_t>(y * picture.w * 4)],
                   static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(picture.w * 4));
    SDL_FreeSurface(rgba);
    return picture;
}

struct s_FontChar {
    int x = 0, y = 0, w = 0, h = 0, xoffset = 0, yoffset = 0, xadvance = 0;
};

struct s_Font {
    int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0;
    std::string pageFile;
    std::map<uint32_t, s_FontChar> chars;
};

// Reads the BMFont text form: "tag key=value key=value ...".
inline s_Font ReadFont(const std::string& path)
{
    s_Font font;
    std::istringstream lines(ReadWhole(path));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string tag, pair;
        words >> tag;
        std::map<std::string, std::string> values;
        while (words >> pair) {
            size_t eq = pair.find('=');
            if (eq != std::string::npos)
                values[pair.substr(0, eq)] = pair.substr(eq + 1);
        }
        // A missing key gives -1, which keeps it apart from a written 0.
        auto num = [&](const char* key) { return values.count(key) ? std::stoi(values[key]) : -1; };
        if (tag == "common") {
            font.lineHeight = num("lineHeight");
            font.base = num("base");
            font.scaleW = num("scaleW");
            font.scaleH = num("scaleH");
            font.pages = num("pages");
        } else if (tag == "page") {
            font.pageFile = values["file"];
            // Strips the quotes: a quoted name of 7 characters keeps the 5 in the middle.
            if (font.pageFile.size() >= 2 && font.pageFile.front() == '"')
                font.pageFile = font.pageFile.substr(1, font.pageFile.size() - 2);
        } else if (tag == "char") {
            // The values must follow the field order of s_FontChar.
            s_FontChar c{num("x"), num("y"), num("width"), num("height"), num("xoffset"), num("yoffset"), num("xadvance")};
            font.chars[static_cast<uint32_t>(num("id"))] = c;
        }
    }
    return font;
}

struct s_Wav {
    bool valid = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
    double Seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0; }
};

inline s_Wav ReadWav(const std::string& path)
{
    s_Wav wav;
    std::string bytes = ReadWhole(path);
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                     static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint8_t>(bytes[at + 3]) << 24);
    };
    // Low byte first: 0x34, 0x12 gives 0x1234. The casts to uint8_t stop bytes above 127 from
    // being sign-extended.
    auto u16 = [&](size_t at) {
        return static_cast<int>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    // The smallest usual file is 44 bytes: 12 of RIFF header, 24 for the format chunk and 8 for
    // the data chunk's header.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return wav;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string id = bytes.substr(at, 4);
        size_t size = u32(at + 4);
        size_t body = at + 8;
        // A chunk that claims more bytes than the file holds ends the reading, before any of its
        // body is touched.
        if (body + size > bytes.size())
            return wav;
        if (id == "fmt " && size >= 16) {
            wav.format = u16(body);
            wav.channels = u16(body + 2);
            wav.rate = static_cast<int>(u32(body + 4));
            wav.bits = u16(body + 14);
        } else if (id == "data") {
            // Two bytes make a sample, so an odd last byte is dropped.
            wav.samples.resize(size / 2);
            for (size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<int16_t>(u16(body + 2 * i));
            // Format 1 is plain PCM. The format chunk must come before the data, or format is
            // still 0 here and the file stays invalid.
            wav.valid = wav.format == 1;
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return wav;
}

// GTEST_SKIP returns from the function it stands in, so use this directly in a test body or SetUp.
// TearDown still runs after a skip in SetUp and must allow for what was not set up.
#define QM_SKIP_WITHOUT_TOOL(tool)                                                                   \
    if (!std::filesystem::exists(assettest::ToolPath(tool)))                                         \
    GTEST_SKIP() << "no " << assettest::ToolPath(tool) << " (this build reuses data built without it)"

struct s_RunResult {
    // Stays -1 when the command could not be started.
    int status = -1;
    std::string output;
};

// The asset tools sit beside the data they built (a sanitizer build may reuse the
// data, and so the tools, of the normal build).
inline std::string ToolPath(const std::string& tool) { return std::string(QM_BUILT_DATA_DIR) + "/../tools/bin/" + tool; }

// Runs a built asset tool with its output and errors captured.
inline s_RunResult RunTool(const std::string& tool, const std::string& arguments)
{
    // A shell runs this line, so it splits the arguments at spaces.
    std::string command = ToolPath(tool) + " " + arguments + " 2>&1";
    s_RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char chunk[512];
    size_t got;
    // Drained to the end before pclose, so the tool is not cut off while still writing. The chunk
    // has no terminating zero, hence the explicit length.
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        result.output.append(chunk, got);
    // This is the wait status, not the bare exit code; 0 still means a clean exit.
    result.status = pclose(pipe);
    return result;
}

} // namespace assettest
