#include "platform/TerminalGlyphs.h"

#include <string_view>

#include "platform/Cp437.h"

namespace markat::platform {
namespace {

// Stand-ins, indexed from the first byte of each range.
constexpr std::string_view kControlGlyphs = " @@*****#o#oodd*><|!PS-|^v><L-^v";            // 0x00-0x1F
constexpr std::string_view kLatinGlyphs = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--%%!<>";  // 0x80-0xAF
constexpr std::string_view kGreekAndMathGlyphs = "aBGpSsutFOOd8fen=+><()/~o..vn2# ";         // 0xE0-0xFF
// The single and double lines of 0xB3-0xDA by shape: vertical, tees, corners, horizontal, cross.
constexpr std::string_view kBoxShapes = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";

struct AcsGlyph {
  std::uint8_t byte;
  char acs;
};
// Glyphs outside the box range that the alternate character set also has.
constexpr AcsGlyph kOtherAcsGlyphs[] = {
    {0x04, '`'}, {0x10, '+'}, {0x11, ','}, {0x18, '-'}, {0x19, '.'}, {0x1A, '+'}, {0x1B, ','},
    {0x1E, '-'}, {0x1F, '.'}, {0x9C, '}'}, {0xE3, '{'}, {0xF1, 'g'}, {0xF2, 'z'}, {0xF3, 'y'},
    {0xF8, 'f'}, {0xF9, '~'}, {0xFA, '~'}, {0xFE, '0'},
};

// A line stands in as a line, a corner, tee or cross as '+'.
NarrowGlyph boxGlyph(std::uint8_t byte) {
  const char shape = kBoxShapes[byte - 0xB3];
  if (shape == 'q') return {shape, byte == static_cast<std::uint8_t>(glyph::DoubleHorizontal) ? '=' : '-'};
  if (shape == 'x') return {shape, '|'};
  return {shape, '+'};
}

}  // namespace

NarrowGlyph narrowGlyph(std::uint8_t byte) {
  char ascii = '?';
  if (byte < 0x20) ascii = kControlGlyphs[byte];
  else if (byte < 0x7F) ascii = static_cast<char>(byte);
  else if (byte == 0x7F) ascii = '^';
  else if (byte < 0xB0) ascii = kLatinGlyphs[byte - 0x80];
  else if (byte < 0xB3) return {'a', '#'};  // the three shades
  else if (byte <= 0xDA) return boxGlyph(byte);
  else if (byte < 0xE0) return {'0', '#'};  // full and half blocks
  else ascii = kGreekAndMathGlyphs[byte - 0xE0];
  for (const AcsGlyph& g : kOtherAcsGlyphs)
    if (g.byte == byte) return {g.acs, ascii};
  return {0, ascii};
}

}  // namespace markat::platform
