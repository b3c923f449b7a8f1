// Session recordings: what is written plays back as the same events, frame times and
// save files; a damaged recording is refused with its file and line before anything
// runs; the data digest tells one data folder from another.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Recording.h"
#include "engine/Script.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Records sessions, loads them again and compares what comes out with what went in. Events are
// compared as the text formatInputEvent gives: the test notes each one as it records it, Heard
// notes each one its dispatcher passes on while the script runs, and the two lists must match line
// by line. Files live in a TempFolder, a fresh folder that is deleted with everything in it when
// the object goes out of scope. SampleSaveBytes serves both round trips of a save file, the one
// through a recording and the one through capture and restore.
struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "qm_recording_XXXXXX").string();
    // mkdtemp writes the real name over the six X's in place, so it needs the string's own buffer,
    // and the path can only be taken from the pattern afterwards.
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    path = pattern;
  }
  ~TempFolder() {
    // With an error code remove_all does not throw on a failed deletion, which would end the
    // program if it happened in a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  void Write(const std::string& name, const std::string& bytes) const {
    // Names may hold folders, such as "scenes/game.data", and a stream does not create them.
    fs::create_directories((path / name).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read straight away.
    std::ofstream(path / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    // A file that cannot be opened reads as an empty string, not as a failure.
    std::ifstream in(path / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

InputEvent Touch(InputEvent::Kind kind, int id, float x, float y) {
  InputEvent e;
  e.kind = kind;
  e.id = id;
  e.location = Vec2(x, y);
  return e;
}

InputEvent Key(InputEvent::Kind kind, KeyCode key) {
  InputEvent e;
  e.kind = kind;
  e.key = key;
  return e;
}

InputEvent Text(InputEvent::Kind kind, const std::string& text = "") {
  InputEvent e;
  e.kind = kind;
  e.text = text;
  return e;
}

// A save file with the shapes a real one has: long runs of one byte and stretches of
// varied bytes, with short runs among them.
std::string SampleSaveBytes() {
  std::string bytes(5000, '\0');
  // 7919 leaves 138 when divided by 251, so neighbouring bytes always differ and no run forms
  // here. The values go up to 250, which also covers bytes above 127.
  for (size_t i = 100; i < 700; ++i) bytes[i] = static_cast<char>((i * 7919) % 251);
  for (size_t i = 1000; i < 1010; ++i) bytes[i] = 'x';  // shorter than a fill
  for (size_t i = 2000; i < 3000; ++i) bytes[i] = static_cast<char>(0xFF);
  // The last byte ends the run of zeros before it, so a save that loses its tail is noticed.
  bytes.back() = 'E';
  return bytes;
}

// Every event and frame time the recorder hears, as the dispatcher passes them on.
struct Heard {
  EventDispatcher dispatcher;
  std::vector<std::string> lines;
  Heard() {
    // The observer holds this object's address, so a Heard must stay where it was made while its
    // dispatcher is in use.
    dispatcher.setObserver([this](const InputEvent& e) { lines.push_back(formatInputEvent(e)); });
  }
  void Play(InputScript& script) {
    // The limit of 1000 frames ends the test even if a script never reports that it has finished.
    for (int frame = 0; frame < 1000 && !script.isFinished(); ++frame) {
      InputScript::FrameOutput out = script.runFrame(dispatcher);
      // A negative dt means that the script gave no frame time, and no line is written. Zero is a
      // real frame time and must be kept: the recorded times include one.
      if (out.dt >= 0) lines.push_back("frame " + formatScriptFloat(out.dt));
    }
  }
};

TEST(RecordingTest, WhatIsRecordedPlaysBackTheSame) {
  TempFolder folder;
  RecordingHeader header;
  header.dataDigest = "fnv1a64-0123456789abcdef";
  header.seed = 1766534400;
  // The last argument has spaces, a # and a %, which have to survive being written into a text
  // file of words.
  header.arguments = {"--size", "800x480", "--start", "a map#with %odd words"};
  header.saveFiles.push_back({"save.db", true, SampleSaveBytes()});
  // A save that did not exist is recorded too, marked as not present, so that it comes back as
  // missing and not as an empty file.
  header.saveFiles.push_back({"other.db", false, ""});

  const std::vector<InputEvent> events = {
      Touch(InputEvent::Kind::TouchBegan, 0, 320.25f, 200.125f),
      Touch(InputEvent::Kind::TouchMoved, 0, 1.0f / 3.0f, 199.99f),
      Touch(InputEvent::Kind::TouchBegan, 1, 10, 10),
      Touch(InputEvent::Kind::TouchEnded, 0, 321, 201),
      Touch(InputEvent::Kind::TouchCancelled, 1, 10, 10),
      Key(InputEvent::Kind::KeyPressed, KeyCode::LEFT_ARROW),
      Key(InputEvent::Kind::KeyReleased, KeyCode::LEFT_ARROW),
      Key(InputEvent::Kind::KeyPressed, KeyCode::OTHER),  // a key scripts have no name for
      Text(InputEvent::Kind::TextTyped, "Zoé 100% #1\t"),
      Text(InputEvent::Kind::TextDeleted),
      Text(InputEvent::Kind::TextConfirmed),
  };
  // Zero is a valid frame time, and 1/7 has no exact decimal form, so too few written digits would
  // show up in the comparison of floats below.
  const float times[] = {0.0166666675f, 0.05f, 0.0f, 0.0931f, 1.0f / 7.0f};

  const std::string path = (folder.path / "session.replay").string();
  std::vector<std::string> expected;
  {
    SessionRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.openFile(path, header, error)) << error;
    // Uneven frames: some with several events, some with none.
    size_t next = 0;
    // Frame n, counted from 0, takes up to n + 1 events: the eleven events fall into the five
    // frames as 1, 2, 3, 4 and 1.
    for (size_t frame = 0; frame < std::size(times); ++frame) {
      for (size_t n = 0; n < frame + 1 && next < events.size(); ++n, ++next) {
        recorder.record(events[next]);
        expected.push_back(formatInputEvent(events[next]));
      }
      if (frame + 1 == std::size(times)) {
        // The last frame takes all that remains, so a list too long for the 15 places of the loop
        // above would still be recorded whole.
        while (next < events.size()) {
          recorder.record(events[next]);
          expected.push_back(formatInputEvent(events[next++]));
        }
      }
      recorder.endFrame(times[frame]);
      // The frame line follows the events of its frame, the same order in which Heard::Play notes
      // them.
      expected.push_back("frame " + formatScriptFloat(times[frame]));
    }
    // The recording is closed before it is loaded, so that the whole of it is in the file.
    ASSERT_TRUE(recorder.close());
  }

  RecordingHeader loaded;
  InputScript script;
  std::vector<std::string> errors;
  ASSERT_TRUE(loadRecording(path, loaded, script, errors)) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(loaded.dataDigest, header.dataDigest);
  EXPECT_EQ(loaded.seed, header.seed);
  EXPECT_EQ(loaded.arguments, header.arguments);
  ASSERT_EQ(loaded.saveFiles.size(), 2u);
  EXPECT_TRUE(loaded.saveFiles[0].present);
  EXPECT_EQ(loaded.saveFiles[0].bytes, header.saveFiles[0].bytes) << "the save must come back byte for byte";
  EXPECT_FALSE(loaded.saveFiles[1].present);
  EXPECT_EQ(script.getTimedFrames(), static_cast<long>(std::size(times)));

  Heard heard;
  heard.Play(script);
  EXPECT_EQ(heard.lines, expected);
  // The frame times come back as the very same floats.
  InputScript again;
  // Loaded afresh, so the commands are read from a script that has not been played.
  ASSERT_TRUE(loadRecording(path, loaded, again, errors));
  std::vector<float> dts;
  for (const ScriptCommand& c : again.getCommands()) {
    if (c.kind == ScriptCommand::Kind::Frame) dts.push_back(c.dt);
  }
  // Vectors of floats compare exactly, with no tolerance: one changed bit in a frame time would
  // make a replay drift.
  EXPECT_EQ(dts, std::vector<float>(std::begin(times), std::end(times)));
  // Runs of one byte are written as fills: the save takes far less room than its bytes.
  EXPECT_LT(fs::file_size(path), 2500u);
}

TEST(RecordingTest, AMemoryRecordingWritesTheSessionSoFar) {
  TempFolder folder;
  RecordingHeader header;
  header.seed = 7;
  header.saveFiles.push_back({"save.db", false, ""});
  SessionRecorder recorder;
  // The header has no digest yet: a recording kept in memory gets it from writeTo.
  recorder.openMemory(header);
  recorder.record(Key(InputEvent::Kind::KeyPressed, KeyCode::SPACE));
  recorder.endFrame(0.02f);
  std::string error;
  const std::string first = (folder.path / "first.replay").string();
  ASSERT_TRUE(recorder.writeTo(first, "fnv1a64-00000000000000aa", error)) << error;
  // Writing does not end the recording; this frame joins the one already written.
  recorder.endFrame(0.03f);
  const std::string second = (folder.path / "second.replay").string();
  ASSERT_TRUE(recorder.writeTo(second, "fnv1a64-00000000000000aa", error)) << error;

  RecordingHeader loaded;
  InputScript script;
  std::vector<std::string> errors;
  ASSERT_TRUE(loadRecording(first, loaded, script, errors));
  EXPECT_EQ(loaded.dataDigest, "fnv1a64-00000000000000aa");
  EXPECT_EQ(script.getTimedFrames(), 1);
  // The same header and script are loaded into again, so a load must replace what they held:
  // adding to it would give 3 frames here, not 2.
  ASSERT_TRUE(loadRecording(second, loaded, script, errors));
  EXPECT_EQ(script.getTimedFrames(), 2) << "a later F9 writes the longer session";
}

TEST(RecordingTest, DamagedRecordingsAreRefusedWithFileAndLine) {
  const std::string head = "recording 1\ndata fnv1a64-0123456789abcdef\nseed 5\n";
  struct Case {
    const char* what;
    std::string text;
    int line;
    const char* complaint;
  } cases[] = {
      {"not a recording", "tap 1 1\nframe 0.1\n", 1, "not a recording"},
      {"empty", "", 0, "empty"},
      {"another version", "recording 2\n", 1, "version 1 only"},
      {"no digest", "recording 1\nseed 1\nframe 0.1\n", 3, "no data digest"},
      {"no seed", "recording 1\ndata x\nframe 0.1\n", 3, "no random seed"},
      {"negative seed", head + "seed -4\n", 4, "'seed' needs"},
      {"negative frame time", head + "frame -0.1\n", 4, "'frame' needs"},
      {"NaN frame time", head + "frame nan\n", 4, "'frame' needs"},
      {"huge frame time", head + "frame 1e30\n", 4, "'frame' needs"},
      {"a header line after the input", head + "frame 0.1\nseed 6\n", 5, "belongs to the header"},
      {"a touch moving before it is down", head + "touch move 1 1 0\nframe 0.1\n", 4, "without having gone down"},
      {"a touch ending twice", head + "touch down 1 1 2\ntouch up 1 1 2\ntouch up 1 1 2\n", 6,
       "without having gone down"},
      {"a save cut short", head + "save save.db 10\nbytes 0102\nend\n", 6, "holds 2 bytes, not the 10"},
      {"a save too long", head + "save save.db 2\nbytes 010203\nend\n", 5, "more bytes than its size"},
      {"a fill too long", head + "save save.db 2\nfill 3 00\nend\n", 5, "more bytes than its size"},
      {"a save that never ends", head + "save save.db 2\nbytes 0102\n", 5, "never end"},
      {"input inside a save", head + "save save.db 2\ntap 1 1\n", 5, "end early"},
      {"bad hex", head + "save save.db 2\nbytes 01GG\nend\n", 5, "not a hex byte"},
      {"a save file outside the folder", head + "save ../../x 1\n", 4, "plain file name"},
      {"a hidden save file", head + "nosave .bashrc\n", 4, "plain file name"},
      {"a huge save size", head + "save save.db 99999999999999\n", 4, "not a number of bytes"},
      {"bytes outside a save", head + "bytes 00\n", 4, "outside a save file"},
      {"an unknown command", head + "jump\n", 4, "unknown command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingHeader header;
    InputScript script;
    std::vector<std::string> errors;
    // The text is parsed from memory; the file name given here only appears in the messages.
    EXPECT_FALSE(parseRecording(c.text, "bug.replay", header, script, errors));
    ASSERT_FALSE(errors.empty());
    const std::string where = "bug.replay:" + std::to_string(c.line) + ": ";
    // rfind from position 0 can match only at the start, so the message must begin with, for
    // example, "bug.replay:4: ".
    EXPECT_EQ(errors[0].rfind(where, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.complaint), std::string::npos) << errors[0];
    EXPECT_TRUE(script.getCommands().empty()) << "nothing of a refused recording may run";
  }
}

TEST(RecordingTest, TheDataDigestTellsFoldersApart) {
  TempFolder a, b;
  a.Write("scenes/game.data", "<root/>");
  a.Write("res/tiles.png", std::string(3000, '\x7f'));
  b.Write("scenes/game.data", "<root/>");
  b.Write("res/tiles.png", std::string(3000, '\x7f'));
  const std::string digest = digestDataFolder(a.path.string());
  EXPECT_EQ(digest.rfind("fnv1a64-", 0), 0u);
  // Eight characters of prefix and sixteen hex digits for the 64 bits.
  EXPECT_EQ(digest.size(), 24u);
  // The two folders have different paths, so only what lies inside them may count.
  EXPECT_EQ(digestDataFolder(b.path.string()), digest) << "the same files give the same digest";

  // The length stays at 3000 and only the last byte differs, so neither the size nor the start of
  // the file gives the change away.
  b.Write("res/tiles.png", std::string(2999, '\x7f') + '\x7e');
  EXPECT_NE(digestDataFolder(b.path.string()), digest) << "one byte changed";
  // The old bytes go back first, so that the new name is the only difference left.
  b.Write("res/tiles.png", std::string(3000, '\x7f'));
  fs::rename(b.path / "scenes/game.data", b.path / "scenes/game2.data");
  EXPECT_NE(digestDataFolder(b.path.string()), digest) << "a file renamed";
}

TEST(RecordingTest, SaveFilesComeBackIntoAFolderAndNeverLeaveIt) {
  TempFolder from, to;
  from.Write("save.db", SampleSaveBytes());
  std::vector<RecordedFile> files;
  std::string error;
  // A missing file is no error: it gets an entry of its own, in the order asked for, marked as not
  // present.
  ASSERT_TRUE(captureSaveFiles(from.path.string(), {"save.db", "missing.db"}, files, error)) << error;
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(files[0].present);
  EXPECT_FALSE(files[1].present);
  ASSERT_TRUE(restoreSaveFiles(to.path.string(), files, error)) << error;
  EXPECT_EQ(to.Read("save.db"), SampleSaveBytes());
  EXPECT_FALSE(fs::exists(to.path / "missing.db"));

  // The bytes are still good and the same entries were just restored, so only the name can be the
  // reason for the refusal.
  files[0].name = "../escaped.db";
  EXPECT_FALSE(restoreSaveFiles(to.path.string(), files, error));
  EXPECT_FALSE(fs::exists(to.path.parent_path() / "escaped.db"));
}

}  // namespace
