// The dialogue, tutorial, help and full-map screens on the shipped data, opened the way
// the game opens them (by name, through the scene stack) over the real gameplay scene.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/Localization.h"
#include "app/Input.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "content/Quest.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "interface/Interface.h"
#include "interface/InterfaceTouch.h"
#include "menus/Dialog.h"
#include "menus/FullMap.h"
#include "menus/Help.h"
#include "menus/StoryText.h"
#include "menus/Tutorial.h"
#include "save/UserData.h"
#include "services/AdManager.h"
#include "services/Statistics.h"
#include "world/Map.h"
#include "world/Tile.h"
#include "tests/game/RealGame.h"

namespace {

class StoryScreensTest : public qm_test::GameStartUpTest {
 protected:
  void TearDown() override { Stop(); }

  void Stop() {
    qm_test::GameStartUpTest::TearDown();
    Quillmoor::FirstBaseScene = "introscreen";
  }

  // A new game on "beginning", the gameplay scene in front, the first fade over.
  void Start(int width = 1280, int height = 720) {
    if (m_Root) Stop();
    Quillmoor::FirstBaseScene = "game";
    qm_test::GameStartUpTest::Start(width, height);
    for (int frame = 0; frame < 120 && g_SceneManager->IsFading(); ++frame) Frame();
    // Past the opening's first moment, so that its own dialogue does not come up.
    g_Game->m_StoryTimerA = 0;
    g_UserData->FirstLaunch = 1;
    Frame();
    g_SceneManager->RemoveAllMenus();
    Frame();
    ASSERT_EQ(g_SceneManager->GetMenuCount(), 0);
  }

