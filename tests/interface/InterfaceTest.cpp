/*
 * Builds interface layers from small layout fixtures and checks where their elements land, how
 * they are coloured and which button gets a touch. A typical case sets the globals the layer
 * depends on, builds it, puts a finger into g_Input and runs one update or asks a button directly.
 * Scaling, user data, input and the table of touch actions are global, so they must be set before
 * the step that reads them and undone afterwards. Node positions here count down from the top of
 * the screen, while touch points count up from the bottom.
 */
#include "interface/Interface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "save/UserData.h"
#include "tests/interface/InterfaceTestSupport.h"

namespace {

using interfacetest::Held;
using interfacetest::LayerTest;

class InterfaceTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // Must follow the base SetUp, which saves the previous root so that its TearDown can restore
    // it.
    engine::FileUtils::getInstance()->setResourceRoot(std::string(QM_FIXTURES_DIR) + "/interface");
    AddFrame("strip", 100, 10);
    AddFrame("area", 200, 100);
    AddFrame("box", 20, 20);
  }
  void TearDown() override {
    // Covers the cases that point g_UserData at a local record: a failed ASSERT returns before
    // their own reset, and the pointer would outlive the record.
    g_UserData = nullptr;
    LayerTest::TearDown();
  }
  // The caller receives the reference made by new and has to give it up, which the cases do by
  // wrapping the result in Held. The name selects the layout, so "broken" reads scenes/broken.data
  // under the fixture root.
  static c_Interface* Build(const char* name) {
    auto* layer = new c_Interface(name);
    layer->init(0, false);
    return layer;
  }
};

// Expected result for one global scaling: how many copies are made and how far apart they stand.
struct s_TiledCase {
  int scaling;
  int copies;
  float step;
};

class TiledButtons : public InterfaceTest, public ::testing::WithParamInterface<s_TiledCase> {};

TEST_P(TiledButtons, RepeatSideBySideAcrossTheScreen) {
  const s_TiledCase& c = GetParam();
  // Set before Build so that the scaling is already in force while the layout is turned into
  // nodes; the base TearDown restores it.
  g_GlobalScaling = c.scaling;
  Held<c_Interface> layer(Build("tiled"));
  // An ASSERT, because the loop below indexes m_Touches up to this count.
  ASSERT_EQ(static_cast<int>(layer->m_Touches.size()), c.copies);
  for (int k = 0; k < c.copies; ++k) {
    EXPECT_FLOAT_EQ(layer->m_Touches[k]->getPositionX(), k * c.step) << "copy " << k;
    EXPECT_FLOAT_EQ(layer->m_Touches[k]->getPositionY(), 0) << "copy " << k;
  }
  // The last copy reaches the right edge.
  EXPECT_GE(layer->m_Touches.back()->getBoundingBox().getMaxX(), 1280.0f);
}

// The step is 100 times the scaling, and the count is the screen width divided by it, rounded up:
// 1280 / 100 gives 13 copies ending at 1300, and 1280 / 200 gives 7 ending at 1400.
INSTANTIATE_TEST_SUITE_P(Scales, TiledButtons,
                         ::testing::Values(s_TiledCase{1, 13, 100}, s_TiledCase{2, 7, 200}));

TEST_F(InterfaceTest, BottomTextAtScaleTwoHasItsTopEdgeTwiceItsOffsetAboveTheBottom) {
  g_GlobalScaling = 2;
  Held<c_Interface> layer(Build("placement"));
  c_InterfaceLabel* footer = layer->FindLabel("footer");
  ASSERT_NE(footer, nullptr);
  // Measured down from the top, 700 leaves 20 units to the bottom edge, which is an offset of 10
  // doubled. The anchor at 1 makes this the text's top edge.
  EXPECT_FLOAT_EQ(footer->getPositionY(), 720 - 20);
  EXPECT_FLOAT_EQ(footer->getAnchorPoint().y, 1.0f);
  EXPECT_FLOAT_EQ(footer->getScale(), 2.0f);
}

