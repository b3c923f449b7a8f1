// Scripted input: the frame each command lands in, and bad lines refused with their
// file and line before anything runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Script.h"

using namespace engine;

namespace {

// Plays a script into its own dispatcher and notes "frame:event" for every event heard.
struct Player {
  // The dispatcher is given the addresses of the two listeners, and their callbacks hold this
  // Player's address. A Player must therefore stay where it was built: a copy's callbacks would
  // still write to the first one's list.
  EventDispatcher dispatcher;
  EventListenerTouchOneByOne touches;
  EventListenerKeyboard keys;
  std::vector<std::string> heard;
  // Counted by Play and read by the callbacks at the moment an event arrives, which is how each
  // note gets its frame number.
  int frame = 0;
  Player() {
    auto note = [this](const std::string& what) { heard.push_back(std::to_string(frame) + ":" + what); };
    // Coordinates are cut to whole numbers, so a touch at 30.5 is noted as 30.
    auto where = [](Touch* t) {
      return std::to_string(t->getId()) + "@" + std::to_string(static_cast<int>(t->getLocation().x)) + "," +
             std::to_string(static_cast<int>(t->getLocation().y));
    };
    touches.onTouchBegan = [note, where](Touch* t) {
      note("down " + where(t));
      // True claims the touch, so that its later moves and its end are reported to this listener
      // too.
      return true;
    };
    touches.onTouchMoved = [note, where](Touch* t) { note("move " + where(t)); };
    touches.onTouchEnded = [note, where](Touch* t) { note("up " + where(t)); };
    keys.onKeyPressed = [note](KeyCode k) { note("key+" + std::to_string(static_cast<int>(k))); };
    keys.onKeyReleased = [note](KeyCode k) { note("key-" + std::to_string(static_cast<int>(k))); };
    dispatcher.addEventListenerWithFixedPriority(&touches, 1);
    dispatcher.addEventListenerWithFixedPriority(&keys, 1);
  }
  // Runs frames until the script is over; returns the screenshots asked for, as "frame:file".
  std::vector<std::string> Play(InputScript& script, int maxFrames = 100) {
    std::vector<std::string> shots;
    // The loop counts in the member, not in a local, so events sent from inside runFrame are noted
    // with the current frame. maxFrames ends the loop for a script that never finishes.
    for (frame = 0; frame < maxFrames && !script.isFinished(); ++frame) {
      InputScript::FrameOutput out = script.runFrame(dispatcher);
      for (const std::string& s : out.screenshots) shots.push_back(std::to_string(frame) + ":" + s);
      // The wish to quit goes into the same list after the frame's screenshots, so a test can
      // check both in one comparison.
      if (out.quit) shots.push_back(std::to_string(frame) + ":quit");
    }
    return shots;
  }
};

TEST(ScriptTest, CommandsLandInTheFramesTheirWaitsGive) {
  // Events follow from the waits: the tap goes down in frame 0 and holds the script until it lifts
  // in frame 1, so wait 2 leads to frame 3. The key press likewise lifts in frame 4, where escape
  // goes down, and wait 1 leads to frame 5. The text also mixes in comments, a blank line, a
  // trailing space and capitals, none of which may matter.
  const char* text =
      "# walk to the door, then open it\n"
      "tap 100 200\n"
      "wait 2   # let the figure turn\n"
      "touch down 10 20\n"
      "touch move 30.5 40 \n"
      "touch down 500 500 1\n"
      "touch up 30 40\n"
      "touch up 500 500 1\n"
      "\n"
      "KEY PRESS Space\n"
      "key down escape\n"
      "wait 1\n"
      "key up escape\n"
      "screenshot door.png\n"
      "quit\n";
  InputScript script;
  std::vector<std::string> errors;
  ASSERT_TRUE(script.parse(text, "door.script", errors));
  EXPECT_TRUE(errors.empty());
  Player player;
  std::vector<std::string> shots = player.Play(script);
  EXPECT_EQ(player.heard, (std::vector<std::string>{
                              "0:down 0@100,200", "1:up 0@100,200",  // a tap lifts one frame later
                              "3:down 0@10,20", "3:move 0@30,40", "3:down 1@500,500", "3:up 0@30,40",
                              "3:up 1@500,500", "3:key+32", "4:key-32", "4:key+6", "5:key-6"}));
  EXPECT_EQ(shots, (std::vector<std::string>{"5:door.png", "5:quit"}));
}

TEST(ScriptTest, BadLinesAreReportedWithFileAndLineAndNothingRuns) {
  // Between them the rows mark the limits: waits are whole numbers from 1 up, a touch id of 10 or
  // -1 is refused, and numbers that read as floats, such as 1e9, nan and inf, are still turned
  // down where they make no sense.
  struct Case {
    const char* line;
    const char* complaint;  // a part of the message
  } cases[] = {
      {"tapp 1 2", "unknown command 'tapp'"},
      {"tap 1", "expected X Y"},
      {"tap 1 2 3", "expected X Y"},
      {"tap one 2", "not a screen position"},
      {"tap 1e9 2", "not a screen position"},
      {"tap nan 2", "not a screen position"},
      {"touch 1 2", "down, move, up or cancel"},
      {"touch down 1 2 10", "touch id '10'"},
      {"touch down 1 2 -1", "touch id '-1'"},
      {"touch up 1 2 3 4", "expected X Y [ID]"},
      {"key down", "one key name"},
      {"key down q", "unknown key 'q'"},
      {"key hold space", "down, up or press"},
      {"wait", "'wait' needs"},
      {"wait 0", "'wait' needs"},
      {"wait -3", "'wait' needs"},
      {"wait 2.5", "'wait' needs"},
      {"wait 99999999999", "'wait' needs"},
      {"screenshot", "one file name"},
      {"screenshot a b", "one file name"},
      {"quit now", "takes nothing"},
      {"frame", "'frame' needs"},
      {"frame -0.01", "'frame' needs"},
      {"frame nan", "'frame' needs"},
      {"frame inf", "'frame' needs"},
      {"frame 2", "'frame' needs"},
      {"text type", "'text type' needs"},
      {"text type a%4", "'text type' needs"},
      {"text type a%zz", "'text type' needs"},
      {"text shout", "type TEXT, delete or confirm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    InputScript script;
    std::vector<std::string> errors;
    // The bad line comes third, after a good command and a comment, so the reported number shows
    // that comment lines are counted as well. The valid tap after it must neither add an error nor
    // be kept as a command.
    EXPECT_FALSE(script.parse(std::string("wait 1\n# fine so far\n") + c.line + "\ntap 1 1\n", "bad.script", errors));
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the message begins with file and line.
    EXPECT_EQ(errors[0].rfind("bad.script:3: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.complaint), std::string::npos) << errors[0];
    EXPECT_TRUE(script.getCommands().empty()) << "a script with a bad line must not start";
  }
}

TEST(ScriptTest, EveryBadLineIsReportedNotOnlyTheFirst) {
  InputScript script;
  std::vector<std::string> errors;
  EXPECT_FALSE(script.parse("jump\ntap 1 1\nwait x\n", "two.script", errors));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].rfind("two.script:1:", 0), 0u);
  EXPECT_EQ(errors[1].rfind("two.script:3:", 0), 0u);
}

TEST(ScriptTest, AMissingFileIsAnErrorNamingIt) {
  InputScript script;
  std::vector<std::string> errors;
  // The single error must carry the path, since there is no line to point at when the file can't
  // be opened.
  EXPECT_FALSE(script.loadFile("/nonexistent/dir/play.script", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/nonexistent/dir/play.script"), std::string::npos);
}

TEST(ScriptTest, WhatIsNotARegularScriptFileOfBoundedSizeIsRefused) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(QM_TEST_BINARY_DIR) / "script_refused";
  // Clears away what an interrupted earlier run may have left, so the files below are the only
  // ones in the folder.
  fs::remove_all(dir);
  // Makes the test folder and, inside it, a directory named like a script, which exists but can't
  // be read as one.
  fs::create_directories(dir / "folder.script");
  {
    std::ofstream big(dir / "big.script", std::ios::binary);
    const std::string line = "wait 1\n";
    // The loop stops once more than 1 MiB is written: 149797 lines of 7 bytes are 1048579 bytes,
    // three over. Every line is a valid command, so the size alone is the reason to refuse the
    // file.
    for (size_t written = 0; written <= 1024 * 1024; written += line.size()) big << line;
  }
  // The device file never ends, so it has to be refused without reading it through; otherwise this
  // test would not return.
  for (const std::string& path : {(dir / "folder.script").string(), std::string("/dev/zero"), (dir / "big.script").string()}) {
    SCOPED_TRACE(path);
    InputScript script;
    std::vector<std::string> errors;
    EXPECT_FALSE(script.loadFile(path, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path), std::string::npos);
    EXPECT_TRUE(script.getCommands().empty());
  }
  fs::remove_all(dir);
}

TEST(ScriptTest, LongLinesAndManyBadLinesAreReportedInBrief) {
  InputScript script;
  std::vector<std::string> errors;
  // The word and its space are 5 characters and the digits 5000, which gives the 5005 in the
  // message; the line break isn't counted.
  EXPECT_FALSE(script.parse("wait " + std::string(5000, '1') + "\n", "long.script", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("long.script:1: the line is 5005 characters long"), std::string::npos) << errors[0];

  std::string bad;
  for (int i = 0; i < 5000; ++i) bad += "jump\n";
  // The list is used again, so it is emptied to let the count below cover the second script alone.
  errors.clear();
  EXPECT_FALSE(script.parse(bad, "bad.script", errors));
  // The first 100 bad lines are reported one by one, and one closing message stands for the
  // remaining 5000 - 100 = 4900.
  ASSERT_EQ(errors.size(), 101u);
  EXPECT_EQ(errors.back(), "bad.script: 4900 more bad lines");
}

TEST(ScriptTest, AnEmptyScriptIsFinishedAtOnce) {
  InputScript script;
  std::vector<std::string> errors;
  ASSERT_TRUE(script.parse("# nothing to do\n\n", "empty.script", errors));
  // Comments and blank lines yield no commands, so the script is over before any frame is run.
  EXPECT_TRUE(script.isFinished());
}

}  // namespace
