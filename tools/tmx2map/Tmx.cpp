/*
 * Converts a Tiled map and its external tileset into the game's own map XML, stopping with file
 * and line at the first thing that breaks the rules. ConvertMap hands the text to a converter that
 * checks the header, loads the tileset, then walks the layers and object groups, gathering tiles
 * and attribute lists in its members before printing them in one go. The header and tileset have
 * to come first, because cell positions and tile numbers are checked against them. Problems are
 * thrown as c_MapError, so a caller gets a whole map or none.
 */
#include "Tmx.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace tmx2map {

namespace {

using rapidxml::xml_attribute;
using rapidxml::xml_node;

constexpr int kTileSize = 32;
constexpr int kMaxMapSide = 90;   // the discovery table holds at most 90 x 90 tiles
constexpr size_t kMaxText = 99;   // map texts are read into 100-byte buffers

// A parsed XML file that can say on which line a node stands.
class c_Document {
public:
    // The text is held twice: rapidxml parses in place and writes terminators into m_Buffer, while
    // m_Original stays untouched for counting lines. Nodes, names and values point into m_Buffer,
    // so it must not be resized after parsing, and the document must outlive the nodes taken from
    // it.
    c_Document(std::string path, const std::string& text) : m_Path(std::move(path)), m_Original(text)
    {
        m_Buffer.assign(text.begin(), text.end());
        // rapidxml takes no length and reads up to a zero byte, so this must be added before
        // parsing.
        m_Buffer.push_back('\0');
        try {
            // Without this flag rapidxml does not compare a closing tag's name with its opening
            // tag, and a mismatched pair would pass.
            m_Doc.parse<rapidxml::parse_validate_closing_tags>(m_Buffer.data());
        } catch (const rapidxml::parse_error& e) {
            Fail(e.where<char>(), std::string("not well-formed XML: ") + e.what());
        }
    }

    const std::string& Path() const { return m_Path; }
    xml_node<>* First(const char* name) { return m_Doc.first_node(name); }

    // Turns a pointer into the parsed buffer into a line number counted from 1. It gives 0,
    // meaning no known place, for null and for pointers outside the buffer, such as the empty
    // string rapidxml returns for a node without a name.
    int LineOf(const char* where) const
    {
        // The upper bound is inclusive because a parse error may point at the terminator, just
        // past the last character.
        if (!where || where < m_Buffer.data() || where > m_Buffer.data() + m_Original.size())
            return 0;
        size_t offset = static_cast<size_t>(where - m_Buffer.data());
        // Offsets are the same in both copies, but the newlines must be counted in the original: a
        // newline right after a tag name is overwritten by a terminator in the buffer.
        return 1 + static_cast<int>(std::count(m_Original.begin(), m_Original.begin() + static_cast<long>(offset), '\n'));
    }
    int LineOf(const xml_node<>* node) const { return LineOf(node ? node->name() : nullptr); }

    // Marked noreturn so that callers such as BoolProperty may end on a failure without returning
    // a value.
    [[noreturn]] void Fail(const char* where, const std::string& what) const
    {
        throw c_MapError(m_Path + ":" + std::to_string(LineOf(where)) + ": " + what);
    }
    [[noreturn]] void Fail(const xml_node<>* node, const std::string& what) const
    {
        Fail(node ? node->name() : nullptr, what);
    }

private:
    std::string m_Path;
    std::string m_Original;
    std::vector<char> m_Buffer;
    rapidxml::xml_document<> m_Doc;
};

// Null means the attribute is absent; one written with an empty value gives an empty string
// instead.
const char* Attr(const xml_node<>* node, const char* name)
{
    const xml_attribute<>* a = node->first_attribute(name);
    return a ? a->value() : nullptr;
}

// Accepts a whole decimal number and nothing after it, so "12" passes while "12px", "1.5" and an
// empty or null text do not. `out` is written only on success.
bool ParseInt(const char* text, int* out)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // The limits also catch numbers too large for strtol, which returns the largest or smallest
    // long for them, and they keep the value within int.
    if (*end != '\0' || value < -1000000000L || value > 1000000000L)
        return false;
    *out = static_cast<int>(value);
    return true;
}

// Works like ParseInt for decimals; the finite check turns away "inf", "nan" and values too large
// for a double.
bool ParseNumber(const char* text, double* out)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (*end != '\0' || !std::isfinite(value))
        return false;
    *out = value;
    return true;
}

int RequireInt(c_Document& doc, const xml_node<>* node, const char* name)
{
    int value = 0;
    const char* text = Attr(node, name);
    if (!text)
        doc.Fail(node, std::string("<") + node->name() + "> has no \"" + name + "\"");
    if (!ParseInt(text, &value))
        doc.Fail(node, std::string("\"") + name + "\" must be a whole number, not \"" + text + "\"");
    return value;
}

// An absent attribute counts as 0, which is how Cells recognises a point object: it carries no
// width or height.
double NumberAttr(c_Document& doc, const xml_node<>* node, const char* name)
{
    const char* text = Attr(node, name);
    double value = 0;
    if (text && !ParseNumber(text, &value))
        doc.Fail(node, std::string("\"") + name + "\" must be a number, not \"" + text + "\"");
    return value;
}

