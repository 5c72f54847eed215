// markat barcode and the Intelligent Mail barcodes of markat envelopes: the settings,
// the letters of a code, and serial numbers that are never printed twice.
#include <gtest/gtest.h>

#include <cerrno>

#include "model/print/EnvelopeEngine.h"
#include "platform/IoError.h"
#include "support/CommandRun.h"
#include "support/FaultyFileSystem.h"
#include "support/PrintedBytes.h"
#include "support/Session.h"
#include "support/TempDir.h"

namespace markat::test {
namespace {

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The search goes on one character after each match, so overlapping matches count too.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The ZIPs have 5, 11 and 9 digits, so a run over the whole list covers each routing length
// besides none.
const std::string kList = listBytes({{"ANN SMITH", "1 A ST", "ANYTOWN NY 12345"},
                                     {"BOB JONES", "2 B ST", "ANYTOWN NY 12345-6789-01"},
                                     {"CAROL KING", "3 C ST", "ANYTOWN NY 12345-6789"}});

// Gives the exact bytes the program writes. Mailer ID and serial share 15 digits: a 6-digit ID
// leaves nine for the serial and a 9-digit ID six, so the caller pads the serial to suit.
std::string imbFile(const std::string& serial, const std::string& mailerId = "567094") {
  return "kind=imb\nbarcode-id=00\nservice-type=270\nmailer-id=" + mailerId + "\nserial=" + serial + "\n";
}

// The envelopes of records 1 to n of kList with default settings, piece k carrying the
// tracking code prefix + serials[k].
std::string imbEnvelopes(const std::vector<std::string>& serials, const std::string& prefix = "00270567094") {
  // The expected print is built straight from the envelope engine, without the command or
  // MARKAT.IMB. Only the choice of records and serials is under test, not the drawing of the bars.
  print::StringSink sink;
  for (std::size_t k = 0; k < serials.size(); ++k) {
    db::AddressRecord record;
    // The records repeat after the third, so pieces 4 and 5 are records 1 and 2 again, as in a
    // second run that starts over.
    kList.copy(record.bytes.data(), db::RecordSize, (k % 3) * db::RecordSize);
    print::EnvelopeJob job = print::forStoredRecord(record, app::Settings{}, db::AddressRecord{}, "");
    job.barcodeKind = app::BarcodeKind::Imb;
    // A tracking code has 20 digits: 00, 270 and 567094 make the 11 of the default prefix, and the
    // serial adds 9.
    job.imbTracking = prefix + serials[k];
    print::printEnvelope(job, sink);
  }
  return sink.bytes();
}

class BarcodeCommand : public testing::Test {
 protected:
  void SetUp() override { dir.write("ADDRESS.LST", kList); }
  // Calls share nothing but the directory, so whatever one run knows of the last it has read from
  // the files.
  CommandResult run(const std::vector<std::string>& words) { return runMarkatCommand(dir.path(), words); }
  TempDir dir;
};

TEST_F(BarcodeCommand, EncodeShowsTheLettersOfTheUspsExample) {
  CommandResult result = run({"barcode", "encode", "01234567094987654321", "01234567891"});
  ASSERT_EQ(result.status, 0) << result.err;
  // One letter for each of the 65 bars: A ascender, D descender, F full and T tracker.
  EXPECT_EQ(result.out, "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA\n");
  // Four digits are no routing code, and a bad value on the command line gives status 2.
  CommandResult bad = run({"barcode", "encode", "01234567094987654321", "0123"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(holds(bad.err, "the routing code is a ZIP of 5, 9 or 11 digits")) << bad.err;
}

TEST_F(BarcodeCommand, SetsAndShowsTheSettingsAndSaysTheSerialCountsPerDirectory) {
  CommandResult set = run({"barcode", "imb", "--mailer-id", "567094", "--service-type", "270", "--serial", "41"});
  ASSERT_EQ(set.status, 0) << set.err;
  // The serial is stored padded to nine digits and shown without the zeros; the barcode ID that
  // was not given becomes 00.
  EXPECT_EQ(dir.read("MARKAT.IMB"), imbFile("000000041"));
  CommandResult show = run({"barcode"});
  EXPECT_EQ(show.out, "kind: imb\nbarcode-id: 00\nservice-type: 270\nmailer-id: 567094\nserial: 41 (the next to print)\n");
  EXPECT_TRUE(holds(show.err, "this directory only")) << show.err;
  // Switching to postnet changes only the kind. The serial stays in the file, so a later return to
  // imb can go on from it.
  ASSERT_EQ(run({"barcode", "postnet"}).status, 0);
  EXPECT_EQ(dir.read("MARKAT.IMB"), "kind=postnet\nbarcode-id=00\nservice-type=270\nmailer-id=567094\nserial=000000041\n");
}

TEST_F(BarcodeCommand, ASerialBelowTheNextOneNeedsForce) {
  dir.write("MARKAT.IMB", imbFile("000000041"));
  // Serial 41 is the next to print, so 40 may already be on an envelope. Without --force the
  // command is refused and the file keeps its bytes.
  CommandResult back = run({"barcode", "imb", "--mailer-id", "567094", "--service-type", "270", "--serial", "40"});
  EXPECT_EQ(back.status, 2);
  EXPECT_TRUE(holds(back.err, "--force")) << back.err;
  EXPECT_EQ(dir.read("MARKAT.IMB"), imbFile("000000041"));
  ASSERT_EQ(run({"barcode", "imb", "--mailer-id", "567094", "--service-type", "270", "--serial", "40", "--force"}).status,
            0);
  EXPECT_EQ(dir.read("MARKAT.IMB"), imbFile("000000040"));
}

TEST_F(BarcodeCommand, AFileWithABadLineIsRewrittenOnlyWithTheSerialGiven) {
  // The service type ends in the letter O. The serial line is good, yet the file as a whole is not
  // relied on for the next serial.
  const std::string bad = "kind=imb\nservice-type=27O\nmailer-id=567094\nserial=000000041\n";
  dir.write("MARKAT.IMB", bad);
  CommandResult refused = run({"barcode", "imb", "--mailer-id", "567094", "--service-type", "270"});
  // Status 1 and not 2, because the fault lies in the file and the words themselves are valid.
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(holds(refused.err, "line 2: service-type=27O")) << refused.err;
  EXPECT_TRUE(holds(refused.err, "give imb the next --serial")) << refused.err;
  EXPECT_EQ(dir.read("MARKAT.IMB"), bad);
  // With the serial given nothing has to be taken from the damaged file, so it can be written
  // anew.
  ASSERT_EQ(run({"barcode", "imb", "--mailer-id", "567094", "--service-type", "270", "--serial", "41"}).status, 0);
  EXPECT_EQ(dir.read("MARKAT.IMB"), imbFile("000000041"));
}

struct BadValueCase {
  std::string name;
  std::vector<std::string> words;
  std::string reason;
};

class BarcodeBadValue : public testing::TestWithParam<BadValueCase> {};

TEST_P(BarcodeBadValue, IsStatusTwoWithTheReasonAndLeavesTheFile) {
  TempDir dir;
  // Each case starts from a valid file, so a refused command that had already stored part of its
  // values would show.
  dir.write("MARKAT.IMB", imbFile("000000041"));
  std::vector<std::string> words = {"barcode"};
  words.insert(words.end(), GetParam().words.begin(), GetParam().words.end());
  CommandResult result = runMarkatCommand(dir.path(), words);
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(holds(result.err, GetParam().reason)) << result.err;
  EXPECT_EQ(dir.read("MARKAT.IMB"), imbFile("000000041"));
}

// The 7-digit serial would fit beside a 6-digit mailer ID, which leaves nine places; beside a
// 9-digit one only six remain, so the two values must be checked together.
INSTANTIATE_TEST_SUITE_P(
    Values, BarcodeBadValue,
    testing::Values(
        BadValueCase{"mailer_id_6_digits_beginning_9", {"imb", "--mailer-id", "967094", "--service-type", "270"},
                     "--mailer-id: the Mailer ID is 6 digits beginning 0 to 8, or 9 digits beginning 9"},
        BadValueCase{"service_type_4_digits", {"imb", "--mailer-id", "567094", "--service-type", "2700"},
                     "--service-type: the service type is 3 digits"},
        BadValueCase{"barcode_id_second_digit_5",
                     {"imb", "--mailer-id", "567094", "--service-type", "270", "--barcode-id", "05"},
                     "--barcode-id: the barcode ID is 2 digits, the second 0 to 4"},
        BadValueCase{"serial_7_digits_beside_9_digit_mailer_id",
                     {"imb", "--mailer-id", "912345678", "--service-type", "270", "--serial", "1234567"},
                     "--serial: the serial number is up to 6 digits"},
        BadValueCase{"no_mailer_id", {"imb", "--service-type", "270"}, "imb needs --mailer-id"},
        BadValueCase{"options_with_postnet", {"postnet", "--serial", "5"}, "the options go with imb"},
        BadValueCase{"other_word", {"planet"}, "\"planet\" is not postnet, imb or encode"}),
    [](const testing::TestParamInfo<BadValueCase>& info) { return info.param.name; });

TEST_F(BarcodeCommand, TwoRunsTakeConsecutiveSerials) {
  // The stored serial is the next to use: three envelopes take 100 to 102 and leave 103, and two
  // more leave 105.
  dir.write("MARKAT.IMB", imbFile("000000100"));
  ASSERT_EQ(run({"envelopes", "--to", "out.prn"}).status, 0);
  EXPECT_EQ(dir.read("MARKAT.IMB"), imbFile("000000103"));
  CommandResult second = run({"envelopes", "--record", "1-2", "--to", "out.prn"});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(dir.read("MARKAT.IMB"), imbFile("000000105"));
  // The second run adds to out.prn, so the file holds five envelopes with an unbroken row of
  // serials.
  EXPECT_EQ(visible(dir.read("out.prn")),
            visible(imbEnvelopes({"000000100", "000000101", "000000102", "000000103", "000000104"})));
}

// A port that, at the job's first byte, notes what the mailing file holds on disk and
// then dies, as a process killed there would.
class PortDyingAtFirstByte : public platform::PrinterPortFactory {
 public:
  explicit PortDyingAtFirstByte(const TempDir& dir) : dir_(dir) {}
  // The port refers back to this factory, so what it noted can still be read after the command has
  // destroyed the port.
  std::unique_ptr<platform::PrinterPort> open(const std::string&) override { return std::make_unique<Port>(*this); }
  std::string destination(int) const override { return "test printer"; }
  std::string fileAtFirstByte;

 private:
  struct Port : platform::PrinterPort {
    explicit Port(PortDyingAtFirstByte& owner) : owner(owner) {}
    void write(std::string_view) override {
      // The file is read before the throw, at the moment when the first byte would have reached
      // the printer.
      owner.fileAtFirstByte = owner.dir_.read("MARKAT.IMB");
      throw platform::IoError(platform::IoCondition::PrinterNotResponding, "test printer", "killed");
    }
    void finish() override {}
    PortDyingAtFirstByte& owner;
  };
  const TempDir& dir_;
};

TEST_F(BarcodeCommand, TheWholeRangeIsStoredBeforeTheFirstByteSoARunCutShortNeverRepeatsASerial) {
  dir.write("MARKAT.IMB", imbFile("000000100"));
  PortDyingAtFirstByte printer(dir);
  CapturedCommand command(dir.path());
  // The replacement has to be in place before run(), which opens its port through the context.
  command.context.printers = &printer;
  EXPECT_EQ(command.run({"envelopes"}).status, 1);
  // All three serials were already taken on disk, though no envelope got out.
  EXPECT_EQ(printer.fileAtFirstByte, imbFile("000000103"));
  ASSERT_EQ(run({"envelopes", "--record", "1", "--to", "out.prn"}).status, 0);
  // The next run begins at 103. Serials 100 to 102 are lost, which is accepted: a gap does no
  // harm, a repeated serial does.
  EXPECT_EQ(visible(dir.read("out.prn")), visible(imbEnvelopes({"000000103"})));
}

TEST_F(BarcodeCommand, ASerialThatCannotBeStoredSendsNothing) {
  dir.write("MARKAT.IMB", imbFile("000000100"));
  // The faulty file system passes its calls on to this one, which must therefore outlive it.
  platform::PosixFileSystem disk(dir.path());
  FaultyFileSystem files(disk);
  // The failure is tied to replacing MARKAT.IMB, so the rest of the command's file work goes on as
  // usual.
  files.failNext(FileOp::ReplaceFile, ENOSPC, 1, "MARKAT.IMB");
  CapturedCommand command(dir.path());
  command.context.files = &files;
  CommandResult result = command.run({"envelopes", "--to", "out.prn"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(holds(result.err, "cannot store the next serial: ")) << result.err;
  EXPECT_TRUE(holds(result.err, "; nothing sent")) << result.err;
  // The serials are stored before anything is sent, so the failure leaves no output file at all.
  EXPECT_FALSE(dir.exists("out.prn"));
  EXPECT_EQ(dir.read("MARKAT.IMB"), imbFile("000000100"));
}

TEST_F(BarcodeCommand, PastTheLargestSerialItWarnsAndStartsAgainAtZero) {
  // A 9-digit mailer ID leaves six digits for the serial. Three envelopes from 999998 take 999998,
  // 999999 and 000000, and 000001 is stored as the next; the command warns but still succeeds.
  dir.write("MARKAT.IMB", imbFile("999998", "912345678"));
  CommandResult result = run({"envelopes", "--to", "out.prn"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(holds(result.err, "MARKAT.IMB: serials reach the largest, start again at 0")) << result.err;
  EXPECT_EQ(dir.read("MARKAT.IMB"), imbFile("000001", "912345678"));
  EXPECT_EQ(visible(dir.read("out.prn")), visible(imbEnvelopes({"999998", "999999", "000000"}, "00270912345678")));
}

TEST_F(BarcodeCommand, AMissingFieldIsToldOnceAndTheEnvelopesPrintWithoutABarCode) {
  // The mailer ID has five digits and is bad, while the other fields are usable.
  dir.write("MARKAT.IMB", "kind=imb\nservice-type=270\nmailer-id=56709\nserial=5\n");
  CommandResult result = run({"envelopes", "--to", "out.prn"});
  ASSERT_EQ(result.status, 0) << result.err;
  // Three envelopes are printed but the message appears once, so it belongs to the run and not to
  // each piece.
  EXPECT_EQ(occurrences(result.err, "MARKAT.IMB: mailer-id is missing or bad: no bar code\n"), 1u) << result.err;
  EXPECT_TRUE(holds(result.err, "line 3: mailer-id=56709")) << result.err;
  // This PCL command starts raster graphics, with which the bars are drawn; its absence shows that
  // no envelope has a bar code.
  EXPECT_FALSE(holds(dir.read("out.prn"), ESC + "*r1A"));
  // No serial was used, so the file is neither advanced nor tidied into the program's own form.
  EXPECT_EQ(dir.read("MARKAT.IMB"), "kind=imb\nservice-type=270\nmailer-id=56709\nserial=5\n");
}

TEST_F(BarcodeCommand, WithBarCodesSwitchedOffNoSerialIsTaken) {
  // The N on the last line switches bar codes off, although MARKAT.IMB is complete and asks for
  // imb.
  dir.write("MARKAT.CFG", "ADDRESS.LST\r\nY\r\nLPT1:\r\nC\r\nR\r\n4.0\r\n2.2\r\nN\r\n");
  dir.write("MARKAT.IMB", imbFile("000000100"));
  ASSERT_EQ(run({"envelopes", "--to", "out.prn"}).status, 0);
  // Without a printed code the count must stand still, or serials would be lost for nothing.
  EXPECT_EQ(dir.read("MARKAT.IMB"), imbFile("000000100"));
  EXPECT_FALSE(holds(dir.read("out.prn"), ESC + "*r1A"));
}

}  // namespace
}  // namespace markat::test
