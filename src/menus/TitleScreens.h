#pragma once
// The screens that frame the story: the title "mainmenu", the opening "intro", the
// chapter cards "chapter", the credits, the ending's slide show and the pop-up after it.

#include "engine/Device.h"
#include "menus/Menu.h"

// The title picture of a language: "title_french", ..., "title" for any other.
const char* TitlePicture(engine::Language language);
// The title picture of the language the texts are shown in.
const char* CurrentTitlePicture();

class c_MainMenu : public c_Menu {
 public:
  explicit c_MainMenu(const char* name) : c_Menu(name) {}
  static c_MainMenu* create(const char* name, int value, bool activate) {
    return Make<c_MainMenu>(name, value, activate);
  }
  bool init(int value, bool flag) override;
  void update(float dt) override;
  // Back on the title leaves the game, as its exit button does.
  void NavigateBack() override;

  // A character exists: the play button continues the game instead of making one.
  static bool HasCharacter();
  // The offer to play again in challenge mode: once story quest 281 is done, never in
  // challenge mode.
  static bool OffersChallenge();

 private:
  void PlacePlayButton();
  float m_ShownFor = 0;            // seconds the title has been up
  bool m_WorldPagesReady = false;  // no page of the world is left to decode
};

class c_Intro : public c_Menu {
 public:
  static constexpr float kLength = 9.0f;
  // Value of the opening that plays when the program starts: it ends on the title
  // instead of the first map.
  static constexpr int kProgramStart = 1;

  explicit c_Intro(const char* name) : c_Menu(name) {}
  static c_Intro* create(const char* name, int value, bool activate) { return Make<c_Intro>(name, value, activate); }
  bool init(int value, bool flag) override;
  void update(float dt) override;
  void SkipIntro() override;
  const char* BackButton() const override { return "skip"; }

  float m_Timer = kLength;  // seconds left
  bool m_ProgramStart = false;

 private:
  void Finish();
};

class c_Chapter : public c_Menu {
 public:
  static constexpr float kFadeIn = 1.5f, kHold = 3.0f, kEnd = 4.5f;

  explicit c_Chapter(const char* name) : c_Menu(name) {}
  static c_Chapter* create(const char* name, int value, bool activate) {
    return Make<c_Chapter>(name, value, activate);
  }
  bool init(int value, bool flag) override;
  void update(float dt) override;
  // Back ends the card at once, with what its end does.
  void NavigateBack() override;
  void Close();

  // What closing the card of `chapter` does to the quest flags, the creation limits and
  // the temporary NPC; a chapter outside 1 to 8 changes nothing.
  static void RunChapterActions(int chapter);
  // The card's opacity `seconds` after opening.
  static float CardOpacity(float seconds);

  float m_Timer = 0;
  int m_Chapter = 0;
  bool m_Closed = false;
};

class c_Credits : public c_Menu {
 public:
  static constexpr float kSpeed = 60.0f;  // layout pixels a second
  static constexpr float kEnd = -5000.0f;

  explicit c_Credits(const char* name) : c_Menu(name) {}
  static c_Credits* create(const char* name, int value, bool activate) {
    return Make<c_Credits>(name, value, activate);
  }
  bool init(int value, bool flag) override;
  void update(float dt) override;
  void MenuItemInfo(int index) override;
};

class c_FinalCutscene : public c_Menu {
 public:
  static constexpr int kSlides = 28;

  explicit c_FinalCutscene(const char* name) : c_Menu(name) {}
  static c_FinalCutscene* create(const char* name, int value, bool activate) {
    return Make<c_FinalCutscene>(name, value, activate);
  }
  bool init(int value, bool flag) override;
  void update(float dt) override;
  void SkipIntro() override;
  const char* BackButton() const override { return "skipcutscene2"; }

  // "final_screenshot_<slide>_boy" or "_girl".
  static std::string SlidePicture(int slide, int sexe);

  bool m_SkipRequested = false;
  bool m_PopUpShown = false;
  int m_Slide = 0;
  float m_Opacity = 0;
  float m_Timer = 0;
};

class c_ContinueGame : public c_Menu {
 public:
  explicit c_ContinueGame(const char* name) : c_Menu(name) {}
  static c_ContinueGame* create(const char* name, int value, bool activate) {
    return Make<c_ContinueGame>(name, value, activate);
  }
  bool init(int value, bool flag) override;
};
