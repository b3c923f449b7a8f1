// The story pages' data check on content written for it, laid out with the shipped fonts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "menus/StoryCheck.h"

namespace {

// Builds a small resource tree on disk, points the engine's file lookup at it, runs the story
// check over it and compares the report with five planted faults. The window and the font files
// are set up before the check, which lays the text out with them. The resource root belongs to a
// shared singleton, so it is put back before the expectations run.
void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Far too long for the 500-wide labels below. It holds no quotes, ampersands or angle brackets, so
// it can be pasted into an XML attribute without escaping.
const std::string kLong(
    "This page runs on and on about the weather, the mill, the river, the old clock and the long road that goes up "
    "over the hills to the village, where the baker, the smith, the miller and the mayor all wait for news of the "
    "traveller who went through time and has not come back yet, though the bells have rung for him three times "
    "already this week, and everybody is a little worried now, even the cat, who sleeps on the warm stone by the "
    "door and dreams of fish, mice and the summer that is still to come, far away over the sea.");

TEST(StoryCheck, PagesThatSpillOutOfTheirBoxLoopsAndHighlightsOffTheScreenAreReported) {
  ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", 1280, 720, true));
  const std::filesystem::path root = std::filesystem::path(QM_TEST_BINARY_DIR) / "story-check";
  // copy_file refuses to overwrite, so a tree left by an earlier run has to go first.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "fonts");
  for (const char* file : {"font_extra_small.fnt", "font_extra_small.png"}) {
    std::filesystem::copy_file(std::filesystem::path(QM_BUILT_DATA_DIR) / "fonts" / file, root / "fonts" / file);
  }
  const std::string text = R"(<text name="%s" label=" " font="font_extra_small" width="500" align="left" x="0" y="0" posxrelative="center" posyrelative="center"/>)";
  // Each call fills a fresh copy of the template. The "%s" must stay in it, since replace throws
  // when find returns npos.
  auto label = [&](const char* name) {
    std::string line = text;
    line.replace(line.find("%s"), 2, name);
    return "    " + line + "\n";
  };
  Write(root / "scenes/dialog.data", "<root><buttons>\n" + label("DialogText") + "</buttons></root>");
  // Quests 1 and 2 point at each other, yet this counts as one fault, reported on quest 1. Quest 3
  // is too long in English, and quest 4 is the control that must not be mentioned.
  Write(root / "scenes/NPC.data", R"(<root><Quests>
    <Quest id="1" Next="2" Text="short"/>
    <Quest id="2" Next="1" Text="short"/>
    <Quest id="3" Next="-1" Text="long"/>
    <Quest id="4" Next="-1" Text="short"/>
  </Quests></root>)");
  // Tutorial 1's right edge, 840, lies 40 past the 800-wide screen. Tutorial 2 overflows in French
  // only, and tutorial 0 is the control.
  Write(root / "scenes/tutorial.data", R"(<root><tutorials>
    <tutorial id="0" Next="-1"><text value="short"/></tutorial>
    <tutorial id="1" Next="-1" topleftX="780" topleftY="10" bottomrightX="840" bottomrightY="40" posxrelative="left" posyrelative="top"><text value="short"/></tutorial>
    <tutorial id="2" Next="-1"><text value="frenchlong"/></tutorial>
  </tutorials><buttons>
)" + label("TutorialText") + "</buttons></root>");
  Write(root / "scenes/help.data", R"(<root><helps>
    <help id="0"><text1 value="short"/><text2 value="long"/></help>
  </helps><buttons>
)" + label("Help1Description") + label("Help2Description") + "</buttons></root>");
  // The lengths are crossed: "long" is long in English and "Court." in French, "frenchlong" the
  // reverse. A check that looked at one language alone would miss a fault.
  Write(root / "scenes/text.data", "<root><english><t id=\"short\" text=\"Hello there.\"/><t id=\"long\" text=\"" + kLong +
                                       "\"/><t id=\"frenchlong\" text=\"Short.\"/></english><french><t id=\"short\" "
                                       "text=\"Bonjour.\"/><t id=\"long\" text=\"Court.\"/><t id=\"frenchlong\" text=\"" +
                                       kLong + "\"/></french></root>");

  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string previous = files->getResourceRoot();
  files->setResourceRoot(root.string());
  std::ostringstream report;
  const int faults = RunStoryCheck(report);
  files->setResourceRoot(previous);
  // The pool is emptied while the director is still up, so that released objects do not outlive
  // it.
  engine::AutoreleasePool::getInstance()->clear();
  engine::Director::getInstance()->shutdown();

  const std::string out = report.str();
  // The text faults are matched only as far as "takes", which leaves the rest of those lines free
  // to change with the font.
  const char* expected[] = {
      "scenes/NPC.data: Quest id=\"1\": its \"Next\" chain comes back to it",
      "scenes/NPC.data: Quest id=\"3\": the english text \"long\" takes",
      "scenes/tutorial.data: tutorial id=\"2\": the french text \"frenchlong\" takes",
      "scenes/tutorial.data: tutorial id=\"1\": the highlight (780, 10)-(840, 40) leaves the 800 x 480 screen",
      "scenes/help.data: help id=\"0\": the english text \"long\" takes",
  };
  for (const char* line : expected) EXPECT_NE(out.find(line), std::string::npos) << line << "\n\n" << out;
  // One loop, one quest text, one tutorial text, one highlight and one help text make five, so an
  // extra report fails here even when every expected line is found.
  EXPECT_EQ(faults, 5) << out;
  EXPECT_EQ(out.find("Quest id=\"4\""), std::string::npos) << out;
  EXPECT_EQ(out.find("french text \"long\""), std::string::npos) << out;
}

}  // namespace
