/*
 * Plays the printer port screen through scripted keys, from the main menu by C and P, and checks
 * what is drawn, what the settings and ports files hold and where a later print job goes. The
 * PrinterPortScreenTest cases use the session's own printers, while the PrinterPortDestinations
 * cases build a SystemPrinterPorts over the session's directory and hand it to a Program of their
 * own. Keys and checks are queued first and play when the program runs, so a script must be
 * complete, closing keys included, before that call.
 */
#include "screens/config/PrinterPortScreen.h"

#include <gtest/gtest.h>

#include "frame/ShadedField.h"
#include "model/settings/PortsFile.h"
#include "program/SystemPrinterPorts.h"
#include "support/ConfigTestSupport.h"
#include "support/KeyLabel.h"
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
  // Enter keeps where the port leads.
  session.keys.key('2').key('\r').check([&](const Screen& s) {
    EXPECT_EQ(text(s, 9, 30, 50), "PROGRAM CONFIGURATION");
    EXPECT_EQ(text(s, 25, 17, 21), "LPT2:");
  });
  // The next print job goes to the new port.
  session.keys.key('X').key('N').key('P').key('X');
  run();
  // Comparing the whole vector shows that the job opened LPT2: and that changing the port opened
  // nothing by itself.
  EXPECT_EQ(session.printers.portsOpened, std::vector<std::string>{"LPT2:"});
  EXPECT_EQ(settingsLine(session.dir, 3), "LPT2:");
}

TEST_F(PrinterPortScreenTest, ThreeAndOneStoreTheirPorts) {
  session.keys.key('C').key('P').key('3').key('\r').check([&](const Screen& s) {
    EXPECT_EQ(text(s, 25, 17, 21), "LPT3:");
  });
  // A second visit in the same run replaces LPT3:, so the file read after the exit must hold the
  // later choice.
  session.keys.key('P').key('1').key('\r').key('X').key('X');
  run();
  EXPECT_EQ(settingsLine(session.dir, 3), "LPT1:");
}

TEST(PrinterPortDestinations, EachPortShowsWhereItLeadsCutAtColumn80) {
  test::Session session;
  // The host text is 7 + 60 + 13 = 80 characters. With "LPT3: " in front it is 86, and columns 24
  // to 80 hold 57, so the last 29 are cut.
  const std::string longHost = "socket:" + std::string(60, 'h') + ".example:9100";
  // The entries belong to LPT1, LPT2 and LPT3 in that order; the empty one falls back to a file
  // named after the port.
  app::SystemPrinterPorts ports(session.dir.path(), {"/dev/usb/lp0", "", longHost});
  session.keys.key('C').key('P').check([&](const Screen& s) {
    EXPECT_EQ(text(s, 20, 1, 23), std::string(23, ' '));
    EXPECT_EQ(text(s, 20, 24, 42), "LPT1: /dev/usb/lp0 ");
    EXPECT_EQ(text(s, 21, 24, 42), "LPT2: file LPT2.PRN");
    EXPECT_EQ(text(s, 22, 24, 80), ("LPT3: " + longHost).substr(0, 57));
    for (int row = 20; row <= 22; ++row) {
      EXPECT_EQ(s.cell(row, 24).foreground, 7) << "row " << row;
      EXPECT_EQ(s.cell(row, 24).background, 0) << "row " << row;
    }
    EXPECT_EQ(text(s, 23, 1, 80), std::string(80, ' '));  // nothing ran over into row 23
  });
  session.keys.key('3').key('\r').key('X').key('X');
  // The program is built here rather than taken from the session, so that it prints through the
  // ports object set up above.
  app::Program program(session.keys, session.files, ports, "");
  EXPECT_EQ(program.run().exitStatus, 0);
}

class PrinterPortOtherKey : public PrinterPortScreenTest, public ::testing::WithParamInterface<Key> {};