// The node is kept so that a later complaint about the value can name its line; it belongs to the
// document and is valid only while that lives.
struct s_Property {
    std::string name, type, value;
    const xml_node<>* node = nullptr;
};

// Reads the properties block of a map, tile or object in file order; an owner without one gives an
// empty list. Names are unique in the result, which lets callers append or assign values without
// looking for an earlier one.
std::vector<s_Property> ReadProperties(c_Document& doc, const xml_node<>* owner)
{
    std::vector<s_Property> list;
    const xml_node<>* block = owner->first_node("properties");
    if (!block)
        return list;
    for (const xml_node<>* p = block->first_node(); p; p = p->next_sibling()) {
        if (std::strcmp(p->name(), "property") != 0)
            doc.Fail(p, std::string("unexpected <") + p->name() + "> among properties");
        const char* name = Attr(p, "name");
        if (!name || !*name)
            doc.Fail(p, "a property has no name");
        const char* value = Attr(p, "value");
        const char* type = Attr(p, "type");
        // Tiled leaves out the type for plain strings, and stores a value with line breaks as the
        // element's text instead of in the attribute, hence both fallbacks.
        s_Property prop{name, type ? type : "string", value ? value : p->value(), p};
        for (const s_Property& seen : list)
            if (seen.name == prop.name)
                doc.Fail(p, "property \"" + prop.name + "\" is given twice");
        list.push_back(prop);
    }
    return list;
}

// The game's tile attributes: whole numbers, or flags that count by their presence.
enum class e_Kind { Int, Flag };

// Names match exactly, case included, and TileAttribute refuses one that is not listed. A new game
// attribute therefore has to be entered here, and in ConditionOnly too if grid tiles must not
// carry it.
const std::map<std::string, e_Kind>& TileAttributeKinds()
{
    static const std::map<std::string, e_Kind> kinds = {
        {"block", e_Kind::Int},         {"nomonster", e_Kind::Int},    {"DoT", e_Kind::Int},
        {"DoTAnimation", e_Kind::Int},  {"bbL", e_Kind::Int},          {"bbR", e_Kind::Int},
        {"bbT", e_Kind::Int},           {"bbB", e_Kind::Int},          {"AcceptCondition", e_Kind::Int},
        {"seed", e_Kind::Int},          {"condition", e_Kind::Int},    {"object", e_Kind::Int},
        {"GiveItem", e_Kind::Int},      {"Amount", e_Kind::Int},       {"Fire", e_Kind::Flag},
        {"RockCrusher", e_Kind::Flag},  {"Sleep", e_Kind::Flag},       {"nocrosseast", e_Kind::Flag},
        {"nocrosswest", e_Kind::Flag},  {"nocrossnorth", e_Kind::Flag}, {"nocrosssouth", e_Kind::Flag},
        {"fulltop", e_Kind::Flag},      {"layer2", e_Kind::Flag},      {"level1", e_Kind::Flag},
        {"level2", e_Kind::Flag},       {"Button", e_Kind::Flag},       {"Light", e_Kind::Int},
    };
    return kinds;
}

// Attributes only condition tiles read; grid tiles refuse them.
bool ConditionOnly(const std::string& name)
{
    return name == "condition" || name == "object" || name == "GiveItem" || name == "Amount" || name == "layer2" ||
           name == "level1" || name == "level2" || name == "Button" || name == "fulltop";
}

// A property as a game attribute; returns false for a flag that is off.
bool TileAttribute(c_Document& doc, const s_Property& prop, std::string* value)
{
    auto kind = TileAttributeKinds().find(prop.name);
    if (kind == TileAttributeKinds().end())
        doc.Fail(prop.node, "unknown tile property \"" + prop.name + "\"");
    if (prop.type == "bool") {
        if (prop.value != "true" && prop.value != "false")
            doc.Fail(prop.node, "\"" + prop.name + "\" must be true or false");
        // The kind decides what false means. For a flag the attribute must be left out, as its
        // mere presence switches it on; for a number, false is written as "0".
        if (kind->second == e_Kind::Flag) {
            *value = "1";
            return prop.value == "true";
        }
        *value = prop.value == "true" ? "1" : "0";
        return true;
    }
    int number = 0;
    // Parsing and printing again also normalises the text, so "007" is written as "7".
    if (!ParseInt(prop.value.c_str(), &number))
        doc.Fail(prop.node, "\"" + prop.name + "\" must be a whole number, not \"" + prop.value + "\"");
    *value = std::to_string(number);
    // A flag given as a number is off at 0, while an Int attribute keeps its 0 and is written.
    return kind->second == e_Kind::Int || number != 0;
}

// Replaces the value where the name already stands, keeping its place in the output, or else
// appends it; a name thus occurs once in a list built through here.
void SetAttribute(t_Attributes& list, const std::string& name, const std::string& value)
{
    for (auto& entry : list)
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    list.emplace_back(name, value);
}

