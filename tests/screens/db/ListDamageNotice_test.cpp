// A list that is not a plain run of records is said to be so when it is opened, at
// start-up and when chosen, and stays exactly as it was for the whole run.
#include "screens/db/ListDamageNotice.h"

#include <gtest/gtest.h>

#include <ostream>

#include "frame/Colours.h"
#include "support/ScreenSessionHelpers.h"
#include "support/Session.h"

namespace markat::db {
namespace {

using platform::Screen;
namespace Colour = app::Colour;

struct DamageCase {
  // Also becomes the suffix of the gtest name, which allows letters, digits and underscores only.
  const char* name;
  std::string tail;  // what follows three records and a deleted one
  std::string notice;
};

// gtest prints a failing parameter through this; without it the struct would appear as a dump of
// its bytes.
std::ostream& operator<<(std::ostream& out, const DamageCase& c) { return out << c.name; }

std::string damagedList(const DamageCase& c) {
  // The blank record is one that compaction would drop, so an unchanged file at the end shows that
  // compaction was held back, not that it had nothing to do.
  return test::numberedList(3) + std::string(RecordSize, ' ') + c.tail;
}

class ListDamageNotice : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ListDamageNotice, FirstMainScreenSaysSoAndXLeavesTheListAsItWas) {
  const DamageCase& c = GetParam();
  test::Session session;
  const std::string list = damagedList(c);
  session.dir.write("ADDRESS.LST", list);
  // This check is queued among the scripted keys and runs during session.run(), when start-up has
  // drawn the menu and no key has been read yet.
  session.keys.check([&](const Screen& s) {
    const std::string notice = "ADDRESS.LST " + c.notice;
    EXPECT_EQ(s.text(16, 1, static_cast<int>(notice.size())), notice);
    EXPECT_TRUE(test::runHasColour(s, 16, 1, static_cast<int>(notice.size()), Colour::Label));
    EXPECT_TRUE(test::showsMainMenu(s));
  });
  // One key press takes the notice off row 16 again.
  session.keys.key('z').check([](const Screen& s) { EXPECT_EQ(s.text(16).find("read-only"), std::string::npos); });
  session.keys.key('X');
  session.run();
  // On a sound list X drops the blank record, so both the bytes and the absence of the temporary
  // file are checked.
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), list);
  EXPECT_FALSE(session.dir.exists(CompactionTempFile));
}

TEST_P(ListDamageNotice, ChoosingTheListSaysSoAndNeitherCompactsNorWritesIt) {
  const DamageCase& c = GetParam();
  test::Session session;
  const std::string list = damagedList(c);
  session.dir.write("ODD.LST", list);
  auto& program = session.program();
  session.keys.key('D').line("odd").check([&](const Screen& s) {
    const std::string notice = "ODD.LST " + c.notice;
    EXPECT_EQ(s.text(21, 7, 6 + static_cast<int>(notice.size())), notice);
    EXPECT_TRUE(test::runHasColour(s, 21, 7, static_cast<int>(notice.size()), Colour::Label));
    EXPECT_EQ(s.text(23, 33, 49), "Press Any Key....");
    EXPECT_EQ(session.dir.read("ODD.LST"), list);
  });
  session.keys.key(' ').check([&](const Screen& s) {
    EXPECT_TRUE(test::showsMainMenu(s));
    EXPECT_EQ(program.state().database.fileName(), "ODD.LST");
    // Integer division leaves out the odd bytes: the 44-byte tail adds nothing, giving 4, while CR
    // LF and two more records add 2, giving 6.
    EXPECT_EQ(program.state().database.recordCount(), 4 + static_cast<long long>(c.tail.size()) / RecordSize);
  });
  // Adding is refused, and the exit leaves the list alone.
  session.keys.key('A').key(' ').key('X');
  program.run();
  EXPECT_EQ(session.dir.read("ODD.LST"), list);
  EXPECT_EQ(program.state().settings.databaseName, "ODD.LST");
}

// The CR LF tail also puts the file two bytes over a whole number of records, so that case pins
// the wording used when both kinds of damage are present.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListDamageNotice,
    ::testing::Values(DamageCase{"partial_record", std::string(44, 'p'),
                                 "ends in a partial record; it is read-only in this run."},
                      DamageCase{"cr_lf_between_records", "\r\n" + test::numberedList(2),
                                 "holds CR or LF bytes in its records; it is read-only in this run."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListDamageNotice, ASoundListHasNone) {
  test::Session session;
  session.dir.write("ADDRESS.LST", test::numberedList(3));
  session.keys.check([](const Screen& s) { EXPECT_EQ(s.text(16), std::string(80, ' ')); });
  session.keys.key('X');
  session.run();
}

}  // namespace
}  // namespace markat::db
