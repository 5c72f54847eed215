/*
 * Opens the port when first needed and passes bytes on, with opening, writing and finishing each
 * run under retryOnFault. The open port answers held() and reached(); once close() has handed
 * bytes over, sent_ answers for both.
 */
#include "model/print/PortSink.h"

namespace markat::print {

PortSink::PortSink(platform::PrinterPortFactory& ports, platform::FaultHandler& faults, std::string portSetting,
                   platform::WaitCheck whileWaiting)
    : ports_(ports), faults_(faults), portSetting_(std::move(portSetting)), whileWaiting_(std::move(whileWaiting)) {}

PortSink::~PortSink() = default;

void PortSink::open() {
  if (port_) return;
  port_ = platform::retryOnFault(faults_, [&] { return ports_.open(portSetting_); });
  port_->setWaitCheck(whileWaiting_);
}

void PortSink::send(std::string_view bytes) {
  open();
  platform::retryOnFault(faults_, [&] { port_->write(bytes); });
  // Counted after the write returns, so one left by an exception adds nothing.
  sent_ += bytes.size();
}

void PortSink::close() {
  if (!port_) return;
  if (sent_ > 0) platform::retryOnFault(faults_, [&] { port_->finish(); });
  handedOver_ = sent_ > 0;
  // Copied before reset() destroys the port.
  handedOverAs_ = port_->handedOverAs();
  notices_ = port_->notices();
  port_.reset();
}

std::uint64_t PortSink::held() const {
  if (handedOver_) return sent_;
  return port_ ? port_->held() : 0;
}

std::uint64_t PortSink::reached() const {
  if (handedOver_) return sent_;
  return port_ ? port_->reached() : 0;
}

}  // namespace markat::print

