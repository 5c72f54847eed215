/*
 * Fills the help page in fixed bands, each cut off before the next begins. The purpose gets rows 7
 * and 8, the page's keys 10 to 19, the hot keys 20 and 21, the commands 22 and 23; what does not
 * fit is dropped. Nothing is saved or waited for here: Keyboard::showHelp keeps the old screen,
 * waits for the key and restores it.
 */
#include "frame/Help.h"

#include "frame/Colours.h"
#include "frame/ScreenPieces.h"

namespace markat::app {
namespace {

constexpr int KeyCol = 3, MeaningCol = 17, FirstKeyRow = 10;

// The hot keys act on every screen; the help names them on every page.
const HelpKey kHotKeys[][2] = {
    {{"PgUp PgDn", "page the records"}, {"Esc", "back to the main menu"}},
    {{"F4", "print a record by number"}, {"F1", "this help"}},
};

// Text broken at blanks into lines of at most `width` characters.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  while (text.size() > width) {
    // The search starts at index `width`, not width - 1, so a word ending exactly at the edge
    // stays: "ab cd ef" at width 5 gives "ab cd" and "ef". With no blank, or only one at the very
    // start, the line is cut at `width`.
    std::size_t cut = text.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) cut = width;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (text.starts_with(' ')) text.remove_prefix(1);
  }
  if (!text.empty()) lines.emplace_back(text);
  return lines;
}

void putKey(platform::Screen& screen, int row, int col, const HelpKey& key, int meaningCol) {
  put(screen, row, col, Colour::Bright, key.key);
  put(screen, row, meaningCol, Colour::Title, key.meaning);
}

}  // namespace

// The parts are joined without a separator, so blanks between words must be in the parts
// themselves.
HelpKey menuItemKey(std::uint8_t key, std::initializer_list<std::string_view> labelParts) {
  HelpKey item{std::string(1, static_cast<char>(key)), ""};
  for (std::string_view part : labelParts) item.meaning += part;
  return item;
}

// These two lines come last and count towards MaxHelpKeys: with more than 8 keys of its own a page
// loses them first in drawHelp.
std::vector<HelpKey> withLineEditing(std::initializer_list<HelpKey> keys) {
  std::vector<HelpKey> all(keys);
  all.push_back({"Left Right", "move in the line; Home and End go to its ends"});
  all.push_back({"Backspace Del", "erase before or at the cursor; Ctrl+U erases up to it"});
  return all;
}

void drawHelp(platform::Screen& screen, const HelpPage& page, std::string_view commands) {
  screen.setColour(Colour::Normal);
  screen.clearRows(6, 24);
  put(screen, 6, KeyCol, Colour::Title, "HELP");
  put(screen, 6, KeyCol + 6, Colour::Bright, page.title);
  int row = 7;
  for (const std::string& line : wrapped(page.purpose, platform::ScreenCols - KeyCol)) {
    if (row > 8) break;
    put(screen, row++, KeyCol, Colour::Title, line);
  }
  row = FirstKeyRow;
  for (const HelpKey& key : page.keys) {
    if (row >= FirstKeyRow + MaxHelpKeys) break;
    putKey(screen, row++, KeyCol, key, MeaningCol);
  }
  row = FirstKeyRow + MaxHelpKeys;
  for (const auto& pair : kHotKeys) {
    putKey(screen, row, KeyCol, pair[0], KeyCol + 11);
    putKey(screen, row, 42, pair[1], 42 + 6);
    ++row;
  }
  put(screen, 22, KeyCol, Colour::Bright, "Commands");
  row = 22;
  for (const std::string& line :
       wrapped("markat " + std::string(commands), platform::ScreenCols - MeaningCol)) {
    if (row > 23) break;
    put(screen, row++, MeaningCol, Colour::Title, line);
  }
  put(screen, 24, 29, Colour::Wait, "Press any key to return");
  screen.setColour(Colour::Normal);
}

}  // namespace markat::app
