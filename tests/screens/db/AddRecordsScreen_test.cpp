/*
 * Plays the entry of new records through whole program runs and compares the screen, the run state
 * and the bytes of ADDRESS.LST. A opens the screen and five lines are typed; then Y stores the
 * record, N leads to corrections that store it when left with X, and other keys start the same
 * record over. A stored record leads to a small menu for another record, printing or leaving. A
 * check sees the state after the keys queued before it, so its place in the script decides whether
 * it looks at the file before or after storing.
 */
#include "screens/db/AddRecordsScreen.h"

#include <gtest/gtest.h>

#include <ostream>

#include "frame/Colours.h"
#include "support/ScreenSessionHelpers.h"
#include "frame/ShadedField.h"
#include "support/Session.h"

namespace markat::db {
namespace {

using platform::Screen;
using test::screenText;
namespace Colour = app::Colour;

// The five lines of a record, each ended with Enter.
void typeRecord(platform::ScriptedConsole& keys, std::initializer_list<const char*> lines) {
  // A record takes five lines, so callers pass empty ones too; with fewer, the Y or N that follows
  // would be typed into a field instead of answering the confirmation.
  for (const char* text : lines) keys.line(text);
}

// The fields stand on every second row, 10 to 18. The label takes 8 columns and the shaded field
// 30, together columns 23 to 60.
bool showsEmptyFields(const Screen& s) {
  for (int k = 1; k <= 5; ++k)
    if (s.text(8 + 2 * k, 23, 60) != "Line " + std::to_string(k) + ": " + std::string(30, LightShade)) return false;
  return true;
}

TEST(AddRecordsScreen, CountLineAndTheWarningFromRecord250) {
  struct Case {
    int existing;
    bool warned;
  } cases[] = {{0, false}, {4, false}, {248, false}, {249, true}};
  // 248 and 249 sit on both sides of the limit: with 248 stored the new record is number 249 and
  // no warning comes, with 249 it is number 250 and the warning appears.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.existing);
    test::Session session;
    session.dir.write("ADDRESS.LST", test::numberedList(c.existing));
    const std::string n = std::to_string(c.existing + 1);
    session.keys.key('A').check([&](const Screen& s) {
      EXPECT_EQ(s.text(8, 33, 49), "ENTER NEW RECORDS");
      EXPECT_TRUE(test::runHasColour(s, 8, 33, 17, Colour::Title));
      EXPECT_EQ(s.text(21, 25, 59), "Press ENTER after typing each line.");
      EXPECT_TRUE(showsEmptyFields(s));
      EXPECT_TRUE(test::runHasColour(s, 10, 23, 38, Colour::Bright));
      // The count on the screen includes the record about to be typed, so an empty list already
      // shows 1.
      const std::string count = "This database contains " + n + " records.";
      // The rest of the row up to column 80, 56 cells from column 25, must be blank.
      EXPECT_EQ(s.text(23, 25, 80), count + std::string(56 - count.size(), ' '));
      EXPECT_EQ(s.bellCount(), c.warned ? 1 : 0);
      EXPECT_EQ(s.text(24, 28, 74),
                c.warned ? "DO NOT ADD ADDITIONAL RECORDS TO THIS DATABASE." : std::string(47, ' '));
      EXPECT_EQ(s.cursorRow(), 10);
      EXPECT_EQ(s.cursorCol(), 31);
      EXPECT_TRUE(s.cursorVisible());
    });
    typeRecord(session.keys, {"NEW NAME", "NEW STREET", "", "", ""});
    session.keys.key('Y').check([&](const Screen& s) {
      EXPECT_EQ(screenText(s, 20, 27, 54), " Enter more names..........E");
      EXPECT_EQ(screenText(s, 21, 27, 54), " Print this envelope.......P");
      EXPECT_EQ(screenText(s, 22, 27, 54), " Return to Main Menu.......X");
      EXPECT_TRUE(test::runHasColour(s, 21, 27, 27, Colour::Title));
      EXPECT_TRUE(test::sameColour(s.cell(21, 54), Colour::Bright));
      EXPECT_FALSE(s.cursorVisible());
    });
    session.keys.key('X').key('X');
    session.run();
    const std::string list = session.dir.read("ADDRESS.LST");
    // The size comes first and stops the test if it is wrong, since the next line reads the record
    // at the end of the list.
    ASSERT_EQ(list.size(), (c.existing + 1u) * RecordSize);
    EXPECT_EQ(test::recordIn(list, c.existing + 1), test::recordBytes(makeRecord({"NEW NAME", "NEW STREET"})));
  }
}

TEST(AddRecordsScreen, TypedLineIsShownAndStoredAsThirtyCharacters) {
  // 26 letters, 10 digits and 4 more letters make 40 characters, of which the field keeps the
  // first 30, up to the digit 3.
  const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
  struct Case {
    std::string typed, stored;
  } cases[] = {{"abc", "abc" + std::string(27, ' ')}, {forty, forty.substr(0, 30)}, {"", std::string(30, ' ')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    test::Session session;
    auto& program = session.program();
    session.keys.key('A').line("NAME").line(c.typed).check([&](const Screen& s) {
      EXPECT_EQ(s.text(12, 23, 30), "Line 2: ");
      EXPECT_TRUE(test::runHasColour(s, 12, 23, 8, Colour::Normal));
      EXPECT_EQ(s.text(12, 31, 60), c.stored);
      EXPECT_TRUE(test::runHasColour(s, 12, 31, 30, Colour::Bright));
      EXPECT_EQ(s.text(12, 61, 80), std::string(20, ' '));
      EXPECT_EQ(s.text(14, 23, 60), "Line 3: " + std::string(30, LightShade));
      // The line is in the current record as soon as Enter ends it, before the record is confirmed
      // or stored.
      EXPECT_EQ(program.state().currentRecord.line(2), c.stored);
    });
    session.keys.line("").line("").line("").key('Y').key('X').key('X');
    program.run();
    EXPECT_EQ(test::recordIn(session.dir.read("ADDRESS.LST"), 1).substr(30, 30), c.stored);
  }
}

// Each field holds 30 characters; a key past them sounds the bell and shows nowhere.
TEST(AddRecordsScreen, TypingStopsAtTheFieldWidth) {
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  test::Session session;
  auto& program = session.program();
  // type() sends no Enter, so the check sees the field still open: 34 keys for 30 places sound the
  // bell four times.
  session.keys.key('A').line("NAME").type(thirty + "4567").check([&](const Screen& s) {
    EXPECT_EQ(s.text(12, 31, 60), thirty);
    EXPECT_EQ(s.text(12, 61, 80), std::string(20, ' '));
    EXPECT_EQ(s.bellCount(), 4);
  });
  // The correction field of line 3 the same.
  session.keys.line("").line("").line("").line("").key('N').key('3').type(thirty + "89").check([&](const Screen& s) {
    EXPECT_EQ(s.text(20, 35, 64), thirty);
    EXPECT_EQ(s.text(20, 65, 80), std::string(16, ' '));
    // The two keys too many in the correction field add to the four bells from before; the count
    // runs on through the session.
    EXPECT_EQ(s.bellCount(), 6);
  });
  // Enter takes the correction, the first X ends the corrections and stores the record, and the
  // other two leave the menu and the program.
  session.keys.key('\r').key('X').key('X').key('X');
  program.run();
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), test::recordBytes(makeRecord({"NAME", thirty, thirty})));
}

