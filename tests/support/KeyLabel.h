/*
 * Builds a label from the held modifiers, in the fixed order Shift, Ctrl, Alt, followed by one
 * base name. The base is the first that applies of break, unmappable, the character, and, when the
 * character is 0, the scan code. PrintTo stands in the namespace of Key so that GoogleTest finds
 * it by argument-dependent lookup and shows the same label in its messages.
 */
#pragma once
// Key presses as test names and failure messages show them: "Enter", "a", "Digit4",
// "F2", "Shift_PgUp", "x82" (see CaseLabel.h for the rules of a name).
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/Key.h"
#include "support/CaseLabel.h"

namespace markat::test {

inline std::string scanName(std::uint8_t scan) {
  namespace Scan = platform::Scan;
  // Relies on the codes from F1 to F10 being consecutive: F1 + 3 gives "F4". F11 and F12 have
  // cases of their own below.
  if (scan >= Scan::F1 && scan <= Scan::F10) return "F" + std::to_string(scan - Scan::F1 + 1);
  switch (scan) {
    case Scan::Esc: return "Esc";
    case Scan::F11: return "F11";
    case Scan::F12: return "F12";
    case Scan::Home: return "Home";
    case Scan::Up: return "Up";
    case Scan::PgUp: return "PgUp";
    case Scan::Left: return "Left";
    case Scan::Right: return "Right";
    case Scan::End: return "End";
    case Scan::Down: return "Down";
    case Scan::PgDn: return "PgDn";
    case Scan::Ins: return "Ins";
    case Scan::Del: return "Del";
    // to_string takes the code as an int, so an unnamed key shows its decimal number and not a raw
    // character.
    default: return "Scan" + std::to_string(scan);
  }
}

inline std::string keyLabel(const platform::Key& key) {
  std::string label;
  if (key.shift) label += "Shift_";
  if (key.ctrl) label += "Ctrl_";
  if (key.alt) label += "Alt_";
  if (key.isBreak) return label + "Break";
  if (key.unmappable) return label + "Unmappable";
  switch (key.ch) {
    case 0: return label + scanName(key.scan);
    case platform::Char::Backspace: return label + "Backspace";
    case platform::Char::Tab: return label + "Tab";
    case platform::Char::Enter: return label + "Enter";
    case platform::Char::Esc: return label + "Esc";
    case ' ': return label + "Space";
    default:
      if (key.ch >= '0' && key.ch <= '9') return label + "Digit" + static_cast<char>(key.ch);
      return label + spelled(std::string(1, static_cast<char>(key.ch)));
  }
}

}  // namespace markat::test

namespace markat::platform {

inline void PrintTo(const Key& key, std::ostream* out) { *out << test::keyLabel(key); }

}  // namespace markat::platform
