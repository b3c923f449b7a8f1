// The title, the opening, the chapter cards, character creation, the settings' support
// codes, the revive pop-up, the movement choice and the save warnings, on the shipped
// layouts and pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Input.h"
#include "app/SceneManager.h"
#include "engine/Events.h"
#include "content/ObjectList.h"
#include "engine/SpriteFrame.h"
#include "engine/TextField.h"
#include "game/Game.h"
#include "menus/CharacterCreation.h"
#include "menus/LabelFitCheck.h"
#include "menus/Settings.h"
#include "menus/TitleScreens.h"
#include "save/UserData.h"
#include "services/AdManager.h"
#include "services/Statistics.h"
#include "tests/interface/InterfaceTestSupport.h"
#include "world/Map.h"

namespace {

using interfacetest::Held;

// Fixture for the screens in this suite. Each test gets a new record, game and scene manager
// behind the globals the screens read, and a save directory of its own process. Screens made with
// Open() are driven by hand with update(), while menus they ask for go to the scene manager, whose
// factory only notes the name. A test therefore checks where a screen leads by comparing Opened().
class TitleScreensTest : public interfacetest::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(QM_BUILT_DATA_DIR);
    // The process id keeps test programs that run side by side out of each other's saves. Tests in
    // one process share the path, which works because TearDown deletes the directory after each of
    // them.
    m_SaveDir = std::filesystem::path(QM_TEST_BINARY_DIR) / ("story-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_SaveDir);
    // FileUtils is a singleton that outlives the test, so the old path is kept for TearDown to put
    // back.
    m_OldWritable = files->getWritablePath();
    files->setWritablePath(m_SaveDir.string() + "/");
    m_Record = std::make_unique<c_UserData>();
    m_Record->Init();
    g_UserData = m_Record.get();
    m_Game = std::make_unique<c_Game>("game");
    g_Game = m_Game.get();
    g_SceneManager = c_SceneManager::create();
    // Paired with the release in TearDown, so the manager lives through the whole test.
    g_SceneManager->retain();
    // The lambda captures the fixture and appends to m_Opened. Returning null means no real screen
    // is built, so a test that needs one has to replace this factory first.
    g_SceneManager->SetMenuFactory([this](const char* name, int, bool) -> c_Scene* {
      m_Opened.push_back(name);
      return nullptr;
    });
    // The list of sent statistics is shared by the whole program. Without this, reports from an
    // earlier test would count in this one.
    ClearSentStatistics();
  }
  void TearDown() override {
    // The manager goes first because its factory still points at this fixture. The other two
    // globals are nulled before their objects are freed, so no destructor can reach a
    // half-destroyed game or record through them, and the record outlives the game.
    g_SceneManager->release();
    g_SceneManager = nullptr;
    g_Game = nullptr;
    m_Game.reset();
    g_UserData = nullptr;
    m_Record.reset();
    engine::FileUtils::getInstance()->setWritablePath(m_OldWritable);
    // With an error code, a directory that can't be removed doesn't throw out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(m_SaveDir, ignored);
    LayerTest::TearDown();
  }
  // The menus asked for by the end of a frame of the scene stack.
  std::vector<std::string> Opened() {
    // Requests for menus are carried out in the manager's update, so a frame of zero length is run
    // before looking. The list is never emptied during a test: a second call also returns the
    // names from before the first.
    g_SceneManager->update(0);
    return m_Opened;
  }
  // Builds a screen directly, without the scene manager, so that time passes in it only when the
  // test calls update(). The value goes to init() and means something different to each screen:
  // the start mode for the intro, the chapter number for a card.
  template <class T>
  static Held<T> Open(const char* name, int value = 0) {
    T* screen = new T(name);
    screen->init(value, true);
    screen->SetActive(true);
    return Held<T>(screen);
  }
  // Looks for a button first and then for a label of that name. An unknown name fails the test as
  // well as returning false; otherwise a check that something is hidden would pass on a misspelt
  // name.
  static bool Visible(c_Interface* layer, const char* name) {
    if (c_InterfaceTouch* button = layer->FindButton(name)) return button->isVisible();
    if (c_InterfaceLabel* label = layer->FindLabel(name)) return label->isVisible();
    ADD_FAILURE() << "no element " << name;
    return false;
  }

  std::unique_ptr<c_UserData> m_Record;
  std::unique_ptr<c_Game> m_Game;
  // Names in the order the factory was asked for them, kept for the whole test.
  std::vector<std::string> m_Opened;
  std::filesystem::path m_SaveDir;
  std::string m_OldWritable;
};

// ---- The opening ----

