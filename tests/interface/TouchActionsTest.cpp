// The game's touch actions: what each one does for a slot state and a gate, that the
// shipped layouts name only registered actions, that bad parameters disable a button,
// and that the action key presses the action button once.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/SceneManager.h"
#include "engine/Events.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "interface/Interface.h"
#include "interface/TouchActionCheck.h"
#include "interface/Links.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "services/AdManager.h"
#include "tests/interface/InterfaceTestSupport.h"
#include "world/Map.h"

namespace {

using interfacetest::Held;

// Press turns each state into the flags it gives Touch: Held passes down true and its opposite
// false, and both released states pass the reverse. ReleasedAfterDrag also moves the start point
// and marks the slot as moved, so a row can tell a tap from a scroll.
enum class e_Slot { Released, Held, ReleasedAfterDrag };

// Conditions around the button that Apply copies into the globals before a press. The gate
// constants below fill these fields by position, so a new field belongs at the end and a
// reordering has to be matched in each constant.
struct s_Gate {
  bool paused = false;
  bool online = true;
  bool darkCave = false;
  bool video = false;
};

// Builds the globals the actions read and write, around one empty layer. The members are public
// because the table's lambdas live outside the class and reach the record, the game and the
// manager through a TouchActionTest reference.
class TouchActionTest : public interfacetest::LayerTest {
 public:
  // Runs the base fixture first, then points each global at an object this fixture holds. Starting
  // values are chosen so that a row can see a change: sound starts at 1, so a successful toggle
  // must leave 0.
  void SetUp() override {
    LayerTest::SetUp();
    m_Record.reset(new c_UserData());
    // Marks each inventory entry as never owned, so the count of 1 that the dark cave row expects
    // in entry 43 can only come from the action.
    for (uint16_t& count : m_Record->Inventory) count = c_UserData::kNeverOwned;
    // The revive rows set Hp to 0 and expect 10 back, which is this maximum.
    m_Record->MaxHp = 10;
    m_Record->Hp = 10;
    m_Record->SoundOn = 1;
    m_Record->MusicOn = 1;
    m_Record->InterfaceItem = -1;
    c_UserData::SaveFileHeld = true;  // nothing here writes a save file
    g_UserData = m_Record.get();
    m_Game = std::make_unique<c_Game>("game");
    g_Game = m_Game.get();
    m_Manager = c_SceneManager::create();
    // The fixture takes its own reference here and gives it back in TearDown, so the manager stays
    // alive for the whole test.
    m_Manager->retain();
    // Records the requested name and builds no scene. Rows can then compare the list of menus
    // without any menu being drawn or run; tests that need a real scene replace this factory.
    m_Manager->SetMenuFactory([this](const char* name, int, bool) -> c_Scene* {
      m_Menus.push_back(name);
      return nullptr;
    });
    g_SceneManager = m_Manager;
    // The buttons here use this 100 by 100 frame. With a button placed at (100, 100), the touch at
    // (110, 110) lies inside it.
    AddFrame("box", 100, 100);
    m_Layer = new c_Interface("layer");
    m_Layer->setContentSize(engine::Size(1280, 720));
  }
  // Takes things down roughly from users to used: the ad manager goes before its network is
  // unregistered, and the layer is released while the scene manager is still set. g_Game is
  // cleared before the game is destroyed, so the global never points at a freed game.
  void TearDown() override {
    delete g_GlobalAdManager;
    g_GlobalAdManager = nullptr;
    // The registered network is a member of this fixture, so leaving it registered would hand the
    // next test a dangling pointer.
    engine::Platform::setVideoNetwork(0, nullptr);
    m_Layer->release();
    g_SceneManager = nullptr;
    m_Manager->release();
    // The seams are static and outlive the fixture, so they go back to their default values for
    // the next test.
    c_MainInterface::Seams = s_HudSeams();
    c_UserData::SaveFileHeld = false;
    g_Player = nullptr;
    g_Game = nullptr;
    m_Game.reset();
    g_UserData = nullptr;
    LayerTest::TearDown();
  }

