/*
 * Keeps the desktop window's mode and size across runs as short text lines. ApplyAtStart fills the
 * shared Current through Load and Parse. ToggleFullscreen and RememberWindow later change Current
 * and write it back whole through Format and Save. ApplyAtStart therefore has to run first, or a
 * later save would put defaults over the stored values. In a headless run there is no renderer,
 * and only the parts that need a window are skipped.
 */
#include "app/DesktopSettings.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace {

constexpr long long kMaxFileSize = 4096;  // a few lines; anything longer is not ours

// getline splits at the newline only, so the carriage return of a CRLF file is stripped here with
// the blanks.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A piece of the file fit for the log: at most 20 characters, control bytes shown as '?'.
std::string Shown(const std::string& text) {
  std::string shown = text.substr(0, 20);
  for (char& c : shown) {
    // The cast keeps bytes from 0x80 up, such as UTF-8 text, from counting as negative and turning
    // into '?' where char is signed.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return shown;
}

bool ParseSide(const std::string& text, int& side) {
  // Five digits give at most 99999, so the sum below cannot overflow an int.
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < c_DesktopSettings::kMinSide || value > c_DesktopSettings::kMaxSide) return false;
  side = value;
  return true;
}

engine::Renderer* WindowRenderer() {
  engine::Director* director = engine::Director::getInstance();
  return director->isHeadless() ? nullptr : director->getRenderer();
}

}  // namespace

bool c_DesktopSettings::Parse(const std::string& text, s_DesktopSettings& out, std::string& problem) {
  // Filled apart from `out`, which stays untouched on failure even if a width was accepted before
  // a bad height. A setting the text leaves out keeps its default, and a repeated one takes its
  // last value.
  s_DesktopSettings settings;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const std::string content = Trim(line);
    if (content.empty() || content[0] == '#') continue;
    const size_t equals = content.find('=');
    if (equals == std::string::npos) {
      problem = "line " + std::to_string(number) + " is not \"name = value\"";
      return false;
    }
    const std::string key = Trim(content.substr(0, equals));
    const std::string value = Trim(content.substr(equals + 1));
    if (key == "fullscreen") {
      if (value != "0" && value != "1") {
        problem = "line " + std::to_string(number) + ": fullscreen is 0 or 1, not \"" + Shown(value) + "\"";
        return false;
      }
      settings.Fullscreen = value == "1";
    } else if (key == "window") {
      // "1280x720" splits into "1280" and "720". Blanks around the x are refused, because
      // ParseSide takes digits only.
      const size_t x = value.find('x');
      if (x == std::string::npos || !ParseSide(value.substr(0, x), settings.WindowWidth) ||
          !ParseSide(value.substr(x + 1), settings.WindowHeight)) {
        problem = "line " + std::to_string(number) + ": window is WIDTHxHEIGHT, each " + std::to_string(kMinSide) +
                  " to " + std::to_string(kMaxSide) + ", not \"" + Shown(value) + "\"";
        return false;
      }
    } else {
      problem = "line " + std::to_string(number) + " names no setting (\"" + Shown(key) + "\")";
      return false;
    }
  }
  out = settings;
  return true;
}

std::string c_DesktopSettings::Format(const s_DesktopSettings& settings) {
  std::string text = "# Quillmoor on the desktop: the window (the game's progress is in save.db)\n";
  text += std::string("fullscreen = ") + (settings.Fullscreen ? "1" : "0") + "\n";
  // An unset size is left out, since Parse would refuse "0x0" and the whole file with it.
  if (settings.WindowWidth > 0 && settings.WindowHeight > 0) {
    text += "window = " + std::to_string(settings.WindowWidth) + "x" + std::to_string(settings.WindowHeight) + "\n";
  }
  return text;
}

std::string c_DesktopSettings::Path() { return engine::FileUtils::getInstance()->getWritablePath() + kFileName; }

s_DesktopSettings c_DesktopSettings::Load(const std::string& path) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  std::vector<char> data;
  std::string error;
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) return {};  // no file yet: the defaults
  if (!std::filesystem::is_regular_file(path, missing)) {
    // Not ours to move: a folder or a device in the file's place is left as it is.
    engine::logError("desktop settings %s is not a file; the defaults are used and not saved", path.c_str());
    return {};
  }
  s_DesktopSettings settings;
  std::string problem;
  // A read error and a parse error both fall through to the same handling below, with the reason
  // in `problem`.
  if (!engine::FileUtils::readFileAt(path, kMaxFileSize, data, error)) {
    problem = error;
  } else if (Parse(std::string(data.begin(), data.end()), settings, problem)) {
    return settings;
  }
  // Each damaged file is kept: the first as "settings.ini.damaged", later ones numbered.
  std::string aside = path + ".damaged";
  std::error_code taken;
  // Tries ".damaged", then "-2" up to "-1000". symlink_status does not follow links, so even a
  // link to nothing counts as a taken name.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, taken)) && n <= 1000; ++n) {
    aside = path + ".damaged-" + std::to_string(n);
  }
  // Tested again because the loop also ends when the names run out, and then the last one is still
  // taken.
  const bool kept = !std::filesystem::exists(std::filesystem::symlink_status(aside, taken)) &&
                    files->renameFile(path, aside);
  engine::logError("desktop settings %s cannot be used (%s): %s; the defaults are used", path.c_str(), problem.c_str(),
                   kept ? ("kept as " + aside).c_str() : "it could not be moved aside");
  // Defaults are written only once the old file has moved; otherwise they would replace the
  // player's sole copy.
  if (kept) Save(path, {});
  return {};
}

bool c_DesktopSettings::Save(const std::string& path, const s_DesktopSettings& settings) {
  const std::string text = Format(settings);
  if (!engine::FileUtils::getInstance()->writeDataToFile(std::vector<char>(text.begin(), text.end()), path)) {
    engine::logError("desktop settings: cannot write %s", path.c_str());
    return false;
  }
  return true;
}

void c_DesktopSettings::ApplyAtStart() {
  // Loaded before the renderer test, so Current holds the file's values in a headless run too.
  Current = Load(Path());
  engine::Renderer* renderer = WindowRenderer();
  if (!renderer) return;
  if (Current.WindowWidth > 0 && Current.WindowHeight > 0) renderer->setWindowSize(Current.WindowWidth, Current.WindowHeight);
  if (Current.Fullscreen) renderer->setFullscreen(true);
}

void c_DesktopSettings::ToggleFullscreen() {
  engine::Renderer* renderer = WindowRenderer();
  // Starts from the mode the window is really in, which may differ from Current. If the renderer
  // refuses the switch, nothing is changed or saved.
  const bool on = !(renderer ? renderer->isFullscreen() : Current.Fullscreen);
  if (renderer && !renderer->setFullscreen(on)) return;
  Current.Fullscreen = on;
  Save(Path(), Current);
}

// A size outside the limits is not stored, because Parse would reject the file at the next start.
// In that case, as in full screen, the earlier size is written again.
void c_DesktopSettings::RememberWindow() {
  engine::Renderer* renderer = WindowRenderer();
  if (!renderer) return;
  int width = 0, height = 0;
  // The full-screen size is the desktop's, not the window's: the window keeps its own.
  if (!renderer->isFullscreen() && renderer->getWindowSize(width, height) && width >= kMinSide &&
      height >= kMinSide && width <= kMaxSide && height <= kMaxSide) {
    Current.WindowWidth = width;
    Current.WindowHeight = height;
  }
  Save(Path(), Current);
}