TEST_F(InterfaceTest, ButtonInAClippingAreaIsPlacedInTheAreasOwnUnits) {
  g_GlobalScaling = 2;
  Held<c_Interface> layer(Build("placement"));
  c_ClippingNode* area = layer->FindClipping("list");
  c_InterfaceTouch* entry = layer->FindButton("entry");
  ASSERT_NE(area, nullptr);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->getParent(), area);
  // The scaling sits on the area alone. A child inherits it from its parent, so a scale of 2 on
  // the entry as well would draw it four times its size.
  EXPECT_FLOAT_EQ(area->getScale(), 2.0f);
  EXPECT_FLOAT_EQ(entry->getScale(), 1.0f);
  EXPECT_FLOAT_EQ(entry->getPositionX(), 10.0f);
  EXPECT_EQ(entry->m_ClipperX, 100);
  EXPECT_EQ(entry->m_ClipperY, 80);
  // On screen the entry starts at 100 + 10 x 2 and is 40 wide; touches are screen points.
  const float topDown = 80 + 10;
  // The entry covers 120 to 160 across, so 130 hits. 110 is already inside the area, which begins
  // at 100, but left of the entry, and 170 is past its right end.
  EXPECT_TRUE(entry->HitTest(130, static_cast<int>(720 - topDown)));
  EXPECT_FALSE(entry->HitTest(110, static_cast<int>(720 - topDown)));
  EXPECT_FALSE(entry->HitTest(170, static_cast<int>(720 - topDown)));
}

struct s_ColourCase {
  const char* label;
  bool challenge;
  const char* text;
  engine::Color3B expected;
};

class ChallengeColours : public InterfaceTest, public ::testing::WithParamInterface<s_ColourCase> {};

TEST_P(ChallengeColours, OnlyTheExactBrownTurnsRed) {
  const s_ColourCase& c = GetParam();
  std::unique_ptr<c_UserData> record(new c_UserData());
  record->ChallengeMode = c.challenge ? 1 : 0;
  // The record is in place before Build, and cleared at the end while it still exists.
  g_UserData = record.get();
  Held<c_Interface> layer(Build("placement"));
  c_InterfaceLabel* label = layer->FindLabel(c.text);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getColor(), c.expected);
  g_UserData = nullptr;
}

// The near miss differs from the brown by 1 in blue and must keep its colour, which rules out a
// match with tolerance. The last case shows that the exact brown stays when challenge mode is off.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChallengeColours,
    ::testing::Values(s_ColourCase{"challenge_brown", true, "brown", engine::Color3B(135, 9, 30)},
                      s_ColourCase{"challenge_near_brown", true, "almost", engine::Color3B(51, 27, 1)},
                      s_ColourCase{"normal_brown", false, "brown", engine::Color3B(51, 27, 0)}),
    [](const ::testing::TestParamInfo<s_ColourCase>& info) { return std::string(info.param.label); });

struct s_TooltipCase {
  const char* label;
  bool down;
  float x, y;
  bool shown;
};

class Tooltips : public InterfaceTest, public ::testing::WithParamInterface<s_TooltipCase> {};

