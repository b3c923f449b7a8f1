#include "engine/Application.h"

#include "engine/Device.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Renderer.h"
#include "engine/Recording.h"
#include "engine/Scene.h"
#include "engine/Script.h"
#include "engine/Texture.h"
#include "engine/sdl/SdlEvents.h"
#include "engine/web/WebPlatform.h"

namespace engine {
namespace {

constexpr int kMinSide = 16;
// Off screen every pixel is drawn in software, so the size is bounded by what runs at
// a usable speed (a 4096x4096 frame takes about a third of a second).
constexpr int kMaxSide = 8192;
constexpr long kMaxPixels = 4096L * 4096L;
constexpr float kMaxFixedDt = 1.0f;
// While the program is in the background the loop only waits for events, waking now
// and then so that a quit is never missed.
constexpr int kBackgroundWaitMs = 100;
// Frames in a row shorter than half a refresh after which the display's sync is not
// believed.
constexpr int kUntrustedSyncFrames = 30;
constexpr long kMaxSeed = 2147483647;
#ifdef __EMSCRIPTEN__
constexpr bool kFramesMayBlock = false;
#else
constexpr bool kFramesMayBlock = true;
#endif

template <typename T>
bool parseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = fromChars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at the first x: "1280x720" gives 1280 and 720, and "1x2x3" fails because "2x3" is not a
// number. Sides are checked before the area, so the product is taken only of values within range.
bool parseSize(const std::string& text, int& width, int& height) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return parseNumber(text.substr(0, x), width) && parseNumber(text.substr(x + 1), height) && width >= kMinSide &&
         height >= kMinSide && width <= kMaxSide && height <= kMaxSide &&
         static_cast<long>(width) * height <= kMaxPixels;
}

// The whole text must match: "en", "pt-BR" and "zh_Hant" pass, "english" does not. The pattern is
// static so that it is compiled once.
bool isLanguageCode(const std::string& text) {
  static const std::regex kCode("[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8})?");
  return std::regex_match(text, kCode);
}

// "quillmoor-20261223-041502-123.png": screenshots taken in the same second keep apart.
std::string timeStampedName(const char* extension) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  char name[64];
  // The last three digits are SDL's running tick count modulo 1000, not the clock's milliseconds,
  // so names from the same second need not sort in the order they were made.
  std::snprintf(name, sizeof name, "quillmoor-%s-%03u.%s", stamp, static_cast<unsigned>(SDL_GetTicks() % 1000),
                extension);
  return name;
}

}  // namespace

