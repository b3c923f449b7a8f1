/*
 * Runs the content checker over fixture folders on disk and compares its text report and its
 * result with what each folder should produce. CheckFolder points the shared resource root at one
 * folder, runs the check into a string and puts the old root back, so the tests do not affect one
 * another. The source check for loot and story needs is called directly, because it returns a
 * count of faults where the data check returns 0 or 1. Reports are matched either whole or by
 * parts of lines, depending on whether order matters to the test.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "content/DataCheck.h"
#include "content/SourceCheck.h"
#include "engine/FileUtils.h"

namespace {

// The resource root is a setting of the shared FileUtils instance, so it has to be swapped before
// the check and restored afterwards. The check's own result goes out through the pointer, and the
// report text is the return value. With contentOnly left true, the test looks at the content files
// without the wider check that MissingFilesAreFaults asks for.
std::string CheckFolder(const char* folder, int* result, bool contentOnly = true) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string previous = files->getResourceRoot();
  files->setResourceRoot(std::string(QM_FIXTURES_DIR) + "/content/" + folder);
  std::ostringstream report;
  *result = RunDataCheck(report, contentOnly);
  files->setResourceRoot(previous);
  return report.str();
}

TEST(DataCheck, SoundContentPasses) {
  // Starts at -1, a value the test does not accept, so that only a real result of 0 passes.
  int result = -1;
  const std::string report = CheckFolder("clean", &result);
  EXPECT_EQ(result, 0) << report;
  // Comparing the whole report means that one extra line, even a harmless remark, fails the test.
  EXPECT_EQ(report, "content check: no faults\n");
}

TEST(DataCheck, EveryFaultIsReportedWithItsFileAndElement) {
  int result = 0;
  const std::string report = CheckFolder("faults", &result);
  // The result is 1 however many faults the report lists; it says that there were some, not how
  // many.
  EXPECT_EQ(result, 1);
  struct Expected {
    const char* line;  // a part of one report line: file, element and what is wrong
  } expected[] = {
      {"scenes/objects.data: Object #1 (id 2): id 2 is out of order or leaves a gap (expected 1)"},
      {"scenes/objects.data: Object #2 (id 3): required attribute \"Resource\" is missing"},
      {"scenes/objects.data: Object #3 (id 4): \"Resource\" is 53 characters long; at most 49 fit"},
      {"scenes/objects.data: Object #4 (id 260): object id 260 is outside 0 to 249"},
      {"scenes/objects.data: Spawn #0 (id 2500): spawn id 2500 is outside 0 to 2499"},
      {"scenes/objects.data: Spawn #1 (id 5): \"ObjectId\" names object 77, which is not defined"},
      {"scenes/objects.data: plan #0 (id 0) ingredient #0: \"id\" names object 55, which is not defined"},
      {"scenes/objects.data: plan #1 (id 2): id 2 is out of order or leaves a gap (expected 1)"},
      {"scenes/objects.data: Object #3 (id 4): text key \"obj_untranslated\" (Label) is missing from \"english\""},
      {"scenes/objects.data: plan #0 (id 0): text key \"recipe_x\" (name) is missing from \"french\""},
      {"scenes/monsters.data: Monster #0 (id 0): drop names object 66, which is not defined"},
      {"scenes/monsters.data: Monster #1 (id 120): monster kind 120 is outside 0 to 99"},
      {"scenes/monsters.data: Spawn #0 (id 0): MonsterId 9 is not a monster kind"},
      {"scenes/monsters.data: Monster #2 (id 1): HP 0 is below 1"},
      {"scenes/monsters.data: Monster #1 (id 120): Resource \"giant\" is in none of the shared atlases"},
      {"scenes/monsters.data: Monster #2 (id 1): Speed -2 is below 1"},
      {"scenes/monsters.data: Monster #2 (id 1): Damage -1 is below 0"},
      {"scenes/monsters.data: Monster #2 (id 1): animationSpeed is not 0 to 1000 seconds"},
      {"scenes/NPC.data: Quest #0 (id 0): 6 conditions; at most 5 fit"},
      {"scenes/NPC.data: Quest #1 (id 1): Reward names object 88, which is not defined"},
      {"scenes/NPC.data: Quest #2 (id 400): quest id 400 is outside 0 to 349"},
      {"scenes/NPC.data: NPC #0 (id 0): quest 33 is not defined"},
      {"scenes/NPC.data: NPC #0 (id 0): \"Shop\" comes after the first \"Quest\""},
      {"scenes/NPC.data: NPC #0 (id 0): Shop item 44 is not defined"},
      {"scenes/NPC.data: NPC #1 (id 2): id 2 is out of order or leaves a gap (expected 1)"},
      {"scenes/NPC.data: NPC #1 (id 2): required attribute \"Bubble\" is missing"},
      {"scenes/NPC.data: NPC #2 (id 3) Shop #0: cost 0 is not above 0; it is not offered"},
      {"scenes/NPC.data: NPC #2 (id 3) Shop #1: a shop's cost and currency must stay below 1000"},
      {"scenes/NPC.data: NPC #2 (id 3) Convert #0: cost 0 is not above 0"},
      {"scenes/NPC.data: NPC #2 (id 3) Convert #1: result 0 is not above 0"},
      {"scenes/NPC.data: NPC #2 (id 3): 4 Convert entries; the screen shows the first 3"},
      {"scenes/tutorial.data: tutorial #0 (id 150): tutorial id 150 is outside 0 to 99"},
      {"scenes/help.data: help #1 (id 250): hint id 250 is outside 0 to 199"},
      {"content check: "},
  };
  // Each entry is searched for anywhere in the report, so the order of the lines is free and
  // further faults do not fail the test. A failure prints the missing part and then the full
  // report.
  for (const Expected& e : expected) EXPECT_NE(report.find(e.line), std::string::npos) << e.line << "\n\n" << report;
  // The two searches that must find nothing guard against false alarms: a checker that complained
  // about everything would pass the loop above.
  EXPECT_EQ(report.find("Object #0 (id 0):"), std::string::npos) << "a sound element is not reported\n" << report;
  EXPECT_EQ(report.find("\"rat\" is in none"), std::string::npos) << "an animation counts as drawn\n" << report;
}

// Where things come from: loot after a certain drop never drops, and a thing the story
// asks for must not depend only on sources that end. Things sold, fished, grown, made from
// lasting things or surely given in numbers enough pass. A recipe must not use up the rod
// that fishing needs when the rod can be made only once.
TEST(DataCheck, LootThatNeverDropsAndNeedsWhoseSourcesEndAreFaults) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string previous = files->getResourceRoot();
  files->setResourceRoot(std::string(QM_FIXTURES_DIR) + "/content/sources");
  std::ostringstream report;
  // Unlike RunDataCheck, this returns the number of faults, here 4, one for each sentence in the
  // expected text.
  const int faults = RunSourceCheck(report, "no-maps");
  files->setResourceRoot(previous);
  // The quantities show how a need is judged: the hide recipe needs 2 and can count on 0, the horn
  // quest needs 2 and can count on 1. Both fall short, so both are reported.
  const std::string expected =
      "scenes/monsters.data: Monster #1 (id 1) drop #2: object 4 (fang) is listed after object 2 (horn), which always "
      "drops; it is never given (list it first, or lower the chance before it)\n"
      "scenes/objects.data: plan #0 (id 0): needs 2 of object 1 (hide), but every source of it ends (spawns that "
      "never come back, monsters that leave for good) and only 0 can be counted on\n"
      "scenes/NPC.data: Quest #1 (id 1): needs 2 of object 2 (horn), but every source of it ends (spawns that never "
      "come back, monsters that leave for good) and only 1 can be counted on\n"
      "scenes/objects.data: plan #3 (id 3): uses up object 33 (rod), which must be held to fish and can be made only "
      "1 time(s): whoever makes this can never fish again\n";
  // The comparison is exact, so the order in which the checker visits loot, recipes and quests is
  // part of what is tested.
  EXPECT_EQ(report.str(), expected);
  EXPECT_EQ(faults, 4);
}

TEST(DataCheck, MissingFilesAreFaults) {
  int result = 0;
  // Passing false for contentOnly makes this the full check, and text.data is among the files it
  // must miss.
  const std::string report = CheckFolder("no-such-folder", &result, false);
  EXPECT_EQ(result, 1);
  for (const char* file : {"objects.data", "monsters.data", "NPC.data", "tutorial.data", "help.data", "text.data"}) {
    // Each missing file needs a line of its own: the check may not stop at the first one it fails
    // to open.
    EXPECT_NE(report.find(std::string("scenes/") + file + ": root: missing"), std::string::npos) << file << "\n" << report;
  }
}

}  // namespace
