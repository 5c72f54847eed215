#pragma once
// The physical lines of a file, read from a ByteSource block by block: each without its
// LF or CR LF, numbered from 1. Only the line being read is held, so memory follows the
// longest line, not the file.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/exchange/ByteSource.h"

namespace markat::exchange {

class LineReader {
 public:
  explicit LineReader(ByteSource& source);
  // The next line into line (valid until the next call); false at the end of the file.
  bool next(std::string_view& line);
  // The number of the line next() gave last.
  int lineNumber() const { return number_; }

 private:
  bool fill();

  ByteSource& source_;
  std::string buffer_;
  std::size_t at_ = 0;    // the first byte of buffer_ not yet handed out
  std::size_t scan_ = 0;  // where the search for the next LF goes on
  bool ended_ = false;
  int number_ = 0;
};

}  // namespace markat::exchange
