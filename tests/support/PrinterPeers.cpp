/*
 * Plays the far end of printer connections: a named pipe read on demand, a TCP listener, and a
 * Unix socket whose connections are never accepted. The TCP printer works on a thread of its own,
 * which takes one connection at a time, reads it as the manner says and appends its bytes to a job
 * list. The test's thread waits for that list under a mutex. On destruction a shutdown and a byte
 * in a pipe tell the thread to end.
 */
#include "support/PrinterPeers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/SocketPort.h"

namespace markat::test {
namespace {

// A TCP socket bound to 127.0.0.1 on the port, or when it is 0 on one the system picks
// (then port is set to it); returns the socket.
int boundLoopbackSocket(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  // Lets a given port be bound again while connections of an earlier listener on it are still in
  // TIME_WAIT.
  const int reuse = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  socklen_t length = sizeof address;
  // getsockname overwrites the address with the one really bound, so a port of 0 comes back as the
  // system's choice and a given port comes back unchanged.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("bind failed");
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

FifoPrinter::FifoPrinter(std::string path) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_ + " failed");
}

FifoPrinter::~FifoPrinter() {
  detach();
  ::unlink(path_.c_str());
}

void FifoPrinter::attach() {
  // With O_NONBLOCK the open succeeds at once without a writer, and later reads of an empty pipe
  // return instead of blocking. A second attach() keeps the open descriptor.
  if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("cannot open " + path_ + " for reading");
}

void FifoPrinter::detach() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string FifoPrinter::take(std::size_t most) {
  std::string bytes;
  char buffer[4096];
  while (bytes.size() < most) {
    // Never asks for more than is still allowed: with most = 5000 the reads are capped at 4096 and
    // then 904 bytes. A detached pipe counts as ended.
    ssize_t got = fd_ >= 0 ? ::read(fd_, buffer, std::min(sizeof buffer, most - bytes.size())) : 0;
    if (got < 0 && errno == EINTR) continue;
    // Zero means no writer is left, and a negative result includes an empty pipe whose writer is
    // still there; both return what was gathered.
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

TcpPrinter::TcpPrinter(int hangUps, std::size_t hangUpAfter) : hangUps_(hangUps), hangUpAfter_(hangUpAfter) {
  listen();
}

// Any manner but Reads applies to one connection only, the first, so a job sent again afterwards
// is read to its end.
TcpPrinter::TcpPrinter(TcpManner manner, std::size_t after, int port)
    : manner_(manner), hangUps_(manner == TcpManner::Reads ? 0 : 1), hangUpAfter_(after), port_(port) {
  listen();
}

void TcpPrinter::listen() {
  if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  listener_ = boundLoopbackSocket(port_);
  if (::listen(listener_, 8) != 0) throw std::runtime_error("listen failed");
  // Started last, because serve() uses the pipe and the listener at once.
  thread_ = std::thread([this] { serve(); });
}

TcpPrinter::~TcpPrinter() {
  // Shutting the listener down wakes the accept of the serving thread; the pipe wakes a
  // connection that is being held.
  [[maybe_unused]] ssize_t woken = ::write(wake_[1], "x", 1);
  ::shutdown(listener_, SHUT_RDWR);
  // The thread must be gone before the descriptors it uses are closed. A connection still being
  // read is not woken, so the join lasts until its peer ends it.
  thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

// poll skips a negative descriptor, so a connection of -1 waits on the pipe alone, and a timeout
// of -1 waits without limit. The byte in the pipe is never read, so each later call returns false
// at once as well.
bool TcpPrinter::waitOn(int connection, int timeoutMs) {
  pollfd fds[2] = {{connection, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  ::poll(fds, 2, timeoutMs);
  return fds[1].revents == 0;
}

std::string TcpPrinter::readConnection(int connection, bool special) {
  std::string bytes;
  if (special && manner_ == TcpManner::NeverReads) return bytes;
  const bool hangsUp = special && (manner_ == TcpManner::HangsUp || manner_ == TcpManner::Resets);
  char buffer[4096];
  // With hangUpAfter_ 0 a printer that hangs up never enters the loop and its job is empty.
  while (!(hangsUp && bytes.size() >= hangUpAfter_)) {
    // A printer that hangs up reads no further than it says: the rest stays unread.
    const std::size_t most = hangsUp ? std::min(sizeof buffer, hangUpAfter_ - bytes.size()) : sizeof buffer;
    ssize_t got = ::recv(connection, buffer, most, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  if (special && manner_ == TcpManner::Resets) {
    // Lingering switched on with a time of zero makes the close in serve() send a reset instead of
    // an orderly end.
    const linger reset{1, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  }
  return bytes;
}

void TcpPrinter::serve() {
  for (;;) {
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      // An interrupted call or a client that gave up before it was accepted is no reason to stop;
      // other errors, such as the one after the listener's shutdown, end the thread.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    const bool special = hangUps_ > 0;
    if (special) --hangUps_;
    std::string bytes = readConnection(connection, special);
    // A printer that hangs up has done so once its job is told; one that talks or reads
    // nothing holds the connection until the printer goes away.
    const bool holds = special && (manner_ == TcpManner::KeepsTalking || manner_ == TcpManner::NeverReads);
    if (!holds) ::close(connection);
    {
      // Stored only after the close above, so a test that sees the job of a printer that hangs up
      // knows the connection is already closed.
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(bytes));
      ended_.notify_all();
    }
    if (!holds) continue;
    // A talking printer sends a byte every 200 ms.
    if (manner_ == TcpManner::KeepsTalking)
      while (waitOn(-1, 200) && ::send(connection, "?", 1, MSG_NOSIGNAL) == 1) {
      }
    if (manner_ == TcpManner::NeverReads) waitOn(-1, -1);
    ::close(connection);
  }
}

std::vector<std::string> TcpPrinter::waitForJobs(std::size_t count, int timeoutMs) {
  std::unique_lock lock(mutex_);
  // The count is of all jobs since the start, as none is removed. On a timeout the copy returned
  // may hold fewer than asked for.
  ended_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return jobs_.size() >= count; });
  return jobs_;
}

SchedulerStandIn::SchedulerStandIn(std::string path) : path_(std::move(path)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path needs room for its closing zero byte, so one exactly as long as sun_path is refused
  // too.
  if (path_.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + path_);
  std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Listening is enough for clients to connect: the kernel queues them in the backlog, and since
  // nothing accepts them they get no answer.
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 8) != 0)
    throw std::runtime_error("cannot listen at " + path_);
  ::setenv("CUPS_SERVER", path_.c_str(), 1);
}

SchedulerStandIn::~SchedulerStandIn() {
  ::unsetenv("CUPS_SERVER");
  ::close(fd_);
  ::unlink(path_.c_str());
}

std::unique_ptr<platform::PrinterPort> QuickSocketPrinter::open(const std::string&) {
  return std::make_unique<platform::SocketPort>(platform::SocketAddress{"127.0.0.1", port_},
                                                platform::SocketConnectTimeoutMs, 300);
}

int closedTcpPort() {
  int port = 0;
  int fd = boundLoopbackSocket(port);
  // A port just handed out and given back: nothing listens there.
  ::close(fd);
  return port;
}

// The colon before the port is part of the match, so port 100 does not match a row with ":9100:
// Broken pipe". Padding blanks are dropped first, since the match is at the row's end.
bool tellsSocketFault(std::string row, int port, const std::vector<std::string>& reasons, const std::string& end) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  if (!row.starts_with("socket")) return false;
  return std::any_of(reasons.begin(), reasons.end(), [&](const std::string& reason) {
    return row.ends_with(":" + std::to_string(port) + ": " + reason + end);
  });
}

}  // namespace markat::test
