/*
 * Exercises what the program does when a printer or a disk file fails under it: the message on row
 * 24, the detail on row 23, and the keys that retry or give up. Keys and screen checks are queued
 * in session.keys first and play back in order once the program or a print sink runs, so a check
 * can also switch the printer on between a report and the key that follows it. Printer faults come
 * from a real named pipe without a reader, reached through SystemPrinterPorts. Disk faults are
 * injected by FaultyFileSystem on a chosen operation and file. The tests end by comparing the
 * bytes that reached the printer or the disk.
 */
#include "frame/DeviceErrorTrap.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <signal.h>

#include <cerrno>
#include <cstring>

#include "program/Program.h"
#include "model/settings/Settings.h"
#include "program/SystemPrinterPorts.h"
#include "model/print/PortSink.h"
#include "screens/print/PrintJob.h"
#include "support/CaseLabel.h"
#include "support/FaultyFileSystem.h"
#include "support/PrinterPeers.h"
#include "support/PrintedBytes.h"
#include "support/ScreenSessionHelpers.h"
#include "support/Session.h"

namespace markat::app {
namespace {

using platform::Screen;
using test::FileOp;

// These texts must match the screen character for character, and their lengths count too: the
// helpers below work out the columns to compare from them.
constexpr const char* kPrinterMessage = "Printer not responding! Please turn printer on, then press any key ...";
constexpr const char* kWriteProtectedMessage = "Disk is write protected. Remove write protection, then press a key...";
constexpr const char* kNoPermissionMessage = "No permission to write. Put the permissions right, then press a key...";
constexpr const char* kNotReadyMessage = "Disk not ready.  Close disk door, then press any key . . .";
constexpr const char* kDiskFullMessage = "Disk full. Make room on the disk, then press any key . . .";

// Row 24 shows text from col on in 15 on 0; the trap writes over the row as it is.
void expectRow24Message(const Screen& s, const std::string& text, int col) {
  // Columns count from 1 and the end is inclusive, hence the minus one: the 70 characters of
  // kPrinterMessage from column 5 fill columns 5 to 74.
  const int end = col + static_cast<int>(text.size()) - 1;
  EXPECT_EQ(s.text(24, col, end), text) << s.dump();
  for (int c = col; c <= end; ++c) {
    EXPECT_EQ(s.cell(24, c).foreground, 15) << "column " << c;
    EXPECT_EQ(s.cell(24, c).background, 0) << "column " << c;
  }
}

// Compares whole cells, so a space left in the message's bright colour fails as surely as a
// leftover letter.
void expectRow24Blank(const Screen& s) {
  for (int c = 1; c <= platform::ScreenCols; ++c)
    EXPECT_EQ(s.cell(24, c), (platform::Cell{' ', 7, 0, false})) << "column " << c;
}

// Row 23 from column 5 in 7 on 0: what failed and why, cut at column 80.
void expectRow23Detail(const Screen& s, const std::string& detail) {
  // Four columns stay blank on the left, which leaves 76 characters, columns 5 to 80. Only the
  // detail passed in is compared, so a caller may give just the beginning of what the row shows.
  const std::string shown = detail.substr(0, platform::ScreenCols - 4);
  EXPECT_EQ(s.text(23, 1, 4), "    ") << s.dump();
  EXPECT_EQ(s.text(23, 5, 4 + static_cast<int>(shown.size())), shown) << s.dump();
  for (int c = 5; c <= 4 + static_cast<int>(shown.size()); ++c)
    EXPECT_EQ((std::pair<int, int>{s.cell(23, c).foreground, s.cell(23, c).background}), (std::pair<int, int>{7, 0}))
        << "column " << c;
}

// ENXIO is what opening a named pipe for writing without blocking gives while no process has it
// open for reading, which is how a printer that is off looks here.
const std::string kNoReader = std::string("printer: ") + std::strerror(ENXIO) + " - Esc cancels the print";

// A named pipe as LPT1:, with the real ports of this machine.
class PrinterOff : public ::testing::Test {
 protected:
  // Writing to a pipe whose reader has gone raises SIGPIPE, which by default would end the whole
  // test process. Ignored, the write fails with EPIPE instead and the trap gets to see an error.
  void SetUp() override { previousSigpipe_ = ::signal(SIGPIPE, SIG_IGN); }
  void TearDown() override { ::signal(SIGPIPE, previousSigpipe_); }

