#include "program/SystemPrinterPorts.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/DevicePort.h"
#include "platform/SocketPort.h"
#include "platform/SpoolerPort.h"
#include "model/render/PclFixtures.h"
#include "support/CaseLabel.h"
#include "support/DestinationCases.h"
#include "support/PrinterPeers.h"
#include "support/TempDir.h"

namespace markat::platform {
namespace {

using test::TempDir;
using app::SystemPrinterPorts;

// A broken pipe must come back as EPIPE, as it does in the program.
class PrinterPorts : public ::testing::Test {
 protected:
  // By default SIGPIPE would end the whole test program. The disposition belongs to the process,
  // so the previous one is kept and put back for the tests that follow.
  void SetUp() override { previousSigpipe_ = ::signal(SIGPIPE, SIG_IGN); }
  void TearDown() override { ::signal(SIGPIPE, previousSigpipe_); }

  // The list is in port order, so the argument is where LPT1 leads; LPT2 and LPT3 are left to
  // their capture files.
  SystemPrinterPorts portsLeadingTo(const std::string& lpt1) { return SystemPrinterPorts(dir.path(), {lpt1, "", ""}); }

  TempDir dir;

 private:
  sighandler_t previousSigpipe_ = SIG_DFL;
};

// Runs op and returns the condition of the IoError it throws. Without a throw it records a failure
// and returns Other, so the caller's comparison still has a value; an exception of another type
// passes through.
IoCondition conditionOf(const std::function<void()>& op) {
  try {
    op();
  } catch (const IoError& error) {
    return error.condition;
  }
  ADD_FAILURE() << "no IoError was thrown";
  return IoCondition::Other;
}

void printJob(PrinterPortFactory& ports, const std::string& setting, const std::string& bytes) {
  auto port = ports.open(setting);
  // Two writes make the port join the pieces itself. "bytes" has 5 characters, 5 / 2 is 2, so it
  // goes out as "by" and "tes".
  port->write(bytes.substr(0, bytes.size() / 2));
  port->write(bytes.substr(bytes.size() / 2));
  port->finish();
}

// --- capture files ---------------------------------------------------------------------

struct CaptureCase {
  const char* destination;  // of LPT2:
  const char* setting;
  const char* file;         // in the data directory
};
void PrintTo(const CaptureCase& c, std::ostream* out) { *out << test::caseLabel({c.setting, c.destination}); }

// PrinterPorts already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class CaptureFiles : public PrinterPorts, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CaptureFiles, EachFinishedJobIsAppendedWholeAndAnAbandonedOneLeavesNothing) {
  const CaptureCase& c = GetParam();
  SystemPrinterPorts ports(dir.path(), {"", c.destination, ""});
  // The literal is split after \x1b because E is a hexadecimal digit: written together, the escape
  // would swallow it.
  printJob(ports, c.setting, "\x1b" "E first\r\n");
  {
    // Leaves the block without finish(), so the port is destroyed with an incomplete job that must
    // not reach the file. The comparison below has the two finished jobs directly after one
    // another.
    auto abandoned = ports.open(c.setting);
    abandoned->write("half a job");
  }
  printJob(ports, c.setting, "second\x0c");
  EXPECT_EQ(dir.read(c.file), "\x1b" "E first\r\nsecond\x0c");
}

INSTANTIATE_TEST_SUITE_P(PrinterPorts, CaptureFiles,
                         ::testing::Values(CaptureCase{"", "LPT2:", "LPT2.PRN"},
                                           CaptureCase{"", "lpt2:", "LPT2.PRN"},
                                           CaptureCase{"", "LPT1:", "LPT1.PRN"},
                                           CaptureCase{"", "LPT3:", "LPT3.PRN"},
                                           CaptureCase{"envelopes.out", "LPT2:", "envelopes.out"}),
                         [](const auto& info) { return test::spelled(std::string(info.param.setting) + " " + info.param.destination); });

TEST_F(PrinterPorts, AnAbsoluteCapturePathIsUsedAsItIs) {
  // A second directory tells the cases apart: a path wrongly joined to the data directory would
  // not put the file here.
  TempDir other;
  SystemPrinterPorts ports(dir.path(), {other.file("job.pcl"), "", ""});
  printJob(ports, "LPT1:", "bytes");
  EXPECT_EQ(other.read("job.pcl"), "bytes");
  EXPECT_FALSE(dir.exists("job.pcl"));
}

TEST_F(PrinterPorts, AFailedAppendIsCutBackSoTheRepeatLeavesOneWholeJob) {
  // Eight bytes already in the file, which the failed append must leave exactly as they were.
  dir.write("LPT1.PRN", "old job;");
  auto ports = portsLeadingTo("");
  auto port = ports.open("LPT1:");
  port->write(std::string(100, 'x'));

  // A file size limit makes the append fail part-way, as a full disk would.
  sighandler_t previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  // With 8 bytes in the file and a limit of 50, at most 42 of the 100 new ones fit before the
  // write fails. SIGXFSZ is ignored meanwhile, as it would otherwise end the process. Lowering the
  // soft limit alone lets the old value be restored without privileges.
  limited.rlim_cur = 50;
  ::setrlimit(RLIMIT_FSIZE, &limited);
  // EXPECT and not ASSERT: the test has to go on and lift the limit, which holds for the whole
  // process.
  EXPECT_THROW(port->finish(), IoError);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  EXPECT_EQ(dir.read("LPT1.PRN"), "old job;");

  // Nothing is written again, so the port must have kept the 100 bytes through the failure.
  port->finish();
  EXPECT_EQ(dir.read("LPT1.PRN"), "old job;" + std::string(100, 'x'));
}

TEST_F(PrinterPorts, ACaptureFileThatIsADirectoryIsAPersistentFault) {
  ::mkdir(dir.file("a directory").c_str(), 0700);
  auto ports = portsLeadingTo("a directory");
  // Opening succeeds; the fault shows when finish() appends the job.
  auto port = ports.open("LPT1:");
  port->write("x");
  try {
    port->finish();
    ADD_FAILURE() << "a directory took the job";
  } catch (const IoError& error) {
    EXPECT_EQ(error.condition, IoCondition::PrinterUnusable);
    EXPECT_EQ(error.report(), "a directory: Is a directory");  // the destination as given
  }
}

TEST_F(PrinterPorts, EachPortTellsWhereItLeads) {
  // The list counts from 0 and destination() from 1, so its first entry is asked for as
  // destination(1).
  SystemPrinterPorts ports(dir.path(), {"/dev/usb/lp0", "", "lp:office"});
  EXPECT_EQ(ports.destination(1), "/dev/usb/lp0");
  EXPECT_EQ(ports.destination(2), "file LPT2.PRN");
  EXPECT_EQ(ports.destination(3), "lp:office");
}

// --- settings and destinations that are refused ------------------------------------------

class RefusedPortSettings : public PrinterPorts, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedPortSettings, NeverBecomeAPathOrACommand) {
  auto ports = portsLeadingTo("");
  EXPECT_EQ(conditionOf([&] { ports.open(GetParam()); }), IoCondition::PrinterUnusable);
  // An empty directory shows that the refusal came before any file was created, whatever the
  // setting looked like.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << GetParam();
}

