// The game in a real window, as players run it: on a virtual X display (Xvfb) with SDL's
// OpenGL renderer, the window's own pixels read back (--window-pictures) and compared
// with the headless picture of the same frame. Every other picture the tests take comes
// from the engine's own rasteriser; this is the one that sees the GPU path.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Ref.h"
#include "engine/Texture.h"

namespace {

namespace fs = std::filesystem;

// An X server of the test's own, on a display number it picks itself.
class VirtualDisplay {
 public:
  ~VirtualDisplay() { Stop(); }

  // False, with the reason, when no server can be started here.
  bool Start(std::string& why) {
    int fds[2];
    if (pipe(fds) != 0) {
      why = "no pipe for the X server's display number";
      return false;
    }
    m_Pid = fork();
    if (m_Pid < 0) {
      why = "cannot fork for the X server";
      close(fds[0]);
      close(fds[1]);
      return false;
    }
    if (m_Pid == 0) {
      close(fds[0]);
      const int null = open("/dev/null", O_RDWR);
      if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
      }
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x900x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
      why = "Xvfb (Debian's xvfb) could not be started";
      Stop();
      return false;
    }
    m_Display = ":" + number;
    return true;
  }

  void Stop() {
    if (m_Pid <= 0) return;
    kill(m_Pid, SIGTERM);
    int status = 0;
    waitpid(m_Pid, &status, 0);
    m_Pid = -1;
  }

  const std::string& Name() const { return m_Display; }

 private:
  pid_t m_Pid = -1;
  std::string m_Display;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

struct PictureDifference {
  long pixels = 0;       // pixels whose colour differs by more than the tolerance
  int worstRow = -1;     // the row with the most of them
  long worstRowCount = 0;
};

// Compares two pictures of the same size. A channel may differ by a few steps (blending
// rounds differently on the GPU) without counting. `marks` becomes `a` faded, with the
// differing pixels in red.
PictureDifference Compare(const engine::Image& a, const engine::Image& b, engine::Image& marks) {
  constexpr int kTolerance = 24;
  PictureDifference d;
  const auto& pa = a.getData();
  const auto& pb = b.getData();
  auto& pm = marks.getData();
  for (size_t i = 0; i < pm.size(); ++i) pm[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(pa[i] / 4);
  for (int y = 0; y < a.getHeight(); ++y) {
    long row = 0;
    for (int x = 0; x < a.getWidth(); ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.getWidth()) + static_cast<size_t>(x)) * 4;
      for (int ch = 0; ch < 3; ++ch) {
        if (std::abs(int{pa[i + ch]} - int{pb[i + ch]}) > kTolerance) {
          ++row;
          pm[i] = 255;
          break;
        }
      }
    }
    d.pixels += row;
    if (row > d.worstRowCount) {
      d.worstRowCount = row;
      d.worstRow = y;
    }
  }
  return d;
}

