/*
 * Checks the listing of a whole address list by comparing the bytes that reach the fake printer.
 * Most tests write ADDRESS.LST, queue the keys, run the whole program and take the one job it
 * sent. Short lists are compared directly, while longer ones are built with numbered names, split
 * into lines and checked row by row against the two-column layout. The last test calls the
 * screen's function directly, so that it can look at the introduction and at the wait line left
 * behind. Keys and screen checks are queued before the program runs and happen in that order.
 */
#include "screens/print/PrintAllRecords.h"

#include <gtest/gtest.h>

#include "model/lists/AddressRecord.h"
#include "platform/Cp437.h"
#include "support/Session.h"

namespace markat::print {
namespace {

using platform::Screen;
using test::listBytes;

// The job split at its CR LF line ends (the last, empty piece after the final CR LF
// dropped).
std::vector<std::string> jobLines(const std::string& job) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The condition both finds the next line end and stops the loop, and the step jumps over the two
  // bytes of CR LF. For "A\r\n\r\n" the pieces are "A" and "", and start ends at 5, the size of
  // the job. Bytes after the last CR LF leave start short of the size, which the check below
  // reports.
  for (std::size_t end; (end = job.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(job.substr(start, end - start));
  EXPECT_EQ(start, job.size()) << "the job does not end with a line end";
  return lines;
}

// A list of records named "RECORD 1", "RECORD 2", ..., each with four more lines.
std::string numberedList(int count) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) {
    std::string name = "RECORD " + std::to_string(n);
    // Lists are joined by plain appending, so this relies on listBytes adding nothing around the
    // records. A count of 0 gives an empty string.
    bytes += listBytes({{name, "STREET " + std::to_string(n), "TOWN", "STATE", "ZIP " + std::to_string(n)}});
  }
  return bytes;
}

// Expected text goes through the same fitting as stored record lines, so the tests need not spell
// out the padding.
std::string field(const std::string& text) { return db::fitLine(text); }

class PrintAllRecords : public ::testing::Test {
 protected:
  // Runs a session that presses N, then the given key, then leaves.
  void printWith(char key, const std::string& commandTail = "") {
    // N opens the listing, the given key answers it and X leaves the main menu; without X the
    // script would end with the program still waiting.
    session.keys.key('N').key(key).key('X');
    auto result = session.run(commandTail);
    // A fatal check in a helper returns from the helper alone, so the calling test still goes on
    // to its own checks.
    ASSERT_EQ(result.exitStatus, 0) << result.message;
  }
  std::string onlyJob() {
    EXPECT_EQ(session.printers.jobs.size(), 1u);
    // A wrong count is reported above without stopping the test, so an empty list of jobs must not
    // reach front().
    return session.printers.jobs.empty() ? std::string() : session.printers.jobs.front();
  }
  test::Session session;
};

TEST_F(PrintAllRecords, ThreeRecordsByteForByte) {
  session.dir.write("ADDRESS.LST", listBytes({{"ANN", "1 A ST"}, {"BOB", "2 B ST"}, {"CY", "3 C ST"}}));
  printWith('P');
  const std::string b4(4, ' '), b10(10, ' ');
  // The literal is split because E is a hexadecimal digit: "\x1bE" would be read as one escape,
  // not as ESC followed by E.
  std::string expected = "\x1b" "E\r\n";
  expected += b4 + field("ANN") + b10 + field("BOB") + "\r\n";
  expected += b4 + field("1 A ST") + b10 + field("2 B ST") + "\r\n";
  for (int k = 3; k <= 5; ++k) expected += b4 + field("") + b10 + field("") + "\r\n";
  expected += "\r\n";
  // An odd last record stands alone, with neither the gap of ten spaces nor a blank right-hand
  // field after it.
  expected += b4 + field("CY") + "\r\n";
  expected += b4 + field("3 C ST") + "\r\n";
  for (int k = 3; k <= 5; ++k) expected += b4 + field("") + "\r\n";
  expected += "\r\n";
  expected += "\f\r\n";
  EXPECT_EQ(onlyJob(), expected);
  EXPECT_EQ(session.printers.portsOpened, std::vector<std::string>{"LPT1:"});
}

// Each row of the listing: the line index where it starts and its left and right records
// (0 for none). With the reset line first, record line k of row r is line 6r - 5 + k.
void expectRows(const std::vector<std::string>& lines, int records) {
  // Rounds up so that an odd last record gets its own row: 20 records give 10 rows and 62 lines,
  // 21 give 11 rows and 68 lines.
  const int rows = (records + 1) / 2;
  ASSERT_EQ(static_cast<int>(lines.size()), 1 + rows * 6 + 1);
  EXPECT_EQ(lines.front(), "\x1b" "E");
  for (int r = 1; r <= rows; ++r) {
    const int left = 2 * r - 1, right = 2 * r <= records ? 2 * r : 0;
    // Index 0 is the reset line and each row takes six entries, five record lines and an empty
    // one. Row 1 starts at index 1, row 10 at 55 and row 11 at 61.
    const int first = 1 + (r - 1) * 6;
    std::string expectedLine1 = "    " + field("RECORD " + std::to_string(left));
    if (right) expectedLine1 += std::string(10, ' ') + field("RECORD " + std::to_string(right));
    EXPECT_EQ(lines[first], expectedLine1) << "row " << r;
    std::string expectedLine5 = "    " + field("ZIP " + std::to_string(left));
    if (right) expectedLine5 += std::string(10, ' ') + field("ZIP " + std::to_string(right));
    EXPECT_EQ(lines[first + 4], expectedLine5) << "row " << r;
    EXPECT_EQ(lines[first + 5], "") << "row " << r;
  }
  EXPECT_EQ(lines.back(), "\f");
}

TEST_F(PrintAllRecords, TwentyRecordsFillOnePageOfTenRows) {
  session.dir.write("ADDRESS.LST", numberedList(20));
  printWith('P');
  std::vector<std::string> lines = jobLines(onlyJob());
  expectRows(lines, 20);
  // The tenth row's last record line is the page's 60th line; its empty line and the
  // form feed follow on the next page.
  EXPECT_EQ(lines[59], "    " + field("ZIP 19") + std::string(10, ' ') + field("ZIP 20"));
  EXPECT_EQ(lines.size(), 62u);
}

TEST_F(PrintAllRecords, TwentyOneRecordsPutTheLastAloneOnTheLeftOfPageTwo) {
  session.dir.write("ADDRESS.LST", numberedList(21));
  printWith('P');
  std::vector<std::string> lines = jobLines(onlyJob());
  expectRows(lines, 21);
  // Index 60 is the empty line that closes row 10 (55 + 5), so record 21 begins at 61.
  EXPECT_EQ(lines[60], "");
  EXPECT_EQ(lines[61], "    " + field("RECORD 21"));
}

TEST_F(PrintAllRecords, DeletedRecordInTheMiddleIsABlankEntryInItsPlace) {
  session.dir.write("ADDRESS.LST", listBytes({{"ONE"}, {" "}, {"THREE"}, {"FOUR"}}));
  printWith('p');
  std::vector<std::string> lines = jobLines(onlyJob());
  ASSERT_EQ(lines.size(), 14u);
  // The blank entry still fills the right half of row 1. Were it skipped, THREE would move up
  // beside ONE and the row at index 7 would hold FOUR alone.
  EXPECT_EQ(lines[1], "    " + field("ONE") + std::string(10, ' ') + field(""));
  EXPECT_EQ(lines[7], "    " + field("THREE") + std::string(10, ' ') + field("FOUR"));
}

TEST_F(PrintAllRecords, Pc8SymbolSetFollowsTheResetLine) {
  session.dir.write("ADDRESS.LST", listBytes({{"ONE"}}));
  printWith('P', "MRKPC8");
  // The first 14 bytes are the reset line (4), the symbol set sequence (5), the left margin (4)
  // and the first letter of the record. No line end follows the sequence, so the first row keeps
  // its place.
  EXPECT_EQ(onlyJob().substr(0, 14), "\x1b" "E\r\n\x1b(12U    O");
}

TEST_F(PrintAllRecords, EmptyListSendsResetAndFormFeedOnly) {
  printWith('P');
  EXPECT_EQ(onlyJob(), "\x1b" "E\r\n\f\r\n");
}

TEST_F(PrintAllRecords, AnotherKeySendsNothingAndLeavesThePortFree) {
  session.dir.write("ADDRESS.LST", listBytes({{"ONE"}}));
  session.keys.key('N').key('q').check([&](const Screen&) {
    EXPECT_TRUE(session.printers.jobs.empty());
    // A port may have been opened and given up, but it must not have received a byte.
    for (const std::string& bytes : session.printers.abandoned) EXPECT_EQ(bytes, "");
    EXPECT_EQ(session.printers.openPorts, 0);
  });
  session.keys.key('N').extended(platform::Scan::Down).check([&](const Screen& s) {
    EXPECT_TRUE(session.printers.jobs.empty());
    EXPECT_EQ(session.printers.openPorts, 0);
    // The whole key was taken: the main menu is waiting, not searching.
    EXPECT_EQ(platform::toUtf8(s.text(21, 3, 3)), "A");
  });
  // The third visit, in the same run, shows that the two refusals did not keep the printer from a
  // later print.
  session.keys.key('N').key('P').key('X');
  ASSERT_EQ(session.run().exitStatus, 0);
  EXPECT_EQ(session.printers.jobs.size(), 1u);
  EXPECT_EQ(session.printers.openPorts, 0);
}

TEST_F(PrintAllRecords, IntroTextAndWaitLine) {
  app::Program& program = session.program();
  // The program's own start is not run here, so the test opens the list that row 25 names.
  program.state().database.openList("ADDRESS.LST");
  session.keys.check([&](const Screen& s) {
    EXPECT_EQ(platform::toUtf8(s.text(10, 32, 48)), "PRINT ALL RECORDS");
    EXPECT_EQ(s.cell(10, 32).foreground, 11);
    EXPECT_EQ(platform::toUtf8(s.text(12, 20, 56)), "This module will print all records in");
    EXPECT_EQ(platform::toUtf8(s.text(14, 20, 58)), "printer on standard 8½ X 11 inch paper,");
    // Character 171 is ½ in code page 437, checked as the raw cell besides the converted text
    // above.
    EXPECT_EQ(s.charAt(14, 41), 171);
    EXPECT_EQ(platform::toUtf8(s.text(18, 20, 61)), "key to exit to Main Menu without printing.");
    EXPECT_EQ(s.cell(18, 20).foreground, 15);
    EXPECT_EQ(platform::toUtf8(s.text(25, 2, 12)), "ADDRESS.LST");
  });
  session.keys.key('P');
  printAllRecords(program.state());
  // Nothing redraws the screen after the direct call returns, so the wait line can still be read.
  const Screen& s = program.screen();
  EXPECT_EQ(platform::toUtf8(s.text(22, 20, 58)), "PRINTING . . . . . PLEASE WAIT A MOMENT");
  EXPECT_TRUE(s.cell(22, 20).blink);
  EXPECT_EQ(s.cell(22, 20).foreground, 15);
  EXPECT_EQ(session.printers.jobs.size(), 1u);
}

}  // namespace
}  // namespace markat::print
