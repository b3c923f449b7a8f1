#pragma once
// The numbers of a layout element ("posx", "x", "width"...), read the same way by the
// interface and by the content check. A layout is drawn for a 1280 x 720 screen; a
// position far beyond any screen is a mistake, and scaled it would leave the range of
// the screen arithmetic.

#include <string>

#include "app/DataFile.h"

constexpr float kMaxLayoutCoordinate = 10000;

// The attribute read as the interface reads it (`whole`: atoi's reading, else strtod's;
// 0 when absent). Outside -kMaxLayoutCoordinate..kMaxLayoutCoordinate, or not a finite
// number, it reads as 0 and `problem` says why; else `problem` is left empty.
float LayoutNumber(const xml_node* element, const char* name, bool whole, std::string& problem);
