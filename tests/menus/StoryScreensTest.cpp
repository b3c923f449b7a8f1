// The dialogue, tutorial, help and full-map screens on the shipped data, opened the way
// the game opens them (by name, through the scene stack) over the real gameplay scene.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/Localization.h"
#include "app/Input.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "content/NPC.h"
#include "content/Quest.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "interface/Interface.h"
#include "interface/InterfaceLabel.h"
#include "interface/InterfaceTouch.h"
#include "interface/Links.h"
#include "menus/Dialog.h"
#include "menus/FullMap.h"
#include "menus/Help.h"
#include "menus/StoryText.h"
#include "menus/Tutorial.h"
#include "player/Player.h"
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
    PastTheOpening();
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

// The key that closes a page is spent there: the action button of the world below never
// sees it, neither its press nor its release, whether the key is tapped within one frame
// (as a real key often is) or held over a few.
TEST_F(StoryScreensTest, TheKeyThatClosesAPageDoesNotActInTheWorldBelow) {
  Start();
  const c_TouchActions::s_Entry* real = c_TouchActions::Find("Action");
  ASSERT_NE(real, nullptr);
  const c_TouchActions::s_Entry original = *real;
  int held = 0, released = 0;
  c_TouchActions::Register(
      "Action",
      [&](const s_TouchEvent& e) {
        ++held;
        return original.Held ? original.Held(e) : true;
      },
      [&](const s_TouchEvent& e) {
        ++released;
        return original.Release ? original.Release(e) : false;
      },
      original.Limits);
  const struct {
    const char* screen;
    int value;
    engine::KeyCode key;
    int framesHeld;  // 0: down and up within one frame
  } cases[] = {
      {"tutorial", 4, engine::KeyCode::ENTER, 0}, {"tutorial", 4, engine::KeyCode::SPACE, 3},
      {"dialog", 230, engine::KeyCode::SPACE, 0}, {"dialog", 230, engine::KeyCode::ENTER, 2},
      // A trader's page, closed by its focused close button.
      {"menunpcshop", 4, engine::KeyCode::SPACE, 0}, {"menunpcshop", 4, engine::KeyCode::ENTER, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(c.framesHeld));
    c_Interface* screen = Open<c_Interface>(c.screen, c.value);
    ASSERT_NE(screen, nullptr);
    if (auto* dialog = dynamic_cast<c_Dialog*>(screen)) {
      // The last page, read whole: the next press closes it.
      dialog->SkipText();
      dialog->update(0.01f);
      Frames(40);
    } else if (c_InterfaceTouch* close = Button(screen, "menuclose"); close && !dynamic_cast<c_Tutorial*>(screen)) {
      screen->SetFocus(close);
    }
    held = released = 0;
    g_Input->OnKeyPressed(c.key);
    for (int f = 0; f < c.framesHeld; ++f) Frame();
    g_Input->OnKeyReleased(c.key);
    Frames(3);
    EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);
    EXPECT_EQ(held, 0);
    EXPECT_EQ(released, 0);
    g_SceneManager->RemoveAllMenus();
    Frame();
  }
  // A new press afterwards acts in the world again.
  g_Input->OnKeyPressed(engine::KeyCode::SPACE);
  g_Input->OnKeyReleased(engine::KeyCode::SPACE);
  Frames(2);
  EXPECT_EQ(released, 1);
  c_TouchActions::Register("Action", original.Held, original.Release, original.Limits);
}

// A tutorial box over the world leaves the arrows to the walk: its buttons never take
// the focus from them, and the key still walks.
TEST_F(StoryScreensTest, TheArrowsWalkPastATutorialBox) {
  Start();
  c_Tutorial* tutorial = Open<c_Tutorial>("tutorial", 4);
  ASSERT_NE(tutorial, nullptr);
  for (engine::KeyCode key : {engine::KeyCode::RIGHT_ARROW, engine::KeyCode::DOWN_ARROW, engine::KeyCode::LEFT_ARROW,
                              engine::KeyCode::UP_ARROW, engine::KeyCode::D}) {
    g_Input->OnKeyPressed(key);
    Frame();
    EXPECT_EQ(tutorial->GetFocus(), nullptr) << static_cast<int>(key);
    EXPECT_TRUE(g_Input->KeyDirectionX() != 0 || g_Input->KeyDirectionY() != 0) << static_cast<int>(key);
    g_Input->OnKeyReleased(key);
    Frame();
  }
  EXPECT_EQ(g_SceneManager->GetTopScene(), tutorial);
  // Space still turns its page (here the last: it closes).
  g_Input->OnKeyPressed(engine::KeyCode::SPACE);
  Frame();
  g_Input->OnKeyReleased(engine::KeyCode::SPACE);
  Frame();
  EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);
}

