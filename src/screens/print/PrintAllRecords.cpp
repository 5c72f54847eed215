#include "screens/print/PrintAllRecords.h"

#include <memory>
#include <string>
#include <vector>

#include "frame/Colours.h"
#include "frame/ScreenPieces.h"
#include "model/lists/AddressRecord.h"
#include "model/print/PrinterStream.h"

namespace markat::print {
namespace {

namespace Colour = app::Colour;

constexpr const char* kIntro[] = {
    "This module will print all records in",
    "the currently selected database to the",
    "printer on standard 8½ X 11 inch paper,",
    "20 records per page. Be sure your printer",
    "is turned on and loaded with paper before",
    "continuing. Press P to print, any other",
    "key to exit to Main Menu without printing.",
};

const std::string kLeftIndent(4, ' ');
const std::string kGutter(10, ' ');

void drawIntro(app::RunState& state) {
  platform::Screen& s = state.screen;
  s.setColour(Colour::Normal);
  s.clearRows(6, 25);
  app::StatusLine(state);
  app::put(s, 10, 32, Colour::Title, "PRINT ALL RECORDS");
  int row = 12;
  for (const char* line : kIntro) app::put(s, row++, 20, Colour::Bright, line);
}

// Five lines of the left record beside the right one (none for an odd last record),
// then an empty line.
void writeRow(PrinterStream& stream, const db::AddressRecord& left, const db::AddressRecord* right) {
  for (int k = 1; k <= db::LinesPerRecord; ++k) {
    std::string line = kLeftIndent + left.line(k);
    if (right) line += kGutter + right->line(k);
    stream.writeLine(line);
  }
  stream.writeEmptyLine();
}

}  // namespace

void printAllRecords(app::RunState& state) {
  std::unique_ptr<PrinterStream> stream = openPrinterStream(state);
  drawIntro(state);

  platform::Key key = state.keyboard.nextKey();
  if (key.ch != 'P' && key.ch != 'p') {
    state.screen.setColour(Colour::Normal);
    stream->close();  // nothing sent, so no job reaches the printer
    return;
  }
  app::put(state.screen, 22, 20, Colour::Wait, "PRINTING . . . . . PLEASE WAIT A MOMENT");

  // The reset line leaves the first line of every page empty: the printer's own page
  // length then breaks the pages after ten rows.
  stream->writeLine("\x1b" "E");
  if (state.settings.pc8SymbolSet) stream->write("\x1b(12U");

  const long long count = state.database.recordCount();
  std::vector<db::AddressRecord> records(static_cast<std::size_t>(count) + 1);  // slot 0 stays empty
  for (long long n = 1; n <= count; ++n) records[n] = state.database.readRecord(n);

  for (long long n = 1; n <= count; n += 2) {
    writeRow(*stream, records[n], n + 1 <= count ? &records[n + 1] : nullptr);
    state.keyboard.checkpoint();  // a hot key may abandon the listing between rows
  }
  stream->writeLine("\f");
  stream->close();
}

}  // namespace markat::print
