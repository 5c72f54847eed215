/*
 * Draws the bars as one-bit rows, leftmost dot in the highest bit. Only the first row of each of
 * the three bands is computed; the others copy the row before them, which works because row 0 is
 * always drawn.
 */
#include "model/imb/ImbRaster.h"

namespace markat::imb {
namespace {

bool inked(ImbBar bar, int row) {
  const bool above = row < TrackerTopRow, below = row >= TrackerEndRow;
  switch (bar) {
    case ImbBar::Full: return true;
    case ImbBar::Ascender: return !below;
    case ImbBar::Descender: return !above;
    case ImbBar::Tracker: return !above && !below;
  }
  return false;
}

}  // namespace

std::vector<std::string> imbRasterRows(const ImbBars& bars) {
  std::vector<std::string> rows;
  rows.reserve(FullBarRows);
  for (int row = 0; row < FullBarRows; ++row) {
    // Above, beside and below the tracker every row of the band is the same.
    if (row != 0 && row != TrackerTopRow && row != TrackerEndRow) {
      rows.push_back(rows.back());
      continue;
    }
    std::string bytes((RowDots + 7) / 8, '\0');
    for (int k = 0; k < BarsPerCode; ++k) {
      if (!inked(bars[static_cast<std::size_t>(k)], row)) continue;
      // Bar 1 covers dots 13 to 18: 0x07 in byte 1 and 0xE0 in byte 2.
      for (int dot = barLeftDot(k); dot < barLeftDot(k) + BarWidthDots; ++dot)
        bytes[static_cast<std::size_t>(dot / 8)] |= static_cast<char>(0x80 >> (dot % 8));
    }
    rows.push_back(std::move(bytes));
  }
  return rows;
}

}  // namespace markat::imb
