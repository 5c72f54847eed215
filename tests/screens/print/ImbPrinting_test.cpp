// Intelligent Mail barcodes from the full-screen program: database print, quick print and
// F4 each take the next serial; a missing field or the last serial is told on row 23 of
// the loading instructions before the key that prints.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/ImbBlockBytes.h"
#include "support/PrintedBytes.h"
#include "support/ScreenChecks.h"
#include "support/ScreenSessionHelpers.h"
#include "support/Session.h"

namespace markat::print {
namespace {

using platform::Screen;
using test::ESC;

const std::string kImb = "kind=imb\nbarcode-id=00\nservice-type=270\nmailer-id=567094\nserial=000000100\n";

// The IMb block of the tracking code over the ZIP 12345.
std::string imbBlockOf(const std::string& tracking) { return test::imbBlockBytes(tracking, "12345"); }

struct Route {
  const char* name;
  std::function<void(platform::ScriptedConsole&)> print;  // from the main menu to the loading box
};

const Route kRoutes[] = {
    {"DatabasePrint", [](platform::ScriptedConsole& keys) { keys.key('P').line("SMITH").key('P').line(""); }},
    {"QuickPrint",
     [](platform::ScriptedConsole& keys) {
       keys.key('Q').line("ANN SMITH").line("1 A ST").line("ANYTOWN NY 12345").line("").line("").line("");
     }},
    // A hot key acts once the menu has its key, which it drops.
    {"F4", [](platform::ScriptedConsole& keys) { keys.key(test::F4Key).key('z').line("1").line(""); }},
};

class ImbPrinting : public testing::TestWithParam<Route> {
 protected:
  void SetUp() override {
    session.dir.write("ADDRESS.LST", test::listBytes({{"ANN SMITH", "1 A ST", "ANYTOWN NY 12345"}}));
  }
  // Prints once by the route, checking the loading box's row 23 before the key.
  void printOnce(const std::function<void(const Screen&)>& atLoadingBox) {
    GetParam().print(session.keys);
    session.keys.check(atLoadingBox).key(' ');
  }
  void run() {
    session.keys.key('X');
    EXPECT_EQ(session.run().exitStatus, 0);
  }
  test::Session session;
};

TEST_P(ImbPrinting, EachEnvelopeTakesTheNextSerial) {
  session.dir.write("MARKAT.IMB", kImb);
  const auto row23IsTheFrame = [](const Screen& s) { test::expectCells(s, 23, 12, "══════", 4, 0); };
  printOnce(row23IsTheFrame);
  printOnce(row23IsTheFrame);
  run();
  ASSERT_EQ(session.printers.jobs.size(), 2u);
  EXPECT_NE(session.printers.jobs[0].find(imbBlockOf("00270567094000000100")), std::string::npos);
  EXPECT_NE(session.printers.jobs[1].find(imbBlockOf("00270567094000000101")), std::string::npos);
  EXPECT_EQ(session.dir.read("MARKAT.IMB"), "kind=imb\nbarcode-id=00\nservice-type=270\nmailer-id=567094\nserial=000000102\n");
}

TEST_P(ImbPrinting, AMissingFieldIsToldBeforeTheKeyAndTheEnvelopeHasNoBarCode) {
  session.dir.write("MARKAT.IMB", "kind=imb\nservice-type=270\nserial=5\n");
  printOnce([](const Screen& s) {
    test::expectCells(s, 23, 12, " MARKAT.IMB: mailer-id is missing or bad: no bar code ", 14, 4);
  });
  run();
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  EXPECT_EQ(session.printers.jobs[0].find(ESC + "*r1A"), std::string::npos);
  EXPECT_EQ(session.dir.read("MARKAT.IMB"), "kind=imb\nservice-type=270\nserial=5\n");
}

TEST_P(ImbPrinting, TheLastSerialIsToldAndTheNextStartsAtZero) {
  session.dir.write("MARKAT.IMB", "kind=imb\nbarcode-id=00\nservice-type=270\nmailer-id=567094\nserial=999999999\n");
  printOnce([](const Screen& s) {
    test::expectCells(s, 23, 12, " MARKAT.IMB: serials reach the largest, start again at 0 ", 14, 4);
  });
  run();
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  EXPECT_NE(session.printers.jobs[0].find(imbBlockOf("00270567094999999999")), std::string::npos);
  EXPECT_EQ(session.dir.read("MARKAT.IMB"), "kind=imb\nbarcode-id=00\nservice-type=270\nmailer-id=567094\nserial=000000000\n");
}

// Measured with its own bars, which are twice POSTNET's length, and without taking a
// serial: the one envelope printed takes one.
TEST_P(ImbPrinting, BarsThatRunOffTheEnvelopeAreToldBeforeTheKey) {
  session.dir.write("MARKAT.CFG", "ADDRESS.LST\r\nN\r\nLPT1:\r\nC\r\nR\r\n7.3\r\n2.2\r\nY\r\n");
  session.dir.write("MARKAT.IMB", kImb);
  printOnce([](const Screen& s) {
    // Moved left of the box by a column to be read whole.
    test::expectCells(s, 23, 9, "the bar code runs past the right edge of a #10 envelope at these margins", 15, 0);
  });
  run();
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  EXPECT_NE(session.printers.jobs[0].find(imbBlockOf("00270567094000000100")), std::string::npos);
  EXPECT_EQ(session.dir.read("MARKAT.IMB"), "kind=imb\nbarcode-id=00\nservice-type=270\nmailer-id=567094\nserial=000000101\n");
}

INSTANTIATE_TEST_SUITE_P(Routes, ImbPrinting, testing::ValuesIn(kRoutes),
                         [](const testing::TestParamInfo<Route>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::print