bool parseApplicationOptions(int argc, char** argv, ApplicationOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i] ? argv[i] : "";
    std::string name = arg, value;
    bool inlineValue = false;
    if (arg.rfind("--", 0) == 0) {
      if (size_t eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
        inlineValue = true;
      }
    }
    auto takeValue = [&]() {
      if (inlineValue) return true;
      if (i + 1 >= argc || !argv[i + 1] || std::string(argv[i + 1]).rfind("--", 0) == 0) return false;
      value = argv[++i];
      return true;
    };
    auto bad = [&](const std::string& what) {
      error = "option " + name + ": " + what;
      return false;
    };
    auto needsValue = [&](const char* what) { return bad(std::string("needs ") + what); };

    if (name == "--headless" || name == "--help" || name == "-h" || name == "--show-fps" || name == "--window-pictures") {
      if (inlineValue) return bad("takes no value");
      (name == "--headless"          ? options.headless
       : name == "--show-fps"        ? options.showFps
       : name == "--window-pictures" ? options.windowPictures
                                     : options.help) = true;
    } else if (name == "--size") {
      if (!takeValue()) return needsValue("a size WIDTHxHEIGHT");
      int w = 0, h = 0;
      if (!parseSize(value, w, h)) {
        return bad("'" + value + "' is not a size WIDTHxHEIGHT with sides from " + std::to_string(kMinSide) + " to " +
                   std::to_string(kMaxSide) + " and at most 4096x4096 pixels in all");
      }
      options.width = w;
      options.height = h;
      options.gameArguments.insert(options.gameArguments.end(), {"--size", value});
    } else if (name == "--frames") {
      if (!takeValue()) return needsValue("a number of frames");
      int frames = 0;
      if (!parseNumber(value, frames) || frames < 1) return bad("'" + value + "' is not a number of frames of 1 or more");
      options.frames = frames;
    } else if (name == "--fixed-dt") {
      if (!takeValue()) return needsValue("a frame time in seconds");
      float dt = 0;
      if (!parseNumber(value, dt) || !std::isfinite(dt) || dt <= 0 || dt > kMaxFixedDt) {
        return bad("'" + value + "' is not a frame time above 0 and at most 1 second");
      }
      options.fixedDt = dt;
    } else if (name == "--screenshot" || name == "--data" || name == "--save-dir" || name == "--script" ||
               name == "--record" || name == "--replay" || name == "--dump-record" || name == "--frame-times") {
      if (!takeValue() || value.empty()) return needsValue(name == "--data" || name == "--save-dir" ? "a directory" : "a file");
      (name == "--screenshot"    ? options.screenshot
       : name == "--data"        ? options.dataDir
       : name == "--save-dir"    ? options.saveDir
       : name == "--record"      ? options.record
       : name == "--replay"      ? options.replay
       : name == "--dump-record" ? options.dumpState
       : name == "--frame-times" ? options.frameTimes
                                 : options.script) = value;
      if (name == "--data") options.gameArguments.insert(options.gameArguments.end(), {"--data", value});
    } else if (name == "--seed") {
      if (!takeValue()) return needsValue("a number");
      long seed = 0;
      if (!parseNumber(value, seed) || seed < 0 || seed > kMaxSeed) {
        return bad("'" + value + "' is not a seed from 0 to " + std::to_string(kMaxSeed));
      }
      options.seed = seed;
    } else if (name == "--input") {
      if (!takeValue()) return needsValue("touch, keys or controller");
      if (value != "touch" && value != "keys" && value != "controller") {
        return bad("'" + value + "' is not touch, keys or controller");
      }
      options.input = value;
    } else if (name == "--lang") {
      if (!takeValue()) return needsValue("a language code");
      if (!isLanguageCode(value)) return bad("'" + value + "' is not a language code (such as en, fr or pt-BR)");
      options.language = value;
      options.gameArguments.insert(options.gameArguments.end(), {"--lang", value});
    } else {
      options.extraArguments.push_back(arg);  // the game's own
      options.gameArguments.push_back(arg);
    }
  }
  if (!options.replay.empty() && (!options.script.empty() || !options.record.empty())) {
    error = "option --replay: plays a recording alone, without --script or --record";
    return false;
  }
  return true;
}

struct ReplaySession {
  RecordingHeader header;
  InputScript input;
  bool temporarySaveDir = false;
  std::string saveDir;
  // A temporary save folder goes with the session, however the program ends: a replay
  // refused late leaves nothing behind either.
  ~ReplaySession() {
    if (!temporarySaveDir || saveDir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(saveDir, ec);
  }
};

namespace {

// The recorded options that would have the replay write a file, or read one the
// recording does not hold: only the command line may name those.
bool isCommandLineOnly(const std::string& argument) {
  static const char* const kNames[] = {"--frame-times", "--screenshot", "--dump-record", "--record",
                                       "--replay",      "--script",     "--save-dir",    "--headless",
                                       "--frames",      "--fixed-dt",   "--seed",        "--help"};
  const std::string name = argument.substr(0, argument.find('='));
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames) || name == "-h";
}

}  // namespace

