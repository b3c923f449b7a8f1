// Texts laid out in their font and measured against what they are written on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DataFile.h"
#include "engine/BitmapFont.h"
#include "interface/Interface.h"
#include "interface/InterfaceLabel.h"
#include "menus/LabelFitCheck.h"
#include "tests/interface/InterfaceTestSupport.h"

namespace {

using interfacetest::Held;

// Supplies real fonts and two frames of known size. The frames are the resources of the buttons in
// the layout below, so their sizes decide how much room a text has.
class LabelFit : public interfacetest::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    engine::FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);  // the shipped fonts
    AddFrame("fit_button", 120, 34);
    AddFrame("fit_window", 400, 200);
  }
};

TEST_F(LabelFit, TextsRunningPastTheirButtonWindowOrTheScreenAreFound) {
  // Each text shows one outcome. The window is 400 wide and reaches 200 to either side of its
  // centre, so a text starting 100 right of the centre has only 100 left. On a screen 1280 wide, x
  // = -640 from the centre is the left edge, so half of a centred text lies outside. The text
  // below the bottom edge must not be reported.
  const std::string xml = R"(<root><buttons>
    <button name="short_button" resource="fit_button" posx="-300" posy="0" posxrelative="center" posyrelative="center"/>
    <text name="short" label="Play" font="font_small" align="center" x="-300" y="0" posxrelative="center" posyrelative="center"/>
    <button name="long_button" resource="fit_button" posx="300" posy="0" posxrelative="center" posyrelative="center"/>
    <text name="long" label="A name far too long for its button" font="font_small" align="center" x="300" y="0" posxrelative="center" posyrelative="center"/>
    <button name="window" resource="fit_window" posx="0" posy="200" posxrelative="center" posyrelative="center"/>
    <text name="in_window" label="Sits well inside" font="font_small" align="center" x="0" y="180" posxrelative="center" posyrelative="center"/>
    <text name="past_window" label="Starts inside the window and runs on past its edge" font="font_small" align="left" x="100" y="220" posxrelative="center" posyrelative="center"/>
    <text name="at_edge" label="Half off the screen" font="font_small" align="center" x="-640" y="300" posxrelative="center" posyrelative="center"/>
    <text name="below" label="Scrolls in later" font="font_small" align="center" x="0" y="-200" posxrelative="center" posyrelative="bottom"/>
  </buttons></root>)";
  c_DataFile data("scenes/fit.data", xml.c_str(), xml.size());
  Held<c_Interface> layer(new c_Interface("fit"));
  layer->BuildLayout(data.Root(), "scenes/fit.data");
  std::vector<std::string> found;
  for (const s_LabelSpill& spill : FindLabelSpills(*layer.get(), data.Root(), 1280, 720)) {
    found.push_back(spill.Label + " on " + (spill.Host.empty() ? std::string("the screen") : spill.Host));
  }
  // The whole list is compared in layout order, so a text reported without cause fails the test as
  // well.
  EXPECT_EQ(found, (std::vector<std::string>{"long on long_button", "past_window on window", "at_edge on the screen"}));
}

// The lines of a text that wraps never run into each other: each is at least the
// font's own line height below the last, in every font the layouts use.
TEST_F(LabelFit, TheLinesOfAWrappedTextKeepApart) {
  for (const char* font : {"font_extra_small", "font_smaller", "font_small", "font_medium"}) {
    SCOPED_TRACE(font);
    engine::BitmapFont* bitmap = engine::BitmapFont::getOrLoad(std::string("fonts/") + font + ".fnt");
    ASSERT_NE(bitmap, nullptr);
    Held<c_InterfaceLabel> label(new c_InterfaceLabel("lines", false));
    label->SetFont(font);
    // A narrow width forces the sentence to wrap in all four fonts; the check below needs several
    // lines to mean anything.
    label->setWidth(120);
    // The literal is split after \x89 because a hex escape takes in every hex digit that follows,
    // and the "c" of "crire" is one.
    label->setString("Le voyage est termin\xC3\xA9. \xC3\x89" "crire une ligne, puis une autre, puis une autre encore.");
    const int lines = label->getStringNumLines();
    ASSERT_GE(lines, 3);
    // The check works on the total height: four lines in a font with a line height of 20 need at
    // least 80.
    EXPECT_GE(label->getContentSize().height, bitmap->getLineHeight() * static_cast<float>(lines));
  }
}

}  // namespace