  // One frame as the program runs it: the update, then the pool lets go of what closed.
  void Frame(float dt = 1.0f / 60) {
    m_Root->update(dt);
    engine::AutoreleasePool::getInstance()->clear();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  template <class T>
  T* Open(const char* name, int value) {
    g_SceneManager->PushMenu(name, value, true);
    Frame();
    return dynamic_cast<T*>(g_SceneManager->GetTopScene());
  }

  static c_InterfaceLabel* Label(c_Interface* screen, const char* name) { return screen->FindLabel(name); }
  static c_InterfaceTouch* Button(c_Interface* screen, const char* name) { return screen->FindButton(name); }
};

TEST(StoryText, SentenceEndsHoldTheTypingAndCharactersStayWhole) {
  const struct {
    const char* shown;
    float delay;
  } cases[] = {
      {"", 0.04f},           {"Hello", 0.04f},          {"Hello.", 0.5f},         {"Hey!", 0.5f},
      {"Why?", 0.5f},        {"\xE3\x80\x82", 0.5f},    {"\xEF\xBC\x81", 0.5f},   {"\xEF\xBC\x8E", 0.5f},
      {"\xEF\xBC\x9F", 0.5f}, {"\xE0\xA5\xA4", 0.5f},   {"a, b", 0.04f},          {"caf\xC3\xA9", 0.04f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(story::TypingDelay(c.shown), c.delay) << c.shown;

  const std::string text = "a\xC3\xA9\xE3\x80\x82z";
  EXPECT_EQ(story::CharacterEnd(text, 0), 1u);
  EXPECT_EQ(story::CharacterEnd(text, 1), 3u);
  EXPECT_EQ(story::CharacterEnd(text, 3), 6u);
  EXPECT_EQ(story::CharacterEnd(text, 6), 7u);
  EXPECT_EQ(story::CharacterEnd(text, 99), text.size());
  EXPECT_EQ(story::BoxImage(0), "menu_background_1");
  EXPECT_EQ(story::BoxImage(4), "menu_background_4");
  EXPECT_EQ(story::BoxImage(9), "menu_background_6");

  // "Hi. Yo": H, i and "." each after 0.04 s; the space waits the half second.
  story::c_Typing typing;
  typing.Start("Hi. Yo");
  float clock = 0;
  std::string shownAt;
  for (int step = 0; step < 100 && !typing.Done(); ++step) {
    clock += 0.01f;
    if (typing.Step(0.01f) == story::c_Typing::Added && typing.Length() == 4) shownAt = std::to_string(clock);
  }
  EXPECT_TRUE(typing.Done());
  EXPECT_NEAR(std::stof(shownAt), 0.04f * 3 + 0.5f, 0.015f);
}

TEST_F(StoryScreensTest, ADialoguePageTypesOutATapCompletesItAndTheNextTapTurnsIt) {
  Start();
  c_Dialog* dialog = Open<c_Dialog>("dialog", 225);
  ASSERT_NE(dialog, nullptr);
  c_InterfaceLabel* text = Label(dialog, "DialogText");
  ASSERT_NE(text, nullptr);
  const std::string whole = g_Game->GetQuest(225)->GetText();
  ASSERT_GT(whole.size(), 10u);
  EXPECT_STREQ(text->GetText(), "");
  for (int i = 0; i < 3; ++i) dialog->update(0.04f);
  EXPECT_EQ(std::string(text->GetText()), whole.substr(0, 3));
  EXPECT_FALSE(Button(dialog, "arrownext")->isVisible());
  EXPECT_FALSE(dialog->IsCompleted());

  // A tap on the page: the page is whole at once, the buttons follow with the delay.
  dialog->SelectItem();
  EXPECT_EQ(std::string(text->GetText()), whole);
  EXPECT_EQ(dialog->m_Quest, 225);
  dialog->update(0.01f);
  EXPECT_TRUE(dialog->IsCompleted());
  EXPECT_EQ(g_UserData->CompletedQuest[225], 1);
  dialog->update(0.6f);
  EXPECT_TRUE(Button(dialog, "arrownext")->isVisible());
  EXPECT_FALSE(Button(dialog, "menuclose")->isVisible());

  // The second tap turns the page.
  dialog->SelectItem();
  EXPECT_EQ(dialog->m_Quest, 226);
  EXPECT_STREQ(text->GetText(), "");
  EXPECT_FALSE(dialog->IsCompleted());
}

TEST_F(StoryScreensTest, EnterShowsThePageWholeThenTurnsItAndClosesTheLast) {
  Start();
  c_Dialog* dialog = Open<c_Dialog>("dialog", 229);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(g_Input, nullptr);
  g_Input->OnKeyPressed(engine::KeyCode::ENTER);
  Frame();
  EXPECT_TRUE(dialog->m_Typing.Done());
  EXPECT_EQ(dialog->m_Quest, 229);
  g_Input->OnKeyPressed(engine::KeyCode::ENTER);
  Frame();
  EXPECT_EQ(dialog->m_Quest, 230);
  for (int press = 0; press < 2; ++press) {
    g_Input->OnKeyPressed(engine::KeyCode::ENTER);
    Frame();
  }
  EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);
  EXPECT_EQ(g_UserData->CompletedQuest[230], 1);

  c_Tutorial* tutorial = Open<c_Tutorial>("tutorial", 4);
  ASSERT_NE(tutorial, nullptr);
  g_Input->OnKeyPressed(engine::KeyCode::SPACE);
  Frame();
  EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);
}

TEST_F(StoryScreensTest, TheStoryWalksThroughTheFirstStageOnTheScreens) {
  Start();
  c_Dialog* dialog = Open<c_Dialog>("dialog", 225);
  ASSERT_NE(dialog, nullptr);
  // Talk: Orrin's pages 225 to 230, read with taps and "Next".
  for (int page = 225; page <= 230; ++page) {
    ASSERT_EQ(dialog->m_Quest, page);
    const bool self = g_Game->GetQuest(page)->Self;
    EXPECT_EQ(Button(dialog, "icon_perso")->isVisible(), !self) << page;
    if (!self) {
      const std::string face = std::string(g_Game->GetNPC(g_Game->GetQuest(page)->Giver)->Resource) + "_face";
      EXPECT_STREQ(Button(dialog, "icon_perso")->GetImageName(), face.c_str()) << page;
    }
    dynamic_cast<c_Menu*>(g_SceneManager->GetTopScene())->SkipText();
    Frames(40);  // the half second after the page's last full stop
    EXPECT_TRUE(dialog->IsCompleted()) << page;
    if (page < 230) {
      g_SceneManager->NextPage();
      Frame();
    }
  }
  // The quest: the last page sets its story condition and is done.
  EXPECT_EQ(g_UserData->Condition[150], 1);
  EXPECT_TRUE(Button(dialog, "menuclose")->isVisible());
  EXPECT_FALSE(Button(dialog, "arrownext")->isVisible());
  g_SceneManager->NextPage();  // "Next" on the last page closes the dialogue
  Frame();
  EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);
  EXPECT_EQ(g_UserData->IntroCompleted, 1);
  for (int page = 225; page <= 230; ++page) EXPECT_EQ(g_UserData->CompletedQuest[page], 1) << page;