TEST_F(TitleScreensTest, IntroFadesTheCardInThenGrowsTheTitleAndReachesTheFirstMapAtNineSeconds) {
  auto intro = Open<c_Intro>("intro");
  struct s_Moment {
    int steps;  // of 1/8 s
    float logo, titleScale;
    bool titleShown, transit;
  };
  // The step counts run from the start of the intro, not from the row before. The fade lasts from
  // 1 s to 3 s, so 16 steps (2 s) give half opacity; the growth lasts from 4 s to 6 s, so 40 steps
  // (5 s) give scale 0.5.
  const s_Moment moments[] = {
      {8, 0, 0, false, false},     // 1 s: the card starts to fade in
      {16, 0.5f, 0, false, false},  // 2 s
      {24, 1, 0, false, false},    // 3 s: the card is in
      {32, 1, 0, false, false},    // 4 s: the title starts to grow
      {40, 1, 0.5f, true, false},  // 5 s
      {48, 1, 1, true, false},     // 6 s: the title is whole
      {71, 1, 1, true, false},     // 8.875 s
      {72, 1, 1, true, true},      // 9 s: the first map
  };
  int done = 0;
  for (const s_Moment& moment : moments) {
    // Only the steps still lacking are run, so a single intro passes through all the rows. A step
    // of 0.125 is exact in binary, so the sum has no rounding and 72 steps land on 9 s precisely,
    // not just before it.
    for (; done < moment.steps; ++done) intro->update(0.125f);
    SCOPED_TRACE(moment.steps);
    EXPECT_NEAR(intro->FindButton("tolvane")->GetOpacity(), moment.logo, 0.01);  // opacity is kept in 1/255 steps
    EXPECT_FLOAT_EQ(intro->FindButton("title")->getScaleX(), moment.titleScale);
    EXPECT_EQ(intro->FindButton("title")->isVisible(), moment.titleShown);
    EXPECT_EQ(g_Game->m_TransitionRunning != 0, moment.transit);
  }
  // The map is read through this pointer on the next line, so the test has to stop here if it is
  // null.
  ASSERT_NE(g_Game->m_NextMap, nullptr);
  EXPECT_EQ(g_Game->m_NextMap->getName(), "dinocave1");
  EXPECT_EQ(g_Game->m_DestX, 23);
  EXPECT_EQ(g_Game->m_DestY, 24);
  EXPECT_FLOAT_EQ(intro->m_Timer, 0);
}

// The skip comes at 2 s, in the middle of the fade, and must start the transition without waiting
// for the ninth second.
TEST_F(TitleScreensTest, SkippingTheIntroGoesOnAtOnceAndOnlyOnce) {
  auto intro = Open<c_Intro>("intro");
  intro->update(2);
  intro->SkipIntro();
  EXPECT_EQ(g_Game->m_TransitionRunning, 1);
  // Cleared by hand so that a second start would show. Neither another skip nor an update well
  // past 9 s may set it again.
  g_Game->m_TransitionRunning = 0;
  intro->SkipIntro();
  intro->update(10);
  EXPECT_EQ(g_Game->m_TransitionRunning, 0);
}

TEST_F(TitleScreensTest, TheActionKeySkipsTheIntro) {
  auto intro = Open<c_Intro>("intro");
  g_Input = new c_Input(nullptr);
  g_Input->OnKeyPressed(engine::KeyCode::SPACE);
  // A tenth of a second is far from the nine the intro needs by itself, so a transition now can
  // only come from the key.
  intro->update(0.1f);
  EXPECT_EQ(g_Game->m_TransitionRunning, 1);
  EXPECT_FLOAT_EQ(intro->m_Timer, 0);
}

// The same intro opened with kProgramStart leads to the main menu instead of the first map, so the
// menu is asked for and no map transition may run.
TEST_F(TitleScreensTest, TheOpeningAtTheProgramsStartEndsOnTheTitle) {
  auto intro = Open<c_Intro>("intro", c_Intro::kProgramStart);
  intro->SkipIntro();
  EXPECT_EQ(Opened(), std::vector<std::string>{"mainmenu"});
  EXPECT_EQ(g_Game->m_TransitionRunning, 0);
}

// ---- The title ----

TEST_F(TitleScreensTest, TheTitlePlaysWithoutACharacterAndContinuesWithOne) {
  // A Sexe of 0 means that no character has been made yet. Both other values have to offer to
  // continue.
  for (int sexe : {0, 1, 2}) {
    SCOPED_TRACE(sexe);
    g_UserData->Sexe = sexe;
    auto title = Open<c_MainMenu>("mainmenu");
    const bool continues = sexe != 0;
    EXPECT_EQ(Visible(title.get(), "play_background"), !continues);
    EXPECT_EQ(Visible(title.get(), "continue_background"), continues);
    EXPECT_EQ(Visible(title.get(), "menu_progress"), continues);
    EXPECT_FALSE(Visible(title.get(), "exit"));
    // The label sits at 345 when there is a character, the case in which the progress line is
    // shown too, and at 360 otherwise.
    EXPECT_FLOAT_EQ(title->FindLabel("menu_play")->getPositionY(), continues ? 360 - 15 : 360);
    EXPECT_STREQ(title->FindButton("Title")->GetImageName(), "title");
  }
}

