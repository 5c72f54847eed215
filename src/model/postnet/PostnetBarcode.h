#pragma once
// The POSTNET bar code as PCL raster rows at 150 dots per inch.
#include <string>
#include <string_view>
#include <vector>

namespace markat::postnet {

constexpr int RasterRowsPerBarcode = 20;

// The twenty packed rows of the 5 or 9 ZIP digits (their check digit added): ten of the
// tall bars, then ten of all bars, so every bar stands on one baseline. Each row is 28
// bytes for a 5-digit ZIP, 46 for a 9-digit one.
std::vector<std::string> postnetRasterRows(std::string_view zipDigits);

}  // namespace markat::postnet
