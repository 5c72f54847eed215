#pragma once
// What a terminal can do, read from its terminfo entry through ncurses' terminfo layer:
// the control strings the screen writer sends. The curses window layer is not used; the
// console keeps its own record of what the terminal shows.
#include <string>

namespace markat::platform {

struct TerminalCapabilities {
  std::string enterFullScreen;  // smcup: the alternate screen, where there is one
  std::string leaveFullScreen;  // rmcup
  std::string clearScreen;      // clear
  std::string clearToLineEnd;   // el
  std::string eraseCharacters;  // ech, taking a count; the cursor stays
  bool backColourErase = false;  // bce: what is erased takes the background colour
  std::string cursorAddress;    // cup, taking row and column from 0
  std::string hideCursor;       // civis
  std::string showCursor;       // cnorm
  std::string plain;            // sgr0: every attribute and colour off
  std::string bold;
  std::string blink;
  std::string reverse;
  std::string defaultColours;   // op
  std::string foreground;       // setaf, or setf where the entry has only that
  std::string background;       // setab, or setb
  bool pcColourNumbers = false;  // setf/setb number colours blue-green-red, as the PC does
  int colours = 0;
  std::string enterLineDrawing;   // smacs
  std::string leaveLineDrawing;   // rmacs
  std::string enableLineDrawing;  // enacs
  std::string lineDrawingPairs;   // acsc: each line-drawing letter and what this terminal sends for it
  std::string sound;              // bel
  bool autoMargins = false;       // am: writing the last column moves to the next row
  bool lateWrap = false;          // xenl: ... only when the next character comes
  std::string marginsOff;         // rmam
  std::string marginsOn;          // smam
  std::string insertCharacter;    // ich1: a blank put in at the cursor, the rest moved right
  std::string insertCharacters;   // ich, taking a count
  std::string enterInsert;        // smir: what is written is put in, not over
  std::string leaveInsert;        // rmir
  int rows = 0;                   // the entry's own size (or LINES and COLUMNS), for when the
                                  // terminal will not say
  int cols = 0;
};

enum class TerminfoProblem {
  None,
  UnknownType,         // no terminfo entry for TERM (or no terminfo at all)
  NoCursorAddressing,  // such as TERM=dumb: no screen could be shown
};

struct LoadedCapabilities {
  TerminfoProblem problem = TerminfoProblem::None;
  TerminalCapabilities capabilities;
};

// Reads the entry for TERM, for the terminal on the descriptor. The entry stays loaded for
// the run: filling parameters in needs it.
LoadedCapabilities loadTerminalCapabilities(int fd);

// A capability with its numeric parameters filled in, its padding ("$<5>") left out.
std::string withParameters(const std::string& capability, int first, int second = 0);

// A capability without its padding: the terminals this program drives need none, and a
// terminal would show the padding as text.
std::string withoutPadding(const std::string& capability);

}  // namespace markat::platform
