#pragma once
// The POSTNET bar code drawn as PCL raster graphics at the printer's cursor.
#include <string>

#include "model/print/PrinterStream.h"

namespace markat::postnet {

// Encodes the 5 or 9 ZIP digits (appending their check digit) and sends twenty raster
// rows: ten of the tall bars, ten of all bars, so every bar stands on one baseline.
// Leaves the stream at unlimited line width, out of raster mode, after one line end.
void printPostnetBarcode(print::PrinterStream& stream, std::string& zipDigits);

}  // namespace markat::postnet
