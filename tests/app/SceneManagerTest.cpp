/*
 * Tests the stack of scenes that c_SceneManager keeps as its children: base scenes, then menus,
 * with the black filter last. Pushes and pops are requests that update carries out, so a test
 * makes its requests and then runs frames before looking at the result. A base switch darkens the
 * filter, drops the menus and changes the current scene at full black, and then clears. The
 * fixture replaces the menu factory with one that notes the names asked for, and its recording
 * scenes note the order of updates.
 */
#include "app/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Input.h"
#include "app/Sprite.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "save/UserData.h"
#include "tests/app/AppTestSupport.h"

namespace {

std::vector<std::string> g_Updates;  // names of the scenes updated, in order

// A plain scene that records its updates and can pop itself.
class c_RecordingScene : public c_Scene {
 public:
  explicit c_RecordingScene(const char* name) : c_Scene(name) {}
  // An inactive scene leaves no entry. The star marks a touch already taken by a scene updated
  // earlier in the frame; the flag is set after the entry is written, so the scene that takes the
  // touch gets no star itself.
  void update(float dt) override {
    if (!m_Active) return;
    g_Updates.push_back(getName() + (g_TouchProcessed ? "*" : ""));
    if (takesTouch) g_TouchProcessed = true;
    c_Scene::update(dt);
  }
  bool takesTouch = false;
};

// The caller does not own the result: the pool will drop the reference made by new, so the scene
// must be added to a manager before the pool is emptied.
c_Scene* c_IntroScreenStandIn() {
  c_Scene* scene = new c_Scene("introscreen");
  scene->autorelease();
  return scene;
}

class SceneManagerTest : public apptest::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    g_Updates.clear();
    m_Manager = c_SceneManager::create();
    m_Manager->retain();
    m_Manager->SetMenuFactory([this](const char* name, int value, bool) -> c_Scene* {
      // Noted before the name is examined, so m_Opened also lists requests that open nothing, such
      // as "unknown".
      m_Opened.push_back(std::string(name) + ":" + std::to_string(value));
      if (std::string(name) == "unknown") return nullptr;
      c_RecordingScene* menu = new c_RecordingScene(name);
      menu->autorelease();
      return menu;
    });
    // The fixture keeps the reference that new gives for both scenes, so a test can still examine
    // them after the manager has let them go.
    m_Intro = new c_RecordingScene("introscreen");
    m_Game = new c_RecordingScene("game");
    m_Manager->Add(m_Intro);
    m_Manager->Add(m_Game);
  }
  void TearDown() override {
    m_Intro->release();
    m_Game->release();
    m_Manager->release();
    // A record belongs to a test body and is gone by now, so a test that stopped early must not
    // leave its pointer for the next one.
    g_UserData = nullptr;
    HeadlessTest::TearDown();
  }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) m_Manager->update(1.0f / 60);
  }
  // Switches to a base scene and runs frames until the fade has cleared.
  void SwitchAndSettle(const char* name) {
    m_Manager->SwitchTo(name);
    // The limit of 200 frames turns a fade that does not end into a failed test instead of a hang.
    for (int i = 0; i < 200 && m_Manager->IsFading(); ++i) Frame();
    ASSERT_FALSE(m_Manager->IsFading());
  }
  // Child names, first to last.
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (engine::Node* child : m_Manager->getChildren()) names.push_back(child->getName());
    return names;
  }
  c_Scene* Scene(const char* name) const { return m_Manager->Find(name); }

  c_SceneManager* m_Manager = nullptr;
  c_RecordingScene* m_Intro = nullptr;
  c_RecordingScene* m_Game = nullptr;
  std::vector<std::string> m_Opened;
};

using Names = std::vector<std::string>;

