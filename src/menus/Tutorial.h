#pragma once
// The tutorial screen "tutorial" (value: the first page's id): a chain of tutorial pages
// along their "Next" ids, each shown at once or typed out, optionally with a pulsing
// highlight over the part of the screen it talks about.

#include <set>

#include "menus/Menu.h"
#include "menus/StoryText.h"

class c_TutorialList;

class c_Tutorial : public c_Menu {
 public:
  explicit c_Tutorial(const char* name);
  static c_Tutorial* create(const char* name, int value, bool activate);

  bool init(int value, bool flag) override;
  void LoadPage(int page) override;
  void update(float dt) override;
  void SkipText() override;
  bool IsCompleted() override;
  // Enter: completes a typed page, then turns it (or closes the last one).
  void SelectItem() override;
  // Enter or the south button shows the page whole, then turns it, whatever has the focus.
  bool Navigate(c_Input::e_Nav nav) override;

  // The highlight's rectangle on a screen of `width` x `height`: the page's, pulled inside
  // the screen. False when nothing of it is on the screen.
  static bool ClampHighlight(int width, int height, int* x1, int* y1, int* x2, int* y2);

  int m_Tutorial = -1;
  float m_FlashStep = -0.02f;
  bool m_Completed = false;
  int m_Lines = 0;
  story::c_Typing m_Typing;

 private:
  void ShowEndOfPageButtons(const c_TutorialList& page);
  void Close();
  std::set<int> m_Shown;
  bool m_Closing = false;
  bool m_Slow = false;
};
