// Reading Tiled maps (.tmx with CSV layers and one external .tsx tileset) and writing
// the game's map file, scenes/maps/<name>.data. Every fault names the file and line.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tmx2map {

// A fault in a map or tileset; the message already starts with "file:line: ".
class c_MapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Attribute name -> value, in the order the game file writes them.
using t_Attributes = std::vector<std::pair<std::string, std::string>>;

struct s_TileKind {
    std::string name;       // the game's tile name ("t1000", "tsewer_water")
    t_Attributes attributes; // the game's tile attributes ("block", "Fire", ...)
};

// A tileset: Tiled's local tile id -> kind.
struct s_Tileset {
    std::string file;
    std::map<int, s_TileKind> kinds;
};

// Reads a .tsx file; throws c_MapError.
s_Tileset ReadTileset(const std::string& path);

// Converts one .tmx (its text given, `path` names it in messages and locates its
// tileset) into the text of the game's map file; throws c_MapError.
std::string ConvertMap(const std::string& path, const std::string& text);

} // namespace tmx2map
