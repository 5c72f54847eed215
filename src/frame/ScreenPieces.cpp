/*
 * Draws the fixed parts around a screen's own content: banner, status line, boxes and menu items.
 * Text with box-drawing characters is kept as UTF-8 and converted to code page 437, one byte per
 * cell, before it is written. TitleBanner clears the whole screen, so it must come before other
 * drawing, and StatusLine shows changed settings only when called again.
 */
#include "frame/ScreenPieces.h"

#include <string>

#include "frame/Colours.h"
#include "platform/Cp437.h"

namespace markat::app {
namespace {

using platform::toCp437;
namespace glyph = platform::glyph;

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

}  // namespace

// `right` must lie beyond `left`: a negative inner width would turn into a huge unsigned one.
// Columns 1 to 80 leave 78 inside. The inside is written as blanks, so a box's contents are drawn
// after it.
void drawDoubleBox(platform::Screen& screen, int top, int left, int bottom, int right, platform::ColourPair colour) {
  const auto inner = static_cast<std::size_t>(right - left - 1);
  const std::string rule(inner, glyph::DoubleHorizontal);
  screen.writeAt(top, left, colour, glyph::DoubleTopLeft + rule + glyph::DoubleTopRight);
  const std::string middle = glyph::DoubleVertical + std::string(inner, ' ') + glyph::DoubleVertical;
  for (int row = top + 1; row < bottom; ++row) screen.writeAt(row, left, colour, middle);
  screen.writeAt(bottom, left, colour, glyph::DoubleBottomLeft + rule + glyph::DoubleBottomRight);
}

void put(platform::Screen& screen, int row, int col, platform::ColourPair colour, std::string_view utf8) {
  screen.writeAt(row, col, colour, toCp437(utf8));
}

// Parts alternate between plain and highlight, starting plain, so an item that begins with its key
// letter needs an empty first part.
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
  // 320 blocks are 4 rows of 80, one write running on from row 1 to row 4; the logo and texts then
  // go over it.
  s.writeAt(1, 1, Colour::RedBar, std::string(320, glyph::FullBlock));
  for (int r = 0; r < 3; ++r) put(s, r + 1, 28, Colour::BannerText, kBannerLogo[r]);
  put(s, 4, 2, Colour::BannerVersion, "Version 4.01");
  put(s, 4, 20, Colour::BannerText, "ENVELOPE PRINTING ON THE DESKJET PRINTER");
  StatusLine(state);
}

void StatusLine(RunState& state) {
  platform::Screen& s = state.screen;
  const Settings& set = state.settings;
  s.writeAt(25, 1, Colour::RedBar, std::string(80, glyph::FullBlock));
  // The separator at column 14 cuts a longer name.
  s.writeAt(25, 2, Colour::BannerText, visibleText(set.databaseName.substr(0, 12)));
  // Converted first because `piece` counts bytes as columns: the bar takes three bytes in UTF-8
  // but one in code page 437.
  const std::string separator = toCp437(" ║ ");
  const std::string bar = toCp437("║");
  int col = 14;
  auto piece = [&](platform::ColourPair colour, const std::string& text) {
    // Row 25 has no row below it: what does not fit by column 80 is left out rather than
    // wrapped over the start of the line.
    if (col > platform::ScreenCols) return;
    // A text of 10 at column 75 keeps its first 6; `col` still moves on to 85, so the pieces after
    // it are skipped.
    s.writeAt(25, col, colour, text.substr(0, static_cast<std::size_t>(platform::ScreenCols - col + 1)));
    col += static_cast<int>(text.size());
  };
  piece(Colour::Separator, separator);
  piece(Colour::BannerText, visibleText(set.printerPort));
  piece(Colour::Separator, separator);
  piece(Colour::BannerText, "RETURN ADDRESS=" + visibleText(set.printReturnAddress));
  piece(Colour::Separator, separator);
  // The four blanks are as wide as "BAR ", so the margins keep their place.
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
  // Clearing rows 6 to 25 also wiped the status line TitleBanner drew.
  StatusLine(state);
}

void MainMenuBox(RunState& state, std::span<const MainMenuItem> items) {
  platform::Screen& s = state.screen;
  s.setColour(Colour::MenuBox);
  s.clearRows(20, 24);
  drawDoubleBox(s, 20, 1, 24, platform::ScreenCols, Colour::MenuBox);
  for (const MainMenuItem& item : items)
    putMenuItem(s, item.row, item.col, Colour::MenuBox, Colour::MenuKeyLetter, item.parts);
}

void drawWelcome(RunState& state) {
  platform::Screen& s = state.screen;
  for (int r = 0; r < 6; ++r) {
    // The 20 blanks put the picture at column 21. MediumShade is already a single screen byte, so
    // the row goes to writeAt without conversion.
    std::string row(20, ' ');
    for (const char* p = kWelcomeLogo[r]; *p; ++p) row += *p == '#' ? glyph::MediumShade : ' ';
    s.writeAt(9 + r, 1, Colour::Bright, row);
  }
  put(s, 19, 15, Colour::Title, "PRESS HIGHLIGHTED LETTER OF MENU ITEM BELOW TO SELECT");
  s.setColour(Colour::Normal);
}

}  // namespace markat::app
