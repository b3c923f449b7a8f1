#pragma once
// Text helpers shared by the content loaders: fixed text buffers filled without ever
// writing past their end, and the localized-text seam the lead points at the real table.

#include <cstddef>
#include <string>

// Copies `text` (null reads as empty) into a buffer of `size` bytes, always
// NUL-terminated. A text that does not fit is cut and logged with where it came from
// (`file`, `element`, `field`); returns false then.
bool CopyText(char* buffer, size_t size, const char* text, const char* file, const char* element, const char* field);

template <size_t N>
bool CopyText(char (&buffer)[N], const char* text, const char* file, const char* element, const char* field) {
  return CopyText(buffer, N, text, file, element, field);
}

// Where the content reaches the localized-text table and the device's language, both
// connected at start-up (ConnectGameServices). Until then a key is its own text.
struct s_TextSeams {
  // The text stored under a key, or null when the table has none.
  const char* (*GetString)(const char* key) = nullptr;
  // True for languages whose texts are not laid out word by word (Japanese, Korean,
  // Chinese, Thai): their display text is the text as it is.
  bool (*IsCharacterLanguage)() = nullptr;
};
extern s_TextSeams g_TextSeams;

// The localized text of a key: the table's when wired (empty and logged when the table
// lacks the key), the key itself when no table is wired; empty for a null key.
std::string LocalizedText(const char* key);

// The display text of a dialogue or tutorial page: the text laid out for the dialogue's
// label (bitmap font "font_extra_small", 500 pixels wide, at `scale`), with spaces added
// before every word that would spill over the line's end, so that a page typed out
// letter by letter never makes a half-written word jump to the next line.
std::string PrepareDisplayText(const std::string& text, float scale);
