#pragma once
// An exclusive lock on the data directory for as long as the object lives, so that two
// copies of the program never work on the same lists. The system drops it when the
// process ends in any way, so a killed copy leaves no stale lock. A process that may not
// write the directory is refused it.
#include <string>

namespace markat::platform {

class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& directory);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  bool acquired() const { return acquired_; }
  // Why the lock was not acquired, for the user.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  bool acquired_ = false;
  std::string problem_;
};

}  // namespace markat::platform
