#pragma once
// Text helpers shared by the content loaders: fixed text buffers filled without ever
// writing past their end, and the localized-text seam the lead points at the real table.

#include <cstddef>
#include <functional>
#include <string>

// Copies `text` (null reads as empty) into a buffer of `size` bytes, always
// NUL-terminated. A text that does not fit is cut and logged with where it came from
// (`file`, `element`, `field`); returns false then.
bool CopyText(char* buffer, size_t size, const char* text, const char* file, const char* element, const char* field);

template <size_t N>
bool CopyText(char (&buffer)[N], const char* text, const char* file, const char* element, const char* field) {
  return CopyText(buffer, N, text, file, element, field);
}

// Where the content reaches the localized-text table and the label measuring of the
// engine. Until they are wired, a key is its own text and lines are measured with a
// plain fixed-width estimate.
struct s_TextSeams {
  // The text stored under a key, or null when the table has none.
  const char* (*GetString)(const char* key) = nullptr;
  // True for languages whose texts are not laid out word by word (Japanese, Korean,
  // Chinese, Thai): their display text is the text as it is.
  bool (*IsCharacterLanguage)() = nullptr;
  // Line count of `text` in a label `width` pixels wide, bitmap font `font`, at `scale`.
  std::function<int(const std::string& text, const char* font, int width, float scale)> LineCount;
};
extern s_TextSeams g_TextSeams;

// The localized text of a key: the table's when wired (empty and logged when the table
// lacks the key), the key itself when no table is wired; empty for a null key.
std::string LocalizedText(const char* key);

// The default line measuring: characters 12 px wide, broken at the label's width, with
// '\n' starting a new line. At least one line.
int EstimateLineCount(const std::string& text, const char* font, int width, float scale);

// The display text of a dialogue or tutorial page (see DisplayText.cpp for the layout).
std::string PrepareDisplayText(const std::string& text, float scale);
