#include "model/print/PrinterStream.h"

#include <string>

namespace markat::print {

void PrinterStream::count(unsigned char byte) {
  if (byte >= 32) {
    ++count_;
    if (width_ < UnlimitedLineWidth && count_ >= width_) lineEndDue_ = true;
  } else if (byte == '\r') {
    count_ = 0;
  } else if (byte == 8 && count_ > 0) {
    --count_;
  }
}

void PrinterStream::write(std::string_view bytes) {
  // At unlimited width no line end is ever added: the bytes go out as they are (raster
  // blocks run to kilobytes).
  if (width_ >= UnlimitedLineWidth && !lineEndDue_) {
    for (char c : bytes) count(static_cast<unsigned char>(c));
    if (!bytes.empty()) sink_.send(bytes);
    return;
  }
  std::string out;
  out.reserve(bytes.size() + 2);
  for (char c : bytes) {
    if (lineEndDue_) {
      out += "\r\n";
      count_ = 0;
      lineEndDue_ = false;
    }
    out += c;
    count(static_cast<unsigned char>(c));
  }
  if (!out.empty()) sink_.send(out);
}

}  // namespace markat::print
