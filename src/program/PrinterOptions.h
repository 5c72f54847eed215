#pragma once
// The printer options of a run: where each port leads and the pages rendered jobs are
// drawn on, the ports file giving the defaults and the command line overriding them:
//   --lpt1 DEST  --lpt2 DEST  --lpt3 DEST  --envelope SIZE  --paper letter|a4
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/render/PageModel.h"
#include "model/settings/PortsFile.h"

namespace markat::app {

struct PrinterOptions {
  std::array<std::string, 3> destinations;  // [n - 1] for LPTn:; empty: the capture file LPTn.PRN
  render::PageOptions pages;
};

PrinterOptions printerOptionsOf(const PortsFile& ports);

// Takes the printer options and their values out of words (the program's arguments),
// over defaults; every other word stays, in order. Throws UsageError for an option
// without a value, a value the option does not take, or an option given twice.
PrinterOptions takePrinterOptions(std::vector<std::string>& words, PrinterOptions defaults);

// The value of --envelope or --paper; throws UsageError naming the sizes there are.
render::PageSize envelopeOptionValue(std::string_view value);
render::PageSize paperOptionValue(std::string_view value);

}  // namespace markat::app
