#pragma once
// One menu key: no echo, a to z folded to upper case, nothing else folded.
#include <cstdint>

#include "frame/HotKeys.h"

namespace markat::app {

std::uint8_t MenuKey(Keyboard& keyboard);

}  // namespace markat::app
