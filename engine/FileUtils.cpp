/*
 * Finds, reads and writes files for the engine. Relative names are looked up under a resource
 * root, while written files belong under a separate per-user folder that is created on first
 * request. Reading and writing each come down to one descriptor-level routine that opens first,
 * checks the opened descriptor and only then moves data. Those routines hand back false and an
 * error text; the convenience wrappers on top turn that into a log line. Both roots are kept
 * ending in a slash, because paths are built by plain joining.
 */
#include "engine/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Follows the Linux /proc link to the running binary, so the result does not depend on the working
// directory unless the link cannot be read; then it falls back to ".".
std::string executableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

// "data" becomes "data/" and "data/" stays as it is. An empty string stays empty: adding a slash
// would turn "relative to the working directory" into the filesystem root.
std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils instance;
  return &instance;
}

// GCC 12 at -O3 reports a string concatenation here as an overlapping copy, which it is
// not (a known false alarm of that compiler).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
FileUtils::FileUtils() {
  m_resourceRoot = withSlash(executableDir() + "/data");
  std::string base;
  // A variable that is set but empty counts as unset, so the choice moves on to HOME and at last
  // to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    base = ".";
  }
  m_writablePath = withSlash(base + "/quillmoor");
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void FileUtils::setResourceRoot(const std::string& dir) { m_resourceRoot = withSlash(dir); }

// An absolute path bypasses the resource root. With the root "/opt/game/data/", "ui/a.png" gives
// "/opt/game/data/ui/a.png".
std::string FileUtils::fullPathForFilename(const std::string& path) const {
  if (!path.empty() && path[0] == '/') return path;
  return m_resourceRoot + path;
}

bool FileUtils::readFile(const std::string& path, std::vector<char>& data, std::string& error) const {
  return readFileAt(fullPathForFilename(path), kMaxFileSize, data, error);
}

// On failure data is left empty and error says why; an empty regular file is a success with no
// bytes.
bool FileUtils::readFileAt(const std::string& full, long long maxSize, std::vector<char>& data, std::string& error) {
  data.clear();
  // Opened without waiting (a named pipe would block the open), then looked at: what is
  // read is what was checked.
  const int fd = ::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = full + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  const bool statted = fstat(fd, &info) == 0;
  if (!statted || !S_ISREG(info.st_mode)) {
    error = full + (statted && S_ISDIR(info.st_mode) ? ": is a folder, not a file" : ": is not a regular file");
    ::close(fd);
    return false;
  }
  if (info.st_size > maxSize) {
    // The limit is shown in whole units, rounded down: 65536 reads as "64 KB", 1572864 as "1 MB".
    error = full + ": " + std::to_string(static_cast<long long>(info.st_size)) + " bytes, more than the " +
            (maxSize >= 1024 * 1024 ? std::to_string(maxSize / (1024 * 1024)) + " MB"
                                    : std::to_string(maxSize / 1024) + " KB") +
            " it may have";
    ::close(fd);
    return false;
  }
  // The size seen by fstat fixes how much is read: bytes appended later are ignored, and a file
  // that shrinks meanwhile ends the loop early and is reported as an error.
  data.resize(static_cast<size_t>(info.st_size));
  size_t got = 0;
  while (got < data.size()) {
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    // A signal may interrupt the read before any byte arrives; that is retried, not taken as a
    // failure.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got != data.size()) {
    error = full + ": cannot be read whole";
    data.clear();
    return false;
  }
  return true;
}

// A missing file and an empty one both give an empty vector; use readFile where the difference
// matters.
std::vector<char> FileUtils::getDataFromFile(const std::string& path) const {
  std::vector<char> data;
  std::string error;
  if (!readFile(path, data, error)) {
    // A missing file is for the caller to judge; anything else is plainly wrong.
    std::error_code ec;
    if (fs::exists(fullPathForFilename(path), ec)) logError("%s", error.c_str());
  }
  return data;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
  std::vector<char> data = getDataFromFile(path);
  return std::string(data.begin(), data.end());
}

