#pragma once
// One print job on a printer port: faults go to the handler and the failed step is
// repeated, as often as it returns.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/print/ByteSink.h"
#include "platform/IoError.h"
#include "platform/PrinterPort.h"

namespace markat::print {

class PortSink : public ByteSink {
 public:
  // The port the setting leads to is opened with the job's first byte (or by open()), so
  // that no printer is held while the user still types. whileWaiting is called while the
  // port waits for its printer.
  PortSink(platform::PrinterPortFactory& ports, platform::FaultHandler& faults, std::string portSetting,
           platform::WaitCheck whileWaiting = {});
  // A job that is not closed is abandoned: a handler that gives up, or a hot key, left it.
  ~PortSink() override;
  PortSink(const PortSink&) = delete;
  PortSink& operator=(const PortSink&) = delete;

  void open();
  void send(std::string_view bytes) override;
  // Hands the job over and releases the port. A job that sent nothing hands over nothing.
  void close();
  // How many bytes of the job the printer holds: all of them once the job is closed.
  std::uint64_t held() const;
  // How many may have reached it (see PrinterPort::reached).
  std::uint64_t reached() const;
  std::uint64_t sent() const { return sent_; }
  // What the printer made of the closed job (see PrinterPort::handedOverAs).
  const std::string& handedOverAs() const { return handedOverAs_; }
  // And what else the port told of it (see PrinterPort::notices).
  const std::vector<std::string>& notices() const { return notices_; }

 private:
  platform::PrinterPortFactory& ports_;
  platform::FaultHandler& faults_;
  std::string portSetting_;
  platform::WaitCheck whileWaiting_;
  std::unique_ptr<platform::PrinterPort> port_;
  std::uint64_t sent_ = 0;
  bool handedOver_ = false;
  std::string handedOverAs_;
  std::vector<std::string> notices_;
};

}  // namespace markat::print