struct WindowCase {
  const char* name;
  const char* arguments;  // the game's options for the frame (besides the common ones)
  const char* script;     // the input up to the frame, which the script's last line shoots
  // How many pixels may differ in all, and in one row. Sharp pictures drawn on whole
  // pixels come out the same; a smoothly scaled one is blended by the GPU's own rule,
  // which moves an edge pixel here and there. A lost row of text changes a few pixels in
  // each of dozens of letters along one row; a seam, a whole row of a picture.
  long maxPixels;
  long maxInRow;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

// The title (after the studio card), a dialogue page shown whole, the movement choice a
// new game opens with, and the world map (its picture drawn small, the sky around it).
const WindowCase kCases[] = {
    {"title", "", "wait 20\ntap 640 360\nwait 60\nscreenshot shot.png\nquit\n", 100, 8},
    {"dialogue", "--scene game --open dialog:225", "wait 60\ntap 640 210\nwait 40\nscreenshot shot.png\nquit\n", 100, 8},
    {"menu", "--scene game", "wait 60\nkey press m\nwait 40\nscreenshot shot.png\nquit\n", 100, 8},
    // The area's picture is drawn smoothly scaled.
    {"worldmap", "--scene game --open fullmap", "wait 90\nscreenshot shot.png\nquit\n", 600, 60},
};

// SDL's two GPU renderers on Linux desktops.
const char* const kDrivers[] = {"opengl", "opengles2"};

class WindowPictureTest : public ::testing::TestWithParam<std::tuple<WindowCase, const char*>> {
 protected:
  static void SetUpTestSuite() {
    s_Display = new VirtualDisplay();
    if (!s_Display->Start(s_Why)) {
      delete s_Display;
      s_Display = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete s_Display;
    s_Display = nullptr;
  }

  // Runs the game with the case's script; the picture is dir/shot.png, the log dir/log.
  static int Run(const WindowCase& c, const fs::path& dir, const char* driver) {
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    std::ofstream(dir / "input.script") << c.script;
    std::string command = "cd " + Quoted(dir.string()) + " && ";
    if (driver) {
      command += "DISPLAY=" + s_Display->Name() + " SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=" + driver +
                 " SDL_AUDIODRIVER=dummy " + Quoted(QM_GAME_BINARY) +
                 " --window-pictures";
    } else {
      command += "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + Quoted(QM_GAME_BINARY) + " --headless";
    }
    command += " --data " + Quoted(QM_BUILT_DATA_DIR) + " --save-dir " + Quoted((dir / "save").string()) +
               " --fixed-dt 0.016 --seed 1 --frames 600 --script input.script " + c.arguments + " > log 2>&1";
    return std::system(command.c_str());
  }

  static VirtualDisplay* s_Display;
  static std::string s_Why;
};

VirtualDisplay* WindowPictureTest::s_Display = nullptr;
std::string WindowPictureTest::s_Why;

TEST_P(WindowPictureTest, WindowShowsTheHeadlessPicture) {
  if (!s_Display) GTEST_SKIP() << "no display for the window check: " << s_Why;
  const auto& [c, driver] = GetParam();
  const fs::path base = fs::path(QM_TEST_BINARY_DIR) / "window" / (std::string(c.name) + "-" + driver);
  ASSERT_EQ(Run(c, base / "headless", nullptr), 0) << ReadText(base / "headless" / "log");
  ASSERT_EQ(Run(c, base / "window", driver), 0) << ReadText(base / "window" / "log");
  // The window must really draw through the GPU renderer (SDL falls back silently).
  const std::string log = ReadText(base / "window" / "log");
  ASSERT_NE(log.find("drawing with SDL's " + std::string(driver) + " renderer"), std::string::npos) << log;

  engine::Image* headless = engine::Image::createWithFile((base / "headless" / "shot.png").string());
  engine::Image* window = engine::Image::createWithFile((base / "window" / "shot.png").string());
  ASSERT_NE(headless, nullptr);
  ASSERT_NE(window, nullptr);
  headless->retain();
  window->retain();
  ASSERT_EQ(window->getWidth(), headless->getWidth());
  ASSERT_EQ(window->getHeight(), headless->getHeight());
  engine::Image* marks = engine::Image::create(headless->getWidth(), headless->getHeight());
  ASSERT_NE(marks, nullptr);
  marks->retain();
  const PictureDifference d = Compare(*headless, *window, *marks);
  marks->saveToPNG((base / "difference.png").string());
  std::printf("%s, %s: %ld pixels differ, at most %ld in one row (row %d)\n", c.name, driver, d.pixels, d.worstRowCount,
              d.worstRow);
  marks->release();
  EXPECT_LE(d.pixels, c.maxPixels) << c.name << ": " << d.pixels << " pixels differ; see " << base.string();
  EXPECT_LE(d.worstRowCount, c.maxInRow) << c.name << ": row " << d.worstRow << " differs in " << d.worstRowCount
                                         << " pixels; see " << base.string();
  headless->release();
  window->release();
}

INSTANTIATE_TEST_SUITE_P(Frames, WindowPictureTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kDrivers)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

}  // namespace