TEST(AddRecordsScreen, CorrectionIsStoredOnceAndBrowsedAtOnce) {
  test::Session session;
  session.dir.write("ADDRESS.LST", test::numberedList(2));
  auto& program = session.program();
  // The town typed first is wrong and is corrected below, so these bytes can match only if the
  // correction reaches the stored record.
  const std::string corrected = test::recordBytes(makeRecord({"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"}));
  session.keys.key('A');
  typeRecord(session.keys, {"JANE ROE", "12 ELM ST", "WRONG TOWN", "", ""});
  session.keys.key('N').check([](const Screen& s) {
    // The hint to press ENTER stood on this row and has to go once the corrections begin.
    EXPECT_EQ(s.text(21), std::string(80, ' '));
    EXPECT_EQ(s.text(23, 20, 61), " Edit which line number? (1,2,3,4,5, EXit)");
    EXPECT_TRUE(test::runHasColour(s, 23, 20, 26, Colour::Title));
    // The prompt starts at column 20 with 26 characters, so the digits and their commas begin at
    // 46 and end at 54.
    EXPECT_TRUE(test::runHasColour(s, 23, 46, 9, Colour::Bright));
    EXPECT_TRUE(test::sameColour(s.cell(23, 58), Colour::Bright));  // the X of Exit
    EXPECT_FALSE(s.cursorVisible());
  });
  session.keys.key('3').check([](const Screen& s) {
    EXPECT_EQ(s.text(20, 23, 64), "New Line 3: " + std::string(30, DarkShade));
    EXPECT_TRUE(test::runHasColour(s, 20, 23, 42, Colour::Bright));
    EXPECT_EQ(s.cursorCol(), 35);
  });
  session.keys.line("ANYTOWN NY 12345").check([&](const Screen& s) {
    EXPECT_EQ(s.text(14, 23, 60), "Line 3: " + fitLine("ANYTOWN NY 12345"));
    EXPECT_EQ(s.text(20), std::string(80, ' '));
    EXPECT_EQ(session.dir.read("ADDRESS.LST").size(), 2u * RecordSize);  // nothing stored yet
  });
  // X stores the corrected record at once, which is why the file is read here and not after the
  // program has ended.
  session.keys.key('X').check([&](const Screen& s) {
    const std::string list = session.dir.read("ADDRESS.LST");
    ASSERT_EQ(list.size(), 3u * RecordSize);
    EXPECT_EQ(test::recordIn(list, 3), corrected);
    EXPECT_EQ(screenText(s, 22, 27, 54), " Return to Main Menu.......X");
  });
  // Browsing from the main menu must open on the record just added, so the list in memory has to
  // follow the file.
  session.keys.key('X').key('S').check([&](const Screen& s) {
    EXPECT_EQ(screenText(s, 8, 1, 9), "Record 3 ");
    EXPECT_EQ(s.text(10, 1, 30), fitLine("12 ELM ST"));
    EXPECT_EQ(s.text(11, 1, 30), fitLine("ANYTOWN NY 12345"));
  });
  session.keys.key(test::EscKey).key('X');
  program.run();
  EXPECT_EQ(program.state().database.recordCount(), 3);
  // Comparing the whole file shows that the record was appended once and that the two before it
  // are unchanged.
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), test::numberedList(2) + corrected);
}

