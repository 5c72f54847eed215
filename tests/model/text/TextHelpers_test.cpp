// Case folding and blank trimming that leave every byte but A-Z, a-z and the blanks alone.
#include <gtest/gtest.h>

#include "model/text/AsciiCase.h"
#include "model/text/Blanks.h"

namespace markat::app {
namespace {

TEST(AsciiCase, FoldsOnlyTheLettersAToZ) {
  EXPECT_EQ(lowerAscii('Q'), 'q');
  EXPECT_EQ(lowerAscii('@'), '@');
  EXPECT_EQ(lowerAscii('\x8E'), '\x8E');  // code page 437's A with diaeresis
  EXPECT_EQ(lowerAscii("Home ZIP \x8E[]"), "home zip \x8E[]");
  EXPECT_EQ(upperAscii("home zip \x84`{"), "HOME ZIP \x84`{");
}

TEST(AsciiCase, EqualsIgnoringAsciiCase) {
  EXPECT_TRUE(equalsIgnoringAsciiCase("Quoted-Printable", "quoted-PRINTABLE"));
  EXPECT_TRUE(equalsIgnoringAsciiCase("", ""));
  EXPECT_FALSE(equalsIgnoringAsciiCase("home", "homes"));
  EXPECT_FALSE(equalsIgnoringAsciiCase("[", "{"));
  EXPECT_FALSE(equalsIgnoringAsciiCase("\x8E", "\x84"));
}

TEST(Blanks, TrimsTheBlanksAsked) {
  EXPECT_EQ(trimmedBlanks(" \t Line 1 \t"), "Line 1");
  EXPECT_EQ(trimmedBlanks(" \t "), "");
  EXPECT_EQ(trimmedSpaces(" \tA B  "), "\tA B");
  EXPECT_EQ(trimmedOf("\" Name\"", " \t\""), "Name");
  EXPECT_EQ(withoutTrailingSpaces("  1 ELM ST   "), "  1 ELM ST");
  EXPECT_EQ(withoutTrailingSpaces("     "), "");
  EXPECT_EQ(withoutTrailingSpaces(""), "");
}

}  // namespace
}  // namespace markat::app