bool prepareReplay(ApplicationOptions& options, std::vector<std::string>& errors) {
  auto session = std::make_shared<ReplaySession>();
  if (!loadRecording(options.replay, session->header, session->input, errors)) return false;
  const RecordingHeader& header = session->header;
  for (size_t i = 0; i < header.arguments.size(); ++i) {
    if (!isCommandLineOnly(header.arguments[i])) continue;
    const int line = i < header.argumentLines.size() ? header.argumentLines[i] : 0;
    errors.push_back(options.replay + ":" + std::to_string(line) + ": the recorded option " + header.arguments[i] +
                     " is refused: only the command line may give it (a replay writes only what the command line "
                     "names)");
  }
  if (!errors.empty()) return false;

  // The command line chooses how to watch; the recording says what is played.
  for (const std::string& argument : options.gameArguments) {
    if (argument != "--data" && argument != options.dataDir) {
      errors.push_back("option " + argument + ": a replay plays with the options of its recording");
      return false;
    }
  }
  if (options.fixedDt > 0 || options.seed >= 0) {
    errors.push_back("options --fixed-dt and --seed: a replay keeps the recorded frame times and seed");
    return false;
  }
  std::vector<std::string> argv = {"quillmoor"};
  argv.insert(argv.end(), session->header.arguments.begin(), session->header.arguments.end());
  std::vector<char*> pointers;
  for (std::string& a : argv) pointers.push_back(a.data());
  ApplicationOptions recorded;
  std::string error;
  if (!parseApplicationOptions(static_cast<int>(pointers.size()), pointers.data(), recorded, error)) {
    // The line of the option the message names (else the first option's).
    int line = header.argumentLines.empty() ? 0 : header.argumentLines.front();
    for (size_t i = 0; i < header.arguments.size() && i < header.argumentLines.size(); ++i) {
      const std::string name = header.arguments[i].substr(0, header.arguments[i].find('='));
      if (name.rfind("--", 0) == 0 && error.find("option " + name + ":") != std::string::npos) {
        line = header.argumentLines[i];
        break;
      }
    }
    errors.push_back(options.replay + ":" + std::to_string(line) + ": the recorded options are refused: " + error);
    return false;
  }
  if (recorded.help || recorded.headless || recorded.frames > 0 || !recorded.screenshot.empty() ||
      !recorded.saveDir.empty() || !recorded.script.empty() || !recorded.record.empty() || !recorded.replay.empty() ||
      !recorded.dumpState.empty() ||
      recorded.fixedDt > 0 || recorded.seed >= 0) {
    errors.push_back(options.replay + ": the recorded options hold one that only the command line may give");
    return false;
  }
  recorded.headless = options.headless;
  recorded.frames = options.frames;
  recorded.screenshot = options.screenshot;
  recorded.windowPictures = options.windowPictures;
  recorded.dumpState = options.dumpState;
  recorded.frameTimes = options.frameTimes;
  recorded.showFps = recorded.showFps || options.showFps;
  recorded.replay = options.replay;
  recorded.seed = session->header.seed;
  if (!options.dataDir.empty()) recorded.dataDir = options.dataDir;

  // The data must be the recording's, or the same input plays another game.
  FileUtils* files = FileUtils::getInstance();
  if (!recorded.dataDir.empty()) files->setResourceRoot(recorded.dataDir);
  const std::string digest = digestDataFolder(files->getResourceRoot());
  if (digest != session->header.dataDigest) {
    errors.push_back(options.replay + ":" + std::to_string(header.dataLine) + ": recorded with other data (" +
                     session->header.dataDigest + "; " +
                     files->getResourceRoot() + " is " + digest + ")");
    return false;
  }

  // Never the player's own save: an empty folder of the command line's, or a new one.
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!options.saveDir.empty()) {
    if (fs::exists(options.saveDir, ec) && (!fs::is_directory(options.saveDir, ec) || !fs::is_empty(options.saveDir, ec))) {
      errors.push_back("option --save-dir: a replay needs an empty folder, and " + options.saveDir + " is not one");
      return false;
    }
    fs::create_directories(options.saveDir, ec);
    recorded.saveDir = options.saveDir;
  } else {
    std::string pattern = (fs::temp_directory_path(ec) / "quillmoor-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      errors.push_back("no temporary folder can be made for the replay's save");
      return false;
    }
    recorded.saveDir = pattern;
    session->temporarySaveDir = true;
    session->saveDir = pattern;
  }
  for (const RecordedFile& file : session->header.saveFiles) {
    if (!restoreSaveFiles(recorded.saveDir, {file}, error)) {
      errors.push_back(options.replay + ":" + std::to_string(file.line) + ": " + error);
      return false;
    }
  }
  if (!header.complete) {
    logWarning("%s is cut short: it stops after frame %ld without its closing line; it is played as far as it goes, "
               "and the replay ends with exit code 1",
               options.replay.c_str(), header.frames);
  }
  recorded.replaySession = session;
  options = std::move(recorded);
  return true;
}