  // Orrin's first task is in the quest list as soon as he has named it.
  {
    c_Interface* quests = Open<c_Interface>("menuquest", 0);
    ASSERT_NE(quests, nullptr);
    const char* task = g_Localization ? g_Localization->GetString("q231_name") : nullptr;
    ASSERT_NE(task, nullptr);
    bool listed = false;
    for (int row = 0; row < 7; ++row) {
      const c_InterfaceLabel* name = Label(quests, ("menu_item" + std::to_string(row)).c_str());
      listed = listed || (name && name->isVisible() && std::string(name->GetText()) == task);
    }
    EXPECT_TRUE(listed) << "the quest list does not show \"" << task << "\"";
    g_SceneManager->RemoveAllMenus();
    Frame();
  }

  // A reward: quest 3 hands out twenty of object 41, once, however often it is read.
  const unsigned before = g_UserData->Inventory[41] == c_UserData::kNeverOwned ? 0 : g_UserData->Inventory[41];
  for (int reading = 0; reading < 2; ++reading) {
    c_Dialog* reward = Open<c_Dialog>("dialog", 3);
    ASSERT_NE(reward, nullptr);
    reward->SkipText();
    Frame();
    if (reading == 0) {
      EXPECT_GT(reward->m_RewardTimer, 2.0f);
      EXPECT_EQ(reward->m_RewardKind, 41);
    }
    g_SceneManager->PopMenu(true);
    Frame();
  }
  EXPECT_EQ(g_UserData->Inventory[41], before + 20);

  // The next stage: 231 to 233 end with the trip to Gleamspire.
  dialog = Open<c_Dialog>("dialog", 231);
  ASSERT_NE(dialog, nullptr);
  for (int page = 231; page <= 233; ++page) {
    ASSERT_EQ(dialog->m_Quest, page);
    dialog->SelectItem();
    Frame();
    g_SceneManager->NextPage();
    Frame();
  }
  EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);
  ASSERT_NE(g_Game->m_NextMap, nullptr);
  EXPECT_EQ(g_Game->m_NextMap->getName(), "futuretowncenter");
  EXPECT_EQ(g_Game->m_DestX, 57);
  EXPECT_EQ(g_Game->m_DestY, 35);
}

// What one closing action leaves behind: the screen it asked for, the map faded to.
struct s_After {
  std::string Opened;
  float TimerB = 0;  // the opening's timer as the action left it (the next frame runs it down)
};

bool Travels(const char* map, int x, int y) {
  return g_Game->m_NextMap && g_Game->m_NextMap->getName() == map && g_Game->m_DestX == x && g_Game->m_DestY == y;
}

