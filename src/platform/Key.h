#pragma once
// One key press with PC semantics: a code page 437 character, or code 0 and a scan code.
#include <cstdint>

namespace markat::platform {

namespace Scan {
constexpr std::uint8_t Esc = 1;
constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                       F9 = 67, F10 = 68, F11 = 133, F12 = 134;
constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                       PgDn = 81, Ins = 82, Del = 83;
}  // namespace Scan

namespace Char {
constexpr std::uint8_t Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
}

struct Key {
  std::uint8_t ch = 0;    // the character, 0 for a key without one
  std::uint8_t scan = 0;  // the PC scan code when ch is 0 (and 1 for Esc)
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool unmappable = false;  // a typed character that code page 437 cannot hold
  char32_t codePoint = 0;   // that character, when the terminal sent it as valid UTF-8
  bool isBreak = false;     // Ctrl+C, the terminal's Ctrl+Break

  static Key character(std::uint8_t c) { return Key{c, c == Char::Esc ? Scan::Esc : std::uint8_t{0}}; }
  static Key extended(std::uint8_t scanCode) { return Key{0, scanCode}; }
  static Key breakKey() { Key k; k.isBreak = true; return k; }
  static Key unmappableCharacter(char32_t codePoint = 0) {
    Key k;
    k.unmappable = true;
    k.codePoint = codePoint;
    return k;
  }

  bool modified() const { return shift || ctrl || alt; }
  bool isExtended(std::uint8_t scanCode) const { return ch == 0 && !unmappable && !isBreak && scan == scanCode; }
  bool operator==(const Key&) const = default;
};

}  // namespace markat::platform
