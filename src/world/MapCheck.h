#pragma once
// The content check of one map file, "scenes/maps/NAME.data": every problem the map
// would log while it is built, without building it. NPC and seed ids are checked
// against the gameplay scene's content when it is loaded.

#include <ostream>

// Writes one line per problem, each naming the file; returns the number of problems.
int CheckMapFile(const char* name, std::ostream& report);
