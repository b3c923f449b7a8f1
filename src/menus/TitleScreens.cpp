/*
 * Carries the player through the menus around the story, with g_SceneManager stacking the screens.
 * Nodes are looked up by name at each use and a missing one is skipped, so a layout may leave some
 * out. The opening counts down and then gives way to the title or to the first map. Closing a
 * chapter card rewrites quest flags in g_UserData, and the eighth card opens the credits. Credits
 * left on map "empty2" and the end of the slide show both lead to "popupcontinuegame". A screen
 * that replaces itself pops first and pushes second, so that the pop takes the old screen and not
 * the new one.
 */
#include "menus/TitleScreens.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Input.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "content/ObjectList.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "game/Game.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

constexpr int kChallengeQuest = 281;  // the story's last quest: after it the challenge is offered
constexpr float kWarmAfter = 1.0f;    // seconds of the title before the world's pages are decoded

// Turns layout pixels into screen pixels: an offset of 15 at a scaling of 2 moves a node by 30.
float S() { return static_cast<float>(g_GlobalScaling); }
float Width() { return static_cast<float>(GetVisibleWidth()); }
float Height() { return static_cast<float>(GetVisibleHeight()); }

// Looks the name up both as a button and as a label, so callers need not know which kind it is. A
// name found as neither changes nothing.
void Show(c_Interface* layer, const char* name, bool visible) {
  if (c_InterfaceTouch* button = layer->FindButton(name)) button->setVisible(visible);
  if (c_InterfaceLabel* label = layer->FindLabel(name)) label->setVisible(visible);
}

}  // namespace

const char* TitlePicture(engine::Language language) {
  using L = engine::Language;
  switch (language) {
    case L::French: return "title_french";
    case L::Spanish: return "title_spanish";
    case L::Portuguese: return "title_portuguese";
    case L::German: return "title_german";
    case L::Russian: return "title_russian";
    case L::Turkish: return "title_turkish";
    case L::Italian: return "title_italian";
    case L::Japanese: return "title_japanese";
    case L::Korean: return "title_korean";
    case L::Polish: return "title_polish";
    case L::Chinese: return "title_chinese";
    case L::Thai: return "title_thai";
    case L::Indonesian: return "title_indonesian";
    default: return "title";
  }
}

const char* CurrentTitlePicture() { return TitlePicture(engine::Device::getCurrentLanguage()); }

// ---- The title ----

bool c_MainMenu::HasCharacter() { return g_UserData && g_UserData->Sexe != 0; }

// Without loaded user data nothing is offered. The title asks this once, in init, so a change made
// while it is up does not bring the offer back.
bool c_MainMenu::OffersChallenge() {
  return g_UserData && g_UserData->CompletedQuest[kChallengeQuest] != 0 && g_UserData->ChallengeMode == 0;
}

bool c_MainMenu::init(int value, bool flag) {
  c_Menu::init(value, flag);
  const float s = S();
  if (c_InterfaceLabel* version = FindLabel("game_version")) {
    char text[256];
    // Without a game object the version reads "1". snprintf cuts a text longer than 255 characters
    // instead of overrunning the buffer.
    std::snprintf(text, sizeof text, "%s: %s", MenuText("code_6"), g_Game ? g_Game->m_Version : "1");
    version->setString(text);
  }
  if (c_InterfaceTouch* like = FindButton("menufacebooklikeMainMenu")) like->setScale(1.5f * s);
  if (c_InterfaceTouch* background = FindButton("background")) background->setScale(2 * s);
  PlacePlayButton();
  if (c_InterfaceTouch* title = FindButton("Title")) {
    // The height is compared unscaled: a screen of 529 pixels or less gets the smaller title, one
    // of 530 keeps the layout's own scale.
    if (GetVisibleHeight() <= 529) title->setScale(0.7f * s);
    title->SetImage(CurrentTitlePicture(), false);
  }
  // The two nodes are hidden here but never shown, so the layout has to hold them visible for the
  // offer to appear.
  if (!OffersChallenge()) {
    Show(this, "ChallengeBackground", false);
    Show(this, "ChallengeText", false);
  }
  Show(this, "exit", false);
  return true;
}

