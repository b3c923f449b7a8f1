// Touches and keys: who is offered a touch and in what order, what a taken touch hears
// afterwards, cancelling, and how SDL's mouse, fingers, keys and controllers arrive.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlEvents.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;

namespace {

// Records every call as "name:phase:id@x,y".
struct Recorder {
  // Lines are added in the order the dispatcher calls back, so a test compares the whole vector to
  // check both who was called and when.
  std::vector<std::string> log;
  EventListenerTouchOneByOne listener;
  // The callbacks capture this and the dispatcher is given the address of listener, so a Recorder
  // must stay where it was built and outlive the last dispatch. A copy's callbacks would still
  // write to the first one's log.
  Recorder(const std::string& name, bool take, bool swallow = false) {
    listener.setSwallowTouches(swallow);
    // Coordinates are cut to whole numbers, so the tests pass whole ones and can compare exact
    // strings.
    auto note = [this, name](const char* phase, Touch* t) {
      log.push_back(name + ":" + phase + ":" + std::to_string(t->getId()) + "@" +
                    std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                    std::to_string(static_cast<int>(t->getLocation().y)));
    };
    // The result decides whether this listener hears the touch's later phases; the call is logged
    // either way, so a declined offer still shows.
    listener.onTouchBegan = [note, take](Touch* t) {
      note("began", t);
      return take;
    };
    listener.onTouchMoved = [note](Touch* t) { note("moved", t); };
    listener.onTouchEnded = [note](Touch* t) { note("ended", t); };
    listener.onTouchCancelled = [note](Touch* t) { note("cancelled", t); };
  }
};

// Neither recorder swallows, so the taker at priority 1 doesn't keep the touch from the passer at
// 2. The passer's log then stops at its began line because it returned false.
TEST(EventDispatcherTest, OnlyTheListenersThatTookATouchHearTheRestOfIt) {
  EventDispatcher d;
  Recorder taker("taker", true), passer("passer", false);
  d.addEventListenerWithFixedPriority(&taker.listener, 1);
  d.addEventListenerWithFixedPriority(&passer.listener, 2);
  d.dispatchTouchBegan(0, Vec2(10, 20));
  d.dispatchTouchMoved(0, Vec2(15, 25));
  d.dispatchTouchEnded(0, Vec2(16, 26));
  d.dispatchTouchMoved(0, Vec2(1, 1));  // after the end: nobody hears it
  EXPECT_EQ(taker.log, (std::vector<std::string>{"taker:began:0@10,20", "taker:moved:0@15,25", "taker:ended:0@16,26"}));
  EXPECT_EQ(passer.log, (std::vector<std::string>{"passer:began:0@10,20"}));
}

TEST(EventDispatcherTest, FixedPrioritiesAndSwallowingDecideWhoIsOffered) {
  // firstSwallows and firstTakes set up the priority -3 listener. secondOffered is the expected
  // outcome: of the three combinations, only swallowing together with taking keeps the touch from
  // the second.
  struct Case {
    const char* name;
    bool firstSwallows;
    bool firstTakes;
    bool secondOffered;
  } cases[] = {
      {"a swallowed touch stops at its taker", true, true, false},
      {"a touch taken without swallowing goes on", false, true, true},
      {"a swallowing listener that declines passes it on", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventDispatcher d;
    // The second recorder takes whatever it is offered, but the test counts only its began call,
    // so its log size is 1 or 0 by the first listener's behaviour alone.
    Recorder first("first", c.firstTakes, c.firstSwallows), second("second", true);
    // Registered out of order: priority decides, lower first.
    d.addEventListenerWithFixedPriority(&second.listener, 5);
    // Added last but offered first, since -3 is lower than 5. If registration order ruled instead,
    // the second listener would hear the touch in the swallowing row too and its count of 0 would
    // fail.
    d.addEventListenerWithFixedPriority(&first.listener, -3);
    d.dispatchTouchBegan(0, Vec2(1, 1));
    EXPECT_EQ(first.log.size(), 1u);
    EXPECT_EQ(second.log.size(), c.secondOffered ? 1u : 0u);
  }
}

TEST(EventDispatcherTest, TouchesRememberWhereTheyStartedAndWereLast) {
  EventDispatcher d;
  EventListenerTouchOneByOne l;
  Vec2 start, previous, now;
  l.onTouchBegan = [](Touch*) { return true; };
  // The locations are copied out during the callback, so the checks below don't depend on the
  // Touch still existing after dispatch returns.
  l.onTouchMoved = [&](Touch* t) {
    start = t->getStartLocation();
    previous = t->getPreviousLocation();
    now = t->getLocation();
  };
  d.addEventListenerWithFixedPriority(&l, 1);
  d.dispatchTouchBegan(1, Vec2(10, 10));
  d.dispatchTouchMoved(1, Vec2(20, 10));
  d.dispatchTouchMoved(1, Vec2(30, 15));
  EXPECT_EQ(start, Vec2(10, 10));
  // Previous means the position before the latest move, not the start: the touch goes 10, 20, 30
  // in x, so the last callback sees start 10, previous 20 and now 30.
  EXPECT_EQ(previous, Vec2(20, 10));
  EXPECT_EQ(now, Vec2(30, 15));
  // Touch 1 has had no end or cancel, so it still counts as down; id 0 never began here.
  EXPECT_TRUE(d.isTouchDown(1));
  EXPECT_FALSE(d.isTouchDown(0));
}

TEST(EventDispatcherTest, CancellingAllTouchesTellsTheirTakers) {
  EventDispatcher d;
  Recorder r("r", true);
  d.addEventListenerWithFixedPriority(&r.listener, 1);
  d.dispatchTouchBegan(0, Vec2(1, 2));
  d.dispatchTouchBegan(1, Vec2(3, 4));
  d.dispatchTouchMoved(1, Vec2(5, 6));
  // Drops the two began lines and the moved line, leaving just what the cancel reports.
  r.log.clear();
  d.cancelAllTouches();
  // A cancel carries each touch's last known position. Touch 0 never moved, so it reports its
  // start at 1,2; touch 1 reports the 5,6 it moved to.
  EXPECT_EQ(r.log, (std::vector<std::string>{"r:cancelled:0@1,2", "r:cancelled:1@5,6"}));
  EXPECT_FALSE(d.isTouchDown(0));
  EXPECT_FALSE(d.isTouchDown(1));
  d.dispatchTouchEnded(0, Vec2(0, 0));  // the platform's late lift is ignored
  EXPECT_EQ(r.log.size(), 2u);
}

TEST(EventDispatcherTest, ATouchBeganTwiceCancelsTheStaleOne) {
  EventDispatcher d;
  Recorder r("r", true);
  d.addEventListenerWithFixedPriority(&r.listener, 1);
  d.dispatchTouchBegan(0, Vec2(1, 1));
  // The same id begins again with no end in between. The dispatcher has to close the old touch
  // before offering the new one, or the taker would see two begans for one id.
  d.dispatchTouchBegan(0, Vec2(9, 9));
  // The cancelled line shows 9,9 rather than 1,1: the stale touch is reported at the place where
  // the new one lands.
  EXPECT_EQ(r.log, (std::vector<std::string>{"r:began:0@1,1", "r:cancelled:0@9,9", "r:began:0@9,9"}));
}

TEST(EventDispatcherTest, AListenerMayRemoveItselfOrOthersWhileBeingCalled) {
  EventDispatcher d;
  // Made with new so that its own callback can delete it in the middle of a dispatch; other stays
  // on the stack and is merely unregistered.
  auto* self = new EventListenerTouchOneByOne();
  EventListenerTouchOneByOne other;
  bool otherCalled = false;
  self->onTouchBegan = [&d, &self, &other](Touch*) {
    d.removeEventListener(self);
    // The other listener has priority 2 and would be next for this same touch. Its removal must
    // take effect within the running dispatch, not just from the next one on.
    d.removeEventListener(&other);
    delete self;  // the dispatcher must not touch it again
    self = nullptr;
    return true;
  };
  // The assignment both records the call and yields true, so if the listener were reached it would
  // also take the touch.
  other.onTouchBegan = [&otherCalled](Touch*) { return otherCalled = true; };
  d.addEventListenerWithFixedPriority(self, 1);
  d.addEventListenerWithFixedPriority(&other, 2);
  d.dispatchTouchBegan(0, Vec2(0, 0));
  // The touch was taken by a listener that no longer exists, so the end must find nobody to tell.
  d.dispatchTouchEnded(0, Vec2(0, 0));
  EXPECT_FALSE(otherCalled);
  EXPECT_EQ(d.getListenerCount(), 0u);
}

TEST(EventDispatcherTest, DisabledListenersHearNothing) {
  EventDispatcher d;
  Recorder r("r", true);
  // The listener is registered all the same; being disabled makes the dispatcher pass it over
  // instead of removing it.
  r.listener.setEnabled(false);
  d.addEventListenerWithFixedPriority(&r.listener, 1);
  d.dispatchTouchBegan(0, Vec2(0, 0));
  EXPECT_TRUE(r.log.empty());
}

TEST(EventDispatcherTest, KeysReachEveryKeyboardListenerAndAreTrackedWhileDown) {
  EventDispatcher d;
  std::vector<std::string> log;
  EventListenerKeyboard a, b;
  a.onKeyPressed = [&](KeyCode k) { log.push_back("a+" + std::to_string(static_cast<int>(k))); };
  a.onKeyReleased = [&](KeyCode k) { log.push_back("a-" + std::to_string(static_cast<int>(k))); };
  // b gets no onKeyReleased, so the release below also checks that an unset callback is skipped:
  // the log ends with a-6 and has no b- line.
  b.onKeyPressed = [&](KeyCode k) { log.push_back("b+" + std::to_string(static_cast<int>(k))); };
  d.addEventListenerWithFixedPriority(&a, 1);
  d.addEventListenerWithFixedPriority(&b, 2);
  d.dispatchKeyPressed(KeyCode::BACK);
  EXPECT_TRUE(d.isKeyDown(KeyCode::BACK));
  d.dispatchKeyReleased(KeyCode::BACK);
  EXPECT_FALSE(d.isKeyDown(KeyCode::BACK));
  // Keys have no taking or swallowing: a hears the press first by its lower priority and b hears
  // it as well. 6 is the numeric value of KeyCode::BACK.
  EXPECT_EQ(log, (std::vector<std::string>{"a+6", "b+6", "a-6"}));
}

TEST(EventDispatcherTest, NodeListenersAreOfferedTouchesTopMostFirstWhileTheirSceneRuns) {
  EventDispatcher d;
  Scene* scene = Scene::create();
  Node* raised = Node::create();
  Node* below = Node::create();
  Node* above = Node::create();
  // Created but not added to the scene, so its listener must stay silent even while the scene
  // runs.
  Node* offstage = Node::create();
  scene->addChild(raised);  // first in the list, but drawn last by its global Z order
  scene->addChild(below);
  scene->addChild(above);
  raised->setGlobalZOrder(3);

  std::vector<std::string> order;
  // Each entry owns its listener, and the dispatcher is given pointers into this array, so the
  // array must not move or go away while touches are dispatched.
  struct Named {
    const char* name;
    Node* node;  // null: fixed priority
    int priority;
    EventListenerTouchOneByOne listener;
  } listeners[] = {{"below", below, 0, {}},  {"above", above, 0, {}}, {"raised", raised, 0, {}},
                   {"off", offstage, 0, {}}, {"late", nullptr, 1, {}}, {"early", nullptr, -1, {}}};
  for (Named& n : listeners) {
    n.listener.onTouchBegan = [&order, name = n.name](Touch*) {
      order.push_back(name);
      // Declining lets the touch travel on, so one dispatch shows the full order instead of ending
      // at a taker.
      return false;
    };
    if (n.node) {
      d.addEventListenerWithSceneGraphPriority(&n.listener, n.node);
    } else {
      d.addEventListenerWithFixedPriority(&n.listener, n.priority);
    }
  }
  // Node listeners count only while the scene holding their node is the running one, so the scene
  // has to start before the first touch.
  Director::getInstance()->runWithScene(scene);
  d.dispatchTouchBegan(0, Vec2(0, 0));
  Director::getInstance()->runWithScene(nullptr);
  d.dispatchTouchBegan(1, Vec2(0, 0));  // no scene runs: only the fixed priorities hear it
  // The first touch gives five names: the negative priority, then the nodes from the top down,
  // then the positive priority. Raised leads the nodes through its global Z of 3, and above beats
  // below because it was added later. The second touch gives the last two.
  EXPECT_EQ(order, (std::vector<std::string>{"early", "raised", "above", "below", "late", "early", "late"}));
  // Clears the pool after the scene has been stopped, so that objects left in it by this test
  // don't linger into the next one.
  AutoreleasePool::getInstance()->clear();
}

TEST(EventDispatcherTest, NestedNodeListenersHearInTheOrderTheTreeIsDrawnTopMostFirst) {
  // The scene draws: back (below its parent), panel, label, icon, button (local Z 2 after
  // label's 1 though added first), hud. A node in a tree that is not the scene's hears nothing.
  EventDispatcher d;
  Scene* scene = Scene::create();
  Node* panel = Node::create();
  Node* hud = Node::create();
  Node* back = Node::create();
  Node* button = Node::create();
  Node* label = Node::create();
  Node* icon = Node::create();
  Node* loose = Node::create();
  Node* lost = Node::create();
  scene->addChild(panel);
  scene->addChild(hud);
  panel->addChild(back, -1);
  panel->addChild(button, 2);
  panel->addChild(label, 1);
  label->addChild(icon);
  loose->addChild(lost);
  // No parent holds this root, so the test keeps its own reference, given back by the release at
  // the end.
  loose->retain();

  std::vector<std::string> order;
  // The entries are deliberately not in drawing order, so a dispatcher that used registration
  // order would fail. button2 shares the button's node to show what happens on a tie.
  struct Named {
    const char* name;
    Node* node;
    EventListenerKeyboard listener;
  } listeners[] = {{"icon", icon, {}},   {"button", button, {}}, {"back", back, {}}, {"hud", hud, {}},
                   {"panel", panel, {}}, {"label", label, {}},   {"lost", lost, {}}, {"button2", button, {}}};
  for (Named& n : listeners) {
    n.listener.onKeyPressed = [&order, name = n.name](KeyCode) { order.push_back(name); };
    d.addEventListenerWithSceneGraphPriority(&n.listener, n.node);
  }
  Director::getInstance()->runWithScene(scene);
  d.dispatchKeyPressed(KeyCode::BACK);
  // This is the drawing order reversed, so a child comes before its parent (icon, label, panel)
  // except back, whose local Z of -1 puts it under the panel. On one node the listener registered
  // first hears first: button, then button2.
  EXPECT_EQ(order, (std::vector<std::string>{"hud", "button", "button2", "icon", "label", "panel", "back"}));
  // A global Z order lifts a node above the rest, whatever its place in the tree.
  order.clear();
  // The change is made after registration and after a dispatch, so the order must be worked out
  // anew rather than kept from the first key press.
  back->setGlobalZOrder(1);
  d.dispatchKeyPressed(KeyCode::BACK);
  EXPECT_EQ(order, (std::vector<std::string>{"back", "hud", "button", "button2", "icon", "label", "panel"}));
  Director::getInstance()->runWithScene(nullptr);
  loose->release();
  AutoreleasePool::getInstance()->clear();
}

// --- SDL's events ----------------------------------------------------------------

class SdlInputTest : public ::testing::Test {
 protected:
  // Finger pushes its events through SDL's queue, which needs the events subsystem running;
  // TearDown gives it back. Googletest builds a new fixture for each test, so the log and the
  // finger ids start afresh.
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SdlInput::keepFingerFractions();
    // Window y grows downwards and screen y upwards, hence the 720 - y: window point (100, 20)
    // becomes (100, 700).
    input.windowToScreen = [](float x, float y) { return Vec2(x, 720 - y); };
    // Fingers come as fractions of the window, so they are scaled as well as flipped: (0.25, 0.5)
    // becomes (320, 360) on a 1280 by 720 screen.
    input.fingerToScreen = [](float x, float y) { return Vec2(x * 1280, 720 - y * 720); };
    touches.onTouchBegan = [this](Touch* t) {
      log.push_back("began " + Describe(t));
      return true;
    };
    touches.onTouchMoved = [this](Touch* t) { log.push_back("moved " + Describe(t)); };
    touches.onTouchEnded = [this](Touch* t) { log.push_back("ended " + Describe(t)); };
    touches.onTouchCancelled = [this](Touch* t) { log.push_back("cancelled " + Describe(t)); };
    keys.onKeyPressed = [this](KeyCode k) { log.push_back("press " + std::to_string(static_cast<int>(k))); };
    keys.onKeyReleased = [this](KeyCode k) { log.push_back("release " + std::to_string(static_cast<int>(k))); };
    dispatcher.addEventListenerWithFixedPriority(&touches, 1);
    dispatcher.addEventListenerWithFixedPriority(&keys, 1);
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
  static std::string Describe(Touch* t) {
    return std::to_string(t->getId()) + "@" + std::to_string(static_cast<int>(t->getLocation().x)) + "," +
           std::to_string(static_cast<int>(t->getLocation().y));
  }
  // Hands the event straight to the input, without the queue. Motion and button events use
  // different members of SDL's event union, so the type decides which fields are filled; button is
  // ignored for a motion.
  void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
      e.button.which = which;
    }
    input.handleEvent(e, dispatcher);
  }
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    // Through SDL's queue, as the platform's fingers come.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    // Drains the whole queue, so whatever else SDL has put there reaches the handler too and
    // nothing is left for the next call.
    SDL_Event got{};
    while (SDL_PollEvent(&got)) input.handleEvent(got, dispatcher);
  }
  void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    input.handleEvent(e, dispatcher);
  }
  // buttonOrAxis is read as an axis for SDL_CONTROLLERAXISMOTION and as a button otherwise; value
  // matters just for the axis. The events share controller id 3, so they look like one device.
  void Pad(Uint32 type, int buttonOrAxis, int value = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) {
      e.caxis.which = 3;
      e.caxis.axis = static_cast<Uint8>(buttonOrAxis);
      e.caxis.value = static_cast<Sint16>(value);
    } else {
      e.cbutton.which = 3;
      e.cbutton.button = static_cast<Uint8>(buttonOrAxis);
    }
    input.handleEvent(e, dispatcher);
  }

  EventDispatcher dispatcher;
  SdlInput input;
  EventListenerTouchOneByOne touches;
  EventListenerKeyboard keys;
  std::vector<std::string> log;
};

