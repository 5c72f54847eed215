/*
 * Shows the address table six records to a page and prints an envelope by record number. The page
 * position lives in state.browsePage, so it outlasts a single display; showPreviousPage and
 * showNextPage move it and then hand over to BrowseScreen, which draws three pairs of records and
 * waits for a hot key. printRecordByNumber is a separate path: it reads a number, makes that
 * record the current one and prints it.
 */
#include "screens/db/BrowseScreen.h"

#include <optional>
#include <string>

#include "frame/Help.h"
#include "frame/Colours.h"
#include "frame/ScreenPieces.h"
#include "platform/Cp437.h"
#include "screens/print/PrintFromRecord.h"

namespace markat::db {
namespace {

using namespace app;

constexpr int PageStep = 6;
// One label row, five address lines and a rule. Three pairs start on rows 1, 8 and 15 and end on
// row 21, just above the command bars on row 22.
constexpr int RowsPerPair = 7;

// A slot of the table; numbers outside it show as the empty record.
AddressRecord slot(const RunState& state, long long n) {
  // The bounds are checked before the table is indexed. drawPair relies on this when first equals
  // MaxRecords and its right-hand neighbour lies outside the table.
  return n >= 1 && n <= MaxRecords ? state.database.table()[n] : AddressRecord{};
}

void drawPair(RunState& state, long long first, int top) {
  platform::Screen& screen = state.screen;
  for (int column : {1, 40}) {
    const long long n = column == 1 ? first : first + 1;
    put(screen, top, column, Colour::Label, "Record " + std::to_string(n) + " ");
    for (int k = 1; k <= LinesPerRecord; ++k) screen.writeAt(top + k, column, Colour::Bright, slot(state, n).line(k));
  }
  screen.writeAt(top + 6, 1, Colour::Bright, std::string(platform::ScreenCols, '-'));
}

struct BarPiece {
  const char* text;
  platform::ColourPair colour;
};

constexpr BarPiece kCommandBar[] = {
    {" PgDn=Next", Colour::BannerText},
    {" │ ", Colour::Separator},
    {"PgUp=Last", Colour::BannerText},
    {" │ ", Colour::Separator},
    {"ESC = Go to Main Menu", Colour::BannerText},
    {" │ ", Colour::Separator},
    {"F4 = Select A Record To Print  ", Colour::BannerText},
};

void drawCommandBars(RunState& state) {
  platform::Screen& screen = state.screen;
  screen.setColour(Colour::BannerText);
  screen.clearRows(22, 22);
  put(screen, 22, 23, Colour::BannerText, "Database in use:  ");
  screen.setColour(Colour::BannerYellow);
  screen.write(upperAscii(state.settings.databaseName));

  screen.locate(23, 1);
  for (const BarPiece& piece : kCommandBar) {
    screen.setColour(piece.colour);
    screen.write(platform::toCp437(piece.text));
  }
  std::string doubleLine;
  // Counted in columns, not bytes: the line character is not a single char, so the string cannot
  // be built with a count and a char.
  for (int c = 0; c < platform::ScreenCols; ++c) doubleLine += "═";
  put(screen, 24, 1, Colour::Separator, doubleLine);
}

// Reads the number typed after the F4 prompt: a whole number from 0 to the highest,
// blanks around it allowed; anything else is no record number.
std::optional<long long> parseRecordNumber(const std::string& text, long long highest) {
  const std::size_t begin = text.find_first_not_of(' ');
  // Nothing but blanks counts as 0, which the caller takes as "print nothing"; a typed 0 gives the
  // same result.
  if (begin == std::string::npos) return 0;
  const std::size_t end = text.find_last_not_of(' ') + 1;
  std::size_t i = begin;
  if (text[i] == '+') ++i;
  // A plus sign with no digit after it is not a number.
  if (i == end) return std::nullopt;
  long long value = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Tested after each digit, so value stays small however long the text is. With 120 records,
    // "125" goes 1, 12, 125 and is refused at the last digit; "007" gives 7.
    if (value > highest) return std::nullopt;
  }
  return value;
}

}  // namespace

const HelpPage kHelpPage{"DISPLAY ALL RECORDS",
                         "The records of the current list, six at a time; deleted ones show blank under their number.",
                         {{"PgDn PgUp", "the next or the previous six records"}}};

void BrowseScreen(RunState& state) {
  const HelpTopic help(state.keyboard, kHelpPage);
  platform::Screen& screen = state.screen;
  screen.setColour(Colour::Normal);
  screen.clearAll();
  for (int pair = 0; pair < 3; ++pair) {
    const long long first = state.browsePage.firstShown + 2 * pair;
    // Possible on the last page, where a later pair can start past the end of the table.
    if (first > MaxRecords) continue;  // its rows stay blank
    drawPair(state, first, 1 + RowsPerPair * pair);
  }
  drawCommandBars(state);
  StatusLine(state);
  screen.setColour(Colour::Normal);
  state.keyboard.waitForHotKey();
}

// Both ends of the page move together, so the page 7 to 12 becomes 1 to 6. On the first page
// nothing moves and the same page is drawn again.
void showPreviousPage(RunState& state) {
  BrowsePage& page = state.browsePage;
  if (page.firstShown > 1) {
    page.firstShown -= PageStep;
    page.lastShown -= PageStep;
  }
  BrowseScreen(state);
}

void showNextPage(RunState& state) {
  BrowsePage& page = state.browsePage;
  // Moves on only if a record exists beyond the page: with 6 as lastShown, a count of 6 stays and
  // a count of 7 goes on to 7 to 12.
  if (state.database.recordCount() > page.lastShown) {
    page.firstShown += PageStep;
    page.lastShown += PageStep;
  }
  BrowseScreen(state);
}

const HelpPage kNumberHelpPage{"PRINT A RECORD BY NUMBER",
                               "Print the envelope of a record of the current list by its number.",
                               withLineEditing({{"digits Enter", "print that record"},
                                                {"Enter alone", "print nothing: back to the main menu"}})};

// Only a record of the list can be printed by its number: a number past the end would
// print an envelope with no address on it.
void printRecordByNumber(RunState& state) {
  const HelpTopic help(state.keyboard, kNumberHelpPage);
  platform::Screen& screen = state.screen;
  const long long highest = state.database.recordCount();
  // Handled apart, since with no records there is no number the prompt below could accept.
  if (highest == 0) {
    screen.setColour(Colour::Normal);
    screen.clearRows(23, 23);
    put(screen, 23, 20, Colour::Bright, "The list holds no records.");
    screen.setColour(Colour::Normal);
    screen.showCursor(false);
    state.keyboard.nextKey();
    return;
  }
  for (;;) {
    screen.setColour(Colour::Normal);
    // Clears the refused text from the prompt row on each pass, while the hint on row 24 stays in
    // view.
    screen.clearRows(23, 23);
    put(screen, 23, 20, Colour::Bright, "Enter Record Number To Print: ");
    screen.setColour(Colour::Normal);
    const std::optional<long long> number = parseRecordNumber(state.keyboard.readLine(), highest);
    if (!number) {
      // Only a record number may choose what is printed: ask again.
      screen.bell();
      screen.clearRows(24, 24);
      put(screen, 24, 10, Colour::Bright,
          "Please type a record number from 1 to " + std::to_string(highest) + ", or ENTER alone.");
      continue;
    }
    if (*number == 0) return;
    // Must come before printing, which takes its address from state.currentRecord.
    makeCurrentRecord(state, *number);
    print::printEnvelopeFromRecord(state, state.currentRecord);
    return;
  }
}

}  // namespace markat::db