// "LPT1" is refused for want of its colon, which portOfName does without; "../LPT1:" shows that a
// port name inside a longer setting does not count.
INSTANTIATE_TEST_SUITE_P(PrinterPorts, RefusedPortSettings, ::testing::Values("LPT4:", "PRN", "", "LPT1", "../LPT1:"),
                         [](const auto& info) { return test::spelled(std::string(info.param) + " "); });

// Every destination the reading refuses; an empty one is the port's own capture file.
std::vector<test::DestinationCase> refusedDestinations() {
  std::vector<test::DestinationCase> refused;
  // Taken from the table the reading is tested with, so a refused destination added there is tried
  // on the real ports as well.
  for (const test::DestinationCase& c : test::destinationCases())
    if (c.kind.empty() && !c.destination.empty()) refused.push_back(c);
  return refused;
}

class RefusedDestinations : public PrinterPorts, public ::testing::WithParamInterface<test::DestinationCase> {};

TEST_P(RefusedDestinations, NeverBecomeAPathOrACommand) {
  const test::DestinationCase& c = GetParam();
  // Building the ports with a bad destination raises nothing; the refusal belongs to open(), when
  // the port is used.
  auto ports = portsLeadingTo(c.destination);
  EXPECT_EQ(conditionOf([&] { ports.open("LPT1:"); }), IoCondition::PrinterUnusable);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << c.destination;
}

INSTANTIATE_TEST_SUITE_P(PrinterPorts, RefusedDestinations, ::testing::ValuesIn(refusedDestinations()),
                         [](const auto& info) {
                           return std::to_string(info.index) + "_" + test::spelled("LPT1: " + info.param.destination);
                         });

