#pragma once
// An exclusive advisory lock on a lock file, held while the object lives. The game and a
// delivery run started by the user's timer may change the same schedule at once; each change
// is read, made and written under this lock, so neither undoes the other's.
#include <filesystem>
#include <string>

#include "Platform/Files/UniqueFd.h"

namespace platform {

class FileLock {
 public:
  // Waits until the lock is free. `held()` is false, with the reason in `problem`, when the lock
  // file cannot be opened (it is made when missing, never through a link).
  FileLock(const std::filesystem::path& path, std::string& problem);
  bool held() const { return static_cast<bool>(m_fd); }

 private:
  UniqueFd m_fd;
};

}  // namespace platform