  // Sets the world up for one press and may be called again within a test, as the MovePlayer test
  // does. Paused, online and video are overwritten on each call, while darkCave only adds a map: a
  // later gate with it false leaves the current map in place.
  void Apply(const s_Gate& gate) {
    m_Game->m_Paused = gate.paused ? 1 : 0;
    m_Game->m_Online = gate.online;
    if (gate.darkCave) {
      m_Game->m_Map = new c_Map("cave");
      m_Game->m_Map->MapType = c_Map::Cave;
    }
    m_Network.available = gate.video;
    engine::Platform::setVideoNetwork(0, &m_Network);
    // Created on the first call, after the network is registered, and kept for later calls.
    // TearDown deletes it.
    if (!g_GlobalAdManager) g_GlobalAdManager = new CAdManager();
  }

  // A button with the action at (100, 100), touched in slot 0 in `state`.
  bool Press(const char* action, int p1, int p2, const char* text, e_Slot state) {
    auto* button = new c_InterfaceTouch("b", action, p1, p2, text, nullptr, m_Layer, "box", 1, true);
    m_Layer->addChild(button);
    // Drops the reference from new, leaving the layer as the owner. The pointer is still used
    // below, which relies on addChild having taken its own reference.
    button->release();
    button->setPosition(100, 100);
    Touch(110, 110, state == e_Slot::Held, state != e_Slot::Held);
    // Makes the release look like the end of a sideways drag of 50: with TouchX at 110 the start
    // becomes 60, and the vertical distance stays 0. This comes after Touch because it works from
    // the position stored there.
    if (state == e_Slot::ReleasedAfterDrag) {
      g_Input->StartX[0] = g_Input->TouchX[0] - 50;
      g_Input->StartY[0] = g_Input->TouchY[0];
      g_Input->TouchMoved[0] = true;
    }
    // Asks the button directly instead of going through the layer, so other buttons from earlier
    // presses play no part. The result says whether the button took the touch, not whether the
    // action changed anything: ReviveDiamond with 14 diamonds returns true and does nothing.
    return button->CheckforTouch(static_cast<unsigned>(g_Input->TouchX[0]), static_cast<unsigned>(g_Input->TouchY[0]),
                                 0, 0.1f);
  }

  std::vector<std::string> Menus() {
    // Gives the manager one pass to handle what the action asked for before the names are read.
    // The list grows over the whole test and is not cleared here.
    m_Manager->update(0);
    return m_Menus;
  }

  // A video network whose rewarded video is ready or not; showing one counts.
  struct s_Network : engine::VideoNetwork {
    void setListener(engine::VideoListener*) override {}
    void load(const std::string&) override {}
    bool isAvailable(const std::string&) override { return available; }
    // Counts first and compares after, so the first call already gives 1 > 0 and reports success.
    bool show(const std::string&) override { return ++shown > 0; }
    bool available = false;
    int shown = 0;
  };