TEST_F(SceneManagerTest, TheGameSceneBringsTheBlackFilterWhichStaysLast) {
  EXPECT_EQ(Stack(), (Names{"introscreen", "game", "_TopFilter"}));
  c_Sprite* filter = m_Manager->GetTopFilter();
  ASSERT_NE(filter, nullptr);
  EXPECT_FLOAT_EQ(filter->getGlobalZOrder(), 4);
  // Half the 1280 by 720 screen plus one: 641 and 361.
  EXPECT_FLOAT_EQ(filter->getScaleX(), 1280.0f / 2 + 1);
  EXPECT_FLOAT_EQ(filter->getScaleY(), 720.0f / 2 + 1);
  EXPECT_FALSE(m_Intro->isVisible());
  EXPECT_EQ(m_Manager->GetTopScene(), m_Game);

  SwitchAndSettle("game");
  // A new menu goes in just below the filter, so a fade covers it too. GetTopScene passes over the
  // filter and returns the menu.
  m_Manager->PushMenu("menu", 0, true);
  Frame();
  EXPECT_EQ(Stack(), (Names{"introscreen", "game", "menu", "_TopFilter"}));
  EXPECT_EQ(m_Manager->GetTopScene(), Scene("menu"));
}

TEST_F(SceneManagerTest, TheFirstSwitchDarkensInOneFrameThenClears) {
  m_Manager->SwitchTo("introscreen");
  EXPECT_TRUE(m_Intro->isVisible());  // shown at once under the curtain
  // This first switch needs a single frame to reach full black, and the scene becomes current and
  // active in that same frame.
  Frame();
  EXPECT_EQ(m_Manager->GetCurrentBaseScene(), m_Intro);
  EXPECT_TRUE(m_Intro->IsActive());
  EXPECT_FLOAT_EQ(m_Manager->GetFilterOpacity(), 1);
  // At 1/60 s a frame the clearing takes 25 frames, about 0.42 s. The limit of 100 stops a stuck
  // fade from looping for ever.
  int frames = 0;
  while (m_Manager->IsFading() && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 25);
  EXPECT_FLOAT_EQ(m_Manager->GetTopFilter()->GetOpacity(), 0);
}

TEST_F(SceneManagerTest, OnlyTheLastOfTwoRequestsInAFrameOpens) {
  SwitchAndSettle("game");
  m_Manager->PushMenu("menuitem", 0, true);
  // The second request replaces the waiting one, so the factory is asked once, with 42 passed
  // through as the value.
  m_Manager->PushMenu("detailitem", 42, true);
  Frame();
  EXPECT_EQ(m_Opened, (Names{"detailitem:42"}));
  EXPECT_EQ(m_Manager->GetMenuCount(), 1);
}

TEST_F(SceneManagerTest, APopBeforeAPushInOneFrameOpensOnTheRemainingStack) {
  SwitchAndSettle("game");
  m_Manager->PushMenu("menu", 0, true);
  Frame();
  m_Manager->PushMenu("menuitem", 0, true);
  Frame();
  c_Scene* menu = Scene("menu");
  EXPECT_FALSE(menu->IsActive());
  EXPECT_FALSE(menu->isVisible());

  // Both requests wait for the frame, where the pop is done first: menu, menuitem becomes menu and
  // then menu, menutools. With the push first, the pop would take menutools away again.
  m_Manager->PopMenu(false);
  m_Manager->PushMenu("menutools", 0, true);
  Frame();
  EXPECT_EQ(Stack(), (Names{"introscreen", "game", "menu", "menutools", "_TopFilter"}));
  EXPECT_FALSE(menu->IsActive());  // re-activated by the pop, covered again by the push
  EXPECT_TRUE(Scene("menutools")->IsActive());
  EXPECT_EQ(m_Manager->GetMenuCount(), 2);
}

// The pause lasts as long as a menu is left: with two open, the first pop wakes the lower one and
// the game stays paused until the second.
TEST_F(SceneManagerTest, PoppingUncoversTheMenuBelowAndTheLastPopUnpauses) {
  SwitchAndSettle("game");
  EXPECT_FALSE(m_Manager->IsGamePaused());
  m_Manager->PushMenu("menu", 0, true);
  Frame();
  m_Manager->PushMenu("menuitem", 0, true);
  Frame();
  EXPECT_TRUE(m_Manager->IsGamePaused());

  m_Manager->PopMenu(true);
  Frame();
  c_Scene* menu = Scene("menu");
  EXPECT_TRUE(menu->IsActive());
  EXPECT_TRUE(menu->isVisible());
  EXPECT_TRUE(m_Manager->IsGamePaused());
  EXPECT_EQ(Scene("menuitem"), nullptr);

  m_Manager->PopMenu(true);
  Frame();
  EXPECT_FALSE(m_Manager->IsGamePaused());
  EXPECT_EQ(Stack(), (Names{"introscreen", "game", "_TopFilter"}));

  m_Manager->PopMenu(true);  // nothing left to pop
  Frame();
  EXPECT_EQ(Stack(), (Names{"introscreen", "game", "_TopFilter"}));
  EXPECT_TRUE(m_Game->IsActive());
}

