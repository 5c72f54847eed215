#pragma once
// The console's line input: typed characters echoed from the cursor, with Backspace,
// Left, Right, Home, End and Delete; Enter ends the line.
#include <functional>
#include <string>

#include "platform/Key.h"
#include "platform/Screen.h"

namespace markat::platform {

constexpr int MaxLineLength = 255;

// Reads one line starting at the cursor. Control characters never enter the line (they
// would reach records and printers as commands); a character with no code page 437 form
// and a full line are refused with a bell. Text longer than the rest of the row scrolls
// within it instead of wrapping.
std::string editLine(Screen& screen, const std::function<Key()>& nextKey, int maxLength = MaxLineLength);

}  // namespace markat::platform
