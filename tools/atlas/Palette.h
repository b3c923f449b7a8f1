// The one palette every picture of the game is drawn with: each entry has a
// single-character code (used in pixel grids) and a name (used in recipes).
#pragma once

#include "common/TextSource.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qmtools {

struct s_Colour {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

class c_Palette {
public:
    // Entry 0 is always '.', fully transparent; the file adds the rest.
    c_Palette();
    void Load(const std::string& path);

    // The entry for a grid character, or -1.
    int FindCode(char code) const;
    // The entry named by a recipe word: a name, or a single grid character.
    int Find(const s_Line& line, const std::string& word) const;

    const s_Colour& Colour(int index) const { return m_Colours[static_cast<size_t>(index)]; }
    size_t Size() const { return m_Colours.size(); }

private:
    std::vector<s_Colour> m_Colours;
    std::map<char, int> m_Codes;
    std::map<std::string, int> m_Names;
};

} // namespace qmtools