TEST_F(SceneManagerTest, ASwitchClosesEveryMenuWhenTheScreenIsBlack) {
  SwitchAndSettle("introscreen");
  m_Manager->PushMenu("mainmenu", 0, true);
  Frame();
  m_Manager->PushMenu("mainsettings", 0, true);
  Frame();
  m_Manager->SwitchTo("game");
  // The loop ends with the frame that reaches full black, so the checks after it see the stack in
  // the very frame of the change.
  while (m_Manager->GetFilterOpacity() < 1) {
    EXPECT_EQ(m_Manager->GetMenuCount(), 2) << "menus stay while the screen darkens";
    Frame();
  }
  EXPECT_EQ(m_Manager->GetMenuCount(), 0);
  EXPECT_EQ(Stack(), (Names{"introscreen", "game", "_TopFilter"}));
  EXPECT_FALSE(m_Intro->isVisible());
  EXPECT_FALSE(m_Intro->IsActive());
  EXPECT_TRUE(m_Game->isVisible());
  EXPECT_TRUE(m_Game->IsActive());
  EXPECT_EQ(m_Manager->GetCurrentBaseScene(), m_Game);
}

// Two things must hold when the fade clears: FirstLaunch is 0 and no menu lies over the game. The
// second and third cases each break one of them.
TEST_F(SceneManagerTest, ANewGameAsksForTheMovementChoiceWhenTheFadeClears) {
  std::unique_ptr<c_UserData> record(new c_UserData());
  g_UserData = record.get();
  SwitchAndSettle("introscreen");
  const struct {
    int firstLaunch;
    bool menuOverGame;  // a menu opened while the screen cleared
    bool asks;
  } cases[] = {{0, false, true}, {1, false, false}, {0, true, false}};
  for (const auto& c : cases) {
    record->FirstLaunch = c.firstLaunch;
    m_Manager->SwitchTo("game");
    while (m_Manager->GetCurrentBaseScene() != m_Game) Frame();
    if (c.menuOverGame) {
      m_Manager->PushMenu("dialog", 3, true);
      Frame();
    }
    // Forgets the dialog pushed above, so the count below covers just what the manager opens by
    // itself.
    m_Opened.clear();
    for (int i = 0; i < 200 && m_Manager->IsFading(); ++i) Frame();
    // One more frame, because a menu requested as the fade clears may need another update to open.
    Frame();
    EXPECT_EQ(m_Opened.size(), c.asks ? 1u : 0u) << c.firstLaunch << " " << c.menuOverGame;
    if (c.asks) {
      EXPECT_EQ(m_Opened[0], "movementselection:0");
    }
    // Going back to the intro closes the menus and makes the next switch to the game a real one.
    SwitchAndSettle("introscreen");
  }
  g_UserData = nullptr;
}