std::string applicationUsage(const std::string& programName) {
  return "Usage: " + programName +
         " [options]\n"
         "  --headless          no window: draw off screen, no sound device\n"
         "  --size WxH          visible size in pixels (default 1280x720; sides 16 to 8192,\n"
         "                      at most 4096x4096 pixels in all)\n"
         "  --frames N          run N frames, then exit\n"
         "  --fixed-dt S        give every frame exactly S seconds (repeatable runs)\n"
         "  --screenshot FILE   save the last frame as a PNG\n"
         "  --window-pictures   in a window, pictures are the window's own pixels read back\n"
         "  --data DIR          where the game's data is (default: data beside the program)\n"
         "  --save-dir DIR      where the save is kept\n"
         "  --lang CODE         play in this language (en, fr, ...)\n"
         "  --input KIND        name the controls of touch, keys or controller in the texts\n"
         "                      (default: a controller if one is plugged in, else touch on a\n"
         "                      touch screen, else the keys)\n"
         "  --script FILE       play the input listed in FILE (taps, keys, waits, screenshots)\n"
         "  --seed N            seed the game's random draws with N (repeatable runs)\n"
         "  --record FILE       write the session to FILE as it runs, for --replay\n"
         "  --replay FILE       play a recorded session again, frame for frame, on a save of its own\n"
         "  --dump-record FILE  write the progress record as it stands when the run ends\n"
         "  --show-fps          show the frames per second and the frame time in a corner\n"
         "  --frame-times FILE  write one line per frame: frame, interval and work in ms\n"
         "  --help              print this and exit\n"
         "In the window: F3 shows or hides the frame time; F12 saves a screenshot and F9 the\n"
         "session so far as a recording, both in the save folder (the log names the file).\n";
}

double frameWait(double interval, double elapsed, double vsyncInterval) {
  // Presenting in step with the display paces the frames by itself, unless the game asks
  // for fewer frames than the display shows.
  if (vsyncInterval > 0 && interval <= vsyncInterval * 1.05) return 0;
  // At 30 frames a second on a 60 Hz display, after 4 ms of work: 33.3 - 4 = 29.3 ms, less half a
  // refresh (8.3 ms), gives a sleep of about 21 ms. A frame that overran makes this negative and
  // gets no sleep.
  double wait = interval - elapsed;
  // With the display's sync the next present waits for the refresh after the wait:
  // waking half a refresh early lands on the right one.
  if (vsyncInterval > 0) wait -= vsyncInterval / 2;
  // A wait under a millisecond is not worth a sleep.
  return wait > 0.001 ? wait : 0;
}

Application::Application(ApplicationOptions options) : m_options(std::move(options)) {}


void Application::enterBackground() {
  // One minimise can bring several events, hidden and minimised among them; the flag makes the
  // hook run once per change.
  if (m_inBackground) return;
  m_inBackground = true;
  Director::getInstance()->stopAnimation();
  if (onEnterBackground) onEnterBackground();
}

void Application::enterForeground() {
  // A window also reports being shown when it was never in the background, and that must not call
  // the hook.
  if (!m_inBackground) return;
  m_inBackground = false;
  Director::getInstance()->startAnimation();
  if (onEnterForeground) onEnterForeground();
}

Size Application::pictureSize(const ApplicationOptions& o) {
  if (!o.landscapeOnly || o.height <= o.width) return Size(static_cast<float>(o.width), static_cast<float>(o.height));
  const int height = std::max({16, o.width * 9 / 16, std::min(o.smallestPictureHeight, 8192 * 9 / 16)});
  const int width = std::max(o.width, height * 16 / 9);
  return Size(static_cast<float>(width), static_cast<float>(height));
}

