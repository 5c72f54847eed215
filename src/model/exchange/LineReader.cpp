/*
 * Cuts the bytes of a ByteSource into lines. next() searches the buffer for an LF and calls fill()
 * for another block until it finds one or the source ends; at_ and scan_ carry the position from
 * call to call.
 */
#include "model/exchange/LineReader.h"

#include <algorithm>
#include <cstring>

namespace markat::exchange {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

std::size_t StringSource::read(char* buffer, std::size_t size) {
  const std::size_t n = std::min(size, bytes_.size() - at_);
  std::memcpy(buffer, bytes_.data() + at_, n);
  at_ += n;
  return n;
}

LineReader::LineReader(ByteSource& source) : source_(source) { buffer_.reserve(kBlock); }

// Drops the lines handed out and appends a block; false at the end of the file.
bool LineReader::fill() {
  if (ended_) return false;
  // Moves the unread rest to the front, which invalidates the view next() gave before. With
  // "ab\ncd" and "ab" handed out, at_ 3 and scan_ 5 become 0 and 2.
  buffer_.erase(0, at_);
  scan_ -= at_;
  at_ = 0;
  const std::size_t old = buffer_.size();
  buffer_.resize(old + kBlock);
  const std::size_t n = source_.read(buffer_.data() + old, kBlock);
  buffer_.resize(old + n);
  ended_ = n == 0;
  return !ended_;
}

bool LineReader::next(std::string_view& line) {
  std::size_t lf = buffer_.find('\n', scan_);
  while (lf == std::string::npos) {
    scan_ = buffer_.size();
    if (!fill()) break;
    lf = buffer_.find('\n', scan_);
  }
  // A last line without LF is still given, but an LF at the very end adds no empty line.
  if (lf == std::string::npos && at_ >= buffer_.size()) return false;
  const std::size_t end = lf == std::string::npos ? buffer_.size() : lf;
  line = std::string_view(buffer_).substr(at_, end - at_);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  at_ = scan_ = lf == std::string::npos ? end : lf + 1;
  ++number_;
  return true;
}

}  // namespace markat::exchange