TEST_F(SdlInputTest, TheLeftMouseButtonIsTouchZeroInScreenCoordinates) {
  // Comes before any press, so it must add nothing to the log; the same event after the left
  // button goes down becomes a moved line.
  Mouse(SDL_MOUSEMOTION, 5, 5);  // hovering is not a touch
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 20);
  Mouse(SDL_MOUSEMOTION, 110, 30);
  Mouse(SDL_MOUSEBUTTONDOWN, 110, 30, SDL_BUTTON_RIGHT);  // other buttons are not touches
  Mouse(SDL_MOUSEBUTTONUP, 120, 40);
  // SDL marks mouse events it makes up from a finger with SDL_TOUCH_MOUSEID. If they were
  // accepted, one finger would arrive as two touches.
  Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // a finger's copy
  EXPECT_EQ(log, (std::vector<std::string>{"began 0@100,700", "moved 0@110,690", "ended 0@120,680"}));
}

TEST_F(SdlInputTest, FingersTakeTheLowestFreeIds) {
  Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
  Finger(SDL_FINGERDOWN, 78, 0.25f, 0.0f);
  Finger(SDL_FINGERMOTION, 78, 0.25f, 0.5f);
  Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
  // Finger 78 still holds id 1, so the new finger gets 0, not 2. SDL's own finger ids can be any
  // number, while the game sees small ones that are reused.
  Finger(SDL_FINGERDOWN, 79, 1.0f, 1.0f);  // the first finger's id is free again
  EXPECT_EQ(log, (std::vector<std::string>{"began 0@640,360", "began 1@320,720", "moved 1@320,360", "ended 0@640,360",
                                           "began 0@1280,0"}));
  log.clear();
  input.cancelAll(dispatcher);
  // The cancels come in the order the fingers went down: finger 78 with id 1, then finger 79 with
  // id 0, each at its last place.
  EXPECT_EQ(log, (std::vector<std::string>{"cancelled 1@320,360", "cancelled 0@1280,0"}));
}

