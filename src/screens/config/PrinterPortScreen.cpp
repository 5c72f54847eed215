/*
 * Chooses the printer port and, if wanted, where that port leads. One key decides: 1 to 3 stores
 * the port in the settings and goes on to askDestination, while another key changes nothing. A new
 * destination passes a check, replaces one entry of the ports file and is then handed to the
 * running printers. A port whose destination was given for this run is displayed without a
 * question.
 */
#include "screens/config/PrinterPortScreen.h"

#include <string>

#include "frame/Colours.h"
#include "frame/Help.h"
#include "frame/ScreenPieces.h"
#include "frame/ShadedField.h"
#include "model/settings/PortDestination.h"
#include "model/settings/PortsFile.h"

namespace markat::config {
namespace {

namespace Colour = app::Colour;

struct PortChoice {
  char key;
  const char* port;
};

constexpr int DestinationColumn = 24;

// The keys must be the digits of the port numbers, because PrinterPortScreen computes the number
// from the character: '2' - '0' gives 2.
constexpr PortChoice kPorts[] = {{'1', "LPT1:"}, {'2', "LPT2:"}, {'3', "LPT3:"}};

// The prompt fills the row up to the field, which scrolls what does not fit in the rest.
constexpr int DestinationFieldColumn = 40;
// More than the 41 columns from 40 to 80, hence the scrolling.
constexpr int DestinationFieldLength = 50;

const app::HelpPage kHelpPage{
    "SELECT PRINTER PORT",
    "The printer port envelopes and listings go to, and where that port leads (kept in MARKAT.PRT).",
    app::withLineEditing({{"1 2 3", "use LPT1:, LPT2: or LPT3:"},
                          {"Enter", "after a destination: lead the port there; alone: keep it"},
                          {"other key", "keep the port in use"}})};

void refuseOnRow24(app::RunState& state, const std::string& reason) {
  platform::Screen& s = state.screen;
  s.bell();
  s.setColour(Colour::Normal);
  s.clearRows(24, 24);
  // Cut to one row. The text stays readable during the next attempt, because the loop in
  // askDestination clears row 23 alone.
  app::put(s, 24, 1, Colour::Bright, reason.substr(0, platform::ScreenCols));
}

// The destination the chosen port leads to, as `markat port LPTn DEST` takes it; a
// destination this run was started with (--lptN) is only shown.
void askDestination(app::RunState& state, int port) {
  platform::Screen& s = state.screen;
  const std::string name = "LPT" + std::to_string(port);
  s.setColour(Colour::Normal);
  s.clearRows(23, 24);
  if (state.printers.givenForThisRun(port)) {
    // A long destination pushes the end of this sentence past the cut at the screen's width.
    const std::string shown = name + ": " + state.printers.destination(port) + " for this run (--lpt" +
                              std::to_string(port) + "); MARKAT.PRT is left alone.";
    app::put(s, 23, 1, Colour::Normal, shown.substr(0, platform::ScreenCols));
    app::put(s, 24, 33, Colour::Wait, "Press Any Key....");
    state.keyboard.nextKey();
    return;
  }
  for (;;) {
    s.setColour(Colour::Normal);
    s.clearRows(23, 23);
    app::put(s, 23, 1, Colour::Bright, "Destination for " + name + " (Enter keeps it):");
    // Both end columns count, hence the + 1: 80 - 40 + 1 = 41 shaded cells. Shading again on each
    // pass wipes a refused text.
    s.writeAt(23, DestinationFieldColumn, Colour::Bright,
              std::string(platform::ScreenCols - DestinationFieldColumn + 1, db::DarkShade));
    const std::string typed = db::readShadedField(state, 23, DestinationFieldColumn, DestinationFieldLength);
    s.showCursor(false);
    if (typed.empty()) return;
    if (auto problem = app::destinationProblem(typed)) {
      refuseOnRow24(state, *problem);
      continue;
    }
    // Read afresh so that the other two ports keep what the file says. The running printers may
    // hold destinations meant for this run alone, which must not be saved.
    app::PortsFileReading kept = app::readPortsFile(state.files);
    // Rewriting the file would drop the lines it could not take.
    if (!kept.problems.empty()) {
      // Names just the first problem and asks again; an empty line is the way out.
      refuseOnRow24(state, std::string(app::PortsFileName) + " " + kept.problems.front() + ": put it right first");
      continue;
    }
    // Ports count from 1 and the array from 0, so LPT3 is entry 2.
    kept.ports.destinations[static_cast<std::size_t>(port - 1)] = typed;
    app::writePortsFile(state.files, kept.ports);
    // Comes after the write, so an exception thrown there leaves the running port where it was.
    state.printers.lead(port, typed);
    return;
  }
}

}  // namespace

void PrinterPortScreen(app::RunState& state) {
  const app::HelpTopic help(state.keyboard, kHelpPage);
  platform::Screen& s = state.screen;
  s.setColour(Colour::Normal);
  s.clearRows(6, 23);
  app::put(s, 10, 32, Colour::Title, "SELECT PRINTER PORT");
  app::put(s, 12, 24, Colour::Normal, "Printer port currently in use: ");
  s.setColour(Colour::Label);
  s.write(app::upperAscii(state.settings.printerPort));
  app::put(s, 14, 28, Colour::Normal, "Printer port choices are: ");
  app::put(s, 16, 24, Colour::Bright, "1 = LPT1:    2 = LPT2:    3 = LPT3:");
  app::put(s, 19, 20, Colour::Bright, "    PRESS NUMBER OF PRINTER PORT DESIRED   ");
  for (int n = 1; n <= 3; ++n) {
    const std::string line = "LPT" + std::to_string(n) + ": " + state.printers.destination(n);
    // Rows 20 to 22, each cut to the 57 columns from 24 to 80. Rows 23 and 24 stay free for the
    // destination dialogue.
    app::put(s, 19 + n, DestinationColumn, Colour::Normal, line.substr(0, platform::ScreenCols - DestinationColumn + 1));
  }

  platform::Key key = state.keyboard.nextKey();
  for (const PortChoice& choice : kPorts) {
    if (key.ch != choice.key) continue;
    // Set before the question, so the port stays chosen even when its destination is kept or the
    // question is abandoned.
    state.settings.printerPort = choice.port;
    askDestination(state, choice.key - '0');
  }
  s.setColour(Colour::Normal);
}

}  // namespace markat::config
