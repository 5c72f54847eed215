/*
 * Lets the user change two margin texts held in state.settings and shows each as a formatted
 * number. MarginScreen draws the screen once and then loops on menu keys; L and T start an edit
 * loop that puts each typed text into the settings first, checks its numeric value next and asks
 * again until it passes. Because a refused text sits in the settings in between, both edits run
 * inside editKeepingAcceptedValue.
 */
#include "screens/config/MarginScreen.h"

#include <string>

#include "frame/AbandonedScreen.h"
#include "frame/Colours.h"
#include "frame/HotKeys.h"
#include "frame/MenuKey.h"
#include "frame/ScreenPieces.h"
#include "model/settings/Settings.h"

namespace markat::config {
namespace {

namespace Colour = app::Colour;

constexpr int ValueCol = 51;
constexpr int LeftRow = 13, TopRow = 14;

// Text to number and back to text, so the screen shows the value the program works with rather
// than the characters typed.
std::string formatted(const std::string& margin) { return app::formatMargin(app::marginValue(margin)); }

void blank(platform::Screen& s, int row, int col, int width) { s.writeAt(row, col, std::string(width, ' ')); }

// The margin text typed after the shown value, echoed where it is typed. Asked again
// after a refusal, the refused value goes too, so the field holds only what is typed.
std::string readMargin(app::RunState& state, int row, bool afterRefusal) {
  platform::Screen& s = state.screen;
  if (afterRefusal) blank(s, row, ValueCol, 1);
  blank(s, row, ValueCol + 1, 20);
  s.locate(row, ValueCol + 1);
  s.showCursor(true);
  return state.keyboard.readLine();
}

// Ten columns are wiped first, so that a short value leaves no tail of a longer one.
void showValue(platform::Screen& s, int row, const std::string& margin) {
  blank(s, row, ValueCol, 10);
  s.writeAt(row, ValueCol, formatted(margin));
}

void drawScreen(app::RunState& state) {
  platform::Screen& s = state.screen;
  s.setColour(Colour::Normal);
  s.clearRows(6, 23);
  s.setColour(Colour::Title);
  s.clearRows(10, 10);
  app::put(s, 10, 28, Colour::Title, "SET ADDRESS PRINT MARGINS");
  app::put(s, 12, 25, Colour::Normal, "Current Address Margins: ");
  app::put(s, LeftRow, 25, Colour::Bright, "Inches From Left.........");
  s.writeAt(LeftRow, ValueCol, formatted(state.settings.leftMargin));
  app::put(s, TopRow, 25, Colour::Bright, "Inches from Top..........");
  s.writeAt(TopRow, ValueCol, formatted(state.settings.topMargin));
  app::putMenuItem(s, 16, 30, Colour::Normal, Colour::Bright, {"Change ", "L", "eft Margin"});
  app::putMenuItem(s, 17, 30, Colour::Normal, Colour::Bright, {"Change ", "T", "op Margin"});
  app::putMenuItem(s, 18, 30, Colour::Normal, Colour::Bright, {"E", "X", "it to previous menu"});
}

// A refused text is held in the settings only while the user types again: a hot key
// that abandons the screen meanwhile puts back the text the margin had.
template <typename Edit>
void editKeepingAcceptedValue(std::string& margin, bool (*accepted)(double), Edit edit) {
  // A copy, because margin refers to the very settings field that edit overwrites.
  const std::string before = margin;
  // The undo step tests the field before restoring it, so a value that passes is kept even then.
  // With 3.0 as the left margin, 9 typed and refused and then a hot key, 9 is over 8.0 and 3.0
  // comes back.
  app::undoingIfAbandoned(edit, [&] {
    if (!accepted(app::marginValue(margin))) margin = before;
  });
}

void editLeftMargin(app::RunState& state) {
  platform::Screen& s = state.screen;
  // refused is false on the first pass; the loop's step sets it for each later one, which makes
  // readMargin wipe one column more.
  for (bool refused = false;; refused = true) {
    state.settings.leftMargin = readMargin(state, LeftRow, refused);
    s.writeAt(LeftRow, ValueCol, formatted(state.settings.leftMargin));
    s.showCursor(false);
    if (isLeftMarginAccepted(app::marginValue(state.settings.leftMargin))) break;
    // The message stays while the user types again.
    s.bell();
    s.writeAt(22, 18, "Value must be greater than 0.5 and less than 8.0");
  }
  showValue(s, LeftRow, state.settings.leftMargin);
  blank(s, 22, 18, 58);
}

// A pass ends in one of three ways: 2.0 is taken at once; 3.0 brings the warning and is taken
// after a key; 0.5 or 6.0 brings the same warning and is asked for again.
void editTopMargin(app::RunState& state) {
  platform::Screen& s = state.screen;
  for (bool refused = false;; refused = true) {
    state.settings.topMargin = readMargin(state, TopRow, refused);
    s.showCursor(false);
    double inches = app::marginValue(state.settings.topMargin);
    bool accepted = isTopMarginAccepted(inches);
    if (accepted && inches <= TopMarginWarning) break;
    // Refused or merely high: the same warning; the lines stay while the user types again.
    showValue(s, TopRow, state.settings.topMargin);
    s.bell();
    s.writeAt(20, 9, "Value must be greater than 1.0. If value is greater than 2.5,");
    s.writeAt(21, 10, "address will not print properly on business-size envelope.");
    s.writeAt(22, 26, "Press any key to continue . . .");
    // This key only ends the pause; whether the loop goes on was settled by accepted above.
    state.keyboard.nextKey();
    if (accepted) break;
  }
  showValue(s, TopRow, state.settings.topMargin);
  s.clearRows(20, 23);
}

}  // namespace

bool isLeftMarginAccepted(double inches) { return inches >= MinLeftMargin && inches <= MaxLeftMargin; }
bool isTopMarginAccepted(double inches) { return inches >= MinTopMargin && inches <= MaxTopMargin; }

const app::HelpPage kHelpPage{"ADDRESS MARGINS",
                          "Where the address block stands on the envelope, in inches from its left and top edges.",
                          app::withLineEditing({{"L", "change the left margin"},
                                                {"T", "change the top margin"},
                                                {"Enter", "ends a margin typed"},
                                                {"X", "back to the configuration menu"}})};

void MarginScreen(app::RunState& state) {
  const app::HelpTopic help(state.keyboard, kHelpPage);
  platform::Screen& s = state.screen;
  drawScreen(state);
  for (;;) {
    s.setColour(Colour::Bright);
    std::uint8_t key = app::MenuKey(state.keyboard);
    app::Settings& settings = state.settings;
    // The reference passed and the lambda reach the same field: the edit writes it through state,
    // the undo step through the reference.
    if (key == 'L') editKeepingAcceptedValue(settings.leftMargin, isLeftMarginAccepted, [&] { editLeftMargin(state); });
    if (key == 'T') editKeepingAcceptedValue(settings.topMargin, isTopMarginAccepted, [&] { editTopMargin(state); });
    app::StatusLine(state);
    if (key == 'X') break;
  }
  s.setColour(Colour::Normal);
}

}  // namespace markat::config