void c_MainMenu::NavigateBack() {
  // The exit button is hidden where the platform has its own way out; Back is that way.
  if (!PressButton(FindButton("exit"))) c_TouchActions::EndGame();
}

// Runs in init and again in each update, so the button follows a character that appears or goes
// while the title is up. Exactly one of the two backgrounds is left visible. With a character the
// label sits 15 layout pixels off the middle, as "menu_progress" is shown along with it.
void c_MainMenu::PlacePlayButton() {
  const float s = S();
  c_InterfaceLabel* play = FindLabel("menu_play");
  c_InterfaceLabel* progress = FindLabel("menu_progress");
  if (HasCharacter()) {
    Show(this, "play_background", false);
    Show(this, "continue_background", true);
    if (play) {
      play->setString(MenuText("Play"));
      play->setPositionY(Height() / 2 - 15 * s);
    }
    if (progress) progress->setVisible(true);
  } else {
    Show(this, "continue_background", false);
    Show(this, "play_background", true);
    if (play) play->setPositionY(Height() / 2);
    if (progress) progress->setVisible(false);
  }
}

void c_MainMenu::update(float dt) {
  // The base update waits for the menu to be active; the play button and the like button below are
  // refreshed even when it is not.
  if (m_Active) c_Menu::update(dt);
  PlacePlayButton();
  // Once the title has stood a second, the world's atlas pages are decoded, one a frame,
  // so that the first frame of the world does not stop to decode them.
  if (m_Active && !m_WorldPagesReady) {
    // The frame that brings the count to one second still only counts; decoding starts on the next
    // one. DecodeNextWorldPage returning false ends it for good, since m_WorldPagesReady then
    // keeps this block from running.
    if (m_ShownFor < kWarmAfter) m_ShownFor += dt;
    else m_WorldPagesReady = !DecodeNextWorldPage();
  }
  if (g_UserData && g_UserData->LikedFacebook) {
    c_InterfaceTouch* like = FindButton("menufacebooklikeMainMenu");
    // The picture is set once and not on each frame: the name is compared first, and a button with
    // no image name yet counts as different, which also keeps null away from strcmp.
    if (like && (!like->GetImageName() || std::strcmp(like->GetImageName(), "facebook") != 0)) {
      like->SetImage("facebook", false);
    }
  }
}

// ---- The opening ----

bool c_Intro::init(int value, bool flag) {
  c_Menu::init(value, flag);
  // Counts down from 9 seconds. Exactly 0 means that the opening has finished, and the other
  // methods test for that value.
  m_Timer = kLength;
  m_ProgramStart = value == kProgramStart;
  if (c_InterfaceTouch* logo = FindButton("tolvane")) logo->SetOpacity(0);
  if (c_InterfaceLabel* presents = FindLabel("presents")) presents->SetOpacity(0);
  if (c_InterfaceTouch* title = FindButton("title")) {
    title->setScale(0);
    title->setVisible(false);
    title->SetImage(CurrentTitlePicture(), false);
  }
  return true;
}

