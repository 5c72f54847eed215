#pragma once
// A printer device (/dev/usb/lp0, /dev/lp0) or a named pipe: bytes go out as written.
#include <string>
#include <string_view>

#include "platform/PrinterPort.h"

namespace markat::platform {

// How long a device may refuse further bytes before it counts as not responding.
constexpr int DeviceStallTimeoutMs = 30000;

// A character device or a named pipe takes bytes as they come; a missing node under /dev
// is a printer that is unplugged, never a capture file to create there.
bool isDevicePath(const std::string& path);

class DevicePort : public PrinterPort {
 public:
  // Opens the device at once: one with nobody at the other end is not responding.
  explicit DevicePort(std::string path, int stallTimeoutMs = DeviceStallTimeoutMs);
  ~DevicePort() override;
  DevicePort(const DevicePort&) = delete;
  DevicePort& operator=(const DevicePort&) = delete;

  // After a failure the device is opened afresh, so a reader that came back gets the
  // repeated bytes.
  void write(std::string_view bytes) override;
  void finish() override;
  // Every byte written went to the device.
  std::uint64_t held() const override { return held_; }

 private:
  void openDevice();
  void closeDevice();
  [[noreturn]] void fail(int errnum);

  std::string path_;
  int stallTimeoutMs_;
  int fd_ = -1;
  std::uint64_t held_ = 0;
};

}  // namespace markat::platform
