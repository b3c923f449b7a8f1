// All the frames of one atlas, read from its .art sources and drawn on demand.
// A frame is either drawn from scratch ("frame NAME W H") or derived from another
// ("copy NAME FROM [flipx] [flipy] [swap a=b ...]"), then painted on by recipe lines.
// A "part" is drawn like a frame but only stamped into others, never packed.
// "swapset NAME a=b ..." names a colour swap for any later swap list, and a
// "variants FROM_PREFIX TO_PREFIX%" block copies every frame whose name starts with
// FROM_PREFIX once per line, the line's key replacing '%' (hair and shirt colours).
// "trim PREFIX" packs the frames whose names start with PREFIX without their clear
// borders (the frame list keeps their whole canvas as the source size), and a copy
// may "zoom N" to enlarge its source N times, one pixel becoming an N x N block.
#pragma once

#include "atlas/Palette.h"

#include <map>
#include <string>
#include <vector>

namespace qmtools {

// A frame as palette indices, 0 transparent.
struct s_Image {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y * w + x)]; }
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y * w + x)]; }
};

struct s_Command {
    s_Line line;
    std::vector<std::string> rows; // the pixel rows of a "grid" command
};

struct s_FrameSource {
    std::string name;
    s_Line header;
    int w = 0, h = 0;
    bool exported = true; // false for a part
    std::string copyOf;   // set for a derived frame
    bool flipX = false, flipY = false;
    int zoom = 1;
    std::map<int, int> swaps;
    std::vector<s_Command> commands;
};

class c_ArtBook {
public:
    explicit c_ArtBook(const c_Palette& palette) : m_Palette(palette) {}

    // Adds every frame of one source file. A shared file (read by every atlas)
    // may hold only parts.
    void LoadFile(const std::string& path, bool shared = false);
    // Expands the variants blocks; call once every file is loaded.
    void Finish();
    // The names of the frames to pack (parts left out), in order.
    std::vector<std::string> Names() const;
    const s_Image& Render(const std::string& name) { return Render(name, nullptr); }
    // True when a "trim" line names a prefix of this frame.
    bool Trimmed(const std::string& name) const;

private:
    const s_Image& Render(const std::string& name, const s_Line* from);
    void Apply(s_Image& image, const s_Command& command);
    void ParseSwapsAndFlips(const s_Line& line, size_t first, bool* flipX, bool* flipY,
                            std::map<int, int>* swaps) const;

    struct s_Variant {
        s_Line line;
        std::string key;
        bool flipX = false, flipY = false;
        std::map<int, int> swaps;
    };
    struct s_Variants {
        s_Line header;
        std::string from, to;
        std::vector<s_Variant> lines;
    };

    const c_Palette& m_Palette;
    std::map<std::string, std::map<int, int>> m_SwapSets;
    std::vector<s_Variants> m_Variants;
    std::vector<std::string> m_TrimPrefixes;
    std::map<std::string, s_FrameSource> m_Sources;
    std::map<std::string, s_Image> m_Done;
    std::map<std::string, bool> m_InProgress;
};

} // namespace qmtools
