#include "content/ContentText.h"

#include <cstring>
#include <set>

#include "engine/Log.h"

s_TextSeams g_TextSeams;

bool CopyText(char* buffer, size_t size, const char* text, const char* file, const char* element, const char* field) {
  if (!buffer || size == 0) return false;
  if (!text) text = "";
  size_t length = std::strlen(text);
  if (length < size) {
    std::memcpy(buffer, text, length + 1);
    return true;
  }
  std::memcpy(buffer, text, size - 1);
  buffer[size - 1] = '\0';
  engine::logError("%s: %s: \"%s\" is %zu characters long, at most %zu fit; it was cut", file ? file : "?",
                   element ? element : "?", field ? field : "?", length, size - 1);
  return false;
}

std::string LocalizedText(const char* key) {
  if (!key) return std::string();
  if (!g_TextSeams.GetString) return std::string(key);
  const char* text = g_TextSeams.GetString(key);
  if (!text) {
    engine::logWarning("the text table has no entry \"%s\"", key);
    return std::string();
  }
  return std::string(text);
}

int EstimateLineCount(const std::string& text, const char*, int width, float) {
  // The label is scaled as a whole, so its line breaks do not depend on the scale.
  const int charWidth = 12;
  const int perLine = width / charWidth > 0 ? width / charWidth : 1;
  int lines = 1, column = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte is part of the previous character
    if (c == '\n') {
      ++lines;
      column = 0;
      continue;
    }
    if (column == perLine) {
      ++lines;
      column = 0;
    }
    ++column;
  }
  return lines;
}

namespace {

size_t CharacterLength(const std::string& text, size_t at) {
  unsigned char c = static_cast<unsigned char>(text[at]);
  size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (at + length > text.size()) length = text.size() - at;
  return length;
}

}  // namespace

// The label breaks lines wherever the width runs out, even inside a word. Laying the
// text out character by character, a word that spills over gets one extra space after
// the space before it, and the layout goes on from that word. Each space is widened at
// most once, so a word longer than a whole line cannot loop forever.
std::string PrepareDisplayText(const std::string& text, float scale) {
  if (g_TextSeams.IsCharacterLanguage && g_TextSeams.IsCharacterLanguage()) return text;
  auto measure = [scale](const std::string& t) {
    return g_TextSeams.LineCount ? g_TextSeams.LineCount(t, "font_extra_small", 500, scale)
                                 : EstimateLineCount(t, "font_extra_small", 500, scale);
  };
  std::string out;
  int lines = measure(out);
  std::set<size_t> widened;
  size_t lastSpaceText = std::string::npos, lastSpaceOut = std::string::npos;
  size_t i = 0;
  while (i < text.size()) {
    size_t length = CharacterLength(text, i);
    std::string candidate = out + text.substr(i, length);
    int count = measure(candidate);
    bool followsSpace = i == 0 || text[i - 1] == ' ';
    if (count > lines && !followsSpace && lastSpaceText != std::string::npos && !widened.count(lastSpaceText)) {
      widened.insert(lastSpaceText);
      out.resize(lastSpaceOut + 1);
      out += ' ';
      lines = measure(out);
      i = lastSpaceText + 1;
      continue;
    }
    out = std::move(candidate);
    lines = count;
    if (text[i] == ' ') {
      lastSpaceText = i;
      lastSpaceOut = out.size() - 1;
    }
    i += length;
  }
  return out;
}
