#pragma once
// The two dot rows of a POSTNET bar code at 150 dots per inch, and their packing into
// raster bytes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/postnet/BarSequence.h"

namespace markat::postnet {

// One bar position: a bar two dots wide, then five blank dots.
inline constexpr std::string_view BarCell = "1100000";
inline constexpr std::string_view BlankCell = "0000000";

// A bar cell for every tall bar, a blank cell for every short one.
std::string tallBarsRow(const BarSequence& bars);
// A bar cell for every bar.
std::string allBarsRow(const BarSequence& bars);

struct RasterByteBuffer {
  static constexpr int Capacity = 53;  // the longest row needs 46
  std::array<std::uint8_t, Capacity> entries{};
  int count = 0;

  void clear() { *this = RasterByteBuffer{}; }
};

// Appends the byte of up to 8 dots, the first dot in the most significant bit; missing
// dots are blank.
void packRasterByte(RasterByteBuffer& buffer, std::string_view dots);

// Clears the buffer and packs a whole dot row into it, 8 dots to a byte.
void packDotRow(RasterByteBuffer& buffer, std::string_view dots);

}  // namespace markat::postnet
