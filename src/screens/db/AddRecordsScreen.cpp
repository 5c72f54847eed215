/*
 * Takes new addresses from the keyboard and appends them to the open list. Each round of
 * AddRecordsScreen works out the next record number, refuses early if nothing can be added, has
 * the lines typed into state.currentRecord, and lets the user confirm, correct or retype them. The
 * record is written only after prepareForStoring agrees, and the closing menu comes after the
 * write, so its choices no longer affect what is stored. All steps share state.currentRecord,
 * which is also what gets printed.
 */
#include "screens/db/AddRecordsScreen.h"

#include <string>

#include "frame/Help.h"
#include "frame/Colours.h"
#include "frame/MenuKey.h"
#include "frame/ScreenPieces.h"
#include "frame/ShadedField.h"
#include "screens/db/Refusal.h"
#include "screens/print/PrintFromRecord.h"

namespace markat::db {
namespace {

using namespace app;

int fieldRow(int k) { return 8 + 2 * k; }
// Eight characters for a one-digit k, so a label at column 23 puts its field at column 31, the
// column typeLines reads from.
std::string lineLabel(int k) { return "Line " + std::to_string(k) + ": "; }

void drawTitle(RunState& state) { put(state.screen, 8, 33, Colour::Title, "ENTER NEW RECORDS"); }

// A typed line as it stays on the screen: white label, the stored line, nothing after it.
void drawStoredLine(RunState& state, int k) {
  platform::Screen& screen = state.screen;
  put(screen, fieldRow(k), 23, Colour::Normal, lineLabel(k));
  screen.setColour(Colour::Bright);
  screen.write(state.currentRecord.line(k));
  // Columns count from 1, hence the + 1: the blanks run from the cursor through the last column
  // and remove what is left of the shading.
  screen.write(std::string(platform::ScreenCols - screen.cursorCol() + 1, ' '));
}

void drawEntryScreen(RunState& state, long long n) {
  platform::Screen& screen = state.screen;
  drawScreenFrame(state);
  drawTitle(state);
  put(screen, 21, 25, Colour::Title, "Press ENTER after typing each line.");
  screen.setColour(Colour::Bright);
  screen.showCursor(true);
  for (int k = 1; k <= LinesPerRecord; ++k)
    screen.writeAt(fieldRow(k), 23, lineLabel(k) + std::string(LineWidth, LightShade));
  screen.writeAt(23, 25, "This database contains " + std::to_string(n) + " records.");
  // n is the number the new record will get, so this warns on the last free place; that record can
  // still be stored, while one more is stopped by refusedAtOpening.
  if (n >= MaxRecords) {
    screen.bell();
    screen.writeAt(24, 28, "DO NOT ADD ADDITIONAL RECORDS TO THIS DATABASE.");
  }
}

void typeLines(RunState& state) {
  for (int k = 1; k <= LinesPerRecord; ++k) {
    state.screen.writeAt(fieldRow(k), 23, Colour::Bright, lineLabel(k) + std::string(LineWidth, LightShade));
    // The line goes into the record before it is drawn, because drawStoredLine shows the record's
    // text and not the typed one.
    setTypedLine(state.currentRecord, k, readShadedField(state, fieldRow(k), 31, LineWidth));
    drawStoredLine(state, k);
  }
}

// Y stores, N corrects (and then stores); any other key means typing the record again.
enum class Confirmation { Correct, Corrections, Again };

Confirmation askConfirmation(RunState& state) {
  platform::Screen& screen = state.screen;
  screen.setColour(Colour::Normal);
  screen.clearRows(21, 21);
  screen.showCursor(false);
  putMenuItem(screen, 21, 29, Colour::Title, Colour::Bright, {"Is all data correct? [", "Y", "/", "N", "]"});
  // Any key but Y and N leads to retyping, so a stray key cannot store a record.
  switch (MenuKey(state.keyboard)) {
    case 'Y': return Confirmation::Correct;
    case 'N': return Confirmation::Corrections;
    default: return Confirmation::Again;
  }
}

// Works on state.currentRecord directly, one line per pass, until X. A key that is neither 1 to 5
// nor X changes nothing and just has the screen drawn again.
void correctLines(RunState& state) {
  platform::Screen& screen = state.screen;
  screen.setColour(Colour::Normal);
  screen.clearRows(21, 21);
  for (;;) {
    screen.setColour(Colour::Normal);
    screen.clearRows(20, 20);
    screen.showCursor(false);
    putMenuItem(screen, 23, 20, Colour::Title, Colour::Bright,
                {" Edit which line number? (", "1,2,3,4,5", ", E", "X", "it)"});
    const std::uint8_t key = MenuKey(state.keyboard);
    if (key >= '1' && key <= '5') {
      const int k = key - '0';
      screen.showCursor(true);
      // The label is twelve characters long, so the shaded field starts at 23 + 12 = 35, where
      // readShadedField is told to read.
      screen.writeAt(20, 23, Colour::Bright, "New Line " + std::to_string(k) + ": " + std::string(LineWidth, DarkShade));
      setTypedLine(state.currentRecord, k, readShadedField(state, 20, 35, LineWidth));
    }
    screen.setColour(Colour::Normal);
    // Wipes the prompt, the entry field and any message along with the lines, so the status line,
    // the title and the lines must be drawn after it.
    screen.clearRows(6, 25);
    StatusLine(state);
    drawTitle(state);
    for (int k = 1; k <= LinesPerRecord; ++k) drawStoredLine(state, k);
    // Tested after the redraw, so that leaving with X also shows the record in its corrected
    // state.
    if (key == 'X') return;
  }
}

// Shows why no record can be added to this list, before anything is typed, and waits
// for a key; true when it did.
bool refusedAtOpening(RunState& state, long long n) {
  if (!state.database.isReadOnly() && n <= MaxRecords) return false;
  drawScreenFrame(state);
  drawTitle(state);
  if (state.database.isReadOnly())
    refuseOnRow22(state, 0, Colour::Bright, "THIS DATABASE IS READ-ONLY IN THIS RUN: NO RECORD CAN BE ADDED.", true);
  else
    refuseOnRow22(state, 12, Colour::Bright, "THIS DATABASE IS FULL: THE RECORD HAS NOT BEEN SAVED.", true);
  return true;
}

// The record once the user has fixed what cannot be stored; false when there is
// nothing to store.
bool readyToStore(RunState& state) {
  // An empty name line sends the user back to correctLines, and the result is checked again, since
  // a correction may leave that line empty or empty the whole record.
  for (;;) {
    switch (prepareForStoring(state.currentRecord)) {
      case StoreCheck::Store: return true;
      case StoreCheck::NothingToStore: return false;
      case StoreCheck::EmptyNameLine:
        refuseOnRow22(state, 0, Colour::Bright, EmptyNameLineMessage, false);
        correctLines(state);
    }
  }
}

enum class Closing { MoreNames, Print, MainMenu };

Closing closingMenu(RunState& state) {
  platform::Screen& screen = state.screen;
  drawTitle(state);
  screen.showCursor(false);
  putMenuItem(screen, 20, 27, Colour::Title, Colour::Bright, {" Enter more names..........", "E"});
  putMenuItem(screen, 21, 27, Colour::Title, Colour::Bright, {" Print this envelope.......", "P"});
  putMenuItem(screen, 22, 27, Colour::Title, Colour::Bright, {" Return to Main Menu.......", "X"});
  screen.setColour(Colour::Normal);
  switch (MenuKey(state.keyboard)) {
    case 'E': return Closing::MoreNames;
    case 'P': return Closing::Print;
    default: return Closing::MainMenu;
  }
}

}  // namespace

const HelpPage kHelpPage{
    "ENTER NEW RECORDS",
    "Type a new address, five lines of up to 30 characters each, and store it in the current list.",
    withLineEditing({{"Enter", "ends a line; Enter alone leaves it empty"},
                     {"Y", "at \"Is all data correct?\": store the record"},
                     {"N", "correct lines first: 1-5 chooses one, X ends the corrections"},
                     {"other key", "type the record again"},
                     {"E P X", "then: enter more names, print this envelope, main menu"}})};

void AddRecordsScreen(RunState& state) {
  const HelpTopic help(state.keyboard, kHelpPage);
  for (;;) {
    // Worked out anew each round: after a record is stored and E is pressed, the next one must get
    // the number that follows, not overwrite the last.
    const long long n = state.database.recordCount() + 1;
    if (refusedAtOpening(state, n)) return;
    Confirmation answer;
    // Again draws the entry screen afresh and has all lines typed over; nothing has been written
    // to the list yet.
    do {
      drawEntryScreen(state, n);
      typeLines(state);
      answer = askConfirmation(state);
    } while (answer == Confirmation::Again);
    if (answer == Confirmation::Corrections) correctLines(state);
    if (!readyToStore(state)) return;  // five empty lines: nothing was typed
    state.database.writeRecord(n, state.currentRecord);

    switch (closingMenu(state)) {
      // This continue belongs to the outer for loop, not to the switch, and starts the next
      // record.
      case Closing::MoreNames: continue;
      case Closing::Print: print::printEnvelopeFromRecord(state, state.currentRecord); return;
      case Closing::MainMenu: return;
    }
  }
}

}  // namespace markat::db
