#pragma once
// Scripted input: a plain-text list of touches, keys and pauses played into the event
// dispatcher frame by frame, so that the game can be played without a display.
//
//   # a comment (also after a command)
//   tap X Y              touch 0 down at (X, Y) now, up one frame later
//   touch down X Y [ID]  touch ID (default 0) goes down
//   touch move X Y [ID]
//   touch up X Y [ID]
//   key down NAME        NAME: left right up down w a s d space enter back escape backspace f12
//   key up NAME
//   key press NAME       down now, up one frame later
//   wait N               the next command runs N frames later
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
  enum class Kind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Wait, Screenshot, Quit };
  Kind kind = Kind::Wait;
  int line = 0;
  int touchId = 0;
  Vec2 location;
  KeyCode key = KeyCode::NONE;
  int frames = 0;
  std::string path;
};

// The key of a script key name ("left", "space"...); NONE when the name is unknown.
KeyCode keyCodeFromName(const std::string& name);

class InputScript {
 public:
  // Parses a whole script. Every bad line adds one message "NAME:LINE: what is wrong"
  // to errors; the script is usable only when the result is true (no bad line).
  bool parse(const std::string& text, const std::string& name, std::vector<std::string>& errors);
  // Reads and parses a file (a path as given on the command line, not a resource).
  bool loadFile(const std::string& path, std::vector<std::string>& errors);

  struct FrameOutput {
    std::vector<std::string> screenshots;  // to save once this frame is drawn
    bool quit = false;
  };
  // Plays the commands due in this frame into the dispatcher; call once per frame,
  // before the frame is drawn.
  FrameOutput runFrame(EventDispatcher& dispatcher);
  bool isFinished() const { return m_next >= m_commands.size() && m_frame >= m_resumeFrame; }
  const std::vector<ScriptCommand>& getCommands() const { return m_commands; }

 private:
  std::vector<ScriptCommand> m_commands;
  size_t m_next = 0;
  long m_frame = 0;        // frames run so far
  long m_resumeFrame = 0;  // the frame the next command waits for
};

}  // namespace engine
