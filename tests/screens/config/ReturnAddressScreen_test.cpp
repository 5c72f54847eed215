/*
 * Checks the return address screen through whole program runs: its layout, the cycle through the
 * address list with A, the Yes/No and size keys, and what reaches the address file, the settings
 * and the next envelope. The fixture's helpers queue keys and expectations, which play in run(),
 * so files the program needs at the start are written beforehand. The position in the list is part
 * of the run state and outlasts a visit to the screen, while the chosen address ends up in record
 * one of the address file. The last test calls selectNextReturnAddress directly on a prepared
 * state.
 */
#include "screens/config/ReturnAddressScreen.h"

#include <gtest/gtest.h>

#include "model/lists/AddressRecord.h"
#include "support/ConfigTestSupport.h"
#include "model/print/FontTable.h"
#include "model/print/ReturnAddressFile.h"
#include "support/Session.h"

namespace markat::config {
namespace {

using platform::Screen;
using test::listBytes;

using test::settingsLine;
constexpr auto text = test::screenText;

// A RETADDR.LST of entries named "SENDER 1" to "SENDER n".
std::string senders(int count) {
  std::string bytes;
  // An entry takes 150 bytes, five lines of 30 characters, so entry n starts at offset 150 * (n -
  // 1).
  for (int n = 1; n <= count; ++n) bytes += listBytes({{"SENDER " + std::to_string(n), "ROAD " + std::to_string(n)}});
  return bytes;
}

// The name the screen shows on line 1 of the return address.
std::string shownName(const Screen& s) { return text(s, 9, 32, 61); }

class ReturnAddressScreenTest : public ::testing::Test {
 protected:
  // From the main menu into the screen.
  void enter() { session.keys.key('C').key('R'); }
  // Presses A and expects the given entry on line 1.
  void pressAExpecting(int entry) {
    // entry is captured by value because the check plays in run(), long after this call has
    // returned; a reference to the parameter would dangle.
    session.keys.key('A').check([this, entry](const Screen& s) {
      EXPECT_EQ(shownName(s), db::fitLine("SENDER " + std::to_string(entry)));
    });
  }
  void run() {
    auto result = session.run();
    // A failed ASSERT leaves just this helper, so the calling test still goes on to its own
    // expectations.
    ASSERT_EQ(result.exitStatus, 0) << result.message;
  }
  test::Session session;
};

TEST_F(ReturnAddressScreenTest, LayoutOfTheScreen) {
  session.dir.write(print::ReturnAddressFile, listBytes({{"MY NAME", "MY STREET", "MY TOWN"}}));
  enter();
  session.keys.check([&](const Screen& s) {
    EXPECT_EQ(text(s, 6, 33, 46), "RETURN ADDRESS");
    EXPECT_EQ(s.cell(6, 33).foreground, 11);
    EXPECT_EQ(text(s, 7, 23, 52), "  Return address is currently:");
    EXPECT_EQ(text(s, 8, 23, 57), std::string(35, '-'));
    EXPECT_EQ(text(s, 14, 23, 57), std::string(35, '-'));
    EXPECT_EQ(text(s, 9, 23, 61), "Line 1:  " + db::fitLine("MY NAME"));
    EXPECT_EQ(text(s, 11, 23, 61), "Line 3:  " + db::fitLine("MY TOWN"));
    EXPECT_EQ(text(s, 13, 23, 31), "Line 5:  ");
    EXPECT_EQ(s.cell(9, 23).foreground, 7);
    EXPECT_EQ(s.cell(9, 32).foreground, 15);
    EXPECT_EQ(text(s, 16, 23, 57), "Return Address Size is      REGULAR");
    EXPECT_EQ(s.cell(16, 23).foreground, 11);
    EXPECT_EQ(s.cell(16, 51).foreground, 15);
    EXPECT_EQ(text(s, 17, 23, 57), "Print Return Address" + std::string(12, ' ') + "YES");
    EXPECT_EQ(text(s, 19, 23, 57), "Print Return Address?........Yes,No");
    // The letters that act as keys are drawn in 15 and the text around them in 11. Y stands at
    // column 52, after 21 characters of text and 8 dots.
    EXPECT_EQ(s.cell(19, 52).foreground, 15);  // Y
    EXPECT_EQ(s.cell(19, 53).foreground, 11);
    EXPECT_EQ(s.cell(19, 56).foreground, 15);  // N
    EXPECT_EQ(text(s, 20, 23, 57), "Print Size............Regular/Small");
    EXPECT_EQ(text(s, 21, 23, 57), "Select Another Return Address.....A");
    EXPECT_EQ(text(s, 22, 23, 57), "Exit to Previous Menu.............X");
    EXPECT_EQ(s.cell(22, 57).foreground, 15);
    EXPECT_EQ(text(s, 24, 1, 80),
              " TO ADD, DELETE OR EDIT RETURN ADDRESSES, MAKE RETADDR.LST THE CURRENT DATABASE ");
    // All 80 columns are checked, as the bar's colour must cover the blanks at both ends too.
    for (int c = 1; c <= 80; ++c) {
      EXPECT_EQ(s.cell(24, c).foreground, 14) << c;
      EXPECT_EQ(s.cell(24, c).background, 4) << c;
    }
    EXPECT_EQ(s.cursorRow(), 23);
    EXPECT_EQ(s.cursorCol(), 20);
  });
  // The three X leave the screen, then the configuration menu, then the program.
  session.keys.key('X').key('X').key('X');
  run();
}

TEST_F(ReturnAddressScreenTest, NineEntriesCycleThroughTheFirstSix) {
  session.dir.write(print::ReturnAddressListFile, senders(9));
  enter();
  // The seventh press gives entry 1 again, so entries 7 to 9 of the file do not come up.
  for (int entry : {1, 2, 3, 4, 5, 6, 1}) pressAExpecting(entry);
  session.keys.key('X').key('X').key('X');
  run();
}

TEST_F(ReturnAddressScreenTest, TwoEntriesAlternateAndTheCycleContinuesAcrossVisits) {
  session.dir.write(print::ReturnAddressListFile, senders(2));
  enter();
  pressAExpecting(1);
  pressAExpecting(2);
  pressAExpecting(1);
  // Leaving and coming back keeps the position: after entry 1 the next A gives 2, where a fresh
  // start would give 1 again.
  session.keys.key('X').key('R');
  pressAExpecting(2);
  session.keys.key('X').key('X').key('X');
  run();
  // Offset 150 with length 150 is the second entry, the one shown last.
  EXPECT_EQ(session.dir.read(print::ReturnAddressFile), senders(2).substr(150, 150));
}

TEST_F(ReturnAddressScreenTest, EmptyListMakesANothing) {
  const std::string own = listBytes({{"KEPT"}});
  session.dir.write(print::ReturnAddressFile, own);
  enter();
  session.keys.key('A').check([&](const Screen& s) { EXPECT_EQ(shownName(s), db::fitLine("KEPT")); });
  session.keys.key('X').key('X').key('X');
  // The program is held here instead of calling run(), because its state is read after it has
  // ended.
  app::Program& program = session.program();
  ASSERT_EQ(program.run().exitStatus, 0);
  // With no list to choose from, A must leave the index at 0 as well as the address on the screen.
  EXPECT_EQ(program.state().returnAddressIndex, 0);
  EXPECT_EQ(session.dir.read(print::ReturnAddressFile), own);
}

TEST_F(ReturnAddressScreenTest, LowerCaseNSwitchesOffAtOnceAndLeavesTheFile) {
  const std::string own = listBytes({{"KEPT"}});
  session.dir.write(print::ReturnAddressFile, own);
  enter();
  // Both the screen and the status line change on the key itself, before the screen is left.
  session.keys.key('n').check([&](const Screen& s) {
    EXPECT_EQ(text(s, 17, 54, 57), "  NO");
    EXPECT_EQ(text(s, 25, 25, 40), "RETURN ADDRESS=N");
  });
  session.keys.key('y').check([&](const Screen& s) { EXPECT_EQ(text(s, 17, 54, 57), " YES"); });
  session.keys.key('N').key('X').key('X').key('X');
  run();
  EXPECT_EQ(session.dir.read(print::ReturnAddressFile), own);
  EXPECT_EQ(settingsLine(session.dir, 2), "N");
}

TEST_F(ReturnAddressScreenTest, SizeKeysSwitchTheSizeText) {
  enter();
  session.keys.key('S').check([&](const Screen& s) { EXPECT_EQ(text(s, 16, 51, 57), "  SMALL"); });
  session.keys.key('r').check([&](const Screen& s) { EXPECT_EQ(text(s, 16, 51, 57), "REGULAR"); });
  session.keys.key('s').key('X').key('X').key('X');
  run();
  EXPECT_EQ(settingsLine(session.dir, 5), "S");
}

TEST_F(ReturnAddressScreenTest, XWritesTheChoiceOverRecordOneOnly) {
  std::string file(400, 'z');
  // The running alphabet makes a shifted or overwritten byte show up. 400 is no multiple of 150,
  // so the file also ends in a partial record that must survive.
  for (int i = 0; i < 400; ++i) file[i] = static_cast<char>('a' + i % 26);
  session.dir.write(print::ReturnAddressFile, file);
  session.dir.write(print::ReturnAddressListFile, senders(3));
  enter();
  pressAExpecting(1);
  session.keys.key('X').key('X').key('X');
  run();
  const std::string after = session.dir.read(print::ReturnAddressFile);
  ASSERT_EQ(after.size(), 400u);
  EXPECT_EQ(after.substr(0, 150), senders(1));
  // Writing the choice replaces 150 bytes in place; the other 250 keep both their values and their
  // offsets.
  EXPECT_EQ(after.substr(150), file.substr(150));
}

TEST_F(ReturnAddressScreenTest, EntryShowsAFreshlyLoadedList) {
  session.dir.write(print::ReturnAddressListFile, senders(1));
  enter();
  // The check serves as a hook here: it swaps the list file between two visits, so A can show the
  // new name only if the list is read again on entry.
  session.keys.key('X').check([&](const Screen&) {
    session.dir.write(print::ReturnAddressListFile, listBytes({{"NEW SENDER"}}));
  });
  session.keys.key('R').key('A').check([&](const Screen& s) { EXPECT_EQ(shownName(s), db::fitLine("NEW SENDER")); });
  session.keys.key('X').key('X').key('X');
  run();
}

TEST_F(ReturnAddressScreenTest, SwitchedOffTheNextEnvelopeSendsFiveEmptyLines) {
  const std::string own = listBytes({{"KEPT"}});
  session.dir.write(print::ReturnAddressFile, own);
  enter();
  session.keys.key('n').key('X').key('X');
  test::scriptQuickPrint(session.keys);
  session.keys.key('X');
  run();
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  // The first line end closes the font line, and the five after it are the empty address lines, so
  // the text below keeps its position on the envelope.
  const std::string start = "\x1b" "E" + print::buildAddressFontEscape("C") + "\r\n" + std::string("\r\n\r\n\r\n\r\n\r\n") + "\x1b&a";
  EXPECT_EQ(session.printers.jobs[0].substr(0, start.size()), start);
  EXPECT_EQ(session.dir.read(print::ReturnAddressFile), own);
}

TEST_F(ReturnAddressScreenTest, SmallSizeThenXRewritesTheFileAndTheNextEnvelopeUsesTheSmallEscape) {
  std::string file = listBytes({{"MY NAME", "MY STREET"}}) + "tail";
  session.dir.write(print::ReturnAddressFile, file);
  enter();
  session.keys.key('S').key('X').check([&](const Screen&) {
    // No A was pressed, so leaving the screen must give the same bytes, the four after the record
    // included.
    EXPECT_EQ(session.dir.read(print::ReturnAddressFile), file);
  });
  session.keys.key('X');
  test::scriptQuickPrint(session.keys);
  session.keys.key('X');
  run();
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  // The small size escape comes after the address font and before the first line, and the lines
  // are still sent at their full 30 characters.
  const std::string start = "\x1b" "E" + print::buildAddressFontEscape("C") + "\x1b&l0L\x1b(s16.67H\r\n" +
                            db::fitLine("MY NAME") + "\r\n" + db::fitLine("MY STREET") + "\r\n";
  EXPECT_EQ(session.printers.jobs[0].substr(0, start.size()), start);
}

TEST(SelectNextReturnAddress, IndexBeyondTheLoadedEntriesStartsAgainAtOne) {
  test::Session session;
  app::RunState& state = session.program().state();
  state.returnAddressList.count = 3;
  // Slots count from 1, like the index, where 0 means that nothing has been chosen yet.
  for (int n = 1; n <= 3; ++n) state.returnAddressList.slots[n] = db::makeRecord({"E" + std::to_string(n)});
  state.returnAddressIndex = 5;  // left over from a longer list seen earlier in the run
  // Index 5 is past the count of 3, so counting on to 6 would leave the list; the selection wraps
  // to 1 instead.
  selectNextReturnAddress(state);
  EXPECT_EQ(state.returnAddressIndex, 1);
  EXPECT_EQ(state.returnAddress.line(1), db::fitLine("E1"));
}

}  // namespace
}  // namespace markat::config
