#pragma once
// The byte channel to the printer for one print job, with its line width: the 80th
// counted character of a line is followed by a line end of the stream's own.
#include <memory>
#include <string>
#include <string_view>

#include "platform/IoError.h"
#include "platform/PrinterPort.h"

namespace markat::app {
struct RunState;
}

namespace markat::print {

constexpr int DefaultLineWidth = 80;
constexpr int UnlimitedLineWidth = 255;

class PrinterStream {
 public:
  // Opens the port; faults are handed to the handler and the open is repeated.
  PrinterStream(platform::PrinterPortFactory& ports, platform::FaultHandler& faults, const std::string& portSetting);
  // A stream that is not closed abandons its job (a hot key left the screen).
  ~PrinterStream();
  PrinterStream(const PrinterStream&) = delete;
  PrinterStream& operator=(const PrinterStream&) = delete;

  void write(std::string_view bytes);
  void writeLine(std::string_view text) { write(text); write("\r\n"); }
  void writeEmptyLine() { write("\r\n"); }
  // 1 to 255; 255 means no line end is ever added.
  void setLineWidth(int width) { width_ = width; }
  int lineWidth() const { return width_; }
  int column() const { return count_; }

  // Hands the job over and releases the port. A stream that sent nothing hands over
  // no job.
  void close();
  bool isOpen() const { return port_ != nullptr; }

 private:
  void send(std::string_view bytes);

  platform::FaultHandler& faults_;
  std::unique_ptr<platform::PrinterPort> port_;
  int width_ = DefaultLineWidth;
  int count_ = 0;
  bool lineEndDue_ = false;
  bool sentAnything_ = false;
};

// The stream on the port of the current settings.
std::unique_ptr<PrinterStream> openPrinterStream(app::RunState& state);

}  // namespace markat::print
