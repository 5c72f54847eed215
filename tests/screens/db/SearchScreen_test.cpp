/*
 * Plays whole sessions against the database search, reached with P or E at the main menu, and
 * compares screen text, colours, tones and record numbers with fixed expectations. Tests that need
 * records write ADDRESS.LST first, then queue keys and checks; session.run() plays them in that
 * order, so a check sees the screen as it stands between two keys. A session that is not given a
 * list starts with an empty one. expectViews carries the common pattern of a run of record views
 * followed by the main menu, where a final X lets the run finish.
 */
#include "screens/db/SearchScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frame/Colours.h"
#include "model/settings/Settings.h"
#include "support/ScreenSessionHelpers.h"
#include "frame/ShadedField.h"
#include "support/Session.h"

namespace markat::db {
namespace {

using platform::Screen;
using platform::toCp437;
namespace Colour = app::Colour;

std::string recordNumberShown(const Screen& s) { return s.text(10, 25, 40); }
// Pads to 16 characters, the width of columns 25 to 40: record 1 gives 12 characters and 4 blanks.
// The number may have at most five digits, since a longer text would make the subtraction wrap
// round.
std::string recordNumberText(int n) {
  std::string text = "Record #: " + std::to_string(n) + " ";
  return text + std::string(16 - text.size(), ' ');
}

// Scripts one record view per expected record number, answering each with its key, and
// then expects the main menu.
void expectViews(test::Session& session, const std::vector<int>& records, const std::string& answers) {
  // answers must hold at least one key for each record number.
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Record number and index are captured by value because the check runs later, in
    // session.run(), when the loop is over.
    session.keys.check([n = records[i], i](const Screen& s) {
      EXPECT_EQ(recordNumberShown(s), recordNumberText(n)) << "view " << i + 1;
    });
    session.keys.key(answers[i]);
  }
  session.keys.check([](const Screen& s) { EXPECT_TRUE(test::showsMainMenu(s)) << s.dump(); });
}

TEST(SearchScreen, AsksForTheSearchTextInTheShadedField) {
  test::Session session;
  session.keys.key('P').check([](const Screen& s) {
    EXPECT_EQ(s.text(8, 32, 46), "SEARCH DATABASE");
    EXPECT_TRUE(test::runHasColour(s, 8, 32, 15, Colour::Title));
    EXPECT_EQ(s.text(10, 23, 56), "Type any part of a name or address");
    EXPECT_EQ(s.text(11, 23, 53), "you wish to find in the current");
    EXPECT_EQ(s.text(12, 23, 55), "database.  Press ENTER to display");
    EXPECT_EQ(s.text(13, 23, 49), "all records, one at a time.");
    EXPECT_TRUE(test::runHasColour(s, 13, 23, 27, Colour::Bright));
    EXPECT_EQ(s.text(15, 23, 52), std::string(30, DarkShade));
    EXPECT_EQ(s.cursorRow(), 15);
    EXPECT_EQ(s.cursorCol(), 23);
    EXPECT_TRUE(s.cursorVisible());
  });
  session.keys.key('\r').key('X');
  session.run();
}

TEST(SearchScreen, FindsEveryRecordHoldingTheTextInOrder) {
  const std::string list = test::listBytes({{"SMITH, JOHN", "1 MAIN ST"},
                                            {"JANE DOE", "12 Smithfield Road"},
                                            {"Goldsmith", "x"},
                                            {"JONES", "SMYTHE"}});
  struct Case {
    const char* search;
    // A record comes up once per matching line, not once per match: "e" is in both lines of
    // records 2 and 4, and the two in "JANE DOE" count once.
    std::vector<int> records;
  } cases[] = {
      {"smith", {1, 2, 3}},
      {"SMITH", {1, 2, 3}},
      {"jones ", {4}},  // the trailing blank meets the padding
      {"d Road", {2}},
      {"e", {2, 2, 4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    test::Session session;
    session.dir.write("ADDRESS.LST", list);
    session.keys.key('P').line(c.search);
    expectViews(session, c.records, std::string(c.records.size(), 'S'));
    session.keys.key('X');
    session.run();
  }
}

TEST(SearchScreen, RecordViewShowsTheRecordAndItsCommands) {
  test::Session session;
  session.dir.write("ADDRESS.LST", test::listBytes({{"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"}}));
  session.keys.key('P').line("elm").check([](const Screen& s) {
    EXPECT_EQ(s.text(8, 32, 46), "SEARCH DATABASE");
    EXPECT_EQ(s.text(10, 25, 36), "Record #: 1 ");
    EXPECT_TRUE(test::runHasColour(s, 10, 25, 12, Colour::Label));
    EXPECT_EQ(s.text(11, 25, 54), fitLine("JANE ROE"));
    EXPECT_EQ(s.text(13, 25, 54), fitLine("ANYTOWN NY 12345"));
    EXPECT_EQ(s.text(15, 25, 54), std::string(30, ' '));
    EXPECT_TRUE(test::runHasColour(s, 12, 25, 30, Colour::Bright));
    EXPECT_EQ(s.text(17, 25, 41), "Print this Record");
    EXPECT_EQ(s.text(18, 25, 50), "Edit or Delete this Record");
    EXPECT_EQ(s.text(19, 25, 40), "Skip this Record");
    EXPECT_EQ(s.text(20, 25, 41), "EXit to Main Menu");
    for (int row = 17; row <= 19; ++row) {
      EXPECT_TRUE(test::sameColour(s.cell(row, 25), Colour::Bright));
      EXPECT_TRUE(test::sameColour(s.cell(row, 26), Colour::Title));
    }
    // E already stands for Edit, so here the highlighted command letter is the X in second place.
    EXPECT_TRUE(test::sameColour(s.cell(20, 25), Colour::Title));
    EXPECT_TRUE(test::sameColour(s.cell(20, 26), Colour::Bright));
    EXPECT_TRUE(test::runHasColour(s, 20, 27, 15, Colour::Title));
  });
  session.keys.key('S').key('X');
  session.run();
}

TEST(SearchScreen, RecordMatchingTwiceIsShownTwiceUnlessXEndsTheSearch) {
  const std::string list = test::listBytes({{"SMITH", "x", "SMITH ROAD"}, {"B SMITH"}});
  struct Case {
    std::string answers;
    std::vector<int> records;
  } cases[] = {{"SSS", {1, 1, 2}}, {"x", {1}}, {"SX", {1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    test::Session session;
    session.dir.write("ADDRESS.LST", list);
    session.keys.key('P').line("smith");
    expectViews(session, c.records, c.answers);
    // The X that ended the last search does not end the next one.
    session.keys.key('P').line("b smith");
    expectViews(session, {2}, "S");
    session.keys.key('X');
    session.run();
  }
}

TEST(SearchScreen, EditingInTheViewDecidesTheLaterLines) {
  const std::string list = test::listBytes({{"SMITH", "x", "SMITH ROAD"}, {"B SMITH"}});
  struct Case {
    const char* name;
    std::string editKeys;  // typed in the edit screen, then X leaves it
    std::vector<int> later;
  } cases[] = {
      {"deleted", "DY", {2}},
      {"line 3 replaced", "3JONES ROAD\rX", {2}},
      {"line 2 made to match", "2SMITH ST\rX", {1, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Session session;
    session.dir.write("ADDRESS.LST", list);
    session.keys.key('P').line("smith").key('E').type(c.editKeys).key('X');
    expectViews(session, c.later, std::string(c.later.size(), 'S'));
    session.keys.key('X');
    session.run();
  }
}

TEST(SearchScreen, NoMatchBoxWithToneAndCentredMessage) {
  const std::string list = test::listBytes({{std::string(30, 'A')}, {"\x90" "COLE", "xyz"}});
  struct Case {
    std::string search;
    std::string list;
    // Half of what the message leaves of 80 columns, with halves going to the even number: AB
    // makes 21 characters and 29.5 gives 30, ABCD makes 23 and 28.5 gives 28. The result is held
    // at column 1 at the least.
    int column;
  } cases[] = {
      {"ab", list, 30},
      {"abcd", list, 28},
      {"abcde", list, 28},
      {"\x81", list, 30},                // u umlaut finds no U
      {std::string(31, 'a'), list, 15},  // longer than a line
      {"ab", "", 30},                    // an empty list
      {std::string(70, 'q'), list, 1},   // too long for the row: cut at its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    test::Session session;
    session.dir.write("ADDRESS.LST", c.list);
    session.keys.key('P').line(c.search).check([&](const Screen& s) {
      EXPECT_EQ(s.toneCount(), 1);
      EXPECT_EQ(s.lastToneHertz(), 523);
      EXPECT_EQ(s.lastToneMilliseconds(), 27);
      EXPECT_EQ(s.text(8, 32, 46), "SEARCH DATABASE");
      std::string top = "╔", middle = "║", bottom = "╚";
      // 60 characters between two corners make 62, columns 10 to 71. The literals are UTF-8, and
      // toCp437 turns them into the screen's single-byte codes.
      for (int i = 0; i < 60; ++i) top += "═", middle += " ", bottom += "═";
      EXPECT_EQ(s.text(10, 10, 71), toCp437(top + "╗"));
      EXPECT_EQ(s.text(14, 10, 71), toCp437(middle + "║"));
      EXPECT_EQ(s.text(17, 10, 71), toCp437(bottom + "╝"));
      EXPECT_TRUE(test::runHasColour(s, 10, 10, 62, Colour::RedOnWhite));
      EXPECT_TRUE(test::runHasColour(s, 16, 10, 62, Colour::RedOnWhite));
      std::string message = "No match found for " + app::upperAscii(c.search);
      // 81 less the column is the room up to column 80: the 89 characters of the 70-letter search
      // are cut to 80 at column 1.
      message.resize(std::min<std::size_t>(message.size(), 81 - c.column));
      EXPECT_EQ(s.text(13, c.column, c.column + static_cast<int>(message.size()) - 1), message);
      // The message that starts at column 1 runs over the box's left border, so there is no blank
      // in front of it to look for.
      if (c.column > 10) {
        EXPECT_EQ(s.charAt(13, c.column - 1), ' ');
      }
      EXPECT_TRUE(test::runHasColour(s, 13, c.column, static_cast<int>(message.size()), Colour::RedOnWhite));
      EXPECT_EQ(s.text(15, 33, 49), "Press Any Key....");
      EXPECT_EQ(s.text(18), std::string(80, ' '));
    });
    session.keys.key('k').check([](const Screen& s) { EXPECT_TRUE(test::showsMainMenu(s)); });
    session.keys.key('X');
    session.run();
  }
}

TEST(SearchScreen, EnterAloneShowsEveryRecordDeletedOnesBlank) {
  test::Session session;
  // The blank record stands for a deleted one and still takes number 2, so THREE stays record 3.
  session.dir.write("ADDRESS.LST", test::listBytes({{"ONE"}, {" "}, {"THREE"}}));
  session.keys.key('P').key('\r');
  expectViews(session, {1, 2, 3}, "SSS");
  session.keys.key('E').key('\r').check([](const Screen& s) {
    EXPECT_EQ(recordNumberShown(s), recordNumberText(1));
  });
  session.keys.key('S').check([](const Screen& s) {
    EXPECT_EQ(recordNumberShown(s), recordNumberText(2));
    for (int row = 11; row <= 15; ++row) EXPECT_EQ(s.text(row, 25, 54), std::string(30, ' '));
  });
  session.keys.key('X').check([](const Screen& s) { EXPECT_TRUE(test::showsMainMenu(s)); });
  session.keys.key('X');
  session.run();
}

TEST(SearchScreen, EnterAloneOnAnEmptyListReturnsAtOnce) {
  test::Session session;
  session.keys.key('E').key('\r').check([](const Screen& s) {
    EXPECT_TRUE(test::showsMainMenu(s));
    // A typed text on an empty list brings the no-match box and its tone; ENTER alone gives
    // neither.
    EXPECT_EQ(s.toneCount(), 0);
  });
  session.keys.key('X');
  session.run();
}

}  // namespace
}  // namespace markat::db
