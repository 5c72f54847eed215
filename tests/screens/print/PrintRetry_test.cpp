// A print that meets a printer fault, put right and repeated with a key: the printer gets
// the envelope or the listing whole, with every choice the user made before the fault.
#include <gtest/gtest.h>
#include <signal.h>

#include "platform/Screen.h"
#include "program/Program.h"
#include "program/SystemPrinterPorts.h"
#include "support/PrintedBytes.h"
#include "support/PrinterPeers.h"
#include "support/Session.h"

namespace markat::app {
namespace {

using platform::Screen;

constexpr const char* kPrinterMessage = "Printer not responding! Please turn printer on, then press any key ...";
constexpr const char* kWayOut = " - Esc cancels the print";

const std::string kList = test::listBytes({{"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"},
                                           {"JOHN DOE", "ACME SUPPLY", "PO BOX 5", "SPRINGFIELD IL 62704"}});

// The keys of a print up to the key that sends it.
struct PrintCase {
  const char* name;
  void (*script)(platform::ScriptedConsole& keys);
  std::size_t hangUpAfter;  // bytes the printer reads before it resets the connection
};
void PrintTo(const PrintCase& c, std::ostream* out) { *out << c.name; }

void quickPrintForDrWho(platform::ScriptedConsole& keys) {
  keys.key('Q').line("JOHN Q. PUBLIC").line("123 MAIN STREET").line("ANYTOWN, ST 12345-6789").line("").line("");
  keys.line("Dr Who").key(' ');
}

void recordOneForDrWho(platform::ScriptedConsole& keys) {
  keys.key(platform::Key::extended(platform::Scan::F4)).key(' ').line("1");  // the key lets F4 act
  keys.line("Dr Who").key(' ');
}

void listing(platform::ScriptedConsole& keys) { keys.key('N').key('P'); }

// The job the same keys give on ports that never fail.
std::string referenceJob(const PrintCase& c) {
  test::Session reference;
  reference.dir.write("ADDRESS.LST", kList);
  c.script(reference.keys);
  reference.keys.key('X');
  reference.run();
  EXPECT_EQ(reference.printers.jobs.size(), 1u);
  return reference.printers.jobs.empty() ? "" : reference.printers.jobs[0];
}

class PrintRetry : public ::testing::TestWithParam<PrintCase> {
 protected:
  void SetUp() override {
    previousSigpipe_ = ::signal(SIGPIPE, SIG_IGN);
    session.dir.write("ADDRESS.LST", kList);
  }
  void TearDown() override { ::signal(SIGPIPE, previousSigpipe_); }

  test::Session session;

 private:
  sighandler_t previousSigpipe_ = SIG_DFL;
};

// A network printer that resets the connection part-way through the job: after the key,
// a fresh connection carries the job from its first byte.
TEST_P(PrintRetry, AfterAResetTheNetworkPrinterGetsTheJobWholeOnAFreshConnection) {
  const PrintCase& c = GetParam();
  test::TcpPrinter printer(test::TcpManner::Resets, c.hangUpAfter);
  SystemPrinterPorts ports(session.dir.path(), {"socket:127.0.0.1:" + std::to_string(printer.port()), "", ""});
  c.script(session.keys);
  session.keys.check([&](const Screen& s) {
    EXPECT_EQ(s.text(24, 5, 74), kPrinterMessage) << s.dump();
    EXPECT_TRUE(test::tellsSocketFault(s.text(23, 5, 80), printer.port(), test::kResetReasons, kWayOut)) << s.dump();
  });
  session.keys.key(' ');
  session.keys.key('X');
  Program program(session.keys, session.files, ports, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_TRUE(session.keys.finished());

  const std::string whole = referenceJob(c);
  ASSERT_GT(whole.size(), c.hangUpAfter);
  std::vector<std::string> jobs = printer.waitForJobs(2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0], whole.substr(0, c.hangUpAfter));
  EXPECT_EQ(test::visible(jobs[1]), test::visible(whole));
}

// A printer that cannot be opened at all: once it is there, the key prints the job the
// user chose, attention line and all, without asking again.
TEST_P(PrintRetry, APortThatWouldNotOpenPrintsTheSameJobOnceItIsThere) {
  const PrintCase& c = GetParam();
  test::FifoPrinter printer(session.dir.file("printer"));
  SystemPrinterPorts ports(session.dir.path(), {"printer", "", ""});
  c.script(session.keys);
  session.keys.check([&](const Screen& s) {
    EXPECT_EQ(s.text(24, 5, 74), kPrinterMessage) << s.dump();
    printer.attach();
  });
  session.keys.key(' ');
  session.keys.key('X');
  Program program(session.keys, session.files, ports, "");
  EXPECT_EQ(program.run().exitStatus, 0);
  EXPECT_TRUE(session.keys.finished());
  EXPECT_EQ(test::visible(printer.take()), test::visible(referenceJob(c)));
}

INSTANTIATE_TEST_SUITE_P(Prints, PrintRetry,
                         ::testing::Values(PrintCase{"QuickPrintWithAttention", quickPrintForDrWho, 500},
                                           PrintCase{"RecordWithAttention", recordOneForDrWho, 500},
                                           PrintCase{"Listing", listing, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::app
