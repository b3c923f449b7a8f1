// Line reader shared by the asset tools: every art, font and sound source is plain
// text, read line by line, split into words, with errors that name file and line.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qmtools {

// A fault in a source file; the message already carries "file:line: ".
class c_SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct s_Line {
    std::string file;
    int number = 0;
    std::string text;               // the raw line, without its newline
    std::vector<std::string> words; // split on blanks, comments removed

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw c_SourceError(file + ":" + std::to_string(number) + ": " + what);
    }
};

// Where a comment starts: a '#' that opens the line, or a lone '#' word followed by
// a blank or the line's end ("#ff8800" is a colour and "F#" a note, not comments).
inline size_t CommentStart(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first != std::string::npos && text[first] == '#')
        return first;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t') &&
            (i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\t'))
            return i;
    return std::string::npos;
}

// Reads a whole text file into lines and their words. Pixel grids may use any
// printable character, so their rows are taken from the raw text instead.
inline std::vector<s_Line> ReadLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw c_SourceError(path + ": cannot open file");
    std::vector<s_Line> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        s_Line line;
        line.file = path;
        line.number = number;
        line.text = text;
        std::string body = text.substr(0, CommentStart(text));
        std::istringstream words(body);
        std::string word;
        while (words >> word)
            line.words.push_back(word);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Whole numbers and decimals, strictly parsed: "12x" is an error, not 12.
inline int ToInt(const s_Line& line, const std::string& word, const char* what)
{
    try {
        size_t used = 0;
        int value = std::stoi(word, &used, 0);
        if (used == word.size())
            return value;
    } catch (const std::exception&) {
    }
    line.Fail(std::string("expected a whole number for ") + what + ", got '" + word + "'");
}

inline double ToDouble(const s_Line& line, const std::string& word, const char* what)
{
    try {
        size_t used = 0;
        double value = std::stod(word, &used);
        if (used == word.size())
            return value;
    } catch (const std::exception&) {
    }
    line.Fail(std::string("expected a number for ") + what + ", got '" + word + "'");
}

// Writes a file through a temporary name so that a failed run never leaves a
// half-written output that looks up to date.
inline void WriteFileAtomically(const std::string& path, const std::string& bytes)
{
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::runtime_error(temp + ": cannot write file");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error(temp + ": write failed");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        throw std::runtime_error(path + ": cannot replace file");
}

} // namespace qmtools