TEST_F(TitleScreensTest, TheChallengeIsOfferedOnlyAfterTheStoryAndNeverInChallengeMode) {
  struct s_Case {
    bool storyDone, challenge, offered;
  };
  // All four combinations of the two flags. Only a finished story outside challenge mode makes the
  // offer.
  for (const s_Case& c : {s_Case{false, false, false}, s_Case{true, false, true}, s_Case{true, true, false},
                          s_Case{false, true, false}}) {
    // Quest 281 is the one whose completion the title takes as the end of the story. Both flags
    // are set before the title opens, because it settles what to show while opening.
    g_UserData->CompletedQuest[281] = c.storyDone;
    g_UserData->ChallengeMode = c.challenge;
    auto title = Open<c_MainMenu>("mainmenu");
    EXPECT_EQ(Visible(title.get(), "ChallengeBackground"), c.offered);
    EXPECT_EQ(Visible(title.get(), "ChallengeText"), c.offered);
  }
}

// A plain test without the fixture's record, game or scene manager: the picture has to follow from
// the language alone. Dutch stands for the languages that have no picture of their own.
TEST(TitlePictureTest, EachLanguageHasItsPictureAndAnyOtherTheLogo) {
  EXPECT_STREQ(TitlePicture(engine::Language::French), "title_french");
  EXPECT_STREQ(TitlePicture(engine::Language::Thai), "title_thai");
  EXPECT_STREQ(TitlePicture(engine::Language::English), "title");
  EXPECT_STREQ(TitlePicture(engine::Language::Dutch), "title");
}

// The same fixture on a lower screen, through the size functions the base class lets a test
// override.
class SmallTitleTest : public TitleScreensTest {
 protected:
  int Width() const override { return 800; }
  int Height() const override { return 529; }
};

TEST_F(SmallTitleTest, ALowScreenShrinksTheTitle) {
  auto title = Open<c_MainMenu>("mainmenu");
  EXPECT_FLOAT_EQ(title->FindButton("Title")->getScaleX(), 0.7f);
}

// ---- Chapter cards ----

// Every quest of the chapters' groups, group by group (A to G).
const std::vector<std::vector<int>>& Groups() {
  // Built once, on the first call, and shared afterwards. The position in the outer vector is the
  // group's position in the flag strings of the chapter test below.
  static const std::vector<std::vector<int>> groups = [] {
    auto range = [](std::vector<int>& out, int first, int last) {
      // Both ends belong to the range: 247 to 250 gives four quests.
      for (int q = first; q <= last; ++q) out.push_back(q);
    };
    // The groups aren't plain runs of numbers. 290 goes with the second group, 265 with the third
    // and 291 with the fifth; the last group therefore skips 265, and also 276, which is in no
    // group.
    std::vector<std::vector<int>> g(7);
    range(g[0], 225, 233);
    range(g[1], 234, 240);
    g[1].push_back(290);
    range(g[2], 241, 246);
    g[2].push_back(265);
    range(g[3], 247, 250);
    range(g[4], 251, 253);
    g[4].push_back(291);
    range(g[5], 256, 259);
    range(g[6], 260, 264);
    range(g[6], 266, 275);
    range(g[6], 277, 283);
    return g;
  }();
  return groups;
}

// Each string has one flag for each group, and row 0 is only there so that the chapter number can
// be the index. Chapter 2, "srrrrrr", sets quests 225 to 233 and clears the other groups.
TEST_F(TitleScreensTest, EachChapterBringsTheQuestGroupsIntoItsState) {
  // s set, r cleared, - as it was.
  const char* const expected[9] = {"-------", "rrrrrrr", "srrrrrr", "-------", "ssrrrrr",
                                   "ssssrrr", "-------", "ssssssr", "-------"};
  // Story quests outside every group never change.
  const int outside[] = {224, 254, 255, 276, 284, 289, 292};
  for (int chapter = 1; chapter <= 8; ++chapter) {
    // Each chapter runs once with all quests open and once with all done. From a single start, a
    // group left alone could not be told from one that was set, or from one that was cleared.
    for (int start : {0, 1}) {
      SCOPED_TRACE("chapter " + std::to_string(chapter) + " from " + std::to_string(start));
      for (int q = 200; q < 300; ++q) g_UserData->CompletedQuest[q] = static_cast<uint8_t>(start);
      c_Chapter::RunChapterActions(chapter);
      for (int group = 0; group < 7; ++group) {
        const char flag = expected[chapter][group];
        for (int quest : Groups()[group]) {
          // Chapter 4 started from 1, with "ssrrrrr": quest 240 in the second group must be 1,
          // quest 241 in the third must be 0. Under a "-" the quest must still hold the start
          // value.
          const int want = flag == 's' ? 1 : flag == 'r' ? 0 : start;
          EXPECT_EQ(g_UserData->CompletedQuest[quest], want) << "quest " << quest;
        }
      }
      // These numbers lie between or beside the groups, so a range that runs one too far is caught
      // here.
      for (int quest : outside) EXPECT_EQ(g_UserData->CompletedQuest[quest], start) << "quest " << quest;
    }
  }
}