  std::unique_ptr<c_UserData> m_Record;
  std::unique_ptr<c_Game> m_Game;
  c_SceneManager* m_Manager = nullptr;
  c_Interface* m_Layer = nullptr;
  s_Network m_Network;
  std::vector<std::string> m_Menus;
};

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters and digits. setUp may be null, but check is called without a test and must be set.
struct s_TouchCase {
  const char* name;
  const char* action;
  int p1, p2;
  const char* text;
  e_Slot slot;
  s_Gate gate;
  std::function<void(TouchActionTest&)> setUp;
  bool taken;
  std::function<void(TouchActionTest&)> check;
};

class TouchActionTable : public TouchActionTest, public ::testing::WithParamInterface<s_TouchCase> {};

// The gate is applied before the row's own setup, so a row can override anything the gate set. The
// taken flag is compared with EXPECT, which lets check run and report even when the flag is wrong.
TEST_P(TouchActionTable, DoesWhatItsRowSays) {
  const s_TouchCase& c = GetParam();
  Apply(c.gate);
  if (c.setUp) c.setUp(*this);
  EXPECT_EQ(Press(c.action, c.p1, c.p2, c.text, c.slot), c.taken);
  c.check(*this);
}

// Wraps a row's statements in a lambda that captures nothing, so they reach the test only through
// t and the globals. Commas are fine inside parentheses, but one outside them would split the
// macro argument. Some bodies read only g_Input, hence maybe_unused.
#define T(body) []([[maybe_unused]] TouchActionTest & t) { body }
const s_Gate kDefault{};
const s_Gate kPaused{true, true, false, false};
// A video is ready but the game is offline, so when the row sees no cooldown start, being offline
// is the only reason.
const s_Gate kOffline{false, false, false, true};
const s_Gate kDark{false, true, true, false};
const s_Gate kVideo{false, true, false, true};

// The diamond rows pin the price at 15: 14 is refused and kept, 15 leaves 0, and 20 in the dark
// cave leaves 5. Press starts a release with the previous-touch flag set, so finding it false
// afterwards means the action used the release up, and finding it true after a drag means it did
// not. For WatchVideo, a shown video starts a cooldown of 30, while parameter 0 pays 10 diamonds
// at once and starts 40. Only the unknown action leaves the touch untaken.
INSTANTIATE_TEST_SUITE_P(
    Rows, TouchActionTable,
    ::testing::Values(
        s_TouchCase{"SoundOff", "ToggleSound", 0, 0, nullptr, e_Slot::Released, kDefault, nullptr, true,
                    T(EXPECT_EQ(t.m_Record->SoundOn, 0); EXPECT_FALSE(g_Input->PrevTouchDown[0]);)},
        s_TouchCase{"MusicOn", "ToggleMusic", 0, 0, nullptr, e_Slot::Released, kDefault,
                    T(t.m_Record->MusicOn = 0;), true, T(EXPECT_EQ(t.m_Record->MusicOn, 1);)},
        s_TouchCase{"HoldingAReleaseActionTakesTheTouchOnly", "ToggleSound", 0, 0, nullptr, e_Slot::Held, kDefault,
                    nullptr, true, T(EXPECT_EQ(t.m_Record->SoundOn, 1);)},
        s_TouchCase{"CloseMenuAfterADrag", "CloseMenu", 0, 0, nullptr, e_Slot::ReleasedAfterDrag, kDefault, nullptr,
                    true, T(EXPECT_TRUE(g_Input->PrevTouchDown[0]) << "the release is not used up";)},
        s_TouchCase{"ReviveDiamondWith14", "ReviveDiamond", 0, 0, nullptr, e_Slot::Released, kDefault,
                    T(t.m_Record->Diamonds = 14; t.m_Record->Hp = 0;), true,
                    T(EXPECT_EQ(t.m_Record->Diamonds, 14); EXPECT_EQ(t.m_Record->Hp, 0);)},
        s_TouchCase{"ReviveDiamondWith15", "ReviveDiamond", 0, 0, nullptr, e_Slot::Released, kDefault,
                    T(t.m_Record->Diamonds = 15; t.m_Record->Hp = 0;), true,
                    T(EXPECT_EQ(t.m_Record->Diamonds, 0); EXPECT_EQ(t.m_Record->Hp, 10);
                      EXPECT_FLOAT_EQ(t.m_Game->m_ReviveDelay, 30);)},
        s_TouchCase{"ReviveDiamondInTheDark", "ReviveDiamond", 0, 0, nullptr, e_Slot::Released, kDark,
                    T(t.m_Record->Diamonds = 20;), true,
                    T(EXPECT_EQ(t.m_Record->Diamonds, 5); EXPECT_EQ(t.m_Record->Inventory[43], 1);)},
        s_TouchCase{"LoadMenuFromAListAfterADrag", "LoadMenu", 0, 0, "menumap", e_Slot::ReleasedAfterDrag, kDefault,
                    nullptr, true, T(EXPECT_TRUE(t.Menus().empty());)},
        s_TouchCase{"LoadMenuElsewhereAfterADrag", "LoadMenu", 0, 0, "menuitem", e_Slot::ReleasedAfterDrag, kDefault,
                    nullptr, true, T(EXPECT_EQ(t.Menus(), std::vector<std::string>{"menuitem"});)},
        s_TouchCase{"SelectSeedOnAnEmptySlot", "SelectSeed", 2, 0, nullptr, e_Slot::Released, kDefault, nullptr, true,
                    T(EXPECT_FALSE(g_Input->PrevTouchDown[0]);)},
        s_TouchCase{"WatchVideoShowsOne", "WatchVideo", 1, 0, nullptr, e_Slot::Released, kVideo, nullptr, true,
                    T(EXPECT_EQ(t.m_Network.shown, 1); EXPECT_FLOAT_EQ(t.m_Record->VideoCooldown, 30);)},
        s_TouchCase{"WatchVideoDuringTheCooldown", "WatchVideo", 1, 0, nullptr, e_Slot::Released, kVideo,
                    T(t.m_Record->VideoCooldown = 12;), true, T(EXPECT_FLOAT_EQ(t.m_Record->VideoCooldown, 12);)},
        s_TouchCase{"WatchVideoOfflineGivesNothing", "WatchVideo", 1, 0, nullptr, e_Slot::Released, kOffline, nullptr,
                    true, T(EXPECT_FLOAT_EQ(t.m_Record->VideoCooldown, 0);)},
        s_TouchCase{"NoVideoRewardsAtOnce", "WatchVideo", 0, 0, nullptr, e_Slot::Released, kDefault,
                    T(t.m_Record->ShowVideoPopUp = 1;), true,
                    T(EXPECT_EQ(t.m_Record->Diamonds, 10); EXPECT_FLOAT_EQ(t.m_Record->VideoCooldown, 40);
                      EXPECT_EQ(t.m_Record->ShowVideoPopUp, 0);)},
        s_TouchCase{"ResetData", "ResetData", 0, 0, nullptr, e_Slot::Released, kDefault, nullptr, true,
                    T(EXPECT_TRUE(t.m_Manager->m_ResetRequested); EXPECT_FALSE(t.m_Manager->m_ResetChallenge);)},
        s_TouchCase{"PlaceItemWithoutASelection", "PlaceItemInterface", -1, 0, nullptr, e_Slot::Released, kDefault,
                    T(t.m_Record->ActionItem = -5;), true, T(EXPECT_EQ(t.m_Record->ActionItem, -5);)},
        s_TouchCase{"UnknownActionTakesNoTouch", "Spinn", 0, 0, nullptr, e_Slot::Released, kDefault, nullptr, false,
                    T((void)t;)}),
    [](const ::testing::TestParamInfo<s_TouchCase>& info) { return std::string(info.param.name); });
#undef T

// Uses the held state because this action works while the finger is down. The paused press comes
// first, while TouchMove is still false, so the later true can only come from the second press.
TEST_F(TouchActionTest, MovePlayerSetsTheTargetOnlyWhenNotPaused) {
  c_Player* player = new c_Player();
  Held<c_Player> hold(player);
  g_Player = player;
  Apply(kPaused);
  Press("MovePlayer", 0, 0, nullptr, e_Slot::Held);
  EXPECT_FALSE(player->TouchMove);
  // Clears the pause on the same game and player, so the gate is the only thing that differs
  // between the two presses.
  Apply(kDefault);
  Press("MovePlayer", 0, 0, nullptr, e_Slot::Held);
  EXPECT_TRUE(player->TouchMove);
  EXPECT_FLOAT_EQ(player->TouchX, 110);
  EXPECT_FLOAT_EQ(player->TouchY, 110) << "top-down, as the movement control reads it";
}

// Menu entries reach the top scene with their number.
TEST_F(TouchActionTest, MenuEntriesReachTheTopScene) {
  // Stands in for a menu and remembers the last number each handler received. The -1 start means
  // nothing arrived, which no press here sends.
  struct c_Probe : c_Scene {
    explicit c_Probe(const char* name) : c_Scene(name) {}
    void MenuItemClick(int index) override { clicked = index; }
    void MenuItemInfo(int index) override { info = index; }
    int clicked = -1, info = -1;
  };
  c_Probe* probe = nullptr;
  // Replaces the recording factory with one that returns a real scene. The autorelease leaves
  // ownership to the manager, and probe is a borrowed pointer that is good while the menu stays
  // open.
  m_Manager->SetMenuFactory([&probe](const char* name, int, bool) -> c_Scene* {
    probe = new c_Probe(name);
    probe->autorelease();
    return probe;
  });
  m_Manager->PushMenu("menuitem", 0, true);
  // The push is handled in this update, so probe is checked only afterwards. The ASSERT stops the
  // test before a null probe would be read below.
  m_Manager->update(0);
  ASSERT_NE(probe, nullptr);
  // The two presses send different numbers, 3 and 5, so a mix-up between the click and info
  // handlers would show.
  EXPECT_TRUE(Press("MenuItemClick", 3, 0, nullptr, e_Slot::Released));
  EXPECT_TRUE(Press("MenuItemInfo", 5, 0, nullptr, e_Slot::Released));
  EXPECT_EQ(probe->clicked, 3);
  EXPECT_EQ(probe->info, 5);
  EXPECT_FALSE(g_Input->PrevTouchDown[0]);
}

// The layouts the game ships name only actions that exist, with parameters they take.
TEST(ShippedLayouts, NameOnlyRegisteredActions) {
  // The resource root is shared by the whole process. It is put back before the expectation, so a
  // failure here cannot send later tests to the wrong data.
  const std::string old = engine::FileUtils::getInstance()->getResourceRoot();
  engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);
  std::ostringstream report;
  const int faults = RunTouchActionCheck(report);
  engine::FileUtils::getInstance()->setResourceRoot(old);
  EXPECT_EQ(faults, 0) << report.str();
}

