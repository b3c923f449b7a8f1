/*
 * Turns a play session into a text of lines and back, so that it can be replayed. Capturing save
 * files and digesting the data folder supply a header; the recorder then appends input lines and
 * one frame line per frame, either to a file or in memory, and a closing line gives the frame
 * count. Parsing goes the other way: it takes the header itself, blanks those lines and hands the
 * rest to the script parser. Writer and parser must agree on verbs, their order and the counts, so
 * a change to one needs the same change in the other.
 */
#include "engine/Recording.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/FileUtils.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kRecordingVersion = 1;
// Counted before encoding: a full line carries 128 hex digits after its verb.
constexpr size_t kBytesPerLine = 64;
// A fill is worth its line from this many equal bytes on.
constexpr size_t kMinFill = 16;
constexpr uintmax_t kMaxSaveFileBytes = kMaxRecordedSaveBytes;
constexpr uintmax_t kMaxRecordingBytes = kMaxRecordingFileBytes;
constexpr size_t kMaxSaveFiles = 16;
constexpr size_t kMaxArguments = 64;
constexpr char kHex[] = "0123456789ABCDEF";

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Folds bytes into a running hash, so the order of calls matters. The cast to unsigned gives the
// same result whether char is signed or not, and a size of 0 leaves the hash as it was.
void Mix(uint64_t& hash, const char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    hash ^= static_cast<unsigned char>(bytes[i]);
    hash *= kFnvPrime;
  }
}

// Splits at white space after dropping everything from '#' on. Without a '#', find gives npos and
// substr keeps the whole line; a blank or comment line gives no words.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line.substr(0, line.find('#')));
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// The number must take up the whole text: "12x", " 12" and "+12" are refused. A refused text may
// still have changed `out`, as "12x" leaves 12 there, so callers must not rely on it after false.
template <typename T>
bool ParseWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Encodes in two forms: 20 zero bytes become "fill 20 00", while a run of 15 stays among the plain
// hex digits. Empty content adds nothing, leaving the caller's "save" and "end" lines next to each
// other.
void AppendFileBytes(std::string& out, const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    size_t run = 1;
    while (i + run < bytes.size() && bytes[i + run] == bytes[i]) ++run;
    if (run >= kMinFill) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      out += "fill " + std::to_string(run) + " " + kHex[byte >> 4] + kHex[byte & 15] + "\n";
      i += run;
      continue;
    }
    // A line of bytes, up to the next long run.
    out += "bytes ";
    size_t taken = 0;
    while (i < bytes.size() && taken < kBytesPerLine) {
      // Looks no further than kMinFill bytes, enough to know that a fill is due. The line then
      // stops short and the outer loop measures the run in full.
      size_t ahead = 1;
      while (i + ahead < bytes.size() && ahead < kMinFill && bytes[i + ahead] == bytes[i]) ++ahead;
      if (ahead >= kMinFill && taken > 0) break;
      const auto byte = static_cast<unsigned char>(bytes[i]);
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
      ++i;
      ++taken;
    }
    out += "\n";
  }
}

// The engine's reader: regular files only, never waiting on a pipe, bounded in size.
bool ReadWholeFile(const std::string& path, uintmax_t limit, std::string& bytes, std::string& error) {
  std::vector<char> data;
  if (!FileUtils::readFileAt(path, static_cast<long long>(limit), data, error)) return false;
  bytes.assign(data.begin(), data.end());
  return true;
}

}  // namespace

