#include "screens/db/SearchScreen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "frame/Help.h"
#include "frame/Colours.h"
#include "frame/ScreenPieces.h"
#include "screens/db/RecordView.h"
#include "model/lists/SearchMatch.h"
#include "frame/ShadedField.h"
#include "platform/Cp437.h"

namespace markat::db {
namespace {

using namespace app;

std::string askSearchText(RunState& state) {
  platform::Screen& screen = state.screen;
  drawScreenFrame(state);
  put(screen, 8, 32, Colour::Title, "SEARCH DATABASE");
  screen.setColour(Colour::Bright);
  screen.writeAt(10, 23, "Type any part of a name or address");
  screen.writeAt(11, 23, "you wish to find in the current");
  screen.writeAt(12, 23, "database.  Press ENTER to display");
  screen.writeAt(13, 23, "all records, one at a time.");
  screen.writeAt(15, 23, std::string(LineWidth, DarkShade));
  std::string text = readShadedField(state, 15, 23);
  screen.showCursor(false);
  return text;
}

// Enter alone: every record in turn, deleted ones too.
void showAllRecords(RunState& state) {
  state.screen.setColour(Colour::Normal);
  state.screen.clearAll();
  const long long n = state.database.recordCount();
  for (long long i = 1; i <= n; ++i) {
    state.keyboard.checkpoint();
    makeCurrentRecord(state, i);
    if (RecordView(state) == 'X') return;
  }
}

void showNoMatch(RunState& state, const std::string& searchText) {
  platform::Screen& screen = state.screen;
  screen.tone(523, 27);
  screen.setColour(Colour::Normal);
  screen.clearRows(6, 21);
  put(screen, 8, 32, Colour::Title, "SEARCH DATABASE");
  drawDoubleBox(screen, 10, 10, 17, 71, Colour::RedOnWhite);
  // A message too long for the row is cut at its end rather than wrapped onto the box.
  std::string message = "No match found for " + upperAscii(searchText);
  const int column = centredColumn(static_cast<int>(message.size()));
  message.resize(std::min<std::size_t>(message.size(), platform::ScreenCols - column + 1));
  screen.writeAt(13, column, Colour::RedOnWhite, message);
  put(screen, 15, 33, Colour::RedOnWhite, "Press Any Key....");
  screen.setColour(Colour::Normal);
  state.keyboard.nextKey();
}

}  // namespace

const HelpPage kHelpPage{
    "SEARCH DATABASE",
    "Find records: every record with a line that holds the text typed is shown in turn. Capitals and "
    "accents do not matter: muller finds M\x81ller.",
    withLineEditing({{"Enter", "start the search; Enter alone shows every record in turn"}})};

void SearchScreen(RunState& state) {
  const HelpTopic help(state.keyboard, kHelpPage);
  const std::string searchText = askSearchText(state);
  if (searchText.empty()) {
    showAllRecords(state);
    return;
  }
  int matches = 0;
  const long long n = state.database.recordCount();
  for (long long i = 1; i <= n; ++i) {
    state.keyboard.checkpoint();  // a hot key pressed during a long scan acts here
    makeCurrentRecord(state, i);
    // Each line is tested in the record as it is now: an edit or a deletion in an
    // earlier view decides whether the later lines still match.
    for (int k = 1; k <= LinesPerRecord; ++k) {
      if (!lineMatches(state.currentRecord.line(k), searchText)) continue;
      ++matches;
      if (RecordView(state) == 'X') return;
    }
  }
  if (matches == 0) showNoMatch(state, searchText);
}

}  // namespace markat::db