// The progress restarts only once the screen is black: the player never sees the new
// game's state under a screen still darkening. What a restart carries over stays.
TEST_F(SceneManagerTest, AResetWaitsUntilTheScreenStopsDarkening) {
  const std::filesystem::path dir = std::filesystem::path(QM_TEST_BINARY_DIR) / "scene-reset-save";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string oldWritable = files->getWritablePath();
  // The reset saves the new game, so writing is moved to a directory of this test's own and the
  // old path is put back at the end.
  files->setWritablePath(dir.string() + "/");
  std::unique_ptr<c_UserData> record(new c_UserData());
  record->Init();
  // These differ from the values of a new game, so a reset shows: Hp goes from 3 to 16 and
  // FirstLaunch from 4 to 0, while Diamonds must stay 99.
  record->Hp = 3;
  record->Diamonds = 99;
  record->FirstLaunch = 4;
  g_UserData = record.get();

  SwitchAndSettle("game");
  m_Manager->SwitchTo("introscreen");
  m_Manager->m_ResetRequested = true;
  while (m_Manager->GetFilterOpacity() < 1) {
    Frame();
    // The opacity is read again because the frame just run may have reached full black, and the
    // reset happens in that frame.
    if (m_Manager->GetFilterOpacity() < 1) {
      EXPECT_EQ(record->Hp, 3) << "the old game stays while the screen darkens";
      EXPECT_EQ(record->FirstLaunch, 4);
    }
  }
  EXPECT_FALSE(m_Manager->m_ResetRequested);
  EXPECT_EQ(record->Hp, 16) << "a new game once the screen is black";
  EXPECT_EQ(record->FirstLaunch, 0);
  EXPECT_EQ(record->Diamonds, 99) << "the diamonds are carried over";
  EXPECT_TRUE(std::filesystem::exists(dir / "save.db")) << "the new game is saved";

  g_UserData = nullptr;
  files->setWritablePath(oldWritable);
  std::filesystem::remove_all(dir);
}

TEST_F(SceneManagerTest, TopMostScenesUpdateFirstAndTakeTheTouch) {
  SwitchAndSettle("game");
  m_Manager->PushMenu("menu", 0, true);
  Frame();
  // The cast holds because the fixture's factory builds its menus as c_RecordingScene.
  static_cast<c_RecordingScene*>(Scene("menu"))->takesTouch = true;
  g_Updates.clear();
  g_TouchProcessed = true;  // left over from the previous frame: cleared first
  Frame();
  // The covered menu-less game stays paused but is still updated after the menu.
  EXPECT_EQ(g_Updates, (Names{"menu", "game*"}));
}

TEST_F(SceneManagerTest, NamesThatOpenNothingLeaveTheStackAlone) {
  SwitchAndSettle("game");
  // A factory that returns null must not pause the game, since there would be no menu whose
  // closing could unpause it.
  m_Manager->PushMenu("unknown", 0, true);
  Frame();
  EXPECT_EQ(m_Manager->GetMenuCount(), 0);
  EXPECT_FALSE(m_Manager->IsGamePaused());
  // Longer than the name field, which keeps kMenuNameSize - 1 characters and leaves the last place
  // for the terminator.
  std::string tooLong(500, 'x');
  m_Manager->PushMenu(tooLong.c_str(), 0, true);  // cut to the name field
  Frame();
  EXPECT_EQ(m_Opened.back(), std::string(c_SceneManager::kMenuNameSize - 1, 'x') + ":0");
  m_Manager->PushMenu(nullptr, 0, true);
  Frame();
  EXPECT_EQ(m_Opened.back(), ":0") << "no name reads as an empty one";
}

// A screen asked for that no class opens is never dropped unseen: the log says so, once
// per name. The save warnings either open or are logged.
TEST_F(SceneManagerTest, AMenuNoClassOpensIsLoggedOnce) {
  std::vector<std::string> log;
  // The sink writes into a local vector, so the old sink has to be back before the test returns.
  engine::LogSink old = engine::setLogSink([&log](engine::LogLevel, const std::string& line) { log.push_back(line); });
  // Counts the log lines that hold the name in quotes, so a name inside a longer one does not
  // match.
  auto mentions = [&log](const std::string& name) {
    int n = 0;
    for (const std::string& line : log) n += line.find("\"" + name + "\"") != std::string::npos;
    return n;
  };
  SwitchAndSettle("game");
  m_Manager->SetMenuFactory(nullptr);  // the real table of screens
  for (const char* name : {"no such screen", "popupwarningunabletosave", "popupwarningdatacorrupted"}) {
    SCOPED_TRACE(name);
    log.clear();
    // A menu built here is autoreleased with the case.
    const bool opens = c_SceneManager::CreateMenuByName(name, 0, true) != nullptr;
    const int before = m_Manager->GetMenuCount();
    m_Manager->PushMenu(name, 0, true);
    Frame();
    m_Manager->PushMenu(name, 0, true);
    Frame();
    // The real table has already said whether the name has a screen, so the test holds either way:
    // two pushes open two menus, or open none and log one line.
    if (opens) {
      EXPECT_EQ(m_Manager->GetMenuCount(), before + 2);
    } else {
      EXPECT_EQ(m_Manager->GetMenuCount(), before);
      EXPECT_EQ(mentions(name), 1) << "logged once";
    }
  }
  // Two requests in one frame: the one replaced is logged too.
  log.clear();
  m_Manager->PushMenu("popupwarningdatacorrupted", 0, true);
  m_Manager->PushMenu("mainmenu", 0, true);
  // Checked before the frame runs, so the line has to come from the second PushMenu call as it
  // replaces the waiting request.
  EXPECT_EQ(mentions("popupwarningdatacorrupted"), 1);
  Frame();
  engine::setLogSink(old);
}