std::string digestDataFolder(const std::string& root) {
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec).generic_string());
  }
  // Directory iteration has no set order, so without sorting the same folder could give different
  // digests.
  std::sort(files.begin(), files.end());
  uint64_t hash = kFnvOffset;
  std::vector<char> chunk(1 << 20);
  for (const std::string& name : files) {
    // The extra byte is the name's terminating zero, which keeps name and content apart: a file
    // "ab" holding "c" does not hash like a file "a" holding "bc".
    Mix(hash, name.c_str(), name.size() + 1);
    std::ifstream in(fs::path(root) / name, std::ios::binary);
    while (in) {
      in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      // The last read usually comes up short and ends the loop; gcount makes sure that only the
      // bytes it did deliver are hashed, not what an earlier chunk left behind.
      Mix(hash, chunk.data(), static_cast<size_t>(in.gcount()));
    }
    Mix(hash, "", 1);
  }
  // The prefix of 8 characters and 16 hex digits make 24, which fits here and within the 64 that
  // parseRecording allows a digest.
  char text[32];
  std::snprintf(text, sizeof text, "fnv1a64-%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Without separators or a leading dot a name cannot be a path, "." or "..", so it stays inside the
// folder it is joined to. It also has no space or '#', so it reads back as one word of a header
// line.
bool isPlainFileName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

// A missing file is no error: it is listed with `present` false and becomes a "nosave" line. On a
// failed read, `files` keeps the entries gathered up to then.
bool captureSaveFiles(const std::string& dir, const std::vector<std::string>& names, std::vector<RecordedFile>& files,
                      std::string& error) {
  files.clear();
  for (const std::string& name : names) {
    RecordedFile file;
    file.name = name;
    const fs::path path = fs::path(dir) / name;
    std::error_code ec;
    if (fs::exists(path, ec)) {
      if (!ReadWholeFile(path.string(), kMaxSaveFileBytes, file.bytes, error)) return false;
      file.present = true;
    }
    files.push_back(std::move(file));
  }
  return true;
}

// Files marked absent are skipped, not deleted from `dir`. The first failure ends the work, with
// the files before it already written.
bool restoreSaveFiles(const std::string& dir, const std::vector<RecordedFile>& files, std::string& error) {
  for (const RecordedFile& file : files) {
    if (!file.present) continue;
    if (!isPlainFileName(file.name)) {
      error = "'" + file.name + "' is not a plain file name";
      return false;
    }
    const fs::path path = fs::path(dir) / file.name;
    std::string why;
    if (!FileUtils::writeFileAt(path.string(), file.bytes.data(), file.bytes.size(), why)) {
      error = why;
      return false;
    }
  }
  return true;
}

// The version line must come before the other verbs, or the parser refuses the text; the opening
// '#' line is skipped as a comment. A save's size precedes its bytes so that the parser can check
// them as they arrive.
std::string formatRecordingHeader(const RecordingHeader& header) {
  std::string out = "# A Quillmoor session: play it again with  quillmoor --replay FILE\n";
  out += "recording " + std::to_string(kRecordingVersion) + "\n";
  out += "data " + header.dataDigest + "\n";
  out += "seed " + std::to_string(header.seed) + "\n";
  for (const std::string& argument : header.arguments) out += "option " + encodeScriptText(argument) + "\n";
  for (const RecordedFile& file : header.saveFiles) {
    if (!file.present) {
      out += "nosave " + file.name + "\n";
      continue;
    }
    out += "save " + file.name + " " + std::to_string(file.bytes.size()) + "\n";
    AppendFileBytes(out, file.bytes);
    out += "end\n";
  }
  return out;
}

std::string formatInputEvent(const InputEvent& e) {
  auto point = [&](const char* phase) {
    return std::string("touch ") + phase + " " + formatScriptFloat(e.location.x) + " " +
           formatScriptFloat(e.location.y) + " " + std::to_string(e.id);
  };
  auto key = [&](const char* phase) {
    // A key without a name is written by its number: code 7 pressed gives "key down key7".
    const char* name = keyCodeName(e.key);
    return std::string("key ") + phase + " " +
           (*name ? std::string(name) : "key" + std::to_string(static_cast<int>(e.key)));
  };
  switch (e.kind) {
    case InputEvent::Kind::TouchBegan: return point("down");
    case InputEvent::Kind::TouchMoved: return point("move");
    case InputEvent::Kind::TouchEnded: return point("up");
    case InputEvent::Kind::TouchCancelled: return point("cancel");
    case InputEvent::Kind::KeyPressed: return key("down");
    case InputEvent::Kind::KeyReleased: return key("up");
    case InputEvent::Kind::TextTyped: return "text type " + encodeScriptText(e.text);
    case InputEvent::Kind::TextDeleted: return "text delete";
    case InputEvent::Kind::TextConfirmed: return "text confirm";
  }
  return "";
}

// Closing here gives a file session its last buffered lines and its closing line even when the
// owner never calls close().
SessionRecorder::~SessionRecorder() { close(); }

bool SessionRecorder::openFile(const std::string& path, const RecordingHeader& header, std::string& error) {
  close();
  std::string why;
  m_file = FileUtils::openForWriting(path, why);
  if (!m_file) {
    error = why + ": the recording cannot be written";
    return false;
  }
  m_path = path;
  m_open = true;
  m_failed = false;
  m_frames = 0;
  // The header is flushed at once, so a file that cannot be written is reported at the start
  // rather than after a session has been played.
  m_buffer = formatRecordingHeader(header);
  m_buffer.reserve(kFlushBytes * 2);
  if (!flush()) {
    error = path + ": the recording cannot be written";
    return false;
  }
  return true;
}

void SessionRecorder::openMemory(const RecordingHeader& header) {
  close();
  // The header stays apart from the buffer because its data digest is only supplied when writeTo()
  // puts the two together.
  m_header = header;
  m_open = true;
  m_full = false;
  m_frames = 0;
  m_buffer.clear();
  m_buffer.reserve(kFlushBytes * 2);
}

// Events must be recorded before the endFrame() of the frame they belong to, since the "frame"
// line follows the input it closes.
void SessionRecorder::record(const InputEvent& event) {
  if (!m_open || m_full) return;
  m_buffer += formatInputEvent(event);
  m_buffer += '\n';
}

void SessionRecorder::endFrame(float dt) {
  if (!m_open || m_full) return;
  m_buffer += "frame ";
  char text[32];
  // Nine significant digits bring a float back exactly, so a replay can step by the same times: a
  // sixtieth of a second is written as 0.0166666675.
  const int length = std::snprintf(text, sizeof text, "%.9g\n", static_cast<double>(dt));
  m_buffer.append(text, static_cast<size_t>(std::max(length, 0)));
  ++m_frames;
  // Written about once a second at sixty frames, or when the buffer grows large.
  if (m_file && (m_frames % 60 == 0 || m_buffer.size() >= kFlushBytes)) flush();
  // Nothing is dropped from the buffer, but from here on events and frames are ignored and
  // writeTo() refuses, since the session would lack its end.
  if (!m_file && m_buffer.size() > kMaxMemoryBytes) m_full = true;
}

// The buffer is emptied even after a failed write, so it cannot grow without bound, and m_failed
// keeps later calls returning false. A memory session returns at the first line with its buffer
// untouched.
bool SessionRecorder::flush() {
  if (!m_file || m_buffer.empty()) return !m_failed;
  if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size() || std::fflush(m_file) != 0) {
    m_failed = true;
  }
  m_buffer.clear();
  return !m_failed;
}