TEST_F(TitleScreensTest, ChaptersFourSixAndEightDoTheirOwnThings) {
  // The list must reach past index 162 before the three kinds are put in. Chapter 6 writes their
  // Max values.
  g_Game->ObjectKinds.resize(200);
  for (int kind : {156, 161, 162}) g_Game->ObjectKinds[kind] = std::make_unique<c_ObjectList>();
  c_Chapter::RunChapterActions(4);
  EXPECT_EQ(g_UserData->Condition[21], 1);
  // No menu after chapter 4. As the names pile up, the last check, with credits alone in the list,
  // also shows that chapter 6 opened nothing.
  EXPECT_TRUE(Opened().empty());
  c_Chapter::RunChapterActions(6);
  EXPECT_EQ(g_Game->ObjectKinds[156]->Max, 4);
  EXPECT_EQ(g_Game->ObjectKinds[161]->Max, 8);
  EXPECT_EQ(g_Game->ObjectKinds[162]->Max, 32);
  c_Chapter::RunChapterActions(8);
  EXPECT_EQ(Opened(), std::vector<std::string>{"credits"});
}

// The quests start as done, so an action that clears any of them would show.
TEST_F(TitleScreensTest, AChapterOutsideOneToEightShowsNoCardAndChangesNothing) {
  for (int q = 200; q < 300; ++q) g_UserData->CompletedQuest[q] = 1;
  // The two neighbours of the valid range, a negative number, and one so large that using it as an
  // index would leave any table.
  for (int chapter : {0, 9, -1, 1 << 30}) {
    auto card = Open<c_Chapter>("chapter", chapter);
    // 40 steps make 5 s, longer than the 4.5 s of a real card.
    for (int i = 0; i < 40; ++i) card->update(0.125f);
    EXPECT_TRUE(card->m_Closed);
  }
  for (int q = 200; q < 300; ++q) ASSERT_EQ(g_UserData->CompletedQuest[q], 1) << q;
}

TEST_F(TitleScreensTest, TheCardFadesInHoldsAndFadesOutThenCloses) {
  // Pairs of time and opacity. Both fades take 1.5 s: 0.75 s is halfway in, and 3.75 s is halfway
  // out, with 0.75 s left before 4.5 s.
  const float times[][2] = {{0, 0}, {0.75f, 0.5f}, {1.5f, 1}, {2.9f, 1}, {3.75f, 0.5f}, {4.5f, 0}};
  for (const auto& t : times) EXPECT_NEAR(c_Chapter::CardOpacity(t[0]), t[1], 1e-5) << t[0];
  // The eighth chapter, because closing its card has a result that can be counted.
  auto card = Open<c_Chapter>("chapter", 8);
  EXPECT_STREQ(card->FindLabel("Chapter_title")->getString().c_str(), "Chapter 8");
  // 36 steps are exactly 4.5 s. At that moment the card is invisible but still open; it closes on
  // the step after.
  for (int i = 0; i < 36; ++i) card->update(0.125f);
  EXPECT_FALSE(card->m_Closed);
  card->update(0.125f);
  EXPECT_TRUE(card->m_Closed);
  // Closing the last card opens the credits, once.
  card->update(0.125f);
  // One name in the list, although the card was updated once more after it had closed.
  EXPECT_EQ(Opened(), std::vector<std::string>{"credits"});
}

// ---- Character creation ----

class CharacterCreationTest : public TitleScreensTest {
 protected:
  // The base set-up has to come first, since it sets the resource root under which these sheets
  // are found. The sheets fill the cache that ExpectDrawnLayers searches.
  void SetUp() override {
    TitleScreensTest::SetUp();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/main0.plist");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/main1.plist");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/main_gameplay0.plist");
  }
  // Every preview layer shows a picture the standing figure's atlas holds.
  static void ExpectDrawnLayers(c_CharacterCreation* screen) {
    // The name from the screen is completed to two frame names, a bottom and a top one, and both
    // must be in the cache. The checks don't stop the test, so a caller that loops has to look at
    // HasFailure() itself.
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const char* layer : {"body", "hair", "shirt", "pants"}) {
      const std::string name = screen->LayerName(layer);
      EXPECT_NE(cache->getSpriteFrameByName(name + "_bottom_001.png"), nullptr) << name;
      EXPECT_NE(cache->getSpriteFrameByName(name + "_top_001.png"), nullptr) << name;
    }
  }
};

