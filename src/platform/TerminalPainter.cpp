#include "platform/TerminalPainter.h"

#include <algorithm>
#include <utility>

#include "platform/Cp437.h"
#include "platform/TerminalGlyphs.h"

namespace markat::platform {
namespace {

// The PC numbers its colours blue-green-red; setaf and setab (ANSI) number them red-green-blue.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

ColourMode colourModeOf(const TerminalCapabilities& caps) {
  if (caps.colours >= 16) return ColourMode::Sixteen;
  if (caps.colours >= 8) return ColourMode::EightWithBold;
  return ColourMode::Monochrome;
}

}  // namespace

TerminalPainter::TerminalPainter(TerminalCapabilities capabilities, bool utf8)
    : caps_(std::move(capabilities)), utf8_(utf8), mode_(colourModeOf(caps_)) {
  auto colourNumber = [this](int pc) { return caps_.pcColourNumbers ? pc : kPcToAnsi[pc & 7] + (pc & 8); };
  if (mode_ != ColourMode::Monochrome) {
    // Every colour a cell can ask for, filled in once rather than at every change.
    for (int fg = 0; fg < (mode_ == ColourMode::Sixteen ? 16 : 8); ++fg)
      foregrounds_[static_cast<std::size_t>(fg)] = withParameters(caps_.foreground, colourNumber(fg));
    for (int bg = 0; bg < 8; ++bg)
      backgrounds_[static_cast<std::size_t>(bg)] = withParameters(caps_.background, colourNumber(bg));
  }
  const std::string& pairs = caps_.lineDrawingPairs;
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const auto letter = static_cast<unsigned char>(pairs[i]);
    if (letter < lineDrawing_.size()) lineDrawing_[letter] = pairs[i + 1];
  }
}

// The Meta key is left as the terminal has it: the key decoder reads Alt as a leading Esc,
// which an eighth bit (smm) would take away.
std::string TerminalPainter::takeOverBytes() const { return caps_.enterFullScreen + caps_.enableLineDrawing; }

std::string TerminalPainter::giveBackBytes() const {
  // At the bottom left, on a cleared row: where a terminal without an alternate screen
  // lets the shell go on.
  return caps_.plain + caps_.defaultColours + withParameters(caps_.cursorAddress, terminalRows_ - 1, 0) +
         caps_.clearToLineEnd + caps_.showCursor + caps_.leaveFullScreen;
}

std::string TerminalPainter::emergencyBytes() const {
  return caps_.plain + withParameters(caps_.cursorAddress, terminalRows_ - 1, 0) + caps_.showCursor +
         caps_.leaveFullScreen;
}

void TerminalPainter::forget(int terminalRows, int terminalCols) {
  terminalRows_ = terminalRows;
  terminalCols_ = terminalCols;
  shownValid_ = false;
  pen_ = Pen{};
  atRow_ = atCol_ = 0;
  cursorShown_ = -1;
}

void TerminalPainter::paint(const Screen& screen, std::string& out) {
  if (!shownValid_ || screen.revision() != shownRevision_) {
    // What the terminal shows is not known: it is cleared, and every cell sent.
    if (!shownValid_) clearTerminal(out);
    for (int row = 1; row <= ScreenRows; ++row) {
      for (int col = 1; col <= ScreenCols;) {
        const Cell& cell = screen.cell(row, col);
        if (shownValid_ && shownAt(row, col) == cell) {
          ++col;
          continue;
        }
        // A few unchanged cells just before are sent again: fewer bytes than a move.
        if (atRow_ == row && atCol_ < col && col - atCol_ <= kLongestResent)
          for (int c = atCol_; c < col; ++c) paintCell(screen, row, c, out);
        const int erased = eraseBlanks(screen, row, col, out);
        for (int c = col; c < col + erased; ++c) shownAt(row, c) = screen.cell(row, c);
        if (erased > 0) {
          col += erased;
          continue;
        }
        paintCell(screen, row, col, out);
        shownAt(row, col) = cell;
        ++col;
      }
    }
    shownValid_ = true;
    shownRevision_ = screen.revision();
  }
  placeCursor(screen, out);
}

void TerminalPainter::paintCell(const Screen& screen, int row, int col, std::string& out) {
  const bool lastCell = row == terminalRows_ && col == terminalCols_;
  // A terminal that moves on at once after its last column would scroll: that cell is
  // written with the margins off, or pushed in from its left, or left out.
  const bool scrolls = lastCell && caps_.autoMargins && !caps_.lateWrap;
  if (scrolls && (caps_.marginsOff.empty() || caps_.marginsOn.empty())) {
    if (col > 1) pushInFromTheLeft(screen, row, col, out);
    return;
  }
  moveTo(row, col, out);
  if (scrolls) out += caps_.marginsOff;
  writeGlyph(screen.cell(row, col), out);
  if (scrolls) out += caps_.marginsOn;
  atCol_ = col + 1;
  // After the last column the cursor waits to wrap, or has wrapped: its place is not known.
  if (col >= terminalCols_) atRow_ = atCol_ = 0;
}

void TerminalPainter::pushInFromTheLeft(const Screen& screen, int row, int col, std::string& out) {
  const bool insertsOne = !caps_.insertCharacter.empty() || !caps_.insertCharacters.empty();
  if (!insertsOne && (caps_.enterInsert.empty() || caps_.leaveInsert.empty())) return;
  // Written one column short, then moved into place by its neighbour put in before it.
  moveTo(row, col - 1, out);
  writeGlyph(screen.cell(row, col), out);
  out += withParameters(caps_.cursorAddress, row - 1, col - 2);
  if (!caps_.insertCharacter.empty()) out += caps_.insertCharacter;
  else if (!caps_.insertCharacters.empty()) out += withParameters(caps_.insertCharacters, 1);
  else out += caps_.enterInsert;
  writeGlyph(screen.cell(row, col - 1), out);
  if (!insertsOne) out += caps_.leaveInsert;
  atRow_ = atCol_ = 0;
}

void TerminalPainter::writeGlyph(const Cell& cell, std::string& out) {
  Pen wanted = penFor(cell);
  if (utf8_) {
    usePen(wanted, out);
    appendUtf8(out, cp437ToUnicode(cell.ch));
  } else {
    const NarrowGlyph glyph = narrowGlyph(cell.ch);
    char sent = glyph.ascii;
    const auto letter = static_cast<unsigned char>(glyph.acs);
    if (letter != 0 && letter < lineDrawing_.size() && lineDrawing_[letter] != 0 && !caps_.enterLineDrawing.empty()) {
      wanted.lineDrawing = true;
      sent = lineDrawing_[letter];
    }
    usePen(wanted, out);
    out += sent;
  }
}

int TerminalPainter::eraseBlanks(const Screen& screen, int row, int col, std::string& out) {
  // Only where an erase takes the cell's colour; reverse video could not be erased.
  if (mode_ == ColourMode::Monochrome || !caps_.backColourErase || !isBlank(screen.cell(row, col))) return 0;
  const int background = screen.cell(row, col).background;
  int end = col;
  while (end <= ScreenCols && isBlank(screen.cell(row, end)) && screen.cell(row, end).background == background) ++end;
  // To the end of the row only where the row ends with the grid: beyond it stays blank.
  const bool toRowEnd = end > ScreenCols && terminalCols_ == ScreenCols && !caps_.clearToLineEnd.empty();
  if (!toRowEnd && (end - col < kShortestErased || caps_.eraseCharacters.empty())) return 0;
  moveTo(row, col, out);
  usePen(penFor(screen.cell(row, col)), out);
  out += toRowEnd ? caps_.clearToLineEnd : withParameters(caps_.eraseCharacters, end - col);
  return end - col;
}