TEST_F(StoryScreensTest, TheChapterSceneEndsWhenItsLastPageCloses) {
  Start();
  // The scene as the chapter plays it: the bars, no HUD, the visitor right of the player.
  g_Game->SetCutscene();
  int x = 0, y = 0;
  g_Game->PlayerTile(&x, &y);
  c_Tile* visitor = g_Game->m_Map->GetTile(x + 1, y);
  ASSERT_NE(visitor, nullptr);
  visitor->LoadTempNPC();
  Frames(200);
  ASSERT_NE(visitor->NPC, nullptr);
  ASSERT_TRUE(g_Game->m_UpperBar->isVisible());

  // The visitor's arrival has the player talk to it; the chapter's own page replaces
  // that conversation here.
  g_SceneManager->RemoveAllMenus();
  Frames(1);
  c_Dialog* dialog = Open<c_Dialog>("dialog", 230);
  ASSERT_NE(dialog, nullptr);
  dialog->SelectItem();
  Frames(40);
  dialog->SelectItem();  // the last page: the dialogue closes, the visitor leaves
  Frames(2);
  EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);
  EXPECT_EQ(g_UserData->IntroCompleted, 1);
  Frames(700);
  EXPECT_EQ(visitor->NPC, nullptr);
  EXPECT_FALSE(g_Game->m_UpperBar->isVisible());
  EXPECT_FALSE(g_Game->m_LowerBar->isVisible());
  EXPECT_TRUE(g_Game->m_HUD->isVisible());
}

TEST_F(StoryScreensTest, EachLastPageRunsItsStoryAction) {
  using t_Check = bool (*)(const s_After&);
  const struct {
    int last;
    t_Check check;
  } rows[] = {
      {100, [](const s_After& a) { return a.Opened == "menunpcshop" && g_Game->GetNPC(23)->TradeKind == c_NPC::Sells; }},
      {166, [](const s_After&) { return g_Game->GetNPC(49)->TradeKind == c_NPC::Converts; }},
      {221, [](const s_After& a) { return a.TimerB == 1.0f; }},
      {222, [](const s_After& a) { return a.TimerB == 1.0f; }},
      {223, [](const s_After& a) { return a.TimerB == 0.05f; }},
      {224, [](const s_After& a) { return a.TimerB == 0.05f; }},
      {230, [](const s_After&) { return g_UserData->IntroCompleted == 1; }},
      {233, [](const s_After&) { return Travels("futuretowncenter", 57, 35); }},
      {240, [](const s_After&) { return Travels("dinoland", 52, 41); }},
      {246, [](const s_After&) { return Travels("futuretowncenter", 46, 40); }},
      {250, [](const s_After&) { return Travels("woodenhouse1", 10, 10); }},
      {254, [](const s_After& a) { return a.Opened == "chapter" && g_UserData->FirstLaunch == 6; }},
      {255, [](const s_After&) { return Travels("icekingdom", 40, 64); }},
      {259, [](const s_After&) { return Travels("futuretowncenter", 46, 40); }},
      {275, [](const s_After&) { return g_UserData->Condition[135] == 1 && g_Game->NewRecipe[81]; }},
      {280, [](const s_After&) { return Travels("ending", 19, 24); }},
      {289, [](const s_After& a) { return a.Opened == "postcard"; }},
      {2, [](const s_After& a) { return a.Opened.empty() && !g_Game->m_NextMap; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.last);
    Start();
    s_After after;
    g_SceneManager->SetMenuFactory([&](const char* name, int, bool) -> c_Scene* {
      after.Opened = name;
      return nullptr;
    });
    EXPECT_EQ(c_Dialog::RunClosingAction(row.last), row.last != 2);
    after.TimerB = g_Game->m_StoryTimerB;
    Frame();
    EXPECT_TRUE(row.check(after));
    g_SceneManager->SetMenuFactory(nullptr);
  }
}

TEST_F(StoryScreensTest, ABrokenChainStopsWhereItBreaksWithoutLooping) {
  Start();
  // A chain that comes back to its start, and one that points nowhere.
  g_Game->GetQuest(226)->Next = 225;
  c_Dialog* dialog = Open<c_Dialog>("dialog", 225);
  ASSERT_NE(dialog, nullptr);
  g_SceneManager->NextPage();
  Frame();
  EXPECT_EQ(dialog->m_Quest, 226);
  g_SceneManager->NextPage();
  Frame();
  EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);

  g_Game->GetQuest(226)->Next = 349;  // no such page
  dialog = Open<c_Dialog>("dialog", 226);
  ASSERT_NE(dialog, nullptr);
  g_SceneManager->NextPage();
  Frame();
  EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);

  Open<c_Dialog>("dialog", 345);  // a first page that does not exist: closed as it opens
  Frame();
  EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);
}

