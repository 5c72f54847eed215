#include "model/postnet/PostnetBarcode.h"

#include "model/postnet/BarSequence.h"
#include "model/postnet/RasterRows.h"
#include "model/print/PclNumber.h"

namespace markat::postnet {
namespace {

constexpr int RowsPerHalf = 10;

void writeRasterRows(print::PrinterStream& stream, const RasterByteBuffer& buffer) {
  const std::string transfer = "\x1b*b" + print::formatPclNumber(buffer.count) + "W";
  const std::string data(reinterpret_cast<const char*>(buffer.entries.data()), static_cast<std::size_t>(buffer.count));
  for (int row = 0; row < RowsPerHalf; ++row) {
    stream.write(transfer);
    stream.write(data);
  }
}

}  // namespace

void printPostnetBarcode(print::PrinterStream& stream, std::string& zipDigits) {
  BarSequence bars = encodeZipDigits(zipDigits);
  RasterByteBuffer buffer;
  packDotRow(buffer, tallBarsRow(bars));
  // A raster block runs to about a kilobyte without a line end; its bytes are data.
  stream.setLineWidth(print::UnlimitedLineWidth);
  stream.write("\x1b*t150R");
  stream.write("\x1b*r1A");
  writeRasterRows(stream, buffer);
  packDotRow(buffer, allBarsRow(bars));
  writeRasterRows(stream, buffer);
  stream.write("\x1b*rB");
  stream.writeEmptyLine();
}

}  // namespace markat::postnet
