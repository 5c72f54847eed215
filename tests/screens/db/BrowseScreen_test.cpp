/*
 * Plays scripted keys through the whole program and compares the browse screen, the run state and
 * the printed jobs with what a known list should give. A test usually writes a list into the
 * session's directory, queues keys and checks in order, and then calls run(), which is when the
 * queued checks see the screen. Keys queued after a check continue from the state it looked at,
 * and the scripts end with X at the main menu, which quits. The paging tests share expectPage,
 * which holds the layout of a page.
 */
#include "screens/db/BrowseScreen.h"

#include <gtest/gtest.h>

#include <vector>

#include "frame/Colours.h"
#include "support/ScreenSessionHelpers.h"
#include "support/Session.h"

namespace markat::db {
namespace {

using platform::Key;
using platform::Screen;
using platform::toCp437;
using test::screenText;
namespace Colour = app::Colour;

// The page starting at slot first of a numbered list of count records.
void expectPage(const Screen& s, int first, int count) {
  // Three pairs stand one above the other in seven rows each: a label row, five lines and a rule.
  // On the page starting at 7, pair 1 has top 8 and left 9, so records 9 and 10 fill rows 8 to 13
  // and the rule is row 14.
  for (int pair = 0; pair < 3; ++pair) {
    const int top = 1 + 7 * pair, left = first + 2 * pair;
    // A pair beyond the table leaves its seven rows blank, rule included. Testing left alone is
    // enough: the pages start at odd slots and MaxRecords is even, so no pair straddles the limit.
    if (left > MaxRecords) {
      for (int row = top; row < top + 7; ++row) EXPECT_EQ(s.text(row), std::string(80, ' ')) << "row " << row;
      continue;
    }
    for (int n : {left, left + 1}) {
      const int col = n == left ? 1 : 40;
      // The trailing space closes the number, so that "Record 1 " cannot match the start of
      // "Record 12".
      const std::string label = "Record " + std::to_string(n) + " ";
      EXPECT_EQ(s.text(top, col, col + static_cast<int>(label.size()) - 1), label);
      // A slot past the count but inside the table keeps its label over five blank lines. With 7
      // records, the page starting at 7 still shows "Record 8 ".
      const AddressRecord record = n <= count ? test::numberedRecord(n) : AddressRecord{};
      for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(screenText(s, top + k, col, col + 29), platform::toUtf8(record.line(k))) << "record " << n << " line " << k;
    }
    EXPECT_EQ(s.text(top + 6), std::string(80, '-'));
  }
}

// A page is six slots, and PgDn moves only if the next page holds a record. With 7 records the
// page goes from 1 to 7 and stays, as slot 13 is past the count; with 6 records it never leaves 1.
// PgUp stops at 1.
TEST(BrowseScreen, PagesThroughTheListWithinItsLimits) {
  struct Case {
    int records;
    std::vector<Key> keys;  // after S
    std::vector<int> firsts;  // the page after S and after each key
  } cases[] = {
      {7, {test::PgDnKey, test::PgDnKey, test::PgUpKey}, {1, 7, 7, 1}},
      {6, {test::PgDnKey}, {1, 1}},
      {0, {test::PgDnKey, test::PgUpKey}, {1, 1, 1}},
      {13, {test::PgUpKey, test::PgDnKey, test::PgDnKey, test::PgDnKey}, {1, 1, 7, 13, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    test::Session session;
    session.dir.write("ADDRESS.LST", test::numberedList(c.records));
    session.keys.key('S');
    for (std::size_t i = 0; i < c.firsts.size(); ++i) {
      // The index is captured by value because the check runs inside session.run(), when this loop
      // has ended. The case may be held by reference, since run() is called within the same
      // iteration.
      session.keys.check([&, i](const Screen& s) {
        SCOPED_TRACE("page " + std::to_string(i));
        expectPage(s, c.firsts[i], c.records);
      });
      // There is one page more than there are keys, so no key follows the last check.
      if (i < c.keys.size()) session.keys.key(c.keys[i]);
    }
    session.keys.key(test::EscKey).key('X');
    session.run();
  }
}

TEST(BrowseScreen, LastPageOfAFullTableSkipsThePairsBeyondIt) {
  test::Session session;
  session.dir.write("ADDRESS.LST", test::numberedList(MaxRecords));
  auto& program = session.program();
  session.keys.key('S');
  // Steps of six lead from 1 to 1 + 41 * 6 = 247. Records 247 to 250 fill two pairs, and the
  // third, starting at 251, lies beyond the table.
  for (int i = 0; i < 41; ++i) session.keys.key(test::PgDnKey);
  session.keys.check([](const Screen& s) { expectPage(s, 247, MaxRecords); });
  session.keys.key(test::PgDnKey).check([&](const Screen& s) {
    expectPage(s, 247, MaxRecords);
    // The last slot is the first plus five, 247 + 5, even though slots 251 and 252 are not drawn.
    EXPECT_EQ(program.state().browsePage.lastShown, 252);
  });
  session.keys.key(test::EscKey).key('X');
  program.run();
}

TEST(BrowseScreen, BarsAndColours) {
  test::Session session;
  // The name is given in lower case: the bar on row 22 shows it in capitals, while row 25 keeps it
  // as written here.
  session.dir.write("MARKAT.CFG", "friends.lst\r\n");
  session.dir.write("FRIENDS.LST", test::numberedList(1));
  session.keys.key('S').check([](const Screen& s) {
    EXPECT_TRUE(test::runHasColour(s, 1, 1, 9, Colour::Label));
    EXPECT_TRUE(test::runHasColour(s, 1, 40, 9, Colour::Label));
    EXPECT_TRUE(test::runHasColour(s, 2, 1, 30, Colour::Bright));
    EXPECT_TRUE(test::runHasColour(s, 7, 1, 80, Colour::Bright));

    // The 22 blanks and the 18 characters before the name end at column 40, so the name takes
    // columns 41 to 51, the eleven cells expected in yellow.
    EXPECT_EQ(s.text(22), std::string(22, ' ') + "Database in use:  FRIENDS.LST" + std::string(29, ' '));
    EXPECT_TRUE(test::runHasColour(s, 22, 1, 40, Colour::BannerText));
    EXPECT_TRUE(test::runHasColour(s, 22, 41, 11, Colour::BannerYellow));
    EXPECT_TRUE(test::runHasColour(s, 22, 52, 29, Colour::BannerText));

    // The bar character takes several bytes in UTF-8 but one in code page 437, so the text is
    // converted to match the screen cell for cell.
    EXPECT_EQ(s.text(23), toCp437(" PgDn=Next │ PgUp=Last │ ESC = Go to Main Menu │ F4 = Select A Record To Print  "));
    // The runs follow one another without a gap and cover the row: 10 + 3 + 9 + 3 + 21 + 3 + 31 =
    // 80.
    struct Run {
      int col, length;
      platform::ColourPair colour;
    } runs[] = {{1, 10, Colour::BannerText}, {11, 3, Colour::Separator}, {14, 9, Colour::BannerText},
                {23, 3, Colour::Separator},  {26, 21, Colour::BannerText}, {47, 3, Colour::Separator},
                {50, 31, Colour::BannerText}};
    for (const Run& r : runs) EXPECT_TRUE(test::runHasColour(s, 23, r.col, r.length, r.colour)) << "column " << r.col;

    EXPECT_EQ(s.text(24), std::string(80, '\xCD'));
    EXPECT_TRUE(test::runHasColour(s, 24, 1, 80, Colour::Separator));
    EXPECT_EQ(s.text(25, 2, 12), "friends.lst");
  });
  session.keys.key(test::EscKey).key('X');
  session.run();
}

// Esc leaves the screen but not the place in the list: two PgDn lead from 1 to 13, and the second
// visit opens there.
TEST(BrowseScreen, PageIsKeptBetweenVisits) {
  test::Session session;
  session.dir.write("ADDRESS.LST", test::numberedList(20));
  session.keys.key('S').key(test::PgDnKey).key(test::PgDnKey).key(test::EscKey);
  session.keys.check([](const Screen& s) { EXPECT_TRUE(test::showsMainMenu(s)); });
  session.keys.key('s').check([](const Screen& s) { expectPage(s, 13, 20); });
  session.keys.key(test::EscKey).key('X');
  session.run();
}

TEST(BrowseScreen, DeletedRecordShowsBlankUnderItsNumber) {
  test::Session session;
  // The blank first line makes record 2 a deleted one. It keeps its number and its place, and the
  // text left in its second line is still shown.
  session.dir.write("ADDRESS.LST", test::listBytes({{"ONE"}, {" ", "STILL HERE"}}));
  session.keys.key('S').check([](const Screen& s) {
    EXPECT_EQ(s.text(1, 40, 48), "Record 2 ");
    EXPECT_EQ(s.text(3, 40, 69), fitLine("STILL HERE"));
    EXPECT_EQ(s.text(2, 40, 69), std::string(30, ' '));
  });
  session.keys.key(test::EscKey).key('X');
  session.run();
}

TEST(BrowseScreen, F4AsksForANumberAndEnterAloneReturns) {
  test::Session session;
  session.dir.write("ADDRESS.LST", test::numberedList(3));
  session.keys.key('S').key(test::F4Key).check([](const Screen& s) {
    EXPECT_EQ(s.text(23), std::string(19, ' ') + "Enter Record Number To Print: " + std::string(31, ' '));
    EXPECT_TRUE(test::runHasColour(s, 23, 1, 19, Colour::Normal));
    EXPECT_TRUE(test::runHasColour(s, 23, 20, 30, Colour::Bright));
    EXPECT_EQ(s.cursorRow(), 23);
    // Nineteen blanks and a prompt of thirty characters put the cursor in column 50.
    EXPECT_EQ(s.cursorCol(), 50);
  });
  session.keys.key('\r').check([](const Screen& s) { EXPECT_TRUE(test::showsMainMenu(s)); });
  session.keys.key('X');
  session.run();
  EXPECT_TRUE(session.printers.portsOpened.empty());
}

// The whole text has to be a number from 1 to the count. Values too large for 16 or 64 bits must
// not wrap round to a valid one, "3a" must not pass as 3, nor "-0x" as zero, which would leave the
// prompt.
TEST(BrowseScreen, F4RefusesWhatIsNotARecordNumberAndAsksAgain) {
  for (const char* typed :
       {"4", "32767", "-1", "-0x", "32768", "40000", "99999999999999999999", "abc", "3.5", "3a", "+", "- 3"}) {
    SCOPED_TRACE(typed);
    test::Session session;
    session.dir.write("ADDRESS.LST", test::numberedList(3));
    auto& program = session.program();
    session.keys.key('S').key(test::F4Key).line(typed).check([&](const Screen& s) {
      EXPECT_EQ(s.bellCount(), 1);
      EXPECT_EQ(s.text(24, 10, 65), "Please type a record number from 1 to 3, or ENTER alone.");
      EXPECT_EQ(s.text(23), std::string(19, ' ') + "Enter Record Number To Print: " + std::string(31, ' '));
      EXPECT_EQ(s.cursorCol(), 50);
      EXPECT_EQ(program.state().currentRecordNumber, 0);
    });
    // A plain zero acts like Enter alone: back to the main menu with nothing chosen or printed.
    session.keys.line("0").check([](const Screen& s) { EXPECT_TRUE(test::showsMainMenu(s)); });
    session.keys.key('X');
    program.run();
    EXPECT_TRUE(session.printers.portsOpened.empty());
    EXPECT_EQ(program.state().currentRecord, AddressRecord{});
  }
}

TEST(BrowseScreen, F4PrintsTheChosenRecordThenShowsTheMainMenu) {
  // Blanks around the number and a plus sign before it are accepted.
  struct Case {
    const char* typed;
    int number;
  } cases[] = {{"3", 3}, {" 2 ", 2}, {"+1", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    test::Session session;
    session.dir.write("ADDRESS.LST", test::numberedList(3));
    auto& program = session.program();
    const AddressRecord expected = test::numberedRecord(c.number);
    session.keys.key('S').key(test::F4Key).line(c.typed).check([&](const Screen& s) {
      EXPECT_EQ(s.text(5, 22, 57), "THIS ENVELOPE IS ABOUT TO BE PRINTED");
      EXPECT_EQ(s.text(12, 40, 69), expected.line(1));
    });
    session.keys.key('\r').key(' ').check([](const Screen& s) { EXPECT_TRUE(test::showsMainMenu(s)); });
    session.keys.key('X');
    program.run();
    EXPECT_EQ(program.state().currentRecordNumber, c.number);
    EXPECT_EQ(program.state().currentRecord, expected);
    // Without a job the test must stop here, because the loop below reads jobs[0].
    ASSERT_EQ(session.printers.jobs.size(), 1u);
    for (int k = 1; k <= 3; ++k)
      EXPECT_NE(session.printers.jobs[0].find(expected.line(k) + "\r\n"), std::string::npos);
  }
}

// A deleted record is still a record of the list: shown blank, and printed as it stands.
TEST(BrowseScreen, F4PrintsADeletedRecordWithinTheCount) {
  test::Session session;
  // Record 2 is deleted but keeps its street line, so finding that line in the job shows that the
  // stored text was printed.
  session.dir.write("ADDRESS.LST", test::numberedList(3, {2}));
  auto& program = session.program();
  session.keys.key('S').key(test::F4Key).line("2").check([](const Screen& s) {
    EXPECT_EQ(s.text(5, 22, 57), "THIS ENVELOPE IS ABOUT TO BE PRINTED");
  });
  session.keys.key('\r').key(' ').key('X');
  program.run();
  EXPECT_EQ(program.state().currentRecordNumber, 2);
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  EXPECT_NE(session.printers.jobs[0].find(fitLine("STREET 2") + "\r\n"), std::string::npos);
}

// No list file is written, which gives a list with a count of zero. F4 then shows a message in
// place of the number prompt.
TEST(BrowseScreen, F4OnAnEmptyListSaysSoAndReturnsAfterAKey) {
  test::Session session;
  auto& program = session.program();
  session.keys.key('S').key(test::F4Key).check([](const Screen& s) {
    EXPECT_EQ(s.text(23), std::string(19, ' ') + "The list holds no records." + std::string(35, ' '));
    EXPECT_TRUE(test::runHasColour(s, 23, 20, 26, Colour::Bright));
  });
  // The digit only ends the wait and is not taken as a record number.
  session.keys.key('1').check([](const Screen& s) { EXPECT_TRUE(test::showsMainMenu(s)); });
  session.keys.key('X');
  program.run();
  EXPECT_TRUE(session.printers.portsOpened.empty());
  EXPECT_EQ(program.state().currentRecordNumber, 0);
}

}  // namespace
}  // namespace markat::db
