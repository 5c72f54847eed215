/*
 * Checks how a print job draws serial numbers from MARKAT.IMB and puts them into envelopes.
 * startJobBarcodes is given the settings and the number of pieces, and apply then fills in one
 * piece by its index. The tests read the file again afterwards to see how many serials were used,
 * and print into a sink to see what reaches the printer. The fixture writes a fresh settings file
 * before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/print/EnvelopeEngine.h"
#include "model/print/JobBarcodes.h"
#include "model/print/PortSink.h"
#include "support/PrintedBytes.h"
#include "support/TempDir.h"

namespace markat::print {
namespace {

const std::string kImb = "kind=imb\nbarcode-id=00\nservice-type=270\nmailer-id=567094\nserial=000000100\n";
const AddressLines kAddress = {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "", ""};

EnvelopeJob envelope() {
  app::Settings settings;
  return forTypedLines(kAddress, settings, db::AddressRecord{}, "");
}

class JobBarcodesTest : public testing::Test {
 protected:
  void SetUp() override { dir.write("MARKAT.IMB", kImb); }
  // Reads the file anew on each call, so a test that rewrites MARKAT.IMB gets the new settings
  // from its next call.
  app::ImbSettings settings() { return app::readImbSettings(files).settings; }
  test::TempDir dir;
  platform::PosixFileSystem files{dir.path()};
};

TEST_F(JobBarcodesTest, EveryPieceTakesTheNextSerial) {
  JobBarcodes barcodes = startJobBarcodes(files, settings(), true, 3);
  EnvelopeJob job = envelope();
  // Pieces count from 0: with the file at serial 100, index 2 gets 100 + 2 = 102.
  barcodes.apply(job, 2);
  EXPECT_EQ(job.barcodeKind, app::BarcodeKind::Imb);
  EXPECT_EQ(job.imbTracking, "00270567094000000102");
  // Three pieces move the file from 100 to 103, though apply was called for one of them only.
  EXPECT_EQ(app::readImbSettings(files).settings.serial, 103u);
}

TEST_F(JobBarcodesTest, WithBarCodesOffOrAFieldMissingNoSerialIsTakenAndNoCodePrinted) {
  EnvelopeJob job = envelope();
  startJobBarcodes(files, settings(), false, 3).apply(job, 0);
  EXPECT_EQ(dir.read("MARKAT.IMB"), kImb);

  dir.write("MARKAT.IMB", "kind=imb\nmailer-id=567094\nserial=5\n");
  EXPECT_EQ(barcodeProblem(settings()), "MARKAT.IMB: service-type is missing or bad: no bar code");
  startJobBarcodes(files, settings(), true, 3).apply(job, 0);
  EXPECT_EQ(job.barcodeKind, app::BarcodeKind::Imb);
  EXPECT_EQ(job.imbTracking, "");
  StringSink sink;
  // Switched on here so that the missing code comes from the empty tracking string, not from the
  // job's own switch.
  job.printBarCode = true;
  printEnvelope(job, sink);
  EXPECT_EQ(sink.bytes().find(test::ESC + "*r1A"), std::string::npos);  // neither IMb nor POSTNET
  EXPECT_EQ(dir.read("MARKAT.IMB"), "kind=imb\nmailer-id=567094\nserial=5\n");
}

TEST_F(JobBarcodesTest, APostnetJobTakesNoSerial) {
  dir.write("MARKAT.IMB", "kind=postnet\nbarcode-id=00\nservice-type=270\nmailer-id=567094\nserial=000000100\n");
  EnvelopeJob job = envelope();
  startJobBarcodes(files, settings(), true, 1).apply(job, 0);
  EXPECT_EQ(job.barcodeKind, app::BarcodeKind::Postnet);
  EXPECT_EQ(app::readImbSettings(files).settings.serial, 100u);
}

// A printer that fails the write of the bar code once, as one that is off until the user
// switches it on; the fault handler has the write repeated.
class PortFailingOnce : public platform::PrinterPortFactory {
 public:
  std::unique_ptr<platform::PrinterPort> open(const std::string&) override { return std::make_unique<Port>(*this); }
  std::string destination(int) const override { return "test printer"; }
  std::string received;
  bool failed = false;

 private:
  // The flag and the received bytes live in the owner, so they outlast a port that is closed and
  // opened again.
  struct Port : platform::PrinterPort {
    explicit Port(PortFailingOnce& owner) : owner(owner) {}
    void write(std::string_view bytes) override {
      if (!owner.failed && bytes.find("\x1b*t300R") != std::string_view::npos) {  // the bar code
        // Set before the throw, so the repeated write goes through. The failed write appends
        // nothing, which keeps its bytes from appearing twice.
        owner.failed = true;
        throw platform::IoError(platform::IoCondition::PrinterNotResponding, "test printer", "off");
      }
      owner.received.append(bytes);
    }
    void finish() override {}
    PortFailingOnce& owner;
  };
};

struct CountingHandler : platform::FaultHandler {
  void onFault(const platform::IoError&) override { ++faults; }
  int faults = 0;
};

TEST_F(JobBarcodesTest, AWriteRetriedAfterAPrinterFaultKeepsThePiecesSerial) {
  PortFailingOnce printer;
  CountingHandler handler;
  PortSink sink(printer, handler, "LPT1:");
  EnvelopeJob job = envelope();
  startJobBarcodes(files, settings(), true, 1).apply(job, 0);
  printEnvelope(job, sink);
  sink.close();
  EXPECT_EQ(handler.faults, 1);
  // The same job printed without a fault gives the bytes to expect: nothing lost, nothing doubled.
  StringSink expected;
  printEnvelope(job, expected);
  EXPECT_EQ(test::visible(printer.received), test::visible(expected.bytes()));
  EXPECT_EQ(job.imbTracking, "00270567094000000100");
  EXPECT_EQ(app::readImbSettings(files).settings.serial, 101u);
}

}  // namespace
}  // namespace markat::print
