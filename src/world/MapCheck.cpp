/*
 * Walks the XML of one map file and writes a line for each value that breaks a rule. CheckMapFile
 * opens the file, hands its MapInfo to CheckMapInfo, then goes through the tiles, conditions,
 * transitions, second layer and NPCs. One c_Report is passed along the whole way, so its count is
 * the result. The tiles come before the placed things because their size gives the grid that later
 * positions are tested against. A bad name or an unreadable root ends the check early; after that,
 * a problem never stops the remaining checks.
 */
#include "world/MapCheck.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "app/DataFile.h"
#include "game/Game.h"
#include "save/UserData.h"
#include "world/Map.h"

namespace {

bool Has(const xml_node* node, const char* name) { return Attribute(node, name) != nullptr; }

// The value starts at 0 and is returned as such unless Attribute writes to it, so callers that
// must tell an absent attribute from a real 0 ask Has first.
int IntOf(const xml_node* node, const char* name) {
  int value = 0;
  Attribute(node, name, &value);
  return value;
}

// Gathers the findings for one file. It keeps a reference to the stream, which must outlive it,
// but its own copy of the path.
class c_Report {
 public:
  c_Report(const std::string& file, std::ostream& out) : m_File(file), m_Out(out) {}
  // Takes any mix of streamable parts and writes them in order as one line; each call adds exactly
  // one to Count.
  template <typename... Parts>
  void Problem(const Parts&... parts) {
    m_Out << m_File << ": ";
    (m_Out << ... << parts);
    m_Out << '\n';
    ++Count;
  }
  int Count = 0;

 private:
  std::string m_File;
  std::ostream& m_Out;
};

void CheckMapInfo(const xml_node* info, c_Report& report) {
  // A file without MapInfo passes without a line.
  if (!info) return;
  if (!Has(info, "RespawnMap")) report.Problem("MapInfo has no RespawnMap");
  const char* type = Attribute(info, "Type");
  if (!type) {
    report.Problem("MapInfo has no Type");
  } else if (std::strcmp(type, "Outside") != 0 && std::strcmp(type, "Cave") != 0 && std::strcmp(type, "Inside") != 0 &&
             std::strcmp(type, "OutsideNoMap") != 0) {
    report.Problem("MapInfo: unknown Type \"", type, "\"");
  }
  if (Has(info, "id")) {
    const int id = IntOf(info, "id");
    if (id < 0 || id >= c_UserData::kMaps) report.Problem("MapInfo: id ", id, " is outside 0 to ", c_UserData::kMaps - 1);
  }
  // Respawn points may lie on another map whose size is not known here, so they are held only to
  // the largest side: 0 to 89.
  for (const char* key : {"RespawnX", "RespawnY", "LightRespawnX", "LightRespawnY"}) {
    const int value = IntOf(info, key);
    if (value < 0 || value >= c_Map::kMaxSide) {
      report.Problem("MapInfo: ", key, " ", value, " is outside 0 to ", c_Map::kMaxSide - 1);
    }
  }
  if (const int shade = IntOf(info, "Shade"); shade < 0 || shade > 100) {
    report.Problem("MapInfo: Shade ", shade, " is outside 0 to 100");
  }
  for (const char* key : {"ColorR", "ColorG", "ColorB"}) {
    const int value = IntOf(info, key);
    if (value < 0 || value > 255) report.Problem("MapInfo: ", key, " ", value, " is outside 0 to 255");
  }
}

}  // namespace

