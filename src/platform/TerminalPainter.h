#pragma once
// The bytes that bring a terminal from what it shows to what a screen grid holds: only the
// cells that changed, an attribute or colour sent only where it changes, the cursor last.
// The console sends them in one write, so that a screen arrives whole.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Screen.h"
#include "platform/TerminalCapabilities.h"

namespace markat::platform {

enum class ColourMode {
  Sixteen,        // the PC's sixteen foregrounds and eight backgrounds as colours
  EightWithBold,  // the bright foregrounds as bold
  Monochrome,     // coloured backgrounds in reverse video, bright foregrounds in bold
};

class TerminalPainter {
 public:
  TerminalPainter(TerminalCapabilities capabilities, bool utf8);

  ColourMode colourMode() const { return mode_; }
  // The size the terminfo entry gives, for a terminal that cannot report its own (0 if none).
  int entryRows() const { return caps_.rows; }
  int entryCols() const { return caps_.cols; }

  // Taking the terminal over (its full-screen mode) and giving it back, with the cursor
  // shown at the bottom left for the shell.
  std::string takeOverBytes() const;
  std::string giveBackBytes() const;
  // What a signal handler sends when the program cannot end in the ordinary way.
  std::string emergencyBytes() const;

  // The terminal's size; what it shows is unknown from here on, so that the next paint
  // clears it and sends every cell.
  void forget(int terminalRows, int terminalCols);
  // Appends what changed since the last paint (everything after forget), then the cursor.
  void paint(const Screen& screen, std::string& out);
  // Appends a cleared terminal showing the lines of the text, without a cursor. The next
  // paint sends every cell.
  void message(std::string_view text, std::string& out);
  void bell(std::string& out) const;

 private:
  struct Pen {
    bool known = false;  // false: the terminal's attributes are not known
    int foreground = -1;  // the PC colour last sent, or -1 for the terminal's default
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool lineDrawing = false;
    bool operator==(const Pen&) const = default;
  };

  // Unchanged cells this close to the next changed one are sent again instead of moved over.
  static constexpr int kLongestResent = 4;
  // Blanks are erased in runs from this long (or to the end of the row).
  static constexpr int kShortestErased = 8;

  void paintCell(const Screen& screen, int row, int col, std::string& out);
  // The terminal's last cell where writing it would scroll and margins stay on.
  void pushInFromTheLeft(const Screen& screen, int row, int col, std::string& out);
  // The cell's glyph in its colours, where the cursor is.
  void writeGlyph(const Cell& cell, std::string& out);
  // The cells erased from col on (a run of blanks of one background), or 0.
  int eraseBlanks(const Screen& screen, int row, int col, std::string& out);
  static bool isBlank(const Cell& cell);
  Cell& shownAt(int row, int col);
  void moveTo(int row, int col, std::string& out);
  void usePen(const Pen& wanted, std::string& out);
  Pen penFor(const Cell& cell) const;
  void placeCursor(const Screen& screen, std::string& out);
  void resetPen(std::string& out);
  void clearTerminal(std::string& out);

  TerminalCapabilities caps_;
  bool utf8_;
  ColourMode mode_;
  std::array<std::string, 16> foregrounds_;
  std::array<std::string, 8> backgrounds_;
  std::array<char, 128> lineDrawing_{};  // what the terminal sends for each line-drawing letter

  int terminalRows_ = ScreenRows;
  int terminalCols_ = ScreenCols;
  std::array<Cell, ScreenRows * ScreenCols> shown_{};
  bool shownValid_ = false;
  std::uint64_t shownRevision_ = 0;
  Pen pen_;
  int atRow_ = 0;  // where the terminal's cursor is (from 1), 0 when not known
  int atCol_ = 0;
  int cursorShown_ = -1;  // -1 before the terminal has been told
};

}  // namespace markat::platform
