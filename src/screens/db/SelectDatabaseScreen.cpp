/*
 * Lets the user pick the list to work with, or make a new one, by typing its name under a listing
 * of the files. Each round of the loop reads the directory, confines scrolling to the list rows,
 * draws the screen and judges the typed name. An unusable name is explained and the loop starts
 * again, with the open list untouched. Only an accepted name closes the current list, compacts and
 * opens the chosen one, and then changes the setting.
 */
#include "screens/db/SelectDatabaseScreen.h"

#include <string>
#include <vector>

#include "frame/Help.h"
#include "frame/Colours.h"
#include "frame/ScreenPieces.h"
#include "model/settings/Settings.h"
#include "model/lists/ListDirectory.h"
#include "model/lists/ListName.h"
#include "frame/ShadedField.h"
#include "screens/db/ListDamageNotice.h"

namespace markat::db {
namespace {

namespace Colour = app::Colour;

constexpr int ListTop = 14;
constexpr int ListBottom = 23;

// The list area scrolls on its own; whatever way the screen is left, the whole screen
// is writable again afterwards.
class ListWindow {
 public:
  // Rows 14 to 23 scroll, so a listing longer than ten rows cannot push the banner and headings
  // off the screen.
  explicit ListWindow(platform::Screen& screen) : screen_(screen) { screen_.setScrollWindow(ListTop, ListBottom); }
  ~ListWindow() { screen_.resetScrollWindow(); }
  // A copy would reset the scroll window a second time, when it was destroyed.
  ListWindow(const ListWindow&) = delete;
  ListWindow& operator=(const ListWindow&) = delete;

 private:
  platform::Screen& screen_;
};

void drawScreen(app::RunState& state, const std::vector<std::string>& rows) {
  platform::Screen& s = state.screen;
  app::TitleBanner(state);
  app::put(s, 8, 33, Colour::Title, "SELECT DATABASE");
  app::put(s, 10, 22, Colour::Normal, "Database currently in use: ");
  s.setColour(Colour::Label);
  s.write(app::upperAscii(state.settings.databaseName));
  s.writeAt(11, 7, Colour::Normal, std::string(66, '='));
  app::put(s, 13, 7, Colour::Normal, "Other databases available [*.LST]:");

  s.setColour(Colour::Bright);
  s.locate(ListTop, 7);
  for (const std::string& row : rows) {
    // The row comes from the cursor, not from a counter, because the cursor stays within the
    // window once the listing scrolls.
    s.locate(s.cursorRow(), 7);
    s.write(row);
    s.newline();
  }

  // The instructions lie over the last rows of the list; they replace those rows whole.
  s.setColour(Colour::Normal);
  s.clearRows(21, 22);
  app::put(s, 21, 7, Colour::Normal, "To select another database or create a new one, type the filename");
  app::put(s, 22, 7, Colour::Normal, "  only, no extension. To stay in current database, press ENTER.");

  s.showCursor(true);
  app::put(s, 23, 21, Colour::Bright, "Type your choice here: ");
  s.setColour(Colour::Label);
  // The prompt fills columns 21 to 43, so the eight shaded cells begin at column 44, where
  // SelectDatabaseScreen reads the field. Change both places together.
  s.write(std::string(8, DarkShade) + ".LST");
}

void clearListArea(platform::Screen& screen) {
  screen.setColour(Colour::Normal);
  screen.clearRows(ListTop, ListBottom);
}

// Shows why the typed name cannot be used and waits for a key.
void refuse(app::RunState& state, const std::string& message) {
  platform::Screen& s = state.screen;
  clearListArea(s);
  s.bell();
  s.showCursor(false);
  s.writeAt(21, 10, Colour::Bright, message);
  state.keyboard.nextKey();
}

// A name that no entry carries gives false, so the name of a new list passes this check.
bool isDirectory(app::RunState& state, const std::string& name) {
  for (const platform::DirectoryEntry& entry : state.files.listLists())
    if (entry.name == name) return entry.isDirectory;
  return false;
}

}  // namespace

const app::HelpPage kHelpPage{
    "CHANGE DATABASE",
    "Choose the list to work with: type its name, up to eight letters or digits. A name that is not "
    "shown makes a new list.",
    app::withLineEditing({{"Enter", "open the list typed; Enter alone keeps the current one"}})};

void SelectDatabaseScreen(app::RunState& state) {
  const app::HelpTopic help(state.keyboard, kHelpPage);
  using Outcome = ListNameChoice::Outcome;
  platform::Screen& s = state.screen;
  for (;;) {
    std::vector<std::string> rows = ListDirectory(state.files);
    // Made anew in each round: every continue or return below destroys it, which frees the whole
    // screen before the next round sets the window again.
    ListWindow window(s);
    drawScreen(state, rows);
    std::string typed = readShadedField(state, 23, 44);

    ListNameChoice choice = chooseListName(typed);
    switch (choice.outcome) {
      // Returns before the database or the settings are touched, so the open list stays open.
      case Outcome::KeepCurrent:
        s.showCursor(false);
        clearListArea(s);
        return;
      case Outcome::InvalidCharacter:
        refuse(state, app::upperAscii(typed) + " contains an invalid character (" + choice.invalid +
                          ").  Press any key . . .");
        continue;
      case Outcome::Reserved:
        refuse(state, choice.name + " is reserved for MARKAT's work file.  Press any key . . .");
        continue;
      case Outcome::Chosen:
        // This break leaves the switch only and goes on to the directory check, while the continue
        // statements above start a new round.
        break;
    }
    // A directory cannot be opened as a list; refusing it keeps the current list open.
    if (isDirectory(state, choice.name)) {
      refuse(state, choice.name + " is a directory, not a database.  Press any key . . .");
      continue;
    }

    s.showCursor(false);
    clearListArea(s);
    // The current list is closed first because the chosen name may be that same list, and
    // compactList must run before the file is opened again.
    state.database.closeList();
    state.database.compactList(choice.name);
    state.database.openList(choice.name);
    // Set only after openList has returned, so an exception from the steps above leaves the former
    // name in the settings.
    state.settings.databaseName = choice.name;
    if (state.database.isReadOnly()) {
      drawListDamageNotice(state, 21, 7);
      app::put(s, 23, 33, Colour::Wait, "Press Any Key....");
      s.setColour(Colour::Normal);
      state.keyboard.nextKey();
      clearListArea(s);
    }
    return;
  }
}

}  // namespace markat::db
