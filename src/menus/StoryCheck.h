#pragma once
// The data check of the story screens: every dialogue, tutorial and hint page laid out
// in English and French with the font and width of its screen's text, against the lines
// its box holds; "Next" chains that loop; tutorial highlights off the screen.

#include <ostream>

// Writes one line per fault (file, element, what is wrong); returns the fault count.
int RunStoryCheck(std::ostream& report);
