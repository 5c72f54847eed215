/*
 * Writes files by building the new content under a temporary name and renaming it over the target.
 * replaceFile first resolves a link through targetOf, takes the temporary name with
 * createExclusive, lets the caller's writer fill the descriptor, then syncs, closes and renames,
 * in that order. A target with several hard links is instead overwritten from the finished
 * temporary file. appendWhole builds on replaceFile by copying the old content in front of the new
 * bytes, and writeOutput chooses between a stream and a replacement. System call faults go through
 * fileError with errno and the name the caller gave.
 */
#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "platform/IoError.h"

namespace markat::platform {
namespace {

constexpr const char* kTemporarySuffix = ".$$$";

std::string joined(const std::string& directory, const std::string& name) {
  return directory.empty() ? name : directory + "/" + name;
}

// A file descriptor closed on every way out.
class OwnedFd {
 public:
  explicit OwnedFd(int fd) : fd_(fd) {}
  ~OwnedFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a fault of the close itself is seen.
  int close() {
    int rc = ::close(fd_);
    // Forgotten whatever close returned, so the destructor cannot close a number that may since
    // belong to another file.
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

// What stands at a name that is not a leftover of ours, for the message.
std::string whatItIs(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "a link";
  if (S_ISDIR(st.st_mode)) return "a directory";
  if (!S_ISREG(st.st_mode)) return "something that is not a file";
  return "another user's file";
}

// The file a name leads to: the name itself, or the target of the link it is.
struct Target {
  std::string directory, name;
  // Its mode, owner and link count decide later whether the target is refused, renamed over or
  // written in place.
  std::optional<struct stat> existing;  // empty for a new file
};

Target targetOf(const std::string& directory, const std::string& name) {
  const std::string path = joined(directory, name);
  struct stat st {};
  // lstat looks at the name itself, so a link is seen as a link; only ENOENT counts as a new file.
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {directory, name, std::nullopt};
    throw fileError(errno, "writing", name);
  }
  if (!S_ISLNK(st.st_mode)) return {directory, name, st};
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) {
    if (errno == ENOENT) throw IoError(IoCondition::Other, name, "it is a link to a file that does not exist");
    throw fileError(errno, "writing", name);
  }
  const std::string resolved = real;
  std::free(real);
  const std::size_t slash = resolved.rfind('/');
  // realpath gives an absolute path, so a slash is always found: "/data/a" splits into "/data" and
  // "a", "/a" into "/" and "a".
  Target target{slash == 0 ? "/" : resolved.substr(0, slash), resolved.substr(slash + 1), std::nullopt};
  if (::stat(resolved.c_str(), &st) == 0) target.existing = st;
  return target;
}

// The old file's permission bits, owner and group on the new one. Setting another owner
// is for root alone; the group is tried on its own, and what cannot be set is let be.
void keepModeAndOwner(int fd, const struct stat& old) {
  // Ownership is changed before the mode because a chown can clear the set-user-ID and
  // set-group-ID bits, which the fchmod below puts back.
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // A user id of -1 leaves the owner as it is.
      [[maybe_unused]] int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
  }
  ::fchmod(fd, old.st_mode & 07777);
}

// Copies count bytes from the offset of one file to the end of another, in the kernel
// where it can.
void copyRange(int from, off_t offset, int to, off_t count, const std::string& name) {
  while (count > 0) {
    // The kernel advances offset itself but not count; the writing side uses and moves the
    // descriptor's own offset, so a later write continues behind the copy.
    ssize_t done = ::copy_file_range(from, &offset, to, nullptr, static_cast<std::size_t>(count), 0);
    if (done < 0 && errno == EINTR) continue;
    // These errors mean the kernel cannot copy between this pair of files. The bytes then go
    // through the buffer: 100000 bytes take one round of 65536 and one of 34464.
    if (done < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
      char buffer[1 << 16];
      ssize_t got = ::pread(from, buffer, std::min<off_t>(count, sizeof buffer), offset);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw fileError(errno, "reading", name);
      if (got == 0) return;
      writeAllTo(to, std::string_view(buffer, static_cast<std::size_t>(got)), name);
      // pread leaves offset alone, so it is moved by hand to keep both ways of copying in step.
      offset += got;
      count -= got;
      continue;
    }
    if (done < 0) throw fileError(errno, "writing", name);
    if (done == 0) return;  // the file was cut short meanwhile
    count -= done;
  }
}

// Runs after the rename, so a fault thrown here finds the new content already in place under the
// file's name.
void syncDirectoryOf(const std::string& directory, const std::string& name) {
  OwnedFd dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) throw fileError(errno, "writing", name);
  // Some file systems cannot sync a directory; the data itself is synced already.
  if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS) throw fileError(errno, "writing", name);
}

