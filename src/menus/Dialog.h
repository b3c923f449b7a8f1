#pragma once
// The dialogue screen "dialog" (value: the first page, a quest id): the lines of a
// non-player character or of the player typed out one character at a time, page after
// page along the quests' "Next" chain. A page's rewards come when its last character is
// shown; when the screen closes, its last page decides what the story does next.

#include <set>

#include "menus/Menu.h"
#include "menus/StoryText.h"

class c_Quest;
class c_Sprite;

class c_Dialog : public c_Menu {
 public:
  explicit c_Dialog(const char* name);
  ~c_Dialog() override;
  // Leaving the scene stack closes the dialogue: the closing actions of its last page
  // run then, once. (The stack torn down with the program closes nothing.)
  void setParent(engine::Node* parent) override;

  static c_Dialog* create(const char* name, int value, bool activate);

  bool init(int value, bool flag) override;
  void LoadPage(int page) override;
  void update(float dt) override;
  void SkipText() override;
  bool IsCompleted() override;
  // Enter on the keyboard or the controller: completes the typing, then turns the page.
  void SelectItem() override;
  // Enter or the south button shows the page whole, then turns it, whatever has the focus.
  bool Navigate(c_Input::e_Nav nav) override;

  // The reward of object kind `index` blinks in the middle of the screen and flies to
  // its place on the HUD.
  void ShowReward(int index);

  // Where a reward of kind `kind` flies to, screen pixels top-down.
  static void RewardTarget(int kind, float* x, float* y);
  // The story action of a dialogue that ended on `last`; true when that id has one.
  static bool RunClosingAction(int last);

  int m_Quest = -1;
  float m_RewardTimer = 0;
  int m_RewardKind = -1;
  bool m_Completed = false;
  c_Sprite* m_RewardSprite = nullptr;  // one reference of ours
  story::c_Typing m_Typing;
  int m_Lines = 0;

 private:
  void Close();
  void ShowEndOfPageButtons();
  void CompletePage();
  void UpdateReward(float dt);
  // The page must be shown at all: it is defined and, reached by "Next", not met before
  // on this screen. Otherwise the screen closes (logged) and the result is null.
  c_Quest* PageOrClose(int id, const char* why, bool followed);

  std::set<int> m_Shown;  // the pages this screen went through: a "Next" back to one loops
  int m_LastShown = -1;   // the last page actually shown, for the closing actions
  bool m_Closing = false;
  bool m_Closed = false;
};