TEST_F(SdlInputTest, KeyboardKeysMapToTheGamesKeyCodes) {
  // Several SDL keys may share one game key, as both enter keys do, and a key the game doesn't use
  // gives KeyCode::NONE, as q does.
  struct {
    SDL_Keycode sdl;
    KeyCode key;
  } table[] = {
      {SDLK_LEFT, KeyCode::LEFT_ARROW}, {SDLK_RIGHT, KeyCode::RIGHT_ARROW}, {SDLK_UP, KeyCode::UP_ARROW},
      {SDLK_DOWN, KeyCode::DOWN_ARROW}, {SDLK_w, KeyCode::W},               {SDLK_a, KeyCode::A},
      {SDLK_s, KeyCode::S},             {SDLK_d, KeyCode::D},               {SDLK_SPACE, KeyCode::SPACE},
      {SDLK_RETURN, KeyCode::ENTER},    {SDLK_KP_ENTER, KeyCode::ENTER},    {SDLK_ESCAPE, KeyCode::BACK},
      {SDLK_F12, KeyCode::F12},         {SDLK_F3, KeyCode::F3},             {SDLK_m, KeyCode::MENU},
      {SDLK_e, KeyCode::E},             {SDLK_q, KeyCode::NONE},
  };
  for (const auto& row : table) EXPECT_EQ(SdlInput::keyFromSdl(row.sdl), row.key) << SDL_GetKeyName(row.sdl);
  // Pins the number itself, because the logs in these tests spell key codes as integers, such as
  // "press 6".
  EXPECT_EQ(static_cast<int>(SdlInput::keyFromSdl(SDLK_ESCAPE)), 6);
}