TEST(AddRecordsScreen, OtherKeyAtConfirmationRetypesTheSameRecord) {
  test::Session session;
  session.dir.write("ADDRESS.LST", test::numberedList(1));
  session.keys.key('A');
  typeRecord(session.keys, {"FIRST TRY", "", "", "", ""});
  // Q is neither Y nor N. The fields come back empty and the count stays at 2, as the first
  // attempt was not stored.
  session.keys.key('Q').check([](const Screen& s) {
    EXPECT_TRUE(showsEmptyFields(s));
    EXPECT_EQ(s.text(23, 25, 57), "This database contains 2 records.");
  });
  typeRecord(session.keys, {"SECOND TRY", "", "", "", ""});
  session.keys.key('Y').key('X').key('X');
  session.run();
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), test::numberedList(1) + test::recordBytes(makeRecord({"SECOND TRY"})));
}

TEST(AddRecordsScreen, LowerCaseEEntersTheNextRecordAndQLeaves) {
  test::Session session;
  session.keys.key('A');
  typeRecord(session.keys, {"ONE", "", "", "", ""});
  // The first record is stored by now, so the count for the next one has gone up from 1 to 2.
  session.keys.key('y').key('e').check([](const Screen& s) {
    EXPECT_TRUE(showsEmptyFields(s));
    EXPECT_EQ(s.text(23, 25, 57), "This database contains 2 records.");
  });
  typeRecord(session.keys, {"TWO", "", "", "", ""});
  // At this menu q leads back to the main menu just as X does.
  session.keys.key('y').key('q').check([](const Screen& s) { EXPECT_TRUE(test::showsMainMenu(s)); });
  session.keys.key('X');
  session.run();
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), test::listBytes({{"ONE"}, {"TWO"}}));
}

