#include "engine/TextField.h"

#include <SDL.h>

#include "engine/Label.h"

namespace engine {
namespace {

TextField* g_attachedField = nullptr;

// The placeholder is shown dimmed so that it does not read as typed text.
constexpr uint8_t kPlaceholderOpacity = 128;

// Decodes one UTF-8 character at text[i]; returns its length in bytes, or 0 when the
// bytes there are not a valid character (a stray continuation, an overlong or
// truncated sequence, a surrogate).
size_t decodeUtf8(const std::string& text, size_t i, char32_t& out) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b0 = byte(i);
  size_t length = 0;
  char32_t value = 0;
  if (b0 < 0x80) {
    out = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    value = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    value = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    value = b0 & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  static const char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  out = value;
  return length;
}

void appendUtf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Lower case for the letters a name is typed with: ASCII and the accented capitals of
// Latin-1 (the multiplication sign sits among them and is kept).
char32_t toLower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  return c;
}

int countCharacters(const std::string& text) {
  int count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

TextField* TextField::create(const std::string& placeholder, const std::string& fontPath, float width) {
  auto* field = new TextField();
  field->m_placeholder = placeholder;
  field->m_fontPath = fontPath;
  field->m_width = width;
  if (!field->init()) {
    delete field;
    return nullptr;
  }
  field->autorelease();
  return field;
}

TextField::~TextField() {
  if (g_attachedField == this) detachWithIME();
}

bool TextField::init() {
  if (!Node::init()) return false;
  m_label = Label::createWithBMFont(m_fontPath, "", TextHAlignment::LEFT, 0);
  if (!m_label) return false;
  m_label->setAnchorPoint(Vec2(0, 0));
  addChild(m_label);
  refreshLabel();
  return true;
}

void TextField::refreshLabel() {
  if (!m_label) return;
  bool empty = m_text.empty();
  m_label->setString(empty ? m_placeholder : m_text);
  m_label->setOpacity(empty ? kPlaceholderOpacity : 255);
  Size size = m_label->getContentSize();
  setContentSize(Size(m_width > 0 ? m_width : size.width, size.height));
}

void TextField::setPlaceholder(const std::string& text) {
  m_placeholder = text;
  refreshLabel();
}

void TextField::setText(const std::string& text) {
  m_text.clear();
  insertText(text);
  refreshLabel();
}

int TextField::getCharacterCount() const { return countCharacters(m_text); }

TextField* TextField::getAttached() { return g_attachedField; }

void TextField::attachWithIME() {
  if (g_attachedField && g_attachedField != this) g_attachedField->detachWithIME();
  g_attachedField = this;
  m_attached = true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void TextField::detachWithIME() {
  if (g_attachedField == this) {
    g_attachedField = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  }
  m_attached = false;
}

void TextField::insertText(const std::string& utf8) {
  int count = countCharacters(m_text);
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    size_t length = decodeUtf8(utf8, i, c);
    if (length == 0) {  // not UTF-8: skip the byte
      ++i;
      continue;
    }
    i += length;
    // One line only: control characters (newlines, tabs...) are not text.
    if (c < 0x20 || c == 0x7F) continue;
    if (count >= m_maxLength) break;
    appendUtf8(m_text, m_lowerCase ? toLower(c) : c);
    ++count;
  }
  refreshLabel();
}

void TextField::deleteBackward() {
  if (m_text.empty()) return;
  size_t end = m_text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80) --end;
  m_text.erase(end);
  refreshLabel();
}

void TextField::confirm() {
  detachWithIME();
  if (onConfirm) {
    // A copy: the callback may well remove this field.
    std::string text = m_text;
    auto callback = onConfirm;
    callback(text);
  }
}

}  // namespace engine
