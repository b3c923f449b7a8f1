/*
 * Measures and paces story text: line counts that pick a box picture, and the typing of a page
 * into a label. c_Typing keeps the whole text and a byte length; Step asks TypingDelay how long to
 * wait after what is shown and CharacterEnd how far to move, so a multi-byte character appears
 * whole.
 */
#include "menus/StoryText.h"

#include <cstdio>

#include "interface/InterfaceLabel.h"

namespace story {

namespace {

// The end >= length test must come first, as the unsigned subtraction would wrap for a short text.
bool EndsWith(const std::string& text, size_t end, const char* tail, size_t length) {
  return end >= length && text.compare(end - length, length, tail) == 0;
}

// Characters of a text, counting each UTF-8 sequence once.
int CharacterCount(const std::string& text) {
  int count = 0;
  for (size_t at = 0; at < text.size(); at = CharacterEnd(text, at)) ++count;
  return count;
}

}  // namespace

float TypingDelay(const std::string& shown) { return TypingDelay(shown, shown.size()); }

float TypingDelay(const std::string& text, size_t shown) {
  if (shown > text.size()) shown = text.size();
  if (shown == 0) return 0.04f;
  const char last = text[shown - 1];
  if (last == '!' || last == '.' || last == '?') return 0.5f;
  // U+FF01, U+3002, U+FF0E, U+FF1F and U+0964 in UTF-8.
  static const char* const kStops[] = {"\xEF\xBC\x81", "\xE3\x80\x82", "\xEF\xBC\x8E", "\xEF\xBC\x9F",
                                       "\xE0\xA5\xA4"};
  for (const char* stop : kStops) {
    if (EndsWith(text, shown, stop, 3)) return 0.5f;
  }
  return 0.04f;
}

size_t CharacterEnd(const std::string& text, size_t at) {
  if (at >= text.size()) return text.size();
  size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end;
}

int LineCount(c_InterfaceLabel& label, const std::string& text, engine::Language language) {
  int perLine = 0;
  if (language == engine::Language::Japanese || language == engine::Language::Chinese) perLine = 20;
  if (language == engine::Language::Korean) perLine = 25;
  if (language == engine::Language::Thai) perLine = 45;
  int lines;
  if (perLine > 0) {
    // Rounds up: 41 characters at 20 a line give (41 + 19) / 20 = 3.
    lines = (CharacterCount(text) + perLine - 1) / perLine;
  } else {
    label.setString(text);
    lines = label.getStringNumLines();
  }
  return lines < 1 ? 1 : lines;
}

std::string BoxImage(int lines) {
  if (lines < 1) lines = 1;
  if (lines > kBoxLines) lines = kBoxLines;
  char name[32];
  std::snprintf(name, sizeof name, "menu_background_%i", lines);
  return name;
}

void SpaceLines(c_InterfaceLabel* label) {
  if (label && !c_InterfaceLabel::UsePlatformFont) label->setLineSpacing(kLineSpacing);
}

void c_Typing::Start(const std::string& text) {
  m_Text = text;
  m_Length = 0;
  m_Timer = 0;
}

c_Typing::e_Step c_Typing::Step(float dt) {
  m_Timer += dt;
  // The delay follows what is on screen now, read in place: no copy per frame.
  const float delay = TypingDelay(m_Text, m_Length);
  if (m_Timer < delay) return Waiting;
  // The timer restarts from zero instead of keeping the excess, so a long frame adds one character
  // and not several. Once the page is whole, DueWhileDone comes again each time the last
  // character's delay runs out.
  m_Timer = 0;
  if (Done()) return DueWhileDone;
  m_Length = CharacterEnd(m_Text, m_Length);
  return Added;
}

}  // namespace story
