#pragma once
// File access for the game: data files below the resource root, and one writable
// directory for the save. Paths given to the readers are relative to the resource root.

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

  // The whole file's bytes; empty when the file is missing or unreadable.
  std::vector<char> getDataFromFile(const std::string& path) const;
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

 private:
  FileUtils();
  std::string m_resourceRoot;
  std::string m_writablePath;
  bool m_writableCreated = false;
};

}  // namespace engine