// "Your hearts are low" frames the hearts the player has, not the room for all of them.
TEST_F(StoryScreensTest, TheLowHeartsHighlightIsAsWideAsTheHearts) {
  Start();
  ASSERT_NE(g_MainInterface, nullptr);
  for (int maxHp : {8, 16, 40, 60}) {
    SCOPED_TRACE(maxHp);
    g_UserData->MaxHp = maxHp;
    g_UserData->SetHp(3);
    g_UserData->TutorialRead[1] = 0;
    Frame();
    float left = 0, right = 0;
    ASSERT_TRUE(g_MainInterface->HeartsRow(&left, &right));
    c_Tutorial* tutorial = Open<c_Tutorial>("tutorial", 1);
    ASSERT_NE(tutorial, nullptr);
    c_InterfaceTouch* flash = Button(tutorial, "flash");
    ASSERT_NE(flash, nullptr);
    ASSERT_TRUE(flash->isVisible());
    const engine::Rect box = flash->getBoundingBox();
    EXPECT_LE(box.getMinX(), left + 1);
    EXPECT_GE(box.getMaxX(), right);
    EXPECT_LE(box.getMaxX(), right + 8);
    g_SceneManager->RemoveAllMenus();
    Frame();
  }
}

// The in-game Keys screen lists every key the game answers, M (the in-game menu) and E
// (the food button) among them, one row each, none over another, all inside the window.
TEST_F(StoryScreensTest, TheKeysScreenListsEveryKeyOnRowsOfTheirOwn) {
  Start();
  c_Interface* keys = Open<c_Interface>("controls", 0);
  ASSERT_NE(keys, nullptr);
  std::vector<const c_InterfaceLabel*> rows;
  std::set<std::string> listed;
  for (const c_InterfaceLabel* label : keys->m_Labels) {
    const std::string name = label->getName();
    if (name.rfind("menu_key_", 0) != 0 || name.size() < 5 || name.substr(name.size() - 5) != "_keys") continue;
    rows.push_back(label);
    listed.insert(label->GetText());
  }
  for (const char* key : {"Escape", "F11", "F12", "F9", "F3"}) EXPECT_TRUE(listed.count(key)) << key;
  bool menuKey = false, eatKey = false;
  for (const std::string& text : listed) {
    menuKey = menuKey || text.rfind("M,", 0) == 0 || text == "M";
    eatKey = eatKey || text.rfind("E,", 0) == 0;
  }
  EXPECT_TRUE(menuKey) << "M opens the in-game menu";
  EXPECT_TRUE(eatKey) << "E presses the food button";
  const engine::Rect window = Button(keys, "window")->getBoundingBox();
  for (size_t i = 0; i < rows.size(); ++i) {
    const engine::Rect a = rows[i]->getBoundingBox();
    EXPECT_TRUE(window.containsPoint(engine::Vec2(a.getMidX(), a.getMinY())) &&
                window.containsPoint(engine::Vec2(a.getMidX(), a.getMaxY())))
        << rows[i]->GetText();
    for (size_t j = i + 1; j < rows.size(); ++j) {
      const engine::Rect b = rows[j]->getBoundingBox();
      EXPECT_TRUE(a.getMaxY() <= b.getMinY() || b.getMaxY() <= a.getMinY())
          << rows[i]->GetText() << " / " << rows[j]->GetText();
    }
  }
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

// A new game's opening: each place's dialogue opens on its own, and its closing sends
// the player on to the next place.
TEST_F(StoryScreensTest, TheOpeningTravelsThroughItsFourPlacesAsItsDialoguesClose) {
  Quillmoor::FirstBaseScene = "game";
  qm_test::GameStartUpTest::Start(1280, 720, [](c_UserData& record) {
    record.SetMap("beginning");
    record.SetPos(15, 12);
    record.FirstLaunch = 1;
    record.MovementMode = 1;
    record.IntroCompleted = 0;
  });
  ASSERT_FLOAT_EQ(g_Game->m_StoryTimerA, 5);
  const char* places[] = {"futuretownresidence", "medievalland", "dinocave1", "empty"};
  int dialogues = 0;
  for (const char* place : places) {
    SCOPED_TRACE(place);
    bool arrived = false;
    for (int frame = 0; frame < 60 * 40 && !arrived; ++frame) {
      Frame();
      // The player reads each page as it comes.
      if (frame % 10 == 0) {
        if (auto* dialog = dynamic_cast<c_Dialog*>(g_SceneManager->GetTopScene())) {
          if (dialog->IsCompleted() && dialog->m_Quest >= 221 && dialog->m_Quest <= 224) ++dialogues;
          dialog->SelectItem();
        }
      }
      arrived = g_Game->m_Map->getName() == place;
    }
    ASSERT_TRUE(arrived);
  }
  EXPECT_GE(dialogues, 4) << "each place spoke";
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

// A chapter scene replayed on entering the game with the player where the tile to the
// right is missing or taken: the visitor comes to the nearest free tile beside the
// player, the conversation opens, and its end brings the HUD back and the tile as it was.
TEST_F(StoryScreensTest, TheChapterSceneOnEnteringAlwaysEndsWhereverThePlayerStands) {
  const struct {
    const char* map;
    int x, y;
  } places[] = {
      {"medievalland", 59, 7},  // the map's last column
      {"beginning", 15, 12},    // room to the right: the visitor comes there
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.map);
    if (m_Root) Stop();
    Quillmoor::FirstBaseScene = "game";
    qm_test::GameStartUpTest::Start(1280, 720, [&](c_UserData& record) {
      record.SetMap(place.map);
      record.SetPos(place.x, place.y);
      record.FirstLaunch = 5;
      record.IntroCompleted = 1;
      record.MovementMode = 1;
      for (int id = 225; id <= 291; ++id) record.CompletedQuest[id] = 1;
      record.CompletedQuest[253] = 0;
    });
    ASSERT_EQ(g_Game->m_Map->getName(), place.map);
    c_Map* map = g_Game->m_Map;
    std::vector<signed char> blocks;
    for (const c_Tile* tile : map->Grid) blocks.push_back(tile->Block);
    Frames(60);
    ASSERT_TRUE(g_Game->m_UpperBar->isVisible()) << "the chapter scene plays";
    c_Tile* visitor = nullptr;
    for (c_Tile* tile : map->Grid) {
      if (tile->NPC && tile->NPC->Id == kVisitingNPC) visitor = tile;
    }
    ASSERT_NE(visitor, nullptr) << "the visitor comes";
    // It may have come before the first look: its tile was free.
    blocks[visitor->GridX + visitor->GridY * map->Width] = 0;
    const int dx = visitor->GridX - g_Game->m_Map->Player->GridX;
    const int dy = visitor->GridY - g_Game->m_Map->Player->GridY;
    EXPECT_EQ(std::abs(dx) + std::abs(dy), 1) << "beside the player";
    if (place.x + 1 < map->Width && blocks[place.x + 1 + place.y * map->Width] == 0) {
      EXPECT_EQ(dx, 1) << "the right first";
    }
    // Arrived, the player talks to the visitor; the conversation's pages are read through.
    Frames(120);
    ASSERT_NE(dynamic_cast<c_Dialog*>(g_SceneManager->GetTopScene()), nullptr) << "the conversation opens";
    for (int page = 0; page < 40 && g_SceneManager->GetMenuCount() > 0; ++page) {
      if (auto* dialog = dynamic_cast<c_Dialog*>(g_SceneManager->GetTopScene())) dialog->SelectItem();
      Frames(40);
    }
    EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);
    Frames(300);
    EXPECT_EQ(visitor->NPC, nullptr);
    EXPECT_FALSE(g_Game->m_UpperBar->isVisible()) << "the scene ends";
    EXPECT_FALSE(g_Game->m_LowerBar->isVisible());
    EXPECT_TRUE(g_Game->m_HUD->isVisible());
    for (size_t i = 0; i < map->Grid.size(); ++i) ASSERT_EQ(map->Grid[i]->Block, blocks[i]) << "tile " << i;
  }
}