// The rows fix the number of variants by where they wrap: skin and shirt colours run from 0 to 4,
// hair styles from 0 to 7, hair colours from 0 to 9 and pants colours from 0 to 5.
TEST_F(CharacterCreationTest, TheButtonsStepEveryFieldAndWrapAtBothEnds) {
  auto screen = Open<c_CharacterCreation>("charactercreation");
  struct s_Step {
    int type, step, start, end;
    // Pointer to the record's field that this type of button changes, so one loop can set and read
    // a different field for each row.
    int32_t c_UserData::*field;
  };
  const s_Step steps[] = {
      {0, 1, 4, 0, &c_UserData::SkinColor},  {0, -1, 0, 4, &c_UserData::SkinColor},
      {1, -1, 0, 7, &c_UserData::HairStyle}, {1, 1, 7, 0, &c_UserData::HairStyle},
      {2, 1, 9, 0, &c_UserData::HairColor},  {2, -1, 3, 2, &c_UserData::HairColor},
      {4, 1, 4, 0, &c_UserData::ShirtColor}, {6, -1, 0, 5, &c_UserData::PantsColor},
      {6, 1, 2, 3, &c_UserData::PantsColor},
  };
  for (const s_Step& s : steps) {
    // The member access binds tighter than the pointer-to-member operator, so this is the field
    // named by the row, in the current record.
    g_UserData->*s.field = s.start;
    screen->ChangeCaracteristic(s.type, s.step);
    EXPECT_EQ(g_UserData->*s.field, s.end) << "type " << s.type << " from " << s.start;
  }
  // Types the screen has no field for change nothing.
  const c_UserData before = *g_UserData;
  screen->ChangeCaracteristic(3, 1);
  screen->ChangeCaracteristic(5, -1);
  // Compares the whole record, so a stray write to a field that has nothing to do with looks is
  // noticed too.
  EXPECT_EQ(std::memcmp(&before, g_UserData, sizeof before), 0);
}

TEST_F(CharacterCreationTest, TheSexTurnsThePreviewToTheOtherFigureAndResetsTheShirtStyle) {
  auto screen = Open<c_CharacterCreation>("charactercreation");
  // Searching backwards from position 0 can only match at the very start, which makes this a test
  // for the prefix.
  EXPECT_EQ(screen->LayerName("body").rfind("m_body_", 0), 0u);
  EXPECT_STREQ(screen->FindButton("Male_Check")->GetImageName(), "radio_button_full");
  // For type 7 the second argument is the sex itself, not a step: 1 picks the woman. This is why
  // the 5 further down is refused instead of being added.
  screen->ChangeCaracteristic(7, 1);
  EXPECT_EQ(screen->m_Sexe, 1);
  EXPECT_EQ(g_UserData->ShirtStyle, 0);
  EXPECT_STREQ(screen->FindButton("ResultBody")->GetImageName(), "f_body_0_Arret_Devant");
  EXPECT_STREQ(screen->FindButton("Woman_Check")->GetImageName(), "radio_button_full");
  EXPECT_STREQ(screen->FindButton("Male_Check")->GetImageName(), "radio_button_empty");
  // A layout's wrong value keeps the choice.
  screen->ChangeCaracteristic(7, 5);
  EXPECT_EQ(screen->m_Sexe, 1);
}

TEST_F(CharacterCreationTest, ThePreviewTurnsAndTheLeftViewMirrorsTheRightOne) {
  auto screen = Open<c_CharacterCreation>("charactercreation");
  // Each row goes on from the direction the row before left, so their order matters. A click of 1
  // turns 2 to 3 and then wraps to 0; the other values turn the opposite way. Direction 3 has no
  // picture of its own: it uses the one of direction 1 with a negative horizontal scale.
  const struct {
    int click, direction;
    const char* picture;
    float scaleX;
  } turns[] = {{1, 3, "m_body_0_Arret_Droit", -2.4f},
               {1, 0, "m_body_0_Arret_Arriere", 2.4f},
               {0, 3, "m_body_0_Arret_Droit", -2.4f},
               {0, 2, "m_body_0_Arret_Devant", 2.4f},
               {7, 1, "m_body_0_Arret_Droit", 2.4f}};
  for (const auto& turn : turns) {
    screen->MenuItemClick(turn.click);
    EXPECT_EQ(screen->m_Direction, turn.direction);
    EXPECT_STREQ(screen->FindButton("ResultBody2")->GetImageName(), turn.picture);
    // Checked on the hair while the picture is checked on the body, as the layers must be mirrored
    // together or the figure would come apart.
    EXPECT_FLOAT_EQ(screen->FindButton("ResultHair")->getScaleX(), turn.scaleX);
  }
}

