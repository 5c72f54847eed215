/*
 * Opens a path and hands out its bytes in blocks, counting them against exchange::MaxImportBytes.
 * After a rewind, a stream that cannot seek is served from kept_ first and then from the
 * descriptor again, so the caller sees one unbroken sequence.
 */
#include "program/commands/ImportSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "program/commands/CommandContext.h"
#include "program/commands/CommandPaths.h"

namespace markat::app {

ImportSource::ImportSource(const std::string& directory, const std::string& path) : path_(path) {
  fd_ = ::open(resolvePath(directory, path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd_, &st) != 0) fail(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) fail(std::strerror(EISDIR));
  seekable_ = S_ISREG(st.st_mode);
  // A regular file has a known size and is refused before a byte is read; for a pipe the count in
  // read() has to find out.
  if (seekable_ && static_cast<unsigned long long>(st.st_size) > exchange::MaxImportBytes) tooLarge();
}

ImportSource::~ImportSource() {
  if (fd_ >= 0) ::close(fd_);
}

void ImportSource::fail(const std::string& reason) const { throw CommandFailure("cannot read " + path_ + ": " + reason); }

void ImportSource::tooLarge() const {
  throw CommandFailure("cannot import " + path_ + ": it holds more than 1 GiB, more than any address book");
}

std::size_t ImportSource::read(char* buffer, std::size_t size) {
  if (replaying_) {
    const std::size_t n = std::min(size, kept_.size() - replayed_);
    std::memcpy(buffer, kept_.data() + replayed_, n);
    replayed_ += n;
    if (n > 0) return n;
    replaying_ = false;  // what follows comes from the stream again
  }
  ssize_t n;
  do n = ::read(fd_, buffer, size);
  while (n < 0 && errno == EINTR);
  if (n < 0) fail(std::strerror(errno));
  read_ += static_cast<std::size_t>(n);
  if (read_ > exchange::MaxImportBytes) tooLarge();
  if (!seekable_) kept_.append(buffer, static_cast<std::size_t>(n));
  return static_cast<std::size_t>(n);
}

void ImportSource::rewind() {
  if (seekable_) {
    if (::lseek(fd_, 0, SEEK_SET) < 0) fail(std::strerror(errno));
    // Reset because the same bytes are about to be counted again. The replay of a pipe does not
    // touch read_, so there the count carries on.
    read_ = 0;
    return;
  }
  replaying_ = true;
  replayed_ = 0;
}

}  // namespace markat::app
