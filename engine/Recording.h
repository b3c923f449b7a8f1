#pragma once
// Session recordings: everything a replay needs to play a session again to the same
// frame. A recording is a script (see Script.h) that gives every frame its time, after
// a header with the data's digest, the random seed, the options that change the game
// and the save folder's files as they were when the run began:
//
//   recording 1
//   data fnv1a64-5c1d0e3a9b7f2264
//   seed 1766534400
//   option --size
//   option 800x480
//   save save.db 212992      the file's bytes follow, 64 a line, runs of one byte as fill
//   bytes 53514C69746520666F726D6174203300...
//   fill 4000 00
//   end
//   nosave other.db          a save file that did not exist
//   touch down 320 200 0
//   frame 0.0166667
//   ended 1                  the session's last line: how many frames it holds
//
// Recordings are outside input: every line is checked before anything runs. A replay
// writes nothing a recording names (no screenshots, no frame times), and what it may
// ask for is bounded by what a real session produces.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Script.h"

namespace engine {

struct RecordedFile {
  std::string name;  // a plain file name inside the save folder
  bool present = false;
  std::string bytes;
  int line = 0;  // where a parsed recording names it
};

struct RecordingHeader {
  std::string dataDigest;
  long seed = 0;
  std::vector<std::string> arguments;   // the options that change the game, as given
  std::vector<int> argumentLines;       // a parsed recording: the line of each argument
  int dataLine = 0;                     // a parsed recording: the line of its digest
  std::vector<RecordedFile> saveFiles;  // the save folder's files when the run began
  // A parsed recording: false when it stops without its closing "ended" line (the
  // recording was cut short, by a crash or a copy that stopped early).
  bool complete = true;
  long frames = 0;  // a parsed recording: the frames it gives a time
};

// Bounds on what a recording may ask for, from what a real session produces: a save
// folder of a few hundred kilobytes, and a session of at most about a day.
constexpr uintmax_t kMaxRecordedSaveBytes = 4u * 1024 * 1024;
constexpr uintmax_t kMaxRecordingFileBytes = 128u * 1024 * 1024;

// A short digest of every regular file under the data folder, names and bytes:
// "fnv1a64-" and sixteen hex digits.
std::string digestDataFolder(const std::string& root);

// Reads the named files of the save folder as they are now (an absent one is noted).
bool captureSaveFiles(const std::string& dir, const std::vector<std::string>& names, std::vector<RecordedFile>& files,
                      std::string& error);
// Writes the recorded files into dir (absent ones are not written).
bool restoreSaveFiles(const std::string& dir, const std::vector<RecordedFile>& files, std::string& error);
// A save-folder file name a recording may carry: no folder, no "..", nothing hidden.
bool isPlainFileName(const std::string& name);

std::string formatRecordingHeader(const RecordingHeader& header);
// The script line of one input event ("touch down 320 200 0").
std::string formatInputEvent(const InputEvent& event);

// Writes a session as it runs: to a file through a buffer (flushed about once a second,
// so that a crash loses little), or kept in memory to be written out on request.
class SessionRecorder {
 public:
  SessionRecorder() = default;
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  bool openFile(const std::string& path, const RecordingHeader& header, std::string& error);
  void openMemory(const RecordingHeader& header);
  bool isOpen() const { return m_open; }

  void record(const InputEvent& event);
  void endFrame(float dt);
  // A memory recording: its header (with this digest) and the frames so far.
  bool writeTo(const std::string& path, const std::string& dataDigest, std::string& error);
  // Flushes and closes; false when the file could not be written whole.
  bool close();
  long getFrames() const { return m_frames; }

 private:
  static constexpr size_t kFlushBytes = 64 * 1024;
  static constexpr size_t kMaxMemoryBytes = 64u * 1024 * 1024;
  bool flush();
  std::string endLine() const;
  RecordingHeader m_header;  // memory recordings write it out later
  std::string m_buffer;
  FILE* m_file = nullptr;
  std::string m_path;
  bool m_open = false;
  bool m_failed = false;
  bool m_full = false;
  long m_frames = 0;
};

// Parses a recording: its header, and its input as a strict script. Every bad line adds
// "NAME:LINE: what is wrong" to errors; nothing may run unless the result is true.
bool parseRecording(const std::string& text, const std::string& name, RecordingHeader& header, InputScript& script,
                    std::vector<std::string>& errors);
bool loadRecording(const std::string& path, RecordingHeader& header, InputScript& script,
                   std::vector<std::string>& errors);

}  // namespace engine
