// Feeds arbitrary text to the recording reader: a damaged recording is refused with its
// lines named and nothing to play, a good one parses; neither may crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors;
  engine::RecordingHeader header;
  engine::InputScript script;
  bool ok = engine::parseRecording(text, "fuzz.replay", header, script, errors);
  if (ok && !errors.empty()) __builtin_trap();
  if (!ok && (errors.empty() || !script.getCommands().empty())) __builtin_trap();
  // A recording that plays writes nothing and runs no longer than its frames.
  if (ok) {
    for (const engine::ScriptCommand& command : script.getCommands()) {
      if (command.kind == engine::ScriptCommand::Kind::Screenshot || command.kind == engine::ScriptCommand::Kind::Wait) {
        __builtin_trap();
      }
    }
    uintmax_t saved = 0;
    for (const engine::RecordedFile& file : header.saveFiles) saved += file.bytes.size();
    if (saved > engine::kMaxRecordedSaveBytes) __builtin_trap();
  }
  // What was read writes back to a header that reads the same.
  if (ok) {
    engine::RecordingHeader again;
    engine::InputScript none;
    std::vector<std::string> more;
    if (!engine::parseRecording(engine::formatRecordingHeader(header), "again.replay", again, none, more)) __builtin_trap();
    if (again.saveFiles.size() != header.saveFiles.size() || again.arguments != header.arguments) __builtin_trap();
  }
  return 0;
}
