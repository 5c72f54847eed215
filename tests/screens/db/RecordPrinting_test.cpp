// Printing from the database screens: each prints the record the user has in front of it.
#include <gtest/gtest.h>

#include "model/lists/AddressRecord.h"
#include "support/ScreenSessionHelpers.h"
#include "support/Session.h"

namespace markat::db {
namespace {

using platform::Screen;

const std::initializer_list<const char*> kAddress = {"JANE ROE", "ACME CORP", "12 ELM ST", "SUITE 4",
                                                     "ANYTOWN NY 12345"};

// The attention line, then any key but Q at the loading instructions.
void printWithAttention(platform::ScriptedConsole& keys, const char* attention) { keys.line(attention).key(' '); }

// With CR LF in the match, a fitted line is found only if its padding is complete and nothing
// follows it; text in front of it is not checked.
bool holdsLine(const std::string& job, const std::string& line) { return job.find(line + "\r\n") != std::string::npos; }

TEST(RecordPrinting, NewRecordPrintsLikeQuickPrintWithFullLinesAndNoLineEndAfterAttention) {
  test::Session session;
  session.keys.key('A');
  for (const char* line : kAddress) session.keys.line(line);
  session.keys.key('Y').key('P');
  printWithAttention(session.keys, "MR X");
  session.keys.check([](const Screen& s) { EXPECT_TRUE(test::showsMainMenu(s)); });
  session.keys.key('Q');
  for (const char* line : kAddress) session.keys.line(line);
  printWithAttention(session.keys, "MR X");
  session.keys.key('X');
  session.run();

  ASSERT_EQ(session.printers.jobs.size(), 2u);
  // Both jobs carry the same address and attention line, so the quick print, adjusted for the two
  // differences, serves as the expected bytes of the database print.
  std::string expected = session.printers.jobs[1];  // the quick print
  for (const char* line : kAddress) {
    const std::size_t at = expected.find(std::string(line) + "\r\n");
    ASSERT_NE(at, std::string::npos) << line;
    // Swaps the text but keeps its CR LF: "SUITE 4" grows from 7 characters to the full line of
    // 30.
    expected.replace(at, std::string(line).size(), fitLine(line));
  }
  // Looked up after the replacements, since these shift what follows them.
  const std::size_t attention = expected.find("ATTN: MR X\r\n");
  ASSERT_NE(attention, std::string::npos);
  // "ATTN: MR X" is 10 characters long, so this removes just the CR LF behind it.
  expected.erase(attention + 10, 2);
  EXPECT_EQ(session.printers.jobs[0], expected);
  EXPECT_EQ(session.printers.openPorts, 0);
}

TEST(RecordPrinting, RecordViewPrintsTheShownRecordAndTheSearchGoesOn) {
  test::Session session;
  // "smith" matches both names, so record 2 is still to come when record 1 is printed.
  session.dir.write("ADDRESS.LST", test::listBytes({{"SMITH", "1 MAIN ST"}, {"GOLDSMITH", "2 HIGH ST"}}));
  session.keys.key('P').line("smith").key('p');
  printWithAttention(session.keys, "");
  session.keys.check([](const Screen& s) { EXPECT_EQ(s.text(10, 25, 36), "Record #: 2 "); });
  // Skipping record 2, the last match, brings back the main menu, where X ends the run.
  session.keys.key('S').key('X');
  session.run();
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  EXPECT_TRUE(holdsLine(session.printers.jobs[0], fitLine("1 MAIN ST")));
  EXPECT_FALSE(holdsLine(session.printers.jobs[0], fitLine("2 HIGH ST")));
}

TEST(RecordPrinting, EditScreenPrintsTheChangedRecord) {
  test::Session session;
  session.dir.write("ADDRESS.LST", test::listBytes({{"SMITH", "1 MAIN ST"}}));
  // The first X finishes the changes, and P then prints from the edit screen.
  session.keys.key('E').line("smith").key('E').key('2').line("9 NEW ROAD").key('X').key('P');
  printWithAttention(session.keys, "");
  session.keys.key('X');
  session.run();
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  EXPECT_TRUE(holdsLine(session.printers.jobs[0], fitLine("9 NEW ROAD")));
}

TEST(RecordPrinting, AfterAnAbandonedEditF4PrintsTheRecordAsStored) {
  test::Session session;
  session.dir.write("ADDRESS.LST", test::listBytes({{"SMITH", "1 MAIN ST"}}));
  // F4 interrupts the edit before an X has finished it, so the typed line is dropped and record 1
  // prints as the list holds it.
  session.keys.key('E').line("smith").key('E').key('2').line("UNSAVED ROAD").key(test::F4Key).key('z');
  session.keys.line("1");
  printWithAttention(session.keys, "");
  session.keys.key('X');
  session.run();
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  EXPECT_TRUE(holdsLine(session.printers.jobs[0], fitLine("1 MAIN ST")));
  EXPECT_EQ(session.printers.jobs[0].find("UNSAVED"), std::string::npos);
}

TEST(RecordPrinting, PrintAbandonedByAHotKeyLeavesThePortFree) {
  struct Case {
    const char* name;
    platform::Key hotKey;
    // PgDn leads into browsing, left with Esc; F4 leads to the record number prompt, left with
    // ENTER alone; Esc needs nothing more.
    std::string leave;  // keys that lead back to the main menu afterwards
  } cases[] = {{"Esc", test::EscKey, ""}, {"PgDn", test::PgDnKey, "\x1b"}, {"F4", test::F4Key, "\r"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Session session;
    session.dir.write("ADDRESS.LST", test::listBytes({{"SMITH", "1 MAIN ST"}}));
    session.keys.key('P').line("smith").key('P').type("ab").key(c.hotKey).key('\r');
    session.keys.check([&](const Screen&) {
      EXPECT_EQ(session.printers.openPorts, 0);
      EXPECT_TRUE(session.printers.jobs.empty());
    });
    // A second print in the same session shows that the port can be opened again; the abandoned
    // one adds no job to the count.
    session.keys.type(c.leave).key('P').line("smith").key('P');
    printWithAttention(session.keys, "");
    session.keys.key('X');
    session.run();
    EXPECT_EQ(session.printers.jobs.size(), 1u);
    EXPECT_EQ(session.printers.openPorts, 0);
  }
}

}  // namespace
}  // namespace markat::db