// The shipped layout: the hair style row shows the hair chosen, between its minus and
// plus; the left arrow turns the figure to its left (the right view mirrored), the
// right arrow to its right.
TEST_F(CharacterCreationTest, TheLayoutShowsTheHairStyleAndItsArrowsTurnTheirWay) {
  auto screen = Open<c_CharacterCreation>("charactercreation");
  g_UserData->HairStyle = 0;
  g_UserData->HairColor = 2;
  // The fields were written behind the screen's back, so this step is also what redraws it. Style
  // 0 becomes 1 and colour 2 stays, hence "m_hair_1_2" in the picture's name.
  screen->ChangeCaracteristic(1, 1);
  for (const char* name : {"HairType", "HairType2"}) {
    c_InterfaceTouch* hair = screen->FindButton(name);
    ASSERT_NE(hair, nullptr) << name;
    EXPECT_TRUE(hair->isVisible());
    EXPECT_STREQ(hair->GetImageName(), "m_hair_1_2_Arret_Devant") << name;
    const float minus = screen->FindButton("minus_hairstyle")->getPositionX();
    const float plus = screen->FindButton("plus_hairstyle")->getPositionX();
    EXPECT_GT(hair->getPositionX(), minus);
    EXPECT_LT(hair->getPositionX(), plus);
  }
  // What a tap on an arrow hands the screen: the button's value in the layout.
  auto turn = [&](const char* arrow) { screen->MenuItemClick(screen->FindButton(arrow)->Parameter1); };
  // From the front, direction 2, to 3. The two turns to the right that follow go back over 2 to 1.
  turn("turn_left");
  EXPECT_EQ(screen->m_Direction, 3);
  EXPECT_LT(screen->FindButton("ResultBody")->getScaleX(), 0) << "the left view is the right one mirrored";
  turn("turn_right");
  turn("turn_right");
  EXPECT_EQ(screen->m_Direction, 1);
}

TEST_F(CharacterCreationTest, TheRandomLookStaysInsideTheDrawnVariantsAndKeepsTheSex) {
  auto screen = Open<c_CharacterCreation>("charactercreation");
  screen->ChangeCaracteristic(7, 1);
  for (long seed = 0; seed < 200; ++seed) {
    // A fixed seed for each round makes a failing look repeatable.
    srand48(seed);
    screen->Random();
    ASSERT_EQ(screen->m_Sexe, 1);
    ASSERT_EQ(g_UserData->ShirtStyle, 0);
    ASSERT_EQ(g_UserData->PantsStyle, 0);
    ExpectDrawnLayers(screen.get());
    // Stops at the first bad seed instead of reporting the same fault up to 200 times.
    if (HasFailure()) break;
  }
}

TEST_F(CharacterCreationTest, ARecordNamingMissingVariantsOpensWithTheFirstOnes) {
  // Values past the end and below zero. 10 and 6 are the first numbers beyond the hair and pants
  // colours, and INT32_MIN has no positive counterpart. They must fall back to 0 and not wrap: 99
  // wrapped over five skin colours would give 4.
  g_UserData->SkinColor = 99;
  g_UserData->HairStyle = -5;
  g_UserData->HairColor = 10;
  g_UserData->ShirtColor = INT32_MIN;
  g_UserData->PantsColor = 6;
  g_UserData->ShirtStyle = 7;
  g_UserData->PantsStyle = -1;
  auto screen = Open<c_CharacterCreation>("charactercreation");
  EXPECT_EQ(g_UserData->SkinColor, 0);
  EXPECT_EQ(g_UserData->HairStyle, 0);
  EXPECT_EQ(g_UserData->HairColor, 0);
  EXPECT_EQ(g_UserData->ShirtColor, 0);
  EXPECT_EQ(g_UserData->PantsColor, 0);
  // The pictures are looked up as well, because the two style fields have no check of their own
  // above.
  ExpectDrawnLayers(screen.get());
}

TEST_F(CharacterCreationTest, AcceptStoresTheLookLoadsEveryFigureSheetAndSaves) {
  // Known starting values, so that the steps below have known results: skin 1, hair colour 9 by
  // wrapping down from 0, pants 1.
  g_UserData->SkinColor = g_UserData->HairColor = g_UserData->PantsColor = 0;
  auto screen = Open<c_CharacterCreation>("charactercreation");
  screen->ChangeCaracteristic(7, 1);
  screen->ChangeCaracteristic(0, 1);
  screen->ChangeCaracteristic(2, -1);
  screen->ChangeCaracteristic(6, 1);
  screen->Accept();
  // The choice was held in the screen's m_Sexe; accepting must bring it into the record.
  EXPECT_EQ(g_UserData->Sexe, 1);
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  for (const char* sheet : {"res/girl_marche.plist", "res/girl_attack.plist", "res/girl_obtient.plist",
                            "res/girl_grapin.plist"}) {
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet)) << sheet;
  }
  // What was saved is the look chosen.
  c_UserData saved{};
  // A separate record, reset and then loaded from the save directory, so the values compared come
  // from the file and not from the memory the screen worked on.
  saved.Init();
  saved.LoadUserData();
  EXPECT_EQ(saved.Sexe, 1);
  EXPECT_EQ(saved.SkinColor, 1);
  EXPECT_EQ(saved.HairColor, 9);
  EXPECT_EQ(saved.PantsColor, 1);
}

// ---- Settings: the support codes ----