TEST_F(SdlInputTest, HeldKeysRepeatNothingF12AsksForAScreenshotAndF3ForTheReadout) {
  Key(SDL_KEYDOWN, SDLK_SPACE);
  Key(SDL_KEYDOWN, SDLK_SPACE, true);
  Key(SDL_KEYUP, SDLK_SPACE);
  Key(SDL_KEYUP, SDLK_LEFT);  // never pressed: no release
  Key(SDL_KEYDOWN, SDLK_q);   // not a game key
  // Five key events leave two lines: the repeat, the release without a press and the unmapped key
  // are all dropped. 32 is the space key's code.
  EXPECT_EQ(log, (std::vector<std::string>{"press 32", "release 32"}));
  EXPECT_FALSE(input.takeScreenshotRequest());
  Key(SDL_KEYDOWN, SDLK_F12);
  // Taking the request also clears it, so the second call gives false; one press asks for one
  // screenshot. The readout toggle below works the same way.
  EXPECT_TRUE(input.takeScreenshotRequest());
  EXPECT_FALSE(input.takeScreenshotRequest());
  EXPECT_FALSE(input.takeReadoutToggle());
  Key(SDL_KEYDOWN, SDLK_F3);
  Key(SDL_KEYDOWN, SDLK_F3, true);  // held: one toggle
  EXPECT_TRUE(input.takeReadoutToggle());
  EXPECT_FALSE(input.takeReadoutToggle());
}

