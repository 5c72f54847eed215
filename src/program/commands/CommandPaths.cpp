/*
 * Resolves, compares, reads and replaces the files a user names. The system calls get the path
 * joined to the command's directory, while messages quote it as it was typed. Reading and
 * replacing report failure as CommandFailure; sameFile only answers yes or no.
 */
#include "program/commands/CommandPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/FileReplacement.h"
#include "program/commands/CommandContext.h"

namespace markat::app {

// From directory "." the path "a.csv" becomes "./a.csv", while "/tmp/a.csv" is left alone.
std::string resolvePath(const std::string& directory, const std::string& path) {
  return path.starts_with('/') ? path : directory + "/" + path;
}

bool sameFile(const std::string& directory, const std::string& first, const std::string& second) {
  const std::string a = resolvePath(directory, first), b = resolvePath(directory, second);
  // An inode number is unique only within its device, so both numbers have to agree.
  struct stat sa {}, sb {};
  // By identity when both exist (links, "./" and "sub/.." included); by name otherwise.
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return a == b;
}

std::string readNamedFile(const std::string& directory, const std::string& path) {
  // Closes the file on every way out, including exceptions thrown from inside the reading lambda.
  struct Descriptor {
    int fd;
    ~Descriptor() {
      if (fd >= 0) ::close(fd);
    }
  } file{::open(resolvePath(directory, path).c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) throw CommandFailure("cannot read " + path + ": " + std::strerror(errno));
  const std::string tooLarge = path + " is larger than 1 GiB: it is not read";
  struct stat st {};
  const bool regular = ::fstat(file.fd, &st) == 0 && S_ISREG(st.st_mode);
  // Refuses a file already known to be too large before any buffer is allocated; one of exactly 1
  // GiB passes.
  if (regular && static_cast<std::uint64_t>(st.st_size) > MaxInputBytes) throw CommandFailure(tooLarge);
  return withMemoryFor("read " + path, [&] {
    // A regular file comes in one read of its size (the spare byte sees one that grew); a
    // stream in growing steps.
    std::string bytes(regular ? static_cast<std::size_t>(st.st_size) + 1 : std::size_t{1} << 16, '\0');
    std::size_t filled = 0;
    for (;;) {
      // This test has to come before the resize. The buffer stops growing at MaxInputBytes + 1, so
      // a full one is caught here; otherwise read would be asked for zero bytes and its 0 taken
      // for the end of the file. A stream's buffer doubles from 65536 bytes up to 2^30, then gains
      // one last byte, the one that shows the input is over the limit.
      if (filled > MaxInputBytes) throw CommandFailure(tooLarge);
      if (filled == bytes.size()) bytes.resize(std::min(bytes.size() * 2, MaxInputBytes + 1));
      ssize_t got = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
      // A signal interrupted the read before any byte came: filled is unchanged, so the same read
      // is tried again.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw CommandFailure("cannot read " + path + ": " + std::strerror(errno));
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
    }
    // Cuts off the spare byte and whatever else of the buffer was not filled; an empty file gives
    // an empty string.
    bytes.resize(filled);
    return bytes;
  });
}

void replaceNamedFile(const std::string& directory, const std::string& path, std::string_view bytes) {
  try {
    platform::writeOutput(resolvePath(directory, path), bytes);
  } catch (const platform::IoError& error) {
    throw CommandFailure("cannot write " + path + ": " + error.reason);
  }
}

}  // namespace markat::app
