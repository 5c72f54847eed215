#pragma once
// A network printer's raw port (JetDirect, 9100 by default): bytes go out as written.
#include <optional>
#include <string>
#include <string_view>

#include "platform/PrinterPort.h"

namespace markat::platform {

constexpr int SocketConnectTimeoutMs = 5000;
// How long the printer may refuse further bytes, or take to close after the job.
constexpr int SocketStallTimeoutMs = 30000;

struct SocketAddress {
  std::string host;
  std::string port = "9100";
  bool operator==(const SocketAddress&) const = default;
};

// "HOST", "HOST:PORT", "[IPv6]" or "[IPv6]:PORT"; nothing for an empty host or a port
// that is not a number from 1 to 65535.
std::optional<SocketAddress> parseSocketAddress(std::string_view text);

class SocketPort : public PrinterPort {
 public:
  // Connects at once: a refused or timed-out connection is a printer not responding; a
  // host name that does not exist is a persistent fault.
  explicit SocketPort(SocketAddress address, int connectTimeoutMs = SocketConnectTimeoutMs,
                      int stallTimeoutMs = SocketStallTimeoutMs);
  ~SocketPort() override;
  SocketPort(const SocketPort&) = delete;
  SocketPort& operator=(const SocketPort&) = delete;

  // After a broken connection the next write connects again; so does the first write of
  // the job when the printer has closed the idle connection meanwhile.
  void write(std::string_view bytes) override;
  // Ends the job: shuts down the sending side and waits (a while) for the printer to
  // close, so that it has taken every byte.
  void finish() override;

 private:
  void connect();
  void disconnect();
  bool peerHasClosed() const;
  [[noreturn]] void fail(int errnum);

  SocketAddress address_;
  int connectTimeoutMs_;
  int stallTimeoutMs_;
  int fd_ = -1;
  bool sentAny_ = false;  // on this connection
};

}  // namespace markat::platform
