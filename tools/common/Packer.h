// Places frames on one atlas page: shelves of frames sorted by height, 1 px of
// transparent padding between neighbours, the width a power of two, the height what
// the shelves use (to a multiple of four).
#pragma once

#include <string>
#include <vector>

namespace qmtools {

struct s_Placed {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

struct s_Page {
    int w = 0, h = 0;
    std::vector<s_Placed> frames;
};

// Frames come in with names and sizes; the result is the smallest page found.
// Fails (empty page) when nothing fits in maxSide x maxSide.
s_Page PackFrames(std::vector<s_Placed> frames, int maxSide);

} // namespace qmtools
