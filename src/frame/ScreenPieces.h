#pragma once
// The pieces every screen shares: title banner, status line, main-menu box, welcome logo.
#include <cstdint>
#include <span>

#include "frame/RunState.h"

namespace markat::app {

// Clears the screen, draws the red banner on rows 1 to 4 and the status line.
void TitleBanner(RunState& state);
// Row 25 from the current settings.
void StatusLine(RunState& state);
// The opening of most screens: the banner, rows 6 to 25 cleared to white on black, and
// the status line.
void drawScreenFrame(RunState& state);
// One item of the main menu: its key, where its label stands in the box, the label's
// parts (plain, highlighted, plain, ...) and the screen it runs (none for the exit, which
// the main loop handles). The one table of these is drawn and dispatched from.
struct MainMenuItem {
  std::uint8_t key;
  int row, col;
  std::initializer_list<std::string_view> parts;
  void (*screen)(RunState&);
};

// The blue main-menu box on rows 20 to 24 with the items' labels.
void MainMenuBox(RunState& state, std::span<const MainMenuItem> items);
// The welcome logo and the prompt line, the first time the main screen is drawn.
void drawWelcome(RunState& state);

// A double-line box from (top, left) to (bottom, right), its inside blank, in one colour.
void drawDoubleBox(platform::Screen& screen, int top, int left, int bottom, int right, platform::ColourPair colour);

// Writes text (UTF-8 in the source, code page 437 on screen) at a position in a colour.
void put(platform::Screen& screen, int row, int col, platform::ColourPair colour, std::string_view utf8);

// One menu item: parts alternating between the plain and the highlighted colour, the
// first part plain.
void putMenuItem(platform::Screen& screen, int row, int col, platform::ColourPair plain,
                 platform::ColourPair highlight, std::initializer_list<std::string_view> parts);

}  // namespace markat::app
