/*
 * Checks the envelope print of one stored record by its screens and by the bytes that reach the
 * printer. Each test queues its keys, and the screen checks between them, before it calls
 * printEnvelopeFromRecord, which then uses up that queue. Finished jobs, dropped jobs and open
 * ports are read back from the session's printers. Two tests build the expected bytes by another
 * route, the job made straight from the settings and a quick print, and compare whole jobs.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/HotKeys.h"
#include "model/lists/AddressRecord.h"
#include "platform/Cp437.h"
#include "model/print/EnvelopeEngine.h"
#include "model/print/FontTable.h"
#include "model/print/ReturnAddressFile.h"
#include "screens/print/PrintFromRecord.h"
#include "support/PrintedBytes.h"
#include "support/ScreenChecks.h"
#include "support/Session.h"

namespace markat::print {
namespace {

using platform::Screen;
using test::CRLF;
using test::visible;

using test::expectCells;

const db::AddressRecord kJaneRoe = db::makeRecord({"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"});

// The run state of a program that has not been run: the settings are the defaults.
class PrintFromRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The return address file holds the raw bytes of one record, so the sender is built the same
    // way as the addressee.
    db::AddressRecord sender = db::makeRecord({"JOHN DOE", "1 MAIN ST"});
    session.files.replaceFile("RETADDR.FIL", std::string(sender.bytes.data(), sender.bytes.size()));
  }

  test::Session session;
  // A reference into the program that session owns, so session has to be declared, and thus built,
  // before it.
  app::RunState& state = session.program().state();
  // A copy for each test, so blanking it leaves kJaneRoe whole for the others.
  db::AddressRecord record = kJaneRoe;
  platform::ScriptedConsole& keys = session.keys;
};

TEST_F(PrintFromRecordTest, ShowsTheRecordOnTheEnvelopeWithTheDatabaseWording) {
  keys.check([&](const Screen& s) {
    EXPECT_EQ(session.printers.openPorts, 0);  // the printer is taken only once the envelope is ready
    expectCells(s, 5, 22, "THIS ENVELOPE IS ABOUT TO BE PRINTED", 11, 0);
    expectCells(s, 6, 1, " JOHN DOE                      ", 0, 7);
    expectCells(s, 7, 72, "      ", 0, 1);
    expectCells(s, 12, 40, "JANE ROE                      ", 0, 7);
    expectCells(s, 14, 40, "ANYTOWN NY 12345              ", 0, 7);
    expectCells(s, 16, 40, std::string(30, ' '), 0, 7);
    expectCells(s, 21, 20, "OPTIONAL: ", 15, 0);
    expectCells(s, 21, 30, "Enter 'Attention:' line.", 7, 0);
    expectCells(s, 22, 20, "          If none desired, press ENTER.", 7, 0);
    expectCells(s, 17, 2, "ATTN: ", 0, 7);
    expectCells(s, 25, 17, "LPT1:", 15, 4);
  });
  // The empty line answers the attention prompt with nothing, and the "ATTN: " shown before it
  // must be wiped from the envelope.
  keys.line("").check([](const Screen& s) {
    expectCells(s, 17, 2, "      ", 0, 7);
    expectCells(s, 18, 10, "╔", 4, 0);
    expectCells(s, 23, 71, "╝", 4, 0);
    expectCells(s, 19, 12, "Please insert envelope into printer face down,", 15, 0);
    expectCells(s, 20, 12, "snug against the rollers, and load the envelope into the", 15, 0);
    expectCells(s, 21, 12, "printer.", 15, 0);
    expectCells(s, 22, 12, "Then, press any key to print envelope, or Q to abort.", 15, 0);
  });
  keys.key(' ');
  printEnvelopeFromRecord(state, record);
  EXPECT_EQ(session.printers.jobs.size(), 1u);
  EXPECT_EQ(session.printers.openPorts, 0);
}

// A list printed without the screen (the command line) builds the job from the record
// and the settings alone; its bytes must be the screen's, setting for setting.
TEST_F(PrintFromRecordTest, TheScreensBytesAreTheJobOfTheRecordAndTheSettings) {
  // Set through the same state that the print reads, so both ways of building the job start from
  // equal settings.
  app::Settings& settings = state.settings;
  settings.returnAddressSize = "s";
  settings.leftMargin = "1.33";
  settings.fontCode = "T";
  settings.pc8SymbolSet = true;
  keys.line("SALES").key(' ');
  printEnvelopeFromRecord(state, record);
  ASSERT_EQ(session.printers.jobs.size(), 1u);

  StringSink alone;
  printEnvelope(forStoredRecord(kJaneRoe, settings, loadReturnAddress(session.files), "SALES"), alone);
  EXPECT_EQ(visible(session.printers.jobs[0]), visible(alone.bytes()));
}

TEST_F(PrintFromRecordTest, BytesEqualQuickPrintsButForPaddedLinesAndTheAttentionEnd) {
  // The same envelope through quick print, as typed lines.
  test::Session quick;
  quick.files.replaceFile("RETADDR.FIL", session.files.readFile("RETADDR.FIL"));
  // Two empty lines fill the rest of the address; the next line is the attention, the blank
  // prints, and X leaves the main menu so that run() returns.
  quick.keys.key('Q').line("JANE ROE").line("12 ELM ST").line("ANYTOWN NY 12345").line("").line("");
  quick.keys.line("SALES").key(' ').key('X');
  ASSERT_EQ(quick.run().exitStatus, 0);
  ASSERT_EQ(quick.printers.jobs.size(), 1u);

  keys.line("SALES").key(' ');
  printEnvelopeFromRecord(state, record);
  ASSERT_EQ(session.printers.jobs.size(), 1u);

  std::string expected = quick.printers.jobs[0];
  // Changes the first match only. A failed ASSERT_NE leaves just the lambda, so the later
  // replacements and the final comparison still run.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::size_t at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << visible(from);
    expected.replace(at, from.size(), to);
  };
  for (const char* line : {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"})
    replace(std::string(line) + CRLF, db::fitLine(line) + CRLF);
  const std::string indent = test::ESC + "&a 2340H";
  const std::string blank = db::fitLine("");
  // Quick print sends only the indent for an unused address line, the record print also sends its
  // padding. Ending the match at "ATTN" ties it to the two lines just above the attention.
  replace(indent + CRLF + indent + CRLF + "ATTN", indent + blank + CRLF + indent + blank + CRLF + "ATTN");
  replace("ATTN: SALES" + CRLF, "ATTN: SALES");
  EXPECT_EQ(visible(session.printers.jobs[0]), visible(expected));
}

TEST_F(PrintFromRecordTest, QClosesThePortWithNothingSentAndTheNextPrintWorks) {
  keys.line("SALES").key('q');
  printEnvelopeFromRecord(state, record);
  EXPECT_TRUE(session.printers.jobs.empty());
  EXPECT_EQ(session.printers.openPorts, 0);
  // A port may have been opened and dropped, but not with bytes already in it.
  for (const std::string& dropped : session.printers.abandoned) EXPECT_EQ(dropped, "");

  keys.line("").key('P');
  printEnvelopeFromRecord(state, record);
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  EXPECT_NE(session.printers.jobs[0].find(db::fitLine("JANE ROE")), std::string::npos);
  EXPECT_EQ(session.printers.portsOpened.size(), 1u);  // only by the print that went
}

TEST_F(PrintFromRecordTest, EscAtTheLoadingBoxLeavesNoPortOpen) {
  // Esc acts as a hot key only when another key follows, hence the blank after it.
  keys.line("").key(platform::Key::character(27)).key(' ');
  EXPECT_THROW(printEnvelopeFromRecord(state, record), app::HotKeyInterrupt);
  EXPECT_TRUE(session.printers.jobs.empty());
  EXPECT_EQ(session.printers.openPorts, 0);
}

TEST_F(PrintFromRecordTest, DeletedRecordStillPrintsTheReturnAddressAndAttention) {
  db::blankRecord(record);
  // With bar codes switched on, a job without one can only be due to the blanked record.
  state.settings.printBarCode = "Y";
  keys.line("SALES").key(' ');
  printEnvelopeFromRecord(state, record);
  ASSERT_EQ(session.printers.jobs.size(), 1u);
  const std::string& job = session.printers.jobs[0];
  EXPECT_NE(job.find(db::fitLine("JOHN DOE") + CRLF), std::string::npos);
  EXPECT_EQ(job.find("\x1b*r1A"), std::string::npos);  // no ZIP, no bar code
  EXPECT_NE(job.find("ATTN: SALES\x1b&l1L\f"), std::string::npos);
}

}  // namespace
}  // namespace markat::print
