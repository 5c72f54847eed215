#include "frame/ScreenPieces.h"

#include <string>

#include "frame/Colours.h"
#include "platform/Cp437.h"

namespace markat::app {
namespace {

using platform::toCp437;

constexpr const char* kBannerLogo[] = {
    "╔═╦═╗ ╔═╗ ╦═╗ ╦╔═ ╔═╗ ═╦═",
    "║ ║ ║ ╠═╣ ╠╦╝ ╠╩╗ ╠═╣  ║ ",
    "╩   ╩ ╩ ╩ ╩╚═ ╩ ╩ ╩ ╩  ╩ ",
};

// '#' marks a medium-shade block.
constexpr const char* kWelcomeLogo[] = {
    "#   #  ###  ####  #  #   ###  #####",
    "## ## #   # #   # # #   #   #   #  ",
    "# # # #   # #   # ##    #   #   #  ",
    "#   # ##### ####  ##    #####   #  ",
    "#   # #   # #  #  # #   #   #   #  ",
    "#   # #   # #   # #  #  #   #   #  ",
};

struct MainMenuItem {
  int row, col;
  std::initializer_list<std::string_view> parts;  // plain, highlighted, plain, ...
};

const MainMenuItem kMainMenu[] = {
    {21, 3, {"", "A", "dd New Names To Database"}},
    {22, 3, {"", "Q", "uickprint An Envelope (No Save)"}},
    {23, 3, {"", "P", "rint Envelope From Database"}},
    {21, 40, {"", "E", "dit Records"}},
    {22, 40, {"Pri", "N", "t All Records"}},
    {23, 40, {"Di", "S", "play All Records"}},
    {21, 63, {"", "C", "onfigure MARKAT"}},
    {22, 63, {"Change ", "D", "atabase"}},
    {23, 63, {"E", "X", "it to DOS"}},
};

}  // namespace

void put(platform::Screen& screen, int row, int col, platform::ColourPair colour, std::string_view utf8) {
  screen.writeAt(row, col, colour, toCp437(utf8));
}

void putMenuItem(platform::Screen& screen, int row, int col, platform::ColourPair plain,
                 platform::ColourPair highlight, std::initializer_list<std::string_view> parts) {
  screen.locate(row, col);
  bool highlighted = false;
  for (std::string_view part : parts) {
    screen.setColour(highlighted ? highlight : plain);
    screen.write(toCp437(part));
    highlighted = !highlighted;
  }
}

void TitleBanner(RunState& state) {
  platform::Screen& s = state.screen;
  s.setColour(Colour::Normal);
  s.clearAll();
  s.writeAt(1, 1, Colour::RedBar, std::string(320, '\xDB'));
  for (int r = 0; r < 3; ++r) put(s, r + 1, 28, Colour::BannerText, kBannerLogo[r]);
  put(s, 4, 2, Colour::BannerVersion, "Version 4.01");
  put(s, 4, 20, Colour::BannerText, "ENVELOPE PRINTING ON THE DESKJET PRINTER");
  StatusLine(state);
}

void StatusLine(RunState& state) {
  platform::Screen& s = state.screen;
  const Settings& set = state.settings;
  s.writeAt(25, 1, Colour::RedBar, std::string(80, '\xDB'));
  // The separator at column 14 cuts a longer name.
  s.writeAt(25, 2, Colour::BannerText, visibleText(set.databaseName.substr(0, 12)));
  const std::string separator = toCp437(" ║ ");
  const std::string bar = toCp437("║");
  int col = 14;
  auto piece = [&](platform::ColourPair colour, const std::string& text) {
    // Row 25 has no row below it: what does not fit by column 80 is left out rather than
    // wrapped over the start of the line.
    if (col > platform::ScreenCols) return;
    s.writeAt(25, col, colour, text.substr(0, static_cast<std::size_t>(platform::ScreenCols - col + 1)));
    col += static_cast<int>(text.size());
  };
  piece(Colour::Separator, separator);
  piece(Colour::BannerText, visibleText(set.printerPort));
  piece(Colour::Separator, separator);
  piece(Colour::BannerText, "RETURN ADDRESS=" + visibleText(set.printReturnAddress));
  piece(Colour::Separator, separator);
  piece(Colour::BannerText, isOn(set.printBarCode) ? "BAR " : "    ");
  piece(Colour::Separator, bar);
  piece(Colour::BannerText, " L MARGIN=" + formatMargin(marginValue(set.leftMargin)) + "\"");
  piece(Colour::Separator, bar);
  piece(Colour::BannerText, " T MARGIN=" + formatMargin(marginValue(set.topMargin)) + "\"");
  s.setColour(Colour::Normal);
}

void drawScreenFrame(RunState& state) {
  TitleBanner(state);
  state.screen.setColour(Colour::Normal);
  state.screen.clearRows(6, 25);
  StatusLine(state);
}

void MainMenuBox(RunState& state) {
  platform::Screen& s = state.screen;
  s.setColour(Colour::MenuBox);
  s.clearRows(20, 24);
  put(s, 20, 1, Colour::MenuBox, "╔");
  s.write(std::string(78, '\xCD'));
  s.write(toCp437("╗"));
  for (int r = 21; r <= 23; ++r) {
    put(s, r, 1, Colour::MenuBox, "║");
    put(s, r, 80, Colour::MenuBox, "║");
  }
  put(s, 24, 1, Colour::MenuBox, "╚");
  s.write(std::string(78, '\xCD'));
  s.write(toCp437("╝"));
  for (const MainMenuItem& item : kMainMenu)
    putMenuItem(s, item.row, item.col, Colour::MenuBox, Colour::MenuKeyLetter, item.parts);
}

void drawWelcome(RunState& state) {
  platform::Screen& s = state.screen;
  for (int r = 0; r < 6; ++r) {
    std::string row(20, ' ');
    for (const char* p = kWelcomeLogo[r]; *p; ++p) row += *p == '#' ? '\xB1' : ' ';
    s.writeAt(9 + r, 1, Colour::Bright, row);
  }
  put(s, 19, 15, Colour::Title, "PRESS HIGHLIGHTED LETTER OF MENU ITEM BELOW TO SELECT");
  s.setColour(Colour::Normal);
}

}  // namespace markat::app
