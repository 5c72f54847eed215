#pragma once
// How a code page 437 byte is shown on a terminal that cannot show Unicode: a line-drawing
// (ACS) character where the terminal has one of that shape, otherwise a plain ASCII look-alike.
#include <cstdint>

namespace markat::platform {

struct NarrowGlyph {
  char acs;    // the alternate character set letter (as in terminfo's acsc), or 0 for none;
               // the stand-in is used where a terminal lacks the character
  char ascii;  // the plain stand-in
};

NarrowGlyph narrowGlyph(std::uint8_t byte);

}  // namespace markat::platform