struct QueueNameCase {
  const char* name;
  bool accepted;
};
void PrintTo(const QueueNameCase& c, std::ostream* out) { *out << test::caseLabel({c.name, c.accepted ? "accepted" : "refused"}); }

class QueueNames : public ::testing::TestWithParam<QueueNameCase> {};

TEST_P(QueueNames, HoldOnlyWhatAQueueNameMayHold) {
  EXPECT_EQ(isQueueName(GetParam().name), GetParam().accepted) << GetParam().name;
}

// A hyphen is refused at the front, where lp could take the name for an option, but allowed later:
// "x-" passes and "-d" does not. Blanks, shell characters, line ends and bytes above 127 are
// refused wherever they stand.
INSTANTIATE_TEST_SUITE_P(PrinterPorts, QueueNames,
                         ::testing::Values(QueueNameCase{"DeskJet_500", true}, QueueNameCase{"office-2.north", true},
                                           QueueNameCase{"x-", true}, QueueNameCase{"-d", false},
                                           QueueNameCase{"-", false}, QueueNameCase{"", false},
                                           QueueNameCase{"x;rm -rf", false}, QueueNameCase{"a b", false},
                                           QueueNameCase{"a|b|c", false}, QueueNameCase{"q\n", false},
                                           QueueNameCase{"caf\xc3\xa9", false}, QueueNameCase{"`id`", false}),
                         [](const auto& info) { return test::spelled(info.param.name); });

TEST(PrinterPortsQueueNames, AreAtMost127Characters) {
  EXPECT_TRUE(isQueueName(std::string(127, 'q')));
  EXPECT_FALSE(isQueueName(std::string(128, 'q')));
}

struct AddressCase {
  const char* text;
  const char* host;
  const char* port;
};
void PrintTo(const AddressCase& c, std::ostream* out) { *out << test::caseLabel({c.text}); }

class SocketAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(SocketAddresses, AreHostAndPortWith9100ByDefault) {
  auto address = parseSocketAddress(GetParam().text);
  // ASSERT, because the optional is dereferenced next.
  ASSERT_TRUE(address.has_value()) << GetParam().text;
  EXPECT_EQ(*address, (SocketAddress{GetParam().host, GetParam().port}));
}

// Brackets separate an IPv6 host from its port: "[::1]:631" gives host "::1" and port "631".
// Without them the colons belong to the host, so "fe80::2" is a host with the default port and not
// port 2.
INSTANTIATE_TEST_SUITE_P(PrinterPorts, SocketAddresses,
                         ::testing::Values(AddressCase{"printer", "printer", "9100"},
                                           AddressCase{"10.0.0.7:9101", "10.0.0.7", "9101"},
                                           AddressCase{"[::1]:631", "::1", "631"},
                                           AddressCase{"[fe80::2]", "fe80::2", "9100"},
                                           AddressCase{"fe80::2", "fe80::2", "9100"},
                                           AddressCase{"host:65535", "host", "65535"}),
                         [](const auto& info) { return test::spelled(info.param.text); });

// --- named pipes and devices --------------------------------------------------------------

TEST_F(PrinterPorts, APipeWithoutAReaderIsAPrinterNotResponding) {
  // The pipe exists but nobody has it open for reading. A plain blocking open for writing would
  // wait here for a reader, and the test would hang instead of getting its fault.
  test::FifoPrinter printer(dir.file("printer"));
  auto ports = portsLeadingTo("printer");
  EXPECT_EQ(conditionOf([&] { ports.open("LPT1:"); }), IoCondition::PrinterNotResponding);
}

TEST_F(PrinterPorts, APipeWithAReaderGetsTheBytesAsTheyAreWritten) {
  test::FifoPrinter printer(dir.file("printer"));
  printer.attach();
  auto ports = portsLeadingTo(printer.path());
  auto port = ports.open("LPT1:");
  port->write("\x1b" "E");
  // Read before finish(): a pipe gets its bytes at each write, where a capture file gets the job
  // at the end.
  EXPECT_EQ(printer.take(), "\x1b" "E");
  port->write("\x0c");
  port->finish();
  EXPECT_EQ(printer.take(), "\x0c");
}

