#pragma once
// The Intelligent Mail barcode as PCL raster rows at 300 dots per inch.
#include <string>
#include <vector>

#include "model/imb/ImbEncoder.h"

namespace markat::imb {

constexpr int RasterDotsPerInch = 300;
constexpr int BarWidthDots = 6;          // 0.020 in
// Bars stand 13 and 14 dots apart in turn: 22.2 bars an inch, the code 2.90 in long.
constexpr int BarPitchTwoDots = 27;
constexpr int FullBarRows = 45;          // 0.150 in
constexpr int TrackerTopRow = 15;        // the tracker is the middle 15 rows (0.050 in)
constexpr int TrackerEndRow = 30;        // ascenders end and descenders start 0.100 in from their ends

// The first dot of bar k (0 to 64).
constexpr int barLeftDot(int k) { return k * BarPitchTwoDots / 2; }
constexpr int RowDots = barLeftDot(BarsPerCode - 1) + BarWidthDots;

// The 45 packed rows from the top, each of RowDots dots (109 bytes): full bars and
// ascenders start in the top row, full bars and descenders reach the bottom one.
std::vector<std::string> imbRasterRows(const ImbBars& bars);

}  // namespace markat::imb
