#pragma once
// A network printer's raw port (JetDirect, 9100 by default): bytes go out as written, and
// count as the printer's only once it has acknowledged them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/PrinterPort.h"

namespace markat::platform {

constexpr int SocketConnectTimeoutMs = 5000;
// How long the printer may go without acknowledging anything more before it counts as
// having stopped taking data.
constexpr int SocketStallTimeoutMs = 30000;
// How long a printer that has acknowledged the whole job may take to close its side.
constexpr int SocketSettleMs = 1000;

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
  // Connects with the job's first byte, so the printer is not held while nothing is ready.
  explicit SocketPort(SocketAddress address, int connectTimeoutMs = SocketConnectTimeoutMs,
                      int stallTimeoutMs = SocketStallTimeoutMs);
  ~SocketPort() override;
  SocketPort(const SocketPort&) = delete;
  SocketPort& operator=(const SocketPort&) = delete;

  // A refused or timed-out connection, or one that breaks, is a printer not responding;
  // a host name that does not exist is a persistent fault. After a broken connection the
  // next write connects again and sends the job from its first byte, so the printer never
  // keeps half a job before the whole one.
  void write(std::string_view bytes) override;
  // Ends the job: shuts down the sending side and waits until the printer has
  // acknowledged every byte and closed its side (or stayed on the line a moment), reading
  // and dropping whatever it says meanwhile.
  void finish() override;
  std::uint64_t held() const override { return held_; }
  std::uint64_t reached() const override { return reached_; }

 private:
  void connect();
  void disconnect();
  void abort();
  void sendAll(std::string_view bytes);
  // Takes in what the printer has acknowledged; true when that grew.
  bool noteAcknowledged();
  // Waits for one of events, or for every byte to be acknowledged, while the printer keeps
  // acknowledging (lastProgress: when it last did); a stall is a fault.
  short waitWhileAcknowledging(short events, std::int64_t& lastProgress);
  [[noreturn]] void giveUp(const IoError& error);
  // The connection failed with errnum (or with the cause the socket keeps for it).
  [[noreturn]] void broken(int errnum);
  [[noreturn]] void stalled();
  std::string where() const { return address_.host + ":" + address_.port; }

  SocketAddress address_;
  int connectTimeoutMs_;
  int stallTimeoutMs_;
  int fd_ = -1;
  std::string job_;                    // every byte of the job so far, for a repeat from its first
  std::uint64_t sentOnConnection_ = 0; // each connection carries the job from its first byte
  std::uint64_t acknowledged_ = 0;     // by the printer's end, on this connection
  std::uint64_t held_ = 0;
  std::uint64_t reached_ = 0;
};

}  // namespace markat::platform
