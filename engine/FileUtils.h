#pragma once
// File access for the game: data files below the resource root, and one writable
// directory for the save. Paths given to the readers are relative to the resource root.

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils* getInstance();

  // The data directory ("--data DIR"; by default "data" beside the executable).
  void setResourceRoot(const std::string& dir);
  const std::string& getResourceRoot() const { return m_resourceRoot; }
  // Resource path to a full path; absolute paths are kept as they are.
  std::string fullPathForFilename(const std::string& path) const;

  // No data file the game reads comes near this; a larger one is refused unread.
  static constexpr long long kMaxFileSize = 64LL * 1024 * 1024;

  // The whole file's bytes into `data`. False, with `error` naming the full path and
  // what is wrong, when the path is missing, not a regular file (a folder, a device),
  // larger than kMaxFileSize or unreadable. An empty regular file reads as true.
  bool readFile(const std::string& path, std::vector<char>& data, std::string& error) const;
  // The whole file's bytes; empty when the file is missing, empty or unreadable (a
  // refused path other than a missing one is logged as an error).
  std::vector<char> getDataFromFile(const std::string& path) const;
  // readFile's rules for a path taken as it is (not below the resource root), with a
  // bound of its own.
  static bool readFileAt(const std::string& fullPath, long long maxSize, std::vector<char>& data, std::string& error);
  std::string getStringFromFile(const std::string& path) const;
  bool isFileExist(const std::string& path) const;

  // Where the save lives ("--save-dir DIR"; by default $XDG_DATA_HOME/quillmoor/ or
  // ~/.local/share/quillmoor/). Always ends with '/'; created on first use.
  void setWritablePath(const std::string& dir);
  std::string getWritablePath();

  // Operations on full paths (used for the save file).
  bool removeFile(const std::string& fullPath) const;
  bool renameFile(const std::string& fromFullPath, const std::string& toFullPath) const;
  bool writeDataToFile(const std::vector<char>& data, const std::string& fullPath) const;

  // Every file the program writes is opened through these: never waiting on a named
  // pipe, and only over a regular file (or where nothing is yet). Null or false, with
  // `error` naming the path and what is wrong (a folder, a pipe, a device, no room).
  static std::FILE* openForWriting(const std::string& fullPath, std::string& error);
  static bool writeFileAt(const std::string& fullPath, const void* data, size_t size, std::string& error);
  // Empty when the path holds a regular file or nothing; else what stands there.
  static std::string whyNotWritable(const std::string& fullPath);

 private:
  FileUtils();
  std::string m_resourceRoot;
  std::string m_writablePath;
  bool m_writableCreated = false;
};

}  // namespace engine
