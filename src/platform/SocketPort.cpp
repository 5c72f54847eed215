#include "platform/SocketPort.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/PortWait.h"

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

// Connects one address without blocking past the timeout; returns the socket or -1
// with errno set. A check that throws leaves no socket behind.
int connectWithin(const addrinfo& address, int timeoutMs, const WaitCheck& check) {
  int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
  if (fd < 0) return -1;
  if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
    int error = errno;
    if (error == EINPROGRESS) {
      socklen_t length = sizeof error;
      short events = 0;
      try {
        events = waitForEvents(fd, POLLOUT, timeoutMs, check);
      } catch (...) {
        ::close(fd);
        throw;
      }
      if (events == 0)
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

// What the printer's end has acknowledged of the bytes sent on a connection.
struct Acknowledgement {
  std::uint64_t bytes = 0;
  bool known = false;
};

Acknowledgement acknowledgementOf(int fd, std::uint64_t sent) {
  Acknowledgement ack;
  tcp_info info{};
  socklen_t length = sizeof info;
  if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 &&
      length >= offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked) {
    // The acknowledged FIN counts as a byte of its own.
    ack.bytes = info.tcpi_bytes_acked < sent ? info.tcpi_bytes_acked : sent;
    ack.known = true;
    return ack;
  }
  // An older system: what is not in the send queue any more has been acknowledged.
  int queued = 0;
  if (::ioctl(fd, SIOCOUTQ, &queued) == 0 && queued >= 0) {
    ack.bytes = static_cast<std::uint64_t>(queued) < sent ? sent - static_cast<std::uint64_t>(queued) : 0;
    ack.known = true;
  }
  return ack;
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
    : address_(std::move(address)), connectTimeoutMs_(connectTimeoutMs), stallTimeoutMs_(stallTimeoutMs) {}

// An abandoned job is cut off: what is still queued here must not reach the printer later.
SocketPort::~SocketPort() { abort(); }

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
  try {
    for (addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
      fd_ = connectWithin(*a, connectTimeoutMs_, waitCheck());
      if (fd_ < 0) error = errno;
    }
  } catch (...) {
    ::freeaddrinfo(found);
    throw;
  }
  ::freeaddrinfo(found);
  if (fd_ < 0)
    throw IoError(IoCondition::PrinterNotResponding, "socket:" + where(), std::strerror(error));
  sentOnConnection_ = 0;
  acknowledged_ = 0;
  held_ = reached_ = 0;
}

void SocketPort::disconnect() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void SocketPort::abort() {
  if (fd_ < 0) return;
  // A reset: the bytes still queued on this machine are dropped, not sent after the close.
  const linger reset{1, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  disconnect();
}

bool SocketPort::noteAcknowledged() {
  const Acknowledgement ack = acknowledgementOf(fd_, sentOnConnection_);
  if (!ack.known) return false;
  const bool grew = ack.bytes > acknowledged_;
  if (grew) acknowledged_ = ack.bytes;
  held_ = acknowledged_;
  return grew;
}

void SocketPort::giveUp(const IoError& error) {
  // What a printer acknowledged it may still have held unread when the connection ended,
  // and a printer that resets drops that (as much as its whole buffer, which can be more
  // than it ever offered at once): nothing of a job on a failed connection counts as held.
  held_ = 0;
  reached_ = sentOnConnection_;
  abort();
  throw error;
}

void SocketPort::broken(int errnum) {
  // A broken pipe or a socket no longer connected says only that the connection is gone;
  // the socket keeps why (the printer reset it) until it is asked.
  int cause = 0;
  socklen_t length = sizeof cause;
  if ((errnum == EPIPE || errnum == ENOTCONN) && ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &cause, &length) == 0 &&
      cause != 0)
    errnum = cause;
  giveUp(IoError(IoCondition::PrinterNotResponding, "socket:" + where(), std::strerror(errnum)));
}

// The printer is named as the subject only, which the destination the user gave takes the
// place of: said once, the reason fits row 23 whole.
void SocketPort::stalled() {
  giveUp(IoError(IoCondition::PrinterNotResponding, "socket:" + where(), "the printer stopped taking data"));
}

short SocketPort::waitWhileAcknowledging(short events, std::int64_t& lastProgress) {
  for (;;) {
    short came = waitForEvents(fd_, events, WaitTickMs, waitCheck());
    if (noteAcknowledged()) lastProgress = monotonicMs();
    if (acknowledged_ >= sentOnConnection_) return came;
    // Replies are no progress: a printer that talks and takes nothing stalls all the same.
    if (monotonicMs() - lastProgress >= stallTimeoutMs_) stalled();
    if (came) return came;
  }
}

void SocketPort::sendAll(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL: a printer that hung up is an error to report, not a signal.
    ssize_t done = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (done >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(done));
      sentOnConnection_ += static_cast<std::uint64_t>(done);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) broken(errno);
    // The printer is not taking more now: it has as long as it keeps acknowledging.
    std::int64_t lastProgress = monotonicMs();
    if (waitWhileAcknowledging(POLLOUT, lastProgress) & POLLERR) broken(EPIPE);
  }
}

void SocketPort::write(std::string_view bytes) {
  if (fd_ < 0) {
    connect();
    // A repeat after a broken connection: the job again from its first byte.
    sendAll(job_);
  }
  sendAll(bytes);
  job_.append(bytes);
}

void SocketPort::finish() {
  if (fd_ < 0) {
    if (job_.empty()) return;
    connect();
    sendAll(job_);
  }
  if (::shutdown(fd_, SHUT_WR) != 0) broken(errno);
  // Until every byte is acknowledged; what the printer says meanwhile is read and dropped,
  // and a printer that keeps talking does not hold the job past that.
  char drain[512];
  std::int64_t lastProgress = monotonicMs();
  while (acknowledged_ < sentOnConnection_) {
    if (!(waitWhileAcknowledging(POLLIN, lastProgress) & (POLLIN | POLLHUP | POLLERR))) continue;
    ssize_t got = ::recv(fd_, drain, sizeof drain, MSG_DONTWAIT);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) broken(errno);
    noteAcknowledged();
    // Closed before taking the whole job: the rest is lost.
    if (got == 0 && acknowledged_ < sentOnConnection_) broken(EPIPE);
  }
  // Acknowledged is not yet read: a printer that resets now has dropped the end of the job.
  // One that reads to the end closes its side; one that stays on the line (or keeps
  // talking) is left after a moment.
  const std::int64_t settled = monotonicMs() + SocketSettleMs;
  for (std::int64_t left = SocketSettleMs; left > 0; left = settled - monotonicMs()) {
    if (!waitForEvents(fd_, POLLIN, static_cast<int>(left), waitCheck())) break;
    ssize_t got = ::recv(fd_, drain, sizeof drain, MSG_DONTWAIT);
    if (got == 0) break;
    if (got < 0 && errno != EINTR && errno != EAGAIN) broken(errno);
  }
  disconnect();
  held_ = reached_ = job_.size();
  job_.clear();
}

}  // namespace markat::platform