TEST_F(PrinterPorts, APipeWhoseReaderLeftIsReopenedWhenTheReaderComesBack) {
  test::FifoPrinter printer(dir.file("printer"));
  printer.attach();
  auto ports = portsLeadingTo("printer");
  auto port = ports.open("LPT1:");
  port->write("one");
  EXPECT_EQ(printer.take(), "one");

  printer.detach();
  // Fails twice on purpose. The first write finds the reader gone; the second has to try the pipe
  // again and fail in the same way, leaving the port fit for a later try.
  EXPECT_EQ(conditionOf([&] { port->write("two"); }), IoCondition::PrinterNotResponding);
  EXPECT_EQ(conditionOf([&] { port->write("two"); }), IoCondition::PrinterNotResponding);
  printer.attach();
  port->write("two");
  port->finish();
  // Exactly one "two": the refused writes left nothing behind to be sent along with the repeat.
  // The caller writes the bytes again after a failure on a pipe.
  EXPECT_EQ(printer.take(), "two");
}

TEST_F(PrinterPorts, ADeviceThatTakesNothingMoreIsNotRespondingAfterTheStallTimeout) {
  test::FifoPrinter printer(dir.file("printer"));
  printer.attach();
  // Built directly so that the test can give its own short stall timeout. The write below is 1 <<
  // 20, or 1,048,576 bytes, far more than a pipe normally buffers, so it cannot complete unread.
  DevicePort port(printer.path(), 100);
  // Nobody reads: the pipe's buffer fills and the device stalls.
  EXPECT_EQ(conditionOf([&] { port.write(std::string(1 << 20, 'x')); }), IoCondition::PrinterNotResponding);
}

TEST_F(PrinterPorts, AMissingDeviceNodeIsAnUnpluggedPrinterNotAFileToCreate) {
  auto ports = portsLeadingTo("/dev/markat-no-such-printer");
  EXPECT_EQ(conditionOf([&] { ports.open("LPT1:"); }), IoCondition::PrinterNotResponding);
  // An ifstream opens for reading and creates nothing, so the check itself cannot put a file
  // there.
  EXPECT_FALSE(std::ifstream("/dev/markat-no-such-printer").good());
}

// --- network printers ---------------------------------------------------------------------

TEST_F(PrinterPorts, ASocketPrinterGetsEveryByteOfTheJobOnOneConnection) {
  test::TcpPrinter printer;
  auto ports = portsLeadingTo("socket:127.0.0.1:" + std::to_string(printer.port()));
  // 2 + 200,000 + 1 = 200,003 bytes, which printJob cuts into 100,001 and 100,002. One job at the
  // printer means that both writes used the same connection.
  const std::string job = std::string("\x1b" "E") + std::string(200000, 'a') + "\x0c";
  printJob(ports, "LPT1:", job);
  auto jobs = printer.waitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], job);
}

TEST_F(PrinterPorts, ARefusedConnectionIsAPrinterNotRespondingAtTheJobsFirstByte) {
  auto ports = portsLeadingTo("socket:127.0.0.1:" + std::to_string(test::closedTcpPort()));
  auto port = ports.open("LPT1:");  // nothing is connected before there is something to send
  EXPECT_EQ(conditionOf([&] { port->write("\x1b" "E"); }), IoCondition::PrinterNotResponding);
}

TEST_F(PrinterPorts, APrinterThatHangsUpAtOnceGetsTheWholeJobOnTheRepeat) {
  test::TcpPrinter printer(1);  // closes the first connection as soon as it is accepted
  SocketPort port(SocketAddress{"127.0.0.1", std::to_string(printer.port())});
  const std::string job = "\x1b" "E job\x0c";
  // The loss shows at the write or, at the latest, when the job is handed over.
  EXPECT_EQ(conditionOf([&] {
              port.write(job);
              port.finish();
            }),
            IoCondition::PrinterNotResponding);
  // finish() alone is the repeat. The port still has the job and sends it on a new connection; the
  // dropped connection counts as the first entry in jobs, so the whole job is the second.
  port.finish();
  auto jobs = printer.waitForJobs(2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[1], job);
}

