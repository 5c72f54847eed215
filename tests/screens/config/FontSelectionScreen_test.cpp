/*
 * Plays key scripts into the font menu, reached with C and then F, and checks the highlighted
 * line, the prompt, the stored font code and the start of a print job. A valid letter moves the
 * highlight and waits for any key before the configuration menu returns; another key only clears
 * the highlight and the menu asks again. The scripts therefore need an extra key after each valid
 * letter. Settings are checked after run() has played the whole script.
 */
#include "screens/config/FontSelectionScreen.h"

#include <gtest/gtest.h>

#include "support/ConfigTestSupport.h"
#include "support/Session.h"

namespace markat::config {
namespace {

using platform::Screen;
using test::settingsLine;
constexpr auto text = test::screenText;

// The codes of the menu lines, rows 8 to 15.
constexpr char kMenuCodes[] = "CTPHLRIG";

// The menu row drawn bright, 0 when none is.
int highlightedRow(const Screen& s) {
  // Column 26 holds the first letter of each font's name, so one cell tells the colour of the
  // line. A second bright line is reported as a failure, and the later row is then returned.
  int found = 0;
  for (int row = 8; row <= 15; ++row) {
    int fg = s.cell(row, 26).foreground;
    EXPECT_TRUE(fg == 7 || fg == 15) << "row " << row;
    if (fg == 15) {
      EXPECT_EQ(found, 0) << "two lines highlighted";
      found = row;
    }
  }
  return found;
}

class FontSelectionScreenTest : public ::testing::Test {
 protected:
  // Tests queue all their keys and checks before this call.
  app::ProgramResult run() {
    app::ProgramResult result = program.run();
    EXPECT_EQ(result.exitStatus, 0) << result.message;
    return result;
  }
  // Declared before program, which refers into it: members are initialised in the order of
  // declaration.
  test::Session session;
  app::Program& program = session.program();
};

TEST_F(FontSelectionScreenTest, MenuBoxAndTheCurrentFontHighlighted) {
  session.keys.key('C').key('F').check([&](const Screen& s) {
    EXPECT_EQ(text(s, 6, 17, 64), "         FONT CARTRIDGE SELECTION MENU          ");
    EXPECT_EQ(s.cell(6, 30).foreground, 11);
    EXPECT_EQ(text(s, 8, 17, 54), "         Courier Internal ...........C");
    EXPECT_EQ(text(s, 12, 17, 54), "         Letter Gothic (Cartridge)...L");
    EXPECT_EQ(text(s, 15, 17, 54), "         Letter Gothic (DJ500 only)..G");
    for (int row = 8; row <= 15; ++row) EXPECT_EQ(s.text(row, 54, 54), std::string(1, kMenuCodes[row - 8]));
    EXPECT_EQ(highlightedRow(s), 8);
    EXPECT_EQ(text(s, 17, 26, 54), "  Enter Letter of Selection  ");
    // The row is compared as CP437 bytes, hence the converted corners. One corner, 60 bars and one
    // corner fill columns 10 to 71.
    EXPECT_EQ(s.text(18, 10, 71), platform::toCp437("╔") + std::string(60, '\xCD') + platform::toCp437("╗"));
    EXPECT_EQ(text(s, 20, 10, 71), "║ letter of selection to change font. DeskJet 500 users" + std::string(6, ' ') + "║");
    EXPECT_EQ(text(s, 23, 10, 10), "╚");
    EXPECT_EQ(text(s, 23, 71, 71), "╝");
    EXPECT_EQ(s.cell(18, 10).foreground, 4);
    EXPECT_EQ(s.cell(22, 71).foreground, 4);
    EXPECT_EQ(text(s, 19, 12, 63), "Currently selected font is highlighted above. Press ");
    EXPECT_EQ(text(s, 22, 12, 54), "will become the default font until changed.");
    EXPECT_EQ(s.cell(19, 12).foreground, 15);
    EXPECT_EQ(text(s, 25, 2, 12), "ADDRESS.LST");
  });
  // The blank answers "Press any key to continue"; without it the first X would be used up there
  // and the program would not end.
  session.keys.key('C').key(' ').key('X').key('X');
  run();
}

TEST_F(FontSelectionScreenTest, LowerCaseTSelectsTimesRoman) {
  session.keys.key('C').key('F').key('t').check([&](const Screen& s) {
    EXPECT_EQ(highlightedRow(s), 9);
    // The shorter text replaces the menu's prompt, so the cells on both sides must be blank, with
    // no remains of the old line.
    EXPECT_EQ(text(s, 17, 1, 26), std::string(26, ' '));
    EXPECT_EQ(text(s, 17, 27, 51), "Press any key to continue");
    EXPECT_TRUE(s.cell(17, 27).blink);
    EXPECT_EQ(s.cell(17, 27).foreground, 15);
    EXPECT_EQ(text(s, 17, 52, 80), std::string(29, ' '));
  });
  session.keys.key(' ').check([&](const Screen& s) { EXPECT_EQ(text(s, 9, 30, 50), "PROGRAM CONFIGURATION"); });
  session.keys.key('X');
  // Printing in the same session shows that the new font is used at once, not just after the
  // settings are read again.
  test::scriptQuickPrint(session.keys);
  session.keys.key('X');
  run();
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  // The literal is split before E because E is a hex digit and would otherwise become part of the
  // \x1b escape.
  const std::string start = "\x1b" "E\x1b&l0L\x1b(su1p12vsb5t2Q\r\n";
  EXPECT_EQ(session.printers.jobs[0].substr(0, start.size()), start);
  EXPECT_EQ(program.state().settings.fontCode, "T");
  EXPECT_EQ(settingsLine(session.dir, 4), "T");
}

TEST_F(FontSelectionScreenTest, AnInvalidKeyClearsTheHighlightUntilAValidLetter) {
  session.keys.key('C').key('F').key('Z').check([&](const Screen& s) {
    EXPECT_EQ(highlightedRow(s), 0);
    EXPECT_EQ(text(s, 17, 26, 54), "  Enter Letter of Selection  ");
  });
  // A second wrong key leaves the menu as it is, still without a highlight.
  session.keys.key('3').check([&](const Screen& s) { EXPECT_EQ(highlightedRow(s), 0); });
  session.keys.key('G').check([&](const Screen& s) {
    EXPECT_EQ(highlightedRow(s), 15);
    EXPECT_EQ(text(s, 17, 27, 51), "Press any key to continue");
  });
  session.keys.key(' ').key('X').key('X');
  run();
  EXPECT_EQ(program.state().settings.fontCode, "G");
}

TEST_F(FontSelectionScreenTest, TheFontAlreadySelectedIsAcceptedAgain) {
  session.dir.write(app::ConfigFile, "ADDRESS.LST\r\nY\r\nLPT1:\r\nI\r\nR\r\n");
  session.keys.key('C').key('F').check([&](const Screen& s) { EXPECT_EQ(highlightedRow(s), 14); });
  session.keys.key('I').check([&](const Screen& s) {
    EXPECT_EQ(highlightedRow(s), 14);
    EXPECT_EQ(text(s, 17, 27, 51), "Press any key to continue");
  });
  session.keys.key(' ').key('X').key('X');
  run();
  EXPECT_EQ(program.state().settings.fontCode, "I");
}

// Only a font of the table reaches the settings, so leaving with Esc after a wrong key
// keeps the font and its printer command in step.
TEST_F(FontSelectionScreenTest, EscAfterAnInvalidKeyKeepsTheFont) {
  // After Esc a single X ends the program, because Esc goes back past the configuration menu.
  session.keys.key('C').key('F').key('Z').key(platform::Key::character(27)).key('q').key('X');
  run();
  EXPECT_EQ(program.state().settings.fontCode, "C");
  EXPECT_EQ(settingsLine(session.dir, 4), "C");
}

}  // namespace
}  // namespace markat::config
