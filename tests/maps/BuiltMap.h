/*
 * Parses a built map's XML into plain attribute maps that tests can query by tile or by position.
 * LoadBuilt copies every attribute it keeps out of the parsed document, so the returned s_BuiltMap
 * stands alone. Grid tiles are reached by index through At, while conditions, transitions and NPCs
 * are lists to search with Find. Check loaded first: a missing file or tiles element gives an
 * empty map, not an error.
 */
#pragma once
// The built map files (QM_BUILT_DATA_DIR/scenes/maps/*.data) read plainly, for the tests
// that check what the drawn maps hold where the story and the code rely on it.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "engine/FileUtils.h"

namespace builtmaps {

// One built map file read into its grid, condition tiles, transitions and NPCs.
struct s_BuiltMap {
    bool loaded = false;
    int width = 0, height = 0;
    std::vector<std::map<std::string, std::string>> grid;
    std::vector<std::map<std::string, std::string>> conditions, transitions, npcs;

    const std::map<std::string, std::string>* At(int x, int y) const
    {
        // Rows are stored one after another: with a width of 10, tile (3, 2) is grid[23]. This
        // holds only when loaded is true.
        return x >= 0 && y >= 0 && x < width && y < height ? &grid[y * width + x] : nullptr;
    }
    std::string Attr(int x, int y, const char* name) const
    {
        const auto* tile = At(x, y);
        // Off the map gives "?", which differs from the empty text of a tile without the
        // attribute.
        if (!tile) return "?";
        auto it = tile->find(name);
        return it == tile->end() ? "" : it->second;
    }
    bool Walkable(int x, int y) const { return At(x, y) && (Attr(x, y, "block").empty() || Attr(x, y, "block") == "0"); }
};

inline std::map<std::string, std::string> Attributes(rapidxml::xml_node<>* node)
{
    std::map<std::string, std::string> out;
    for (auto* a = node->first_attribute(); a; a = a->next_attribute()) out[a->name()] = a->value();
    return out;
}

inline s_BuiltMap LoadBuilt(const std::string& name)
{
    s_BuiltMap map;
    std::vector<char> buffer = engine::FileUtils::getInstance()->getDataFromFile(std::string(QM_BUILT_DATA_DIR) +
                                                                                 "/scenes/maps/" + name + ".data");
    if (buffer.empty()) return map;
    // rapidxml parses in place and needs a writable buffer that ends in a zero.
    buffer.push_back('\0');
    rapidxml::xml_document<> doc;
    doc.parse<0>(buffer.data());
    auto* root = doc.first_node("root");
    auto* tiles = root ? root->first_node("tiles") : nullptr;
    if (!tiles) return map;
    map.width = std::stoi(tiles->first_attribute("sizeX")->value());
    map.height = std::stoi(tiles->first_attribute("sizeY")->value());
    for (auto* t = tiles->first_node(); t; t = t->next_sibling()) map.grid.push_back(Attributes(t));
    const std::pair<const char*, std::vector<std::map<std::string, std::string>>*> groups[] = {
        {"conditions", &map.conditions}, {"transitions", &map.transitions}, {"NPCs", &map.npcs}};
    for (const auto& group : groups)
        if (auto* node = root->first_node(group.first))
            for (auto* child = node->first_node(); child; child = child->next_sibling())
                group.second->push_back(Attributes(child));
    map.loaded = static_cast<int>(map.grid.size()) == map.width * map.height;
    return map;
}

// Compares positions as text, so "07" does not match 7. The first match wins, and the pointer is
// good while the list is unchanged.
inline const std::map<std::string, std::string>* Find(const std::vector<std::map<std::string, std::string>>& list,
                                               const char* xKey, const char* yKey, int x, int y)
{
    for (const auto& item : list)
        if (item.count(xKey) && item.count(yKey) && item.at(xKey) == std::to_string(x) &&
            item.at(yKey) == std::to_string(y))
            return &item;
    return nullptr;
}

struct s_Spot {
    const char* map;
    int x, y;
};

} // namespace builtmaps
