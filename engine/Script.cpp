/*
 * Turns the text of an input script into a flat list of commands and plays that list into an
 * EventDispatcher one frame at a time. All checking happens in parse(), which empties the list
 * when a line is bad, so runFrame() validates nothing. Short forms such as "tap" are expanded
 * while parsing into an event, a one-frame wait and a second event, which keeps playback down to a
 * few simple kinds. Playback state is a cursor into the list and two frame counters, which parse()
 * resets.
 */
#include "engine/Script.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Numbers.h"

namespace engine {
namespace {

// Screens are at most this many pixels on a side; scripts with positions far outside
// any screen are mistaken.
constexpr float kMaxCoordinate = 100000.0f;
constexpr int kMaxTouchId = 9;
// Small enough for an int, so the cast that stores a wait in ScriptCommand::frames loses nothing.
constexpr long kMaxWaitFrames = 10000000;
// A script is typed by hand or written by a test: anything larger is not one.
constexpr long long kMaxScriptBytes = 1024 * 1024;
constexpr size_t kMaxLineLength = 1000;
// Past this many bad lines the rest are only counted.
constexpr size_t kMaxListedErrors = 100;

// Cuts the line at the first '#', even one inside a word, which is why typed text has to carry
// that character as %23. A blank or comment-only line gives no words.
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line.substr(0, line.find('#')));
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// The whole word must be a number: "12px" stops at the 'p' and is refused. The range is tested
// after the number is stored, so on false the caller must not use out.
bool parseFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = fromChars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out) && std::fabs(out) <= kMaxCoordinate;
}

