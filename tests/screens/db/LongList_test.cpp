// Lists far longer than the in-memory table, and long clean lists at exit: every record
// is reachable by number, and a list with nothing to drop is never rewritten.
#include <gtest/gtest.h>

#include "support/ScreenSessionHelpers.h"
#include "support/FileIdentity.h"
#include "support/Session.h"

namespace markat::db {
namespace {

using platform::Screen;

// Above 32767, so a count kept in a signed 16-bit integer would turn negative: 40000 becomes
// -25536.
constexpr int kLong = 40000;  // past every 16-bit count

const std::string& longList() {
  // Built on first use and shared by the fixture's tests; each of them writes its own copy into a
  // fresh session directory.
  static const std::string bytes = test::numberedList(kLong);
  return bytes;
}

class LongList : public ::testing::Test {
 protected:
  void SetUp() override { session.dir.write("ADDRESS.LST", longList()); }
  test::Session session;
};

TEST_F(LongList, SearchFindsTheLastRecord) {
  auto& program = session.program();
  session.keys.key('P').line("name 40000").check([&](const Screen& s) {
    EXPECT_EQ(s.text(10, 25, 40), "Record #: 40000 ");
    EXPECT_EQ(s.text(11, 25, 54), fitLine("NAME 40000"));
    EXPECT_EQ(program.state().currentRecordNumber, kLong);
  });
  // The first X ends the search from the record view, the second ends the program from the main
  // menu.
  session.keys.key('X').key('X');
  program.run();
}

TEST_F(LongList, TheListingEndsWithTheLastTwoRecords) {
  session.keys.key('N').key('P').key('X');
  session.run();
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  const std::string& job = session.printers.jobs[0];
  // Records are listed two to a row, odd numbers on the left, so 39999 and 40000 share the last
  // row.
  const std::string lastRow = "    " + fitLine("NAME 39999") + std::string(10, ' ') + fitLine("NAME 40000") + "\r\n";
  const std::size_t at = job.find(lastRow);
  ASSERT_NE(at, std::string::npos);
  // This pair straddles the signed 16-bit limit.
  EXPECT_NE(job.find("    " + fitLine("NAME 32767") + std::string(10, ' ') + fitLine("NAME 32768")), std::string::npos);
  // Searching on from the end of that row shows that the last record is not listed a second time.
  EXPECT_EQ(job.find("NAME 40000", at + lastRow.size()), std::string::npos);
}

TEST_F(LongList, F4PrintsTheLastRecordAndRefusesTheNumberAfterIt) {
  auto& program = session.program();
  session.keys.key('S').key(test::F4Key).line("40001").check([](const Screen& s) {
    EXPECT_EQ(s.text(24, 10, 69), "Please type a record number from 1 to 40000, or ENTER alone.");
  });
  // The prompt is still open after the refusal, so the number is typed without pressing F4 again.
  session.keys.line("40000").check([](const Screen& s) {
    EXPECT_EQ(s.text(5, 22, 57), "THIS ENVELOPE IS ABOUT TO BE PRINTED");
  });
  // Enter leaves the attention line empty, and the blank answers the loading instructions.
  session.keys.key('\r').key(' ').check([](const Screen& s) { EXPECT_TRUE(test::showsMainMenu(s)); });
  session.keys.key('X');
  program.run();
  EXPECT_EQ(program.state().currentRecordNumber, kLong);
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  for (int k = 1; k <= 3; ++k)
    EXPECT_NE(session.printers.jobs[0].find(test::numberedRecord(kLong).line(k) + "\r\n"), std::string::npos) << k;
}

TEST_F(LongList, BrowsingPastThe16BitLimitKeepsPaging) {
  auto& program = session.program();
  session.keys.key('S');
  // A page holds 6 records: 5462 presses move 32772 records on from record 1, to 32773.
  for (int k = 0; k < 5462; ++k) session.keys.key(test::PgDnKey);  // to the page of record 32773
  session.keys.check([&](const Screen&) {
    EXPECT_EQ(program.state().browsePage.firstShown, 32773);
    EXPECT_EQ(program.state().browsePage.lastShown, 32778);
  });
  session.keys.key(test::EscKey).key('X');
  program.run();
}

TEST(CleanList, IsByteIdenticalAndKeepsItsInodeAfterX) {
  test::Session session;
  const std::string list = test::numberedList(20000);
  session.dir.write("ADDRESS.LST", list);
  // Equal bytes would also result from copying the list and renaming the copy over it; a changed
  // inode would give that away.
  const ino_t before = test::inodeOf(session.dir.file("ADDRESS.LST"));
  session.keys.key('X');
  session.run();
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), list);
  EXPECT_EQ(test::inodeOf(session.dir.file("ADDRESS.LST")), before);
}

TEST(CleanList, AListWithADeletedRecordIsStillCompactedAtX) {
  test::Session session;
  // Four records with the third blank: X leaves three, the two before the gap and the one after
  // it.
  session.dir.write("ADDRESS.LST", test::numberedList(2) + std::string(RecordSize, ' ') + test::numberedList(1));
  session.keys.key('X');
  session.run();
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), test::numberedList(2) + test::numberedList(1));
}

}  // namespace
}  // namespace markat::db
