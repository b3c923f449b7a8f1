#pragma once
// The XML parser descends once per nested element: a file nested tens of thousands of
// levels deep would overflow the stack. Every XML file is measured before it is parsed.

#include <cstddef>
#include <string>

namespace engine {

// No data file or atlas needs more than a handful of levels.
constexpr int kMaxXmlDepth = 64;

// True when the text nests no element deeper than maxDepth. Otherwise false, with the
// 1-based line of the first element too deep in `line`. Comments, CDATA, processing
// instructions and the doctype are skipped as the parser skips them; quoted attribute
// values may hold '>' and '/'.
bool xmlDepthWithin(const char* text, size_t size, int maxDepth, int& line);

// "NAME:LINE: elements nested deeper than 64 levels" for the error messages.
std::string xmlDepthError(const std::string& name, int line, int maxDepth = kMaxXmlDepth);

}  // namespace engine