int CheckMapFile(const char* name, std::ostream& out) {
  const std::string path = std::string("scenes/maps/") + (name ? name : "") + ".data";
  c_Report report(path, out);
  // The name is tested before the file is opened, so a rejected name is never used to read
  // anything.
  if (!name || !c_UserData::IsPlainMapName(name)) {
    report.Problem("not a plain map name");
    return report.Count;
  }
  c_DataFile file(path.c_str());
  const xml_node* root = file.Root();
  if (!root) {
    report.Problem(file.ParseFailed()  ? "not well-formed: " + file.Error()
                   : file.ReadFailed() ? "cannot be read: " + file.Error()
                                       : std::string("missing, or no \"root\""));
    return report.Count;
  }
  CheckMapInfo(root->first_node("MapInfo"), report);

  // Without a tiles element both sizes stay 0, the grid is empty, and every placed thing below is
  // reported as outside it.
  int width = 0, height = 0;
  const xml_node* tiles = root->first_node("tiles");
  if (!tiles) {
    report.Problem("no \"tiles\" element");
  } else {
    width = IntOf(tiles, "sizeX");
    height = IntOf(tiles, "sizeY");
    if (width <= 0 || height <= 0) report.Problem("tiles: size ", width, " x ", height);
    if (width > c_Map::kMaxSide || height > c_Map::kMaxSide) {
      report.Problem("tiles: size ", width, " x ", height, " is beyond ", c_Map::kMaxSide, " x ", c_Map::kMaxSide);
    }
    // Widened to 64 bits before multiplying, so huge sizes in a broken file cannot overflow an
    // int.
    const int64_t expected = width > 0 && height > 0 ? static_cast<int64_t>(width) * height : 0;
    int64_t index = 0;
    for (const xml_node* node = tiles->first_node(); node; node = node->next_sibling(), ++index) {
      // Skipping still advances index, which counts all elements. The width test also keeps the
      // divisions below from dividing by zero. With width 20, index 45 is tile (5, 2).
      if (!Has(node, "seed") || !g_Game || width <= 0) continue;
      const int id = IntOf(node, "seed");
      if (!g_Game->FindSeed(id)) {
        report.Problem("tile (", index % width, ", ", index / width, "): seed ", id, " does not exist");
      }
    }
    if (index != expected) {
      report.Problem("tiles: ", index, " tile elements for a ", width, " x ", height, " map (", expected, " needed)");
    }
  }
  // What the map builds is at most the size the discovery table holds.
  const int builtWidth = width < c_Map::kMaxSide ? width : c_Map::kMaxSide;
  // For a file claiming 120 x 50 the grid is 90 x 50, so a thing at x = 95 is reported although
  // the file's own size covers it.
  const int builtHeight = height < c_Map::kMaxSide ? height : c_Map::kMaxSide;
  auto inGrid = [&](int x, int y) { return x >= 0 && y >= 0 && x < builtWidth && y < builtHeight; };

  if (const xml_node* conditions = root->first_node("conditions")) {
    for (const xml_node* node = conditions->first_node(); node; node = node->next_sibling()) {
      const int x = IntOf(node, "posX"), y = IntOf(node, "posY");
      if (!inGrid(x, y)) report.Problem("condition tile at (", x, ", ", y, ") is outside the grid");
    }
  }
  if (const xml_node* transitions = root->first_node("transitions")) {
    for (const xml_node* node = transitions->first_node("transition"); node; node = node->next_sibling()) {
      const int x = IntOf(node, "x"), y = IntOf(node, "y");
      if (!inGrid(x, y)) report.Problem("transition at (", x, ", ", y, ") is outside the grid");
      const int toX = IntOf(node, "leadToX"), toY = IntOf(node, "leadToY");
      // The target map is not opened, so its real size is unknown and only the general limit
      // applies.
      if (toX < 0 || toY < 0 || toX >= c_Map::kMaxSide || toY >= c_Map::kMaxSide) {
        report.Problem("transition at (", x, ", ", y, ") leads to (", toX, ", ", toY, "), outside any map");
      }
      const char* target = Attribute(node, "name");
      if (!target || !c_UserData::IsPlainMapName(target)) {
        report.Problem("transition at (", x, ", ", y, ") leads to \"", target ? target : "", "\", not a map name");
      }
    }
  }
  if (const xml_node* layer = root->first_node("layer2")) {
    for (const xml_node* node = layer->first_node(); node; node = node->next_sibling()) {
      const int x = IntOf(node, "posX"), y = IntOf(node, "posY");
      if (!inGrid(x, y)) report.Problem("second-layer tile at (", x, ", ", y, ") is outside the grid");
    }
  }
  if (const xml_node* npcs = root->first_node("NPCs")) {
    for (const xml_node* node = npcs->first_node("NPC"); node; node = node->next_sibling()) {
      const int x = IntOf(node, "x"), y = IntOf(node, "y"), id = IntOf(node, "id");
      if (!inGrid(x, y)) report.Problem("NPC ", id, " at (", x, ", ", y, ") is outside the grid");
      // Separate from the position test, so one NPC can give two lines; without a loaded game its
      // id goes unchecked.
      if (g_Game && !g_Game->GetNPC(id)) report.Problem("NPC ", id, " at (", x, ", ", y, ") does not exist");
    }
  }
  return report.Count;
}
