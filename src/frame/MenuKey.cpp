/*
 * Folds one character from Keyboard::nextChar; a held hot key throws HotKeyInterrupt.
 */
#include "frame/MenuKey.h"

#include "model/text/AsciiCase.h"

namespace markat::app {

std::uint8_t MenuKey(Keyboard& keyboard) {
  return static_cast<std::uint8_t>(upperAscii(static_cast<char>(keyboard.nextChar())));
}

}  // namespace markat::app
