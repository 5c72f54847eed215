#include "platform/CaptureFilePort.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace markat::platform {

void CaptureFilePort::finish() {
  int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw fileError(errno, "writing", path_);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int saved = errno;
    ::close(fd);
    throw fileError(saved, "writing", path_);
  }
  std::string_view rest = job_;
  while (!rest.empty()) {
    ssize_t done = ::write(fd, rest.data(), rest.size());
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) {
      int saved = errno;
      // Should the cut fail too, the write's fault is still the one to report.
      [[maybe_unused]] int cut = ::ftruncate(fd, st.st_size);
      ::close(fd);
      throw fileError(saved, "writing", path_);
    }
    rest.remove_prefix(static_cast<std::size_t>(done));
  }
  ::close(fd);
  job_.clear();
}

}  // namespace markat::platform
