/*
 * Encodes the digits once, packs the two kinds of dot row and repeats each for half the height.
 */
#include "model/postnet/PostnetBarcode.h"

#include "model/postnet/BarSequence.h"
#include "model/postnet/RasterRows.h"

namespace markat::postnet {
namespace {

std::string packed(std::string_view dots) {
  RasterByteBuffer buffer;
  packDotRow(buffer, dots);
  // The count is passed because blank cells can pack to zero bytes, which would end a C string
  // early.
  return std::string(reinterpret_cast<const char*>(buffer.entries.data()), static_cast<std::size_t>(buffer.count));
}

}  // namespace

std::vector<std::string> postnetRasterRows(std::string_view zipDigits) {
  const BarSequence bars = encodeZipDigits(zipDigits);
  std::vector<std::string> rows(RasterRowsPerBarcode / 2, packed(tallBarsRow(bars)));
  rows.insert(rows.end(), RasterRowsPerBarcode / 2, packed(allBarsRow(bars)));
  return rows;
}

}  // namespace markat::postnet