bool Application::saveScreenshot(const std::string& path) {
  Director* director = Director::getInstance();
  Image* image = director->captureScreen();
  if (!image) {
    logError("screenshot %s: the frame cannot be read", path.c_str());
    return false;
  }
  // A picture letterboxed in a taller screen is saved as the screen shows it: scaled to
  // the screen's width (nearest pixel), black above and below.
  const Size screen = director->getWindowSize(), picture = director->getVisibleSize();
  if (screen.width != picture.width || screen.height != picture.height) {
    const int w = static_cast<int>(screen.width), h = static_cast<int>(screen.height);
    const int pw = image->getWidth(), ph = image->getHeight();
    const double scale = std::min(static_cast<double>(w) / pw, static_cast<double>(h) / ph);
    const int dw = std::max(1, static_cast<int>(pw * scale)), dh = std::max(1, static_cast<int>(ph * scale));
    const int left = (w - dw) / 2, top = (h - dh) / 2;
    if (Image* boxed = Image::create(w, h)) {
      std::vector<uint8_t>& out = boxed->getData();
      const std::vector<uint8_t>& in = image->getData();
      for (size_t i = 0; i + 3 < out.size(); i += 4) {
        out[i] = out[i + 1] = out[i + 2] = 0;
        out[i + 3] = 255;
      }
      for (int y = 0; y < dh; ++y) {
        const int sy = std::min(ph - 1, static_cast<int>(y / scale));
        for (int x = 0; x < dw; ++x) {
          const int sx = std::min(pw - 1, static_cast<int>(x / scale));
          std::copy_n(in.begin() + (static_cast<size_t>(sy) * pw + sx) * 4, 4,
                      out.begin() + (static_cast<size_t>(top + y) * w + left + x) * 4);
        }
      }
      boxed->retain();
      image->release();
      image = boxed;
    }
  }
  bool saved = image->saveToPNG(path);
  image->release();
  if (saved) {
    logInfo("screenshot saved to %s", path.c_str());
  } else {
    logError("screenshot %s cannot be written", path.c_str());
  }
  return saved;
}

// What a run keeps from one frame to the next. It lives on the heap: in the browser the
// frames are called by the page long after run() has handed the loop over.
struct Application::Session {
  InputScript ownScript;
  InputScript* script = nullptr;
  bool replaying = false;
  bool scripted = false;
  SessionRecorder recorder;
  std::FILE* frameTimes = nullptr;
  SdlInput input;
  int exitCode = 0;
  int framesDrawn = 0;
  bool syncTrusted = true;
  int shortFrames = 0;
  Uint64 frameStart = 0;
  // F12 saves a picture of the frame, whether the key comes from the keyboard, a
  // controller, a script or a replay.
  bool screenshotKey = false;
  EventListenerKeyboard screenshotListener;

  // The frame times go to their file as they come: a run that ends badly keeps them.
  bool closeFrameTimes(const std::string& path) {
    if (!frameTimes) return true;
    const bool ok = std::ferror(frameTimes) == 0;
    const bool closed = std::fclose(frameTimes) == 0;
    frameTimes = nullptr;
    if (!ok || !closed) logError("the frame times in %s are incomplete: the file could not be written", path.c_str());
    return ok && closed;
  }
  // Only the platform's and the script's input is recorded, never what the game itself
  // sends the dispatcher while it runs.
  void observeInput(bool on) {
    if (!recorder.isOpen()) return;
    EventDispatcher* dispatcher = EventDispatcher::getInstance();
    if (on) {
      dispatcher->setObserver([this](const InputEvent& event) { recorder.record(event); });
    } else {
      dispatcher->setObserver(nullptr);
    }
  }
};

Application::~Application() = default;
Application::Application(Application&&) noexcept = default;

bool Application::handFramesToPlatform() {
#ifdef __EMSCRIPTEN__
  // The page gives main's stack back once it takes the frames over: the application
  // moves to the heap for the rest of the run.
  runFramesInBrowser(*new Application(std::move(*this)));  // does not return
  return true;
#else
  return false;
#endif
}

int Application::run() {
  const int failed = startRun();
  if (failed >= 0) return failed;
  if (handFramesToPlatform()) return 0;  // the platform calls runFrame from now on
  while (runFrame()) paceFrame();
  return finishRun();
}

namespace {

// Large buffers (a picture decoded on its way into its texture, a file read whole) are
// taken from the system and given back when freed. Left to itself, glibc raises that
// bound to the largest buffer freed so far, and later buffers of that size stay in the
// heap once freed: an atlas page's worth of memory kept for nothing, each time.
void GiveLargeBuffersBack() {
#if defined(__GLIBC__)
  static const bool set = mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 0;
  (void)set;
#endif
}

}  // namespace

