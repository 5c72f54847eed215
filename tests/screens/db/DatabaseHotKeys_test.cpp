// The hot keys on the database screens: held while a screen waits, acting once the wait
// ends, the typed key dropped.
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "support/ScreenSessionHelpers.h"
#include "support/Session.h"

namespace markat::db {
namespace {

using platform::Key;
using platform::Screen;

using Step = std::variant<std::string, Key>;

// Queues a mixed script: a string is typed character by character, with \r standing for Enter, and
// a Key is sent as it is, which is how the keys without a character get in.
void script(platform::ScriptedConsole& keys, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (const auto* text = std::get_if<std::string>(&step))
      keys.type(*text);
    else
      keys.key(std::get<Key>(step));
  }
}

// Five lines, each ended with Enter, fill a new record and bring up the confirmation.
const std::string kFiveLines = "ONE\rTWO\rTHREE\rFOUR\rFIVE\r";

// In each case the keys after PgDn end the wait and must have no effect of their own: Y does not
// store the new record, and Enter at the F4 prompt does not print record 1.
TEST(DatabaseHotKeys, PgDnOnAnyScreenMovesThePageThenBrowses) {
  struct Case {
    const char* screen;
    std::vector<Step> steps;  // the hot key among them
  } cases[] = {
      {"main menu", {test::PgDnKey, "a"}},
      {"search field", {"Pab", test::PgDnKey, "c\r"}},
      {"record view", {"P\r", test::PgDnKey, "S"}},
      {"adding, a line", {"Aab", test::PgDnKey, "\r"}},
      {"adding, confirmation", {"A" + kFiveLines, test::PgDnKey, "Y"}},
      {"edit prompt", {"E\rE", test::PgDnKey, "1"}},
      {"F4 prompt", {"S", test::F4Key, "1", test::PgDnKey, "\r"}},
  };
  // Ten records give a second page, starting at 7. With six or fewer PgDn would stay on the first,
  // and the move could not be seen.
  const std::string list = test::numberedList(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    test::Session session;
    session.dir.write("ADDRESS.LST", list);
    auto& program = session.program();
    script(session.keys, c.steps);
    session.keys.check([&](const Screen& s) {
      EXPECT_EQ(s.text(1, 1, 9), "Record 7 ");
      EXPECT_EQ(s.text(2, 1, 30), fitLine("NAME 7"));
      EXPECT_EQ(program.state().database.recordCount(), 10);
    });
    // One PgUp leads back to 1, so the held key moved the page just once and is spent.
    session.keys.key(test::PgUpKey).check([](const Screen& s) { EXPECT_EQ(s.text(1, 1, 9), "Record 1 "); });
    session.keys.key(test::EscKey).key('X');
    program.run();
    EXPECT_EQ(session.dir.read("ADDRESS.LST"), list);
    EXPECT_TRUE(session.printers.portsOpened.empty());
  }
}

// The last key of a script would start something if it were not dropped, such as A at the main
// menu or D at the edit prompt. In the closing menu case Y has stored the record before Esc is
// pressed, hence two records.
TEST(DatabaseHotKeys, EscDropsTheKeyThatEndsTheWait) {
  struct Case {
    const char* screen;
    std::vector<Step> steps;
    int records;  // in the list afterwards
  } cases[] = {
      {"main menu", {test::EscKey, "A"}, 1},
      {"adding, a line", {"Aab", test::EscKey, "c\r"}, 1},
      {"adding, closing menu", {"A" + kFiveLines + "Y", test::EscKey, "E"}, 2},
      {"record view", {"P\r", test::EscKey, "P"}, 1},
      {"edit prompt", {"E\rE", test::EscKey, "D"}, 1},
      {"no-match box", {"Pzzz\r", test::EscKey, "P"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    test::Session session;
    session.dir.write("ADDRESS.LST", test::numberedList(1));
    auto& program = session.program();
    script(session.keys, c.steps);
    session.keys.check([&](const Screen& s) {
      EXPECT_TRUE(test::showsMainMenu(s)) << s.dump();
      EXPECT_EQ(program.state().database.recordCount(), c.records);
      // Record 1 must keep its bytes, whichever screen was left.
      EXPECT_EQ(test::recordIn(session.dir.read("ADDRESS.LST"), 1), test::recordBytes(test::numberedRecord(1)));
    });
    session.keys.key('X');
    program.run();
    EXPECT_TRUE(session.printers.portsOpened.empty());
  }
}

TEST(DatabaseHotKeys, F4FromTheRecordViewAsksForTheNumber) {
  test::Session session;
  session.dir.write("ADDRESS.LST", test::numberedList(2));
  // Enter on an empty search brings up record 1. The second P ends the wait after F4 and is
  // dropped, so it does not print.
  session.keys.key('P').key('\r').key(test::F4Key).key('P').check([](const Screen& s) {
    EXPECT_EQ(s.text(23, 20, 49), "Enter Record Number To Print: ");
    EXPECT_EQ(s.text(10, 25, 36), "Record #: 1 ");  // the view stays behind the prompt
  });
  session.keys.key('\r').check([](const Screen& s) { EXPECT_TRUE(test::showsMainMenu(s)); });
  session.keys.key('X');
  session.run();
  EXPECT_TRUE(session.printers.portsOpened.empty());
}

}  // namespace
}  // namespace markat::db
