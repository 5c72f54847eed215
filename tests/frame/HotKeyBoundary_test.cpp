// The hot-key boundaries inside long runs of work: a key pressed while the search scans
// the list, or while the listing is being printed, acts between two records.
#include <gtest/gtest.h>

#include "platform/Key.h"
#include "support/Session.h"

namespace markat::app {
namespace {

using platform::Key;
using platform::Screen;

constexpr char kEsc = 27;

std::string listOf(int count) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) bytes += test::listBytes({{"NAME " + std::to_string(n), "STREET"}});
  return bytes;
}


TEST(HotKeyBoundary, EscDuringTheSearchScanEndsItBeforeTheNoMatchBox) {
  test::Session session;
  session.dir.write("ADDRESS.LST", listOf(30));
  session.keys.key('P').line("NOT THERE").keyWhileWorking(Key::character(kEsc)).check([](const Screen& s) {
    EXPECT_EQ(s.dump().find("No match found"), std::string::npos) << s.dump();
    EXPECT_NE(s.dump().find("EXit to DOS"), std::string::npos) << s.dump();
  });
  session.keys.key('X');
  EXPECT_EQ(session.run().exitStatus, 0);
  EXPECT_EQ(session.keys.keysPolled(), 1);
}

TEST(HotKeyBoundary, EscDuringTheListingAbandonsTheJob) {
  test::Session session;
  session.dir.write("ADDRESS.LST", listOf(30));
  session.keys.key('N').key('P').keyWhileWorking(Key::character(kEsc)).check([](const Screen& s) {
    EXPECT_NE(s.dump().find("EXit to DOS"), std::string::npos) << s.dump();
  });
  session.keys.key('X');
  EXPECT_EQ(session.run().exitStatus, 0);
  EXPECT_EQ(session.keys.keysPolled(), 1);
  EXPECT_TRUE(session.printers.jobs.empty()) << "the listing ran to its end";
  EXPECT_EQ(session.printers.openPorts, 0);
}

}  // namespace
}  // namespace markat::app