TEST_F(PrinterPorts, AConnectionBrokenMidJobIsNotRespondingAndTheRepeatSendsTheJobFromItsFirstByte) {
  test::TcpPrinter printer(1, 1);  // the first connection ends once the job has begun
  SocketPort port(SocketAddress{"127.0.0.1", std::to_string(printer.port())});
  std::string written = "first";
  port.write(written);
  ASSERT_EQ(printer.waitForJobs(1).size(), 1u);
  // Bytes may still be taken by the system before the hang-up is noticed.
  bool failed = false;
  for (int i = 0; i < 100 && !failed; ++i) {
    // Each round has its own letter, from 'a' on, so a chunk lost or sent out of order would show
    // in the comparison. The limit of 100 rounds, some 6.5 million bytes, keeps the loop finite if
    // no failure comes.
    const std::string chunk(65536, static_cast<char>('a' + i % 26));
    try {
      port.write(chunk);
      // Reached only when write() returned. A chunk whose write threw is not part of the job, and
      // the port must not send it on the repeat either.
      written += chunk;
    } catch (const IoError& error) {
      EXPECT_EQ(error.condition, IoCondition::PrinterNotResponding);
      failed = true;
    }
  }
  ASSERT_TRUE(failed);
  // This write needs a new connection, on which everything accepted so far has to go out ahead of
  // "again".
  port.write("again");
  port.finish();
  auto jobs = printer.waitForJobs(2);
  ASSERT_EQ(jobs.size(), 2u);
  // Never the rest of a job after half of it: the whole job, from its first byte.
  EXPECT_EQ(jobs[1].size(), written.size() + 5);
  // Compared inside EXPECT_TRUE so that a mismatch does not print both jobs, which can run to
  // millions of bytes.
  EXPECT_TRUE(jobs[1] == written + "again");
  EXPECT_EQ(port.held(), jobs[1].size());
}

// A printer that goes wrong part-way through a job of 400,000 bytes. The port never
// counts as held a byte the printer did not get.
struct FailingPrinterCase {
  const char* name;
  test::TcpManner manner;
  std::size_t after;
  const char* reason;  // part of the fault's text
};
void PrintTo(const FailingPrinterCase& c, std::ostream* out) { *out << c.name; }

// The printer acts up at a set point while the job is still being written, so the fault may come
// out of any write() or out of finish().
class FailingSocketPrinters : public PrinterPorts, public ::testing::WithParamInterface<FailingPrinterCase> {};

TEST_P(FailingSocketPrinters, AreAFaultAndThePortHoldsOnlyWhatThePrinterGot) {
  const FailingPrinterCase& c = GetParam();
  test::TcpPrinter printer(c.manner, c.after);
  // The last argument shortens the wait for a printer that takes nothing; the connect timeout
  // stays at its constant.
  SocketPort port(SocketAddress{"127.0.0.1", std::to_string(printer.port())}, SocketConnectTimeoutMs, 300);
  std::string job;
  // The running numbers make each stretch of the job different, so missing or shifted bytes are
  // noticed. The loop stops at 265 pieces and 400,570 bytes.
  for (int i = 0; job.size() < 400000; ++i) job += "envelope " + std::to_string(i) + std::string(1500, 'x');
  std::string reason;
  try {
    // The slices do not line up with the pieces. substr shortens the last one: after 267 slices of
    // 1500 bytes, 70 bytes are left.
    for (std::size_t at = 0; at < job.size(); at += 1500) port.write(std::string_view(job).substr(at, 1500));
    port.finish();
    ADD_FAILURE() << "the job was taken for printed";
  } catch (const IoError& error) {
    EXPECT_EQ(error.condition, IoCondition::PrinterNotResponding);
    reason = error.reason;
  }
  EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  const std::uint64_t held = port.held();
  auto jobs = printer.waitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  // held() is a lower bound. The printer may have got more than the port counts, but the counted
  // bytes must be there and must be the job's beginning, which the next line checks.
  EXPECT_LE(held, jobs[0].size());
  EXPECT_TRUE(jobs[0].starts_with(job.substr(0, held)));
}

