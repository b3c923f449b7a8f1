#pragma once
// "scenes/game.data": the new game's start (map, cell, clock) and the sounds the game
// preloads. One reader for the game's start-up check and the content check, so that a
// start the check rejects is never played.

#include <string>
#include <vector>

#include "app/DataFile.h"

struct s_GameStart {
  std::string Map;
  int X = 0, Y = 0;
  int StartingTime = 0;  // seconds since midnight
};

// The largest map side (c_Map::kMaxSide): a start cell beyond it lies on no map.
constexpr int kMaxStartMapSide = 90;
// The clock starts within one day.
constexpr int kMaxStartingTime = 24 * 3600 - 1;

// Reads the start from the file's root. Each fault is one line "scenes/game.data:
// element: what is wrong"; true when there is none. The start cell must lie inside
// the start map's grid (the map file is read for its size).
bool ReadGameStart(const xml_node* root, s_GameStart& start, std::vector<std::string>& faults);

// Each sound of the file's "resources" block: a name and a path to a readable,
// non-empty regular file. Faults as above; true when there is none.
bool CheckGameSounds(const xml_node* root, std::vector<std::string>& faults);

// What the game cannot start without: the data folder itself, the start in
// scenes/game.data, and every content file the start-up reads, each there and
// well-formed. One line per fault naming the file; true when the game can start.
bool CheckStartupData(std::vector<std::string>& faults);
