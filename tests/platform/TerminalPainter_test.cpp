#include "platform/TerminalPainter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Cp437.h"

namespace markat::platform {
namespace {

// A terminal whose control strings read as words, so that the bytes can be read back.
TerminalCapabilities readableTerminal() {
  TerminalCapabilities caps;
  caps.enterFullScreen = "<smcup>";
  caps.leaveFullScreen = "<rmcup>";
  caps.clearScreen = "<clear>";
  caps.clearToLineEnd = "<el>";
  caps.eraseCharacters = "<ech%p1%d>";
  // The %i adds one to both parameters, so row 0, column 0 comes out as <1,1>, matching the
  // Screen's own counting.
  caps.cursorAddress = "<%i%p1%d,%p2%d>";
  caps.hideCursor = "<hide>";
  caps.showCursor = "<show>";
  caps.plain = "<sgr0>";
  caps.bold = "<bold>";
  caps.blink = "<blink>";
  caps.reverse = "<rev>";
  caps.defaultColours = "<op>";
  caps.foreground = "<fg%p1%d>";
  caps.background = "<bg%p1%d>";
  caps.colours = 16;
  caps.enterLineDrawing = "<as>";
  caps.leaveLineDrawing = "<ae>";
  // The characters go in pairs, a line-drawing letter and then what to send for it: l is sent as
  // L, k as K.
  caps.lineDrawingPairs = "lLkKqQxX";
  caps.sound = "<bel>";
  caps.autoMargins = true;
  caps.lateWrap = true;
  return caps;
}

// The bytes of a paint after a first one that showed the screen as it was.
template <typename Change>
std::string paintAfter(TerminalPainter& painter, Screen& screen, Change change) {
  // This output is dropped; painting it brings the painter's memory level with the screen, so that
  // the second paint holds the change alone.
  std::string first;
  painter.paint(screen, first);
  change(screen);
  std::string second;
  painter.paint(screen, second);
  return second;
}

class Painter : public ::testing::Test {
 protected:
  TerminalPainter painter{readableTerminal(), true};
  Screen screen;
};

TEST_F(Painter, FirstPaintClearsInTheTerminalsColoursThenSendsEveryRowAndTheCursor) {
  screen.writeAt(1, 1, "A");
  screen.locate(3, 7);
  screen.showCursor(true);
  std::string out;
  painter.paint(screen, out);
  // An rfind from position 0 can match just at the start, so this tests the prefix. The terminal's
  // own colours are restored before the clear, and the screen's colours are set after it.
  EXPECT_EQ(out.rfind("<sgr0><op><clear><1,1><fg7><bg0>A", 0), 0u) << out;
  for (int row = 2; row <= ScreenRows; ++row)
    EXPECT_NE(out.find("<" + std::to_string(row) + ",1>"), std::string::npos) << "row " << row << " was not sent";
  // The last 11 bytes are the 5 of the cursor move and the 6 of <show>; the cursor is placed
  // before it appears.
  EXPECT_EQ(out.substr(out.size() - 11), "<3,7><show>");
}

TEST_F(Painter, AnUnchangedScreenSendsNothingAndOneChangedCellSendsOnlyItself) {
  EXPECT_EQ(paintAfter(painter, screen, [](Screen&) {}), "");
  const std::string out = paintAfter(painter, screen, [](Screen& s) {
    s.setColour(14, 1);
    s.writeAt(10, 20, "X");
    s.locate(1, 1);
  });
  // PC numbers use 1 for blue and 4 for red, the terminal the reverse: 14 = 8+4+2 becomes 8+1+2 =
  // 11, and 1 becomes 4. The final move is there because the screen's cursor went to 1,1.
  EXPECT_EQ(out, "<10,20><fg11><bg4>X<1,1>");
  // The colours are not sent again while they hold.
  EXPECT_EQ(paintAfter(painter, screen, [](Screen& s) { s.writeAt(12, 5, "Y"); }), "<12,5>Y");
}

TEST_F(Painter, AFewUnchangedCellsBeforeAChangeAreSentAgainInsteadOfAMove) {
  screen.writeAt(5, 1, "abcdefghij");
  const std::string nearby = paintAfter(painter, screen, [](Screen& s) {
    s.writeAt(5, 1, "A");
    s.writeAt(5, 4, "D");
  });
  // Sending b and c again takes two bytes, while the move <5,4> would take five.
  EXPECT_EQ(nearby, "<5,1>AbcD");
  const std::string far = paintAfter(painter, screen, [](Screen& s) {
    s.writeAt(5, 1, "a");
    s.writeAt(5, 10, "J");
  });
  // Here eight unchanged cells lie between the changes, more than the six bytes of <5,10>, so the
  // move is sent.
  EXPECT_EQ(far, "<5,1>a<5,10>J");
}

TEST_F(Painter, TurningAnAttributeOffResetsAndSendsTheColoursAgain) {
  const std::string out = paintAfter(painter, screen, [](Screen& s) {
    s.setColour(16 + 2, 0);  // blinking green
    s.writeAt(2, 1, "B");
    s.setColour(2, 0);
    s.write("C");
  });
  // The background is missing before B because it is still 0 from the first paint. Blinking is
  // ended by <sgr0>, which also drops the colours, so both must follow again before C.
  EXPECT_EQ(out, "<2,1><blink><fg2>B<sgr0><fg2><bg0>C");
}

struct ModeCase {
  const char* name;
  int colours;
  ColourMode mode;
  const char* brightYellowOnBlue;
  const char* greyOnBlack;
};
void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class PainterColourModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PainterColourModes, PcColoursBecomeTheTerminalsOwn) {
  TerminalCapabilities caps = readableTerminal();
  caps.colours = GetParam().colours;
  TerminalPainter painter(caps, true);
  EXPECT_EQ(painter.colourMode(), GetParam().mode);
  Screen screen;
  std::string out = paintAfter(painter, screen, [](Screen& s) {
    s.setColour(14, 1);
    s.writeAt(2, 1, "Y");
    s.setColour(7, 0);
    s.write("g");
  });
  EXPECT_EQ(out, std::string("<2,1>") + GetParam().brightYellowOnBlue + "Y" + GetParam().greyOnBlack + "g");
}

// With eight colours, bold stands for the bright bit: 14 loses its 8, and the remaining 6 maps to
// 3. With none, bold and reverse stand for a bright colour on a background that is not black.
// Going back to grey takes a reset in both modes, to get rid of those attributes.
INSTANTIATE_TEST_SUITE_P(
    Table, PainterColourModes,
    ::testing::Values(ModeCase{"sixteen", 256, ColourMode::Sixteen, "<fg11><bg4>", "<fg7><bg0>"},
                      ModeCase{"eight", 8, ColourMode::EightWithBold, "<bold><fg3><bg4>", "<sgr0><fg7><bg0>"},
                      ModeCase{"none", 0, ColourMode::Monochrome, "<bold><rev>", "<sgr0>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PainterColourNumbers, SetfTerminalsTakeThePcNumbersAsTheyAre) {
  TerminalCapabilities caps = readableTerminal();
  caps.pcColourNumbers = true;
  TerminalPainter painter(caps, true);
  Screen screen;
  std::string out = paintAfter(painter, screen, [](Screen& s) {
    s.setColour(12, 1);
    s.writeAt(2, 1, "R");
  });
  EXPECT_EQ(out, "<2,1><fg12><bg1>R");
}

TEST(PainterNarrow, BoxGlyphsUseTheTerminalsLineDrawingOrAnAsciiStandIn) {
  Screen screen;
  screen.writeAt(1, 1, toCp437("╔═╗A"));
  TerminalPainter lineDrawing(readableTerminal(), false);
  std::string out = paintAfter(lineDrawing, screen, [](Screen& s) { s.writeAt(2, 1, toCp437("╔═╗A")); });
  // A run of box glyphs shares one switch into line drawing, and the switch back comes before the
  // ordinary A, which would otherwise be read as a line-drawing letter.
  EXPECT_EQ(out, "<2,1><as>LQK<ae>A");

  TerminalCapabilities none = readableTerminal();
  none.lineDrawingPairs.clear();
  TerminalPainter ascii(none, false);
  out = paintAfter(ascii, screen, [](Screen& s) { s.writeAt(3, 1, toCp437("╔═╗A")); });
  EXPECT_EQ(out, "<3,1>+=+A");
}

struct CornerCase {
  const char* name;
  bool lateWrap;
  bool margins;
  const char* insertCharacter;
  const char* sent;
};
void PrintTo(const CornerCase& c, std::ostream* out) { *out << c.name; }

class PainterLastCell : public ::testing::TestWithParam<CornerCase> {};

// A character in the bottom right cell can make a terminal wrap and scroll the whole picture up.
// The cases go through the ways to fill that cell, down to leaving it out when the terminal offers
// none of them.
TEST_P(PainterLastCell, NeverScrollsTheTerminal) {
  TerminalCapabilities caps = readableTerminal();
  caps.lateWrap = GetParam().lateWrap;
  if (GetParam().margins) {
    caps.marginsOff = "<rmam>";
    caps.marginsOn = "<smam>";
  }
  caps.insertCharacter = GetParam().insertCharacter;
  TerminalPainter painter(caps, true);
  Screen screen;
  const std::string out = paintAfter(painter, screen, [](Screen& s) {
    s.writeAt(25, 79, "yz");
    s.locate(1, 1);
  });
  EXPECT_EQ(out, std::string("<25,79>y") + GetParam().sent + "<1,1>");
}

INSTANTIATE_TEST_SUITE_P(Table, PainterLastCell,
                         ::testing::Values(CornerCase{"waits_to_wrap", true, false, "", "z"},
                                           CornerCase{"margins_turned_off", false, true, "", "<rmam>z<smam>"},
                                           // z written at column 79, then y put in before it
                                           CornerCase{"pushed_in", false, false, "<ich1>", "<25,79>z<25,79><ich1>y"},
                                           CornerCase{"left_out", false, false, "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PainterErase, RunsOfBlanksAreErasedWhereTheErasedCellsTakeTheBackground) {
  TerminalCapabilities caps = readableTerminal();
  caps.backColourErase = true;
  Screen screen;
  screen.writeAt(4, 1, std::string(ScreenCols, 'x'));
  auto blanked = [](Screen& s) {
    // Row 4 becomes a, ten blanks, b at column 12, three blanks, c at column 16 and 64 blanks up
    // to column 80.
    s.writeAt(4, 1, "a" + std::string(10, ' ') + "b" + std::string(3, ' ') + "c");
    s.writeAt(4, 17, std::string(ScreenCols - 16, ' '));
    s.locate(1, 1);
  };
  TerminalPainter exact(caps, true);
  // Erasing does not move the cursor, hence <4,12> after <ech10>. Three blanks are shorter to send
  // than to erase.
  EXPECT_EQ(paintAfter(exact, screen, blanked), "<4,1>a<ech10><4,12>b   c<el><1,1>");

  // In a wider terminal the end of the row lies outside the screen and stays as it is.
  Screen again;
  again.writeAt(4, 1, std::string(ScreenCols, 'x'));
  TerminalPainter wide(caps, true);
  // With 100 columns, <el> would also erase columns 81 to 100, so the painter erases exactly 80 -
  // 16 = 64 cells.
  wide.forget(30, 100);
  std::string out = paintAfter(wide, again, blanked);
  EXPECT_EQ(out.find("<el>"), std::string::npos) << out;
  EXPECT_NE(out.find("c<ech64><1,1>"), std::string::npos) << out;

  // Without bce an erase would leave the terminal's own background: blanks are sent.
  Screen third;
  third.writeAt(4, 1, std::string(ScreenCols, 'x'));
  TerminalPainter plain(readableTerminal(), true);
  out = paintAfter(plain, third, blanked);
  EXPECT_EQ(out.find("<ech"), std::string::npos) << out;
  EXPECT_NE(out.find("<4,1>a" + std::string(10, ' ') + "b"), std::string::npos) << out;
}

TEST_F(Painter, AMessageClearsTheTerminalAndTheNextPaintSendsEveryCell) {
  painter.forget(10, 20);
  std::string out;
  painter.message("first line that is long\nsecond", out);
  // The first line is cut at the 20 columns given to forget, and the line break becomes a cursor
  // move to row 2.
  EXPECT_EQ(out, "<sgr0><op><clear><1,1>first line that is l<2,1>second<hide>");
  painter.forget(ScreenRows, ScreenCols);
  // Emptied so that the <clear> found below comes from the paint and not from the message.
  out.clear();
  painter.paint(screen, out);
  EXPECT_NE(out.find("<clear>"), std::string::npos);
  EXPECT_NE(out.find("<25,1>"), std::string::npos);
}

TEST_F(Painter, TakingOverAndGivingBackFrameTheRun) {
  EXPECT_EQ(painter.takeOverBytes(), "<smcup>");
  EXPECT_EQ(painter.giveBackBytes(), "<sgr0><op><25,1><el><show><rmcup>");
  // Unlike the ordinary bytes, these omit <op> and <el>, but still reset attributes, show the
  // cursor and leave full screen.
  EXPECT_EQ(painter.emergencyBytes(), "<sgr0><25,1><show><rmcup>");
  std::string out;
  painter.bell(out);
  EXPECT_EQ(out, "<bel>");
}

struct PaddingCase {
  const char* name;
  const char* capability;
  const char* sent;
};
void PrintTo(const PaddingCase& c, std::ostream* out) { *out << c.name; }

class Padding : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(Padding, IsLeftOutAndOtherTextKept) { EXPECT_EQ(withoutPadding(GetParam().capability), GetParam().sent); }

// A delay is $<, a number that may have a decimal part and the marks * and /, then >. Text that
// does not complete this form stays unchanged.
INSTANTIATE_TEST_SUITE_P(Table, Padding,
                         ::testing::Values(PaddingCase{"delay", "\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
                                           PaddingCase{"proportional", "a$<1.5*/>b", "ab"},
                                           PaddingCase{"not_a_delay", "a$<x>b", "a$<x>b"},
                                           PaddingCase{"unfinished", "a$<5", "a$<5"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::platform