// A file of several names gets its new content from the finished temporary file in
// place.
void writeInPlace(const Target& target, int temporary, off_t size, const std::string& name) {
  // Opened without O_TRUNC: the old bytes are overwritten from the start and stay until the copy
  // reaches them.
  OwnedFd file(::open(joined(target.directory, target.name).c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0) throw fileError(errno, "writing", name);
  copyRange(temporary, 0, file.get(), size, name);
  // Cuts off what a longer old file leaves behind: with 100 old bytes and 60 new ones, bytes 60 to
  // 99 go here.
  if (::ftruncate(file.get(), size) != 0 || ::fsync(file.get()) != 0) throw fileError(errno, "writing", name);
  if (file.close() != 0) throw fileError(errno, "writing", name);
}

std::optional<int> descriptorOfPath(const std::string& path) {
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    const std::string_view start = prefix;
    // At most six characters may follow the prefix, so the number stays below 1000000 and cannot
    // overflow an int.
    if (!path.starts_with(start) || path.size() == start.size() || path.size() > start.size() + 6) continue;
    int fd = 0;
    for (char c : path.substr(start.size())) {
      if (c < '0' || c > '9') return std::nullopt;
      // "/dev/fd/12" gives 1, then 1 * 10 + 2 = 12. Whether that descriptor is open is not
      // checked.
      fd = fd * 10 + (c - '0');
    }
    return fd;
  }
  return std::nullopt;
}

}  // namespace

std::string temporaryNameOf(const std::string& name) { return name + kTemporarySuffix; }

int createExclusive(const std::string& directory, const std::string& temporary, const std::string& file) {
  const std::string path = joined(directory, temporary);
  for (int attempt = 0;; ++attempt) {
    // O_EXCL makes the call fail if anything has the name, even a dangling link, so an existing
    // file is never opened here.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) throw fileError(errno, "writing", file);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      // The file vanished between open and lstat; one more try is made, and a second such miss
      // throws.
      if (errno == ENOENT && attempt == 0) continue;
      throw fileError(errno, "writing", file);
    }
    const bool leftover = S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    // The order of the tests matters: unlink runs only for a leftover of this user's, and only on
    // the first attempt.
    if (!leftover || attempt > 0 || ::unlink(path.c_str()) != 0)
      throw IoError(IoCondition::Other, file,
                    "its temporary name " + temporary + " is taken by " + whatItIs(st) + "; remove it to save");
  }
}