void c_Intro::update(float dt) {
  if (!m_Active) return;
  // Space or Enter skips the card as a tap does, at once (looked at before the layer's
  // keyboard focus takes the key for itself).
  if (m_Timer != 0 && g_Input && g_Input->ConsumeActionKey()) {
    // Finish sets the timer to 0 here, so the key cannot end the opening a second time.
    SkipIntro();
    c_Menu::update(dt);
    return;
  }
  c_Menu::update(dt);
  // The base update may itself have led to SkipIntro. Without this second test the timer would go
  // below 0 and Finish would run again, pushing a second title or starting a second transit.
  if (m_Timer == 0) return;
  m_Timer -= dt;
  // The logo and "presents" start to fade in 1 second after the start and are full 2 seconds
  // later: with 7 seconds left the opacity is (8 - 7) * 0.5 = 0.5, and from 6 seconds left it
  // stays at 1.
  if (m_Timer < 8) {
    const float opacity = std::min((8 - m_Timer) * 0.5f, 1.0f);
    if (c_InterfaceTouch* logo = FindButton("tolvane")) logo->SetOpacity(opacity);
    if (c_InterfaceLabel* presents = FindLabel("presents")) presents->SetOpacity(opacity);
  }
  // The title grows from nothing between 5 and 3 seconds left, which is 4 to 6 seconds in; with 4
  // left it has half its size. It was hidden in init until this moment.
  if (m_Timer < 5) {
    if (c_InterfaceTouch* title = FindButton("title")) {
      title->setScale(S() * std::min((5 - m_Timer) * 0.5f, 1.0f));
      title->setVisible(true);
    }
  }
  if (m_Timer <= 0) Finish();
}

// Does nothing once the opening has ended, so repeated skips are harmless.
void c_Intro::SkipIntro() {
  if (m_Timer != 0) Finish();
}

// The shared end of the countdown and of a skip. The timer is cleared before the scene changes, so
// that a later SkipIntro or update finds the opening over.
void c_Intro::Finish() {
  m_Timer = 0;
  if (m_ProgramStart) {
    // At the program's start the opening gives way to the title.
    if (g_SceneManager) {
      g_SceneManager->PopMenu(true);
      g_SceneManager->PushMenu("mainmenu", 0, true);
    }
    return;
  }
  if (g_Game) g_Game->SetTransit("dinocave1", 23, 24, 0.01f);
}

// ---- Chapter cards ----

namespace {

// Both ends belong to the range; a single quest has first equal to last.
struct s_QuestRange {
  int first, last;
};

// The story's quests in the groups the chapters set or clear together.
const std::vector<s_QuestRange> kGroups[7] = {
    {{225, 233}},                                  // A
    {{234, 238}, {239, 239}, {240, 240}, {290, 290}},  // B
    {{241, 244}, {245, 245}, {246, 246}, {265, 265}},  // C
    {{247, 250}},                                  // D
    {{251, 251}, {252, 252}, {253, 253}, {291, 291}},  // E
    {{256, 259}},                                  // F
    {{260, 264}, {266, 275}, {277, 283}},          // G
};

// The values are the very characters used in the rule strings below, so a string can be read
// straight as flags.
enum e_Flag : char { Keep = '-', Set = 's', Clear = 'r' };

// The position of a character is the index into kGroups, so each string needs seven of them.
// Chapter 4, "ssrrrrr", completes quests 225 to 240 and 290 and resets those of groups C to G.
// Quests 254, 255 and 276 are in no group and stay as they are.
struct s_ChapterRule {
  const char* groups;  // A to G: set, clear or keep
  bool reloadTempNPC;
};

// Chapters 1 to 8.
constexpr s_ChapterRule kChapters[8] = {
    {"rrrrrrr", true}, {"srrrrrr", true}, {"-------", false}, {"ssrrrrr", true},
    {"ssssrrr", true}, {"-------", false}, {"ssssssr", true},  {"-------", false},
};

// Keep leaves before the loop; a character other than Set or Keep resets the quests.
void ApplyGroup(int group, char flag) {
  if (!g_UserData || flag == Keep) return;
  for (const s_QuestRange& range : kGroups[group]) {
    for (int quest = range.first; quest <= range.last; ++quest) {
      if (flag == Set) {
        g_UserData->SetCompletedQuest(quest);
      } else {
        g_UserData->ResetQuestCompleted(quest);
      }
    }
  }
}

void ReloadTempNPC() {
  if (!g_Game || !g_Game->m_Map) return;
  g_Game->m_Map->CallVisitor();
}

// Changes the shared object definition, not one placed object; a kind the game does not know is
// passed over.
void SetCreationLimit(int kind, int max) {
  if (!g_Game) return;
  if (c_ObjectList* object = g_Game->GetObjectKind(kind)) object->Max = max;
}

}  // namespace

