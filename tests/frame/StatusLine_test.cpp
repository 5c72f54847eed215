/*
 * Checks the status line on screen row 25, column by column. A test changes the program's settings
 * where it needs to, draws the line once and compares spans of cells with the expected text and
 * colours. Settings have to be changed before draw(), since the comparison reads the cells as that
 * call left them. The expected text is UTF-8 and is converted to CP437 first, so that a character
 * such as ║ is one byte and fills one column.
 */
#include <gtest/gtest.h>

#include "frame/ScreenPieces.h"
#include "platform/Cp437.h"
#include "platform/ScriptedConsole.h"
#include "support/Session.h"

namespace markat::app {
namespace {

using platform::toCp437;

// Both ends are inclusive, so the text must have to - from + 1 characters.
struct Span {
  int from, to;
  const char* text;  // UTF-8; empty for the bar cells
  int fg, bg;
};

class StatusLineTest : public ::testing::Test {
 protected:
  void draw() { StatusLine(program.state()); }
  void expectSpans(const std::vector<Span>& spans) {
    const platform::Screen& s = program.screen();
    for (const Span& span : spans) {
      // An empty text stands for a run of byte DB, as long as the span is wide.
      std::string expected = span.text[0] ? toCp437(span.text) : std::string(span.to - span.from + 1, '\xDB');
      EXPECT_EQ(s.text(25, span.from, span.to), expected) << "columns " << span.from << "-" << span.to;
      for (int c = span.from; c <= span.to; ++c) {
        EXPECT_EQ(s.cell(25, c).foreground, span.fg) << "column " << c;
        EXPECT_EQ(s.cell(25, c).background, span.bg) << "column " << c;
      }
    }
  }
  test::Session session;
  Program& program = session.program();
};

// The spans cover columns 1 to 80 without a gap, so a shift of one column anywhere shows up.
TEST_F(StatusLineTest, DefaultsMatchTheWorkedExampleCellByCell) {
  draw();
  expectSpans({
      {1, 1, "", 4, 0},
      {2, 12, "ADDRESS.LST", 15, 4},
      {13, 13, "", 4, 0},
      {14, 16, " ║ ", 0, 4},
      {17, 21, "LPT1:", 15, 4},
      {22, 24, " ║ ", 0, 4},
      {25, 39, "RETURN ADDRESS=", 15, 4},
      {40, 40, "Y", 15, 4},
      {41, 43, " ║ ", 0, 4},
      {44, 47, "BAR ", 15, 4},
      {48, 48, "║", 0, 4},
      {49, 58, " L MARGIN=", 15, 4},
      {59, 62, " 4.0", 15, 4},
      {63, 63, "\"", 15, 4},
      {64, 64, "║", 0, 4},
      {65, 74, " T MARGIN=", 15, 4},
      {75, 78, " 2.2", 15, 4},
      {79, 79, "\"", 15, 4},
      {80, 80, "", 4, 0},
  });
  // Drawing must leave the colour at 7 on 0 for whatever is printed next.
  EXPECT_EQ(program.screen().colour().foreground, 7);
  EXPECT_EQ(program.screen().colour().background, 0);
}

TEST_F(StatusLineTest, BarCodeOffLeavesFourBlanksAndMovesNothing) {
  program.state().settings.printBarCode = "N";
  draw();
  expectSpans({{44, 47, "    ", 15, 4}, {48, 48, "║", 0, 4}, {59, 62, " 4.0", 15, 4}});
}

TEST_F(StatusLineTest, MarginsShowInTheirFormat) {
  program.state().settings.leftMargin = "0.5";
  program.state().settings.topMargin = "8";
  draw();
  expectSpans({{59, 62, " 0.5", 15, 4}, {75, 78, " 8.0", 15, 4}});
}

TEST_F(StatusLineTest, TwelveCharacterNameTouchesTheSeparator) {
  program.state().settings.databaseName = "CUSTOMER.LST";
  draw();
  expectSpans({{2, 13, "CUSTOMER.LST", 15, 4}, {14, 16, " ║ ", 0, 4}});
}

TEST_F(StatusLineTest, LongerNameIsCutByTheSeparator) {
  program.state().settings.databaseName = "ABCDEFGHIJKLMNOP";
  draw();
  expectSpans({{2, 13, "ABCDEFGHIJKL", 15, 4}, {14, 16, " ║ ", 0, 4}, {17, 21, "LPT1:", 15, 4}});
}

// Values from a hand-edited settings file can make the line longer than the row.
TEST_F(StatusLineTest, TextBeyondColumn80IsLeftOutNotWrappedOverTheName) {
  // 123 does not fit the four-column format, so it prints as "%123.0", six wide, and moves the
  // rest two columns right. The top margin then starts at column 77 and "%456.0" would end at 82;
  // its last two characters are dropped.
  program.state().settings.leftMargin = "123";
  program.state().settings.topMargin = "456";
  draw();
  expectSpans({
      {1, 1, "", 4, 0},
      {2, 12, "ADDRESS.LST", 15, 4},
      {59, 64, "%123.0", 15, 4},
      {77, 80, "%456", 15, 4},
  });
}

}  // namespace
}  // namespace markat::app