void RemoveAttribute(t_Attributes& list, const std::string& name)
{
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.first == name; }), list.end());
}

// Works character by character, so the ampersand of an entity just added is not escaped again. The
// apostrophe needs no entity because attributes are written in double quotes.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

void WriteAttributes(std::ostringstream& out, const t_Attributes& list)
{
    for (const auto& [name, value] : list)
        out << ' ' << name << "=\"" << Escape(value) << '"';
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw c_MapError(path + ":0: cannot read the file");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Allows 1 to 99 characters out of letters, digits, underscore and hyphen. It guards tile names
// and transition targets alike.
bool GoodName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxText)
        return false;
    // The cast matters: isalnum is undefined for negative values, which bytes above 127 become
    // where char is signed.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return false;
    return true;
}

struct s_Cell {
    int x = 0, y = 0;
};

// Holds all state of one conversion. The members fill up as the map is read and are not cleared,
// so an object serves a single Run.
class c_Converter {
public:
    c_Converter(const std::string& path, const std::string& text) : m_Doc(path, text) {}

    // Reads in a fixed order where one step needs another's result, but takes layers and object
    // groups in whatever order the map has them. Nothing is written until everything has been
    // checked.
    std::string Run()
    {
        xml_node<>* map = m_Doc.First("map");
        if (!map)
            m_Doc.Fail(static_cast<const char*>(nullptr), "no <map> element");
        ReadHeader(map);
        ReadTilesetRef(map);
        for (xml_node<>* child = map->first_node(); child; child = child->next_sibling()) {
            std::string kind = child->name();
            if (kind == "layer")
                ReadLayer(child);
            else if (kind == "objectgroup")
                ReadObjects(child);
            else if (kind != "properties" && kind != "tileset" && kind != "editorsettings")
                m_Doc.Fail(child, "unexpected <" + kind + "> (only CSV tile layers and object layers are read)");
        }
        // A map has at least one cell and ReadLayer insists on the full count, so an empty grid
        // can only mean that the layer was not there.
        if (m_Grid.empty())
            m_Doc.Fail(map, "the map has no tile layer named \"tiles\"");
        ReadMapInfo(map);
        return Write();
    }

private:
    // Sets the size on which every later cell index, y * width + x, depends, and so must run
    // before any layer or object is read.
    void ReadHeader(xml_node<>* map)
    {
        const char* orientation = Attr(map, "orientation");
        if (!orientation || std::strcmp(orientation, "orthogonal") != 0)
            m_Doc.Fail(map, "the map must be orthogonal");
        if (Attr(map, "infinite") && std::strcmp(Attr(map, "infinite"), "0") != 0)
            m_Doc.Fail(map, "infinite maps are not supported; give the map a fixed size");
        m_Width = RequireInt(m_Doc, map, "width");
        m_Height = RequireInt(m_Doc, map, "height");
        if (m_Width < 1 || m_Height < 1 || m_Width > kMaxMapSide || m_Height > kMaxMapSide)
            m_Doc.Fail(map, "the map is " + std::to_string(m_Width) + " x " + std::to_string(m_Height) +
                                " tiles; each side must be 1 to " + std::to_string(kMaxMapSide));
        if (RequireInt(m_Doc, map, "tilewidth") != kTileSize || RequireInt(m_Doc, map, "tileheight") != kTileSize)
            m_Doc.Fail(map, "tiles must be 32 x 32 pixels");
    }

    // Loads the tileset named by the map. Its first gid is the offset between the tile numbers in
    // the map and the tile ids in the tileset.
    void ReadTilesetRef(xml_node<>* map)
    {
        xml_node<>* ref = map->first_node("tileset");
        if (!ref)
            m_Doc.Fail(map, "the map uses no tileset");
        if (ref->next_sibling("tileset"))
            m_Doc.Fail(ref->next_sibling("tileset"), "a map uses one tileset (tileset.tsx)");
        m_FirstGid = RequireInt(m_Doc, ref, "firstgid");
        const char* source = Attr(ref, "source");
        if (!source)
            m_Doc.Fail(ref, "the tileset must be an external .tsx file (\"source\")");
        // The source is relative to the map's own folder, not to the folder the tool runs in.
        std::filesystem::path path = std::filesystem::path(m_Doc.Path()).parent_path() / source;
        m_Tileset = ReadTileset(path.string());
    }

    // Finds the tile for a map's tile number: with a first gid of 1, number 5 is tile id 4. The
    // reference points into m_Tileset and stays valid while that is unchanged. `at` gives the spot
    // for the message and, when null, `where` stands in for it.
    const s_TileKind& Kind(const xml_node<>* where, long gid, const char* at)
    {
        // Tiled keeps flips and rotations in the top bits of the number, so a turned tile shows up
        // as a huge one. Testing this first gives a clearer message than "not in the tileset".
        if (gid >= 0x10000000L)
            m_Doc.Fail(at, "tile " + std::to_string(gid) + " is flipped or rotated; the game draws tiles unturned");
        auto found = m_Tileset.kinds.find(static_cast<int>(gid - m_FirstGid));
        if (gid < m_FirstGid || found == m_Tileset.kinds.end())
            m_Doc.Fail(at ? at : where->name(), "tile " + std::to_string(gid) + " is not in " + m_Tileset.file);
        return found->second;
    }

