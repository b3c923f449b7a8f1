// Every test runs headless: SDL's dummy video and audio drivers, whether the binary is
// started by CTest or by hand.
#include <cstdlib>

namespace {
const bool g_HeadlessDrivers = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace
