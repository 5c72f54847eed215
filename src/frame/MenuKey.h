#pragma once
// One menu key: no echo, a to z folded to upper case, nothing else folded. Keys without a
// character (cursor and function keys, Alt combinations) never answer a menu or a letter
// prompt; a wait for any key reads Keyboard::nextKey instead.
#include <cstdint>

#include "frame/HotKeys.h"

namespace markat::app {

std::uint8_t MenuKey(Keyboard& keyboard);

}  // namespace markat::app
