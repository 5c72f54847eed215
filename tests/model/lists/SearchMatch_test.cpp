#include "model/lists/SearchMatch.h"

#include <gtest/gtest.h>

#include "model/lists/AddressRecord.h"

namespace markat::db {
namespace {

TEST(SearchMatch, FoldsCaseAndAccentsAndTestsThePaddedLine) {
  struct Case {
    const char* line;
    std::string search;
    bool matches;
  } cases[] = {
      {"SMITH, JOHN", "smith", true},
      {"Smithfield Road", "smith", true},
      {"Goldsmith", "SMITH", true},
      {"Goldsmith", "smyth", false},
      {"\x90" "COLE", "\x82", true},        // e acute finds E acute
      {"\x82" "cole", "\x82" "COLE", true},
      {"M\x81" "ller", "M\x9A" "LLER", true},  // MÜLLER, müller and muller find Müller
      {"M\x81" "ller", "m\x81" "ller", true},
      {"M\x81" "ller", "muller", true},
      {"Fran\x87" "ois", "francois", true},
      {"Stra\xE1" "e 5", "strasse", true},
      {"Stra\xE1" "e 5", "STRASSE 5", true},
      {"\x91" "lfric", "ae", true},           // æ
      {"\x92" "LFRIC", "\x91" "l", true},       // Æ and æ
      {"Muller", "m\x81" "ller", true},        // folded in the text typed too
      {"Mueller", "m\x81" "ller", false},      // ü is u, not ue
      {"\x9B" "5", "c5", false},              // a cent sign is no letter
      {"O'BRIEN", "o'brien", true},
      {"JONES", "jones ", true},             // trailing blanks meet the padding
      {"JONES", " jones", false},
      {"ANN", std::string(LineWidth - 3, ' '), true},
      {"", std::string(LineWidth, ' '), true},
      {"", std::string(LineWidth + 1, ' '), false},  // longer than any line
      {"A1-B2", "a1-b2", true},
      {"[X]", "{x}", false},                 // brackets are not letters
  };
  for (const Case& c : cases)
    EXPECT_EQ(lineMatches(fitLine(c.line), c.search), c.matches) << '"' << c.line << "\" / \"" << c.search << '"';
}

TEST(SearchMatch, CentredColumnRoundsHalvesToEven) {
  struct Case {
    int length, column;
  } cases[] = {
      {19 + 2, 30}, {19 + 4, 28}, {19 + 5, 28}, {19 + 1, 30}, {19 + 3, 29},
      {19 + 31, 15}, {79, 1}, {80, 1}, {81, 1}, {200, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(centredColumn(c.length), c.column) << "length " << c.length;
}

}  // namespace
}  // namespace markat::db