    // Reads one CSV layer. "tiles" fills the grid, needs a tile in each cell and may occur once;
    // the two upper layers add only their filled cells to m_Layer2, and several of them add up.
    void ReadLayer(xml_node<>* layer)
    {
        std::string name = Attr(layer, "name") ? Attr(layer, "name") : "";
        bool fulltop = name == "layer2_fulltop";
        if (name != "tiles" && name != "layer2" && !fulltop)
            m_Doc.Fail(layer, "unknown tile layer \"" + name + "\" (use \"tiles\", \"layer2\" or \"layer2_fulltop\")");
        if (RequireInt(m_Doc, layer, "width") != m_Width || RequireInt(m_Doc, layer, "height") != m_Height)
            m_Doc.Fail(layer, "layer \"" + name + "\" is not the size of the map");
        xml_node<>* data = layer->first_node("data");
        if (!data || !Attr(data, "encoding") || std::strcmp(Attr(data, "encoding"), "csv") != 0 ||
            Attr(data, "compression"))
            m_Doc.Fail(data ? data : layer, "layer \"" + name + "\" must be stored as uncompressed CSV");
        if (name == "tiles" && !m_Grid.empty())
            m_Doc.Fail(layer, "a second layer named \"tiles\"");

        // The text lies inside the parsed buffer, so a pointer to a number in it is enough for
        // Fail to name the very line of that tile.
        const char* text = data->value();
        size_t count = 0;
        const size_t total = static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height);
        const char* p = text;
        while (*p) {
            while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')
                ++p;
            if (!*p)
                break;
            const char* start = p;
            char* end = nullptr;
            long gid = std::strtol(p, &end, 10);
            // This also catches two commas in a row, since strtol finds no digits at the second
            // one.
            if (end == p || gid < 0)
                m_Doc.Fail(start, "layer \"" + name + "\": expected a tile number in the CSV data");
            p = end;
            while (*p == ' ' || *p == '\t' || *p == '\r')
                ++p;
            // A number may be followed by a comma, a line end or the end of the data. A comma
            // after the last number is accepted; two numbers parted only by a blank are not.
            if (*p == ',')
                ++p;
            else if (*p && *p != '\n')
                m_Doc.Fail(start, "layer \"" + name + "\": expected a comma after a tile number");
            // Checked before the number is used, so that no cell below the last row is ever made.
            if (count >= total)
                m_Doc.Fail(start, "layer \"" + name + "\" holds more than " + std::to_string(total) + " tiles");
            // Numbers run row by row: on a map 20 wide, the number with count 43 belongs to x 3, y
            // 2.
            int x = static_cast<int>(count % static_cast<size_t>(m_Width));
            int y = static_cast<int>(count / static_cast<size_t>(m_Width));
            ++count;
            if (name == "tiles") {
                if (gid == 0)
                    m_Doc.Fail(start, "tile (" + std::to_string(x) + ", " + std::to_string(y) +
                                          ") of layer \"tiles\" is empty; every grid cell needs a tile");
                const s_TileKind& kind = Kind(data, gid, start);
                // The tile's own attributes are checked here, since the same tileset also serves
                // condition tiles, where these names are welcome.
                for (const auto& attribute : kind.attributes)
                    if (ConditionOnly(attribute.first))
                        m_Doc.Fail(start, "tile " + kind.name + " carries \"" + attribute.first +
                                              "\", which only condition tiles read");
                // Pushing in reading order makes the index y * width + x, the same key
                // ReadTileProps uses for its extras.
                m_Grid.push_back(kind);
            } else if (gid != 0) {
                const s_TileKind& kind = Kind(data, gid, start);
                // What shines of a tile above the player shines there too.
                std::string light;
                for (const auto& attribute : kind.attributes)
                    if (attribute.first == "Light")
                        light = attribute.second;
                // Of the tile's attributes only the light is carried over; the rest have no effect
                // in the upper layers.
                m_Layer2.push_back({kind.name, x, y, fulltop, light});
            }
        }
        if (count != total)
            m_Doc.Fail(data, "layer \"" + name + "\" holds " + std::to_string(count) + " tiles; the map needs " +
                                 std::to_string(total));
    }

    // The grid cells an object covers: a tile object its own cell, a point its cell,
    // a rectangle every cell it overlaps.
    std::vector<s_Cell> Cells(const xml_node<>* object)
    {
        double x = NumberAttr(m_Doc, object, "x"), y = NumberAttr(m_Doc, object, "y");
        double w = NumberAttr(m_Doc, object, "width"), h = NumberAttr(m_Doc, object, "height");
        int x0, y0, x1, y1;
        if (Attr(object, "gid")) {
            // Tile objects hang from their bottom-left corner.
            x0 = x1 = static_cast<int>(std::floor((x + 0.5) / kTileSize));
            // The y of a tile object is its bottom edge: one snapped to y 96 fills row 2, as
            // floor(95.5 / 32) is 2, while 96 / 32 would give row 3. The half pixel also forgives
            // slightly unsnapped objects.
            y0 = y1 = static_cast<int>(std::floor((y - 0.5) / kTileSize));
        } else if (w <= 0 && h <= 0) {
            // An object without width and height is a point and belongs to the cell it lies in.
            x0 = x1 = static_cast<int>(std::floor(x / kTileSize));
            y0 = y1 = static_cast<int>(std::floor(y / kTileSize));
        } else {
            // The hundredth of a tile, about a third of a pixel, keeps a rectangle drawn a hair
            // over a grid line from claiming the next cell. With x 64 and width 64, x0 is
            // floor(2.01) = 2 and x1 is ceil(3.99) - 1 = 3.
            x0 = static_cast<int>(std::floor(x / kTileSize + 0.01));
            y0 = static_cast<int>(std::floor(y / kTileSize + 0.01));
            // The max keeps at least one column when the width is 0: at x 64 the right side would
            // come out as 1, left of x0.
            x1 = std::max(x0, static_cast<int>(std::ceil((x + w) / kTileSize - 0.01)) - 1);
            y1 = std::max(y0, static_cast<int>(std::ceil((y + h) / kTileSize - 0.01)) - 1);
        }
        // Callers use the cells as grid indices without a check of their own, so an object even
        // partly outside is refused.
        if (x0 < 0 || y0 < 0 || x1 >= m_Width || y1 >= m_Height)
            m_Doc.Fail(object, ObjectName(object) + " lies outside the map");
        std::vector<s_Cell> cells;
        // Row by row, left to right; the counting of "seed" in ReadTileProps relies on this order.
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx)
                cells.push_back({cx, cy});
        return cells;
    }

    std::string ObjectName(const xml_node<>* object)
    {
        const char* id = Attr(object, "id");
        return std::string("object ") + (id ? id : "?");
    }

    int IntProperty(const s_Property& prop)
    {
        int value = 0;
        if (!ParseInt(prop.value.c_str(), &value))
            m_Doc.Fail(prop.node, "\"" + prop.name + "\" must be a whole number, not \"" + prop.value + "\"");
        return value;
    }

    // Goes by the value and not by the declared type, so a number property of 1 or 0 serves as
    // well.
    bool BoolProperty(const s_Property& prop)
    {
        if (prop.value == "true" || prop.value == "1")
            return true;
        if (prop.value == "false" || prop.value == "0")
            return false;
        m_Doc.Fail(prop.node, "\"" + prop.name + "\" must be true or false");
    }

    void ReadObjects(xml_node<>* group)
    {
        std::string name = Attr(group, "name") ? Attr(group, "name") : "";
        for (xml_node<>* object = group->first_node(); object; object = object->next_sibling()) {
            // Other children, such as the group's own properties, are passed over.
            if (std::strcmp(object->name(), "object") != 0)
                continue;
            if (name == "transitions")
                ReadTransition(object);
            else if (name == "NPCs")
                ReadNPC(object);
            else if (name == "conditions")
                ReadCondition(object);
            else if (name == "tileprops")
                ReadTileProps(object);
            else
                m_Doc.Fail(group, "unknown object layer \"" + name +
                                      "\" (use \"transitions\", \"NPCs\", \"conditions\" or \"tileprops\")");
        }
    }

    // Makes one transition per covered cell, all with the same target and arrival point, so a wide
    // doorway can be drawn as a single rectangle.
    void ReadTransition(xml_node<>* object)
    {
        const char* target = Attr(object, "name");
        if (!target || !GoodName(target))
            m_Doc.Fail(object, "transition " + ObjectName(object) + " needs the target map as its name");
        t_Attributes attributes;
        bool hasX = false, hasY = false;
        for (const s_Property& prop : ReadProperties(m_Doc, object)) {
            if (prop.name == "leadToX" || prop.name == "leadToY" || prop.name == "condition") {
                int value = IntProperty(prop);
                SetAttribute(attributes, prop.name, std::to_string(value));
                hasX |= prop.name == "leadToX";
                hasY |= prop.name == "leadToY";
            } else if (prop.name == "TowardCave" || prop.name == "TowardUpperLevel" || prop.name == "OneWay") {
                // These are flags: a false one is left out altogether, not written as 0.
                if (BoolProperty(prop))
                    SetAttribute(attributes, prop.name, "1");
            } else {
                m_Doc.Fail(prop.node, "unknown transition property \"" + prop.name + "\"");
            }
        }
        if (!hasX || !hasY)
            m_Doc.Fail(object, "transition " + ObjectName(object) + " needs \"leadToX\" and \"leadToY\"");
        for (const s_Cell& cell : Cells(object)) {
            // The set spans all transitions of the map, so two overlapping objects are caught as
            // well; a cell can lead to one place only.
            if (!m_TransitionCells.insert(cell.y * m_Width + cell.x).second)
                m_Doc.Fail(object, "a second transition on tile (" + std::to_string(cell.x) + ", " +
                                       std::to_string(cell.y) + ")");
            t_Attributes line = {{"x", std::to_string(cell.x)}, {"y", std::to_string(cell.y)}};
            line.insert(line.end(), attributes.begin(), attributes.end());
            // The position is valid only because "leadToX" and "leadToY" were required above: with
            // x and y that makes at least four entries before the insertion point.
            line.insert(line.begin() + 4, {"name", target});
            m_Transitions.push_back(line);
        }
    }

    void ReadNPC(xml_node<>* object)
    {
        int id = -1;
        bool found = false;
        for (const s_Property& prop : ReadProperties(m_Doc, object)) {
            if (prop.name != "id")
                m_Doc.Fail(prop.node, "unknown NPC property \"" + prop.name + "\"");
            id = IntProperty(prop);
            found = true;
        }
        if (!found || id < 0)
            m_Doc.Fail(object, "NPC " + ObjectName(object) + " needs an \"id\" property of 0 or more");
        std::vector<s_Cell> cells = Cells(object);
        // A point or a tile object gives one cell; a rectangle drawn over two would leave the
        // place unclear.
        if (cells.size() != 1)
            m_Doc.Fail(object, "NPC " + ObjectName(object) + " must stand on one tile");
        m_NPCs.push_back({{"x", std::to_string(cells[0].x)}, {"y", std::to_string(cells[0].y)}, {"id", std::to_string(id)}});
    }

    // Builds a condition tile from up to three sources: a tile object's kind and attributes, a
    // "name" property that replaces only the tile's name, and further properties that override
    // single attributes. Each covered cell gets its own entry, and cells may be shared, as no
    // check for duplicates is made.
    void ReadCondition(xml_node<>* object)
    {
        std::string tile;
        t_Attributes attributes;
        if (const char* gid = Attr(object, "gid")) {
            int value = 0;
            if (!ParseInt(gid, &value))
                m_Doc.Fail(object, std::string("bad tile number \"") + gid + "\"");
            const s_TileKind& kind = Kind(object, value, object->name());
            tile = kind.name;
            attributes = kind.attributes;
        }
        for (const s_Property& prop : ReadProperties(m_Doc, object)) {
            if (prop.name == "name") {
                tile = prop.value;
                continue;
            }
            std::string value;
            // Setting a flag to false on the object takes away the one inherited from the tileset
            // tile.
            if (TileAttribute(m_Doc, prop, &value))
                SetAttribute(attributes, prop.name, value);
            else
                RemoveAttribute(attributes, prop.name);
        }
        // The name is still empty here if neither source gave one, and GoodName refuses that too.
        if (!GoodName(tile))
            m_Doc.Fail(object, "condition tile " + ObjectName(object) + " needs a tile (a tile object or a \"name\")");
        for (const s_Cell& cell : Cells(object)) {
            t_Attributes line = {{"name", tile}, {"posX", std::to_string(cell.x)}, {"posY", std::to_string(cell.y)}};
            line.insert(line.end(), attributes.begin(), attributes.end());
            m_Conditions.push_back(line);
        }
    }

    // Extra attributes for the grid tiles under a rectangle; "seed" counts up from its
    // value across the covered tiles, row by row.
    void ReadTileProps(xml_node<>* object)
    {
        std::vector<s_Property> props = ReadProperties(m_Doc, object);
        if (props.empty())
            m_Doc.Fail(object, ObjectName(object) + " in \"tileprops\" sets no property");
        std::vector<s_Cell> cells = Cells(object);
        for (const s_Property& prop : props) {
            if (ConditionOnly(prop.name))
                m_Doc.Fail(prop.node, "\"" + prop.name + "\" is read only on condition tiles");
            std::string value;
            bool on = TileAttribute(m_Doc, prop, &value);
            // Starts again for each property. A seed of 10 over a 2 x 2 rectangle gives 10 and 11
            // in the upper row, 12 and 13 in the lower.
            int step = 0;
            for (const s_Cell& cell : cells) {
                // Extras are kept apart from the grid because the object layer may stand before
                // the "tiles" layer in the map. A flag that is off is stored under its name with a
                // leading "-", which Write takes as an order to remove it.
                t_Attributes& target = m_Extra[cell.y * m_Width + cell.x];
                if (prop.name == "seed")
                    SetAttribute(target, "seed", std::to_string(IntProperty(prop) + step++));
                else if (on)
                    SetAttribute(target, prop.name, value);
                else
                    SetAttribute(target, "-" + prop.name, "");
            }
        }
    }

    // Sorts the map's own properties into attributes of MapInfo, fish and the minimap crop.
    // Unknown names are errors, so a misspelt property cannot go unnoticed.
    void ReadMapInfo(xml_node<>* map)
    {
        std::vector<s_Property> props = ReadProperties(m_Doc, map);
        static const std::set<std::string> ints = {"id", "RespawnX", "RespawnY", "LightRespawnX", "LightRespawnY",
                                                   "VolumeDay", "VolumeNight", "ColorR", "ColorG", "ColorB", "Shade"};
        static const std::set<std::string> texts = {"Type", "RespawnMap", "LightRespawnMap", "MusicDay", "MusicNight"};
        bool hasType = false, hasRespawn = false;
        for (const s_Property& prop : props) {
            if (ints.count(prop.name)) {
                int value = IntProperty(prop);
                // Only the id, the colours and the shade have ranges here; respawn positions and
                // volumes pass as any whole number.
                if ((prop.name == "id" && (value < 0 || value > 69)) ||
                    (prop.name.rfind("Color", 0) == 0 && (value < 0 || value > 255)) ||
                    (prop.name == "Shade" && (value < 0 || value > 100)))
                    m_Doc.Fail(prop.node, "\"" + prop.name + "\" is out of range");
                m_Info.emplace_back(prop.name, std::to_string(value));
            } else if (texts.count(prop.name)) {
                // The limit counts bytes, so a character that takes several in UTF-8 uses up more
                // of it.
                if (prop.value.empty() || prop.value.size() > kMaxText)
                    m_Doc.Fail(prop.node, "\"" + prop.name + "\" must be 1 to 99 characters");
                if (prop.name == "Type") {
                    hasType = true;
                    if (prop.value != "Outside" && prop.value != "OutsideNoMap" && prop.value != "Inside" &&
                        prop.value != "Cave")
                        m_Doc.Fail(prop.node, "\"Type\" must be Outside, OutsideNoMap, Inside or Cave, not \"" +
                                                  prop.value + "\"");
                }
                hasRespawn |= prop.name == "RespawnMap";
                m_Info.emplace_back(prop.name, prop.value);
            } else if (prop.name == "fish") {
                ReadFish(prop);
            } else if (prop.name == "MinimapCrop") {
                int l, r, b, t;
                // The extra %c finds anything after the last number: "1,2,3,4" converts four
                // items, "1,2,3,4x" five, and only four is accepted.
                char rest = 0;
                if (std::sscanf(prop.value.c_str(), "%d,%d,%d,%d%c", &l, &r, &b, &t, &rest) != 4)
                    m_Doc.Fail(prop.node, "\"MinimapCrop\" is written \"L,R,B,T\", four whole numbers");
                m_Crop = {{"L", std::to_string(l)}, {"R", std::to_string(r)}, {"B", std::to_string(b)},
                          {"T", std::to_string(t)}};
            } else if (prop.name == "MinimapIcon") {
                m_CropIcon = prop.value;
            } else {
                m_Doc.Fail(prop.node, "unknown map property \"" + prop.name + "\"");
            }
        }
        if (!hasType || !hasRespawn)
            m_Doc.Fail(map, "the map properties need \"Type\" and \"RespawnMap\"");
        // Checked after the loop since the two may come in either order. The icon is written as an
        // attribute of the crop element and would otherwise vanish silently.
        if (!m_CropIcon.empty() && m_Crop.empty())
            m_Doc.Fail(map, "\"MinimapIcon\" needs \"MinimapCrop\"");
    }

    // "fish": entries "id:chance:watertype" separated by blanks or commas.
    void ReadFish(const s_Property& prop)
    {
        std::string text = prop.value;
        // With commas turned into blanks, "12:30:-1,7:5:0" splits into two entries: fish 12 with
        // chance 30 and water -1, and fish 7 with chance 5 and water 0.
        std::replace(text.begin(), text.end(), ',', ' ');
        std::istringstream entries(text);
        std::string entry;
        while (entries >> entry) {
            int id, chance, water;
            char rest = 0;
            if (std::sscanf(entry.c_str(), "%d:%d:%d%c", &id, &chance, &water, &rest) != 3 || id < 0 || chance < 0 ||
                chance > 100 || water < -1)
                m_Doc.Fail(prop.node, "fish entry \"" + entry + "\" is not id:chance:watertype (chance 0-100, water -1 or more)");
            m_Fish.push_back({{"id", std::to_string(id)}, {"chance", std::to_string(chance)}, {"WaterType", std::to_string(water)}});
        }
    }

    // Prints what the readers gathered, and checks nothing more. Empty optional groups are left
    // out, while the tiles are written for each cell in row order, without positions, so their
    // order is what places them.
    std::string Write()
    {
        std::ostringstream out;
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n <MapInfo";
        WriteAttributes(out, m_Info);
        out << ">\n";
        // The fish come last: the game reads every sibling after the first fish as one.
        if (!m_Crop.empty()) {
            out << "  <MinimapCrop";
            WriteAttributes(out, m_Crop);
            if (!m_CropIcon.empty())
                out << " Icon=\"" << Escape(m_CropIcon) << '"';
            out << "/>\n";
        }
        for (const t_Attributes& fish : m_Fish) {
            out << "  <fish";
            WriteAttributes(out, fish);
            out << "/>\n";
        }
        out << " </MapInfo>\n <tiles sizeX=\"" << m_Width << "\" sizeY=\"" << m_Height << "\">\n";
        for (size_t i = 0; i < m_Grid.size(); ++i) {
            // A copy, so that the extras change only what is printed and not the grid.
            t_Attributes attributes = m_Grid[i].attributes;
            auto extra = m_Extra.find(static_cast<int>(i));
            if (extra != m_Extra.end())
                for (const auto& [name, value] : extra->second) {
                    // No attribute name in TileAttributeKinds begins with "-", so the mark cannot
                    // be mistaken for part of a name. Removal also reaches attributes that came
                    // from the tileset.
                    if (name[0] == '-')
                        RemoveAttribute(attributes, name.substr(1));
                    else
                        SetAttribute(attributes, name, value);
                }
            out << "  <tile name=\"" << Escape(m_Grid[i].name) << '"';
            WriteAttributes(out, attributes);
            out << "/>\n";
        }
        out << " </tiles>\n";
        if (!m_Layer2.empty()) {
            out << " <layer2>\n";
            for (const s_Top& top : m_Layer2)
                out << "  <tile name=\"" << Escape(top.name) << "\" posX=\"" << top.x << "\" posY=\"" << top.y << '"'
                    << (top.fulltop ? " fulltop=\"1\"" : "")
                    << (top.light.empty() ? "" : " Light=\"" + top.light + '"') << "/>\n";
            out << " </layer2>\n";
        }
        // Writes one group of ready-made attribute lists, or nothing at all for an empty one.
        auto list = [&](const char* group, const char* element, const std::vector<t_Attributes>& items) {
            if (items.empty())
                return;
            out << " <" << group << ">\n";
            for (const t_Attributes& item : items) {
                out << "  <" << element;
                WriteAttributes(out, item);
                out << "/>\n";
            }
            out << " </" << group << ">\n";
        };
        list("conditions", "tile", m_Conditions);
        list("transitions", "transition", m_Transitions);
        list("NPCs", "NPC", m_NPCs);
        out << "</root>\n";
        return out.str();
    }

    struct s_Top {
        std::string name;
        int x, y;
        bool fulltop;
        // Written without Escape, which is fine for a value TileAttribute has reduced to a whole
        // number.
        std::string light;  // the tile's "Light", or empty
    };

    // Property nodes and attribute texts used while reading point into this document.
    c_Document m_Doc;
    int m_Width = 0, m_Height = 0, m_FirstGid = 1;
    s_Tileset m_Tileset;
    std::vector<s_TileKind> m_Grid;
    std::vector<s_Top> m_Layer2;
    // Keyed by y * width + x, like m_TransitionCells; only cells covered by a "tileprops" object
    // have an entry.
    std::map<int, t_Attributes> m_Extra;
    std::vector<t_Attributes> m_Conditions, m_Transitions, m_NPCs, m_Fish;
    std::set<int> m_TransitionCells;
    t_Attributes m_Info, m_Crop;
    std::string m_CropIcon;
};

} // namespace

