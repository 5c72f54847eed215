#include "model/print/DeltaRow.h"

#include <algorithm>

namespace markat::print {
namespace {

constexpr std::size_t MostBytesPerCommand = 8;
constexpr std::size_t OffsetInCommand = 31;  // the low five bits; 31 continues in the bytes after
constexpr std::size_t OffsetByteContinues = 255;

char byteAt(std::string_view bytes, std::size_t i) { return i < bytes.size() ? bytes[i] : '\0'; }

}  // namespace

std::string deltaRow(std::string_view seed, std::string_view row) {
  std::string data;
  const std::size_t end = std::max(seed.size(), row.size());
  std::size_t current = 0;  // the byte after the last one replaced
  for (std::size_t i = 0; i < end;) {
    if (byteAt(seed, i) == byteAt(row, i)) {
      ++i;
      continue;
    }
    std::size_t last = i + 1;
    while (last < end && last - i < MostBytesPerCommand && byteAt(seed, last) != byteAt(row, last)) ++last;
    // A command byte: the count of bytes less one in the top three bits, the offset from
    // the current byte in the low five.
    std::size_t offset = i - current;
    data += static_cast<char>(((last - i - 1) << 5) | std::min(offset, OffsetInCommand));
    if (offset >= OffsetInCommand) {
      for (offset -= OffsetInCommand; offset >= OffsetByteContinues; offset -= OffsetByteContinues)
        data += static_cast<char>(OffsetByteContinues);
      data += static_cast<char>(offset);
    }
    for (std::size_t k = i; k < last; ++k) data += byteAt(row, k);
    current = i = last;
  }
  return data;
}

}  // namespace markat::print
