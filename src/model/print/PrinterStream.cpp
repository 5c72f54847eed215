#include "model/print/PrinterStream.h"

#include "frame/RunState.h"

namespace markat::print {

PrinterStream::PrinterStream(platform::PrinterPortFactory& ports, platform::FaultHandler& faults,
                             const std::string& portSetting)
    : faults_(faults), port_(platform::retryOnFault(faults, [&] { return ports.open(portSetting); })) {}

PrinterStream::~PrinterStream() = default;

void PrinterStream::send(std::string_view bytes) {
  platform::retryOnFault(faults_, [&] { port_->write(bytes); });
  sentAnything_ = true;
}

void PrinterStream::write(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 2);
  for (char c : bytes) {
    if (lineEndDue_) {
      out += "\r\n";
      count_ = 0;
      lineEndDue_ = false;
    }
    out += c;
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 32) {
      ++count_;
      if (width_ < UnlimitedLineWidth && count_ >= width_) lineEndDue_ = true;
    } else if (byte == '\r') {
      count_ = 0;
    } else if (byte == 8 && count_ > 0) {
      --count_;
    }
  }
  if (!out.empty()) send(out);
}

void PrinterStream::close() {
  if (!port_) return;
  if (sentAnything_) platform::retryOnFault(faults_, [&] { port_->finish(); });
  port_.reset();
}

std::unique_ptr<PrinterStream> openPrinterStream(app::RunState& state) {
  return std::make_unique<PrinterStream>(state.printers, state.faults, state.settings.printerPort);
}

}  // namespace markat::print
