// The tileset's picture for Tiled, cut from the packed tiles atlas.
#pragma once

#include "Tmx.h"

namespace tmx2map {

// Writes `out` (PNG): tile id i at cell i, 16 a row; every tile's frame must be in the atlas.
void WriteSheet(const s_Tileset& tileset, const std::string& plist, const std::string& png, const std::string& out);

// Writes `out` (PNG): the converted map drawn whole at 32 pixels a tile, second layer
// on top, NPCs as red marks and transitions framed in yellow; a quick look at a map.
void WritePreview(const std::string& mapData, const std::string& plist, const std::string& png, const std::string& out);

} // namespace tmx2map
