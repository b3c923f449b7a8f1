#include "content/ContentText.h"

#include <cstring>

#include "engine/Log.h"
#include "interface/InterfaceLabel.h"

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

namespace {

size_t CharacterLength(const std::string& text, size_t at) {
  unsigned char c = static_cast<unsigned char>(text[at]);
  size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (at + length > text.size()) length = text.size() - at;
  return length;
}

// The dialogue's own label, measuring one layout at a time.
class c_DisplayTextLabel {
 public:
  explicit c_DisplayTextLabel(float scale) : m_Label(new c_InterfaceLabel("displaytext", false)) {
    m_Label->SetFont("font_extra_small");
    m_Label->setWidth(500);
    m_Label->setScale(scale);
  }
  ~c_DisplayTextLabel() { m_Label->release(); }
  c_DisplayTextLabel(const c_DisplayTextLabel&) = delete;
  c_DisplayTextLabel& operator=(const c_DisplayTextLabel&) = delete;
  int Lines(const std::string& text) {
    m_Label->setString(text);
    return m_Label->getStringNumLines();
  }

 private:
  c_InterfaceLabel* m_Label;
};

// A space widened this many times without the word moving on says the label never
// breaks there (a font without a space glyph): the layout gives up on that gap.
constexpr int kMaxSpacesPerGap = 500;

}  // namespace

// The text is laid out one character at a time. When a character inside a word makes
// the line count grow, the word is spilling over the line's end: one more space goes
// after the space before the word and the word is laid out again, until its first
// letter is the one that starts the new line. A word that starts its line and is still
// too long for it cannot be helped by spaces and is left to break.
std::string PrepareDisplayText(const std::string& text, float scale) {
  if (g_TextSeams.IsCharacterLanguage && g_TextSeams.IsCharacterLanguage()) return text;
  c_DisplayTextLabel label(scale);
  const size_t none = std::string::npos;
  std::string out;
  int lines = label.Lines(out);
  size_t lastSpaceText = none, lastSpaceOut = none;
  int spacesAdded = 0;
  bool wordStartsLine = true;
  size_t i = 0;
  while (i < text.size()) {
    const size_t length = CharacterLength(text, i);
    const char c = text[i];
    std::string candidate = out + text.substr(i, length);
    const int count = label.Lines(candidate);
    const bool wordStart = i == 0 || text[i - 1] == ' ' || text[i - 1] == '\n';
    const bool inWord = c != ' ' && c != '\n';
    if (count > lines && inWord && !wordStart && lastSpaceText != none && !wordStartsLine &&
        spacesAdded < kMaxSpacesPerGap) {
      out.resize(lastSpaceOut + 1);
      out += ' ';
      lastSpaceOut = out.size() - 1;
      ++spacesAdded;
      lines = label.Lines(out);
      i = lastSpaceText + 1;
      continue;
    }
    if (inWord && wordStart && count > lines) wordStartsLine = true;
    out = std::move(candidate);
    lines = count;
    if (c == ' ') {
      lastSpaceText = i;
      lastSpaceOut = out.size() - 1;
      spacesAdded = 0;
      wordStartsLine = false;
    } else if (c == '\n') {
      lastSpaceText = lastSpaceOut = none;
      wordStartsLine = true;
    }
    i += length;
  }
  return out;
}