// The saved map is built while the studio card shows: its zone tutorial waits for the
// world to come in front, and is read only then.
TEST_F(StoryScreensTest, AZoneTutorialWaitsUntilTheWorldIsShown) {
  constexpr int kIceKingdomTutorial = 25;
  qm_test::GameStartUpTest::Start(1280, 720, [](c_UserData& record) {
    record.SetMap("icekingdom");
    record.SetPos(52, 50);
    record.FirstLaunch = 5;
    record.IntroCompleted = 1;
    record.MovementMode = 1;
  });
  Frames(120);
  EXPECT_EQ(g_UserData->TutorialRead[kIceKingdomTutorial], 0) << "not read unseen";
  const c_Scene* top = g_SceneManager->GetTopScene();
  EXPECT_TRUE(top == nullptr || top->getName() != "tutorial") << "not over the title";
  g_SceneManager->SwitchTo("game");
  for (int frame = 0; frame < 200 && g_SceneManager->IsFading(); ++frame) Frame();
  Frames(2);
  ASSERT_NE(g_SceneManager->GetTopScene(), nullptr);
  EXPECT_EQ(g_SceneManager->GetTopScene()->getName(), "tutorial");
  EXPECT_EQ(g_UserData->TutorialRead[kIceKingdomTutorial], 1);
}

