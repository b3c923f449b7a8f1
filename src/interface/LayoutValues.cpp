/*
 * Reads one numeric layout attribute and turns an out-of-range or non-finite value into 0 with a
 * message for the caller.
 */
#include "interface/LayoutValues.h"

#include <cmath>

float LayoutNumber(const xml_node* element, const char* name, bool whole, std::string& problem) {
  problem.clear();
  double value = 0;
  if (whole) {
    int number = 0;
    Attribute(element, name, &number);
    value = number;
  } else {
    Attribute(element, name, &value);
  }
  // The finite test catches NaN, which compares false with the limit; 10000 is kept, 10001 becomes
  // 0.
  if (!std::isfinite(value) || std::fabs(value) > kMaxLayoutCoordinate) {
    const char* text = Attribute(element, name);
    problem = std::string("\"") + name + "\" " + (text ? text : "") + " is outside -" +
              std::to_string(static_cast<int>(kMaxLayoutCoordinate)) + " to " +
              std::to_string(static_cast<int>(kMaxLayoutCoordinate)) + "; read as 0";
    return 0;
  }
  return static_cast<float>(value);
}
