// markat envelopes in-process: the bytes of each envelope against the full-screen
// program's database print, which records are chosen, and what a printer fault says.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/print/EnvelopeEngine.h"
#include "model/print/ReturnAddressFile.h"
#include "model/settings/Settings.h"
#include "platform/Cp437.h"
#include "platform/IoError.h"
#include "program/commands/RecordSelection.h"
#include "support/CommandRun.h"
#include "support/PrintedBytes.h"
#include "support/PrinterPeers.h"
#include "support/Session.h"
#include "support/ShellOutput.h"
#include "support/TempDir.h"

namespace markat::test {
namespace {

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The return address file is written with listBytes, so it has the same layout as a list holding
// one record.
const std::string kSender = listBytes({{"JOHN DOE", "1 MAIN ST", "ANYTOWN NY 12345"}});

// Builds MARKAT.CFG by position, one CRLF line per value. The order of the parameters is not that
// of the file: the port is passed first but written third, after the list name and the return
// address flag. A swapped argument still compiles, as all are strings.
std::string settingsFile(const std::string& port, const std::string& returnAddress, const std::string& font,
                         const std::string& size, const std::string& left, const std::string& top,
                         const std::string& barCode) {
  return "ADDRESS.LST\r\n" + returnAddress + "\r\n" + port + "\r\n" + font + "\r\n" + size + "\r\n" + left + "\r\n" +
         top + "\r\n" + barCode + "\r\n";
}

struct FullScreenCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and hold only
  // letters and digits.
  const char* label;
  std::string settings;
  // Five entries are needed, blank ones as "", because the test reads indexes 0 to 4 without a
  // check.
  std::vector<std::string> lines;  // the record's, code page 437; line 1 is what the search finds
  std::string attention;
  bool pc8 = false;
};

class EnvelopeBytes : public testing::TestWithParam<FullScreenCase> {};

// The full-screen program finds the record with P, prints it with the attention text
// and leaves; the command prints the same record from the same files.
TEST_P(EnvelopeBytes, AreThoseOfTheFullScreenDatabasePrint) {
  const FullScreenCase& c = GetParam();
  Session session;
  TempDir& dir = session.dir;
  dir.write("MARKAT.CFG", c.settings);
  dir.write("RETADDR.FIL", kSender);
  db::AddressRecord record;
  for (int k = 1; k <= 5; ++k) record.setLine(k, c.lines[static_cast<std::size_t>(k - 1)]);
  // The record under test is put second, behind a filler, so that --record 2 below has to pick it
  // out and a command that simply printed the first record would fail.
  dir.write("ADDRESS.LST", listBytes({{"FIRST"}}) + std::string(record.bytes.data(), record.bytes.size()));
  session.keys.key('P').line(c.lines[0]).key('P').line(c.attention).key(' ').key('X');
  // The full-screen run comes first and has to succeed with exactly one job, since jobs[0] is the
  // yardstick for the comparison at the end.
  ASSERT_EQ(session.run(c.pc8 ? "MRKPC8" : "").exitStatus, 0);
  ASSERT_EQ(session.printers.jobs.size(), 1u);

  // The command line carries UTF-8 where the keyboard typed code page 437.
  std::vector<std::string> words = {"envelopes", "--record", "2", "--attention", platform::toUtf8(c.attention),
                                    "--to", "out.prn"};
  // The word is given in lower case here and in capitals to the full-screen program, so these
  // cases also show that the command takes it in either case.
  if (c.pc8) words.push_back("mrkpc8");
  CommandResult result = runMarkatCommand(dir.path(), words);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(visible(dir.read("out.prn")), visible(session.printers.jobs[0]));
}

// The cases mix ordinary values with ones such as "3 inches", an empty margin and font Z, where
// both programs must read the odd setting alike. The split literals such as "Gro\xE1" "e" are
// needed because a hex escape takes in all the hex digits that follow: unsplit, the e would become
// part of the number.
INSTANTIATE_TEST_SUITE_P(
    RecordsAndSettings, EnvelopeBytes,
    testing::Values(
        FullScreenCase{"Defaults", settingsFile("LPT1:", "Y", "C", "R", "4.0", "2.2", "Y"),
                       {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "", ""}, ""},
        FullScreenCase{"SmallLowerCaseSizeAttentionFontT", settingsFile("LPT2:", "Y", "T", "s", "1.33", "0.5", "Y"),
                       {"ACME WIDGETS", "ATTN DESK 4", "PO BOX 9", "SPRINGFIELD IL 62701-1234", ""}, "SALES"},
        FullScreenCase{"NoReturnAddressNoBarCodePc8", settingsFile("LPT1:", "N", "L", "R", "3 inches", "", "N"),
                       {"Jos\x82 M\x81ller", "Gro\xE1" "e Stra\xE1" "e 7", "M\x81nchen 80331", "Deutschland", ""},
                       "Herrn M\x81ller", true},
        FullScreenCase{"AllFiveLinesAndAFontOutsideTheTable", settingsFile("LPT3:", "Y", "Z", "S", "9.9", "9.9", "Y"),
                       {"ZZ TOP 123456789012345678901", "LINE TWO", "LINE THREE", "LINE FOUR", "AUSTIN TX 78701"},
                       "X"}),
    [](const testing::TestParamInfo<FullScreenCase>& info) { return info.param.label; });

// The envelope of each record number in turn, with default settings unless told.
std::vector<std::string> eachEnvelope(const std::string& list, const std::vector<int>& numbers,
                                      const std::string& attention = "", const app::Settings& settings = {}) {
  TempDir scratch;
  scratch.write("RETADDR.FIL", kSender);
  platform::PosixFileSystem files(scratch.path());
  std::vector<std::string> envelopes;
  for (int n : numbers) {
    db::AddressRecord record;
    list.copy(record.bytes.data(), db::RecordSize, static_cast<std::size_t>(n - 1) * db::RecordSize);
    print::StringSink sink;
    print::printEnvelope(print::forStoredRecord(record, settings, print::loadReturnAddress(files), attention),
                         sink);
    envelopes.push_back(sink.bytes());
  }
  return envelopes;
}

// The expected job: those envelopes one after another.
std::string envelopesOf(const std::string& list, const std::vector<int>& numbers, const std::string& attention = "",
                        const app::Settings& settings = {}) {
  std::string job;
  for (const std::string& envelope : eachEnvelope(list, numbers, attention, settings)) job += envelope;
  return job;
}

// Record 3 is deleted, shown by the blank that starts its first line, yet it contains SMITH so
// that a match has to report it as skipped. Record 4 has SMITH in two lines and must still print
// once. Records 5 and 6 differ in the case of both the word and its accented letter (0x82 and
// 0x90).
const std::string kList = listBytes({{"ANN SMITH", "1 A ST", "ANYTOWN NY 12345"},
                                     {"BOB JONES", "2 Smithfield Road", "LONDON"},
                                     {" ", "SMITH DELETED"},
                                     {"CAROL GOLDSMITH", "3 SMITH ST", "ANYTOWN NY 12345"},
                                     {"DAVE", "4 D ST", "Ren\x82 Road"},
                                     {"ERIN", "5 E ST", "REN\x90 ROAD"}});

struct SelectionCase {
  const char* label;
  std::vector<std::string> options;
  // Record numbers in list order, without duplicates or deleted ones, whatever order the options
  // name them in.
  std::vector<int> printed;
  std::string report;  // a line stderr must hold
};

class EnvelopeSelection : public testing::TestWithParam<SelectionCase> {};

TEST_P(EnvelopeSelection, PrintsTheChosenRecordsInListOrderAsOneJob) {
  const SelectionCase& c = GetParam();
  TempDir dir;
  dir.write("ADDRESS.LST", kList);
  dir.write("RETADDR.FIL", kSender);
  // Bytes already in the capture file must still be in front of the new job afterwards; a command
  // that truncated the file would lose them.
  dir.write("LPT1.PRN", "EARLIER JOB");
  std::vector<std::string> words = {"envelopes"};
  words.insert(words.end(), c.options.begin(), c.options.end());
  CommandResult result = runMarkatCommand(dir.path(), words);
  ASSERT_EQ(result.status, 0) << result.err;
  // The port of the settings (LPT1: by default) is the capture file LPT1.PRN, appended to.
  EXPECT_EQ(visible(dir.read("LPT1.PRN")), visible("EARLIER JOB" + envelopesOf(kList, c.printed)));
  EXPECT_TRUE(holds(result.err, c.report)) << result.err;
  // Any slash in the error text fails this, so none of these cases may expect a report that
  // contains one, such as a full path.
  EXPECT_FALSE(holds(result.err, "/")) << "no progress without a terminal: " << result.err;
}

// In "4,2-3,6" the order typed is dropped and record 3 is skipped with a notice, not refused,
// leaving 2, 4 and 6. In "1-2,2,1" the repeats collapse to 1 and 2. The search text "LONDON" with
// two blanks after it finds record 2 because stored lines are filled up with blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnvelopeSelection,
    testing::Values(
        SelectionCase{"AllUndeleted", {}, {1, 2, 4, 5, 6}, "sent 5 envelopes to LPT1: (file LPT1.PRN)\n"},
        SelectionCase{"RecordRangesWithADeletedOne", {"--record", "4,2-3,6"}, {2, 4, 6}, "skipped deleted records: 3\n"},
        SelectionCase{"RecordGivenTwiceOnce", {"--record", "1-2,2,1"}, {1, 2}, "sent 2 envelopes"},
        SelectionCase{"MatchFoldsCaseAndTakesEachRecordOnce", {"--match", "smith"}, {1, 2, 4},
                      "skipped deleted records: 3\n"},
        SelectionCase{"MatchFoldsAccentedCase", {"--match", "René"}, {5, 6}, "sent 2 envelopes to"},
        SelectionCase{"MatchFoldsAccents", {"--match", "rene road"}, {5, 6}, "sent 2 envelopes to"},
        SelectionCase{"MatchFoldsAccentsOfTheTextTyped", {"--match", "LONDÖN"}, {2}, "sent 1 envelope to"},
        SelectionCase{"MatchCanEndInTheLinesBlanks", {"--match", "LONDON  "}, {2}, "sent 1 envelope"}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return info.param.label; });