TEST_F(SceneManagerTest, ReplaceSceneSwapsTheGameAndReopensTheMainMenu) {
  SwitchAndSettle("game");
  m_Manager->PushMenu("menu", 0, true);
  Frame();
  c_RecordingScene* fresh = new c_RecordingScene("game");
  // Takes effect without a frame: fresh takes the old game's place, hidden, and the open menu is
  // removed. The main menu is an ordinary request and opens in the next frame.
  m_Manager->ReplaceScene(fresh, m_Game);
  EXPECT_EQ(Stack(), (Names{"introscreen", "game", "_TopFilter"}));
  EXPECT_EQ(m_Manager->Find("game"), fresh);
  EXPECT_FALSE(fresh->isVisible());
  EXPECT_EQ(m_Manager->GetMenuCount(), 0);
  Frame();
  EXPECT_EQ(m_Opened.back(), "mainmenu:0");
  EXPECT_EQ(m_Manager->GetTopScene(), Scene("mainmenu"));
  // Gives up the test's own reference; the manager still holds one.
  fresh->release();
}

// Stands outside the fixture because SetUp there adds a game scene, which brings the curtain
// before any switch. It therefore opens and shuts the Director itself.
TEST(SceneManagerStartTest, AGameSceneAddedAfterTheFirstSwitchGoesBelowTheCurtain) {
  ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", 1280, 720, true));
  c_SceneManager* manager = c_SceneManager::create();
  manager->Add(c_IntroScreenStandIn());
  manager->SwitchTo("introscreen");  // no gameplay scene yet: the switch brings the curtain
  c_Scene* game = new c_Scene("game");
  manager->Add(game);
  game->release();
  ASSERT_EQ(manager->getChildrenCount(), 3u);
  EXPECT_EQ(manager->getChildren().back()->getName(), "_TopFilter");
  EXPECT_EQ(manager->GetTopScene(), game);
  // The manager was not retained, so emptying the pool destroys it, and this has to happen before
  // the Director is shut down.
  engine::AutoreleasePool::getInstance()->clear();
  engine::Director::getInstance()->shutdown();
}

TEST_F(SceneManagerTest, SwapTopScenesExchangesTheTwoBelowTheFilter) {
  SwitchAndSettle("game");
  m_Manager->PushMenu("menu", 0, true);
  Frame();
  // The order goes from game, menu to menu, game, and the filter stays last so that it still
  // covers both.
  m_Manager->SwapTopScenes();
  EXPECT_EQ(Stack(), (Names{"introscreen", "menu", "game", "_TopFilter"}));
}

TEST_F(SceneManagerTest, OpeningAMenuForgetsTheTouchThatOpenedIt) {
  c_Input input(nullptr);
  g_Input = &input;
  SwitchAndSettle("game");
  input.OnTouchBegan(0, 10, 10);
  input.OnTouchEnded(0, 10, 10);  // the release a button acted on
  ASSERT_TRUE(input.IsTap(0));
  // The tap is made after the settling frames, so opening the menu has to clear it. Otherwise the
  // new menu could act on the same release that opened it.
  m_Manager->PushMenu("menu", 0, true);
  Frame();
  EXPECT_FALSE(input.IsTap(0));
  // The input object is a local, so the global must not go on pointing at it.
  g_Input = nullptr;
}

}  // namespace
