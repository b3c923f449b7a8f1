#pragma once
// The check of what the layout files ask the touch actions: every button's action must
// exist and get the parameters it takes, a menu opened by name must be a scene name, and
// the links file must hold only addresses the game will open.

#include <ostream>

// Checks every layout "scenes/*.data" below the resource root and the links file;
// writes one line per fault and returns the number of faults.
int RunTouchActionCheck(std::ostream& report);
