/*
 * Drives a Screen through cursor moves, colours and writes, then reads its cells back to pin down
 * wrapping, scrolling and clearing. Rows and columns count from 1, and write carries on where the
 * previous write left the cursor, in the colours last set. The last test converts between UTF-8
 * text and code page 437 bytes.
 */
#include "platform/Screen.h"

#include <gtest/gtest.h>

#include "platform/Cp437.h"

namespace markat::platform {
namespace {

TEST(Screen, WritingTheLastColumnNeverScrolls) {
  Screen s;
  s.writeAt(1, 1, "top");
  s.setColour(4, 0);
  s.writeAt(25, 1, std::string(80, '\xDB'));
  s.writeAt(24, 80, "x");
  EXPECT_EQ(s.text(1, 1, 3), "top");
  EXPECT_EQ(s.text(25), std::string(80, '\xDB'));
  EXPECT_EQ(s.charAt(24, 80), 'x');
}

TEST(Screen, ColoursAndBlinkPerCell) {
  Screen s;
  // 31 is 16 + 15: the 16 turns blinking on and the cell keeps foreground 15.
  s.setColour(31, 0);
  s.writeAt(3, 5, "W");
  s.setColour(14, 4);
  s.write("Y");
  EXPECT_EQ(s.cell(3, 5), (Cell{'W', 15, 0, true}));
  EXPECT_EQ(s.cell(3, 6), (Cell{'Y', 14, 4, false}));
}

TEST(Screen, ClearRowsUsesTheCurrentBackground) {
  Screen s;
  s.writeAt(20, 1, "old");
  s.setColour(7, 1);
  s.clearRows(20, 24);
  EXPECT_EQ(s.cell(20, 1), (Cell{' ', 7, 1, false}));
  EXPECT_EQ(s.cell(24, 80), (Cell{' ', 7, 1, false}));
  EXPECT_EQ(s.cell(19, 1), Cell{});
}

TEST(Screen, LineBreakOnTheWindowsLastRowScrollsOnlyTheWindow) {
  Screen s;
  s.writeAt(13, 1, "above");
  s.writeAt(24, 1, "below");
  s.setScrollWindow(14, 23);
  s.locate(14, 7);
  for (int i = 1; i <= 12; ++i) {
    s.write("row " + std::to_string(i));
    s.newline();
  }
  EXPECT_EQ(s.text(13, 1, 5), "above");
  EXPECT_EQ(s.text(24, 1, 5), "below");
  EXPECT_EQ(s.text(14, 1, 6), "row 4 ");  // rows 1-3 scrolled away; rows 4-12 on 14-22
  EXPECT_EQ(s.text(22, 1, 6), "row 12");
  EXPECT_EQ(s.text(23, 1, 6), std::string(6, ' '));
}

TEST(Screen, TextPastTheLastColumnWrapsToTheNextRow) {
  Screen s;
  s.writeAt(5, 79, "abc");
  EXPECT_EQ(s.text(5, 79, 80), "ab");
  EXPECT_EQ(s.charAt(6, 1), 'c');
}

TEST(Cp437, BoxBlockShadeAndAccentedCharactersRoundTrip) {
  std::string bytes = toCp437("╔═╗║╚╝█▒▓░½éÉ");
  EXPECT_EQ(bytes, "\xC9\xCD\xBB\xBA\xC8\xBC\xDB\xB1\xB2\xB0\xAB\x82\x90");
  EXPECT_EQ(toUtf8(bytes), "╔═╗║╚╝█▒▓░½éÉ");
  EXPECT_FALSE(unicodeToCp437(U'€').has_value());
}

}  // namespace
}  // namespace markat::platform
