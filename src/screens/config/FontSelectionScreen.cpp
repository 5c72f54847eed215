/*
 * Lets the user pick the font by its one-letter code and stores that code in the settings. The
 * screen is redrawn around each key until the font table knows the key; the accepted font is then
 * shown bright once more and a last key returns to the caller. The settings are written after the
 * loop, so leaving it by an exception changes nothing.
 */
#include "screens/config/FontSelectionScreen.h"

#include <string>

#include "frame/Help.h"
#include "frame/Colours.h"
#include "frame/MenuKey.h"
#include "frame/ScreenPieces.h"
#include "model/print/FontTable.h"

namespace markat::config {
namespace {

namespace Colour = app::Colour;

constexpr std::size_t FontLineWidth = 38;
constexpr std::size_t FontLineIndent = 9;

// The menu line of a font: its label, a dot leader and its code.
std::string fontLine(const print::FontEntry& font) {
  // The code takes the last of the 38 columns, so indent, label and dots share 37: a label of 10
  // characters gets 18 dots. A label longer than 28 is cut, which keeps the codes aligned.
  std::string line = std::string(FontLineIndent, ' ') + font.menuLabel;
  line.resize(FontLineWidth - 1, '.');
  return line + font.code;
}

constexpr const char* kHelp[] = {
    "Currently selected font is highlighted above. Press ",
    "letter of selection to change font. DeskJet 500 users",
    "may select the I or G internal font. The font selected",
    "will become the default font until changed.",
};

void drawHelpBox(platform::Screen& s) {
  app::drawDoubleBox(s, 18, 10, 23, 71, Colour::BoxFrame);
  int row = 19;
  for (const char* line : kHelp) app::put(s, row++, 12, Colour::Bright, line);
}

}  // namespace

void drawFontMenu(app::RunState& state, std::string_view highlightedCode) {
  platform::Screen& s = state.screen;
  app::put(s, 6, 17, Colour::Title, "         FONT CARTRIDGE SELECTION MENU          ");
  // Eight fonts fill rows 8 to 15; a tenth would land on the prompt in row 17.
  int row = 8;
  for (const print::FontEntry& font : print::FontTable) {
    bool current = highlightedCode == std::string_view(&font.code, 1);
    app::put(s, row++, 17, current ? Colour::Bright : Colour::Normal, fontLine(font));
  }
  app::put(s, 17, 26, Colour::Title, "  Enter Letter of Selection  ");
}

// A const at namespace scope is private to its source file, which lets other screens use the same
// name.
const app::HelpPage kHelpPage{"SELECT FONT",
                          "The printer font of the address block on envelopes.",
                          {{"letter", "choose the font of that letter"}}};

void FontSelectionScreen(app::RunState& state) {
  const app::HelpTopic help(state.keyboard, kHelpPage);
  platform::Screen& s = state.screen;
  app::TitleBanner(state);
  s.setColour(Colour::Normal);
  s.clearRows(8, 25);
  app::StatusLine(state);

  // The key pressed is highlighted at once, but only a code of the table reaches the
  // settings: a screen left by Esc keeps the font it had.
  std::string chosen = state.settings.fontCode;
  for (;;) {
    drawFontMenu(state, chosen);
    drawHelpBox(s);
    // A refused key stays in chosen for the next drawing, so the bright line of the earlier font
    // goes out.
    chosen = std::string(1, static_cast<char>(app::MenuKey(state.keyboard)));
    if (print::findFont(chosen)) break;
  }
  state.settings.fontCode = chosen;

  drawFontMenu(state, chosen);
  // Must follow drawFontMenu, which puts its prompt back in this row. The new text ends in column
  // 51, so without the blanks the old prompt's last letter would remain in column 52.
  s.writeAt(17, 1, Colour::Normal, std::string(80, ' '));
  app::put(s, 17, 27, Colour::Wait, "Press any key to continue");
  state.keyboard.nextKey();
  s.setColour(Colour::Normal);
}

}  // namespace markat::config