TEST(EnvelopesCommand, TheAttentionTextAndMrkpc8ReachEveryEnvelope) {
  TempDir dir;
  dir.write("ADDRESS.LST", kList);
  dir.write("RETADDR.FIL", kSender);
  CommandResult result =
      runMarkatCommand(dir.path(), {"envelopes", "--record", "1-2", "--attention", "Ms Café", "--to", "o.prn"});
  ASSERT_EQ(result.status, 0) << result.err;
  // The é typed as UTF-8 must arrive on the envelopes as the single code page 437 byte 0x82.
  EXPECT_EQ(visible(dir.read("o.prn")), visible(envelopesOf(kList, {1, 2}, "Ms Caf\x82")));
  ASSERT_EQ(runMarkatCommand(dir.path(), {"envelopes", "--record", "1", "--to", "pc8.prn", "MRKPC8"}).status, 0);
  app::Settings pc8;
  pc8.pc8SymbolSet = true;
  EXPECT_EQ(visible(dir.read("pc8.prn")), visible(envelopesOf(kList, {1}, "", pc8)));
}

// A search without a hit counts as success, not as an error, and the capture file must not even be
// created.
TEST(EnvelopesCommand, NothingChosenSendsNothing) {
  TempDir dir;
  dir.write("ADDRESS.LST", kList);
  CommandResult result = runMarkatCommand(dir.path(), {"envelopes", "--match", "nobody"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_FALSE(dir.exists("LPT1.PRN"));
  EXPECT_TRUE(holds(result.err, "nothing sent")) << result.err;
}

struct UsageCase {
  const char* label;
  std::vector<std::string> words;
  // A part of the message, enough to tell which check refused the command line.
  const char* reason;
};

class EnvelopesUsage : public testing::TestWithParam<UsageCase> {};

// The list exists and holds usable records, so the missing capture file shows that the command
// line was refused before anything was printed.
TEST_P(EnvelopesUsage, IsStatusTwoAndSendsNothing) {
  TempDir dir;
  dir.write("ADDRESS.LST", kList);
  CommandResult result = runMarkatCommand(dir.path(), GetParam().words);
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(holds(result.err, GetParam().reason)) << result.err;
  EXPECT_FALSE(dir.exists("LPT1.PRN"));
}

// Numbers up to 9223372036854775807, the largest signed 64-bit value, are read and then measured
// against the count of 6; one more cannot be held and is "not a record number". A range is refused
// by its upper end: 1-400000000 names 400000000, not 7, the first number that is absent. An empty
// item, as in "1,,2" or after the dash of "3-", is reported as the empty text "".
INSTANTIATE_TEST_SUITE_P(
    Cases, EnvelopesUsage,
    testing::Values(
        UsageCase{"RecordAboveTheCount", {"envelopes", "--record", "2,7"}, "there is no record 7 (the list holds 6)"},
        UsageCase{"RecordRangeFarAboveTheCount", {"envelopes", "--record", "1-400000000"},
                  "there is no record 400000000 (the list holds 6)"},
        UsageCase{"RecordRangeToTheLargestNumber", {"envelopes", "--record", "2-9223372036854775807"},
                  "there is no record 9223372036854775807 (the list holds 6)"},
        UsageCase{"RecordTooLargeToHold", {"envelopes", "--record", "9223372036854775808"},
                  "\"9223372036854775808\" is not a record number"},
        UsageCase{"RecordZero", {"envelopes", "--record", "0"}, "\"0\" is not a record number"},
        UsageCase{"RecordLetters", {"envelopes", "--record", "1,a"}, "\"a\" is not a record number"},
        UsageCase{"RecordEmptyItem", {"envelopes", "--record", "1,,2"}, "\"\" is not a record number"},
        UsageCase{"RecordOpenRange", {"envelopes", "--record", "3-"}, "\"\" is not a record number"},
        UsageCase{"RecordBackwards", {"envelopes", "--record", "5-3"}, "the range 5-3 runs backwards"},
        UsageCase{"RecordAndMatch", {"envelopes", "--record", "1", "--match", "x"}, "not both"},
        UsageCase{"EmptyMatch", {"envelopes", "--match", ""}, "--match needs a text"},
        UsageCase{"EmptyDestination", {"envelopes", "--to", ""}, "--to: "},
        UsageCase{"QueueNameWithAShellCharacter", {"envelopes", "--to", "lp:x;rm"}, "--to: "},
        UsageCase{"UnknownEnvelope", {"envelopes", "--envelope", "B4"}, "--envelope: "},
        UsageCase{"ControlCharacterInAttention", {"envelopes", "--attention", "A\x1b" "E"}, "control characters"},
        UsageCase{"OtherWord", {"envelopes", "MRKPC9"}, "unexpected argument MRKPC9"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return info.param.label; });

// A port that takes the bytes of a number of envelopes and then stops responding.
class PortFailingAtEnvelope : public platform::PrinterPortFactory {
 public:
  // Counts from 1: with 12, eleven envelopes are taken whole and the twelfth fails at its first
  // write.
  explicit PortFailingAtEnvelope(int failingEnvelope) : failing_(failingEnvelope) {}
  // The port name is ignored. The port keeps a reference to this factory, so the factory has to
  // outlive it; the tests ensure that by creating the factory before the command that uses it.
  std::unique_ptr<platform::PrinterPort> open(const std::string&) override { return std::make_unique<Port>(*this); }
  std::string destination(int) const override { return "test printer"; }

  // Kept in the factory, not in the port, so the test can still read it once the command has let
  // go of the port.
  std::string received;
  // Set by finish(), which the command must not reach after a fault.
  bool finished = false;

 private:
  struct Port : platform::PrinterPort {
    explicit Port(PortFailingAtEnvelope& owner) : owner(owner) {}
    void write(std::string_view bytes) override {
      // Each envelope begins with the printer reset.
      if (bytes.starts_with(ESC + "E") && ++envelopes == owner.failing_)
        throw platform::IoError(platform::IoCondition::PrinterNotResponding, "test printer", "switched off");
      owner.received.append(bytes);
    }
    void finish() override { owner.finished = true; }
    // Takes the bytes as they are written, as a device does.
    std::uint64_t held() const override { return owner.received.size(); }
    PortFailingAtEnvelope& owner;
    int envelopes = 0;
  };
  int failing_;
};

// The numbers of the runs first..last, one by one.
std::vector<int> runsOf(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> numbers;
  for (auto [first, last] : runs)
    for (int n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

// The numbers as the report writes the records to go on with: one by one.
std::string oneByOne(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : ",") + std::to_string(n);
  return text;
}

struct MidJobFaultCase {
  const char* label;
  std::vector<std::string> options;
  std::vector<int> sent;      // in the job's order
  const char* report;         // what stderr says of them
  std::vector<int> goOnWith;  // every record not sent, ascending
};

class MidJobFault : public testing::TestWithParam<MidJobFaultCase> {};

// Fifty records, 30 deleted, and a printer that stops at the twelfth envelope of the job.
TEST_P(MidJobFault, SaysWhatWasSentAndNamesEachRecordToGoOnWith) {
  const MidJobFaultCase& c = GetParam();
  TempDir dir;
  std::string list;
  for (int i = 1; i <= 50; ++i) list += listBytes({{i == 30 ? " " : "NAME " + std::to_string(i), "STREET"}});
  dir.write("ADDRESS.LST", list);
  dir.write("RETADDR.FIL", kSender);
  PortFailingAtEnvelope printer(12);
  CapturedCommand command(dir.path());
  command.context.printers = &printer;
  std::vector<std::string> words = {"envelopes"};
  words.insert(words.end(), c.options.begin(), c.options.end());
  CommandResult result = command.run(words);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(holds(result.err, "printer fault at record ")) << result.err;
  EXPECT_TRUE(holds(result.err, c.report)) << result.err;
  EXPECT_TRUE(holds(result.err, "; go on with --record " + oneByOne(c.goOnWith) + "\n")) << result.err;
  EXPECT_EQ(visible(printer.received), visible(envelopesOf(list, c.sent)));
  EXPECT_FALSE(printer.finished);
}

INSTANTIATE_TEST_SUITE_P(
    EnvelopesCommand, MidJobFault,
    testing::Values(
        MidJobFaultCase{"InListOrder", {}, runsOf({{1, 11}}), "sent records 1-11; not sent: 12-29,31-50",
                        runsOf({{12, 29}, {31, 50}})},
        // By name: NAME 1, NAME 10 to NAME 19, NAME 2, NAME 20 to NAME 29, NAME 3, ...
        MidJobFaultCase{"SortedByName", {"--sort", "name"}, runsOf({{1, 1}, {10, 19}}),
                        "sent records 1,10-19; not sent: 2,20-29,3,31-39,4,40-49,5,50,6-9",
                        runsOf({{2, 9}, {20, 29}, {31, 50}})}),
    [](const testing::TestParamInfo<MidJobFaultCase>& info) { return info.param.label; });

// The records of a SPEC as the report writes it; none for an empty one.
std::vector<int> recordsOf(const std::string& selection, int count) {
  std::vector<int> numbers;
  if (!selection.empty())
    for (long long n : app::parseRecordSpec(selection, count)) numbers.push_back(static_cast<int>(n));
  return numbers;
}

// The report of a job of records 1..count that failed on a socket printer, held against
// what the printer received: every record either sent or to go on with, those named one
// by one; the sent ones arrived whole and in order; every other envelope of which bytes
// arrived is named as one that may have come out, whole or in part.
void expectEveryRecordAccountedFor(const std::string& err, const std::string& list, int count,
                                   const std::string& received, const app::Settings& settings = {}) {
  std::vector<int> all;
  for (int n = 1; n <= count; ++n) all.push_back(n);
  const std::vector<int> sent = recordsOf(after(err, "sent records ", ";"), count);
  const std::string goOnWith = after(err, "go on with --record ", "\n");
  EXPECT_EQ(goOnWith.find('-'), std::string::npos) << "ranges: " << err;
  std::vector<int> accounted = sent;
  for (int n : recordsOf(goOnWith, count)) accounted.push_back(n);
  EXPECT_EQ(accounted, all) << err;
  EXPECT_EQ(recordsOf(after(err, "not sent: ", " ;"), count), recordsOf(goOnWith, count)) << err;

  const std::vector<std::string> envelopes = eachEnvelope(list, all, "", settings);
  std::string sentBytes;
  for (int n : sent) sentBytes += envelopes[static_cast<std::size_t>(n - 1)];
  EXPECT_TRUE(received.starts_with(sentBytes)) << err;
  std::vector<int> reachedUnsent;  // the envelopes after the sent ones that began to arrive
  for (std::size_t at = sentBytes.size(), i = sent.size(); i < envelopes.size() && at < received.size(); ++i) {
    reachedUnsent.push_back(static_cast<int>(i + 1));
    at += envelopes[i].size();
  }
  // The system may have taken in more than the printer read.
  const std::string one = after(err, "(record ", " ");
  const std::vector<int> mayHaveComeOut = recordsOf(one.empty() ? after(err, "(records ", " ") : one, count);
  EXPECT_GE(mayHaveComeOut.size(), reachedUnsent.size()) << err;
  EXPECT_TRUE(std::equal(reachedUnsent.begin(), reachedUnsent.end(), mayHaveComeOut.begin()))
      << err << "\nthe printer received " << received.size() << " bytes";
}

// Where the printer's connection breaks depends on the system's buffers; whatever the
// moment, every record is reported either sent or not sent, and the run ends with 1.
TEST(EnvelopesCommand, APrinterThatHangsUpPartWayAccountsForEveryRecord) {
  TempDir dir;
  std::string list;
  for (int i = 1; i <= 50; ++i) list += listBytes({{"NAME " + std::to_string(i), "STREET", "ANYTOWN NY 12345"}});
  dir.write("ADDRESS.LST", list);
  TcpPrinter printer(1, envelopesOf(list, {1, 2}).size());
  CommandResult result =
      runMarkatCommand(dir.path(), {"envelopes", "--to", "socket:127.0.0.1:" + std::to_string(printer.port())});
  ASSERT_EQ(result.status, 1) << result.err;
  std::vector<std::string> jobs = printer.waitForJobs(1);
  ASSERT_GE(jobs.size(), 1u);
  expectEveryRecordAccountedFor(result.err, list, 50, jobs[0]);
}

class EnvelopesToSocketPrinters : public testing::TestWithParam<SocketPrinterCase> {};

// 250 envelopes with bar codes, about 380,000 bytes: more than the system buffers between
// the two ends take in. Every envelope reported sent is one the printer got, whole and in order,
// and every record is either sent or to go on with.
TEST_P(EnvelopesToSocketPrinters, ReportAsSentOnlyWhatThePrinterGot) {
  const SocketPrinterCase& c = GetParam();
  TempDir dir;
  std::string list;
  std::vector<int> all;
  for (int i = 1; i <= 250; ++i) {
    list += listBytes({{"NAME " + std::to_string(i), "STREET", "ANYTOWN NY 12345"}});
    all.push_back(i);
  }
  dir.write("ADDRESS.LST", list);
  dir.write("MARKAT.CFG", settingsFile("LPT1:", "N", "C", "R", "4.0", "2.2", "Y"));
  TcpPrinter printer(c.manner, c.after);
  QuickSocketPrinter ports(printer.port());
  CapturedCommand command(dir.path());
  command.context.printers = &ports;
  CommandResult result = command.run({"envelopes"});
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_TRUE(holds(result.err, c.says)) << result.err;
  std::vector<std::string> jobs = printer.waitForJobs(1);
  ASSERT_GE(jobs.size(), 1u);
  if (c.status == 0) {
    EXPECT_TRUE(jobs[0] == envelopesOf(list, all, "", app::parseSettings(dir.read("MARKAT.CFG"))));
    return;
  }
  expectEveryRecordAccountedFor(result.err, list, 250, jobs[0], app::parseSettings(dir.read("MARKAT.CFG")));
}

// At about 1,520 bytes an envelope, 10000 bytes ends inside the seventh, so the break falls in the
// middle of an envelope. KeepsTalking is the one case that must succeed: data coming back from the
// printer is not a fault.
INSTANTIATE_TEST_SUITE_P(
    EnvelopesCommand, EnvelopesToSocketPrinters,
    testing::Values(SocketPrinterCase{"NeverReads", TcpManner::NeverReads, 0, 1, "stopped taking data"},
                    SocketPrinterCase{"HangsUpAfter10000Bytes", TcpManner::HangsUp, 10000, 1, "printer fault at"},
                    SocketPrinterCase{"ResetsAfter10000Bytes", TcpManner::Resets, 10000, 1, "may have come out"},
                    SocketPrinterCase{"KeepsTalking", TcpManner::KeepsTalking, 0, 0, "sent 250 envelopes to"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each envelope that would run off the envelope in force is named, and printed all the same.
TEST(EnvelopesCommand, EnvelopesThatDoNotFitTheEnvelopeAreToldAndStillSent) {
  TempDir dir;
  // The second line of record 2 is the long one; record 1 is short and must get no warning, which
  // the check for "record 1:" confirms.
  dir.write("ADDRESS.LST", listBytes({{"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"},
                                      {"ANNE TREMBLAY", "1909 Av. des Canadiens-de-Mont", "MONTREAL QC H3B 2S2"}}));
  CommandResult result = runMarkatCommand(dir.path(), {"envelopes", "--envelope", "C6", "--to", "out.prn"});
  // A poor fit is a warning, so the status stays 0.
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(holds(result.err, "record 2: the address runs past the right edge of a C6 envelope at these margins\n"))
      << result.err;
  EXPECT_FALSE(holds(result.err, "record 1:")) << result.err;
  EXPECT_TRUE(holds(result.err, "sent 2 envelopes to out.prn")) << result.err;
}

// The Intelligent Mail bars are twice POSTNET's length: measured as they print.
TEST(EnvelopesCommand, IntelligentMailBarsThatRunOffTheEnvelopeAreTold) {
  TempDir dir;
  dir.write("ADDRESS.LST", listBytes({{"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345"}}));
  dir.write("MARKAT.CFG", "ADDRESS.LST\r\nN\r\nLPT1:\r\nC\r\nR\r\n7.3\r\n2.2\r\nY\r\n");
  CommandResult postnet = runMarkatCommand(dir.path(), {"envelopes", "--to", "postnet.prn"});
  EXPECT_FALSE(holds(postnet.err, "record 1:")) << postnet.err;
  dir.write("MARKAT.IMB", "kind=imb\nbarcode-id=00\nservice-type=270\nmailer-id=567094\nserial=000000100\n");
  CommandResult imb = runMarkatCommand(dir.path(), {"envelopes", "--to", "imb.prn"});
  EXPECT_EQ(imb.status, 0) << imb.err;
  EXPECT_TRUE(holds(imb.err, "record 1: the bar code runs past the right edge of a #10 envelope at these margins\n"))
      << imb.err;
  EXPECT_TRUE(holds(imb.err, "sent 1 envelope to imb.prn")) << imb.err;
}

TEST(EnvelopesCommand, AJobThatFailsAsItIsHandedOverCountsNothingAsSent) {
  TempDir dir;
  dir.write("ADDRESS.LST", kList);
  CommandResult result = runMarkatCommand(dir.path(), {"envelopes", "--record", "1-2", "--to", "missing/dir/out.prn"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(holds(result.err, "the print job failed as it was handed over: missing/dir/out.prn")) << result.err;
  EXPECT_TRUE(holds(result.err, "no envelope counts as sent; not sent: 1-2; go on with --record 1,2\n")) << result.err;
}

TEST(EnvelopesCommand, APrinterThatCannotBeOpenedSendsNothing) {
  TempDir dir;
  dir.write("ADDRESS.LST", kList);
  dir.write("MARKAT.CFG", settingsFile("PRN:", "Y", "C", "R", "4.0", "2.2", "Y"));
  CommandResult result = runMarkatCommand(dir.path(), {"envelopes"});
  EXPECT_EQ(result.status, 1);
  // The doubled colon is right: the first belongs to the port name PRN: and the second separates
  // it from the reason.
  EXPECT_TRUE(holds(result.err, "cannot open the printer: PRN:: not a printer port")) << result.err;
  EXPECT_TRUE(holds(result.err, "nothing sent")) << result.err;
}

TEST(EnvelopesCommand, AMissingListIsAFailure) {
  TempDir dir;
  CommandResult result = runMarkatCommand(dir.path(), {"envelopes", "--list", "none"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(holds(result.err, "NONE.LST")) << result.err;
  // The name typed as none is looked up as NONE.LST, and looking for it must not create an empty
  // list.
  EXPECT_FALSE(dir.exists("NONE.LST"));
}

// A rendering destination makes the whole run one document: a page per envelope, on the
// envelope the ports file keeps.
TEST(EnvelopesToPdf, OneDocumentWithAPagePerEnvelopeOnTheEnvelopeOfThePortsFile) {
  TempDir dir;
  // Four records but three pages: the blank in front of GONE marks that record as deleted, even
  // though text follows it.
  dir.write("ADDRESS.LST", listBytes({{"ANN ONE", "1 A ST", "AVON NY 12345"},
                                      {" GONE"},
                                      {"BOB TWO", "2 B ST", "BATH NY 14810"},
                                      {"CY THREE", "3 C ST", "CATO NY 13033"}}));
  // LPT1 is the default port, so without a settings file this line sends the run to the PDF.
  dir.write("MARKAT.PRT", "LPT1=pdf:all.pdf\nenvelope=DL\n");
  CommandResult result = runMarkatCommand(dir.path(), {"envelopes"});
  ASSERT_EQ(result.status, 0) << result.err;
  ASSERT_TRUE(dir.exists("all.pdf")) << result.err;
  // Needs the pdfinfo and pdftotext programs on the machine. The checks match pdfinfo's column
  // spacing exactly. The size is millimetres / 25.4 * 72, so 220 gives 623.622 points and 110
  // gives 311.811.
  const std::string info = shellOutput("pdfinfo " + dir.file("all.pdf"));
  EXPECT_TRUE(holds(info, "Pages:           3")) << info;
  EXPECT_TRUE(holds(info, "623.622 x 311.811 pts")) << info;  // DL, 220 x 110 mm, long edge first
  const std::string text = shellOutput("pdftotext " + dir.file("all.pdf") + " -");
  for (const char* name : {"ANN ONE", "BOB TWO", "CY THREE"}) EXPECT_TRUE(holds(text, name)) << text;
  EXPECT_FALSE(holds(text, "GONE"));
  EXPECT_FALSE(dir.exists("LPT1.PRN"));
}

// What is wrong with the command line is said before the list is looked at, in one line.
TEST(EnvelopesUsageWithoutAList, IsStillAUsageError) {
  // The directory is left without a list, so a command that opened the list first would end with
  // status 1 instead of 2.
  TempDir dir;
  // The first element has to name its type: the element type of the braced list is deduced from
  // it, and the second, a bare braced list, could not supply one.
  for (const std::vector<std::string>& words : {std::vector<std::string>{"envelopes", "--record", "abc"},
                                                {"envelopes", "--record", "1", "--match", "a"}}) {
    CommandResult result = runMarkatCommand(dir.path(), words);
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  }
}

}  // namespace
}  // namespace markat::test
