#include "model/print/Listing.h"

#include <string>

#include "model/print/PclCommands.h"
#include "model/print/PrinterStream.h"
#include "model/text/PrintableText.h"

namespace markat::print {
namespace {

const std::string kLeftIndent(4, ' ');
const std::string kGutter(10, ' ');

// Five lines of the left record beside the right one (none for an odd last record),
// then an empty line.
void writeRow(PrinterStream& stream, const db::AddressRecord& left, const db::AddressRecord* right) {
  for (int k = 1; k <= db::LinesPerRecord; ++k) {
    std::string line = kLeftIndent + app::printerSafeText(left.line(k));
    if (right) line += kGutter + app::printerSafeText(right->line(k));
    stream.writeLine(line);
  }
  stream.writeEmptyLine();
}

}  // namespace

void printListing(std::span<const db::AddressRecord> records, bool pc8SymbolSet, ByteSink& sink,
                  const StepBoundary& boundary) {
  PrinterStream stream(sink);
  // The reset line leaves the first line of every page empty: the printer's own page
  // length then breaks the pages after ten rows.
  stream.writeLine(pcl::Reset);
  if (pc8SymbolSet) stream.write(pcl::Pc8SymbolSet);
  for (std::size_t n = 0; n < records.size(); n += 2) {
    writeRow(stream, records[n], n + 1 < records.size() ? &records[n + 1] : nullptr);
    boundary();
  }
  stream.writeLine(pcl::FormFeed);
}

}  // namespace markat::print
