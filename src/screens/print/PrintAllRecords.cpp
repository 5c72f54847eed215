/*
 * Explains the listing, waits for one key and, on P, prints every record of the current list. All
 * records are read into memory before the print job is made, so the database is not read while the
 * printer is being fed. The job is then filled by printListing and closed by finishPrintJob.
 */
#include "screens/print/PrintAllRecords.h"

#include <memory>
#include <string>
#include <vector>

#include "frame/Help.h"
#include "frame/Colours.h"
#include "frame/ScreenPieces.h"
#include "model/lists/AddressRecord.h"
#include "model/print/Listing.h"
#include "screens/print/PrintJob.h"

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

void drawIntro(app::RunState& state) {
  platform::Screen& s = state.screen;
  s.setColour(Colour::Normal);
  s.clearRows(6, 25);
  app::StatusLine(state);
  app::put(s, 10, 32, Colour::Title, "PRINT ALL RECORDS");
  int row = 12;
  for (const char* line : kIntro) app::put(s, row++, 20, Colour::Bright, line);
}

}  // namespace

// A const at namespace scope is private to its source file in C++, so other screens can use the
// same name for their own pages.
const app::HelpPage kHelpPage{"PRINT ALL RECORDS",
                          "Print every record of the current list on plain paper, twenty records to a page.",
                          {{"P", "print the listing"}, {"other key", "back to the main menu"}}};

void printAllRecords(app::RunState& state) {
  const app::HelpTopic help(state.keyboard, kHelpPage);
  drawIntro(state);

  platform::Key key = state.keyboard.nextKey();
  // Either case of P prints; a key that carries some other character, or none, leaves without
  // printing.
  if (key.ch != 'P' && key.ch != 'p') {
    state.screen.setColour(Colour::Normal);
    return;
  }
  app::put(state.screen, 22, 20, Colour::Wait, "PRINTING . . . . . PLEASE WAIT A MOMENT");

  const long long count = state.database.recordCount();
  std::vector<db::AddressRecord> records;
  records.reserve(static_cast<std::size_t>(count));
  // Record numbers run from 1 to count inclusive; an empty list gives an empty vector.
  for (long long n = 1; n <= count; ++n) records.push_back(state.database.readRecord(n));
  // The printer is taken with the listing's first byte; a hot key may abandon it between rows.
  std::unique_ptr<PortSink> job = openPrintJob(state);
  printListing(records, state.settings.pc8SymbolSet, *job, hotKeyBoundary(state));
  finishPrintJob(state, *job);
}

}  // namespace markat::print