  // The session is declared first because the pipe and the ports are built from its directory, and
  // members are destroyed in reverse order, so the directory outlives both.
  test::Session session;
  test::FifoPrinter printer{session.dir.file("printer")};
  // The relative name "printer" is the same pipe that the member above creates by its full path.
  // Nothing is attached yet, so a test starts with the printer off unless it calls attach()
  // itself.
  app::SystemPrinterPorts ports{session.dir.path(), {"printer", "", ""}};

 private:
  sighandler_t previousSigpipe_ = SIG_DFL;
};

// The keys of a quick-print envelope up to the key that prints it.
void typeQuickPrintEnvelope(platform::ScriptedConsole& keys) {
  // Three lines of address and two left empty, then the attention line. The order has to follow
  // the prompts, since each entry is taken by whatever the program asks next.
  keys.key('Q').line("JOHN Q. PUBLIC").line("123 MAIN STREET").line("ANYTOWN, ST 12345-6789").line("").line("");
  keys.line("");   // no attention line
  keys.key(' ');   // the envelope is loaded
}

// One report and one bell for each failed try: two tries fail, the third goes through. The final
// bell count of 2 shows that the successful try rang nothing.
TEST_F(PrinterOff, QuickPrintReportsTheDeadPrinterUntilItIsOnThenPrintsTheWholeEnvelope) {
  typeQuickPrintEnvelope(session.keys);
  session.keys.check([&](const Screen& s) {
    expectRow24Message(s, kPrinterMessage, 5);
    expectRow23Detail(s, kNoReader);
    EXPECT_EQ(s.bellCount(), 1);
    EXPECT_EQ(s.cursorRow(), 24);
    // The cursor rests just behind the message: 5 + 70 is column 75.
    EXPECT_EQ(s.cursorCol(), 5 + static_cast<int>(std::string(kPrinterMessage).size()));
  });
  session.keys.key(' ');  // still nobody at the other end
  session.keys.check([&](const Screen& s) {
    expectRow24Message(s, kPrinterMessage, 5);
    EXPECT_EQ(s.bellCount(), 2);
    // Attaching inside the check puts the printer on after the second report but before the key
    // that retries. Attached any earlier, the second report would not appear.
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
  // Comparing with the undisturbed job shows that the failed tries left out nothing and doubled
  // nothing. The visible form keeps a mismatch in printer codes readable.
  EXPECT_EQ(test::visible(printer.take()), test::visible(reference.printers.jobs[0]));
}

// However long what failed and why, row 23 still says what failed, the system's reason
// and how to leave: the middle goes.
TEST_F(PrinterOff, ALongReasonLosesItsMiddleAndEscStaysInSight) {
  // With glibc's English text the full detail would take 70 + 2 + 25 + 24 = 121 characters, well
  // over the 76 that fit.
  const std::string name(70, 'p');
  test::FifoPrinter longNamed{session.dir.file(name)};
  app::SystemPrinterPorts longPorts{session.dir.path(), {name, "", ""}};
  typeQuickPrintEnvelope(session.keys);
  session.keys.check([&](const Screen& s) {
    const std::string end = std::string("pp: ") + std::strerror(ENXIO) + " - Esc cancels the print";
    EXPECT_EQ(s.text(23, 5, 9), "ppppp") << s.dump();
    EXPECT_NE(s.text(23, 5, 80).find("p...p"), std::string::npos) << s.dump();
    // The text must finish exactly at column 80. Here the ending has 4 + 25 + 24 = 53 characters,
    // so it starts at column 81 - 53 = 28.
    EXPECT_EQ(s.text(23, 81 - static_cast<int>(end.size()), 80), end) << s.dump();
  });
  session.keys.key(27);  // Esc gives the print up
  session.keys.key('X');
  Program program(session.keys, session.files, longPorts, "");
  EXPECT_EQ(program.run().exitStatus, 0);
}

TEST_F(PrinterOff, AfterTheKeyRow24IsBlankAndTheRestOfTheScreenIsAsItWas) {
  Program program(session.keys, session.files, ports, "");
  RunState& state = program.state();
  Screen& s = program.screen();
  // Each row gets its own letter, from B on row 1, and its own colours, so a row restored from the
  // wrong place or in the wrong colour shows up in the comparison.
  for (int row = 1; row <= platform::ScreenRows; ++row) s.writeAt(row, 1, platform::ColourPair{row % 16, row % 8},
                                                                  std::string(80, static_cast<char>('A' + row)));
  // The detail for this printer has 58 characters and covers columns 5 to 62, so these cells at
  // column 40 are overwritten and really have to be put back.
  s.writeAt(23, 40, platform::ColourPair{31, 4}, "blinking");
  s.setScrollWindow(14, 23);
  // A copy, not a reference: s goes on changing while the trap writes to it.
  const Screen before = s;

  session.keys.check([&](const Screen& shown) {
    expectRow24Message(shown, kPrinterMessage, 5);
    expectRow23Detail(shown, kNoReader);
    EXPECT_EQ(shown.scrollTop(), 1);
    EXPECT_EQ(shown.scrollBottom(), 24);
    printer.attach();
  });
  session.keys.key(' ');
  // The sink is driven directly, without program.run(), so no menu or print screen draws over the
  // rows being compared.
  print::PortSink job(state.printers, state.faults, state.settings.printerPort);
  job.send("envelope\r\n");
  job.close();

  EXPECT_EQ(printer.take(), "envelope\r\n");
  expectRow24Blank(s);
  // Row 23 is put back as the screen had it, blinking cells included.
  for (int row = 1; row <= platform::ScreenRows; ++row) {
    if (row == 24) continue;
    for (int col = 1; col <= platform::ScreenCols; ++col)
      EXPECT_EQ(s.cell(row, col), before.cell(row, col)) << row << "," << col;
  }
  EXPECT_EQ(s.scrollBottom(), 24);  // the cancelled scrolling region stays cancelled
}

TEST_F(PrinterOff, AWriteThatFailsMidJobIsRepeatedAndOtherHotKeysWaitUntilTheTrapIsDone) {
  printer.attach();
  Program program(session.keys, session.files, ports, "");
  RunState& state = program.state();
  print::PortSink job(state.printers, state.faults, state.settings.printerPort);
  job.send("first ");
  // The bytes arrive before the job is closed, so the first send has already succeeded when the
  // printer goes off. That makes the next failure one in the middle of a job.
  EXPECT_EQ(printer.take(), "first ");

  printer.detach();  // the printer is switched off part-way through the job
  session.keys.check([&](const Screen& s) { expectRow24Message(s, kPrinterMessage, 5); });
  // A hot key that would act elsewhere must neither end the wait nor get lost: the second check
  // still finds the message with one bell, and at the end the key is pending.
  session.keys.key(platform::Key::extended(platform::Scan::PgUp));  // held, not acted on
  session.keys.check([&](const Screen& s) {
    expectRow24Message(s, kPrinterMessage, 5);
    EXPECT_EQ(s.bellCount(), 1);  // PgUp did not end the wait
    printer.attach();
  });
  session.keys.key(' ');
  job.send("second");
  job.close();

  // Just the failed piece is sent again. The job does not start over, or "first " would stand here
  // a second time.
  EXPECT_EQ(printer.take(), "second");
  EXPECT_TRUE(session.keys.finished());
  EXPECT_TRUE(state.keyboard.pending(HotAction::PreviousPage));
}

TEST_F(PrinterOff, EscGivesUpTheJobPartWayAndSendsNothingMore) {
  printer.attach();
  Program program(session.keys, session.files, ports, "");
  RunState& state = program.state();
  // Held by pointer so that the test can destroy the job at a chosen moment, without a call to
  // close().
  auto job = std::make_unique<print::PortSink>(state.printers, state.faults, state.settings.printerPort);
  job->send("first ");
  printer.detach();
  session.keys.key(platform::Key::character(platform::Char::Esc));
  // Giving up leaves send() as an exception, which takes control out of the printing code without
  // each caller testing a result.
  EXPECT_THROW(job->send("second"), HotKeyInterrupt);
  printer.attach();
  // The printer is back on before the job is destroyed, so if the destructor sent anything it
  // would turn up in the take() below.
  job.reset();  // the screen that owned the job lets go of it on the way out
  EXPECT_EQ(printer.take(), "");
  expectRow24Blank(program.screen());
  EXPECT_TRUE(session.keys.finished());
}

// A printer that takes nothing more (its buffer full) is waited for, but Esc during the
// wait gives the print up at once, before the printer counts as not responding.
TEST_F(PrinterOff, EscWhileThePrinterTakesNothingGivesThePrintUpAtOnce) {
  printer.attach();
  // A reader must be attached first, because a non-blocking open for writing fails without one.
  // Non-blocking also lets the loops below stop at a full pipe instead of hanging.
  const int filler = ::open(printer.path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(filler, 0);
  // A non-blocking pipe write of up to PIPE_BUF bytes, 4096 on Linux, goes in whole or not at all.
  // When a block no longer fits, single bytes fill what is left, so not even one byte of the job
  // finds room.
  const std::string block(4096, 'F');
  while (::write(filler, block.data(), block.size()) > 0) {
  }
  while (::write(filler, "F", 1) > 0) {
  }
  Program program(session.keys, session.files, ports, "");
  RunState& state = program.state();
  std::unique_ptr<print::PortSink> job = print::openPrintJob(state);
  session.keys.keyWhileWorking(platform::Key::character(platform::Char::Esc));
  // The literal is split because a hex escape takes every hex digit that follows it, and E is one:
  // unsplit, it would not be Esc and then E.
  EXPECT_THROW(job->send("\x1b" "E"), HotKeyInterrupt);
  EXPECT_EQ(program.screen().bellCount(), 0);  // given up before any fault was reported
  EXPECT_TRUE(session.keys.finished());
  ::close(filler);
}

// The three ways to print: each is left at the trap with Esc, the main menu follows and
// nothing reaches the printer, even once it answers again.
struct PrintCommandCase {
  const char* name;
  // A plain function pointer, so the scripts given as lambdas cannot capture anything.
  void (*script)(platform::ScriptedConsole& keys);
};
void PrintTo(const PrintCommandCase& c, std::ostream* out) { *out << c.name; }

class EscAtTheTrap : public PrinterOff, public ::testing::WithParamInterface<PrintCommandCase> {};

TEST_P(EscAtTheTrap, AbandonsThePrintJobForTheMainMenu) {
  // The listing and F4 need a record to print, and F4 asks for number 1. Quick print takes its
  // address from the keys instead.
  session.dir.write("ADDRESS.LST", test::listBytes({{"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"}}));
  GetParam().script(session.keys);
  session.keys.check([&](const Screen& s) {
    expectRow24Message(s, kPrinterMessage, 5);
    expectRow23Detail(s, kNoReader);
  });
  session.keys.key(platform::Key::character(platform::Char::Esc));
  session.keys.check([&](const Screen& s) {
    EXPECT_EQ(s.text(21, 3, 27), "Add New Names To Database") << s.dump();
    EXPECT_EQ(s.bellCount(), 1);
    // The printer answers again once the menu is back, so an abandoned job that still tried to
    // send would be caught by the empty take() at the end.
    printer.attach();
  });
  session.keys.key('X');
  Program program(session.keys, session.files, ports, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_EQ(printer.take(), "");
  EXPECT_TRUE(session.keys.finished());
}

INSTANTIATE_TEST_SUITE_P(
    DeviceErrorTrap, EscAtTheTrap,
    ::testing::Values(PrintCommandCase{"QuickPrint", typeQuickPrintEnvelope},
                      PrintCommandCase{"Listing", [](platform::ScriptedConsole& keys) { keys.key('N').key('P'); }},
                      PrintCommandCase{"F4", [](platform::ScriptedConsole& keys) {
                                         // The key lets F4 act; the port opens once the envelope is loaded.
                                         keys.key(platform::Key::extended(platform::Scan::F4)).key(' ').line("1");
                                         keys.line("").key(' ');
                                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- disk faults, injected under the program's files -----------------------------------------

struct DiskFaultCase {
  int errnum;
  // How many tries in a row fail, and so how many reports and keys the test expects before the
  // write succeeds.
  int times;
  const char* message;
  int column;
};
// The count is part of the label because test names must be unique and EROFS appears with both 1
// and 2.
std::string label(const DiskFaultCase& c) {
  return test::caseLabel({strerrorname_np(c.errnum), std::to_string(c.times) + "times"});
}
void PrintTo(const DiskFaultCase& c, std::ostream* out) {
  *out << label(c) << ": \"" << c.message << "\" at column " << c.column;
}

class DiskFaultAtExit : public ::testing::TestWithParam<DiskFaultCase> {};

TEST_P(DiskFaultAtExit, IsReportedOnRow24UntilItIsPutRightThenTheSettingsAreWritten) {
  const DiskFaultCase& c = GetParam();
  test::Session session;
  test::FaultyFileSystem faulty(session.files);
  // Limited to replacing the settings file, so the program's other file work runs undisturbed up
  // to the exit.
  faulty.failNext(FileOp::ReplaceFile, c.errnum, c.times, ConfigFile);
  session.keys.key('X');
  for (int round = 1; round <= c.times; ++round) {
    // The round is captured by value because the check runs later, inside program.run(), when the
    // loop variable is gone. The rest may be captured by reference, since it outlives the run.
    session.keys.check([&, round](const Screen& s) {
      expectRow24Message(s, c.message, c.column);
      // The beginning of the row is enough here; the way out that follows the reason is checked by
      // the tests for leaving with Esc.
      expectRow23Detail(s, std::string(ConfigFile) + ": " + std::strerror(c.errnum));
      EXPECT_EQ(s.bellCount(), round);
      EXPECT_EQ(session.dir.read(ConfigFile), "");  // not written yet
    });
    session.keys.key(' ');
  }
  Program program(session.keys, faulty, session.printers, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_EQ(faulty.failures(FileOp::ReplaceFile), c.times);
  // No settings file existed at the start, so the exit writes the defaults.
  EXPECT_EQ(session.dir.read(ConfigFile), settingsFileBytes(Settings{}));
  EXPECT_TRUE(session.keys.finished());
}

// Errors with the same remedy share a message: EACCES and EPERM, EIO and ENOMEDIUM, ENOSPC and
// EDQUOT. The not-ready message starts at column 10, the others at column 5.
INSTANTIATE_TEST_SUITE_P(DeviceErrorTrap, DiskFaultAtExit,
                         ::testing::Values(DiskFaultCase{EROFS, 1, kWriteProtectedMessage, 5},
                                           DiskFaultCase{EROFS, 2, kWriteProtectedMessage, 5},
                                           DiskFaultCase{EACCES, 1, kNoPermissionMessage, 5},
                                           DiskFaultCase{EPERM, 1, kNoPermissionMessage, 5},
                                           DiskFaultCase{EIO, 1, kNotReadyMessage, 10},
                                           DiskFaultCase{ENOMEDIUM, 1, kNotReadyMessage, 10},
                                           DiskFaultCase{ENOSPC, 1, kDiskFullMessage, 5},
                                           DiskFaultCase{EDQUOT, 2, kDiskFullMessage, 5}),
                         [](const auto& info) { return label(info.param); });

struct LeftExitFaultCase {
  const char* name;
  FileOp op;
  const char* file;  // the file whose operation fails
  int errnum;
  // The exit writes the settings first and compacts the list afterwards. This flag picks both the
  // expected content of the settings file and the ending of the message.
  bool settingsWritten;  // the fault came after the settings were on disk
  const char* message;   // how the run ends
};
void PrintTo(const LeftExitFaultCase& c, std::ostream* out) { *out << c.name; }

class DiskFaultLeftAtExit : public ::testing::TestWithParam<LeftExitFaultCase> {};

// Esc at a disk fault of the exit ends the run there, saying which file was not written
// and why; the list is left as it was, and nothing of the compaction stays behind.
TEST_P(DiskFaultLeftAtExit, EndsWithStatusOneNamingTheFileAndLeavesTheListAsItWas) {
  const LeftExitFaultCase& c = GetParam();
  test::Session session;
  // The list has to be one that the exit compacts, or the two compaction cases would never meet
  // their fault.
  const std::string list = test::numberedList(3, {2});
  session.dir.write("ADDRESS.LST", list);
  test::FaultyFileSystem faulty(session.files);
  faulty.failNext(c.op, c.errnum, 1, c.file);
  session.keys.key('X');
  session.keys.check([&](const Screen& s) {
    EXPECT_NE(s.text(23).find(" - Esc ends without writing it"), std::string::npos) << s.dump();
  });
  session.keys.key(test::EscKey);
  Program program(session.keys, faulty, session.printers, "");
  const ProgramResult result = program.run();
  EXPECT_EQ(result.exitStatus, 1);
  // A full disk while creating the copy gives "MARKAT ended: ADDRESS.LST was not compacted
  // (ADD$$$$$.LST: No space left on device); it is left as it was". After a settings fault the
  // list is named again, because "it" would mean MARKAT.CFG.
  EXPECT_EQ(result.message, std::string("MARKAT ended: ") + c.message + std::strerror(c.errnum) + ")" +
                                (c.settingsWritten ? "; it is left as it was" : "; ADDRESS.LST is left as it was"));
  EXPECT_EQ(session.dir.read(ConfigFile), c.settingsWritten ? settingsFileBytes(Settings{}) : "");
  EXPECT_EQ(session.dir.read("ADDRESS.LST"), list);
  EXPECT_FALSE(session.dir.exists("ADD$$$$$.LST"));
  EXPECT_TRUE(session.keys.finished());
}

INSTANTIATE_TEST_SUITE_P(
    DeviceErrorTrap, DiskFaultLeftAtExit,
    ::testing::Values(
        LeftExitFaultCase{"SettingsOnAReadOnlyDisk", FileOp::ReplaceFile, ConfigFile, EROFS, false,
                          "MARKAT.CFG was not written (MARKAT.CFG: "},
        LeftExitFaultCase{"SettingsWithoutPermission", FileOp::ReplaceFile, ConfigFile, EACCES, false,
                          "MARKAT.CFG was not written (MARKAT.CFG: "},
        LeftExitFaultCase{"CompactionOnAFullDisk", FileOp::Create, "ADD$$$$$.LST", ENOSPC, true,
                          "ADDRESS.LST was not compacted (ADD$$$$$.LST: "},
        // An injected fault of a handle names no file.
        LeftExitFaultCase{"CompactionWriteOnAFullDisk", FileOp::WriteAt, "", ENOSPC, true,
                          "ADDRESS.LST was not compacted (a file: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceErrorTrap, AFaultReadingTheSettingsAtStartUpIsRepeatedAndTheSettingsLoad) {
  test::Session session;
  // The third line is the printer port. LPT2: differs from the default, so finding it on row 25
  // and in the state proves that the file was read on the second try.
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
  // ENOENT has no message of its own in the table above, so row 24 carries the system's text and
  // the key ends the run instead of retrying.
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
  // With a single failure injected, a second try would have succeeded and written the file.
  // Nothing in it means that there was none.
  EXPECT_EQ(session.dir.read(ConfigFile), "");
  EXPECT_TRUE(session.keys.finished());
}

TEST(DeviceErrorTrap, APortSettingThatNamesNoPortGivesUpThePrintAndTheProgramGoesOn) {
  test::Session session;
  session.dir.write(ConfigFile, "ADDRESS.LST\r\nY\r\nPRN\r\n");
  app::SystemPrinterPorts ports(session.dir.path(), {"", "", ""});
  typeQuickPrintEnvelope(session.keys);
  session.keys.check([&](const Screen& s) {
    expectRow24Message(s, kPrinterMessage, 5);
    // The setting itself is wrong, so waiting cannot help: the row offers cancelling by a key, not
    // just by Esc, and the space below gives the print up.
    expectRow23Detail(s, "PRN: not a printer port (LPT1:, LPT2: or LPT3:) - a key cancels the print");
  });
  session.keys.key(' ');
  session.keys.check([&](const Screen& s) { EXPECT_EQ(s.text(21, 3, 27), "Add New Names To Database") << s.dump(); });
  // Choosing port 1 in the same run must take effect at once, as the second envelope is expected
  // in LPT1.PRN without another bell.
  session.keys.key('C').key('P').key('1').key('\r').key('X');  // the user chooses a port
  typeQuickPrintEnvelope(session.keys);
  session.keys.key('X');
  Program program(session.keys, session.files, ports, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_EQ(program.screen().bellCount(), 1);
  EXPECT_FALSE(session.dir.exists("PRN"));
  // Searching backwards from position 0 can match only at the start, so this asks whether the file
  // begins with Esc E.
  EXPECT_EQ(session.dir.read("LPT1.PRN").rfind("\x1b" "E", 0), 0u);  // the second envelope
  EXPECT_TRUE(session.keys.finished());
}

TEST(DeviceErrorTrap, AnUnusableDestinationIsNamedOnRow23WithTheWayOutAtColumn80) {
  test::Session session;
  const std::string longDestination = "/nonexistent/" + std::string(70, 'd') + "/envelopes.prn";
  app::SystemPrinterPorts ports(session.dir.path(), {longDestination, "", ""});
  typeQuickPrintEnvelope(session.keys);
  session.keys.check([&](const Screen& s) {
    expectRow24Message(s, kPrinterMessage, 5);
    // The beginning of the destination, its end, the system's reason whole, the way out.
    const std::string end = std::string(": ") + std::strerror(ENOENT) + " - a key cancels the print";
    // The ending has 2 + 25 + 26 = 53 characters, which leaves 76 - 53 = 23 for the destination.
    // Less the three dots, that is 10 from its start and 10 from its end:
    // "/nonexiste...elopes.prn".
    const std::size_t room = 76 - end.size();
    const std::size_t head = (room - 3) / 2;
    expectRow23Detail(s, longDestination.substr(0, head) + "..." +
                             longDestination.substr(longDestination.size() - (room - head - 3)) + end);
  });
  session.keys.key(' ');
  session.keys.key('X');
  Program program(session.keys, session.files, ports, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_TRUE(session.keys.finished());
}

}  // namespace
}  // namespace markat::app