// Checks only that the word is a whole number; each caller applies its own range.
bool parseLong(const std::string& text, long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = fromChars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Changes ASCII letters only, so UTF-8 bytes pass unaltered and the locale plays no part.
std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

namespace {

// Names must be lower case, because keyCodeFromName() lowers its input before comparing. Order
// matters where a key has two names: keyCodeName() returns the first, so BACK is written "back"
// and MENU is written "m".
const struct {
  const char* name;
  KeyCode key;
} kKeyNames[] = {
    {"left", KeyCode::LEFT_ARROW}, {"right", KeyCode::RIGHT_ARROW}, {"up", KeyCode::UP_ARROW},
    {"down", KeyCode::DOWN_ARROW}, {"w", KeyCode::W},               {"a", KeyCode::A},
    {"s", KeyCode::S},             {"d", KeyCode::D},               {"space", KeyCode::SPACE},
    {"enter", KeyCode::ENTER},     {"back", KeyCode::BACK},         {"escape", KeyCode::BACK},
    {"backspace", KeyCode::BACKSPACE}, {"f9", KeyCode::F9},          {"f11", KeyCode::F11}, {"f12", KeyCode::F12},
    {"wheelup", KeyCode::WHEEL_UP},    {"wheeldown", KeyCode::WHEEL_DOWN}, {"m", KeyCode::MENU},
    {"menu", KeyCode::MENU},       {"e", KeyCode::E},
};

constexpr float kMaxFrameTime = 1.0f;

// The parameter is unsigned so that bytes from 0x80 up count as plain and UTF-8 letters stay
// readable; as negative chars they would fail the first comparison.
bool IsPlainTextByte(unsigned char c) { return c > ' ' && c != '%' && c != '#' && c != 0x7f; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Table names are tried before the numeric form, and letter case is ignored in both.
KeyCode keyCodeFromName(const std::string& name) {
  std::string lower = lowerCase(name);
  for (const auto& entry : kKeyNames) {
    if (lower == entry.name) return entry.key;
  }
  // "key58": a key by its code, for the keys a recording meets that have no name here.
  int code = 0;
  // The length test demands something after "key". Zero, negative and overflowing codes fall
  // through to NONE, while a code equal to OTHER is still accepted.
  if (lower.size() > 3 && lower.compare(0, 3, "key") == 0) {
    const char* end = lower.data() + lower.size();
    auto [ptr, ec] = fromChars(lower.data() + 3, end, code);
    if (ec == std::errc() && ptr == end && code > 0 && code <= static_cast<int>(KeyCode::OTHER)) {
      return static_cast<KeyCode>(code);
    }
  }
  return KeyCode::NONE;
}

// Returns a string literal, so the pointer stays valid. For a key outside the table it is an empty
// string, not null.
const char* keyCodeName(KeyCode key) {
  for (const auto& entry : kKeyNames) {
    if (entry.key == key) return entry.name;
  }
  return "";
}

std::string encodeScriptText(const std::string& utf8) { return percentEncode(utf8, IsPlainTextByte); }

// In "a%20b" the '%' at index 1 takes the digits 2 and 0, appends byte 32 and moves on to 'b'. On
// false, utf8 keeps whatever was decoded before the bad escape.
bool decodeScriptText(const std::string& word, std::string& utf8) {
  utf8.clear();
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      utf8 += word[i];
      continue;
    }
    // Both digits must lie inside the word: "%4" has size 2, so 0 + 2 >= 2 refuses it.
    if (i + 2 >= word.size()) return false;
    int high = HexValue(word[i + 1]), low = HexValue(word[i + 2]);
    if (high < 0 || low < 0) return false;
    utf8 += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// Nine significant digits are enough to restore any finite float exactly, and the longest such
// text fits the buffer easily.
std::string formatScriptFloat(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// Adds 1 for each Frame command in the whole list, however far playback has come.
long InputScript::getTimedFrames() const {
  long frames = 0;
  for (const ScriptCommand& c : m_commands) frames += c.kind == ScriptCommand::Kind::Frame;
  return frames;
}

// Errors are appended to what the caller already holds; errorsBefore marks where this script's own
// begin, both for the listing limit and for the final verdict.
bool InputScript::parse(const std::string& text, const std::string& name, std::vector<std::string>& errors, bool strict) {
  m_commands.clear();
  m_next = 0;
  m_frame = 0;
  m_resumeFrame = 0;
  size_t errorsBefore = errors.size();
  std::vector<int> touchesDown;  // strict scripts: the touch ids that are down
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  size_t unlisted = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    auto fail = [&](const std::string& what) {
      // With 130 bad lines, 100 are listed and the closing message reports 30 more.
      if (errors.size() - errorsBefore >= kMaxListedErrors) {
        ++unlisted;
        return;
      }
      errors.push_back(name + ":" + std::to_string(lineNumber) + ": " + what);
    };
    if (line.size() > kMaxLineLength) {
      fail("the line is " + std::to_string(line.size()) + " characters long; at most " +
           std::to_string(kMaxLineLength) + " are read");
      continue;
    }
    // The carriage return of a CRLF line ending counts as white space here, so such files need no
    // special care.
    std::vector<std::string> w = splitWords(line);
    if (w.empty()) continue;
    // One command is shared by the lambdas below. Each push stores a copy, so a line that pushes
    // several commands keeps its position, id or key from one to the next.
    ScriptCommand c;
    c.line = lineNumber;
    const std::string verb = lowerCase(w[0]);
    auto push = [&](ScriptCommand::Kind kind) {
      c.kind = kind;
      m_commands.push_back(c);
    };
    auto pushEvent = [&](InputEvent::Kind kind) {
      c.event.kind = kind;
      push(ScriptCommand::Kind::Input);
    };
    auto pushWaitOneFrame = [&]() {
      c.frames = 1;
      push(ScriptCommand::Kind::Wait);
    };
    // A strict script moves and ends only touches that are down.
    auto touchInOrder = [&](InputEvent::Kind kind) -> bool {
      if (!strict) return true;
      const int id = c.event.id;
      const bool down = std::find(touchesDown.begin(), touchesDown.end(), id) != touchesDown.end();
      if (kind == InputEvent::Kind::TouchBegan) {
        // A second down of the same touch is accepted but not listed twice, so one up is enough to
        // clear it.
        if (!down) touchesDown.push_back(id);
        return true;
      }
      if (!down) {
        fail("touch " + std::to_string(id) + " moves or ends without having gone down");
        return false;
      }
      // Ended and cancelled touches both leave the list; the id must go down again before it may
      // move.
      if (kind != InputEvent::Kind::TouchMoved) std::erase(touchesDown, id);
      return true;
    };

    // "X Y [ID]" starting at word i; false (with a message) when malformed.
    auto readPoint = [&](size_t i, bool idAllowed) -> bool {
      // For "touch down 10 20 3" i is 2 and up to five words pass; for "tap 10 20" i is 1 and
      // exactly three do.
      size_t most = i + (idAllowed ? 3 : 2);
      if (w.size() < i + 2 || w.size() > most) {
        fail("'" + line + "': expected X Y" + std::string(idAllowed ? " [ID]" : ""));
        return false;
      }
      if (!parseFloat(w[i], c.event.location.x) || !parseFloat(w[i + 1], c.event.location.y)) {
        fail("'" + w[i] + " " + w[i + 1] + "' is not a screen position");
        return false;
      }
      // Reached only where an ID is allowed, since the size test above already refused the extra
      // word otherwise. Without an ID the event keeps its default id.
      if (w.size() == i + 3) {
        long id = 0;
        if (!parseLong(w[i + 2], id) || id < 0 || id > kMaxTouchId) {
          fail("touch id '" + w[i + 2] + "' is not a number from 0 to " + std::to_string(kMaxTouchId));
          return false;
        }
        c.event.id = static_cast<int>(id);
      }
      return true;
    };

    if (verb == "tap") {
      if (!readPoint(1, false)) continue;
      // A tap bypasses touchInOrder(), so it is checked here: its own up would end a touch 0 that
      // touchesDown still lists.
      if (strict && std::find(touchesDown.begin(), touchesDown.end(), 0) != touchesDown.end()) {
        fail("a tap while touch 0 is down");
        continue;
      }
      // Played in frame 5, the down goes out at once, the wait sets the resume frame to 6, and the
      // up goes out in frame 6.
      pushEvent(InputEvent::Kind::TouchBegan);
      pushWaitOneFrame();
      pushEvent(InputEvent::Kind::TouchEnded);
    } else if (verb == "touch") {
      const std::string phase = w.size() > 1 ? lowerCase(w[1]) : "";
      InputEvent::Kind kind;
      if (phase == "down") {
        kind = InputEvent::Kind::TouchBegan;
      } else if (phase == "move") {
        kind = InputEvent::Kind::TouchMoved;
      } else if (phase == "up") {
        kind = InputEvent::Kind::TouchEnded;
      } else if (phase == "cancel") {
        kind = InputEvent::Kind::TouchCancelled;
      } else {
        fail("'touch' needs down, move, up or cancel");
        continue;
      }
      // readPoint() must come first: it fills in the id that touchInOrder() looks up, and a
      // malformed line then leaves touchesDown unchanged.
      if (readPoint(2, true) && touchInOrder(kind)) pushEvent(kind);
    } else if (verb == "key") {
      const std::string phase = w.size() > 1 ? lowerCase(w[1]) : "";
      if (phase != "down" && phase != "up" && phase != "press") {
        fail("'key' needs down, up or press");
        continue;
      }
      if (w.size() != 3) {
        fail("'key " + phase + "' needs one key name");
        continue;
      }
      c.event.key = keyCodeFromName(w[2]);
      if (c.event.key == KeyCode::NONE) {
        fail("unknown key '" + w[2] + "'");
        continue;
      }
      if (phase == "press") {
        pushEvent(InputEvent::Kind::KeyPressed);
        pushWaitOneFrame();
        pushEvent(InputEvent::Kind::KeyReleased);
      } else {
        pushEvent(phase == "down" ? InputEvent::Kind::KeyPressed : InputEvent::Kind::KeyReleased);
      }
    } else if (verb == "text") {
      const std::string phase = w.size() > 1 ? lowerCase(w[1]) : "";
      if (phase == "type") {
        // The word count is tested first because w[2] may not exist. An unescaped space splits the
        // text into more words and is refused here.
        if (w.size() != 3 || !decodeScriptText(w[2], c.event.text)) {
          fail("'text type' needs one word of text (%XX for spaces, '%' and '#')");
          continue;
        }
        pushEvent(InputEvent::Kind::TextTyped);
      } else if ((phase == "delete" || phase == "confirm") && w.size() == 2) {
        pushEvent(phase == "delete" ? InputEvent::Kind::TextDeleted : InputEvent::Kind::TextConfirmed);
      } else {
        fail("'text' needs type TEXT, delete or confirm");
      }
    } else if (verb == "wait") {
      long frames = 0;
      if (w.size() != 2 || !parseLong(w[1], frames) || frames < 1 || frames > kMaxWaitFrames) {
        fail("'wait' needs a number of frames from 1 to " + std::to_string(kMaxWaitFrames));
        continue;
      }
      c.frames = static_cast<int>(frames);
      push(ScriptCommand::Kind::Wait);
    } else if (verb == "frame") {
      // A null end means the word count is wrong; the placeholder error then keeps w[1] from being
      // read.
      const char* end = w.size() == 2 ? w[1].data() + w[1].size() : nullptr;
      auto result = end ? fromChars(w[1].data(), end, c.dt) : std::from_chars_result{nullptr, std::errc::invalid_argument};
      if (!end || result.ec != std::errc() || result.ptr != end || !std::isfinite(c.dt) || c.dt < 0 || c.dt > kMaxFrameTime) {
        fail("'frame' needs the frame's time in seconds, from 0 to " + formatScriptFloat(kMaxFrameTime));
        continue;
      }
      push(ScriptCommand::Kind::Frame);
    } else if (verb == "screenshot") {
      if (w.size() != 2) {
        fail("'screenshot' needs one file name (without spaces)");
        continue;
      }
      // Kept in the case it was written in; only commands, phases and key names are lowered.
      c.path = w[1];
      push(ScriptCommand::Kind::Screenshot);
    } else if (verb == "quit") {
      if (w.size() != 1) {
        fail("'quit' takes nothing after it");
        continue;
      }
      push(ScriptCommand::Kind::Quit);
    } else {
      fail("unknown command '" + w[0] + "'");
    }
  }
  if (unlisted > 0) errors.push_back(name + ": " + std::to_string(unlisted) + " more bad lines");
  // One bad line discards the whole script, so a partly understood one is never played.
  if (errors.size() != errorsBefore) {
    m_commands.clear();
    return false;
  }
  return true;
}

// Parses with strict off, and uses the path as the script name in messages.
bool InputScript::loadFile(const std::string& path, std::vector<std::string>& errors) {
  std::vector<char> bytes;
  std::string error;
  if (!FileUtils::readFileAt(path, kMaxScriptBytes, bytes, error)) {
    errors.push_back(error + " (the script cannot be used)");
    m_commands.clear();
    return false;
  }
  return parse(std::string(bytes.begin(), bytes.end()), path, errors);
}

// Runs commands until one moves m_resumeFrame beyond m_frame or the list ends. "wait 3" met in
// frame 10 sets the resume frame to 13, so frames 11 and 12 dispatch nothing.
InputScript::FrameOutput InputScript::runFrame(EventDispatcher& dispatcher) {
  FrameOutput out;
  while (m_frame >= m_resumeFrame && m_next < m_commands.size()) {
    // c refers into m_commands, so the list must not be parsed anew while the event is being
    // dispatched.
    const ScriptCommand& c = m_commands[m_next++];
    switch (c.kind) {
      case ScriptCommand::Kind::Input:
        dispatcher.dispatch(c.event);
        break;
      case ScriptCommand::Kind::Wait:
        m_resumeFrame = m_frame + c.frames;
        break;
      // Ends the frame like a wait of one, so a single call meets at most one of these and dt is
      // not overwritten.
      case ScriptCommand::Kind::Frame:
        out.dt = c.dt;
        m_resumeFrame = m_frame + 1;
        break;
      case ScriptCommand::Kind::Screenshot:
        out.screenshots.push_back(c.path);
        break;
      // Does not stop the loop: commands that follow in the same frame still run.
      case ScriptCommand::Kind::Quit:
        out.quit = true;
        break;
    }
  }
  // Counts idle frames too, since waits are measured against this number.
  ++m_frame;
  return out;
}

}  // namespace engine
