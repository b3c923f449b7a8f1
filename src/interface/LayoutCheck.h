#pragma once
// The content check of a layout file ("scenes/interface.data"): what the interface
// would report while it builds the layout, without building it, plus pictures and
// fonts that do not exist.

#include <ostream>
#include <set>
#include <string>

// One line per fault, each naming the file and the element; returns the number of
// faults. `frames` holds every atlas frame name ("heart.png"); when empty, pictures are
// not looked up.
int CheckLayoutFile(const char* path, const std::set<std::string>& frames, std::ostream& report);