int Application::startRun() {
  const ApplicationOptions& o = m_options;
  GiveLargeBuffersBack();
  // A run without a window has no use for a sound device (and a test machine may have none).
  if (o.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);

  FileUtils* files = FileUtils::getInstance();
  if (!o.dataDir.empty()) files->setResourceRoot(o.dataDir);
  if (!o.saveDir.empty()) files->setWritablePath(o.saveDir);
  if (!o.language.empty()) Device::setLanguageOverride(o.language);
  if (!o.input.empty()) {
    Device::setInputKindOverride(o.input == "keys"         ? InputKind::Keyboard
                                 : o.input == "controller" ? InputKind::Controller
                                                           : InputKind::Touch);
  }

  m_session = std::make_unique<Session>();
  Session& s = *m_session;
  s.replaying = o.replaySession != nullptr;
  s.script = s.replaying ? &o.replaySession->input : &s.ownScript;
  s.scripted = !o.script.empty() || s.replaying;
  InputScript& script = *s.script;
  const bool replaying = s.replaying;
  SessionRecorder& recorder = s.recorder;
  std::FILE*& frameTimes = s.frameTimes;
  SdlInput& input = s.input;
  auto closeFrameTimes = [&] { return s.closeFrameTimes(o.frameTimes); };
  if (!o.script.empty()) {
    std::vector<std::string> errors;
    if (!script.loadFile(o.script, errors)) {
      for (const std::string& e : errors) logError("%s", e.c_str());
      logError("the script %s has errors; nothing was run", o.script.c_str());
      return 2;
    }
  }
  Device::setRandomSeed(o.seed >= 0 ? o.seed : static_cast<long>(std::time(nullptr)));

  // The session is recorded from its first frame: into --record's file, or, in a window,
  // kept in memory for F9. A replay can only rebuild a state from the program's start
  // and the save folder as it was then.
  if (!replaying && (!o.record.empty() || !o.headless)) {
    RecordingHeader header;
    header.seed = Device::getRandomSeed();
    header.arguments = o.gameArguments;
    std::string error;
    bool ready = captureSaveFiles(files->getWritablePath(), saveFileNames, header.saveFiles, error);
    if (!o.record.empty()) {
      header.dataDigest = digestDataFolder(files->getResourceRoot());
      if (!ready || !recorder.openFile(o.record, header, error)) {
        logError("cannot record the session: %s", error.c_str());
        return 1;
      }
    } else if (ready) {
      recorder.openMemory(header);
    } else {
      logWarning("F9 will not record this session: %s", error.c_str());
    }
  }

  if (!o.frameTimes.empty()) {
    std::string error;
    frameTimes = FileUtils::openForWriting(o.frameTimes, error);
    if (!frameTimes) {
      logError("the frame times cannot be written: %s", error.c_str());
      return 1;
    }
    std::fputs("# frame interval_ms work_ms\n", frameTimes);
  }

  if (SDL_Init(SDL_INIT_EVENTS | (o.headless ? 0u : SDL_INIT_VIDEO)) != 0) {
    closeFrameTimes();
    logError("SDL cannot start: %s", SDL_GetError());
    return 1;
  }
  SdlInput::keepFingerFractions();
  // A window on a desktop says which controls the texts name; a run without one keeps
  // the game's own touch wording.
  if (!o.headless) Device::setTouchScreen(SDL_GetNumTouchDevices() > 0);
  // The game plays without a controller: a machine where they cannot be read still runs.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    logWarning("game controllers are not available: %s", SDL_GetError());
  }
  Director* director = Director::getInstance();
  const Size picture = pictureSize(o);
  if (!director->initWindow("Quillmoor", static_cast<int>(picture.width), static_cast<int>(picture.height), o.headless,
                            o.width, o.height)) {
    logError("the %s cannot be opened", o.headless ? "off-screen surface" : "window");
    closeFrameTimes();
    SDL_Quit();
    return 1;
  }
  director->setFixedDeltaTime(o.fixedDt);
  director->setFrameTimeReadout(o.showFps);
  director->setWindowPictures(o.windowPictures);

  Scene* scene = createFirstScene ? createFirstScene() : nullptr;
  if (!scene) {
    logError("the game gave no first scene");
    closeFrameTimes();
    director->shutdown();
    AudioEngine::end();
    SDL_Quit();
    return 1;
  }
  director->runWithScene(scene);

  input.mapThroughWindow();
  s.screenshotListener.onKeyPressed = [&s](KeyCode key) {
    if (key == KeyCode::F12) s.screenshotKey = true;
  };
  EventDispatcher::getInstance()->addEventListenerWithFixedPriority(&s.screenshotListener, -2000);
  return -1;
}