TEST_F(TitleScreensTest, TheThreeSupportCodesAndAWrongOne) {
  std::snprintf(g_UserData->UserId, sizeof g_UserData->UserId, "%s", "abcdefghijklmnopqrstuvwxyz012345");
  g_UserData->Gathered[0] = 3;
  g_UserData->Creation[1] = 0xFFFF;  // shown as a signed number
  g_UserData->CompletedQuest[0] = 1;
  g_UserData->UserNumber = 4321;

  // Near misses: the beginning of a real code, no text at all, and a real code in capitals. The
  // match is exact; it is the text box that turns typed capitals into small letters.
  EXPECT_FALSE(c_MainSettings::RunSupportCode("toughroad"));
  EXPECT_FALSE(c_MainSettings::RunSupportCode(""));
  EXPECT_FALSE(c_MainSettings::RunSupportCode("POLLUPLOAD"));
  EXPECT_TRUE(SentStatistics().empty());
  EXPECT_FALSE(g_SceneManager->m_ResetRequested);

  EXPECT_TRUE(c_MainSettings::RunSupportCode("pollupload"));
  // The size is asserted first because the lines below index the list.
  ASSERT_EQ(SentStatistics().size(), 1u);
  EXPECT_EQ(SentStatistics()[0].name, "survey");
  EXPECT_EQ(SentStatistics()[0].value, "abcdefghijklmnopqrstuvwxyz012345");
  EXPECT_EQ(SentStatistics()[0].user, 4321);

  ClearSentStatistics();
  EXPECT_TRUE(c_MainSettings::RunSupportCode("pushlogs"));
  const auto& sent = SentStatistics();
  // Emptied just before, the list now holds only this code's four reports, in the order they were
  // sent.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].name, "NbGathered");
  EXPECT_EQ(sent[0].value.rfind("_3_0_", 0), 0u);
  EXPECT_EQ(sent[1].name, "NbCrafted");
  // The second entry was stored as 0xFFFF and reads -1 as a signed 16-bit number; its neighbours
  // are still 0.
  EXPECT_EQ(sent[1].value.rfind("_0_-1_0", 0), 0u);
  EXPECT_EQ(sent[2].name, "NbGathered");
  EXPECT_EQ(sent[3].name, "QuestCompleted");
  // Two characters for each quest, as in the "_T_F" below, so 300 characters cover 150 quests.
  EXPECT_EQ(sent[3].value.size(), 300u);
  EXPECT_EQ(sent[3].value.rfind("_T_F", 0), 0u);
  // Every report carries the player's number.
  for (const s_SentStatistic& statistic : sent) EXPECT_EQ(statistic.user, 4321) << statistic.name;

  EXPECT_TRUE(c_MainSettings::RunSupportCode("toughroadopener"));
  // The code only leaves a request with the scene manager. No frame is run here, so the test sees
  // the two flags and not their effect.
  EXPECT_TRUE(g_SceneManager->m_ResetRequested);
  EXPECT_TRUE(g_SceneManager->m_ResetChallenge);
}

TEST_F(TitleScreensTest, TheCodeBoxKeepsFifteenPlainCharacters) {
  auto settings = Open<c_MainSettings>("mainsettings");
  ASSERT_NE(settings->m_CodeBox, nullptr);
  // All in one insertion, as from a paste: the limit has to cut long input, not just refuse the
  // sixteenth key.
  settings->m_CodeBox->insertText(std::string(10000, 'x'));
  EXPECT_EQ(settings->m_CodeBox->getCharacterCount(), 15);
  settings->m_CodeBox->setText("");
  // Line break, tab and the two control characters are dropped, and capitals become small. The
  // escape \x01 ends where it does only because "l" is no hexadecimal digit.
  settings->m_CodeBox->insertText("Poll\n\tUp\x01load\x7f");
  EXPECT_EQ(settings->m_CodeBox->getText(), "pollupload");
  // Confirming runs the text as a code, which is seen from the one report it sends.
  settings->m_CodeBox->confirm();
  EXPECT_EQ(CountSentStatistics("survey"), 1);
}

// Fifteen of the widest letters stay inside the settings' window, clear of the hint
// beside them and of the info button.
TEST_F(TitleScreensTest, ATypedCodeStaysInsideItsWindow) {
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/main1.plist");
  auto settings = Open<c_MainSettings>("mainsettings");
  ASSERT_NE(settings->m_CodeBox, nullptr);
  settings->m_CodeBox->insertText(std::string(c_MainSettings::kCodeLength, 'w'));
  // Taking the front of an empty list is undefined, so the test has to stop here if no text was
  // drawn.
  ASSERT_FALSE(settings->m_CodeBox->getChildren().empty());
  // Measures the drawn text, not the box, since the text is what could run out of the window.
  const engine::Rect code = ScreenRect(settings->m_CodeBox->getChildren().front());
  const engine::Rect window = ScreenRect(settings->FindButton("window"));
  const engine::Rect hint = ScreenRect(settings->FindLabel("menu_code_hint"));
  const engine::Rect info = ScreenRect(settings->FindButton("secretcode"));
  // Guards the checks below: text of no width would lie clear of everything.
  EXPECT_GT(code.size.width, 100);
  EXPECT_GE(code.getMinX(), window.getMinX());
  EXPECT_LE(code.getMaxX(), window.getMaxX() - 8);
  EXPECT_FALSE(code.intersectsRect(hint));
  EXPECT_FALSE(code.intersectsRect(info));
}