INSTANTIATE_TEST_SUITE_P(
    PrinterPorts, FailingSocketPrinters,
    ::testing::Values(FailingPrinterCase{"NeverReads", test::TcpManner::NeverReads, 0, "stopped taking data"},
                      FailingPrinterCase{"HangsUpAfter10000Bytes", test::TcpManner::HangsUp, 10000, ""},
                      FailingPrinterCase{"ResetsAfter10000Bytes", test::TcpManner::Resets, 10000, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The fault names the printer once, as its subject, which the destination the user gave
// replaces: row 23 then shows the reason whole with the way out.
TEST_F(PrinterPorts, APrinterThatStopsTakingDataIsNamedOnceAsTheSubjectOfTheFault) {
  test::TcpPrinter printer(test::TcpManner::NeverReads);
  SocketPort port(SocketAddress{"127.0.0.1", std::to_string(printer.port())}, SocketConnectTimeoutMs, 300);
  try {
    // Up to 4,096,000 bytes, meant to fill the buffers of both ends so that a write stalls. If
    // they took it all, finish() would have to report the fault.
    for (int i = 0; i < 1000; ++i) port.write(std::string(4096, 'x'));
    port.finish();
    ADD_FAILURE() << "the job was taken for printed";
  } catch (const IoError& error) {
    EXPECT_EQ(error.subject, "socket:127.0.0.1:" + std::to_string(printer.port()));
    EXPECT_EQ(error.reason, "the printer stopped taking data");
  }
}

class SocketPrintersGoneBeforeTheEnd : public PrinterPorts, public ::testing::WithParamInterface<test::TcpManner> {};

// The whole job written, and the printer gone before it is finished: one that resets, or
// that closes with bytes unread (which resets the connection too). The fault says so, not
// what the reset left of the connection.
TEST_P(SocketPrintersGoneBeforeTheEnd, AreToldAsAResetWhenTheJobIsFinished) {
  // The printer leaves after 100 bytes of the 1000 written, so a plain close happens with data
  // unread and also reaches the port as a reset.
  test::TcpPrinter printer(GetParam(), 100);
  SocketPort port(SocketAddress{"127.0.0.1", std::to_string(printer.port())});
  port.write(std::string(1000, 'x'));
  ASSERT_EQ(printer.waitForJobs(1).size(), 1u);  // it has hung up
  try {
    port.finish();
    ADD_FAILURE() << "the job was taken for printed";
  } catch (const IoError& error) {
    EXPECT_EQ(error.condition, IoCondition::PrinterNotResponding);
    EXPECT_EQ(error.reason, "Connection reset by peer");
  }
  // A write that returned proves nothing about the printer: the system took the bytes, and none of
  // them count as held.
  EXPECT_EQ(port.held(), 0u);
}

INSTANTIATE_TEST_SUITE_P(PrinterPorts, SocketPrintersGoneBeforeTheEnd,
                         ::testing::Values(test::TcpManner::Resets, test::TcpManner::HangsUp),
                         [](const auto& info) {
                           return std::string(info.param == test::TcpManner::Resets ? "Resets" : "HangsUpWithBytesUnread");
                         });

TEST_F(PrinterPorts, APrinterThatKeepsTalkingGetsTheWholeJobAndDoesNotHoldIt) {
  test::TcpPrinter printer(test::TcpManner::KeepsTalking);
  SocketPort port(SocketAddress{"127.0.0.1", std::to_string(printer.port())});
  const std::string job = "\x1b" "E" + std::string(100000, 'a') + "\x0c";
  port.write(job);
  port.finish();  // returns although the printer never closes
  auto jobs = printer.waitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs[0] == job);
  // All 100,003 bytes count as held although the connection was not closed by the printer, so the
  // port does not depend on that close to know the job arrived.
  EXPECT_EQ(port.held(), job.size());
}

TEST_F(PrinterPorts, TheWaitCheckActsWhileThePrinterTakesNothing) {
  // Unrelated to IoError, so code that handles printer faults does not catch it and it reaches the
  // caller as thrown.
  struct Cancelled {};
  test::TcpPrinter printer(test::TcpManner::NeverReads);
  SocketPort port(SocketAddress{"127.0.0.1", std::to_string(printer.port())});
  int checks = 0;
  port.setWaitCheck([&] {
    // Throwing at the third call shows that the check is asked again and again during the wait,
    // not once at its start.
    if (++checks == 3) throw Cancelled{};
  });
  // Without the check the printer would have its 30 seconds and end in an IoError.
  EXPECT_THROW(
      {
        for (int i = 0; i < 1000; ++i) port.write(std::string(4096, 'x'));
        port.finish();
      },
      Cancelled);
}

// --- the spooler, with a stand-in lp first on PATH -------------------------------------------

class StandInLp : public PrinterPorts {
 protected:
  void SetUp() override {
    PrinterPorts::SetUp();
    // getenv returns null for an unset variable, from which no string may be built. The value is
    // copied before setenv, which may invalidate the pointer.
    savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.path() + ":" + savedPath_).c_str(), 1);
    // Tests start with an lp that succeeds; those that need another overwrite the script.
    installLp(0);
  }
  void TearDown() override {
    ::setenv("PATH", savedPath_.c_str(), 1);
    PrinterPorts::TearDown();
  }

  // An lp that records its arguments and standard input, then exits with exitStatus.
  void installLp(int exitStatus, const std::string& complaint = "") {
    // The quoted "$@" keeps each argument on one line, so the title "MARKAT envelope" is not split
    // at its blank. The paths and the complaint stand in single quotes in the script and must not
    // contain one themselves.
    bin.write("lp", "#!/bin/sh\n"
                    "printf '%s\\n' \"$@\" > '" + dir.file("argv") + "'\n"
                    "cat > '" + dir.file("stdin") + "'\n" +
                    (complaint.empty() ? "" : "echo '" + complaint + "' >&2\n") +
                    "exit " + std::to_string(exitStatus) + "\n");
    ::chmod(bin.file("lp").c_str(), 0755);
  }

  TempDir bin;
  // Declared after bin, whose directory it needs: members are built in order of declaration and
  // destroyed in reverse. Faults of the scheduler name this socket's path.
  test::SchedulerStandIn scheduler{bin.file("cups.sock")};

 private:
  std::string savedPath_;
};