// A list that takes no more records says so as the screen opens, before anything is typed.
struct RefusalCase {
  // Serves as the test's name and as its printed form, so it holds letters, digits and
  // underscores.
  const char* name;
  std::string list;
  // First column of the message on row 22; it differs because the messages have different lengths.
  int col;
  std::string message;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const RefusalCase& c) { return out << c.name; }

class AddRecordsRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(AddRecordsRefusal, ComesWhenTheScreenOpensAndNothingIsWritten) {
  const RefusalCase& c = GetParam();
  test::Session session;
  session.dir.write("ADDRESS.LST", c.list);
  auto& program = session.program();
  session.keys.key('A').check([&](const Screen& s) {
    EXPECT_EQ(s.text(8, 33, 49), "ENTER NEW RECORDS");
    EXPECT_EQ(s.text(22, c.col, c.col + static_cast<int>(c.message.size()) - 1), c.message);
    EXPECT_TRUE(test::runHasColour(s, 22, c.col, static_cast<int>(c.message.size()), Colour::Bright));
    EXPECT_EQ(s.text(24, 33, 49), "Press Any Key....");
    EXPECT_EQ(s.text(10), std::string(80, ' '));  // no field to type into
    EXPECT_FALSE(s.cursorVisible());
    EXPECT_EQ(s.bellCount(), 1);
  });
  // Y merely dismisses the message here and must not be taken as the answer that stores a record.
  session.keys.key('Y').check([](const Screen& s) { EXPECT_TRUE(test::showsMainMenu(s)); });
  session.keys.key('X');
  program.run();
  // The list must come through unchanged, also where its length does not fit whole records.
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), c.list);
}

// Two ways of being full, at the limit and beyond it, and two lists that are not plain 150-byte
// records: one ends in 44 loose bytes, the other has 2 bytes between its records, 302 in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddRecordsRefusal,
    ::testing::Values(RefusalCase{"full_at_250", test::numberedList(MaxRecords), 12,
                                  "THIS DATABASE IS FULL: THE RECORD HAS NOT BEEN SAVED."},
                      RefusalCase{"longer_than_the_table", test::numberedList(MaxRecords + 3), 12,
                                  "THIS DATABASE IS FULL: THE RECORD HAS NOT BEEN SAVED."},
                      RefusalCase{"partial_record_at_the_end", test::numberedList(4) + std::string(44, 'p'), 8,
                                  "THIS DATABASE IS READ-ONLY IN THIS RUN: NO RECORD CAN BE ADDED."},
                      RefusalCase{"records_joined_by_cr_lf", test::numberedList(1) + "\r\n" + test::numberedList(1), 8,
                                  "THIS DATABASE IS READ-ONLY IN THIS RUN: NO RECORD CAN BE ADDED."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddRecordsScreen, TheRecordThatFillsTheListIsStoredAndTheNextOneRefusedAtOnce) {
  test::Session session;
  session.dir.write("ADDRESS.LST", test::numberedList(MaxRecords - 1));
  session.keys.key('A');
  typeRecord(session.keys, {"LAST ONE", "", "", "", ""});
  // Y stores the last record that fits, and E asks for one more, which is refused before any field
  // appears.
  session.keys.key('Y').key('E').check([](const Screen& s) {
    EXPECT_EQ(s.text(22, 12, 64), "THIS DATABASE IS FULL: THE RECORD HAS NOT BEEN SAVED.");
  });
  session.keys.key(' ').key('X');
  session.run();
  // The message speaks of the record that was asked for, so LAST ONE must still be in the file.
  EXPECT_EQ(session.dir.read("ADDRESS.LST"),
            test::numberedList(MaxRecords - 1) + test::recordBytes(makeRecord({"LAST ONE"})));
}

// Line 1 is what marks a record as kept: it is never stored empty or indented.
TEST(AddRecordsScreen, LeadingBlanksOfTheNameLineAreDropped) {
  test::Session session;
  auto& program = session.program();
  session.keys.key('A').line("   Indented Name").check([](const Screen& s) {
    EXPECT_EQ(s.text(10, 31, 60), fitLine("Indented Name"));
  });
  session.keys.line("  2 ELM ST").line("").line("").line("").key('Y').key('X').key('X');
  program.run();
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), test::recordBytes(makeRecord({"Indented Name", "  2 ELM ST"})));
}

