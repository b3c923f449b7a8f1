/*
 * Formats printf-style messages and hands each to the installed sink, or to standard error when
 * there is none. The public logging functions all end in vlog, which reads the sink and the
 * minimum level from two function-local statics, so logging works even during another file's
 * static initialisation.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

LogSink& sink() {
  static LogSink s;
  return s;
}

LogLevel& minimumLevel() {
  // The environment is read once, on first use; setLogLevel overrides it afterwards.
  static LogLevel level = [] {
    const char* env = std::getenv("QUILLMOOR_LOG");
    return (env && std::strcmp(env, "debug") == 0) ? LogLevel::Debug : LogLevel::Info;
  }();
  return level;
}

const char* tag(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void vlog(LogLevel level, const char* format, va_list args) {
  // The minimum level filters standard error only: an installed sink receives lines of every
  // level.
  if (level < minimumLevel() && !sink()) return;
  // Longer messages are cut to 2047 characters plus the terminator.
  char buffer[2048];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  if (sink()) {
    sink()(level, buffer);
    return;
  }
  std::fprintf(stderr, "quillmoor %s: %s\n", tag(level), buffer);
}

}  // namespace

void log(LogLevel level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vlog(level, format, args);
  va_end(args);
}

#define QM_LOG_AT(name, level)             \
  void name(const char* format, ...) {     \
    va_list args;                          \
    va_start(args, format);                \
    vlog(level, format, args);             \
    va_end(args);                          \
  }
QM_LOG_AT(logDebug, LogLevel::Debug)
QM_LOG_AT(logInfo, LogLevel::Info)
QM_LOG_AT(logWarning, LogLevel::Warning)
QM_LOG_AT(logError, LogLevel::Error)
#undef QM_LOG_AT

LogSink setLogSink(LogSink s) {
  LogSink previous = std::move(sink());
  // Assigned at once because a moved-from std::function is left in an unspecified state.
  sink() = std::move(s);
  return previous;
}

void setLogLevel(LogLevel level) { minimumLevel() = level; }

}  // namespace engine