struct LpCase {
  const char* destination;
  const char* argv;  // one argument a line
};
void PrintTo(const LpCase& c, std::ostream* out) { *out << test::caseLabel({c.destination}); }

class SpoolerQueues : public StandInLp, public ::testing::WithParamInterface<LpCase> {};

TEST_P(SpoolerQueues, HandTheFinishedJobToLpAsARawJob) {
  auto ports = portsLeadingTo(GetParam().destination);
  // The explicit length keeps the NUL in the middle from ending the string. It also takes in the
  // literal's own closing NUL, so the job is 12 + 3 = 15 bytes with two NULs, all of which lp must
  // receive.
  const std::string job = std::string("\x1b" "E*b 46W\x0c\x00\xff", 12) + "end";
  printJob(ports, "LPT1:", job);
  EXPECT_EQ(dir.read("argv"), GetParam().argv);
  EXPECT_EQ(dir.read("stdin"), job);
}

// An envelope is named as one in the queue, not by its standard input.
TEST_F(StandInLp, AnEnvelopeIsQueuedUnderItsTitle) {
  auto ports = portsLeadingTo("lp");
  const std::string job = test::pcl::envelope({});
  printJob(ports, "LPT1:", job);
  EXPECT_EQ(dir.read("argv"), "-o\nraw\n-t\nMARKAT envelope\n");
  EXPECT_EQ(dir.read("stdin"), job);
}

// "-d" and a name appear only when the destination names a queue; plain "lp" leaves the choice to
// the system's default. "-o raw" asks the spooler to pass the bytes on unfiltered.
INSTANTIATE_TEST_SUITE_P(PrinterPorts, SpoolerQueues,
                         ::testing::Values(LpCase{"lp", "-o\nraw\n-t\nMARKAT listing\n"},
                                           LpCase{"lp:DeskJet_500", "-o\nraw\n-t\nMARKAT listing\n-d\nDeskJet_500\n"},
                                           LpCase{"lp:x-.y", "-o\nraw\n-t\nMARKAT listing\n-d\nx-.y\n"}),
                         [](const auto& info) { return test::spelled(info.param.destination); });

TEST_F(StandInLp, AnAbandonedJobIsNeverHandedOver) {
  auto ports = portsLeadingTo("lp");
  {
    auto port = ports.open("LPT1:");
    port->write("half");
  }
  // The script writes argv as its first act, so a missing file means that lp was not started at
  // all.
  EXPECT_FALSE(dir.exists("argv"));
}

TEST_F(StandInLp, LpFailingIsNotRespondingAndTheRepeatHandsOverTheWholeJob) {
  // Begins with "lp: ", as the real program's messages do, to show that the report drops this
  // prefix and puts the destination in its place.
  installLp(1, "lp: The printer or class does not exist.");
  auto ports = portsLeadingTo("lp:gone");
  auto port = ports.open("LPT1:");
  port->write("whole ");
  port->write("job");
  try {
    port->finish();
    ADD_FAILURE() << "lp failing was taken for success";
  } catch (const IoError& error) {
    EXPECT_EQ(error.condition, IoCondition::PrinterNotResponding);
    EXPECT_NE(std::string(error.what()).find("The printer or class does not exist."), std::string::npos);
    // The destination, then the spooler's own words without lp's name before them.
    EXPECT_EQ(error.report(), "lp:gone: The printer or class does not exist.");
  }
  installLp(0);
  // The same port runs lp anew and gives it both earlier writes joined, without the caller writing
  // them again.
  port->finish();
  EXPECT_EQ(dir.read("stdin"), "whole job");
}