// Works on memory sessions only. The closing line goes into the copy, not the buffer, so recording
// can go on afterwards and a later call writes the longer session.
bool SessionRecorder::writeTo(const std::string& path, const std::string& dataDigest, std::string& error) {
  if (!m_open || m_file) {
    error = "no session is being kept";
    return false;
  }
  if (m_full) {
    error = "the session grew too long to keep";
    return false;
  }
  m_header.dataDigest = dataDigest;
  const std::string whole = formatRecordingHeader(m_header) + m_buffer + endLine();
  std::string why;
  if (!FileUtils::writeFileAt(path, whole.data(), whole.size(), why)) {
    error = why + ": the recording cannot be written";
    return false;
  }
  return true;
}

std::string SessionRecorder::endLine() const { return "ended " + std::to_string(m_frames) + "\n"; }

// May be called with nothing open, and then returns true. A memory session is discarded, so
// writeTo() must come first. After a failed write no closing line is added, as the file already
// has a gap.
bool SessionRecorder::close() {
  bool ok = true;
  if (m_file) {
    // The closing line tells a whole session from one that a crash cut short.
    if (!m_failed) m_buffer += endLine();
    ok = flush();
    // The C library may report a write error only on closing, so this result counts too.
    if (std::fclose(m_file) != 0) ok = false;
    m_file = nullptr;
  }
  m_open = false;
  m_buffer.clear();
  return ok;
}