TEST_P(Tooltips, ShowOnlyWhileTheirButtonIsHeld) {
  const s_TooltipCase& c = GetParam();
  Held<c_Interface> layer(Build("tooltip"));
  layer->SetActive(true);
  c_InterfaceLabel* tip = layer->FindLabel("tip");
  c_InterfaceTouch* bubble = layer->FindButton("tip_tooltip");
  ASSERT_NE(tip, nullptr);
  ASSERT_NE(bubble, nullptr);
  EXPECT_FALSE(tip->isVisible()) << "a tooltip starts hidden";
  // The label and its bubble start hidden, and a single update with this finger decides whether
  // both appear.
  Touch(c.x, c.y, c.down, false);
  layer->update(0.016f);
  EXPECT_EQ(tip->isVisible(), c.shown);
  EXPECT_EQ(bubble->isVisible(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, Tooltips,
                         ::testing::Values(s_TooltipCase{"held_on_it", true, 110, 110, true},
                                           s_TooltipCase{"held_elsewhere", true, 500, 500, false},
                                           s_TooltipCase{"not_held", false, 110, 110, false}),
                         [](const ::testing::TestParamInfo<s_TooltipCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(InterfaceTest, TooltipHidesAgainWhenTheFingerLifts) {
  Held<c_Interface> layer(Build("tooltip"));
  layer->SetActive(true);
  Touch(110, 110, true, false);
  layer->update(0.016f);
  // Without this check the case would also pass if the tooltip had never appeared.
  ASSERT_TRUE(layer->FindLabel("tip")->isVisible());
  Touch(110, 110, false, true);
  layer->update(0.016f);
  EXPECT_FALSE(layer->FindLabel("tip")->isVisible());
  EXPECT_FALSE(layer->FindButton("tip_tooltip")->isVisible());
}

// One touch situation for the probe button, with the expected answer and how often its held and
// released handlers run.
struct s_GateCase {
  const char* label;
  bool registered;
  bool visible;
  bool down, wasDown;
  float x, y;
  bool taken;
  int held, released;
};

class TouchGate : public InterfaceTest, public ::testing::WithParamInterface<s_GateCase> {};

TEST_P(TouchGate, OffersTheTouchOnlyToAVisibleHitButtonWithABuiltAction) {
  const s_GateCase& c = GetParam();
  int held = 0, released = 0;
  if (c.registered) {
    // Both handlers capture this case's counters by reference, so the action has to be
    // unregistered before the case ends. The release handler resets the slot, which is what clears
    // the previous touch state checked at the end.
    c_TouchActions::Register(
        "probe", [&](const s_TouchEvent&) { return ++held > 0; },
        [&](const s_TouchEvent& event) {
          ++released;
          c_TouchActions::ResetSlot(event.Slot);
          return true;
        });
  }
  Held<c_Interface> layer(Build("tooltip"));
  c_InterfaceTouch* probe = new c_InterfaceTouch("probe", "probe", 0, 0, nullptr, nullptr, layer.get(), "box", 1, true);
  // Hands the reference from new to the autorelease pool; addChild gives the layer its own, which
  // keeps the probe alive for the rest of the case.
  probe->autorelease();
  layer->addChild(probe);
  probe->setPosition(100, 100);
  probe->setVisible(c.visible);
  // Has to come before the check, since Touch creates g_Input on first use and turns the top-down
  // y into the bottom-up value read back below.
  Touch(c.x, c.y, c.down, c.wasDown);
  const bool taken = probe->CheckforTouch(static_cast<unsigned>(g_Input->TouchX[0]),
                                          static_cast<unsigned>(g_Input->TouchY[0]), 0, 0.016f);
  c_TouchActions::Unregister("probe");
  EXPECT_EQ(taken, c.taken);
  EXPECT_EQ(held, c.held);
  EXPECT_EQ(released, c.released);
  if (c.released) {
    EXPECT_FALSE(g_Input->PrevTouchDown[0]) << "the release is used up";
  }
}

// The probe is 20 x 20 at 100, 100, so 110 is its middle, 120 its far edge, which still counts,
// and 300 is well outside. With the finger up now and before, nothing is offered, and a missing
// action leaves even a direct hit untaken.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchGate,
    ::testing::Values(s_GateCase{"held", true, true, true, true, 110, 110, true, 1, 0},
                      s_GateCase{"released", true, true, false, true, 110, 110, true, 0, 1},
                      s_GateCase{"idle", true, true, false, false, 110, 110, false, 0, 0},
                      s_GateCase{"released_elsewhere", true, true, false, true, 300, 300, false, 0, 0},
                      s_GateCase{"edge_included", true, true, false, true, 120, 120, true, 0, 1},
                      s_GateCase{"hidden", true, false, false, true, 110, 110, false, 0, 0},
                      s_GateCase{"action_not_built", false, true, true, true, 110, 110, false, 0, 0}),
    [](const ::testing::TestParamInfo<s_GateCase>& info) { return std::string(info.param.label); });

TEST_F(InterfaceTest, FirstButtonToTakeASlotEndsTheOfferAndMarksTheTouchTaken) {
  int first = 0, second = 0;
  c_TouchActions::Register("first", nullptr, [&](const s_TouchEvent&) { return ++first > 0; });
  c_TouchActions::Register("second", nullptr, [&](const s_TouchEvent&) { return ++second > 0; });
  Held<c_Interface> layer(Build("tooltip"));
  layer->SetActive(true);
  // Both buttons lie on the same spot, so only their order in m_Touches decides which is asked
  // first.
  for (const char* action : {"first", "second"}) {
    auto* button = new c_InterfaceTouch(action, action, 0, 0, nullptr, nullptr, layer.get(), "box", 1, true);
    button->autorelease();
    layer->addChild(button);
    button->setPosition(400, 400);
    layer->m_Touches.push_back(button);
  }
  Touch(410, 410, false, true);
  layer->update(0.016f);
  c_TouchActions::Unregister("first");
  c_TouchActions::Unregister("second");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // The base TearDown clears this flag after a case, so it does not carry over into the next one.
  EXPECT_TRUE(g_TouchProcessed);
}

TEST_F(InterfaceTest, BrokenElementsAreReportedByFileAndNameAndStillBuilt) {
  std::vector<std::string> errors;
  // The sink writes to a local vector, so the old one goes back right after Build, ahead of the
  // ASSERTs that could leave the case early.
  engine::LogSink old = engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) errors.push_back(line);
  });
  Held<c_Interface> layer(Build("broken"));
  engine::setLogSink(old);
  auto reported = [&](std::initializer_list<const char*> words) {
    for (const std::string& line : errors) {
      bool all = true;
      // The words must share one line; finding them spread over several messages does not count.
      for (const char* word : words) all = all && line.find(word) != std::string::npos;
      if (all) return true;
    }
    return false;
  };
  EXPECT_TRUE(reported({"scenes/broken.data", "lost", "posxrelative"}));
  EXPECT_TRUE(reported({"scenes/broken.data", "orphan", "nowhere"}));
  EXPECT_TRUE(reported({"scenes/broken.data", "silent", "label"}));
  ASSERT_NE(layer->FindButton("lost"), nullptr);
  EXPECT_FLOAT_EQ(layer->FindButton("lost")->getAnchorPoint().x, 0.5f) << "no reference reads as the centre";
  ASSERT_NE(layer->FindButton("orphan"), nullptr);
  // A parent name that cannot be found puts the button directly on the layer instead of dropping
  // it.
  EXPECT_EQ(layer->FindButton("orphan")->getParent(), layer.get());
  EXPECT_NE(layer->FindLabel("silent"), nullptr);
}