void replaceFile(const std::string& directory, const std::string& name, const ContentWriter& fill, bool sync) {
  const Target target = targetOf(directory, name);
  // Both refusals come before the temporary file is created, so they leave nothing to clean up.
  if (target.existing && S_ISDIR(target.existing->st_mode)) throw fileError(EISDIR, "writing", name);
  if (target.existing && !S_ISREG(target.existing->st_mode))
    throw IoError(IoCondition::Other, name, "it is not a regular file");
  // Built from the resolved name, so the temporary file lies in the target's directory, as rename
  // cannot cross file systems.
  const std::string temporary = temporaryNameOf(target.name);
  const std::string temporaryPath = joined(target.directory, temporary);
  const std::string path = joined(target.directory, target.name);
  OwnedFd fd(createExclusive(target.directory, temporary, name));
  // A rename would give the new content to this one name and leave the other links on the old
  // file.
  const bool inPlace = target.existing && target.existing->st_nlink > 1;
  try {
    // Comes before fill, so that the content is not first written under the mode the umask gave.
    if (target.existing && !inPlace) keepModeAndOwner(fd.get(), *target.existing);
    fill(fd.get());
    if (sync && ::fsync(fd.get()) != 0) throw fileError(errno, "writing", name);
    if (!inPlace) {
      // Closed before the rename, so a fault reported by close still leaves the old file standing.
      if (fd.close() != 0) throw fileError(errno, "writing", name);
      if (::rename(temporaryPath.c_str(), path.c_str()) != 0) throw fileError(errno, "writing", name);
    }
  } catch (...) {
    ::unlink(temporaryPath.c_str());
    // Up to this point the target has not been written, so dropping the temporary file leaves the
    // old content complete.
    throw;
  }
  if (inPlace) {
    try {
      // Seeking to the end yields the size; the offset it moves does not matter, as copyRange
      // reads from an explicit 0.
      writeInPlace(target, fd.get(), ::lseek(fd.get(), 0, SEEK_END), name);
    } catch (const IoError& error) {
      // The file may be cut part way now: the whole new content stays beside it.
      throw IoError(error.condition, name, error.reason + "; its whole new content is in " + temporary);
    }
    ::unlink(temporaryPath.c_str());
    return;
  }
  if (sync) syncDirectoryOf(target.directory, name);
}

void replaceFile(const std::string& directory, const std::string& name, std::string_view bytes, bool sync) {
  replaceFile(directory, name, [&](int fd) { writeAllTo(fd, bytes, name); }, sync);
}

void appendWhole(const std::string& directory, const std::string& name, std::string_view bytes) {
  const Target target = targetOf(directory, name);
  const std::string path = joined(target.directory, target.name);
  if (target.existing && S_ISREG(target.existing->st_mode) && target.existing->st_nlink > 1) {
    OwnedFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (fd.get() < 0) throw fileError(errno, "writing", name);
    struct stat st {};
    // The length before the append is what a failed write is cut back to.
    if (::fstat(fd.get(), &st) != 0) throw fileError(errno, "writing", name);
    try {
      writeAllTo(fd.get(), bytes, name);
    } catch (...) {
      // Should the cut fail too, the write's fault is still the one to report.
      [[maybe_unused]] int cut = ::ftruncate(fd.get(), st.st_size);
      throw;
    }
    return;
  }
  // Gets the unresolved name and follows the link again itself; a directory or device is refused
  // there before this writer runs.
  replaceFile(directory, name, [&](int fd) {
    if (target.existing) {
      OwnedFd old(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
      if (old.get() < 0) throw fileError(errno, "reading", name);
      struct stat st {};
      if (::fstat(old.get(), &st) != 0) throw fileError(errno, "reading", name);
      // Must precede the new bytes, which land at the offset the copy leaves.
      copyRange(old.get(), 0, fd, st.st_size, name);
    }
    writeAllTo(fd, bytes, name);
  });
}

bool isStreamOutput(const std::string& path) {
  if (descriptorOfPath(path)) return true;
  struct stat st {};
  // A path that does not exist is no stream, so writeOutput creates it as a file.
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

void writeOutput(const std::string& path, std::string_view bytes, bool sync) {
  // An inherited descriptor is used directly and left open, since it was not opened here.
  if (std::optional<int> fd = descriptorOfPath(path)) return writeAllTo(*fd, bytes, path);
  if (isStreamOutput(path)) {
    OwnedFd fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) throw fileError(errno, "writing", path);
    writeAllTo(fd.get(), bytes, path);
    if (fd.close() != 0) throw fileError(errno, "writing", path);
    return;
  }
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return replaceFile(".", path, bytes, sync);
  // Catches a trailing slash: in "out/" the slash is at 3 and the size is 4, leaving no file name.
  if (slash + 1 == path.size()) throw IoError(IoCondition::Other, path, "it names a directory, not a file");
  replaceFile(slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1), bytes, sync);
}

void writeAllTo(int fd, std::string_view bytes, const std::string& name) {
  while (!bytes.empty()) {
    ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    // A write that takes nothing without an error is reported as a full disk; otherwise the loop
    // could spin for ever.
    if (done <= 0) throw fileError(done < 0 ? errno : ENOSPC, "writing", name);
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
}

}  // namespace markat::platform
