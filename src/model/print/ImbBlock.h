#pragma once
// The Intelligent Mail barcode as a PCL raster block at the printer's cursor.
#include <string>

#include "model/imb/ImbEncoder.h"
#include "model/print/PrinterStream.h"

namespace markat::print {

// The bars as a raster graphic at the cursor: resolution, start, the 45 rows, end.
std::string imbRasterGraphic(const imb::ImbBars& bars);

// Sends the 45 raster rows of the bars at 300 dpi, then moves the cursor back up by what
// they advance it beyond POSTNET's twenty rows at 150 dpi, so that the line end after the
// block leaves the address lines where they print under a POSTNET code. Leaves the
// stream at unlimited line width, out of raster mode, after one line end.
void writeImbBlock(PrinterStream& stream, const imb::ImbBars& bars);

}  // namespace markat::print
