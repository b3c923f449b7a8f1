#pragma once
// Scripted input: a plain-text list of touches, keys and pauses played into the event
// dispatcher frame by frame, so that the game can be played without a display.
//
//   # a comment (also after a command)
//   tap X Y              touch 0 down at (X, Y) now, up one frame later
//   touch down X Y [ID]  touch ID (default 0) goes down
//   touch move X Y [ID]
//   touch up X Y [ID]
//   touch cancel X Y [ID]  the platform lost sight of the touch
//   key down NAME        NAME: left right up down w a s d space enter back escape backspace
//                        f9 f12, or keyN for the key of code N
//   key up NAME
//   key press NAME       down now, up one frame later
//   text type TEXT       typing into the text field; TEXT is UTF-8 with %XX for
//                        spaces, '%', '#' and control characters
//   text delete          Backspace in the text field
//   text confirm         Enter in the text field
//   wait N               the next command runs N frames later
//   frame S              this frame lasts S seconds (0 to 1) and ends: the next command
//                        runs in the next frame (recordings give every frame its time)
//   screenshot FILE      a PNG of this frame once it is drawn
//   quit                 ends the program after this frame
//
// Positions are screen coordinates (origin at the bottom left of the visible area).

#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Types.h"

namespace engine {

struct ScriptCommand {
  enum class Kind { Input, Wait, Frame, Screenshot, Quit };
  Kind kind = Kind::Wait;
  int line = 0;
  InputEvent event;  // Input
  int frames = 0;    // Wait
  float dt = 0;      // Frame
  std::string path;  // Screenshot
};

// The key of a script key name ("left", "space"...); NONE when the name is unknown.
KeyCode keyCodeFromName(const std::string& name);
// The script name of a key ("left"); empty for a key scripts cannot name.
const char* keyCodeName(KeyCode key);
// Typed text as one script word and back: %XX for '%', '#', spaces and control bytes.
std::string encodeScriptText(const std::string& utf8);
bool decodeScriptText(const std::string& word, std::string& utf8);
// A number written so that reading it back gives the same float.
std::string formatScriptFloat(float value);

class InputScript {
 public:
  // Parses a whole script. Every bad line adds one message "NAME:LINE: what is wrong"
  // to errors; the script is usable only when the result is true (no bad line). A strict
  // script (a recording) also refuses a touch that moves or ends without being down.
  bool parse(const std::string& text, const std::string& name, std::vector<std::string>& errors, bool strict = false);
  // Reads and parses a file (a path as given on the command line, not a resource).
  bool loadFile(const std::string& path, std::vector<std::string>& errors);

  struct FrameOutput {
    std::vector<std::string> screenshots;  // to save once this frame is drawn
    bool quit = false;
    float dt = -1;  // the frame's time when the script gives it, else -1
  };
  // Plays the commands due in this frame into the dispatcher; call once per frame,
  // before the frame is drawn.
  FrameOutput runFrame(EventDispatcher& dispatcher);
  bool isFinished() const { return m_next >= m_commands.size() && m_frame >= m_resumeFrame; }
  // The frames the script gives a time with "frame".
  long getTimedFrames() const;
  const std::vector<ScriptCommand>& getCommands() const { return m_commands; }

 private:
  std::vector<ScriptCommand> m_commands;
  size_t m_next = 0;
  long m_frame = 0;        // frames run so far
  long m_resumeFrame = 0;  // the frame the next command waits for
};

}  // namespace engine
