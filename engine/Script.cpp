#include "engine/Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Screens are at most this many pixels on a side; scripts with positions far outside
// any screen are mistaken.
constexpr float kMaxCoordinate = 100000.0f;
constexpr int kMaxTouchId = 9;
constexpr long kMaxWaitFrames = 10000000;

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line.substr(0, line.find('#')));
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

bool parseFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out) && std::fabs(out) <= kMaxCoordinate;
}

bool parseLong(const std::string& text, long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

KeyCode keyCodeFromName(const std::string& name) {
  static const struct {
    const char* name;
    KeyCode key;
  } kNames[] = {
      {"left", KeyCode::LEFT_ARROW}, {"right", KeyCode::RIGHT_ARROW}, {"up", KeyCode::UP_ARROW},
      {"down", KeyCode::DOWN_ARROW}, {"w", KeyCode::W},               {"a", KeyCode::A},
      {"s", KeyCode::S},             {"d", KeyCode::D},               {"space", KeyCode::SPACE},
      {"enter", KeyCode::ENTER},     {"back", KeyCode::BACK},         {"escape", KeyCode::BACK},
      {"backspace", KeyCode::BACKSPACE}, {"f12", KeyCode::F12},
      {"wheelup", KeyCode::WHEEL_UP},    {"wheeldown", KeyCode::WHEEL_DOWN},
      {"m", KeyCode::MENU},              {"menu", KeyCode::MENU},
  };
  std::string lower = lowerCase(name);
  for (const auto& entry : kNames) {
    if (lower == entry.name) return entry.key;
  }
  return KeyCode::NONE;
}

bool InputScript::parse(const std::string& text, const std::string& name, std::vector<std::string>& errors) {
  m_commands.clear();
  m_next = 0;
  m_frame = 0;
  m_resumeFrame = 0;
  size_t errorsBefore = errors.size();
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    std::vector<std::string> w = splitWords(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& what) {
      errors.push_back(name + ":" + std::to_string(lineNumber) + ": " + what);
    };
    ScriptCommand c;
    c.line = lineNumber;
    const std::string verb = lowerCase(w[0]);

    // "X Y [ID]" starting at word i; false (with a message) when malformed.
    auto readPoint = [&](size_t i, bool idAllowed) -> bool {
      size_t most = i + (idAllowed ? 3 : 2);
      if (w.size() < i + 2 || w.size() > most) {
        fail("'" + line + "': expected X Y" + std::string(idAllowed ? " [ID]" : ""));
        return false;
      }
      if (!parseFloat(w[i], c.location.x) || !parseFloat(w[i + 1], c.location.y)) {
        fail("'" + w[i] + " " + w[i + 1] + "' is not a screen position");
        return false;
      }
      if (w.size() == i + 3) {
        long id = 0;
        if (!parseLong(w[i + 2], id) || id < 0 || id > kMaxTouchId) {
          fail("touch id '" + w[i + 2] + "' is not a number from 0 to " + std::to_string(kMaxTouchId));
          return false;
        }
        c.touchId = static_cast<int>(id);
      }
      return true;
    };

    if (verb == "tap") {
      if (!readPoint(1, false)) continue;
      c.kind = ScriptCommand::Kind::TouchDown;
      m_commands.push_back(c);
      c.kind = ScriptCommand::Kind::Wait;
      c.frames = 1;
      m_commands.push_back(c);
      c.kind = ScriptCommand::Kind::TouchUp;
      m_commands.push_back(c);
    } else if (verb == "touch") {
      const std::string phase = w.size() > 1 ? lowerCase(w[1]) : "";
      if (phase == "down") {
        c.kind = ScriptCommand::Kind::TouchDown;
      } else if (phase == "move") {
        c.kind = ScriptCommand::Kind::TouchMove;
      } else if (phase == "up") {
        c.kind = ScriptCommand::Kind::TouchUp;
      } else {
        fail("'touch' needs down, move or up");
        continue;
      }
      if (readPoint(2, true)) m_commands.push_back(c);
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
      c.key = keyCodeFromName(w[2]);
      if (c.key == KeyCode::NONE) {
        fail("unknown key '" + w[2] + "'");
        continue;
      }
      if (phase == "press") {
        c.kind = ScriptCommand::Kind::KeyDown;
        m_commands.push_back(c);
        c.kind = ScriptCommand::Kind::Wait;
        c.frames = 1;
        m_commands.push_back(c);
        c.kind = ScriptCommand::Kind::KeyUp;
      } else {
        c.kind = phase == "down" ? ScriptCommand::Kind::KeyDown : ScriptCommand::Kind::KeyUp;
      }
      m_commands.push_back(c);
    } else if (verb == "wait") {
      long frames = 0;
      if (w.size() != 2 || !parseLong(w[1], frames) || frames < 1 || frames > kMaxWaitFrames) {
        fail("'wait' needs a number of frames from 1 to " + std::to_string(kMaxWaitFrames));
        continue;
      }
      c.kind = ScriptCommand::Kind::Wait;
      c.frames = static_cast<int>(frames);
      m_commands.push_back(c);
    } else if (verb == "screenshot") {
      if (w.size() != 2) {
        fail("'screenshot' needs one file name (without spaces)");
        continue;
      }
      c.kind = ScriptCommand::Kind::Screenshot;
      c.path = w[1];
      m_commands.push_back(c);
    } else if (verb == "quit") {
      if (w.size() != 1) {
        fail("'quit' takes nothing after it");
        continue;
      }
      c.kind = ScriptCommand::Kind::Quit;
      m_commands.push_back(c);
    } else {
      fail("unknown command '" + w[0] + "'");
    }
  }
  if (errors.size() != errorsBefore) {
    m_commands.clear();
    return false;
  }
  return true;
}

bool InputScript::loadFile(const std::string& path, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot open the script");
    m_commands.clear();
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), path, errors);
}

InputScript::FrameOutput InputScript::runFrame(EventDispatcher& dispatcher) {
  FrameOutput out;
  while (m_frame >= m_resumeFrame && m_next < m_commands.size()) {
    const ScriptCommand& c = m_commands[m_next++];
    switch (c.kind) {
      case ScriptCommand::Kind::TouchDown:
        dispatcher.dispatchTouchBegan(c.touchId, c.location);
        break;
      case ScriptCommand::Kind::TouchMove:
        dispatcher.dispatchTouchMoved(c.touchId, c.location);
        break;
      case ScriptCommand::Kind::TouchUp:
        dispatcher.dispatchTouchEnded(c.touchId, c.location);
        break;
      case ScriptCommand::Kind::KeyDown:
        dispatcher.dispatchKeyPressed(c.key);
        break;
      case ScriptCommand::Kind::KeyUp:
        dispatcher.dispatchKeyReleased(c.key);
        break;
      case ScriptCommand::Kind::Wait:
        m_resumeFrame = m_frame + c.frames;
        break;
      case ScriptCommand::Kind::Screenshot:
        out.screenshots.push_back(c.path);
        break;
      case ScriptCommand::Kind::Quit:
        out.quit = true;
        break;
    }
  }
  ++m_frame;
  return out;
}

}  // namespace engine
