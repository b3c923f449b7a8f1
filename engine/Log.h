#pragma once
// The platform log: one line per call, to standard error, with a level tag.
// Tests can capture it through setLogSink.

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where log lines go (null restores standard error). Returns the previous sink.
using LogSink = std::function<void(LogLevel, const std::string&)>;
LogSink setLogSink(LogSink sink);
// Lines below this level are dropped (default: Info; QUILLMOOR_LOG=debug shows all).
void setLogLevel(LogLevel level);

}  // namespace engine
