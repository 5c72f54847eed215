#include "model/print/ImbBlock.h"

#include "model/imb/ImbRaster.h"
#include "model/postnet/PostnetBarcode.h"
#include "model/print/PclCommands.h"

namespace markat::print {
namespace {

constexpr double DecipointsPerInch = 720;
constexpr double PostnetDotsPerInch = 150;
constexpr double ImbBlockDecipoints = imb::FullBarRows * DecipointsPerInch / imb::RasterDotsPerInch;
constexpr double PostnetBlockDecipoints = postnet::RasterRowsPerBarcode * DecipointsPerInch / PostnetDotsPerInch;

}  // namespace

void writeImbBlock(PrinterStream& stream, const imb::ImbBars& bars) {
  stream.setLineWidth(UnlimitedLineWidth);
  stream.write(pcl::RasterResolution300);
  stream.write(pcl::StartRasterAtCursor);
  for (const std::string& row : imb::imbRasterRows(bars)) stream.write(pcl::rasterRow(row));
  stream.write(pcl::EndRaster);
  stream.write(pcl::moveUp(ImbBlockDecipoints - PostnetBlockDecipoints));
  stream.writeEmptyLine();
}

}  // namespace markat::print