// "--start" on a fresh save: the world runs at once (no movement choice waiting over
// it), and a cave without a light says in the log where the darkness sends the player.
TEST_F(StoryScreensTest, AStartPlaceGivesAReadyPlayerAndSaysWhenTheDarkMovesIt) {
  const struct {
    const char* map;
    int x, y;
    bool dark;
  } starts[] = {{"dinoland", 52, 41, false}, {"dinocave2", 2, 15, true}};
  for (const auto& start : starts) {
    SCOPED_TRACE(start.map);
    if (m_Root) Stop();
    std::vector<std::string> lines;
    engine::LogSink old = engine::setLogSink([&lines](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    Quillmoor::StartPlace = {true, start.map, start.x, start.y};
    Quillmoor::FirstBaseScene = "game";
    qm_test::GameStartUpTest::Start(1280, 720);
    for (int frame = 0; frame < 200 && g_SceneManager->IsFading(); ++frame) Frame();
    Frames(2);
    Quillmoor::StartPlace = s_StartPlace();
    engine::setLogSink(old);
    const c_Scene* top = g_SceneManager->GetTopScene();
    EXPECT_TRUE(top && top->getName() != "movementselection") << "nothing waits to be chosen";
    bool told = false;
    for (const std::string& line : lines) told = told || line.find("the darkness sends the player to dinoland") != std::string::npos;
    EXPECT_EQ(told, start.dark);
    if (start.dark) {
      EXPECT_EQ(g_Game->m_TransitionKind, c_Game::TransitionLight);
    } else {
      EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);
      EXPECT_FALSE(g_SceneManager->IsGamePaused());
      const float clock = g_Game->Clock;
      Frames(10);
      EXPECT_GT(g_Game->Clock, clock) << "the world runs";
    }
  }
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
    // It ends with the hearts shown (the page's rectangle has room for every heart).
    float left = 0, right = 0;
    ASSERT_TRUE(g_MainInterface && g_MainInterface->HeartsRow(&left, &right));
    EXPECT_NEAR(box.getMaxX(), std::ceil(right) + std::lround(3.0f * static_cast<float>(g_GlobalScaling)), 0.5f);
    EXPECT_LT(box.getMaxX(), page->HighlightX2);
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

// The third tutorial invites the player to the game's social page, only when there is
// an address to open.
TEST_F(StoryScreensTest, TheTutorialsLikeButtonShowsOnlyWithAnAddress) {
  const struct {
    const char* links;
    bool shown;
  } cases[] = {{"<root/>", false},
               {"<root><Link name=\"SocialWeb\" url=\"https://social.quillmoor.invalid/page\"/></root>", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.links);
    Start();
    c_Links::LoadFromBytes("links.data", c.links);
    c_Tutorial* tutorial = Open<c_Tutorial>("tutorial", 3);
    ASSERT_NE(tutorial, nullptr);
    Frames(900);
    ASSERT_EQ(g_SceneManager->GetTopScene(), tutorial);
    ASSERT_TRUE(tutorial->IsCompleted());
    EXPECT_EQ(Button(tutorial, "facebooklike")->isVisible(), c.shown);
  }
  c_Links::LoadFromBytes("links.data", "<root/>");
}

TEST_F(StoryScreensTest, AMissingTutorialClosesAtOnceAndIsReported) {
  Start();
  ClearSentStatistics();
  g_UserData->UserNumber = 4321;
  c_Tutorial* tutorial = Open<c_Tutorial>("tutorial", 98);
  ASSERT_NE(tutorial, nullptr);
  Frame();
  EXPECT_EQ(g_SceneManager->GetMenuCount(), 0);
  EXPECT_EQ(CountSentStatistics("Tutorial"), 1);
  EXPECT_EQ(CountSentStatistics("TutorialPage"), 1);
  for (const s_SentStatistic& sent : SentStatistics()) EXPECT_EQ(sent.user, 4321) << sent.name;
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
