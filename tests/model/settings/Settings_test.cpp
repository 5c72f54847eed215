/*
 * Checks a settings file that has no keys: a line's position alone says which of the eight values
 * it holds. A file may stop early, and the values it does not reach keep their defaults, while
 * lines after the eighth are ignored. Text is held as loaded and written back with CR LF, with the
 * database name put in upper case at that point. Margins stay text in the settings and become
 * numbers through marginValue.
 */
#include "model/settings/Settings.h"

#include <gtest/gtest.h>

namespace markat::app {
namespace {

TEST(Settings, EmptyFileGivesDefaultsAndTheDefaultFileIs42Bytes) {
  Settings s = parseSettings("");
  // Eight lines: 26 characters of text and 16 bytes of CR LF make the 42.
  const std::string expected = "ADDRESS.LST\r\nY\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nY\r\n";
  EXPECT_EQ(settingsFileBytes(s), expected);
  EXPECT_EQ(expected.size(), 42u);
  EXPECT_FALSE(s.pc8SymbolSet);
}

struct LayoutCase {
  const char* name;
  std::string file;
  Settings expected;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

// The arguments follow the order of the lines in the file, so a case's text and its expected
// values can be compared side by side.
Settings make(std::string db, std::string ret, std::string port, std::string font, std::string size,
              std::string left, std::string top, std::string bar) {
  Settings s;
  s.databaseName = db;
  s.printReturnAddress = ret;
  s.printerPort = port;
  s.fontCode = font;
  s.returnAddressSize = size;
  s.leftMargin = left;
  s.topMargin = top;
  s.printBarCode = bar;
  return s;
}

class SettingsLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SettingsLayouts, LoadsWhatTheFileHoldsAndDefaultsTheRest) {
  const LayoutCase& c = GetParam();
  Settings s = parseSettings(c.file);
  // Comparing the written bytes covers all eight values at once, but writing puts the database
  // name in upper case and would hide a change of its case on loading, hence the separate check
  // below.
  EXPECT_EQ(settingsFileBytes(s), settingsFileBytes(c.expected));
  EXPECT_EQ(s.databaseName, c.expected.databaseName);  // held as loaded, not upper-cased
}

INSTANTIATE_TEST_SUITE_P(
    All, SettingsLayouts,
    ::testing::Values(
        LayoutCase{"five", "FRIENDS.LST\r\nN\r\nLPT2:\r\nT\r\nS\r\n",
                   make("FRIENDS.LST", "N", "LPT2:", "T", "S", "4.0", "2.2", "Y")},
        LayoutCase{"seven", "A.LST\r\nY\r\nLPT3:\r\nG\r\nR\r\n1.5\r\n2.5\r\n",
                   make("A.LST", "Y", "LPT3:", "G", "R", "1.5", "2.5", "Y")},
        LayoutCase{"eight", "A.LST\r\nY\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nN\r\n",
                   make("A.LST", "Y", "LPT1:", "C", "R", "4.0", "2.2", "N")},
        LayoutCase{"extra lines ignored", "A.LST\r\nY\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nN\r\nJUNK\r\nMORE\r\n",
                   make("A.LST", "Y", "LPT1:", "C", "R", "4.0", "2.2", "N")},
        LayoutCase{"lower case and blanks kept", "friends.lst\r\n Y\r\nlpt1:\r\nc\r\nR\r\n4.00\r\n2.20\r\nY\r\n",
                   make("friends.lst", " Y", "lpt1:", "c", "R", "4.00", "2.20", "Y")},
        LayoutCase{"ends within line 3", "B.LST\r\nN\r\n", make("B.LST", "N", "LPT1:", "C", "R", "4.0", "2.2", "Y")},
        LayoutCase{"ends after line 6", "B.LST\r\nN\r\nLPT1:\r\nC\r\nR\r\n3\r\n",
                   make("B.LST", "N", "LPT1:", "C", "R", "3", "2.2", "Y")},
        LayoutCase{"last line without CR LF", "B.LST\r\nN", make("B.LST", "N", "LPT1:", "C", "R", "4.0", "2.2", "Y")},
        LayoutCase{"LF line ends from an editor", "B.LST\nN\nLPT2:\n",
                   make("B.LST", "N", "LPT2:", "C", "R", "4.0", "2.2", "Y")}),
    [](const auto& info) {
      std::string n = info.param.name;
      // gtest takes only letters, digits and underscores in test names, so the blanks become
      // underscores.
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(Settings, LinesLongerThan255BytesAreCutAndTheNextLineStillFollows) {
  // The rest of the long line has to be read and dropped up to its end. Otherwise byte 256 would
  // start the next value and the font code would be "P" characters instead of "T". A line of
  // exactly 255 bytes is kept whole.
  const std::string longPort(100000, 'P');
  Settings s = parseSettings("A.LST\r\nY\r\n" + longPort + "\r\nT\r\nS\r\n");
  EXPECT_EQ(s.printerPort, std::string(255, 'P'));
  EXPECT_EQ(s.fontCode, "T");
  EXPECT_EQ(s.returnAddressSize, "S");
  EXPECT_EQ(parseSettings(std::string(255, 'N')).databaseName.size(), 255u);
}

TEST(Settings, VisibleTextShowsControlBytesAsStandIns) {
  // The length 13 is given because the text holds a zero byte, at which a plain literal would end.
  // Each control byte becomes one '?', so the length stays the same; \x82 is above the control
  // range and stays.
  EXPECT_EQ(visibleText(std::string("LP\x1b[31m\0\x7f\x07T1:", 13)), "LP?[31m???T1:");
  EXPECT_EQ(visibleText("LPT1: \x82"), "LPT1: \x82");
}

TEST(Settings, DatabaseNameIsWrittenInUpperCaseOnly) {
  Settings s = parseSettings("friends.lst\r\ny\r\nlpt1:\r\nc\r\nr\r\n4.0\r\n2.2\r\ny\r\n");
  EXPECT_EQ(settingsFileBytes(s), "FRIENDS.LST\r\ny\r\nlpt1:\r\nc\r\nr\r\n4.0\r\n2.2\r\ny\r\n");
}

TEST(Settings, MarginValueIsTheLeadingDecimalNumber) {
  // Leading blanks are skipped and reading stops at the first character that cannot continue the
  // number, so "1.33x" is 1.33. Text with no number in front gives 0.
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"4.0", 4.0}, {"2.2", 2.2}, {"4 inches", 4.0}, {"", 0.0}, {"abc", 0.0},
               {".5", 0.5},  {"0.75", 0.75}, {" 3", 3.0},      {"-1", -1.0}, {"1.33x", 1.33}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(marginValue(c.text), c.value) << c.text;
}

TEST(Settings, MarginFormatIsFourCharactersRounded) {
  // One decimal, padded on the left to four characters. Halves go away from zero, as 2.25 and
  // -2.25 show, and -0.04 rounds to a zero without its sign. A number too wide for four characters
  // is not cut but gets a '%' in front: 123.45 becomes "%123.5".
  struct Case {
    double value;
    const char* shown;
  } cases[] = {{4, " 4.0"},      {2.2, " 2.2"},   {0.5, " 0.5"},       {8, " 8.0"},
               {4.26, " 4.3"},   {0, " 0.0"},     {12.34, "12.3"},     {2.25, " 2.3"},
               {-2.25, "-2.3"},  {-0.04, " 0.0"}, {123.45, "%123.5"},  {1e20, "%100000000000000000000.0"}};
  for (const Case& c : cases) EXPECT_EQ(formatMargin(c.value), c.shown) << c.value;
}

}  // namespace
}  // namespace markat::app
