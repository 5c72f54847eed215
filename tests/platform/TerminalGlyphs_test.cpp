/*
 * Checks the two replacements narrowGlyph gives for a byte: a line-drawing letter, 0 where there
 * is none, and a plain ASCII character. A table pins chosen bytes to exact answers, and a sweep
 * over all 256 values checks that the ASCII one can always be printed.
 */
#include "platform/TerminalGlyphs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace markat::platform {
namespace {

// The acs value is compared in all cases, including 0 for no line-drawing letter. An ascii of 0
// means that the case leaves the ASCII character unchecked.
struct GlyphCase {
  int byte;
  char acs;
  char ascii;
};
// GoogleTest calls this to show the parameter; byte is an int, so it prints as a number and not as
// a character.
void PrintTo(const GlyphCase& c, std::ostream* out) { *out << "byte " << c.byte; }

class NarrowGlyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(NarrowGlyphs, StandIn) {
  NarrowGlyph glyph = narrowGlyph(static_cast<std::uint8_t>(GetParam().byte));
  EXPECT_EQ(glyph.acs, GetParam().acs);
  if (GetParam().ascii != 0) {
    EXPECT_EQ(glyph.ascii, GetParam().ascii);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, NarrowGlyphs,
                         ::testing::Values(GlyphCase{'A', 0, 'A'}, GlyphCase{0x00, 0, ' '}, GlyphCase{0x01, 0, '@'},
                                           GlyphCase{0x82, 0, 'e'},  // é
                                           GlyphCase{0x9A, 0, 'U'},  // Ü
                                           GlyphCase{0xAB, 0, '%'},  // ½
                                           GlyphCase{0xAF, 0, '>'},  // »
                                           GlyphCase{0xE1, 0, 'B'},  // ß
                                           GlyphCase{0xB3, 'x', '|'},  // │
                                           GlyphCase{0xBA, 'x', '|'},  // ║
                                           GlyphCase{0xC9, 'l', '+'},  // ╔
                                           GlyphCase{0xBB, 'k', 0},  // ╗
                                           GlyphCase{0xC8, 'm', 0},  // ╚
                                           GlyphCase{0xBC, 'j', 0},  // ╝
                                           GlyphCase{0xCD, 'q', '='},  // ═
                                           GlyphCase{0xCE, 'n', '+'},  // ╬
                                           GlyphCase{0xDA, 'l', 0},  // ┌
                                           GlyphCase{0xC4, 'q', '-'},  // ─
                                           GlyphCase{0xB1, 'a', 0},  // ▒
                                           GlyphCase{0xDB, '0', 0},  // █
                                           GlyphCase{0xF8, 'f', 0},  // °
                                           GlyphCase{0xFF, 0, ' '}),
                         [](const ::testing::TestParamInfo<GlyphCase>& info) {
                           // Test names must be unique and made of letters and digits, so 0xC9
                           // becomes xC9; two cases for the same byte would clash.
                           char name[8];
                           std::snprintf(name, sizeof name, "x%02X", static_cast<unsigned>(info.param.byte));
                           return std::string(name);
                         });

TEST(NarrowGlyphs, EveryByteHasAPrintableStandIn) {
  for (int byte = 0; byte < 256; ++byte) {
    char ascii = narrowGlyph(static_cast<std::uint8_t>(byte)).ascii;
    // The range runs from space to tilde. A char that came out negative, where char is signed,
    // fails the first half.
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << "byte " << byte;
  }
}

}  // namespace
}  // namespace markat::platform