// ---- Pop-ups ----

TEST_F(TitleScreensTest, TheReviveOfferGreysTheDiamondsBelowFifteen) {
  // One diamond short of the price, and exactly the price.
  for (int diamonds : {14, 15}) {
    SCOPED_TRACE(diamonds);
    g_UserData->Diamonds = diamonds;
    g_UserData->Hp = 0;
    auto popup = Open<c_ConfirmReset>("popupdiewatchmovie");
    c_InterfaceLabel* price = popup->FindLabel("number_diamond");
    EXPECT_EQ(price->getString(), "15");
    // The underscore is there because "short" is a keyword.
    const bool short_ = diamonds < 15;
    // The tolerance is needed because opacity is stored in steps of 1/255, where one half has no
    // exact value.
    EXPECT_NEAR(popup->FindButton("menuitem2")->GetOpacity(), short_ ? 0.5f : 1.0f, 0.01);
    EXPECT_NEAR(price->GetOpacity(), short_ ? 0.5f : 1.0f, 0.01);
    if (short_) {
      EXPECT_EQ(price->getColor().r, 204);
      EXPECT_EQ(price->getColor().g, 10);
    }
    // Without an ad manager there is no video to offer.
    EXPECT_FALSE(popup->FindButton("menuitem1")->isVisible());
    EXPECT_EQ(popup->FindLabel("menu_question1")->getString(), "Interface_17");
  }
  // With health left, the same pop-up asks a different question than at 0.
  g_UserData->Hp = 4;
  auto popup = Open<c_ConfirmReset>("popupdiewatchmovie");
  EXPECT_EQ(popup->FindLabel("menu_question1")->getString(), "Interface_21");
  EXPECT_EQ(popup->FindLabel("menu_question2")->getString(), "Interface_22");

  // With the ad manager the video button shows, greyed while no video may be offered.
  CAdManager ads;
  // Points at a local object, so the global must be null again before the function ends. It is
  // cleared right after the pop-up opens, with no assertion in between that could return early.
  g_GlobalAdManager = &ads;
  g_Game->m_Online = false;
  auto offline = Open<c_ConfirmReset>("popupdiewatchmovie");
  g_GlobalAdManager = nullptr;
  c_InterfaceTouch* video = offline->FindButton("menuitem1");
  EXPECT_TRUE(video->isVisible());
  EXPECT_NEAR(video->GetOpacity(), 0.5f, 0.01);
  EXPECT_STREQ(video->GetImageName(), "WatchvideoInactive");
}

TEST_F(TitleScreensTest, TheMovementChoiceStartsTheStoryOnlyFromStageZero) {
  const struct {
    // The index clicked is also the movement mode expected. Stage 0 moves on to 1 whichever mode
    // is picked; stage 3 stays.
    int stage, index, mode, stageAfter;
  } cases[] = {{0, 1, 1, 1}, {0, 0, 0, 1}, {3, 0, 0, 3}, {3, 1, 1, 3}};
  for (const auto& c : cases) {
    g_UserData->FirstLaunch = c.stage;
    // Starts from the opposite mode, so a click that does nothing can't pass.
    g_UserData->MovementMode = static_cast<uint8_t>(1 - c.mode);
    auto choice = Open<c_MovementSelection>("movementselection");
    choice->MenuItemClick(c.index);
    EXPECT_EQ(g_UserData->MovementMode, c.mode);
    EXPECT_EQ(g_UserData->FirstLaunch, c.stageAfter);
  }
}

TEST_F(TitleScreensTest, BothSaveWarningsOpenWhenAskedFor) {
  // The real screen table this time.
  g_SceneManager->SetMenuFactory(nullptr);
  for (const char* name : {"popupwarningdatacorrupted", "popupwarningunabletosave"}) {
    SCOPED_TRACE(name);
    g_SceneManager->PushMenu(name, 0, true);
    // The push takes effect in the manager's update, so the new screen is on top only after this.
    g_SceneManager->update(0);
    c_Scene* top = g_SceneManager->GetTopScene();
    // Asserted before the static cast below, which would not notice a screen of another type.
    ASSERT_NE(dynamic_cast<c_ConfirmReset*>(top), nullptr);
    EXPECT_EQ(top->getName(), name);
    auto* popup = static_cast<c_ConfirmReset*>(top);
    ASSERT_NE(popup->FindLabel("menu_warning_text"), nullptr);
    EXPECT_TRUE(popup->FindButton("menuitemok")->isVisible());
    EXPECT_STREQ(popup->FindButton("menuitemok")->GetAction(), "BackMenu");
    // Empties the stack again, so the second name is tested from the same start as the first.
    g_SceneManager->PopMenu(true);
    g_SceneManager->update(0);
    EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);
  }
}

}  // namespace
