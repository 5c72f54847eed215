#pragma once
// The other ends of printer ports, for tests: a named pipe with an optional reader and a
// TCP listener on 127.0.0.1 that keeps what each connection sent.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PrinterPort.h"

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
  // What has arrived since the last call (the pipe buffers what a writer sent), at most
  // `most` bytes of it: a printer that reads no more than that holds its writer back.
  std::string take(std::size_t most = SIZE_MAX);

 private:
  std::string path_;
  int fd_ = -1;
};

// How a printer treats its first connection (the rest are read to their end).
enum class TcpManner {
  Reads,         // reads it to its end as well
  HangsUp,       // closes once it has read `after` bytes (0: as soon as it is accepted)
  Resets,        // the same, with a reset
  NeverReads,    // takes the connection and reads nothing (its job, empty, ends at once)
  KeepsTalking,  // reads to the end, but sends a byte now and then and never closes
};

// Accepts connections one after another and keeps, for each, every byte up to its end.
class TcpPrinter {
 public:
  // The first `hangUps` connections are closed by the printer once it has received
  // `hangUpAfter` bytes (0: as soon as they are accepted); the rest are read to their end.
  explicit TcpPrinter(int hangUps = 0, std::size_t hangUpAfter = 0);
  // port 0: one the system picks; another: that one, as a printer switched on again takes it.
  explicit TcpPrinter(TcpManner manner, std::size_t after = 0, int port = 0);
  ~TcpPrinter();
  TcpPrinter(const TcpPrinter&) = delete;
  TcpPrinter& operator=(const TcpPrinter&) = delete;

  int port() const { return port_; }
  // The bytes of the connections that have ended (or been read as far as they will be; a
  // printer that hangs up has hung up by then), waiting up to timeoutMs for at least
  // `count` of them.
  std::vector<std::string> waitForJobs(std::size_t count, int timeoutMs = 10000);

 private:
  void listen();
  void serve();
  // Reads a connection, as the manner says for the first ones; returns the bytes it read.
  std::string readConnection(int connection, bool special);
  // Waits up to timeoutMs for the connection or the printer's end; false at the end.
  bool waitOn(int connection, int timeoutMs);

  TcpManner manner_ = TcpManner::HangsUp;
  int hangUps_;
  std::size_t hangUpAfter_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};  // written when the printer goes away
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<std::string> jobs_;
  std::thread thread_;
};

// A print scheduler's socket that takes connections and never answers, as CUPS_SERVER
// while it lives.
class SchedulerStandIn {
 public:
  explicit SchedulerStandIn(std::string path);
  ~SchedulerStandIn();
  SchedulerStandIn(const SchedulerStandIn&) = delete;
  SchedulerStandIn& operator=(const SchedulerStandIn&) = delete;

 private:
  std::string path_;
  int fd_ = -1;
};

// A socket printer's manner in a table of cases, and what the report of a job to it says.
struct SocketPrinterCase {
  const char* name;
  TcpManner manner;
  std::size_t after;
  int status;
  const char* says;  // part of the report
};
inline void PrintTo(const SocketPrinterCase& c, std::ostream* out) { *out << c.name; }

// A socket printer on 127.0.0.1 whose stall limit is short enough for a test.
class QuickSocketPrinter : public platform::PrinterPortFactory {
 public:
  explicit QuickSocketPrinter(int port) : port_(std::to_string(port)) {}
  std::unique_ptr<platform::PrinterPort> open(const std::string&) override;
  std::string destination(int) const override { return "socket:127.0.0.1:" + port_; }

 private:
  std::string port_;
};

// A port number on 127.0.0.1 where nothing listens.
int closedTcpPort();

// The system's words for a connection the printer reset: which of them a job meets depends
// on where it was when the reset arrived (sending, shutting down, or waiting to drain).
inline const std::vector<std::string> kResetReasons = {"Connection reset by peer", "Broken pipe",
                                                       "Transport endpoint is not connected"};

// Whether row 23 tells of a fault of the socket printer on 127.0.0.1 at port with one of the
// reasons, followed by `end` ("- Esc cancels the print"): the row names the socket and ends
// with the port, the whole reason and the way out. A long reason may cut the middle of the
// destination, never its port or the reason.
bool tellsSocketFault(std::string row, int port, const std::vector<std::string>& reasons, const std::string& end);

}  // namespace markat::test
