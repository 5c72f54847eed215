#include "frame/MenuKey.h"

namespace markat::app {

std::uint8_t MenuKey(Keyboard& keyboard) {
  std::uint8_t c = keyboard.nextChar();
  return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

}  // namespace markat::app
