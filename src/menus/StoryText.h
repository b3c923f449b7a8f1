#pragma once
// What the dialogue and the tutorial share: the text typed out one character at a time,
// its pauses after a sentence, the line count that picks the box, and the box's name.

#include <string>

#include "engine/Device.h"

class c_InterfaceLabel;

namespace story {

// Seconds before the next character once `shown` is on screen: a sentence end (".", "!",
// "?" and the full-width or Devanagari stops) holds the reader 0.5 s, anything else 0.04 s.
float TypingDelay(const std::string& shown);
// The same for the first `shown` bytes of `text`.
float TypingDelay(const std::string& text, size_t shown);

// Where the UTF-8 character that starts at `at` ends (its lead byte and every
// continuation byte), never past the text's end.
size_t CharacterEnd(const std::string& text, size_t at);

// The lines a page takes in `label`: the label's own count, except for the languages laid
// out character by character, which count 20 (Japanese, Chinese), 25 (Korean) or 45 (Thai)
// characters a line. At least 1.
int LineCount(c_InterfaceLabel& label, const std::string& text, engine::Language language);

// The box picture for a line count: "menu_background_1" to "menu_background_6".
std::string BoxImage(int lines);

// The lines the box pictures hold; a page longer than this spills out of the largest one.
constexpr int kBoxLines = 6;

// The bitmap fonts' lines are 12 source pixels apart: the labels' usual -5 would run a
// page's lines into each other, so the story texts keep a small gap instead.
constexpr float kLineSpacing = 3;
void SpaceLines(c_InterfaceLabel* label);

// A page being typed out into a label.
class c_Typing {
 public:
  // Starts `text` from nothing.
  void Start(const std::string& text);
  enum e_Step { Waiting, Added, DueWhileDone };
  // Advances by dt. Added: one more character is shown (the label must show Shown()).
  // DueWhileDone: the delay ran out with the page already whole (the end-of-page
  // buttons' moment).
  e_Step Step(float dt);
  // The whole page at once.
  void Complete() { m_Length = m_Text.size(); }
  bool Done() const { return m_Length >= m_Text.size(); }

  const std::string& Text() const { return m_Text; }
  std::string Shown() const { return m_Text.substr(0, m_Length); }
  size_t Length() const { return m_Length; }

 private:
  std::string m_Text;
  size_t m_Length = 0;
  float m_Timer = 0;
};

}  // namespace story
