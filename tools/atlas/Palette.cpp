/*
 * Reads palette entries from text and answers lookups by character or by name. Load checks a line
 * fully before storing it, then adds the colour and files its index under both the code and the
 * name, so the two maps agree with the colour list. Find and FindCode only read those maps.
 * Loading a second file adds to the same palette, and clashes are checked across both.
 */
#include "atlas/Palette.h"

#include <cctype>

namespace qmtools {

// Claims index 0 before any file is read, so no entry can reuse '.' or "clear".
c_Palette::c_Palette()
{
    m_Colours.push_back(s_Colour{});
    m_Codes['.'] = 0;
    m_Names["clear"] = 0;
}

static bool ParseHex(const std::string& text, s_Colour* out)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    // Needed before std::stoi, which would stop quietly at a bad digit and read "1g" as 1.
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    auto byte = [&](size_t at) { return static_cast<uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16)); };
    out->r = byte(1);
    out->g = byte(3);
    out->b = byte(5);
    out->a = text.size() == 9 ? byte(7) : 255;
    return true;
}

void c_Palette::Load(const std::string& path)
{
    for (const s_Line& line : ReadLines(path)) {
        if (line.words.empty())
            continue;
        if (line.words.size() != 3)
            line.Fail("a palette entry is: <character> <name> #RRGGBB[AA]");
        const std::string& code = line.words[0];
        const std::string& name = line.words[1];
        if (code.size() != 1 || !std::isgraph(static_cast<unsigned char>(code[0])))
            line.Fail("the code '" + code + "' must be one printable character");
        if (m_Codes.count(code[0]))
            line.Fail("the code '" + code + "' is already used");
        // One-character names are refused because Find tries names first, and such a name could
        // hide another entry's code.
        if (name.size() < 2 || m_Names.count(name))
            line.Fail("the name '" + name + "' is too short or already used");
        s_Colour colour;
        if (!ParseHex(line.words[2], &colour))
            line.Fail("bad colour '" + line.words[2] + "', expected #RRGGBB or #RRGGBBAA");
        // The clear entry counts too: 254 loaded colours make a size of 255 and a highest index of
        // 254, which fits the uint8_t pixels of s_Image.
        if (m_Colours.size() >= 255)
            line.Fail("the palette holds at most 254 entries");
        int index = static_cast<int>(m_Colours.size());
        m_Colours.push_back(colour);
        m_Codes[code[0]] = index;
        m_Names[name] = index;
    }
}

int c_Palette::FindCode(char code) const
{
    auto it = m_Codes.find(code);
    return it == m_Codes.end() ? -1 : it->second;
}

int c_Palette::Find(const s_Line& line, const std::string& word) const
{
    auto it = m_Names.find(word);
    if (it != m_Names.end())
        return it->second;
    if (word.size() == 1) {
        int index = FindCode(word[0]);
        if (index >= 0)
            return index;
    }
    line.Fail("unknown colour '" + word + "'");
}

} // namespace qmtools