// Errors are added to the caller's list, and true means that this call added none. A mistake that
// leaves later lines readable is noted and reading continues; one that makes them meaningless,
// such as a wrong version, stops it. On false, `header` may be partly filled.
bool parseRecording(const std::string& text, const std::string& name, RecordingHeader& header, InputScript& script,
                    std::vector<std::string>& errors) {
  header = RecordingHeader{};
  const size_t errorsBefore = errors.size();
  // The input goes to the script parser with the header's lines blanked, so that its
  // messages keep the recording's line numbers.
  std::string body;
  body.reserve(text.size());
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  bool sawVersion = false, sawData = false, sawSeed = false, inputBegan = false;
  // Points into header.saveFiles, so it must be null before another entry is added, as growth may
  // move the entries.
  RecordedFile* open = nullptr;  // the save file whose bytes are being read
  size_t expected = 0;
  int openLine = 0;
  // Takes lineNumber by reference, so a message names the line being read at the time of the call.
  auto fail = [&](const std::string& what) { errors.push_back(name + ":" + std::to_string(lineNumber) + ": " + what); };
  static const char* const kHeaderVerbs[] = {"recording", "data", "seed", "option", "save", "nosave", "bytes", "fill", "end"};

  uintmax_t savedBytes = 0;  // of all the save files together
  long frames = 0;
  long endedFrames = -1;  // the count the closing line gives
  int endedLine = 0;

  while (std::getline(in, line)) {
    ++lineNumber;
    const std::vector<std::string> w = Words(line);
    const std::string verb = w.empty() ? "" : w[0];
    // Line numbers start at 1, so 0 means no closing line yet. Blank and comment lines may still
    // follow it.
    if (endedLine && !verb.empty()) {
      fail("'" + verb + "' after the session's closing line " + std::to_string(endedLine));
      break;
    }
    if (verb == "ended") {
      body += '\n';
      if (!sawVersion) {
        fail("not a recording: it must begin with 'recording " + std::to_string(kRecordingVersion) + "'");
        break;
      }
      if (open) {
        fail("the bytes of " + open->name + " end early, before 'ended'");
        open = nullptr;
      }
      if (w.size() != 2 || !ParseWhole(w[1], endedFrames) || endedFrames < 0) {
        fail("'ended' needs the number of frames the session holds");
        // "ended 5x" would have left 5 here; -1 turns off the frame comparison after the loop.
        endedFrames = -1;
      }
      endedLine = lineNumber;
      continue;
    }
    // What a replay would write or how long it would run is never the recording's to say.
    if (verb == "screenshot") {
      fail("'screenshot' would write a file: a replay writes only what its own command line names");
      body += '\n';
      continue;
    }
    if (verb == "wait") {
      fail("'wait' is no part of a recording: every recorded frame is a 'frame' line");
      body += '\n';
      continue;
    }
    if (verb == "frame") ++frames;
    const bool headerLine =
        !verb.empty() && std::find(std::begin(kHeaderVerbs), std::end(kHeaderVerbs), verb) != std::end(kHeaderVerbs);
    if (!headerLine) {
      if (!verb.empty()) {
        if (!sawVersion) {
          fail("not a recording: it must begin with 'recording " + std::to_string(kRecordingVersion) + "'");
          break;
        }
        if (open) {
          fail("the bytes of " + open->name + " end early, before '" + verb + "'");
          open = nullptr;
        }
        inputBegan = true;
      }
      // The line goes on as it stands; its words are checked later by the script parser.
      body += line;
      body += '\n';
      continue;
    }
    body += '\n';
    if (inputBegan) {
      fail("'" + verb + "' belongs to the header, before the first input");
      continue;
    }
    if (!sawVersion && verb != "recording") {
      fail("not a recording: it must begin with 'recording " + std::to_string(kRecordingVersion) + "'");
      break;
    }
    // Another header verb in the middle of a file's bytes drops the open file, which also clears
    // the pointer before saveFiles can grow.
    if (open && verb != "bytes" && verb != "fill" && verb != "end") {
      fail("the bytes of " + open->name + " end early, before '" + verb + "'");
      open = nullptr;
    }
    if (verb == "recording") {
      int version = 0;
      if (sawVersion || w.size() != 2 || !ParseWhole(w[1], version) || version != kRecordingVersion) {
        fail("this program plays recordings of version " + std::to_string(kRecordingVersion) + " only");
        break;
      }
      sawVersion = true;
    } else if (verb == "data") {
      if (w.size() != 2 || w[1].size() > 64) {
        fail("'data' needs the data's digest");
        continue;
      }
      header.dataDigest = w[1];
      header.dataLine = lineNumber;
      sawData = true;
    } else if (verb == "seed") {
      if (w.size() != 2 || !ParseWhole(w[1], header.seed) || header.seed < 0) {
        fail("'seed' needs a whole number of 0 or more");
        continue;
      }
      sawSeed = true;
    } else if (verb == "option") {
      std::string argument;
      if (w.size() != 2 || !decodeScriptText(w[1], argument)) {
        fail("'option' needs one word");
        continue;
      }
      if (header.arguments.size() >= kMaxArguments) {
        fail("more than " + std::to_string(kMaxArguments) + " options");
        continue;
      }
      header.arguments.push_back(argument);
      // Kept in step with `arguments`: the same index gives an option and its line.
      header.argumentLines.push_back(lineNumber);
    } else if (verb == "save" || verb == "nosave") {
      const size_t words = verb == "save" ? 3 : 2;
      if (w.size() != words || !isPlainFileName(w[1])) {
        fail("'" + verb + "' needs a plain file name" + std::string(verb == "save" ? " and its size" : ""));
        continue;
      }
      if (header.saveFiles.size() >= kMaxSaveFiles) {
        fail("more than " + std::to_string(kMaxSaveFiles) + " save files");
        continue;
      }
      RecordedFile file;
      file.name = w[1];
      file.line = lineNumber;
      if (verb == "save") {
        uintmax_t size = 0;
        if (!ParseWhole(w[2], size) || size > kMaxSaveFileBytes) {
          fail("the size of " + w[1] + " is not a number of bytes up to " + std::to_string(kMaxSaveFileBytes));
          continue;
        }
        // Subtracting avoids an overflowing sum, and savedBytes never passes the limit, so the
        // difference cannot wrap. With a limit of 100 and 70 taken, a size of 31 is refused and 30
        // accepted.
        if (size > kMaxSaveFileBytes - savedBytes) {
          fail("the save files come to more than the " + std::to_string(kMaxSaveFileBytes) +
               " bytes a real save folder holds");
          continue;
        }
        savedBytes += size;
        file.present = true;
        expected = static_cast<size_t>(size);
        file.bytes.reserve(expected);
        openLine = lineNumber;
      }
      header.saveFiles.push_back(std::move(file));
      // Taken only after the push, because the local `file` has been moved from.
      if (verb == "save") open = &header.saveFiles.back();
    } else if (!open) {
      // This branch also guards the three after it, which use `open` without a check.
      fail("'" + verb + "' outside a save file's bytes");
    } else if (verb == "bytes") {
      if (w.size() != 2 || w[1].size() % 2 != 0) {
        fail("'bytes' needs an even number of hex digits");
        continue;
      }
      for (size_t i = 0; i < w[1].size(); i += 2) {
        const int high = HexDigit(w[1][i]), low = HexDigit(w[1][i + 1]);
        if (high < 0 || low < 0) {
          fail("'" + w[1].substr(i, 2) + "' is not a hex byte");
          break;
        }
        // Two digits make one byte: "4A" is 4 * 16 + 10 = 74.
        open->bytes += static_cast<char>(high * 16 + low);
      }
      if (open->bytes.size() > expected) {
        fail(open->name + " holds more bytes than its size " + std::to_string(expected));
        // Letting go of the file keeps its byte count from exceeding `expected` while open, which
        // the subtraction under "fill" depends on.
        open = nullptr;
      }
    } else if (verb == "fill") {
      size_t count = 0;
      if (w.size() != 3 || !ParseWhole(w[1], count) || w[2].size() != 2 || HexDigit(w[2][0]) < 0 ||
          HexDigit(w[2][1]) < 0) {
        fail("'fill' needs a count and a hex byte");
        continue;
      }
      // Checked before appending, since a short line can ask for a huge count.
      if (count > expected - open->bytes.size()) {
        fail(open->name + " holds more bytes than its size " + std::to_string(expected));
        open = nullptr;
        continue;
      }
      open->bytes.append(count, static_cast<char>(HexDigit(w[2][0]) * 16 + HexDigit(w[2][1])));
    } else if (verb == "end") {
      // Only too few bytes can show up here; too many have already closed the file.
      if (open->bytes.size() != expected) {
        fail(open->name + " holds " + std::to_string(open->bytes.size()) + " bytes, not the " +
             std::to_string(expected) + " of line " + std::to_string(openLine));
      }
      open = nullptr;
    }
  }
  if (open) fail("the bytes of " + open->name + " from line " + std::to_string(openLine) + " never end");
  // Catches lines lost from the middle, such as 118 frames under "ended 120". Without a closing
  // line the count is still -1, so a session cut short is accepted, with `complete` false.
  if (endedFrames >= 0 && endedFrames != frames) {
    // Makes the message point at the closing line instead of the last line read.
    lineNumber = endedLine;
    fail("the session holds " + std::to_string(endedFrames) + " frames by its closing line, and " +
         std::to_string(frames) + " are here: lines are missing");
  }
  header.complete = endedLine != 0;
  header.frames = frames;
  // Missing header lines are reported only when nothing else went wrong, as an earlier error may
  // be the reason they were not seen.
  if (errors.size() == errorsBefore) {
    if (!sawVersion) fail("not a recording: it is empty");
    else if (!sawData) fail("the recording names no data digest ('data')");
    else if (!sawSeed) fail("the recording gives no random seed ('seed')");
  }
  if (errors.size() != errorsBefore) return false;
  // Reached only with a header free of errors, so `script` is left alone otherwise.
  if (!script.parse(body, name, errors, true)) return false;
  return true;
}

// An unreadable or oversized file gives one error and leaves `header` and `script` unchanged. The
// path also serves as the name in the parser's messages.
bool loadRecording(const std::string& path, RecordingHeader& header, InputScript& script,
                   std::vector<std::string>& errors) {
  std::string text, error;
  if (!ReadWholeFile(path, kMaxRecordingBytes, text, error)) {
    errors.push_back(error);
    return false;
  }
  return parseRecording(text, path, header, script, errors);
}

}  // namespace engine