bool Application::runFrame() {
  const ApplicationOptions& o = m_options;
  Session& s = *m_session;
  InputScript& script = *s.script;
  const bool replaying = s.replaying, scripted = s.scripted;
  SessionRecorder& recorder = s.recorder;
  SdlInput& input = s.input;
  int& framesDrawn = s.framesDrawn;
  int& exitCode = s.exitCode;
  std::FILE* frameTimes = s.frameTimes;
  auto observeInput = [&s](bool on) { s.observeInput(on); };
  Director* director = Director::getInstance();
  EventDispatcher* dispatcher = EventDispatcher::getInstance();
  FileUtils* files = FileUtils::getInstance();
  s.frameStart = SDL_GetPerformanceCounter();
  // Only the platform's and the script's input is recorded, never what the game itself
  // sends the dispatcher while it runs.
  observeInput(true);
  SDL_Event event;
  // In the background the desktop only waits for events; a browser page never blocks
  // (it gets no frames while hidden anyway).
  const bool wait = m_inBackground && kFramesMayBlock;
  bool haveEvent = wait ? SDL_WaitEventTimeout(&event, kBackgroundWaitMs) != 0 : SDL_PollEvent(&event) != 0;
  bool running = true;
  while (haveEvent) {
    if (event.type == SDL_QUIT) {
      running = false;
    } else if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          if (!replaying) input.cancelAll(*dispatcher);
          enterBackground();
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          enterForeground();
          director->requestRedraw();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          // The window's picture was lost or scaled anew: the next frame draws it whole.
          director->requestRedraw();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // No finger may stay down while we cannot see it lift (a replay's fingers are
          // the recording's).
          if (!replaying) input.cancelAll(*dispatcher);
          break;
        default:
          break;
      }
    } else if (event.type == SDL_APP_WILLENTERBACKGROUND) {
      if (!replaying) input.cancelAll(*dispatcher);
      enterBackground();
    } else if (event.type == SDL_APP_DIDENTERFOREGROUND) {
      enterForeground();
    } else if (!replaying) {
      input.handleEvent(event, *dispatcher);
    }
    haveEvent = SDL_PollEvent(&event) != 0;
  }
  if (!running) return false;
  if (m_inBackground) {
    observeInput(false);
    return true;
  }

  InputScript::FrameOutput frameScript = scripted ? script.runFrame(*dispatcher) : InputScript::FrameOutput{};
  FrameDrive drive;
  if (driveFrame) driveFrame(*dispatcher, drive);
  observeInput(false);
  const float dt = frameScript.dt >= 0 ? frameScript.dt : director->computeDeltaTime();
  recorder.endFrame(dt);
  // Only an off-screen frame that nobody looks at may go undrawn.
  const bool render = drive.draw || !o.headless || !frameScript.screenshots.empty() || !drive.screenshots.empty() ||
                      drive.quit || frameScript.quit;
  director->drawFrame(dt, render);
  ++framesDrawn;
  if (frameTimes) {
    const Director::FrameTiming& t = director->getLastFrameTiming();
    std::fprintf(frameTimes, "%u %.3f %.3f\n", t.frame, t.interval * 1000.0, t.work * 1000.0);
  }
  if (input.takeReadoutToggle()) director->setFrameTimeReadout(!director->isFrameTimeReadoutShown());

  for (const std::string& path : frameScript.screenshots) {
    if (!saveScreenshot(path)) exitCode = 1;
  }
  for (const std::string& path : drive.screenshots) {
    if (!saveScreenshot(path)) exitCode = 1;
  }
  input.takeScreenshotRequest();  // the session's listener has it
  if (s.screenshotKey) {
    // Into the save folder, where a player finds it (never the folder the program
    // happened to start in); the log names the file.
    s.screenshotKey = false;
    saveScreenshot(files->getWritablePath() + timeStampedName("png"));
  }
  if (input.takeRecordingRequest() && recorder.isOpen() && o.record.empty()) {
    const std::string path = files->getWritablePath() + timeStampedName("replay");
    std::string error;
    if (recorder.writeTo(path, digestDataFolder(files->getResourceRoot()), error)) {
      logInfo("the session so far is saved as %s (play it with --replay)", path.c_str());
    } else {
      logError("the session cannot be saved: %s", error.c_str());
    }
  }
  if (frameScript.quit || drive.quit || director->isEnding() || (o.frames > 0 && framesDrawn >= o.frames)) {
    return false;
  }
  // A replay ends with its last recorded frame.
  if (replaying && script.isFinished()) return false;
  return true;
}

