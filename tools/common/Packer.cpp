#include "common/Packer.h"

#include <algorithm>
#include <cstdlib>

namespace qmtools {

static constexpr int kPadding = 1;

// Shelf packing at a fixed width; returns the height used, or -1 if a frame is too wide.
static int PackAtWidth(std::vector<s_Placed>& frames, int width)
{
    int x = 0, y = 0, shelf = 0;
    for (s_Placed& frame : frames) {
        if (frame.w > width)
            return -1;
        // Padding goes between frames, not at the right edge: at width 16 a 16-wide frame fits,
        // but after a 10-wide one x is 11, so a 6-wide frame starts a new row.
        if (x + frame.w > width) {
            x = 0;
            y += shelf + kPadding;
            shelf = 0;
        }
        frame.x = x;
        frame.y = y;
        x += frame.w + kPadding;
        shelf = std::max(shelf, frame.h);
    }
    return y + shelf;
}

static int NextPowerOfTwo(int value)
{
    int side = 1;
    while (side < value)
        side *= 2;
    return side;
}

s_Page PackFrames(std::vector<s_Placed> frames, int maxSide)
{
    // Tallest first keeps frames of similar height together, wasting less of each row.
    std::sort(frames.begin(), frames.end(), [](const s_Placed& a, const s_Placed& b) {
        if (a.h != b.h)
            return a.h > b.h;
        if (a.w != b.w)
            return a.w > b.w;
        return a.name < b.name;
    });
    s_Page best;
    long bestArea = 0;
    for (int width = 16; width <= maxSide; width *= 2) {
        std::vector<s_Placed> trial = frames;
        int used = PackAtWidth(trial, width);
        if (used < 0)
            continue;
        // A power-of-two height: the GPU renderers sample a page of another height a hair
        // off the texel rows the software renderer takes (tile edges differ in a window).
        int height = NextPowerOfTwo(std::max(used, 1));
        if (height > maxSide)
            continue;
        long area = static_cast<long>(width) * height;
        // Prefer the smaller page, then the squarer one.
        if (best.w == 0 || area < bestArea || (area == bestArea && std::abs(width - height) < std::abs(best.w - best.h))) {
            best.w = width;
            best.h = height;
            best.frames = std::move(trial);
            bestArea = area;
        }
    }
    return best;
}

} // namespace qmtools
