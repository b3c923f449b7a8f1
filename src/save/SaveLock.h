#pragma once
// One game at a time on a save folder: a lock on "quillmoor.lock" in the folder, held
// while the game runs and let go when the program ends (however it ends: the system
// drops it with the process). A second game on the same folder plays without saving.

#include <string>

class c_SaveLock {
 public:
  c_SaveLock() = default;
  ~c_SaveLock() { Release(); }
  c_SaveLock(const c_SaveLock&) = delete;
  c_SaveLock& operator=(const c_SaveLock&) = delete;

  enum class e_Result { Held, TakenByAnother, Unavailable };
  // Takes the lock of the folder (which ends with '/'). Unavailable: the lock file
  // cannot be made (a read-only folder): nothing to share it with either, so the game
  // goes on and the save itself says what is wrong. `why` says what happened.
  e_Result Acquire(const std::string& folder, std::string& why);
  void Release();
  bool IsHeld() const { return m_Fd >= 0; }

  static constexpr const char* kFileName = "quillmoor.lock";

 private:
  int m_Fd = -1;
};
