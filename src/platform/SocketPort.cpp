#include "platform/SocketPort.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace markat::platform {
namespace {

bool isPortNumber(std::string_view text) {
  if (text.empty() || text.size() > 5) return false;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

// Waits until fd is ready for events; false when the time ran out.
bool waitFor(int fd, short events, int timeoutMs) {
  for (;;) {
    pollfd waiting{fd, events, 0};
    int ready = ::poll(&waiting, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0;
  }
}

// Connects one address without blocking past the timeout; returns the socket or -1
// with errno set.
int connectWithin(const addrinfo& address, int timeoutMs) {
  int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
  if (fd < 0) return -1;
  if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
    int error = errno;
    if (error == EINPROGRESS) {
      socklen_t length = sizeof error;
      if (!waitFor(fd, POLLOUT, timeoutMs))
        error = ETIMEDOUT;
      else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    }
    if (error != 0) {
      ::close(fd);
      errno = error;
      return -1;
    }
  }
  return fd;
}

}  // namespace

std::optional<SocketAddress> parseSocketAddress(std::string_view text) {
  SocketAddress address;
  std::string_view port;
  if (text.starts_with('[')) {
    std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    address.host = text.substr(1, close - 1);
    std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return std::nullopt;
      port = rest.substr(1);
      if (!isPortNumber(port)) return std::nullopt;
    }
  } else {
    std::size_t colon = text.rfind(':');
    // More than one colon without brackets is a bare IPv6 address.
    if (colon != std::string_view::npos && text.find(':') == colon) {
      port = text.substr(colon + 1);
      if (!isPortNumber(port)) return std::nullopt;
      text = text.substr(0, colon);
    }
    address.host = text;
  }
  if (address.host.empty()) return std::nullopt;
  if (!port.empty()) address.port = port;
  return address;
}

SocketPort::SocketPort(SocketAddress address, int connectTimeoutMs, int stallTimeoutMs)
    : address_(std::move(address)), connectTimeoutMs_(connectTimeoutMs), stallTimeoutMs_(stallTimeoutMs) {
  connect();
}

SocketPort::~SocketPort() { disconnect(); }

void SocketPort::connect() {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int rc = ::getaddrinfo(address_.host.c_str(), address_.port.c_str(), &hints, &found);
  if (rc != 0) {
    // A name the resolver cannot look up now may come back; one that does not exist won't.
    throw IoError(rc == EAI_AGAIN ? IoCondition::PrinterNotResponding : IoCondition::Other, "socket:" + address_.host,
                  ::gai_strerror(rc));
  }
  int error = ECONNREFUSED;
  for (addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
    fd_ = connectWithin(*a, connectTimeoutMs_);
    if (fd_ < 0) error = errno;
  }
  ::freeaddrinfo(found);
  if (fd_ < 0) fail(error);
  sentAny_ = false;
}

void SocketPort::disconnect() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void SocketPort::fail(int errnum) {
  disconnect();
  throw IoError(IoCondition::PrinterNotResponding, "socket:" + address_.host + ":" + address_.port,
                std::strerror(errnum));
}

bool SocketPort::peerHasClosed() const {
  pollfd p{fd_, POLLRDHUP, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

void SocketPort::write(std::string_view bytes) {
  // Nothing of the job is lost by connecting afresh before its first byte.
  if (fd_ >= 0 && !sentAny_ && peerHasClosed()) disconnect();
  if (fd_ < 0) connect();
  while (!bytes.empty()) {
    // MSG_NOSIGNAL: a printer that hung up is an error to report, not a signal.
    ssize_t done = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (done >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(done));
      sentAny_ = sentAny_ || done > 0;
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) fail(errno);
    if (!waitFor(fd_, POLLOUT, stallTimeoutMs_)) fail(ETIMEDOUT);
  }
}

void SocketPort::finish() {
  if (fd_ < 0) return;
  if (::shutdown(fd_, SHUT_WR) != 0) fail(errno);
  // Whatever the printer sends back is read and dropped: closing with unread bytes
  // would reset the connection and could cut off the end of the job.
  char drain[512];
  while (waitFor(fd_, POLLIN, stallTimeoutMs_)) {
    ssize_t got = ::recv(fd_, drain, sizeof drain, 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // A reset instead of an orderly close: the printer may not have taken the end.
    if (got < 0) fail(errno);
    if (got == 0) break;
  }
  disconnect();
}

}  // namespace markat::platform