// A button that must be refused. The second parameter is fixed at 0 in the test, and a null text
// leaves the text attribute out of the layout altogether.
struct s_BadButton {
  const char* action;
  int p1;
  const char* text;
  const char* reported;  // part of the message
};

class BadButtons : public TouchActionTest, public ::testing::WithParamInterface<s_BadButton> {};

// Checks the same mistake twice: CheckButton must describe it, and a button built from XML with
// the same values must end up without an action.
TEST_P(BadButtons, DoNothingAndAreReportedWithTheirLayout) {
  const s_BadButton& c = GetParam();
  const std::string problem = c_TouchActions::CheckButton(c.action, c.p1, 0, c.text);
  EXPECT_NE(problem.find(c.reported), std::string::npos) << problem;

  // Built from a layout, the button takes no touch.
  std::string xml = std::string("<root><buttons><button name=\"bad\" resource=\"box\" posx=\"100\" posy=\"100\" "
                                "posxrelative=\"left\" posyrelative=\"top\" action=\"") +
                    c.action + "\" Parameter1=\"" + std::to_string(c.p1) + "\"" +
                    (c.text ? std::string(" ParameterSring=\"") + c.text + "\"" : std::string()) +
                    "/></buttons></root>";
  c_DataFile data("scenes/bad.data", xml.c_str(), xml.size());
  // Goes through the real layout path, so the parameters are parsed from text as they would be for
  // a layout on disk. The second argument is the layout's path.
  m_Layer->BuildLayout(data.Root(), "scenes/bad.data");
  // The bad button is still created and listed; only its action is missing. ASSERT protects the
  // index 0 used next.
  ASSERT_EQ(m_Layer->m_Touches.size(), 1u);
  EXPECT_EQ(m_Layer->m_Touches[0]->GetAction(), nullptr);
  // A release at a point inside the button, so the refusal comes from the missing action and not
  // from a miss.
  Touch(110, 110, false, true);
  EXPECT_FALSE(m_Layer->m_Touches[0]->CheckforTouch(static_cast<unsigned>(g_Input->TouchX[0]),
                                                    static_cast<unsigned>(g_Input->TouchY[0]), 0, 0.1f));
}

