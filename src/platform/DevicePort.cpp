#include "platform/DevicePort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/PortWait.h"

namespace markat::platform {
namespace {

// Errors of a device with nobody (or nothing switched on) at the other end; a missing
// device node is a printer that is unplugged.
bool isUnreachable(int errnum) {
  switch (errnum) {
    case ENXIO:
    case ENODEV:
    case EIO:
    case EBUSY:
    case EAGAIN:
    case EPIPE:
    case ETIMEDOUT:
    case ENOENT:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool isDevicePath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return path.starts_with("/dev/");
  return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
}

DevicePort::DevicePort(std::string path, int stallTimeoutMs) : path_(std::move(path)), stallTimeoutMs_(stallTimeoutMs) {
  openDevice();
}

DevicePort::~DevicePort() { closeDevice(); }

void DevicePort::openDevice() {
  // Without O_NONBLOCK a pipe without a reader would block here for ever.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) {
    int saved = errno;
    fd_ = -1;
    if (isUnreachable(saved)) fail(saved);
    throw IoError(IoCondition::Other, path_, std::strerror(saved));
  }
}

void DevicePort::closeDevice() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void DevicePort::fail(int errnum) {
  closeDevice();
  throw IoError(IoCondition::PrinterNotResponding, path_, std::strerror(errnum));
}

void DevicePort::write(std::string_view bytes) {
  if (fd_ < 0) openDevice();
  while (!bytes.empty()) {
    ssize_t done = ::write(fd_, bytes.data(), bytes.size());
    if (done >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(done));
      held_ += static_cast<std::uint64_t>(done);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) fail(errno);
    // The device is busy: wait for room, but not for ever.
    const short came = waitForEvents(fd_, POLLOUT, stallTimeoutMs_, waitCheck());
    if (came == 0) fail(ETIMEDOUT);
    if (came & (POLLERR | POLLHUP)) fail(EPIPE);
  }
}

// Every byte went out with its write; closing only releases the device.
void DevicePort::finish() { closeDevice(); }

}  // namespace markat::platform