// The fade-out divides by kFadeIn as well, which works because kEnd - kHold is also 1.5 seconds.
// At 0.75 s and at 3.75 s the result is 0.5. Changing one of the three constants alone would make
// the opacity jump at kHold.
float c_Chapter::CardOpacity(float seconds) {
  if (seconds < kFadeIn) return seconds / kFadeIn;
  if (seconds < kHold) return 1;
  if (seconds < kEnd) return (kEnd - seconds) / kFadeIn;
  return 0;
}

// The order matters: the range test protects the table index, and the quest flags are settled
// before CallVisitor runs on the map.
void c_Chapter::RunChapterActions(int chapter) {
  if (chapter < 1 || chapter > 8) return;
  const s_ChapterRule& rule = kChapters[chapter - 1];
  for (int group = 0; group < 7; ++group) ApplyGroup(group, rule.groups[group]);
  if (rule.reloadTempNPC) ReloadTempNPC();
  if (chapter == 4 && g_UserData) g_UserData->SetCondition(21);
  if (chapter == 6) {
    SetCreationLimit(156, 4);
    SetCreationLimit(161, 8);
    SetCreationLimit(162, 32);
  }
  // Close has already popped the card by now, so the credits land on top and are not the menu that
  // gets removed.
  if (chapter == 8 && g_SceneManager) g_SceneManager->PushMenu("credits", 0, true);
  // From story stage 2 the store-rating prompt is offered, once a run: a card at every
  // chapter would ask again and again.
  static bool ratingOffered = false;
  if (chapter != 8 && g_UserData && g_UserData->FirstLaunch >= 2 && !ratingOffered) {
    if (engine::RatingPrompt* prompt = engine::Platform::getRatingPrompt()) {
      // Set only when the platform has a prompt, so without one a later card tries again.
      ratingOffered = true;
      prompt->show();
    }
  }
}

bool c_Chapter::init(int value, bool flag) {
  c_Menu::init(value, flag);
  m_Timer = 0;
  m_Chapter = value;
  // Starts the texts and the contour invisible; update raises them with the card's opacity.
  for (const char* name : {"Chapter_title", "Chapter_text"}) {
    if (c_InterfaceLabel* label = FindLabel(name)) label->SetOpacity(0);
  }
  if (c_InterfaceTouch* contour = FindButton("chapter_contour")) contour->SetOpacity(0);
  // Returning true keeps the card alive: it still runs its 4.5 seconds and closes itself, and
  // RunChapterActions then ignores the number.
  if (value < 1 || value > 8) {
    engine::logError("chapter %d asked for: there are chapters 1 to 8; the card shows none and changes nothing", value);
    return true;
  }
  char key[32];
  std::snprintf(key, sizeof key, "Chapter %d", value);
  if (c_InterfaceLabel* title = FindLabel("Chapter_title")) title->setString(MenuText(key));
  std::snprintf(key, sizeof key, "Chapter %d title", value);
  if (c_InterfaceLabel* text = FindLabel("Chapter_text")) {
    text->setString(MenuText(key));
    if (value == 8) text->setPositionY(Height() / 2);
  }
  if (c_InterfaceTouch* picture = FindButton("chapter_picture")) {
    std::snprintf(key, sizeof key, "chapter_%d", value);
    picture->SetImage(key, false);
    picture->setScale(2 * S());
  }
  return true;
}

void c_Chapter::update(float dt) {
  if (m_Active) c_Menu::update(dt);
  if (m_Closed) return;
  // Time passes even while the card is not active, so a menu on top of it does not hold back its
  // end.
  m_Timer += dt;
  const float opacity = CardOpacity(m_Timer);
  for (const char* name : {"Chapter_title", "Chapter_text"}) {
    if (c_InterfaceLabel* label = FindLabel(name)) label->SetOpacity(opacity);
  }
  for (const char* name : {"chapter_contour", "chapter_picture"}) {
    if (c_InterfaceTouch* button = FindButton(name)) button->SetOpacity(opacity);
  }
  if (m_Timer > kEnd) Close();
}