bool TerminalPainter::isBlank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0; }

Cell& TerminalPainter::shownAt(int row, int col) {
  return shown_[static_cast<std::size_t>((row - 1) * ScreenCols + (col - 1))];
}

void TerminalPainter::moveTo(int row, int col, std::string& out) {
  if (atRow_ == row && atCol_ == col) return;
  out += withParameters(caps_.cursorAddress, row - 1, col - 1);
  atRow_ = row;
  atCol_ = col;
}

TerminalPainter::Pen TerminalPainter::penFor(const Cell& cell) const {
  Pen pen;
  pen.known = true;
  pen.blink = cell.blink;
  switch (mode_) {
    case ColourMode::Sixteen:
      pen.foreground = cell.foreground & 15;
      pen.background = cell.background & 7;
      break;
    case ColourMode::EightWithBold:
      pen.foreground = cell.foreground & 7;
      pen.background = cell.background & 7;
      pen.bold = (cell.foreground & 8) != 0;
      break;
    case ColourMode::Monochrome:
      pen.reverse = cell.background != 0;
      pen.bold = (cell.foreground & 8) != 0;
      break;
  }
  return pen;
}

void TerminalPainter::usePen(const Pen& wanted, std::string& out) {
  if (pen_ == wanted) return;
  // Attributes can only be turned off all together, colours with them.
  const bool off = (pen_.bold && !wanted.bold) || (pen_.blink && !wanted.blink) || (pen_.reverse && !wanted.reverse) ||
                   (pen_.lineDrawing && !wanted.lineDrawing && caps_.leaveLineDrawing.empty());
  if (!pen_.known || off) resetPen(out);
  if (wanted.bold && !pen_.bold) out += caps_.bold;
  if (wanted.reverse && !pen_.reverse) out += caps_.reverse;
  if (wanted.blink && !pen_.blink) out += caps_.blink;
  if (wanted.foreground >= 0 && wanted.foreground != pen_.foreground)
    out += foregrounds_[static_cast<std::size_t>(wanted.foreground)];
  if (wanted.background >= 0 && wanted.background != pen_.background)
    out += backgrounds_[static_cast<std::size_t>(wanted.background)];
  if (wanted.lineDrawing != pen_.lineDrawing) out += wanted.lineDrawing ? caps_.enterLineDrawing : caps_.leaveLineDrawing;
  pen_ = wanted;
}

void TerminalPainter::resetPen(std::string& out) {
  out += caps_.plain;
  pen_ = Pen{};
  pen_.known = true;
}

void TerminalPainter::placeCursor(const Screen& screen, std::string& out) {
  moveTo(screen.cursorRow(), screen.cursorCol(), out);
  const int visible = screen.cursorVisible() ? 1 : 0;
  if (visible != cursorShown_) {
    out += visible ? caps_.showCursor : caps_.hideCursor;
    cursorShown_ = visible;
  }
}

void TerminalPainter::clearTerminal(std::string& out) {
  // In the terminal's own colours, so that what lies outside the grid is blank.
  resetPen(out);
  out += caps_.defaultColours;
  out += caps_.clearScreen;
  atRow_ = atCol_ = 0;
}

void TerminalPainter::message(std::string_view text, std::string& out) {
  clearTerminal(out);
  int row = 0;
  while (row < terminalRows_) {
    const std::size_t end = text.find('\n');
    out += withParameters(caps_.cursorAddress, row, 0);
    out += text.substr(0, std::min<std::size_t>(end, static_cast<std::size_t>(terminalCols_)));
    ++row;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  if (cursorShown_ != 0) out += caps_.hideCursor;
  cursorShown_ = 0;
  atRow_ = atCol_ = 0;
  shownValid_ = false;
}

void TerminalPainter::bell(std::string& out) const { out += caps_.sound.empty() ? std::string("\a") : caps_.sound; }

}  // namespace markat::platform
