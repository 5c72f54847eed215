#pragma once
// The plain-text listing of a list: two records side by side, ten rows to a page, in
// the printer's default font.
#include <span>

#include "model/lists/AddressRecord.h"
#include "model/print/ByteSink.h"
#include "model/print/EnvelopeEngine.h"

namespace markat::print {

// Writes the reset line, the optional PC-8 command, every row (the boundary between two
// rows) and the form-feed line. The sink is not closed.
void printListing(std::span<const db::AddressRecord> records, bool pc8SymbolSet, ByteSink& sink,
                  const StepBoundary& boundary = [] {});

}  // namespace markat::print
