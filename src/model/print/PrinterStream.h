#pragma once
// Printer text with its line width, over a byte sink: the 80th counted character of a
// line is followed by a line end of the stream's own.
#include <string_view>

#include "model/print/ByteSink.h"

namespace markat::print {

constexpr int DefaultLineWidth = 80;
constexpr int UnlimitedLineWidth = 255;

class PrinterStream {
 public:
  explicit PrinterStream(ByteSink& sink) : sink_(sink) {}

  void write(std::string_view bytes);
  void writeLine(std::string_view text) { write(text); write("\r\n"); }
  void writeEmptyLine() { write("\r\n"); }
  // 1 to 255; 255 means no line end is ever added.
  void setLineWidth(int width) { width_ = width; }
  int lineWidth() const { return width_; }
  int column() const { return count_; }

 private:
  // Keeps the column of a byte that has been sent.
  void count(unsigned char byte);

  ByteSink& sink_;
  int width_ = DefaultLineWidth;
  int count_ = 0;
  bool lineEndDue_ = false;
};

}  // namespace markat::print
