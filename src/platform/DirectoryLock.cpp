#include "platform/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace markat::platform {
namespace {

// The directory as the user can find it again: "." says nothing in a message.
std::string shownName(const std::string& directory) {
  char* real = ::realpath(directory.c_str(), nullptr);
  if (!real) return directory;
  std::string name = real;
  std::free(real);
  return name;
}

}  // namespace

DirectoryLock::DirectoryLock(const std::string& directory) {
  const std::string shown = shownName(directory);
  fd_ = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    problem_ = "cannot open the directory " + shown + ": " + std::strerror(errno);
    return;
  }
  // Only a process that may write the directory takes its lock, or anyone who can read
  // it could lock its owner out. On a read-only disk nobody writes, and the lock is free.
  if (::faccessat(fd_, ".", W_OK, AT_EACCESS) != 0 && errno != EROFS) {
    problem_ = "the directory " + shown + " cannot be written (" + std::strerror(errno) + ")";
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    acquired_ = true;
  } else if (errno == EWOULDBLOCK) {
    problem_ = "this directory is in use by another copy of MARKAT: " + shown;
  } else {
    problem_ = "cannot lock the directory " + shown + ": " + std::strerror(errno);
  }
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace markat::platform