void c_Chapter::NavigateBack() { Close(); }

// Reached by the timer and by Back. m_Closed is set first, so the pop and the chapter's actions
// happen once even if both come. The pop has to precede the actions, because those of chapter 8
// push a new menu.
void c_Chapter::Close() {
  if (m_Closed) return;
  m_Closed = true;
  if (g_SceneManager) g_SceneManager->PopMenu(true);
  RunChapterActions(m_Chapter);
}

// ---- Credits ----

namespace {

// Builds the 35 names of the rolling texts: the heading, 4 games, 8 titles and 22 texts. A label
// added to the layout outside these ranges would stand still while the rest moves.
std::vector<std::string> CreditLabels() {
  std::vector<std::string> names = {"menu_Credits"};
  for (int i = 1; i <= 4; ++i) names.push_back("menu_Game" + std::to_string(i));
  for (int i = 2; i <= 9; ++i) names.push_back("menu_Title" + std::to_string(i));
  for (int i = 2; i <= 23; ++i) names.push_back("menu_Text" + std::to_string(i));
  return names;
}

}  // namespace

bool c_Credits::init(int value, bool) {
  // The way back is always shown.
  return c_Menu::init(value, true);
}

void c_Credits::update(float dt) {
  if (m_Active) c_Menu::update(dt);
  c_InterfaceLabel* first = FindLabel("menu_Credits");
  // The heading measures the whole roll: once it is at -5000 or below everything stops, and
  // without it nothing moves. The limit is not scaled, while the speed is.
  if (!first || first->getPositionY() <= kEnd) return;
  // Every label gets the same step, which keeps their spacing. At a scaling of 2 and a sixtieth of
  // a second it is 60 * 2 / 60 = 2 pixels.
  const float step = kSpeed * S() * dt;
  static const std::vector<std::string> names = CreditLabels();
  for (const std::string& name : names) {
    if (c_InterfaceLabel* label = FindLabel(name.c_str())) label->setPositionY(label->getPositionY() - step);
  }
}

// Whatever item is pressed, the credits close; the index matters to the base class alone.
void c_Credits::MenuItemInfo(int index) {
  c_Menu::MenuItemInfo(index);
  if (!g_SceneManager) return;
  g_SceneManager->PopMenu(true);
  // The credits at the end of the story lead to the choice of playing on.
  if (g_Game && g_Game->m_Map && g_Game->m_Map->getName() == "empty2") {
    g_SceneManager->PushMenu("popupcontinuegame", 0, true);
  }
}

// ---- The ending ----

std::string c_FinalCutscene::SlidePicture(int slide, int sexe) {
  char name[64];
  // A value of 2 picks the boy's pictures and any other the girl's, 0 included.
  std::snprintf(name, sizeof name, sexe == 2 ? "final_screenshot_%i_boy" : "final_screenshot_%i_girl", slide);
  return name;
}

bool c_FinalCutscene::init(int value, bool flag) {
  c_Menu::init(value, flag);
  m_SkipRequested = m_PopUpShown = false;
  m_Slide = 0;
  m_Opacity = m_Timer = 0;
  Show(this, "skipcutscene2", false);
  Show(this, "skipcutscenetext", false);
  if (c_InterfaceTouch* image = FindButton("image")) {
    image->SetOpacity(0);
    image->setScale(2 * S());
  }
  if (c_InterfaceTouch* background = FindButton("background")) background->SetOpacity(0);
  return true;
}

// Just leaves a request; update pushes the pop-up. Several taps therefore open one pop-up, as
// m_PopUpShown is never cleared before the next init.
void c_FinalCutscene::SkipIntro() { m_SkipRequested = true; }

