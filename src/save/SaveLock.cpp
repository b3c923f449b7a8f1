/*
 * Guards a save folder with an exclusive flock that is tried without waiting. Acquire writes its
 * process id into the file only once it holds the lock, so a refused instance can name the holder
 * in its message. The open descriptor in m_Fd carries the lock until Release closes it.
 */
#include "save/SaveLock.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/FileUtils.h"

c_SaveLock::e_Result c_SaveLock::Acquire(const std::string& folder, std::string& why) {
  Release();
  const std::string path = folder + kFileName;
  if (const std::string odd = engine::FileUtils::whyNotWritable(path); !odd.empty()) {
    why = path + " " + odd;
    return e_Result::Unavailable;
  }
  // O_CLOEXEC stops a program started from this one inheriting the descriptor, which could keep
  // the lock alive after the game ends.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    why = path + ": " + std::strerror(errno);
    return e_Result::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Copied at once, because pread and close may overwrite errno.
    const int error = errno;
    char holder[32] = {};
    const ssize_t got = ::pread(fd, holder, sizeof holder - 1, 0);
    ::close(fd);
    if (error == EWOULDBLOCK) {
      std::string pid = got > 0 ? std::string(holder, static_cast<size_t>(got)) : "";
      while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
      why = "another Quillmoor" + (pid.empty() ? std::string() : " (process " + pid + ")") + " holds " + path;
      return e_Result::TakenByAnother;
    }
    why = path + ": " + std::strerror(error);
    return e_Result::Unavailable;
  }
  // Who holds it, for the message the next one shows.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // The lock holds all the same.
  }
  m_Fd = fd;
  return e_Result::Held;
}

void c_SaveLock::Release() {
  if (m_Fd < 0) return;
  ::flock(m_Fd, LOCK_UN);
  ::close(m_Fd);
  m_Fd = -1;
}
