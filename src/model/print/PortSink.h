#pragma once
// One print job on a printer port: faults go to the handler and the failed step is
// repeated, as often as it returns.
#include <memory>
#include <string>
#include <string_view>

#include "model/print/ByteSink.h"
#include "platform/IoError.h"
#include "platform/PrinterPort.h"

namespace markat::print {

class PortSink : public ByteSink {
 public:
  // Opens the port the setting leads to.
  PortSink(platform::PrinterPortFactory& ports, platform::FaultHandler& faults, const std::string& portSetting);
  // A job that is not closed is abandoned: a handler that gives up, or a hot key, left it.
  ~PortSink() override;
  PortSink(const PortSink&) = delete;
  PortSink& operator=(const PortSink&) = delete;

  void send(std::string_view bytes) override;
  // Hands the job over and releases the port. A job that sent nothing hands over nothing.
  void close();
  bool isOpen() const { return port_ != nullptr; }

 private:
  platform::FaultHandler& faults_;
  std::unique_ptr<platform::PrinterPort> port_;
  bool sentAnything_ = false;
};

}  // namespace markat::print
