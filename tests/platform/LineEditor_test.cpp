/*
 * Types scripted keys into editLine on a Screen and checks the returned line, the bells and the
 * text shown. A character without a code page 437 form is passed to the transliteration, and its
 * spelling goes in at the cursor or is refused whole with a bell.
 */
#include "platform/LineEditor.h"

#include <gtest/gtest.h>

#include <vector>

namespace markat::platform {
namespace {

// The spelling a transliteration would give, for the characters these cases type.
std::string spelling(char32_t ch) {
  switch (ch) {
    case U'\u20AC': return "EUR";
    case U'\u0142': return "l";
    case U'\u2603': return "";        // no Latin form
    case U'\u2400': return "\x1b[";   // a spelling that would smuggle in a command
    default: return "?";
  }
}

struct TypingCase {
  const char* name;
  std::vector<Key> keys;  // Enter is added
  // Limits the line after spelling: "ab" plus "EUR" would be 5 characters, so with a limit of 4
  // nothing of it goes in.
  int maxLength;
  bool withTransliteration;
  std::string line;
  int bells;
};

class TypedCharacterOutsideCp437 : public testing::TestWithParam<TypingCase> {};

TEST_P(TypedCharacterOutsideCp437, IsSpelledOrRefusedWithABell) {
  const TypingCase& c = GetParam();
  Screen screen;
  screen.locate(5, 10);
  std::vector<Key> keys = c.keys;
  keys.push_back(Key::character(Char::Enter));
  // Reading past the added Enter makes at() throw, so an editor that does not stop at Enter fails
  // the test.
  std::size_t next = 0;
  std::string line = editLine(
      screen, [&] { return keys.at(next++); }, c.maxLength, c.withTransliteration ? Transliterate(spelling) : Transliterate());
  EXPECT_EQ(line, c.line);
  EXPECT_EQ(screen.bellCount(), c.bells);
  // The line starts at column 10, so the five characters of "aEURb" end at column 14.
  EXPECT_EQ(screen.text(5, 10, 9 + static_cast<int>(line.size())), line);
}

const Key a = Key::character('a'), b = Key::character('b');

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedCharacterOutsideCp437,
    testing::Values(
        TypingCase{"EuroSpelledAtTheCursor", {a, Key::unmappableCharacter(U'\u20AC'), b}, 255, true, "aEURb", 0},
        TypingCase{"SpelledBeforeTheCursor", {a, b, Key::extended(Scan::Left), Key::unmappableCharacter(U'\u0142')},
                   255, true, "alb", 0},
        TypingCase{"WithoutTransliterationABell", {a, Key::unmappableCharacter(U'\u20AC'), b}, 255, false, "ab", 1},
        TypingCase{"NoLatinFormABell", {a, Key::unmappableCharacter(U'\u2603')}, 255, true, "a", 1},
        TypingCase{"ControlBytesInTheSpellingRefused", {a, Key::unmappableCharacter(U'\u2400')}, 255, true, "a", 1},
        TypingCase{"BrokenUtf8NeverSpelled", {a, Key::unmappableCharacter()}, 255, true, "a", 1},
        TypingCase{"SpellingThatDoesNotFitRefusedWhole", {a, b, Key::unmappableCharacter(U'\u20AC')}, 4, true, "ab", 1}),
    [](const testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::platform
