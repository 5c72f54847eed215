#include "model/print/PortSink.h"

namespace markat::print {

PortSink::PortSink(platform::PrinterPortFactory& ports, platform::FaultHandler& faults, const std::string& portSetting)
    : faults_(faults), port_(platform::retryOnFault(faults, [&] { return ports.open(portSetting); })) {}

PortSink::~PortSink() = default;

void PortSink::send(std::string_view bytes) {
  platform::retryOnFault(faults_, [&] { port_->write(bytes); });
  sentAnything_ = true;
}

void PortSink::close() {
  if (!port_) return;
  if (sentAnything_) platform::retryOnFault(faults_, [&] { port_->finish(); });
  port_.reset();
}

}  // namespace markat::print
