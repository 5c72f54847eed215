#include "frame/DeviceErrorTrap.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstring>

#include "program/Program.h"
#include "model/settings/Settings.h"
#include "program/SystemPrinterPorts.h"
#include "model/print/PortSink.h"
#include "support/CaseLabel.h"
#include "support/FaultyFileSystem.h"
#include "support/PrinterPeers.h"
#include "support/PrintedBytes.h"
#include "support/Session.h"

namespace markat::app {
namespace {

using platform::Screen;
using test::FileOp;

constexpr const char* kPrinterMessage = "Printer not responding! Please turn printer on, then press any key ...";
constexpr const char* kWriteProtectedMessage = "Disk is write protected. Remove write protection, then press a key...";
constexpr const char* kNotReadyMessage = "Disk not ready.  Close disk door, then press any key . . .";
constexpr const char* kDiskFullMessage = "Disk full. Make room on the disk, then press any key . . .";

// Row 24 shows text from col on in 15 on 0; the trap writes over the row as it is.
void expectRow24Message(const Screen& s, const std::string& text, int col) {
  const int end = col + static_cast<int>(text.size()) - 1;
  EXPECT_EQ(s.text(24, col, end), text) << s.dump();
  for (int c = col; c <= end; ++c) {
    EXPECT_EQ(s.cell(24, c).foreground, 15) << "column " << c;
    EXPECT_EQ(s.cell(24, c).background, 0) << "column " << c;
  }
}

void expectRow24Blank(const Screen& s) {
  for (int c = 1; c <= platform::ScreenCols; ++c)
    EXPECT_EQ(s.cell(24, c), (platform::Cell{' ', 7, 0, false})) << "column " << c;
}

// A named pipe as LPT1:, with the real ports of this machine.
class PrinterOff : public ::testing::Test {
 protected:
  void SetUp() override { previousSigpipe_ = ::signal(SIGPIPE, SIG_IGN); }
  void TearDown() override { ::signal(SIGPIPE, previousSigpipe_); }

  test::Session session;
  test::FifoPrinter printer{session.dir.file("printer")};
  platform::SystemPrinterPorts ports{session.dir.path(), {printer.path(), "", ""}};

