#include "model/print/ImbBlock.h"

#include "model/imb/ImbRaster.h"
#include "model/postnet/PostnetBarcode.h"
#include "model/print/DeltaRow.h"
#include "model/print/PclCommands.h"

namespace markat::print {
namespace {

constexpr double DecipointsPerInch = 720;
constexpr double PostnetDotsPerInch = 150;
// 45 rows at 300 dpi are 108 decipoints and POSTNET's 20 rows at 150 dpi are 96, so the cursor
// goes back up 12.
constexpr double ImbBlockDecipoints = imb::FullBarRows * DecipointsPerInch / imb::RasterDotsPerInch;
constexpr double PostnetBlockDecipoints = postnet::RasterRowsPerBarcode * DecipointsPerInch / PostnetDotsPerInch;

}  // namespace

std::string imbRasterGraphic(const imb::ImbBars& bars) {
  // Delta rows: the rows change only where the tracker starts and ends, and a row like the
  // one before costs a few bytes.
  const std::vector<std::string> rows = imb::imbRasterRows(bars);
  std::string block = std::string(pcl::RasterResolution300) + std::string(pcl::StartRasterAtCursor) +
                      std::string(pcl::DeltaRowCompression);
  std::string_view seed;
  for (const std::string& row : rows) {
    if (row == seed)
      block += pcl::RepeatedRow;
    else
      block += pcl::rasterRow(deltaRow(seed, row));
    seed = row;
  }
  // Some printers keep the method past the raster's end: the job's other rasters are unencoded.
  block += pcl::UnencodedRows;
  block += pcl::EndRaster;
  return block;
}

void writeImbBlock(PrinterStream& stream, const imb::ImbBars& bars) {
  stream.setLineWidth(UnlimitedLineWidth);
  // The block goes out in one piece.
  std::string block = imbRasterGraphic(bars);
  block += pcl::moveUp(ImbBlockDecipoints - PostnetBlockDecipoints);
  stream.write(block);
  stream.writeEmptyLine();
}

}  // namespace markat::print
