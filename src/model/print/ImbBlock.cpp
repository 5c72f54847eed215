/*
 * Joins the raster rows into one block of commands and corrects the cursor for the height by which
 * it differs from a POSTNET block.
 */
#include "model/print/ImbBlock.h"

#include "model/imb/ImbRaster.h"
#include "model/postnet/PostnetBarcode.h"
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

void writeImbBlock(PrinterStream& stream, const imb::ImbBars& bars) {
  stream.setLineWidth(UnlimitedLineWidth);
  // The block goes out in one piece, and a row like the one before reuses its command.
  const std::vector<std::string> rows = imb::imbRasterRows(bars);
  std::string block = std::string(pcl::RasterResolution300) + std::string(pcl::StartRasterAtCursor);
  std::string command;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // Bars share long runs of equal rows, so the command is built only when the row changes.
    if (k == 0 || rows[k] != rows[k - 1]) command = pcl::rasterRow(rows[k]);
    block += command;
  }
  block += pcl::EndRaster;
  block += pcl::moveUp(ImbBlockDecipoints - PostnetBlockDecipoints);
  stream.write(block);
  stream.writeEmptyLine();
}

}  // namespace markat::print
