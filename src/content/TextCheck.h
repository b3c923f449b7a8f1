#pragma once
// The check of the text table in every language: each language element is one the
// game reads, holds every English key, keeps the English text's placeholders in order
// and type, and uses only letters the font that draws it has.

#include <ostream>
#include <string>
#include <vector>

// The printf conversions of a text, in order ("%s", "%d", "%.1f" become 's', 'd', 'f');
// "%%" is no placeholder. %i counts as %d: both print an int.
std::vector<char> TextPlaceholders(const std::string& text);

// Faults found, each reported as "file: element: what" on its own line.
int RunTextCheck(std::ostream& report);