TEST_P(PrinterPortOtherKey, LeavesTheSettingAndReturns) {
  // The port is stored in lower case on purpose: the screen shows it as LPT3:, so a write-back of
  // the recognised port would change the spelling and be caught at the end.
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

// 4 and 0 lie just outside the accepted 1 to 3, Enter chooses nothing, and F2 covers a key that is
// no character.
INSTANTIATE_TEST_SUITE_P(Keys, PrinterPortOtherKey,
                         ::testing::Values(Key::character('\r'), Key::character('a'), Key::character('4'),
                                           Key::character('0'), Key::extended(platform::Scan::F2)),
                         [](const auto& info) { return test::keyLabel(info.param); });

// A destination typed after the port is kept in the ports file and used in this run.
TEST(PrinterPortDestinations, ADestinationTypedIsKeptAndUsedAtOnce) {
  test::Session session;
  app::SystemPrinterPorts ports(session.dir.path(), {"", "", ""});
  session.keys.key('C').key('P').key('1').check([&](const Screen& s) {
    EXPECT_EQ(text(s, 23, 1, 39), "Destination for LPT1 (Enter keeps it): ");
    EXPECT_EQ(s.cell(23, 1).foreground, 15);
    // The prompt fills columns 1 to 39, which leaves 41 shaded cells, 40 to 80, for the
    // destination.
    EXPECT_EQ(s.text(23, 40, 80), std::string(41, db::DarkShade));
    EXPECT_EQ(s.cursorRow(), 23);
    EXPECT_EQ(s.cursorCol(), 40);
    EXPECT_EQ(text(s, 25, 17, 21), "LPT1:");
  });
  session.keys.line("listing.prn").check([&](const Screen& s) {
    EXPECT_EQ(text(s, 9, 30, 50), "PROGRAM CONFIGURATION");
    // Read while the program still runs: the ports file is written as soon as the line is entered,
    // not at exit.
    EXPECT_EQ(session.dir.read(app::PortsFileName), "LPT1=listing.prn\n");
  });
  session.keys.key('P').check([&](const Screen& s) { EXPECT_EQ(text(s, 20, 24, 45), "LPT1: file listing.prn"); });
  // Enter at the prompt keeps listing.prn, and the print job that follows must go there without a
  // restart.
  session.keys.key('1').key('\r').key('X').key('N').key('P').key('X');
  app::Program program(session.keys, session.files, ports, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  // rfind with position 0 tests for a prefix. The literal is split because E is a hex digit and
  // would otherwise become part of the escape \x1b.
  EXPECT_EQ(session.dir.read("listing.prn").rfind("\x1b" "E", 0), 0u);
  EXPECT_FALSE(session.dir.exists("LPT1.PRN"));
}

struct RefusedDestination {
  // Becomes part of the test name, so it may hold letters and digits but no blanks.
  const char* name;
  std::string typed;
  std::string reason;  // row 24
};

class PrinterPortRefusedDestination : public ::testing::TestWithParam<RefusedDestination> {};

TEST_P(PrinterPortRefusedDestination, ShowsTheReasonWithTheBellAndAsksAgain) {
  const RefusedDestination& c = GetParam();
  test::Session session;
  app::SystemPrinterPorts ports(session.dir.path(), {"", "", ""});
  session.keys.key('C').key('P').key('2').line(c.typed).check([&](const Screen& s) {
    EXPECT_EQ(s.bellCount(), 1);
    // The row is compared over the length of the reason alone, so a case may give just the
    // beginning of a longer message.
    EXPECT_EQ(text(s, 24, 1, static_cast<int>(c.reason.size())), c.reason) << s.dump();
    EXPECT_EQ(s.cell(24, 1).foreground, 15);
    EXPECT_EQ(text(s, 23, 1, 39), "Destination for LPT2 (Enter keeps it): ");
    EXPECT_EQ(s.text(23, 40, 80), std::string(41, db::DarkShade));
  });
  // Enter at the repeated prompt gives up the refused text and keeps the old destination.
  session.keys.key('\r').check([&](const Screen& s) { EXPECT_EQ(text(s, 9, 30, 50), "PROGRAM CONFIGURATION"); });
  session.keys.key('X').key('X');
  app::Program program(session.keys, session.files, ports, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_FALSE(session.dir.exists(app::PortsFileName));
  EXPECT_EQ(ports.destination(2), "file LPT2.PRN");
}

// Each reason begins with the text as typed; for "socket:" its own colon meets the one that
// separates the message, hence the double colon.
INSTANTIATE_TEST_SUITE_P(
    Destinations, PrinterPortRefusedDestination,
    ::testing::Values(RefusedDestination{"Option", "-oevil", "-oevil: a destination does not begin with '-'"},
                      RefusedDestination{"QueueWithAShellCharacter", "lp:x;rm",
                                         "lp:x;rm: a queue name is letters, digits"},
                      RefusedDestination{"SocketWithoutAHost", "socket:", "socket:: give socket:HOST"},
                      RefusedDestination{"PdfWithoutAFile", "pdf:", "pdf: needs a FILE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterPortDestinations, APortsFileWithLinesItCannotTakeIsNotRewritten) {
  test::Session session;
  // LPT7 is none of the three ports. Rewriting the file from the known ports would lose that line,
  // so the file has to stay byte for byte as it is.
  const std::string kept = "LPT1=a.prn\nLPT7=elsewhere\n";
  session.dir.write(app::PortsFileName, kept);
  app::SystemPrinterPorts ports(session.dir.path(), {"a.prn", "", ""});
  session.keys.key('C').key('P').key('3').line("b.prn").check([&](const Screen& s) {
    EXPECT_EQ(s.bellCount(), 1);
    EXPECT_NE(text(s, 24, 1, 80).find("MARKAT.PRT line 2: LPT7=elsewhere"), std::string::npos) << s.dump();
  });
  session.keys.key('\r').key('X').key('X');
  app::Program program(session.keys, session.files, ports, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_EQ(session.dir.read(app::PortsFileName), kept);
  // b.prn is refused for this run too, so the port in use and the file do not drift apart.
  EXPECT_EQ(ports.destination(3), "file LPT3.PRN");
}

TEST(PrinterPortDestinations, ADestinationGivenForThisRunIsShownAndLeftAlone) {
  test::Session session;
  // The last argument marks LPT2 as given for this run. Choosing it then shows a notice and waits
  // for a key instead of asking for a destination.
  app::SystemPrinterPorts ports(session.dir.path(), {"", "pdf:preview.pdf", ""}, {}, {false, true, false});
  session.keys.key('C').key('P').key('2').check([&](const Screen& s) {
    EXPECT_EQ(text(s, 23, 1, 70), "LPT2: pdf:preview.pdf for this run (--lpt2); MARKAT.PRT is left alone.");
    EXPECT_EQ(text(s, 24, 33, 49), "Press Any Key....");
  });
  session.keys.key('z').check([&](const Screen& s) { EXPECT_EQ(text(s, 9, 30, 50), "PROGRAM CONFIGURATION"); });
  session.keys.key('X').key('X');
  app::Program program(session.keys, session.files, ports, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_FALSE(session.dir.exists(app::PortsFileName));
  EXPECT_EQ(ports.destination(2), "pdf:preview.pdf");
}

}  // namespace
}  // namespace markat::config
