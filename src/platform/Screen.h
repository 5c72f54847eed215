#pragma once
// The 80x25 text screen as an in-memory grid of code page 437 bytes and colours.
// Screens draw here; a console back end only renders it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace markat::platform {

constexpr int ScreenRows = 25;
constexpr int ScreenCols = 80;

// A colour as the screens name it: foreground 0-15 (16 and up blinks) on background 0-7.
struct ColourPair {
  int foreground = 7;
  int background = 0;
};

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t foreground = 7;  // 0-15
  std::uint8_t background = 0;  // 0-7
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

// What a screen shows and where it writes next: enough to put it back after a passing
// overlay, the sounds played and the change count left as they are.
struct ScreenContents {
  std::array<Cell, ScreenRows * ScreenCols> cells{};
  ColourPair colour{};
  int row = 1, col = 1;
  bool cursorVisible = false;
  int scrollTop = 1, scrollBottom = ScreenRows - 1;
};

class Screen {
 public:
  Screen();

  ScreenContents contents() const;
  void restore(const ScreenContents& contents);

  void setColour(int foreground, int background);
  void setColour(ColourPair colour) { setColour(colour.foreground, colour.background); }
  ColourPair colour() const { return colour_; }

  // Rows and columns count from 1.
  void locate(int row, int col);
  int cursorRow() const { return row_; }
  int cursorCol() const { return col_ > ScreenCols ? ScreenCols : col_; }
  void showCursor(bool visible) { cursorVisible_ = visible; }
  bool cursorVisible() const { return cursorVisible_; }

  // Writes code page 437 bytes at the cursor in the current colour. Writing in the last
  // column never scrolls; only a further character wraps to the next row.
  void write(std::string_view text);
  void writeAt(int row, int col, std::string_view text) { locate(row, col); write(text); }
  void writeAt(int row, int col, ColourPair colour, std::string_view text) {
    setColour(colour);
    writeAt(row, col, text);
  }
  // Moves to column 1 of the next row; on the last row of the scrolling window the
  // window scrolls up one row instead.
  void newline();

  // Fills rows with blanks in the current colour.
  void clearRows(int fromRow, int toRow);
  void clearAll() { clearRows(1, ScreenRows); locate(1, 1); }

  void setScrollWindow(int topRow, int bottomRow);
  void resetScrollWindow() { setScrollWindow(1, ScreenRows - 1); }
  int scrollTop() const { return scrollTop_; }
  int scrollBottom() const { return scrollBottom_; }

  const Cell& cell(int row, int col) const { return cells_[index(row, col)]; }
  std::uint8_t charAt(int row, int col) const { return cell(row, col).ch; }
  // The bytes of columns from..to of a row.
  std::string text(int row, int fromCol = 1, int toCol = ScreenCols) const;
  // The whole grid as 25 lines of UTF-8, for tests and diagnostics.
  std::string dump() const;

  // Sounds are recorded here and played by the console back end when it renders.
  void bell() { ++bells_; }
  void tone(int hertz, int milliseconds);
  int bellCount() const { return bells_; }
  int toneCount() const { return tones_; }
  int lastToneHertz() const { return lastToneHertz_; }
  int lastToneMilliseconds() const { return lastToneMs_; }

  // Counts every change, so that a back end can tell whether anything is new.
  std::uint64_t revision() const { return revision_; }

 private:
  static int index(int row, int col) { return (row - 1) * ScreenCols + (col - 1); }
  void scrollWindowUp();
  void putChar(std::uint8_t ch);

  std::array<Cell, ScreenRows * ScreenCols> cells_{};
  ColourPair colour_{};
  int row_ = 1;
  int col_ = 1;  // ScreenCols + 1 after writing the last column: the wrap is pending
  bool cursorVisible_ = false;
  int scrollTop_ = 1;
  int scrollBottom_ = ScreenRows - 1;
  int bells_ = 0;
  int tones_ = 0;
  int lastToneHertz_ = 0;
  int lastToneMs_ = 0;
  std::uint64_t revision_ = 0;
};

}  // namespace markat::platform
