// Feeds arbitrary text to the input-script reader: a bad script is refused with its
// lines named, a good one parses to commands; neither may crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors;
  engine::InputScript script;
  bool ok = script.parse(text, "fuzz.script", errors);
  if (ok && !errors.empty()) __builtin_trap();
  if (!ok && errors.empty()) __builtin_trap();
  return 0;
}
