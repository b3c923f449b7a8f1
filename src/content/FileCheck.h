#pragma once
// The file part of the content check: every file the game reads besides the content
// lists, read with the game's own readers. The start and sounds of scenes/game.data,
// every atlas the loading screen loads with its texture, every font with its pages,
// and every layout file with the pictures and fonts it names.

#include <ostream>

// Writes one line per fault naming the file; returns the number of faults.
int RunFileCheck(std::ostream& report);
