/*
 * Tests how address margins are shown, typed, limited and saved. Most tests call the margin screen
 * directly on a program's run state, with keys and screen checks queued beforehand; the later ones
 * go through a full session to see what reaches the settings file. A typed value is accepted,
 * accepted with a warning, or refused and asked for again, and the case tables cover each outcome
 * at its limits. The settings keep the text as typed, while the screen shows it rounded to one
 * decimal.
 */
#include "screens/config/MarginScreen.h"

#include <gtest/gtest.h>

#include "support/ConfigTestSupport.h"
#include "support/Session.h"

namespace markat::config {
namespace {

using platform::Screen;
using test::settingsLine;
constexpr auto text = test::screenText;

// Shown for a left margin below 0.5 or above 8.0; the two limits themselves are accepted.
const std::string kLeftRefusal = "Value must be greater than 0.5 and less than 8.0";
// These three lines serve two outcomes: a top margin above 2.5 and up to 5.0 is kept after a key,
// one below 1.0 or above 5.0 is asked for again.
const std::string kTopWarning1 = "Value must be greater than 1.0. If value is greater than 2.5,";
const std::string kTopWarning2 = "address will not print properly on business-size envelope.";
const std::string kTopWarning3 = "Press any key to continue . . .";

// The margin screen run on its own, over a program's run state.
class MarginScreenTest : public ::testing::Test {
 protected:
  // Adds the X that leaves the screen, so it must come after all the keys and checks of the test.
  void runScreen() {
    session.keys.key('X');
    MarginScreen(state);
  }
  void expectTopWarning(const Screen& s) {
    EXPECT_EQ(text(s, 20, 9, 69), kTopWarning1);
    EXPECT_EQ(text(s, 21, 10, 67), kTopWarning2);
    EXPECT_EQ(text(s, 22, 26, 56), kTopWarning3);
  }
  // Both rows are included, and the full 80 columns are compared so that remains of a message at
  // either edge are noticed.
  void expectRowsBlank(const Screen& s, int from, int to) {
    for (int r = from; r <= to; ++r) EXPECT_EQ(text(s, r, 1, 80), std::string(80, ' ')) << "row " << r;
  }
  // The three references below lead into this session, so it has to be declared first.
  test::Session session;
  app::Program& program = session.program();
  app::RunState& state = program.state();
  const Screen& screen = program.screen();
};

TEST_F(MarginScreenTest, ScreenShowsBothMarginsAndTheMenu) {
  // Only the leading number counts for display: "4 inches" appears as 4.0.
  state.settings.leftMargin = "4 inches";
  session.keys.check([&](const Screen& s) {
    EXPECT_EQ(text(s, 10, 28, 52), "SET ADDRESS PRINT MARGINS");
    EXPECT_EQ(s.cell(10, 1).foreground, 11);
    EXPECT_EQ(text(s, 12, 25, 49), "Current Address Margins: ");
    EXPECT_EQ(s.cell(12, 25).foreground, 7);
    // The value is right-aligned in four cells, columns 51 to 54, so a one-digit margin starts
    // with a blank.
    EXPECT_EQ(text(s, 13, 25, 54), "Inches From Left.........  4.0");
    EXPECT_EQ(text(s, 14, 25, 54), "Inches from Top..........  2.2");
    EXPECT_EQ(s.cell(14, 52).foreground, 15);
    EXPECT_EQ(text(s, 16, 30, 47), "Change Left Margin");
    EXPECT_EQ(s.cell(16, 37).foreground, 15);
    EXPECT_EQ(s.cell(16, 36).foreground, 7);
    EXPECT_EQ(text(s, 17, 30, 46), "Change Top Margin");
    EXPECT_EQ(text(s, 18, 30, 50), "EXit to previous menu");
    EXPECT_EQ(s.cell(18, 31).foreground, 15);
    EXPECT_EQ(s.cell(18, 30).foreground, 7);
  });
  runScreen();
  // The screen has to hand back the normal colour, or whatever is drawn next would inherit the
  // highlight.
  EXPECT_EQ(screen.colour().foreground, 7);
}

// A refused left value has refused alone set; a refused top value has warned set as well, since it
// shows the same three lines and waits for a key before asking again.
struct MarginCase {
  const char* name;
  char key;            // L or T
  const char* typed;
  bool refused;        // asked again
  bool warned;         // the top-margin warning and its key
  const char* shown;   // the value in "##.#" afterwards
};

void PrintTo(const MarginCase& c, std::ostream* out) { *out << c.name; }

class MarginEntry : public MarginScreenTest, public ::testing::WithParamInterface<MarginCase> {};

// Each typed value, followed (when refused) by an accepted one.
TEST_P(MarginEntry, IsTakenWarnedOrRefusedByTheLimits) {
  const MarginCase& c = GetParam();
  const int row = c.key == 'L' ? 13 : 14;
  // Both replacements lie within the limits, and 2 is not above 2.5, so no second warning
  // interrupts the script.
  const std::string accepted = c.key == 'L' ? "5" : "2";
  session.keys.key(c.key).check([&](const Screen& s) {
    EXPECT_TRUE(s.cursorVisible());
    EXPECT_EQ(s.cursorRow(), row);
    EXPECT_EQ(s.cursorCol(), 52);
  });
  session.keys.line(c.typed).check([&](const Screen& s) {
    // One bell for a refusal or a warning, even when both apply, and none for a value taken
    // silently.
    EXPECT_EQ(s.bellCount(), c.refused || c.warned ? 1 : 0);
    if (c.warned) {
      expectTopWarning(s);
      // While the warning waits for its key the field shows the value just typed, formatted, even
      // if it is about to be refused.
      EXPECT_EQ(text(s, row, 51, 54), c.shown);
    } else if (c.refused) {
      EXPECT_EQ(text(s, 22, 18, 65), kLeftRefusal);
      EXPECT_EQ(s.cursorRow(), row);  // asked again
      EXPECT_EQ(s.cursorCol(), 52);
      EXPECT_TRUE(s.cursorVisible());
    } else {
      // The six cells after the value must be blank: typed text such as "4 inches" is longer than
      // the formatted field.
      EXPECT_EQ(text(s, row, 51, 60), std::string(c.shown) + std::string(6, ' '));
      expectRowsBlank(s, 20, 23);
    }
  });
  // Only the top margin's warning waits for a key. For a left refusal this blank would become part
  // of the next entry.
  if (c.warned) session.keys.key(' ');
  if (c.refused) {
    session.keys.check([&](const Screen& s) {
      // The refusal stays on the screen while the user types again.
      if (c.key == 'T') {
        expectTopWarning(s);
      } else {
        EXPECT_EQ(text(s, 22, 18, 65), kLeftRefusal);
      }
      EXPECT_EQ(s.cursorRow(), row);
      // The field shows only what the user types next: nothing of the refused value.
      EXPECT_EQ(text(s, row, 51, 71), std::string(21, ' '));
    });
    session.keys.line(accepted);
  }
  session.keys.check([&](const Screen& s) {
    expectRowsBlank(s, 20, 23);
    // For a refused case shown belongs to the rejected value, so the expectation is worked out
    // from the replacement: "5" becomes " 5.0".
    std::string expected = c.refused ? app::formatMargin(std::stod(accepted)) : std::string(c.shown);
    EXPECT_EQ(text(s, row, 51, 60), expected + std::string(6, ' '));
    // The status line repeats the margins, left in columns 59 to 62 and top in 75 to 78, and must
    // follow the change at once.
    EXPECT_EQ(text(s, 25, c.key == 'L' ? 59 : 75, c.key == 'L' ? 62 : 78), expected);
  });
  runScreen();
  const std::string& margin = c.key == 'L' ? state.settings.leftMargin : state.settings.topMargin;
  // The text is stored unrounded: 4.26 is displayed as 4.3 but stays "4.26", and "4 inches" keeps
  // its word.
  EXPECT_EQ(margin, c.refused ? accepted : c.typed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarginEntry,
    ::testing::Values(MarginCase{"left_3", 'L', "3", false, false, " 3.0"},
                      MarginCase{"left_0_4", 'L', "0.4", true, false, " 0.4"},
                      MarginCase{"left_4_26", 'L', "4.26", false, false, " 4.3"},
                      MarginCase{"left_with_words", 'L', "4 inches", false, false, " 4.0"},
                      MarginCase{"left_lower_limit", 'L', "0.5", false, false, " 0.5"},
                      MarginCase{"left_upper_limit", 'L', "8.0", false, false, " 8.0"},
                      MarginCase{"left_above", 'L', "8.01", true, false, " 8.0"},
                      MarginCase{"left_two_digits", 'L', "99", true, false, "99.0"},
                      MarginCase{"left_empty", 'L', "", true, false, " 0.0"},
                      MarginCase{"left_not_a_number", 'L', "abc", true, false, " 0.0"},
                      MarginCase{"top_2_5_silent", 'T', "2.5", false, false, " 2.5"},
                      MarginCase{"top_lower_limit", 'T', "1.0", false, false, " 1.0"},
                      MarginCase{"top_3_warned", 'T', "3", false, true, " 3.0"},
                      MarginCase{"top_upper_limit_warned", 'T', "5.0", false, true, " 5.0"},
                      MarginCase{"top_6_refused", 'T', "6", true, true, " 6.0"},
                      MarginCase{"top_0_9_refused", 'T', "0.9", true, true, " 0.9"},
                      MarginCase{"top_two_digits_refused", 'T', "12", true, true, "12.0"}),
    [](const ::testing::TestParamInfo<MarginCase>& info) { return std::string(info.param.name); });

TEST_F(MarginScreenTest, LeftRefusalThenAcceptedValueClearsTheMessage) {
  // The message in row 22 outlives the refusal and has to go once 4.26 is accepted, with field and
  // status line both showing 4.3.
  session.keys.key('L').line("0.4").line("4.26").check([&](const Screen& s) {
    EXPECT_EQ(text(s, 22, 1, 80), std::string(80, ' '));
    EXPECT_EQ(text(s, 13, 51, 54), " 4.3");
    EXPECT_EQ(text(s, 25, 59, 62), " 4.3");
  });
  runScreen();
  EXPECT_EQ(state.settings.leftMargin, "4.26");
}

TEST_F(MarginScreenTest, OnlyXLeavesTheScreen) {
  // E begins the item "EXit", but its bright letter is X, so E has no effect, and neither has
  // Enter.
  session.keys.key('E').key('q').key('\r').check([&](const Screen& s) {
    EXPECT_EQ(text(s, 10, 28, 52), "SET ADDRESS PRINT MARGINS");
    EXPECT_FALSE(s.cursorVisible());
  });
  session.keys.key('x');
  // Called without runScreen, whose extra X would stay unread and make finished() false.
  MarginScreen(state);
  EXPECT_TRUE(session.keys.finished());
  EXPECT_EQ(state.settings.leftMargin, "4.0");
  EXPECT_EQ(state.settings.topMargin, "2.2");
}

// The limit checks take plain numbers, so the values just outside, such as 0.49 and 8.001, can be
// tried without a screen.
TEST(MarginLimits, ValuesEqualToALimitAreAccepted) {
  EXPECT_TRUE(isLeftMarginAccepted(0.5));
  EXPECT_TRUE(isLeftMarginAccepted(8.0));
  EXPECT_FALSE(isLeftMarginAccepted(0.49));
  EXPECT_FALSE(isLeftMarginAccepted(8.001));
  EXPECT_TRUE(isTopMarginAccepted(1.0));
  EXPECT_TRUE(isTopMarginAccepted(5.0));
  EXPECT_FALSE(isTopMarginAccepted(0.99));
  EXPECT_FALSE(isTopMarginAccepted(5.01));
}

TEST(MarginScreenSession, MarginsReachTheSettingsFileAtExit) {
  test::Session session;
  // No key is needed after 1.5, which is below the warning's 2.5. The three X keys leave the
  // margin screen, the configuration menu and the program.
  session.keys.key('C').key('M').key('L').line("3").key('T').line("1.5").key('X').key('X').key('X');
  ASSERT_EQ(session.run().exitStatus, 0);
  EXPECT_EQ(settingsLine(session.dir, 6), "3");
  EXPECT_EQ(settingsLine(session.dir, 7), "1.5");
}

// A hot key that abandons the screen while a refused value is being typed again must
// not leave that value in the settings; a value within the limits stays.
struct AbandonCase {
  const char* name;
  char key;               // L or T
  const char* typed;      // the value before Esc
  bool waitsForKey;       // the top-margin warning's key wait, where Esc is pressed
  int settingsLine;       // 6 left, 7 top
  const char* kept;
};

void PrintTo(const AbandonCase& c, std::ostream* out) { *out << c.name; }

class MarginAbandoned : public ::testing::TestWithParam<AbandonCase> {};

// The value before Esc has already been judged, so what is saved shows whether a refused one was
// kept back.
TEST_P(MarginAbandoned, KeepsOnlyAValueWithinTheLimits) {
  const AbandonCase& c = GetParam();
  const platform::Key esc = platform::Key::character(27);
  test::Session session;
  session.keys.key('C').key('M').key(c.key).line(c.typed);
  // For the top margin Esc arrives at the warning's key wait; for the left there is no such wait,
  // and Esc arrives in the new entry.
  if (c.waitsForKey)
    session.keys.key(esc).key(' ');
  else
    session.keys.key(esc).line("");  // Esc while the value is typed again
  // Reaching the main menu shows that Esc left both the margin screen and the configuration menu,
  // so one X is enough to end.
  session.keys.check([](const Screen& s) { EXPECT_EQ(text(s, 21, 3, 3), "A"); });  // the main menu
  session.keys.key('X');
  ASSERT_EQ(session.run().exitStatus, 0);
  EXPECT_EQ(settingsLine(session.dir, c.settingsLine), c.kept);
}

// After 0.4 and 6 the file keeps the earlier 4.0 and 2.2. The 3 only drew a warning, so it counts
// as accepted and is saved even though Esc cut the wait short.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarginAbandoned,
    ::testing::Values(AbandonCase{"left_refused", 'L', "0.4", false, 6, "4.0"},
                      AbandonCase{"top_refused", 'T', "6", true, 7, "2.2"},
                      AbandonCase{"top_warned_but_within_limits", 'T', "3", true, 7, "3"}),
    [](const ::testing::TestParamInfo<AbandonCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::config
