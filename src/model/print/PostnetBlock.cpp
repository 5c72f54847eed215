/*
 * Lifts the line width before the first raster byte, so that the stream puts no CR LF inside row
 * data, then sends the rows between raster start and end.
 */
#include "model/print/PostnetBlock.h"

#include "model/postnet/PostnetBarcode.h"
#include "model/print/PclCommands.h"

namespace markat::print {

void writePostnetBlock(PrinterStream& stream, std::string_view zipDigits) {
  stream.setLineWidth(UnlimitedLineWidth);
  stream.write(pcl::RasterResolution150);
  stream.write(pcl::StartRasterAtCursor);
  for (const std::string& row : postnet::postnetRasterRows(zipDigits)) stream.write(pcl::rasterRow(row));
  stream.write(pcl::EndRaster);
  stream.writeEmptyLine();
}

}  // namespace markat::print
