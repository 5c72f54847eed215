/*
 * Keeps the text screen in memory as a grid of cells that drawing changes and a back end reads.
 * Text passes from write() through putChar(), which stores it in the current colour and calls
 * newline() when a wrap is pending; newline() scrolls the window when the cursor is on its bottom
 * row. Rows and columns from callers are mostly clamped to the grid, while cell indexes are not
 * checked.
 */
#include "platform/Screen.h"

#include <algorithm>

#include "platform/Cp437.h"

namespace markat::platform {

Screen::Screen() = default;

ScreenContents Screen::contents() const {
  return {cells_, colour_, row_, col_, cursorVisible_, scrollTop_, scrollBottom_};
}

void Screen::restore(const ScreenContents& contents) {
  cells_ = contents.cells;
  colour_ = contents.colour;
  row_ = contents.row;
  col_ = contents.col;
  cursorVisible_ = contents.cursorVisible;
  scrollTop_ = contents.scrollTop;
  scrollBottom_ = contents.scrollBottom;
  // The count goes on rising instead of returning to an earlier value, so the restored picture
  // shows up as a change.
  ++revision_;
}

void Screen::setColour(int foreground, int background) {
  // Blinking travels in the foreground until putChar splits it: 20 is stored as colour 4 (20 & 15)
  // with blink set, since 20 is at least 16.
  colour_ = {std::clamp(foreground, 0, 31), std::clamp(background, 0, 7)};
}

void Screen::locate(int row, int col) {
  row_ = std::clamp(row, 1, ScreenRows);
  col_ = std::clamp(col, 1, ScreenCols);
  ++revision_;
}

void Screen::putChar(std::uint8_t ch) {
  if (col_ > ScreenCols) newline();
  Cell& c = cells_[index(row_, col_)];
  c.ch = ch;
  c.foreground = static_cast<std::uint8_t>(colour_.foreground & 15);
  c.background = static_cast<std::uint8_t>(colour_.background);
  c.blink = colour_.foreground >= 16;
  ++col_;
}

void Screen::write(std::string_view text) {
  for (char ch : text) putChar(static_cast<std::uint8_t>(ch));
  ++revision_;
}

void Screen::newline() {
  col_ = 1;
  // Only the window's bottom row scrolls. With the window at rows 1 to 24, a cursor on row 25
  // stays there and returns to column 1.
  if (row_ == scrollBottom_)
    scrollWindowUp();
  else if (row_ < ScreenRows)
    ++row_;
  ++revision_;
}

void Screen::scrollWindowUp() {
  // Copying from the top down reads each row before it is overwritten.
  for (int r = scrollTop_; r < scrollBottom_; ++r)
    for (int c = 1; c <= ScreenCols; ++c) cells_[index(r, c)] = cells_[index(r + 1, c)];
  Cell blank;
  blank.foreground = static_cast<std::uint8_t>(colour_.foreground & 15);
  blank.background = static_cast<std::uint8_t>(colour_.background);
  for (int c = 1; c <= ScreenCols; ++c) cells_[index(scrollBottom_, c)] = blank;
}

void Screen::clearRows(int fromRow, int toRow) {
  Cell blank;
  blank.foreground = static_cast<std::uint8_t>(colour_.foreground & 15);
  blank.background = static_cast<std::uint8_t>(colour_.background);
  // Rows outside the grid are skipped, and a range that ends before it starts clears nothing.
  for (int r = std::max(fromRow, 1); r <= std::min(toRow, ScreenRows); ++r)
    for (int c = 1; c <= ScreenCols; ++c) cells_[index(r, c)] = blank;
  ++revision_;
}

void Screen::setScrollWindow(int topRow, int bottomRow) {
  scrollTop_ = std::clamp(topRow, 1, ScreenRows);
  // The bottom is never above the top: asking for 10 to 5 gives the single row 10.
  scrollBottom_ = std::clamp(bottomRow, scrollTop_, ScreenRows);
  row_ = scrollTop_;
  col_ = 1;
}

void Screen::tone(int hertz, int milliseconds) {
  ++tones_;
  lastToneHertz_ = hertz;
  lastToneMs_ = milliseconds;
}

std::string Screen::text(int row, int fromCol, int toCol) const {
  std::string out;
  for (int c = std::max(fromCol, 1); c <= std::min(toCol, ScreenCols); ++c)
    out += static_cast<char>(charAt(row, c));
  return out;
}

std::string Screen::dump() const {
  std::string out;
  for (int r = 1; r <= ScreenRows; ++r) {
    out += toUtf8(text(r));
    out += '\n';
  }
  return out;
}

}  // namespace markat::platform
