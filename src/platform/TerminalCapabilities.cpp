/*
 * Reads the current terminal's terminfo entry into a record of plain strings, numbers and flags.
 * loadTerminalCapabilities must run before withParameters: setupterm loads the entry that the
 * lookup helpers query and that tiparm later works with. Capabilities without parameters lose
 * their padding on loading; those with parameters keep it until withParameters has filled in the
 * numbers.
 */
#include "platform/TerminalCapabilities.h"

#include <cctype>

// Only the curses functions, not their macro forms.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace markat::platform {
namespace {

// A parameterised capability is kept with its padding: that goes once it is filled in.
std::string parameterisedCapability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr gives null for a capability the entry lacks and -1 as a pointer for a name that is no
  // string capability; both become an empty string.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

std::string stringCapability(const char* name) { return withoutPadding(parameterisedCapability(name)); }

int numberCapability(const char* name) {
  int value = tigetnum(name);
  // Negative answers, for an absent or non-numeric capability, become 0, so 0 means unknown.
  return value > 0 ? value : 0;
}

bool flagCapability(const char* name) { return tigetflag(name) > 0; }

}  // namespace

std::string withoutPadding(const std::string& capability) {
  std::string out;
  out.reserve(capability.size());
  for (std::size_t i = 0; i < capability.size(); ++i) {
    // Padding is "$<", digits or dots, optional '*' or '/', then '>'. In "a$<5>b" i jumps from 1
    // to the '>' at 4 and the result is "ab"; "$<>" or an unclosed "$<5" is copied as it stands.
    if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
      std::size_t k = i + 2;
      bool digits = false;
      while (k < capability.size() && (std::isdigit(static_cast<unsigned char>(capability[k])) || capability[k] == '.')) {
        digits = true;
        ++k;
      }
      while (k < capability.size() && (capability[k] == '*' || capability[k] == '/')) ++k;
      if (digits && k < capability.size() && capability[k] == '>') {
        i = k;
        continue;
      }
    }
    out += capability[i];
  }
  return out;
}

std::string withParameters(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  // The result lies in the library's own storage, which the next call may overwrite, so it is
  // copied at once.
  const char* filled = tiparm(capability.c_str(), first, second);
  return filled ? withoutPadding(filled) : std::string();
}

LoadedCapabilities loadTerminalCapabilities(int fd) {
  LoadedCapabilities loaded;
  int status = 0;
  // With a status to fill in, setupterm reports a problem here instead of on the terminal.
  if (setupterm(nullptr, fd, &status) != OK) {
    loaded.problem = TerminfoProblem::UnknownType;
    return loaded;
  }
  TerminalCapabilities& caps = loaded.capabilities;
  caps.cursorAddress = parameterisedCapability("cup");
  // A hardcopy terminal (hc) is refused even when it has cup.
  if (caps.cursorAddress.empty() || flagCapability("hc")) {
    loaded.problem = TerminfoProblem::NoCursorAddressing;
    return loaded;
  }
  caps.enterFullScreen = stringCapability("smcup");
  caps.leaveFullScreen = stringCapability("rmcup");
  caps.clearScreen = stringCapability("clear");
  caps.clearToLineEnd = stringCapability("el");
  caps.eraseCharacters = parameterisedCapability("ech");
  caps.backColourErase = flagCapability("bce");
  caps.hideCursor = stringCapability("civis");
  caps.showCursor = stringCapability("cnorm");
  caps.plain = stringCapability("sgr0");
  caps.bold = stringCapability("bold");
  caps.blink = stringCapability("blink");
  caps.reverse = stringCapability("rev");
  caps.defaultColours = stringCapability("op");
  caps.foreground = parameterisedCapability("setaf");
  caps.background = parameterisedCapability("setab");
  // Both are replaced when either is missing, so foreground and background never mix the two
  // colour numberings. If setf or setb is missing too, colours becomes 0 below.
  if (caps.foreground.empty() || caps.background.empty()) {
    caps.foreground = parameterisedCapability("setf");
    caps.background = parameterisedCapability("setb");
    caps.pcColourNumbers = true;
  }
  caps.colours = caps.foreground.empty() || caps.background.empty() ? 0 : numberCapability("colors");
  caps.enterLineDrawing = stringCapability("smacs");
  caps.leaveLineDrawing = stringCapability("rmacs");
  caps.enableLineDrawing = stringCapability("enacs");
  caps.lineDrawingPairs = stringCapability("acsc");
  caps.sound = stringCapability("bel");
  caps.autoMargins = flagCapability("am");
  caps.lateWrap = flagCapability("xenl");
  caps.marginsOff = stringCapability("rmam");
  caps.marginsOn = stringCapability("smam");
  caps.insertCharacter = stringCapability("ich1");
  caps.insertCharacters = parameterisedCapability("ich");
  caps.enterInsert = stringCapability("smir");
  caps.leaveInsert = stringCapability("rmir");
  caps.rows = numberCapability("lines");
  caps.cols = numberCapability("cols");
  return loaded;
}

}  // namespace markat::platform
