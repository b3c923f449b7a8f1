#pragma once
// The map part of the content check: reads every map file in scenes/maps/ and checks
// what holds between maps and between the maps and the rest of the content. Every
// transition lands on a walkable tile of an existing map and has a way back; respawn
// points exist and are walkable (caves send the player out of the dark); the tiles the
// game names hold what it expects there; object and monster spawns lie on tiles they
// can use; NPCs stand where the content bible puts them. Each fault names the map
// file and the tile.

#include <ostream>
#include <string>

// Writes one line per fault; returns the number of faults. `mapDir` is the folder of
// map files below the resource root (the game's is "scenes/maps").
int RunMapCheck(std::ostream& report, const std::string& mapDir = "scenes/maps");