TEST_F(InterfaceTest, MalformedOrMissingLayoutGivesAnEmptyLayer) {
  for (const char* name : {"malformed", "absent"}) {
    Held<c_Interface> layer(Build(name));
    EXPECT_TRUE(layer->m_Touches.empty()) << name;
    EXPECT_EQ(layer->FindButton("a"), nullptr) << name;
    EXPECT_EQ(layer->m_SelectedEntry, -1);
    layer->SetActive(true);
    // This case never calls Touch, so it has not made a g_Input itself; update has to get through
    // an empty layer regardless.
    layer->update(0.016f);
  }
}

}  // namespace

namespace {

// Japanese, Korean, Chinese and Thai texts are drawn in the platform font: the five
// bitmap font names give its size, any other name keeps the size the label has.
TEST_F(InterfaceTest, PlatformFontLanguagesKeepTheFontForNamesOfTheirOwn) {
  const bool old = c_InterfaceLabel::UsePlatformFont;
  // The flag is static, so it is switched on before the labels are made and restored before the
  // checks.
  c_InterfaceLabel::UsePlatformFont = true;
  // Applies the names in order to one new label, so a second name shows whether it disturbs the
  // size set by the first.
  auto height = [](std::initializer_list<const char*> fonts) {
    Held<c_InterfaceLabel> label(new c_InterfaceLabel("t", false));
    for (const char* font : fonts) label->SetFont(font);
    label->setString("Hello");
    return std::make_pair(label->getStringNumLines(), label->getContentSize().height);
  };
  const auto medium = height({"font_medium"});
  const auto kept = height({"font_medium", "font_title"});
  const auto fresh = height({"font_title"});
  const auto small = height({"font_extra_extra_small"});
  c_InterfaceLabel::UsePlatformFont = old;
  EXPECT_EQ(medium.first, 1);
  EXPECT_EQ(kept.first, 1) << "a name outside the five still draws in the platform font";
  EXPECT_EQ(fresh.first, 1);
  EXPECT_FLOAT_EQ(kept.second, medium.second) << "at the size the label had";
  EXPECT_LT(small.second, medium.second);
  // Together the checks order the heights: a name outside the five on a new label, then the extra
  // extra small font, then medium.
  EXPECT_LT(fresh.second, small.second) << "a new label starts at the platform's usual size";
}

}  // namespace
