#include "screens/config/PrinterPortScreen.h"

#include <string>

#include "frame/Colours.h"
#include "frame/ScreenPieces.h"

namespace markat::config {
namespace {

namespace Colour = app::Colour;

struct PortChoice {
  char key;
  const char* port;
};

constexpr int DestinationColumn = 24;

constexpr PortChoice kPorts[] = {{'1', "LPT1:"}, {'2', "LPT2:"}, {'3', "LPT3:"}};

}  // namespace

void PrinterPortScreen(app::RunState& state) {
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
    app::put(s, 19 + n, DestinationColumn, Colour::Normal, line.substr(0, platform::ScreenCols - DestinationColumn + 1));
  }

  platform::Key key = state.keyboard.nextKey();
  for (const PortChoice& choice : kPorts)
    if (key.ch == choice.key) state.settings.printerPort = choice.port;
  s.setColour(Colour::Normal);
}

}  // namespace markat::config
