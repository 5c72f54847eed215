#include "screens/config/PrinterPortScreen.h"

#include <gtest/gtest.h>

#include "screens/config/ConfigTestSupport.h"
#include "support/Session.h"

namespace markat::config {
namespace {

using platform::Key;
using platform::Screen;
using test::settingsLine;
constexpr auto text = test::screenText;

using PrinterPortScreenTest = test::ExitingSessionTest;

TEST_F(PrinterPortScreenTest, TwoStoresLpt2AndReturnsAtOnce) {
  session.keys.key('C').key('P').check([&](const Screen& s) {
    EXPECT_EQ(text(s, 10, 32, 50), "SELECT PRINTER PORT");
    EXPECT_EQ(s.cell(10, 32).foreground, 11);
    EXPECT_EQ(text(s, 12, 24, 59), "Printer port currently in use: LPT1:");
    EXPECT_EQ(s.cell(12, 24).foreground, 7);
    EXPECT_EQ(s.cell(12, 55).foreground, 14);
    EXPECT_EQ(text(s, 14, 28, 53), "Printer port choices are: ");
    EXPECT_EQ(text(s, 16, 24, 58), "1 = LPT1:    2 = LPT2:    3 = LPT3:");
    EXPECT_EQ(s.cell(16, 24).foreground, 15);
    EXPECT_EQ(text(s, 19, 20, 62), "    PRESS NUMBER OF PRINTER PORT DESIRED   ");
    EXPECT_EQ(text(s, 25, 17, 21), "LPT1:");  // the status line stays
  });
  session.keys.key('2').check([&](const Screen& s) {
    EXPECT_EQ(text(s, 9, 30, 50), "PROGRAM CONFIGURATION");
    EXPECT_EQ(text(s, 25, 17, 21), "LPT2:");
  });
  // The next print job goes to the new port.
  session.keys.key('X').key('N').key('P').key('X');
  run();
  EXPECT_EQ(session.printers.portsOpened, std::vector<std::string>{"LPT2:"});
  EXPECT_EQ(settingsLine(session.dir, 3), "LPT2:");
}

TEST_F(PrinterPortScreenTest, ThreeAndOneStoreTheirPorts) {
  session.keys.key('C').key('P').key('3').check([&](const Screen& s) { EXPECT_EQ(text(s, 25, 17, 21), "LPT3:"); });
  session.keys.key('P').key('1').key('X').key('X');
  run();
  EXPECT_EQ(settingsLine(session.dir, 3), "LPT1:");
}

class PrinterPortOtherKey : public PrinterPortScreenTest, public ::testing::WithParamInterface<Key> {};

TEST_P(PrinterPortOtherKey, LeavesTheSettingAndReturns) {
  session.dir.write(app::ConfigFile, "ADDRESS.LST\r\nY\r\nlpt3:\r\nC\r\nR\r\n");
  session.keys.key('C').key('P').check([&](const Screen& s) {
    EXPECT_EQ(text(s, 12, 55, 59), "LPT3:");
    EXPECT_EQ(text(s, 25, 17, 21), "lpt3:");
  });
  session.keys.key(GetParam()).check([&](const Screen& s) {
    EXPECT_EQ(text(s, 9, 30, 50), "PROGRAM CONFIGURATION");
  });
  session.keys.key('X').key('X');
  run();
  EXPECT_EQ(settingsLine(session.dir, 3), "lpt3:");
}

INSTANTIATE_TEST_SUITE_P(Keys, PrinterPortOtherKey,
                         ::testing::Values(Key::character('\r'), Key::character('a'), Key::character('4'),
                                           Key::character('0'), Key::extended(platform::Scan::F2)));

}  // namespace
}  // namespace markat::config
