/*
 * Carries out file operations with POSIX calls inside one directory, which path() puts in front of
 * each name. The opening methods return the descriptor itself as the handle and record its name in
 * names_, so that later failures on that handle can say which file they concern. Failures are
 * mostly thrown as the error fileError builds from errno, with a verb and the name. Methods that
 * take a name instead of a handle leave no descriptor open when they return.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileReplacement.h"
#include "platform/FileSystem.h"

namespace markat::platform {
namespace {

// A single pwrite may take fewer bytes than asked, so the loop moves on by what was written: with
// 10 bytes at offset 50 and 4 taken, the next round writes 6 at 54. The descriptor's own file
// position is not used.
void writeAll(int fd, std::uint64_t offset, const char* data, std::size_t n, const std::string& name) {
  while (n > 0) {
    ssize_t done = ::pwrite(fd, data, n, static_cast<off_t>(offset));
    if (done < 0) {
      if (errno == EINTR) continue;
      throw fileError(errno, "writing", name);
    }
    data += done;
    n -= static_cast<std::size_t>(done);
    offset += static_cast<std::uint64_t>(done);
  }
}

}  // namespace

PosixFileSystem::PosixFileSystem(std::string directory) : directory_(std::move(directory)) {
  // With an empty directory, path() would give "/name", a file in the root.
  if (directory_.empty()) directory_ = ".";
}

std::string PosixFileSystem::path(const std::string& name) const { return directory_ + "/" + name; }

FileSystem::Handle PosixFileSystem::named(int fd, const std::string& name) {
  // The system reuses descriptor numbers, so assigning replaces whatever name the number had
  // before.
  names_[fd] = name;
  return fd;
}

FileSystem::Handle PosixFileSystem::open(const std::string& name) {
  int fd = ::open(path(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw fileError(errno, "opening", name);
  return named(fd, name);
}

FileSystem::Handle PosixFileSystem::openForReading(const std::string& name) {
  int fd = ::open(path(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw fileError(errno, "reading", name);
  return named(fd, name);
}

FileSystem::Handle PosixFileSystem::create(const std::string& name) {
  return named(createExclusive(directory_, name, name), name);
}

void PosixFileSystem::close(Handle handle) noexcept {
  // The name goes first: once closed, the number can belong to another file.
  names_.erase(handle);
  ::close(handle);
}

std::string PosixFileSystem::nameOf(Handle handle) const {
  auto found = names_.find(handle);
  return found == names_.end() ? "a file" : found->second;
}

std::uint64_t PosixFileSystem::size(Handle handle) {
  struct stat st {};
  if (::fstat(handle, &st) != 0) throw fileError(errno, "reading", nameOf(handle));
  return static_cast<std::uint64_t>(st.st_size);
}

// Returns fewer than n bytes only when the file ends first; short reads are continued and
// interrupted ones repeated. At or past the end the result is 0, not an error.
std::size_t PosixFileSystem::readAt(Handle handle, std::uint64_t offset, char* buffer, std::size_t n) {
  std::size_t total = 0;
  while (total < n) {
    ssize_t got = ::pread(handle, buffer + total, n - total, static_cast<off_t>(offset + total));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw fileError(errno, "reading", nameOf(handle));
    }
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

void PosixFileSystem::writeAt(Handle handle, std::uint64_t offset, const char* data, std::size_t n) {
  // The size before the write is what a failed one is cut back to. If 20 bytes at offset 90 of a
  // 100-byte file fail, 110 exceeds 100 and the file is cut to 100; bytes 90 to 99 may already be
  // overwritten and are not restored.
  struct stat before {};
  if (::fstat(handle, &before) != 0) throw fileError(errno, "writing", nameOf(handle));
  try {
    writeAll(handle, offset, data, n, nameOf(handle));
  } catch (const IoError&) {
    // A run that ends at the fault's prompt must not leave a partial record behind.
    if (offset + n > static_cast<std::uint64_t>(before.st_size)) {
      [[maybe_unused]] int cut = ::ftruncate(handle, before.st_size);
    }
    throw;
  }
}

void PosixFileSystem::sync(Handle handle) {
  if (::fdatasync(handle) != 0) throw fileError(errno, "writing", nameOf(handle));
}

void PosixFileSystem::touch(const std::string& name) {
  // An existing file is not opened for writing: it may be on a read-only disk.
  struct stat st {};
  // lstat looks at the name itself, so a symbolic link counts as existing even when its target
  // does not.
  if (::lstat(path(name).c_str(), &st) == 0) return;
  int fd = ::open(path(name).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw fileError(errno, "creating", name);
  ::close(fd);
}

bool PosixFileSystem::exists(const std::string& name) {
  struct stat st {};
  // This follows links, and a failure of any kind counts as not existing.
  return ::stat(path(name).c_str(), &st) == 0;
}

std::string PosixFileSystem::readFile(const std::string& name) {
  int fd = ::open(path(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw fileError(errno, "reading", name);
  // A regular file comes in one read of its size; the spare byte sees a file that grew.
  struct stat info {};
  std::size_t expected = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
  // A 100-byte file gets 101 bytes: the first read can fill 100, and the next finds the end in the
  // spare byte without growing the buffer. Where no size is known the buffer starts at 1 byte and
  // doubles.
  std::string bytes(expected + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      // close may change errno, so the read's error is kept first.
      int saved = errno;
      ::close(fd);
      throw fileError(saved, "reading", name);
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  bytes.resize(filled);
  return bytes;
}

void PosixFileSystem::replaceFile(const std::string& name, std::string_view bytes) {
  platform::replaceFile(directory_, name, bytes);
}

void PosixFileSystem::remove(const std::string& name) {
  // A file that is already gone counts as deleted.
  if (::unlink(path(name).c_str()) != 0 && errno != ENOENT) throw fileError(errno, "deleting", name);
}

void PosixFileSystem::rename(const std::string& from, const std::string& to) {
  // An existing file under the new name is replaced in one step; an error names only the old one.
  if (::rename(path(from).c_str(), path(to).c_str()) != 0) throw fileError(errno, "renaming", from);
}

void PosixFileSystem::syncDirectory() {
  int fd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw fileError(errno, "opening", "the directory");
  int rc = ::fsync(fd);
  int saved = errno;
  ::close(fd);
  // Some file systems cannot sync a directory; the data itself is synced already.
  if (rc != 0 && saved != EINVAL && saved != EROFS) throw fileError(saved, "writing", "the directory");
}

std::vector<DirectoryEntry> PosixFileSystem::listLists() {
  std::vector<DirectoryEntry> entries;
  DIR* dir = ::opendir(directory_.c_str());
  if (!dir) throw fileError(errno, "reading", "the directory");
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    // The match is on upper case alone, so "a.lst" is passed over.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".LST") != 0) continue;
    struct stat st {};
    // An entry that stat cannot examine, such as a dangling link, is still listed, as not a
    // directory.
    bool isDir = ::stat(path(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries.push_back({name, isDir});
  }
  ::closedir(dir);
  return entries;
}

}  // namespace markat::platform