 private:
  sighandler_t previousSigpipe_ = SIG_DFL;
};

// The keys of a quick-print envelope up to the key that prints it.
void typeQuickPrintEnvelope(platform::ScriptedConsole& keys) {
  keys.key('Q').line("JOHN Q. PUBLIC").line("123 MAIN STREET").line("ANYTOWN, ST 12345-6789").line("").line("");
  keys.line("");   // no attention line
  keys.key(' ');   // the envelope is loaded
}

TEST_F(PrinterOff, QuickPrintReportsTheDeadPrinterUntilItIsOnThenPrintsTheWholeEnvelope) {
  typeQuickPrintEnvelope(session.keys);
  session.keys.check([&](const Screen& s) {
    expectRow24Message(s, kPrinterMessage, 5);
    EXPECT_EQ(s.bellCount(), 1);
    EXPECT_EQ(s.cursorRow(), 24);
    EXPECT_EQ(s.cursorCol(), 5 + static_cast<int>(std::string(kPrinterMessage).size()));
  });
  session.keys.key(' ');  // still nobody at the other end
  session.keys.check([&](const Screen& s) {
    expectRow24Message(s, kPrinterMessage, 5);
    EXPECT_EQ(s.bellCount(), 2);
    printer.attach();
  });
  session.keys.key(' ');
  session.keys.key('X');
  Program program(session.keys, session.files, ports, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_EQ(program.screen().bellCount(), 2);

  // The same envelope through a port that never fails.
  test::Session reference;
  typeQuickPrintEnvelope(reference.keys);
  reference.keys.key('X');
  reference.run();
  ASSERT_EQ(reference.printers.jobs.size(), 1u);
  EXPECT_EQ(test::visible(printer.take()), test::visible(reference.printers.jobs[0]));
}

TEST_F(PrinterOff, AfterTheKeyRow24IsBlankAndTheRestOfTheScreenIsAsItWas) {
  Program program(session.keys, session.files, ports, "");
  RunState& state = program.state();
  Screen& s = program.screen();
  for (int row = 1; row <= platform::ScreenRows; ++row) s.writeAt(row, 1, platform::ColourPair{row % 16, row % 8},
                                                                  std::string(80, static_cast<char>('A' + row)));
  s.setScrollWindow(14, 23);
  const Screen before = s;

  session.keys.check([&](const Screen& shown) {
    expectRow24Message(shown, kPrinterMessage, 5);
    EXPECT_EQ(shown.scrollTop(), 1);
    EXPECT_EQ(shown.scrollBottom(), 24);
    printer.attach();
  });
  session.keys.key(' ');
  print::PortSink job(state.printers, state.faults, state.settings.printerPort);
  job.send("envelope\r\n");
  job.close();

  EXPECT_EQ(printer.take(), "envelope\r\n");
  expectRow24Blank(s);
  for (int row = 1; row <= platform::ScreenRows; ++row) {
    if (row == 24) continue;
    for (int col = 1; col <= platform::ScreenCols; ++col)
      EXPECT_EQ(s.cell(row, col), before.cell(row, col)) << row << "," << col;
  }
  EXPECT_EQ(s.scrollBottom(), 24);  // the cancelled scrolling region stays cancelled
}

TEST_F(PrinterOff, AWriteThatFailsMidJobIsRepeatedAndHotKeysWaitUntilTheTrapIsDone) {
  printer.attach();
  Program program(session.keys, session.files, ports, "");
  RunState& state = program.state();
  print::PortSink job(state.printers, state.faults, state.settings.printerPort);
  job.send("first ");
  EXPECT_EQ(printer.take(), "first ");

  printer.detach();  // the printer is switched off part-way through the job
  session.keys.check([&](const Screen& s) { expectRow24Message(s, kPrinterMessage, 5); });
  session.keys.key(platform::Key::character(platform::Char::Esc));  // held, not acted on
  session.keys.check([&](const Screen& s) {
    expectRow24Message(s, kPrinterMessage, 5);
    EXPECT_EQ(s.bellCount(), 1);  // Esc did not end the wait
    printer.attach();
  });
  session.keys.key(' ');
  job.send("second");
  job.close();

  EXPECT_EQ(printer.take(), "second");
  EXPECT_TRUE(session.keys.finished());
  EXPECT_TRUE(state.keyboard.pending(HotAction::MainMenu));
}

// --- disk faults, injected under the program's files -----------------------------------------

struct DiskFaultCase {
  int errnum;
  int times;
  const char* message;
  int column;
};
void PrintTo(const DiskFaultCase& c, std::ostream* out) {
  *out << test::caseLabel({strerrorname_np(c.errnum), std::to_string(c.times) + "times"});
}

class DiskFaultAtExit : public ::testing::TestWithParam<DiskFaultCase> {};

TEST_P(DiskFaultAtExit, IsReportedOnRow24UntilItIsPutRightThenTheSettingsAreWritten) {
  const DiskFaultCase& c = GetParam();
  test::Session session;
  test::FaultyFileSystem faulty(session.files);
  faulty.failNext(FileOp::ReplaceFile, c.errnum, c.times, ConfigFile);
  session.keys.key('X');
  for (int round = 1; round <= c.times; ++round) {
    session.keys.check([&, round](const Screen& s) {
      expectRow24Message(s, c.message, c.column);
      EXPECT_EQ(s.bellCount(), round);
      EXPECT_EQ(session.dir.read(ConfigFile), "");  // not written yet
    });
    session.keys.key(' ');
  }
  Program program(session.keys, faulty, session.printers, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_EQ(faulty.failures(FileOp::ReplaceFile), c.times);
  EXPECT_EQ(session.dir.read(ConfigFile), settingsFileBytes(Settings{}));
  EXPECT_TRUE(session.keys.finished());
}

INSTANTIATE_TEST_SUITE_P(DeviceErrorTrap, DiskFaultAtExit,
                         ::testing::Values(DiskFaultCase{EROFS, 1, kWriteProtectedMessage, 5},
                                           DiskFaultCase{EROFS, 2, kWriteProtectedMessage, 5},
                                           DiskFaultCase{EACCES, 1, kWriteProtectedMessage, 5},
                                           DiskFaultCase{EIO, 1, kNotReadyMessage, 10},
                                           DiskFaultCase{ENOMEDIUM, 1, kNotReadyMessage, 10},
                                           DiskFaultCase{ENOSPC, 1, kDiskFullMessage, 5},
                                           DiskFaultCase{EDQUOT, 2, kDiskFullMessage, 5}));

TEST(DeviceErrorTrap, AFaultReadingTheSettingsAtStartUpIsRepeatedAndTheSettingsLoad) {
  test::Session session;
  session.dir.write(ConfigFile, "ADDRESS.LST\r\nY\r\nLPT2:\r\n");
  test::FaultyFileSystem faulty(session.files);
  faulty.failNext(FileOp::ReadFile, EIO, 1, ConfigFile);
  session.keys.check([&](const Screen& s) { expectRow24Message(s, kNotReadyMessage, 10); });
  session.keys.key(' ');
  session.keys.check([&](const Screen& s) { EXPECT_EQ(s.text(25, 17, 21), "LPT2:"); });
  session.keys.key('X');
  Program program(session.keys, faulty, session.printers, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_EQ(program.state().settings.printerPort, "LPT2:");
}

TEST(DeviceErrorTrap, AFaultNoKeyCanMendIsShownWithTheSystemsTextAndEndsWithoutSaving) {
  test::Session session;
  test::FaultyFileSystem faulty(session.files);
  faulty.failNext(FileOp::ReplaceFile, ENOENT, 1, ConfigFile);
  session.keys.key('X');
  session.keys.check([&](const Screen& s) {
    EXPECT_NE(s.text(24).find("No such file or directory"), std::string::npos) << s.dump();
    EXPECT_EQ(s.bellCount(), 1);
  });
  session.keys.key(' ');
  Program program(session.keys, faulty, session.printers, "");
  ProgramResult result = program.run();
  EXPECT_NE(result.exitStatus, 0);
  EXPECT_NE(result.message.find("No such file or directory"), std::string::npos);
  EXPECT_EQ(faulty.failures(FileOp::ReplaceFile), 1);
  EXPECT_EQ(session.dir.read(ConfigFile), "");
  EXPECT_TRUE(session.keys.finished());
}

TEST(DeviceErrorTrap, APortSettingThatNamesNoPortEndsTheProgramInsteadOfPrintingSomewhere) {
  test::Session session;
  session.dir.write(ConfigFile, "ADDRESS.LST\r\nY\r\nPRN\r\n");
  platform::SystemPrinterPorts ports(session.dir.path(), {"", "", ""});
  typeQuickPrintEnvelope(session.keys);
  session.keys.check([&](const Screen& s) {
    EXPECT_NE(s.text(24).find("\"PRN\" is not a printer port"), std::string::npos) << s.dump();
  });
  session.keys.key(' ');
  Program program(session.keys, session.files, ports, "");
  ProgramResult result = program.run();
  EXPECT_NE(result.exitStatus, 0);
  EXPECT_EQ(session.dir.read(ConfigFile), "ADDRESS.LST\r\nY\r\nPRN\r\n");
  EXPECT_FALSE(session.dir.exists("PRN"));
  EXPECT_TRUE(session.keys.finished());
}

TEST(DeviceErrorTrap, ALongSystemTextKeepsItsReasonAndTheInstructionOnRow24) {
  test::Session session;
  const std::string longDestination = "/nonexistent/" + std::string(70, 'd') + "/envelopes.prn";
  platform::SystemPrinterPorts ports(session.dir.path(), {longDestination, "", ""});
  typeQuickPrintEnvelope(session.keys);
  session.keys.check([&](const Screen& s) {
    const std::string row = s.text(24);
    EXPECT_NE(row.find("No such file or directory - press a key to end."), std::string::npos) << s.dump();
    EXPECT_EQ(row.substr(0, 1), "w");  // the text starts at column 1, its middle left out
  });
  session.keys.key(' ');
  Program program(session.keys, session.files, ports, "");
  EXPECT_NE(program.run().exitStatus, 0);
}

}  // namespace
}  // namespace markat::app
