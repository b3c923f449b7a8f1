// Feeds arbitrary text to the desktop settings reader: a bad file is refused with its
// line named and the settings left alone, a good one reads back what it writes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/DesktopSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  s_DesktopSettings read{true, 1234, 567};
  std::string problem;
  if (!c_DesktopSettings::Parse(text, read, problem)) {
    if (problem.empty() || !(read == s_DesktopSettings{true, 1234, 567})) __builtin_trap();
    return 0;
  }
  s_DesktopSettings again;
  if (!c_DesktopSettings::Parse(c_DesktopSettings::Format(read), again, problem) || !(again == read)) __builtin_trap();
  return 0;
}