TEST_F(StoryScreensTest, TheTutorialHighlightCoversItsRectangleOnEachScreen) {
  const struct {
    int width, height;
  } screens[] = {{1280, 720}, {2560, 1440}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.width);
    Start(screen.width, screen.height);
    const c_TutorialList* page = g_Game->GetTutorial(1);
    ASSERT_TRUE(page && page->HasHighlight);
    c_Tutorial* tutorial = Open<c_Tutorial>("tutorial", 1);
    ASSERT_NE(tutorial, nullptr);
    c_InterfaceTouch* flash = Button(tutorial, "flash");
    ASSERT_TRUE(flash->isVisible());
    const engine::Rect box = flash->getBoundingBox();
    const float h = static_cast<float>(screen.height);
    EXPECT_NEAR(box.origin.x, page->HighlightX1, 0.5f);
    EXPECT_NEAR(box.size.width, page->HighlightX2 - page->HighlightX1, 0.5f);
    // The box is bottom-up; the page's rectangle top-down.
    EXPECT_NEAR(h - (box.origin.y + box.size.height), page->HighlightY1, 0.5f);
    EXPECT_NEAR(box.size.height, page->HighlightY2 - page->HighlightY1, 0.5f);
    EXPECT_EQ(g_UserData->TutorialRead[1], 1);
    // It pulses and the page can still be closed.
    const float opacity = flash->GetOpacity();
    tutorial->update(1.0f / 60);
    EXPECT_NEAR(flash->GetOpacity(), opacity - 0.02f, 0.01f);
    EXPECT_TRUE(Button(tutorial, "closetutorial")->isVisible());
  }
  int x1 = -50, y1 = 10, x2 = 40, y2 = 900;
  EXPECT_TRUE(c_Tutorial::ClampHighlight(800, 480, &x1, &y1, &x2, &y2));
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y2, 480);
  int a1 = 900, b1 = 10, a2 = 1000, b2 = 20;
  EXPECT_FALSE(c_Tutorial::ClampHighlight(800, 480, &a1, &b1, &a2, &b2));
}

TEST_F(StoryScreensTest, AMissingTutorialClosesAtOnceAndIsReported) {
  Start();
  ClearSentStatistics();
  c_Tutorial* tutorial = Open<c_Tutorial>("tutorial", 98);
  ASSERT_NE(tutorial, nullptr);
  Frame();
  EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);
  EXPECT_EQ(CountSentStatistics("Tutorial"), 1);
  EXPECT_EQ(CountSentStatistics("TutorialPage"), 1);
}

TEST_F(StoryScreensTest, TheHintsSecondPartCostsFifteenDiamondsOnce) {
  const struct {
    int diamonds;
    bool paidAfter;
    int diamondsAfter;
  } rows[] = {{14, false, 14}, {15, true, 0}, {40, true, 25}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.diamonds);
    Start();
    g_UserData->Diamonds = row.diamonds;
    c_Help* help = Open<c_Help>("help", 0);
    ASSERT_NE(help, nullptr);
    ASSERT_GE(help->m_Help, 0);
    EXPECT_FALSE(Button(help, "clickhelp2")->isVisible());
    EXPECT_TRUE(Button(help, "WatchVideo")->isVisible());  // the video service and its action are there
    EXPECT_NEAR(Button(help, "Diamond")->GetOpacity(), row.diamonds < 15 ? 0.5f : 1.0f, 0.01f);
    help->MenuItemClick(0);
    const c_HelpList* hint = nullptr;
    for (const auto& entry : g_Game->Helps) {
      if (entry->Id == help->m_Help) hint = entry.get();
    }
    ASSERT_TRUE(hint && hint->Text1);
    EXPECT_EQ(std::string(Label(help, "Help1Description")->GetText()), *hint->Text1);
    help->MenuItemClick(2);
    EXPECT_EQ(help->IsPaid(), row.paidAfter);
    EXPECT_EQ(g_UserData->Diamonds, row.diamondsAfter);
    EXPECT_EQ(Label(help, "Help2Description")->isVisible(), row.paidAfter);
    // A paid hint is never bought again.
    help->MenuItemClick(1);
    EXPECT_EQ(g_UserData->Diamonds, row.diamondsAfter);
    g_SceneManager->PopMenu(true);
    Frame();
    c_Help* again = Open<c_Help>("help", 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Button(again, "clickhelp2")->isVisible(), row.paidAfter);
    EXPECT_EQ(Button(again, "Diamond")->isVisible(), !row.paidAfter);
  }
}

