#pragma once
// The other ends of printer ports, for tests: a named pipe with an optional reader and a
// TCP listener on 127.0.0.1 that keeps what each connection sent.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace markat::test {

// A named pipe at a path; nobody reads it until attach().
class FifoPrinter {
 public:
  explicit FifoPrinter(std::string path);
  ~FifoPrinter();
  FifoPrinter(const FifoPrinter&) = delete;
  FifoPrinter& operator=(const FifoPrinter&) = delete;

  const std::string& path() const { return path_; }
  // Opens the reading end without waiting for a writer.
  void attach();
  // Closes the reading end: a writer then gets EPIPE.
  void detach();
  // Everything that has arrived since the last call (the pipe buffers what a writer sent).
  std::string take();

 private:
  std::string path_;
  int fd_ = -1;
};

// Accepts connections one after another and keeps, for each, every byte up to its end.
class TcpPrinter {
 public:
  // The first `hangUps` connections are closed by the printer once it has received
  // `hangUpAfter` bytes (0: as soon as they are accepted); the rest are read to their end.
  explicit TcpPrinter(int hangUps = 0, std::size_t hangUpAfter = 0);
  ~TcpPrinter();
  TcpPrinter(const TcpPrinter&) = delete;
  TcpPrinter& operator=(const TcpPrinter&) = delete;

  int port() const { return port_; }
  // The bytes of the connections that have ended, waiting up to timeoutMs for at least
  // `count` of them.
  std::vector<std::string> waitForJobs(std::size_t count, int timeoutMs = 10000);

 private:
  void serve();

  int hangUps_;
  std::size_t hangUpAfter_;
  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<std::string> jobs_;
  std::thread thread_;
};

// A port number on 127.0.0.1 where nothing listens.
int closedTcpPort();

}  // namespace markat::test
