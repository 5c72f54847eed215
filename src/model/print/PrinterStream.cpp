#include "model/print/PrinterStream.h"

#include <string>

namespace markat::print {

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
  if (!out.empty()) sink_.send(out);
}

}  // namespace markat::print
