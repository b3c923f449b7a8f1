#include "engine/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string executableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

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

std::string FileUtils::fullPathForFilename(const std::string& path) const {
  if (!path.empty() && path[0] == '/') return path;
  return m_resourceRoot + path;
}

std::vector<char> FileUtils::getDataFromFile(const std::string& path) const {
  std::vector<char> data;
  std::ifstream in(fullPathForFilename(path), std::ios::binary);
  if (!in) return data;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size <= 0) return data;
  in.seekg(0, std::ios::beg);
  data.resize(static_cast<size_t>(size));
  if (!in.read(data.data(), size)) data.clear();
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
  m_writableCreated = false;
}

std::string FileUtils::getWritablePath() {
  if (!m_writableCreated) {
    std::error_code ec;
    fs::create_directories(m_writablePath, ec);
    if (ec) logError("cannot create the writable directory %s: %s", m_writablePath.c_str(), ec.message().c_str());
    m_writableCreated = true;
  }
  return m_writablePath;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
  std::error_code ec;
  return fs::remove(fullPath, ec) && !ec;
}

bool FileUtils::renameFile(const std::string& fromFullPath, const std::string& toFullPath) const {
  std::error_code ec;
  fs::rename(fromFullPath, toFullPath, ec);
  if (ec) logError("cannot rename %s to %s: %s", fromFullPath.c_str(), toFullPath.c_str(), ec.message().c_str());
  return !ec;
}

bool FileUtils::writeDataToFile(const std::vector<char>& data, const std::string& fullPath) const {
  std::ofstream out(fullPath, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  // What is still buffered is written at the close: a full disk shows only there.
  out.close();
  return !out.fail();
}

}  // namespace engine