void Application::paceFrame() {
  if (m_options.headless || m_inBackground) return;
  Session& s = *m_session;
  bool& syncTrusted = s.syncTrusted;
  int& shortFrames = s.shortFrames;
  const int framesDrawn = s.framesDrawn;
  const Uint64 frameStart = s.frameStart;
  Director* director = Director::getInstance();
  const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
  // A driver may claim the display's sync and not wait for it: once frames keep coming
  // much faster than the display refreshes, the loop paces itself again. A frame that
  // left the screen as it was presented nothing: the loop waits out its interval.
  const bool presented = director->wasLastFramePresented();
  double vsync = syncTrusted && presented ? director->getRenderer()->getVsyncInterval() : 0;
  if (vsync > 0 && framesDrawn > 1) {
    shortFrames = director->getLastFrameTiming().interval < vsync / 2 ? shortFrames + 1 : 0;
    if (shortFrames >= kUntrustedSyncFrames) {
      logInfo("the display's sync does not hold the frames back: pacing them in the loop");
      syncTrusted = false;
      vsync = 0;
    }
  }
  const double wait = frameWait(director->getAnimationInterval(), elapsed, vsync);
  if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

int Application::finishRun() {
  const ApplicationOptions& o = m_options;
  Session& s = *m_session;
  const bool replaying = s.replaying;
  const int framesDrawn = s.framesDrawn;
  int& exitCode = s.exitCode;
  SessionRecorder& recorder = s.recorder;
  SdlInput& input = s.input;
  auto closeFrameTimes = [&] { return s.closeFrameTimes(o.frameTimes); };
  Director* director = Director::getInstance();
  if (!o.screenshot.empty()) {
    if (framesDrawn == 0 || !saveScreenshot(o.screenshot)) {
      if (framesDrawn == 0) logError("no frame was drawn: no screenshot");
      exitCode = 1;
    }
  }
  if (!closeFrameTimes()) exitCode = 1;
  EventDispatcher::getInstance()->removeEventListener(&s.screenshotListener);
  EventDispatcher::getInstance()->setObserver(nullptr);
  if (!o.record.empty()) {
    if (recorder.close()) {
      logInfo("the session is recorded in %s (%ld frames)", o.record.c_str(), recorder.getFrames());
    } else {
      logError("the recording %s could not be written whole", o.record.c_str());
      exitCode = 1;
    }
  }
  if (!o.dumpState.empty() && (!writeStateDump || !writeStateDump(o.dumpState))) {
    logError("the record cannot be written to %s", o.dumpState.c_str());
    exitCode = 1;
  }
  if (director->getExitCode() != 0) exitCode = director->getExitCode();
  if (replaying && !o.replaySession->header.complete) {
    logError("the recording %s is cut short after %ld frames: the session it comes from went on beyond it",
             o.replay.c_str(), o.replaySession->header.frames);
    exitCode = 1;
  }
  input.closeControllers();
  director->shutdown();
  // The mixer goes with SDL: left open, the next run in this process would play on a
  // device that no longer exists, with a clock started again from 0.
  AudioEngine::end();
  SDL_Quit();
  if (replaying && o.replaySession->temporarySaveDir) {
    std::error_code ec;
    std::filesystem::remove_all(o.saveDir, ec);
  }
  const int code = exitCode;
  m_session.reset();
  return code;
}

}  // namespace engine