TEST_F(SdlInputTest, AControllerArrivesAsKeys) {
  Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
  Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
  Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK);
  // Neither this button nor the back button is lifted, so the log has their presses, 6 and 29,
  // without releases. The stick steps below use other directions and don't meet them.
  Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X);  // the west button eats, as E
  Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_X);
  Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y);  // not a game button
  EXPECT_EQ(log, (std::vector<std::string>{"press 32", "release 32", "press 6", "press 29", "press 128",
                                           "release 128"}));
  log.clear();
  Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, -20000);  // pushed left
  // Must give neither a second press nor a release, although the stick has come part of the way
  // back to the middle.
  Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, -12000);  // still held
  // One event crosses from one side to the other, so the left key has to be released before the
  // right one is pressed: release 26, then press 27.
  Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 25000);   // swung right
  Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 1000);    // let go
  // SDL's vertical axis is negative when pushed up, so -30000 presses 28, the up arrow.
  Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTY, -30000);  // up
  EXPECT_EQ(log, (std::vector<std::string>{"press 26", "release 26", "press 27", "release 27", "press 28"}));
}


// --- Fingers and the mouse in a letterboxed window ----------------------------------

// A window of some shape showing a picture of another: SDL centres the picture and
// scales it to fit, black bands around it. A finger (fractions of the window) and the
// mouse (window pixels) at the same window point must reach the same screen point, and
// a point in a band lies off the screen for both.
struct s_Letterbox {
  // Used as the suffix of the test's name, so it must be unique and hold only characters
  // googletest accepts there.
  const char* name;
  int pictureWidth, pictureHeight, windowWidth, windowHeight;
};

