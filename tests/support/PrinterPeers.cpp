#include "support/PrinterPeers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace markat::test {
namespace {

// A TCP socket bound to 127.0.0.1 on a port the system picks; returns the socket.
int boundLoopbackSocket(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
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
  if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("cannot open " + path_ + " for reading");
}

void FifoPrinter::detach() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string FifoPrinter::take() {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    ssize_t got = fd_ >= 0 ? ::read(fd_, buffer, sizeof buffer) : 0;
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

TcpPrinter::TcpPrinter(int hangUps, std::size_t hangUpAfter) : hangUps_(hangUps), hangUpAfter_(hangUpAfter) {
  listener_ = boundLoopbackSocket(port_);
  if (::listen(listener_, 8) != 0) throw std::runtime_error("listen failed");
  thread_ = std::thread([this] { serve(); });
}

TcpPrinter::~TcpPrinter() {
  // Shutting the listener down wakes the accept of the serving thread.
  ::shutdown(listener_, SHUT_RDWR);
  thread_.join();
  ::close(listener_);
}

void TcpPrinter::serve() {
  for (;;) {
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    const bool hangsUp = hangUps_ > 0;
    if (hangsUp) --hangUps_;
    std::string bytes;
    char buffer[4096];
    while (!(hangsUp && bytes.size() >= hangUpAfter_)) {
      ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(connection);
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(bytes));
    ended_.notify_all();
  }
}

std::vector<std::string> TcpPrinter::waitForJobs(std::size_t count, int timeoutMs) {
  std::unique_lock lock(mutex_);
  ended_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return jobs_.size() >= count; });
  return jobs_;
}

int closedTcpPort() {
  int port = 0;
  int fd = boundLoopbackSocket(port);
  // A port just handed out and given back: nothing listens there.
  ::close(fd);
  return port;
}

}  // namespace markat::test
