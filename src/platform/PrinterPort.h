#pragma once
// A printer port: raw bytes out, nothing read back. One job from open to finish().
#include <memory>
#include <string>
#include <string_view>

#include "platform/IoError.h"

namespace markat::platform {

class PrinterPort {
 public:
  // Destroying a port without finish() abandons the job: a spooled or captured job is not
  // handed over; bytes already sent to a device stay sent.
  virtual ~PrinterPort() = default;
  // Sends bytes; throws IoError (PrinterNotResponding) when the printer does not take them.
  virtual void write(std::string_view bytes) = 0;
  // Flushes and hands the job over; throws IoError like write.
  virtual void finish() = 0;
};

// Opens the port a printer-port setting ("LPT1:" to "LPT3:", any case) leads to.
class PrinterPortFactory {
 public:
  virtual ~PrinterPortFactory() = default;
  // Throws IoError: PrinterNotResponding when the printer cannot be reached,
  // PrinterUnusable for a setting that names no port or a destination that cannot be one.
  virtual std::unique_ptr<PrinterPort> open(const std::string& portSetting) = 0;
  // Where port n (1 to 3) leads, for the user to read.
  virtual std::string destination(int port) const = 0;
  // Whether port n leads where this run was started with (--lptN), which stays so.
  virtual bool givenForThisRun(int /*port*/) const { return false; }
  // Leads port n to `destination` (empty: its capture file) from now on. Ports that lead
  // to one place only, such as a command's --to, stay where they are.
  virtual void lead(int /*port*/, const std::string& /*destination*/) {}
};

}  // namespace markat::platform