TEST(AddRecordsScreen, AnEmptyNameLineIsRefusedUntilTheNameIsTyped) {
  // Both ways to the store are tried: Y at the confirmation, and N followed by X to leave the
  // corrections unchanged.
  for (const char* confirm : {"Y", "NX"}) {
    SCOPED_TRACE(confirm);
    test::Session session;
    session.dir.write("ADDRESS.LST", test::numberedList(1));
    auto& program = session.program();
    session.keys.key('A');
    // The other lines are filled, since a record with five empty lines is dropped without this
    // message.
    typeRecord(session.keys, {"", "JANE ROE", "12 ELM ST", "", ""});
    session.keys.type(confirm).check([&](const Screen& s) {
      EXPECT_EQ(s.text(22, 20, 60), "THE NAME LINE (LINE 1) MUST NOT BE EMPTY.");
      EXPECT_TRUE(test::runHasColour(s, 22, 20, 41, Colour::Bright));
      EXPECT_EQ(s.bellCount(), 1);
      // The refusal has to come before the write, so the list still holds its one record.
      EXPECT_EQ(session.dir.read("ADDRESS.LST"), test::numberedList(1));
    });
    // A key, and the corrections follow as after N.
    session.keys.key(' ').check([&](const Screen& s) {
      EXPECT_EQ(s.text(22), std::string(80, ' '));
      EXPECT_EQ(s.text(23, 20, 61), " Edit which line number? (1,2,3,4,5, EXit)");
      EXPECT_EQ(session.dir.read("ADDRESS.LST"), test::numberedList(1));
    });
    // Leaving the corrections with line 1 still empty is refused again.
    session.keys.key('X').check([&](const Screen& s) {
      EXPECT_EQ(s.text(22, 20, 60), "THE NAME LINE (LINE 1) MUST NOT BE EMPTY.");
      EXPECT_EQ(s.bellCount(), 2);
    });
    // The corrected name is typed with leading blanks, so this also shows that they are dropped in
    // the correction field.
    session.keys.key(' ').key('1').line("  JANE ROE").key('X');
    session.keys.check([](const Screen& s) { EXPECT_EQ(screenText(s, 22, 27, 54), " Return to Main Menu.......X"); });
    session.keys.key('X').key('X');
    program.run();
    EXPECT_EQ(session.dir.read("ADDRESS.LST"),
              test::numberedList(1) + test::recordBytes(makeRecord({"JANE ROE", "JANE ROE", "12 ELM ST"})));
  }
}

TEST(AddRecordsScreen, FiveEmptyLinesStoreNothing) {
  test::Session session;
  session.dir.write("ADDRESS.LST", test::numberedList(1));
  session.keys.key('A');
  // A line of blanks counts as empty here, so this is still a record without content.
  typeRecord(session.keys, {"", "  ", "", "", ""});
  // An entirely empty record is taken as giving up: Y returns to the main menu with no bell and no
  // message about the name line.
  session.keys.key('Y').check([](const Screen& s) {
    EXPECT_TRUE(test::showsMainMenu(s));
    EXPECT_EQ(s.bellCount(), 0);
  });
  session.keys.key('X');
  session.run();
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), test::numberedList(1));
}

TEST(AddRecordsScreen, HotKeyBeforeStoringStoresNothing) {
  test::Session session;
  session.dir.write("ADDRESS.LST", test::numberedList(1));
  auto& program = session.program();
  session.keys.key('A').line("ONE").line("TWO").type("th").key(test::EscKey).type("ree").key('\r');
  session.keys.check([&](const Screen& s) {
    EXPECT_TRUE(test::showsMainMenu(s));
    // The record count in memory must not have grown either, or the list and the file would
    // disagree.
    EXPECT_EQ(program.state().database.recordCount(), 1);
  });
  session.keys.key('X');
  program.run();
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), test::numberedList(1));
}

}  // namespace
}  // namespace markat::db