void c_FinalCutscene::update(float dt) {
  if (!m_Active) return;
  c_Menu::update(dt);
  if (m_SkipRequested && !m_PopUpShown) {
    if (g_SceneManager) g_SceneManager->PushMenu("popupcontinuegame", 0, true);
    m_PopUpShown = true;
  }
  m_Timer += dt;
  if (m_Slide == 0) {
    // The background stays dark for the first second and then fades in over two: at 2 s the value
    // is 0.5, and just past 3 s it exceeds 1 and slide 1 begins.
    const float fade = m_Timer * 0.5f - 0.5f;
    if (c_InterfaceTouch* background = FindButton("background")) background->SetOpacity(fade);
    if (fade > 1) {
      m_Timer = 0;
      m_Slide = 1;
    }
    return;
  }
  Show(this, "skipcutscene2", true);
  Show(this, "skipcutscenetext", true);
  c_InterfaceTouch* image = FindButton("image");
  if (m_Slide <= kSlides) {
    // The opacity moves by a fixed amount per frame, not by dt. At 60 frames a second 100 steps
    // take about 1.7 s, within the 2 seconds given to the fade-in.
    if (m_Timer < 2) m_Opacity = std::min(m_Opacity + 0.01f, 1.0f);
    if (m_Timer > 3) {
      // The last slide fades five times slower: 500 frames from full opacity instead of 100.
      m_Opacity -= m_Slide == kSlides ? 0.002f : 0.01f;
      if (m_Opacity < 0) {
        ++m_Slide;
        m_Opacity = 0;
        m_Timer = 0;
        if (image) {
          const float s = S();
          // Keeps the slide's centre 300 and 200 layout pixels from the edges. At a scaling of 1
          // and a width of 1000, x falls between 300 and 700, both included; at a width of 600 no
          // room is left and x is 300, the middle.
          const int left = static_cast<int>(300 * s), right = static_cast<int>(Width() - 300 * s);
          const int top = static_cast<int>(200 * s), bottom = static_cast<int>(Height() - 200 * s);
          // On a screen too small for the margins the slide stays centred.
          const int x = right > left ? left + static_cast<int>(lrand48() % (right - left + 1)) : GetVisibleWidth() / 2;
          const int y = bottom > top ? top + static_cast<int>(lrand48() % (bottom - top + 1)) : GetVisibleHeight() / 2;
          image->setPosition(static_cast<float>(x), static_cast<float>(y));
        }
        // After slide 28 the show asks for the same pop-up as a skip; the next update pushes it,
        // unless a skip already has.
        if (m_Slide == kSlides + 1) m_SkipRequested = true;
      }
    }
  }
  if (!image || m_Slide > kSlides) return;
  const std::string picture = SlidePicture(m_Slide, g_UserData ? g_UserData->Sexe : 2);
  // Sets the picture when the slide changes and not on each frame.
  if (!image->GetImageName() || picture != image->GetImageName()) image->SetImage(picture.c_str(), false);
  image->SetOpacity(m_Opacity);
  // Overrides the random place chosen when the slide before it ended, so the last picture stands
  // in the middle.
  if (m_Slide == kSlides) image->setPosition(Width() / 2, Height() / 2);
}

// ---- After the ending ----

bool c_ContinueGame::init(int value, bool flag) {
  c_Menu::init(value, flag);
  // In challenge mode there is nothing to switch to: that choice goes, the remaining one moves to
  // the middle, and the question is replaced to match.
  if (g_UserData && g_UserData->ChallengeMode && FindButton("menuitemchallenge")) {
    Show(this, "menuitemchallenge", false);
    Show(this, "menu_challenge", false);
    for (const char* name : {"iconegame1", "menuitemtrygame", "textTryGame1"}) {
      if (c_InterfaceTouch* button = FindButton(name)) button->setPositionX(Width() / 2);
      if (c_InterfaceLabel* label = FindLabel(name)) label->setPositionX(Width() / 2);
    }
    if (c_InterfaceLabel* question = FindLabel("menu_question0")) question->setString(MenuText("Interface_27"));
  }
  return true;
}
