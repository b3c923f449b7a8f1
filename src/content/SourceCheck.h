#pragma once
// The part of the content check that follows where things come from: a monster's loot
// that can never drop because a certain drop is listed before it, and a thing the story
// asks for whose every source ends (spawns that never come back, monsters that leave for
// good) before the player can be sure to have enough. Each fault names its file and
// element.

#include <ostream>
#include <string>

// Writes one line per fault; returns the number of faults. Reads the content lists and
// the fish of the map files in `mapDir` below the resource root.
int RunSourceCheck(std::ostream& report, const std::string& mapDir = "scenes/maps");
