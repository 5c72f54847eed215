#include "screens/db/EditRecordScreen.h"

#include <string>

#include "frame/AbandonedScreen.h"
#include "frame/Help.h"
#include "frame/Colours.h"
#include "frame/MenuKey.h"
#include "frame/ScreenPieces.h"
#include "frame/ShadedField.h"
#include "model/text/Blanks.h"
#include "screens/db/Refusal.h"
#include "screens/print/PrintFromRecord.h"

namespace markat::db {
namespace {

using namespace app;

void drawRecordLines(RunState& state) {
  for (int k = 1; k <= LinesPerRecord; ++k) {
    put(state.screen, 11 + k, 23, Colour::Normal, "Line " + std::to_string(k) + ":  ");
    state.screen.setColour(Colour::Bright);
    state.screen.write(state.currentRecord.line(k));
  }
}

// Up in the empty field brings back the line as it stands, to be changed rather than
// typed again.
void replaceLine(RunState& state, int k) {
  state.screen.writeAt(22, 24, Colour::Bright, "New Line " + std::to_string(k) + ": " + std::string(LineWidth, DarkShade));
  const std::string current = state.currentRecord.line(k);
  const std::string text = readShadedField(state, 22, 36, LineWidth, withoutTrailingSpaces(current));
  setTypedLine(state.currentRecord, k, text);
}

void drawEditPrompt(RunState& state) {
  putMenuItem(state.screen, 18, 16, Colour::Title, Colour::Bright,
              {" Edit which line number? (", "1,2,3,4,5", ", E", "X", "it, ", "D", "elete) "});
}

// A record is gone with one key: Y alone deletes it, any other key keeps it.
bool deleteConfirmed(RunState& state) {
  platform::Screen& screen = state.screen;
  screen.setColour(Colour::Normal);
  screen.clearRows(18, 18);
  putMenuItem(screen, 18, 16, Colour::Title, Colour::Bright, {" DELETE THIS RECORD? (", "Y", "/", "N", ")"});
  screen.locate(22, 24);
  return MenuKey(state.keyboard) == 'Y';
}

void deleteRecord(RunState& state) {
  blankRecord(state.currentRecord);
  drawRecordLines(state);
  put(state.screen, 12, 32, Colour::Title, "THIS RECORD HAS BEEN DELETED.");
}

// The editing passes; true when the record was deleted.
bool editPasses(RunState& state) {
  platform::Screen& screen = state.screen;
  for (;;) {
    put(screen, 8, 33, Colour::Title, "EDIT RECORDS");
    put(screen, 10, 23, Colour::Normal, "  This record is currently:");
    drawRecordLines(state);
    drawEditPrompt(state);
    screen.locate(22, 24);
    const std::uint8_t key = MenuKey(state.keyboard);
    if (key >= '1' && key <= '5') replaceLine(state, key - '0');
    const bool deleting = key == 'D' && deleteConfirmed(state);
    if (deleting) deleteRecord(state);
    screen.setColour(Colour::Normal);
    screen.clearRows(22, 22);
    if (deleting) return true;
    if (key == 'X' || key == 'Q') return false;
  }
}

// The passes until the record can be stored or was deleted; false when there is
// nothing to store, and CurrentRecord is then the file's record again.
bool editUntilStorable(RunState& state, bool& deleted) {
  for (;;) {
    deleted = editPasses(state);
    if (deleted) return true;
    switch (prepareForStoring(state.currentRecord)) {
      case StoreCheck::Store: return true;
      case StoreCheck::NothingToStore: makeCurrentRecord(state, state.currentRecordNumber); return false;
      case StoreCheck::EmptyNameLine:
        refuseOnRow22(state, 0, Colour::Title, EmptyNameLineMessage, false);
    }
  }
}

}  // namespace

const HelpPage kHelpPage{
    "EDIT RECORDS",
    "Change the lines of this record, or delete it. The record is stored when you leave with X.",
    withLineEditing({{"1-5", "type a new text for that line"},
                     {"Up", "in the empty field: the line as it is, to change it"},
                     {"D", "delete the record; Y confirms, any other key keeps it"},
                     {"X", "store the changes and leave"},
                     {"P", "afterwards: print this record's envelope"}})};

void EditRecordScreen(RunState& state) {
  const HelpTopic help(state.keyboard, kHelpPage);
  platform::Screen& screen = state.screen;
  drawScreenFrame(state);
  if (state.database.isReadOnly()) {
    put(screen, 8, 33, Colour::Title, "EDIT RECORDS");
    refuseOnRow22(state, 0, Colour::Title, "THIS DATABASE IS READ-ONLY IN THIS RUN: NO RECORD CAN BE CHANGED.", true);
    return;
  }

  bool deleted = false;
  // Abandoned before the record was written: lines changed so far must not outlive the
  // screen in CurrentRecord. The list and its table change only when the record is written.
  undoingIfAbandoned(
      [&] {
        const bool store = editUntilStorable(state, deleted);
        screen.setColour(Colour::Normal);
        screen.clearRows(18, 18);
        if (store) state.database.writeRecord(state.currentRecordNumber, state.currentRecord);
      },
      [&] { makeCurrentRecord(state, state.currentRecordNumber); });
  if (!deleted) putMenuItem(screen, 18, 25, Colour::Title, Colour::Bright, {"", " P", "rint this Record"});
  putMenuItem(screen, 19, 25, Colour::Title, Colour::Bright, {" E", "X", "it to Previous Menu"});
  screen.setColour(Colour::Normal);
  if (MenuKey(state.keyboard) == 'P' && !deleted) print::printEnvelopeFromRecord(state, state.currentRecord);
}

}  // namespace markat::db