TEST_F(StoryScreensTest, TheVideoButtonWaitsForItsActionAndAVideoPaysTheSecondPart) {
  Start();
  g_UserData->Diamonds = 0;
  c_Help* help = Open<c_Help>("help", 0);
  ASSERT_NE(help, nullptr);
  const bool action = c_TouchActions::Find("WatchVideo") != nullptr;
  Frame();
  EXPECT_EQ(Button(help, "WatchVideo")->isVisible(), action && g_GlobalAdManager != nullptr);
  // The video's reward arrives with the help screen on top.
  CAdManager::GiveRwards();
  EXPECT_TRUE(help->IsPaid());
  EXPECT_EQ(g_UserData->Diamonds, 0);
  EXPECT_TRUE(Label(help, "Help2Description")->isVisible());
  EXPECT_FALSE(Button(help, "WatchVideo")->isVisible());
  EXPECT_FALSE(Button(help, "Diamond")->isVisible());
}

TEST_F(StoryScreensTest, TheFullMapFogsWhatTheRecordHasNotDiscovered) {
  Start();
  c_Map* map = g_Game->m_Map;
  ASSERT_NE(map, nullptr);
  c_FullMap::s_Crop crop;
  ASSERT_TRUE(c_FullMap::CropOf(*map, &crop));
  const size_t all = c_FullMap::FogTiles(*g_UserData, map->MapId, crop).size();
  ASSERT_GT(all, 0u);
  // Three discovered cells: the fog over them goes, nothing else changes.
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{3, 5}, std::pair{11, 7}}) {
    g_UserData->SetDiscoveredMap(map->MapId, x + crop.Left, y + crop.Top);
  }
  const auto fog = c_FullMap::FogTiles(*g_UserData, map->MapId, crop);
  EXPECT_LT(fog.size(), all);
  for (const auto& [i, j] : fog) {
    EXPECT_FALSE(c_FullMap::Discovered(*g_UserData, map->MapId, i + crop.Left, j + crop.Top)) << i << ", " << j;
  }
  EXPECT_TRUE(c_FullMap::Discovered(*g_UserData, map->MapId, 3 + crop.Left, 3 + crop.Top));
  EXPECT_FALSE(c_FullMap::Discovered(*g_UserData, map->MapId, 9 + crop.Left, 9 + crop.Top));

  // Opening: one fog sprite per fog tile and four frame pieces; every tile goes back.
  const engine::Vec2 before = map->GetTile(4, 4)->getPosition();
  const float scale = map->GetTile(4, 4)->getScale();
  c_FullMap* full = Open<c_FullMap>("fullmap", 0);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->m_Overlays.size(), fog.size() + 4);
  EXPECT_NE(full->m_Texture, nullptr);
  EXPECT_EQ(full->m_CellSize, c_FullMap::CellSize(crop, 1280, 720, g_GlobalScaling));
  EXPECT_EQ(map->GetTile(4, 4)->getPosition(), before);
  EXPECT_FLOAT_EQ(map->GetTile(4, 4)->getScale(), scale);
  g_SceneManager->PopMenu(true);
  Frame();
  EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);

  // A crop that leaves nothing, and a screen wider than the map: the height decides.
  c_FullMap::s_Crop wide{0, 0, 10, 10};
  EXPECT_EQ(c_FullMap::CellSize(wide, 2000, 600, 1), 50);
  EXPECT_EQ(c_FullMap::CellSize(wide, 300, 2000, 1), 30);
}

}  // namespace