TEST_F(StandInLp, LpThatStopsReadingEarlyIsNotRespondingAndNoSignalEndsTheProgram) {
  bin.write("lp", "#!/bin/sh\nexit 1\n");
  auto ports = portsLeadingTo("lp");
  auto port = ports.open("LPT1:");
  // 4 << 20 is 4,194,304 bytes, too many for a pipe to hold, so the port is still feeding lp when
  // the script exits without reading. The broken pipe has to become an IoError.
  port->write(std::string(4 << 20, 'x'));
  EXPECT_EQ(conditionOf([&] { port->finish(); }), IoCondition::PrinterNotResponding);
}

TEST_F(StandInLp, NoLpToStartIsNotResponding) {
  ::unlink(bin.file("lp").c_str());
  ::setenv("PATH", bin.path().c_str(), 1);
  // PATH now names just the directory from which the script was removed, so an lp installed on the
  // machine cannot be found instead. TearDown puts the old PATH back.
  auto ports = portsLeadingTo("lp");
  auto port = ports.open("LPT1:");
  port->write("job");
  try {
    port->finish();
    ADD_FAILURE() << "a missing lp was taken for success";
  } catch (const IoError& error) {
    EXPECT_EQ(error.condition, IoCondition::PrinterNotResponding);
    EXPECT_EQ(error.report(), std::string("lp: cannot start lp: ") + std::strerror(ENOENT));
  }
}

TEST_F(StandInLp, LpThatNeverFinishesIsASchedulerThatDoesNotAnswerAfterTheTimeout) {
  // Takes the whole job first, so the wait is for lp's exit and not for its reading. With exec,
  // sleep replaces the shell, and ending that one process leaves no sleep behind.
  bin.write("lp", "#!/bin/sh\ncat > /dev/null\nexec sleep 60\n");
  SpoolerPort port({}, {}, 300);
  port.write("job");
  try {
    port.finish();
    ADD_FAILURE() << "a scheduler that does not answer was taken for success";
  } catch (const IoError& error) {
    EXPECT_EQ(error.condition, IoCondition::PrinterNotResponding);
    EXPECT_EQ(error.reason, "the print scheduler at " + bin.file("cups.sock") + " does not answer");
  }
}

TEST_F(StandInLp, ASchedulerThatIsNotRunningIsToldAsSuchAndLpIsNotRun) {
  ::setenv("CUPS_SERVER", bin.file("nobody-here.sock").c_str(), 1);
  auto ports = portsLeadingTo("lp:DeskJet_500");
  auto port = ports.open("LPT1:");
  port->write("job");
  try {
    port->finish();
    ADD_FAILURE() << "a scheduler that is not there was taken for success";
  } catch (const IoError& error) {
    EXPECT_EQ(error.condition, IoCondition::PrinterNotResponding);
    EXPECT_EQ(error.report(), "lp:DeskJet_500: cannot reach the print scheduler at " + bin.file("nobody-here.sock"));
  }
  EXPECT_FALSE(dir.exists("argv"));
}

TEST_F(StandInLp, EscWhileLpWaitsEndsLpAndNoJobGoesIn) {
  struct Cancelled {};
  // Sleeps before it reads, so the stdin file would appear only if lp outlived the cancellation.
  bin.write("lp", "#!/bin/sh\nsleep 60\ncat > '" + dir.file("stdin") + "'\n");
  SpoolerPort port;
  // Throws at its first call, so finish() is left as soon as it asks while waiting for lp.
  port.setWaitCheck([] { throw Cancelled{}; });
  port.write("job");
  EXPECT_THROW(port.finish(), Cancelled);
  EXPECT_FALSE(dir.exists("stdin"));
}

TEST_F(StandInLp, AnEnvelopeAndAListingGetTheirTitles) {
  auto ports = portsLeadingTo("lp");
  // No title is passed to the port: it is worked out from the bytes. This job places its text with
  // cursor commands and is titled an envelope, where the plain bytes sent by SpoolerQueues are
  // titled a listing.
  printJob(ports, "LPT1:", "\x1b" "E\x1b&a 1584V\x1b&a 2340HJANE ROE\r\n\x0c");
  EXPECT_EQ(dir.read("argv"), "-o\nraw\n-t\nMARKAT envelope\n");
}

}  // namespace
}  // namespace markat::platform