class LetterboxTouchTest : public ::testing::TestWithParam<s_Letterbox> {
 protected:
  void SetUp() override {
    const s_Letterbox& box = GetParam();
    // SDL's dummy video driver gives a window without a display.
    if (!Director::getInstance()->initWindow("touch", box.pictureWidth, box.pictureHeight, false, box.windowWidth,
                                             box.windowHeight)) {
      // Skips the test body, but googletest still runs TearDown, so shutdown is called even when
      // the window could not be made.
      GTEST_SKIP() << "no video driver for a window here";
    }
    SdlInput::keepFingerFractions();
    // Replaces the hand-written mappings of the other fixture with the one that goes through the
    // real window, which is why the window has to exist first.
    input.mapThroughWindow();
    touches.onTouchBegan = [this](Touch* t) {
      began.push_back(t->getLocation());
      return true;
    };
    touches.onTouchEnded = [](Touch*) {};
    dispatcher.addEventListenerWithFixedPriority(&touches, 1);
  }
  void TearDown() override { Director::getInstance()->shutdown(); }

  // Where the point (window pixels) lies on the screen, from the window's geometry.
  Vec2 Expected(int x, int y) const {
    const s_Letterbox& box = GetParam();
    // The smaller ratio lets the whole picture fit. For "wide" the ratios are 1.25 and 1, so the
    // scale is 1 and (1600 - 1280) / 2 = 160 pixels remain on each side.
    const float scale = std::min(static_cast<float>(box.windowWidth) / box.pictureWidth,
                                 static_cast<float>(box.windowHeight) / box.pictureHeight);
    const float left = (box.windowWidth - box.pictureWidth * scale) / 2;
    const float top = (box.windowHeight - box.pictureHeight * scale) / 2;
    // Points in a band fall outside the picture instead of being clamped to its edge. In "wide",
    // window x 3 gives 3 - 160 = -157; in "tallLandscape", window y 2 gives 720 - (2 - 140) = 858,
    // above the top.
    return Vec2((x - left) / scale, box.pictureHeight - (y - top) / scale);
  }
  // Presses and lifts at a window point, with the mouse or a finger, through SDL's
  // queue; gives where the touch began.
  Vec2 Press(int x, int y, bool finger) {
    SDL_Window* window = sdl::getWindow();
    const Uint32 windowId = SDL_GetWindowID(window);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // The press and the lift are both queued before anything is handled, so no touch is left down
    // when the next point is tried.
    for (Uint32 type : {finger ? SDL_FINGERDOWN : SDL_MOUSEBUTTONDOWN, finger ? SDL_FINGERUP : SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      if (finger) {
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 5;
        e.tfinger.windowID = windowId;
        // As the platforms give them: the finger's place over the window's size.
        e.tfinger.x = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
        // The half pixel aims at the middle of the window pixel, so the finger and the mouse stand
        // for the same spot.
        e.tfinger.y = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
      } else {
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
      }
      // EXPECT and not ASSERT, since googletest's ASSERT macros return without a value and this
      // method gives back a point.
      EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    began.clear();
    SDL_Event got{};
    while (SDL_PollEvent(&got)) input.handleEvent(got, dispatcher);
    EXPECT_EQ(began.size(), 1u);
    // If no touch began, the far-off point makes the caller's comparisons fail instead of reading
    // from an empty vector.
    return began.empty() ? Vec2(-99999, -99999) : began.back();
  }

  EventDispatcher dispatcher;
  SdlInput input;
  EventListenerTouchOneByOne touches;
  std::vector<Vec2> began;
};

TEST_P(LetterboxTouchTest, AFingerLandsWhereTheMouseDoesBandsIncluded) {
  const s_Letterbox& box = GetParam();
  const float pictureWidth = static_cast<float>(box.pictureWidth), pictureHeight = static_cast<float>(box.pictureHeight);
  // Window points: the middle, near each corner of the window (in a band when there is
  // one), and the middle of each edge.
  const int w = box.windowWidth, h = box.windowHeight;
  // Edge points lie two to four pixels inside the window, so they are valid window positions yet
  // fall in a band wherever there is one on that side.
  const struct {
    int x, y;
  } points[] = {{w / 2, h / 2}, {3, 3}, {w - 4, 3}, {3, h - 4}, {w - 4, h - 4}, {w / 2, 2}, {w / 2, h - 3},
                {2, h / 2}, {w - 3, h / 2}, {w / 3, h / 3}, {2 * w / 3, 2 * h / 3}};
  for (const auto& p : points) {
    const Vec2 expected = Expected(p.x, p.y);
    const Vec2 mouse = Press(p.x, p.y, false);
    const Vec2 finger = Press(p.x, p.y, true);
    const std::string where = std::string(box.name) + " at window (" + std::to_string(p.x) + ", " +
                              std::to_string(p.y) + ")";
    // Within a screen pixel: the mouse comes in whole window pixels.
    const float slack = 1.0f + std::max(pictureWidth / w, pictureHeight / h);
    // The slack is one screen pixel plus the size of a window pixel measured on the screen. For
    // "portrait" that is 1 + 854 / 720, about 2.19; for "scaled16x9" it is 1.5.
    EXPECT_NEAR(mouse.x, expected.x, slack) << where;
    EXPECT_NEAR(mouse.y, expected.y, slack) << where;
    EXPECT_NEAR(finger.x, mouse.x, slack) << where;
    EXPECT_NEAR(finger.y, mouse.y, slack) << where;
    // A point in a band is off the screen for the finger as for the mouse.
    const bool onScreen = expected.x >= 0 && expected.x < pictureWidth && expected.y >= 0 && expected.y < pictureHeight;
    // The far edges are exclusive, so x equal to the picture's width is already off the screen.
    // This check has no slack.
    const bool fingerOnScreen = finger.x >= 0 && finger.x < pictureWidth && finger.y >= 0 && finger.y < pictureHeight;
    EXPECT_EQ(fingerOnScreen, onScreen) << where << ": the finger at (" << finger.x << ", " << finger.y << ")";
  }
}

// The shapes cover no bands (the first two, one of them scaled), bands at the sides ("wide") and
// bands above and below (the last three). The lambda turns each name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Windows, LetterboxTouchTest,
                         ::testing::Values(s_Letterbox{"exact16x9", 1280, 720, 1280, 720},
                                           s_Letterbox{"scaled16x9", 854, 480, 1708, 960},
                                           s_Letterbox{"wide", 1280, 720, 1600, 720},
                                           s_Letterbox{"tallLandscape", 1280, 720, 1280, 1000},
                                           s_Letterbox{"portrait", 854, 480, 720, 1280},
                                           s_Letterbox{"portraitPhone", 844, 390, 390, 844}),
                         [](const ::testing::TestParamInfo<s_Letterbox>& info) { return info.param.name; });

}  // namespace
