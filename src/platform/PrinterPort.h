#pragma once
// A printer port: raw bytes out, nothing read back. One job from open to finish().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IoError.h"

namespace markat::platform {

// Called again and again while a port waits for its printer or the spooler; whatever it
// throws abandons the job there (a key that cancels the print acts at once).
using WaitCheck = std::function<void()>;

// How often a waiting port calls its check.
constexpr int WaitTickMs = 100;

class PrinterPort {
 public:
  // Destroying a port without finish() abandons the job: a spooled or captured job is not
  // handed over; bytes already sent to a device stay sent.
  virtual ~PrinterPort() = default;
  // Sends bytes; throws IoError (PrinterNotResponding) when the printer does not take them.
  virtual void write(std::string_view bytes) = 0;
  // Flushes and hands the job over; throws IoError like write.
  virtual void finish() = 0;
  // How many bytes of the job, from its first, the printer is known to hold before the
  // job is handed over: a device's as they are written, a network printer's as it
  // acknowledges them. A port that collects the job holds none of it until finish().
  virtual std::uint64_t held() const { return 0; }
  // How many bytes of the job may have reached the printer: held() and those it may have
  // printed without our knowing (a network printer that failed part-way).
  virtual std::uint64_t reached() const { return held(); }
  // What the printer made of the job once it was handed over, for the user ("job eve-42",
  // "job eve-42, not yet printed"); empty when there is nothing more to say.
  virtual std::string handedOverAs() const { return {}; }
  // What else the user is told of the handed-over job, a line each: a rendering's files it
  // left as they were ("left scan-3.png as it is: ...").
  virtual std::vector<std::string> notices() const { return {}; }
  virtual void setWaitCheck(WaitCheck check) { waitCheck_ = std::move(check); }

 protected:
  void checkWhileWaiting() const {
    if (waitCheck_) waitCheck_();
  }
  const WaitCheck& waitCheck() const { return waitCheck_; }

 private:
  WaitCheck waitCheck_;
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
