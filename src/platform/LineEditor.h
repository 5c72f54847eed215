#pragma once
// The console's line input: typed characters echoed from the cursor, with Backspace,
// Left, Right, Home, End, Delete and Ctrl+U (erase up to the cursor); Enter ends the line.
#include <functional>
#include <string>
#include <string_view>

#include "platform/Key.h"
#include "platform/Screen.h"

namespace markat::platform {

constexpr int MaxLineLength = 255;
constexpr std::uint8_t CtrlU = 0x15;

// The code page 437 spelling of a typed character that code page 437 lacks (€ as "EUR");
// empty when there is none.
using Transliterate = std::function<std::string(char32_t)>;

// Reads one line starting at the cursor. Control characters never enter the line (they
// would reach records and printers as commands); a character with no code page 437 form
// is entered as its transliteration, and refused with a bell when it has none or it
// does not fit, as is a full line. Text longer than the rest of the row scrolls within
// it instead of wrapping. Up in the empty line brings back `recalled` to be changed.
std::string editLine(Screen& screen, const std::function<Key()>& nextKey, int maxLength = MaxLineLength,
                     const Transliterate& transliterate = {}, std::string_view recalled = {});

}  // namespace markat::platform
