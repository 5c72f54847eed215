#pragma once
// The POSTNET bar code as a PCL raster block at the printer's cursor.
#include <string_view>

#include "model/print/PrinterStream.h"

namespace markat::print {

// Sends the twenty raster rows of the 5 or 9 ZIP digits. Leaves the stream at
// unlimited line width (a block runs to about a kilobyte without a line end, and its
// bytes are data), out of raster mode, after one line end.
void writePostnetBlock(PrinterStream& stream, std::string_view zipDigits);

}  // namespace markat::print