bool FileUtils::isFileExist(const std::string& path) const {
  std::error_code ec;
  return fs::is_regular_file(fullPathForFilename(path), ec);
}

void FileUtils::setWritablePath(const std::string& dir) {
  m_writablePath = withSlash(dir);
  // Makes the next getWritablePath create the new folder.
  m_writableCreated = false;
}

std::string FileUtils::getWritablePath() {
  if (!m_writableCreated) {
    std::error_code ec;
    fs::create_directories(m_writablePath, ec);
    if (ec) logError("cannot create the writable directory %s: %s", m_writablePath.c_str(), ec.message().c_str());
    // Set even after a failure, so creation is tried and its error logged once per path.
    m_writableCreated = true;
  }
  return m_writablePath;
}

// False also when there was nothing to remove, since fs::remove reports that without an error.
bool FileUtils::removeFile(const std::string& fullPath) const {
  std::error_code ec;
  return fs::remove(fullPath, ec) && !ec;
}

// An existing file at the target is replaced, as POSIX rename does.
bool FileUtils::renameFile(const std::string& fromFullPath, const std::string& toFullPath) const {
  std::error_code ec;
  fs::rename(fromFullPath, toFullPath, ec);
  if (ec) logError("cannot rename %s to %s: %s", fromFullPath.c_str(), toFullPath.c_str(), ec.message().c_str());
  return !ec;
}

bool FileUtils::writeDataToFile(const std::vector<char>& data, const std::string& fullPath) const {
  std::string error;
  if (writeFileAt(fullPath, data.data(), data.size(), error)) return true;
  logError("%s", error.c_str());
  return false;
}

// Gives the reason as the tail of an error message, or an empty string when opening may go ahead.
// stat follows symbolic links, so a link to a regular file passes.
std::string FileUtils::whyNotWritable(const std::string& full) {
  struct stat info {};
  if (::stat(full.c_str(), &info) != 0) return "";  // nothing there yet (or out of reach: open says)
  if (S_ISREG(info.st_mode)) return "";
  if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
  if (S_ISFIFO(info.st_mode)) return "is a named pipe, not a file";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "is a device, not a file";
  return "is not a regular file";
}

// The caller owns the returned stream and must close it. An existing file is emptied in place, so
// its old content is gone before the first new byte is written.
std::FILE* FileUtils::openForWriting(const std::string& full, std::string& error) {
  if (std::string why = whyNotWritable(full); !why.empty()) {
    error = full + ": " + why;
    return nullptr;
  }
  // Opened without waiting (a pipe put in the file's place after the look above fails
  // here rather than blocking), then looked at again: what is written is what was checked.
  const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = full + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = full + ": is not a regular file";
    return nullptr;
  }
  const int flags = fcntl(fd, F_GETFL);
  // Non-blocking mode was only for the open; later writes go through an ordinary blocking
  // descriptor. Truncation waits until here, instead of O_TRUNC in the open, so nothing is cut
  // before the checks have passed.
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ftruncate(fd, 0) != 0) {
    error = full + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "wb");
  // Once fdopen succeeds, the stream owns the descriptor and fclose releases it; only on failure
  // must it be closed by hand.
  if (!file) {
    error = full + ": " + std::strerror(errno);
    ::close(fd);
  }
  return file;
}

bool FileUtils::writeFileAt(const std::string& full, const void* data, size_t size, std::string& error) {
  std::FILE* file = openForWriting(full, error);
  if (!file) return false;
  // With size 0 data is never touched, and the result is an empty file.
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  // What is still buffered is written at the close: a full disk shows only there.
  const bool flushed = std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  // Judged only after the close, so the stream is released even when the write failed. A failure
  // can leave a partly written file behind.
  if (!written || !flushed || !closed) {
    error = full + ": cannot be written whole (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

}  // namespace engine