// The quoted ranges include both ends, and several cases sit just outside: -1 for a range starting
// at 0, and -2 for PlaceItemInterface, where -1 is still allowed and is used by a table row.
INSTANTIATE_TEST_SUITE_P(Cases, BadButtons,
                         ::testing::Values(s_BadButton{"Actoin", 0, nullptr, "does not exist"},
                                           s_BadButton{"SelectFood", 9999, nullptr, "Parameter1 9999 is outside 0 to 8"},
                                           s_BadButton{"SelectSeed", -1, nullptr, "Parameter1 -1 is outside 0 to 5"},
                                           s_BadButton{"PlaceItemInterface", -2, nullptr, "outside -1 to 0"},
                                           s_BadButton{"Teleport", 7, nullptr, "Parameter1 7 is outside 0 to 4"},
                                           s_BadButton{"LoadMenu", 0, nullptr, "needs a ParameterSring"},
                                           s_BadButton{"ChangeScene", 0, nullptr, "needs a ParameterSring"}));

// Writes a small resource tree with known mistakes and expects exactly 5 faults: three buttons and
// two links. The valid button named ok is there to show that a good entry adds nothing, and it
// also makes the zero-based numbering visible, since typo is reported as button 1.
TEST(TouchActionCheck, ReportsTheFileAndElementOfEveryBadButton) {
  const std::filesystem::path root = std::filesystem::path(QM_TEST_BINARY_DIR) / "touchactioncheck";
  // Does nothing when the folder is already there, and opening the files below truncates them, so
  // the test can be run again in the same build folder.
  std::filesystem::create_directories(root / "scenes");
  {
    // Both streams live in this inner block, so they are flushed and closed before the check reads
    // the files.
    std::ofstream layout(root / "scenes" / "broken.data");
    layout << "<root><buttons>"
              "<button name=\"ok\" action=\"donothing\"/>"
              "<button name=\"typo\" action=\"Actoin\"/>"
              "<button name=\"far\" action=\"SelectFood\" Parameter1=\"9999\"/>"
              "<button name=\"nowhere\" action=\"LoadMenu\" ParameterSring=\"menunowhere\"/>"
              "</buttons></root>";
    std::ofstream links(root / "scenes" / "links.data");
    links << "<root><Link name=\"PrivacyPolicy\" url=\"javascript:alert(1)\"/><Link name=\"Blog\" url=\"\"/></root>";
  }
  const std::string old = engine::FileUtils::getInstance()->getResourceRoot();
  engine::FileUtils::getInstance()->setResourceRoot(root.string());
  std::ostringstream report;
  const int faults = RunTouchActionCheck(report);
  engine::FileUtils::getInstance()->setResourceRoot(old);
  c_Links::Load();  // back to the built data's links (none found: all empty)
  const std::string text = report.str();
  EXPECT_EQ(faults, 5) << text;
  // Only fragments are compared, so the wording around the file, the element number and the name
  // may change freely.
  for (const char* expected : {"scenes/broken.data: button 1 \"typo\"", "scenes/broken.data: button 2 \"far\"",
                               "button 3 \"nowhere\": \"menunowhere\" is not a screen name",
                               "scenes/links.data: Link 0 \"PrivacyPolicy\"", "Link 1 \"Blog\": unknown link name"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
}

TEST(Links, AnEmptyOrRefusedAddressHidesItsButtonAndOpensNothing) {
  // The last argument asks for a headless window, so opening an address below is logged and starts
  // no browser.
  ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", 1280, 720, true));
  // HasAddress takes a button's action name while Open takes a link. The expectations tie the two
  // together: the first action asked about belongs to Community and Launchgame1 to OtherGames,
  // whose file address is refused just as if it were empty.
  c_Links::LoadFromBytes("links.data",
                         "<root><Link name=\"Community\" url=\"https://chat.quillmoor.invalid/join\"/>"
                         "<Link name=\"OtherGames\" url=\"file:///etc/passwd\"/></root>");
  EXPECT_TRUE(c_Links::HasAddress("LaunchDiscord"));
  EXPECT_TRUE(c_Links::Open(c_Links::Community)) << "headless: logged, not opened";
  EXPECT_FALSE(c_Links::HasAddress("Launchgame1")) << "only http and https are opened";
  EXPECT_FALSE(c_Links::Open(c_Links::OtherGames));
  // This name and the next are not in the loaded data at all, which must count as having no
  // address.
  EXPECT_FALSE(c_Links::HasAddress("PrivacyPolicy"));
  EXPECT_FALSE(c_Links::HasAddress("FacebookLike"));
  // The links are static, so an empty document clears them for the tests that follow.
  c_Links::LoadFromBytes("links.data", "<root/>");
  engine::Director::getInstance()->shutdown();
}

// Space, Enter and the controller's south button press the action button; a key held
// down fires its release once, and platform key repeats are not new presses.
TEST_F(TouchActionTest, ActionKeyPressesTheActionButtonOnce) {
  int held = 0, released = 0;
  // Registers a temporary action whose two functions count their calls. They refer to counters on
  // this test's stack, so the action has to be unregistered before the test ends.
  c_TouchActions::Register(
      "probekey", [&](const s_TouchEvent&) { return ++held > 0; },
      [&](const s_TouchEvent& event) {
        ++released;
        c_TouchActions::ResetSlot(event.Slot);
        return true;
      });
  auto* button =
      new c_InterfaceTouch(c_Interface::kActionButtonName, "probekey", 0, 0, nullptr, nullptr, m_Layer, "box", 1, true);
  m_Layer->addChild(button);
  // The button is not built from a layout, so it is added by hand to the list of touches that
  // ProcessTouches works on. Its special name is what ties it to the action key.
  m_Layer->m_Touches.push_back(button);
  button->release();
  // Starts from an input object with no earlier touches, since this test drives the key handlers
  // instead of Touch.
  g_Input = new c_Input(nullptr);
  // One game frame in miniature. The shared processed flag is cleared first so that a touch taken
  // in one frame does not block the next, and Update comes last so that the layer sees the new key
  // state before it is aged.
  auto frame = [&] {
    g_TouchProcessed = false;
    m_Layer->ProcessTouches(0.016f);
    g_Input->Update();
  };
  g_Input->OnKeyPressed(engine::KeyCode::SPACE);
  frame();
  g_Input->OnKeyPressed(engine::KeyCode::SPACE);  // a repeat while held
  frame();
  // Two frames with the key down give two held calls, one per frame; the repeated key event adds
  // none.
  EXPECT_EQ(held, 2);
  EXPECT_EQ(released, 0);
  g_Input->OnKeyReleased(engine::KeyCode::SPACE);
  frame();
  // The second frame after the release is there to show that the release does not fire again: the
  // count must be 1, not 2.
  frame();
  EXPECT_EQ(released, 1);

  // A press and release within one frame is one tap.
  g_Input->OnKeyPressed(engine::KeyCode::ENTER);
  g_Input->OnKeyReleased(engine::KeyCode::ENTER);
  frame();
  frame();
  // The tap adds one release and no held call, as held is still 2 at the end of the test.
  EXPECT_EQ(released, 2);

  // Not through a menu opened over the layer.
  m_Manager->SetMenuFactory([](const char* name, int, bool) -> c_Scene* {
    auto* menu = new c_Scene(name);
    menu->autorelease();
    return menu;
  });
  m_Manager->PushMenu("menuitem", 0, true);
  m_Manager->update(0);
  // Makes sure a menu really is open, since the unchanged counters below are meant to show that it
  // blocks the key.
  ASSERT_EQ(m_Manager->GetMenuCount(), 1);
  g_Input->OnKeyPressed(engine::KeyCode::SPACE);
  frame();
  g_Input->OnKeyReleased(engine::KeyCode::SPACE);
  frame();
  EXPECT_EQ(held, 2);
  EXPECT_EQ(released, 2);
  c_TouchActions::Unregister("probekey");
}

}  // namespace
