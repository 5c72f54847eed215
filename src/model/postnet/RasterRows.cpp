/*
 * Spreads bars into text rows of seven dots each, then packs the dots eight to a byte, so cells
 * run across byte borders.
 */
#include "model/postnet/RasterRows.h"

#include <stdexcept>

namespace markat::postnet {

std::string tallBarsRow(const BarSequence& bars) {
  std::string row;
  for (Bar bar : bars) row += bar == Bar::Tall ? BarCell : BlankCell;
  return row;
}

std::string allBarsRow(const BarSequence& bars) {
  std::string row;
  for (std::size_t i = 0; i < bars.size(); ++i) row += BarCell;
  return row;
}

void packRasterByte(RasterByteBuffer& buffer, std::string_view dots) {
  if (buffer.count >= RasterByteBuffer::Capacity) throw std::length_error("raster row too long");
  unsigned byte = 0;
  // A short last piece leaves the low bits zero: "11" packs to 0xC0. A row of 52 bars has 364
  // dots, so its 46th byte holds four.
  for (std::size_t i = 0; i < 8 && i < dots.size(); ++i)
    if (dots[i] == '1') byte |= 0x80u >> i;
  buffer.entries[static_cast<std::size_t>(buffer.count++)] = static_cast<std::uint8_t>(byte);
}

void packDotRow(RasterByteBuffer& buffer, std::string_view dots) {
  buffer.clear();
  for (std::size_t start = 0; start < dots.size(); start += 8) packRasterByte(buffer, dots.substr(start, 8));
}

}  // namespace markat::postnet
