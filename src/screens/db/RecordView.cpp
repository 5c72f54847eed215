/*
 * Shows the record in state.currentRecord with its number, waits for one menu key, carries out
 * printing or editing itself and returns the key, so that the caller can decide whether to go on.
 */
#include "screens/db/RecordView.h"

#include <string>

#include "frame/Help.h"
#include "frame/Colours.h"
#include "frame/MenuKey.h"
#include "frame/ScreenPieces.h"
#include "screens/db/EditRecordScreen.h"
#include "screens/print/PrintFromRecord.h"

namespace markat::db {

using namespace app;

// Page for the help topic that RecordView opens on entry.
const HelpPage kHelpPage{"SEARCH DATABASE",
                     "A record the search found.",
                     {{"P", "print this record's envelope"},
                      {"E", "edit or delete this record"},
                      {"S", "skip it: the next record that matches"},
                      {"X", "end the search: back to the main menu"}}};

std::uint8_t RecordView(RunState& state) {
  // A named object on purpose: a temporary would be destroyed at the end of this statement, before
  // the menu key is read.
  const HelpTopic help(state.keyboard, kHelpPage);
  platform::Screen& screen = state.screen;
  drawScreenFrame(state);

  put(screen, 8, 32, Colour::Title, "SEARCH DATABASE");
  put(screen, 10, 25, Colour::Label, "Record #: " + std::to_string(state.currentRecordNumber) + " ");
  for (int k = 1; k <= LinesPerRecord; ++k)
    screen.writeAt(10 + k, 25, Colour::Bright, state.currentRecord.line(k));
  putMenuItem(screen, 17, 25, Colour::Title, Colour::Bright, {"", "P", "rint this Record"});
  putMenuItem(screen, 18, 25, Colour::Title, Colour::Bright, {"", "E", "dit or Delete this Record"});
  putMenuItem(screen, 19, 25, Colour::Title, Colour::Bright, {"", "S", "kip this Record"});
  putMenuItem(screen, 20, 25, Colour::Title, Colour::Bright, {"E", "X", "it to Main Menu"});

  screen.setColour(Colour::Normal);
  // One key per call. P and E do their work before the return; S, X and any other key do nothing
  // here and are simply passed back.
  const std::uint8_t viewChoice = MenuKey(state.keyboard);
  if (viewChoice == 'P') print::printEnvelopeFromRecord(state, state.currentRecord);
  // Editing works on the same state.currentRecord, so after this call it may hold changed or
  // blanked lines.
  if (viewChoice == 'E') EditRecordScreen(state);
  return viewChoice;
}

}  // namespace markat::db