// Reads the tile names and attributes by tile id. Ids may have gaps, since the tiles are looked up
// by id and not by position. Errors name the tileset's file, not the map that refers to it.
s_Tileset ReadTileset(const std::string& path)
{
    c_Document doc(path, ReadFile(path));
    xml_node<>* root = doc.First("tileset");
    if (!root)
        doc.Fail(static_cast<const char*>(nullptr), "no <tileset> element");
    if (RequireInt(doc, root, "tilewidth") != kTileSize || RequireInt(doc, root, "tileheight") != kTileSize)
        doc.Fail(root, "tiles must be 32 x 32 pixels");
    s_Tileset tileset;
    tileset.file = path;
    // Elements other than tiles, such as the picture, are skipped without complaint.
    for (xml_node<>* tile = root->first_node("tile"); tile; tile = tile->next_sibling("tile")) {
        int id = RequireInt(doc, tile, "id");
        s_TileKind kind;
        for (const s_Property& prop : ReadProperties(doc, tile)) {
            if (prop.name == "name") {
                kind.name = prop.value;
                continue;
            }
            std::string value;
            // A flag that is off is simply not stored. Appending is enough, because ReadProperties
            // has already refused repeated names.
            if (TileAttribute(doc, prop, &value))
                kind.attributes.emplace_back(prop.name, value);
        }
        if (!GoodName(kind.name))
            doc.Fail(tile, "tile " + std::to_string(id) + " needs a \"name\" property (the game's tile name)");
        // emplace leaves the first entry in place and reports the clash, which would otherwise
        // hide one of the two tiles.
        if (!tileset.kinds.emplace(id, kind).second)
            doc.Fail(tile, "tile id " + std::to_string(id) + " is listed twice");
    }
    if (tileset.kinds.empty())
        doc.Fail(root, "the tileset defines no tiles");
    return tileset;
}

// The map's text is passed in; the path is used for messages and to find the tileset beside the
// map. Throws c_MapError at the first problem.
std::string ConvertMap(const std::string& path, const std::string& text)
{
    c_Converter converter(path, text);
    return converter.Run();
}

} // namespace tmx2map
