#include "engine/XmlDepth.h"

#include <cstring>

namespace engine {
namespace {

// The first occurrence of `what` at or after p, or `end`.
const char* find(const char* p, const char* end, const char* what) {
  const size_t n = std::strlen(what);
  for (; p + n <= end; ++p) {
    if (std::memcmp(p, what, n) == 0) return p;
  }
  return end;
}

}  // namespace

bool xmlDepthWithin(const char* text, size_t size, int maxDepth, int& line) {
  line = 0;
  if (!text) return true;
  // The parser stops at the first NUL, and so does the measure.
  const char* end = static_cast<const char*>(std::memchr(text, '\0', size));
  if (!end) end = text + size;
  int depth = 0, lineNumber = 1;
  auto lines = [&](const char* from, const char* to) {
    for (const char* q = from; q < to; ++q) lineNumber += *q == '\n';
  };
  const char* p = text;
  while (p < end) {
    const char* open = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
    if (!open) break;
    lines(p, open);
    p = open + 1;
    if (p >= end) break;
    const char* skipTo = nullptr;
    const char* skipWhat = nullptr;
    if (*p == '/') {
      if (depth > 0) --depth;
      skipWhat = ">";
    } else if (*p == '?') {
      skipWhat = "?>";
    } else if (end - p >= 3 && std::memcmp(p, "!--", 3) == 0) {
      skipWhat = "-->";
    } else if (end - p >= 8 && std::memcmp(p, "![CDATA[", 8) == 0) {
      skipWhat = "]]>";
    } else if (*p == '!') {
      // The doctype may hold bracketed declarations of its own.
      int brackets = 0;
      const char* q = p;
      for (; q < end; ++q) {
        if (*q == '[') ++brackets;
        if (*q == ']') --brackets;
        if (*q == '>' && brackets <= 0) break;
      }
      skipTo = q;
    } else {
      // An element: its tag runs to the first '>' outside quoted values. A quote opens a
      // value only after '=' (the parser reads a quote in a name as part of the name).
      char quote = 0;
      bool afterEquals = false;
      const char* q = p;
      for (; q < end; ++q) {
        if (quote) {
          if (*q == quote) quote = 0;
        } else if ((*q == '"' || *q == '\'') && afterEquals) {
          quote = *q;
          afterEquals = false;
        } else if (*q == '>') {
          break;
        } else if (*q == '=') {
          afterEquals = true;
        } else if (*q != ' ' && *q != '\t' && *q != '\n' && *q != '\r') {
          afterEquals = false;
        }
      }
      const bool selfClosing = q < end && q > p && q[-1] == '/';
      if (!selfClosing && ++depth > maxDepth) {
        line = lineNumber;
        return false;
      }
      skipTo = q;
    }
    if (skipWhat) skipTo = find(p, end, skipWhat);
    lines(p, skipTo);
    p = skipTo;
  }
  return true;
}

std::string xmlDepthError(const std::string& name, int line, int maxDepth) {
  return name + ":" + std::to_string(line) + ": elements nested deeper than " + std::to_string(maxDepth) + " levels";
}

}  // namespace engine
