/*
 * Compares the bytes sent to the printer for an envelope with strings assembled here from PCL
 * escapes and text. A case holds settings, address lines and the expected bytes; jobFor() turns it
 * into a job the way its source asks, printEnvelope() writes that job to a StringSink, and the
 * sink is compared with the case. The helpers before the table build the stretches that the cases
 * have in common. Separate tests after it cover a return address loaded from an empty directory,
 * control bytes in the attention line, the fields of a stored record's job, and a boundary
 * callback that throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/lists/AddressRecord.h"
#include "model/imb/ImbRaster.h"
#include "model/print/DeltaRow.h"
#include "model/print/EnvelopeEngine.h"
#include "model/print/FontTable.h"
#include "model/print/ReturnAddressFile.h"
#include "platform/FileSystem.h"
#include "support/PrintedBytes.h"
#include "support/TempDir.h"

namespace markat::print {
namespace {

using test::CRLF;
using test::ESC;
using test::EnvelopeEnd;
using test::FontC;
using test::HDefault;
using test::VDefault;
using test::visible;

// The settings a case can change. Return address and bar code are off here, so a case that is
// about something else expects neither. Cases name just the fields they change, and designated
// initializers must keep the order of declaration: leftMargin before topMargin.
struct EnvelopeSettings {
  std::string printReturnAddress = "N";
  std::string printBarCode = "N";
  // Matched by exact case: "c" is no known font, and then neither a font escape nor the small size
  // of the return address is sent.
  std::string fontCode = "C";
  // "S" makes the return address small. A lower case "s" does so for stored records but not for
  // typed lines.
  std::string returnAddressSize = "R";
  // Inches as text. The column sent is (margin - 0.75) * 720 decipoints: 4.0 gives 2340, 0.75
  // gives 0 and 0.5 gives -180. Text without a number counts as 0 and gives -540.
  std::string leftMargin = "4.0";
  // Inches as text, sent as margin * 720 with nothing taken off: 2.2 gives 1584 and 1.33 gives
  // 957.6.
  std::string topMargin = "2.2";
  bool pc8 = false;
  app::BarcodeKind barcodeKind = app::BarcodeKind::Postnet;
  std::string imbTracking{};
};

// One envelope and all its bytes. An empty attention text means that no ATTN line is expected, and
// the name becomes part of the test's name.
struct EnvelopeCase {
  std::string name;
  EnvelopeSettings setup;
  AddressLines lines;
  std::string attention;
  AddressSource source;
  std::string expected;
};

// googletest finds this by argument-dependent lookup and shows the name where it would otherwise
// dump the bytes of the object.
void PrintTo(const EnvelopeCase& c, std::ostream* out) { *out << c.name; }

// The two empty lines still count: each is sent as an indent and a line end.
const AddressLines kJaneRoe = {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "", ""};

std::string pad(const std::string& text) { return db::fitLine(text); }

// The same address as a stored record gives it: every line filled to 30 characters, so an empty
// line prints as 30 blanks.
const AddressLines kJaneRoeRecord = {pad("JANE ROE"), pad("12 ELM ST"), pad("ANYTOWN NY 12345"), pad(""), pad("")};

// Handed to every case of the table, also where it is not printed, so those cases show that the
// setting keeps it out.
const db::AddressRecord kReturnAddress = db::makeRecord({"JOHN DOE", "1 MAIN ST", "SPRINGFIELD IL 62701"});

// What follows the font escape when the return address is on: CR LF, then its five
// padded lines.
std::string returnAddressLines() {
  std::string out = CRLF;
  for (const char* line : {"JOHN DOE", "1 MAIN ST", "SPRINGFIELD IL 62701", "", ""}) out += pad(line) + CRLF;
  return out;
}

// With the return address off its line ends are still sent: one before the five lines and one
// after each, as in returnAddressLines().
const std::string kNoReturnAddress = test::repeat(CRLF, 6);

// Lines 2 to 5 of the block, each after the indent.
std::string blockTail(const AddressLines& lines, const std::string& indent = HDefault) {
  std::string out;
  for (std::size_t k = 1; k < lines.size(); ++k) out += indent + lines[k] + CRLF;
  return out;
}

const std::string kTracking = "01234567094987654321";

// An Intelligent Mail block: at 300 dpi in delta rows, the rows above, beside and below
// the tracker each sent once and repeated fourteen times, unencoded rows set again, then
// the cursor back up by the 12 decipoints the 45 rows reach below POSTNET's twenty rows
// at 150 dpi.
std::string imbBlock(const std::string& routing) {
  const std::vector<std::string> rows = imb::imbRasterRows(imb::encodeImb(kTracking, routing));
  std::string block = ESC + "*t300R" + ESC + "*r1A" + ESC + "*b3M";
  std::string seed;
  // One row sent and fourteen repeats make 15 rows, and three bands make the 45 of the bar code.
  // Each band is encoded against the one before it, the first against an empty seed, so the order
  // of the bands matters.
  for (std::size_t band : {0, 15, 30}) {
    const std::string delta = deltaRow(seed, rows[band]);
    block += ESC + "*b " + std::to_string(delta.size()) + "W" + delta + test::repeat(ESC + "*b0W", 14);
    seed = rows[band];
  }
  // 45 rows at 300 dpi are 0.15 in or 108 decipoints, and 20 rows at 150 dpi are 96; the
  // difference is the 12 to go back up.
  return block + ESC + "*b0M" + ESC + "*rB" + ESC + "&a-12V" + CRLF;
}

std::vector<EnvelopeCase> envelopeCases() {
  const std::string start = ESC + "E" + FontC;
  const std::string fontT = ESC + "&l0L" + ESC + "(su1p12vsb5t2Q";
  const std::string line43(43, 'A');
  // Longer than the 80 - 8 = 72 letters that fit after the indent, so the remaining 13 go to the
  // next line. With a bar code before the block the same line is expected in one piece.
  const std::string line85(85, 'B');
  // The first case spells out every escape, while the others use the shared constants; a wrong
  // constant therefore can't hide behind matching use on both sides. The bar code cases differ in
  // the digits that end the last line not blank: 5 or 9 give a bar code, 4 or 7 give none, and 11
  // are shown for Intelligent Mail.
  return {
      {"QuickPrintExample", {}, kJaneRoe, "", AddressSource::Typed,
       ESC + "E" + ESC + "&l0L" + ESC + "(su0p10h12vsb3t2Q" + "\r\n" + "\r\n\r\n\r\n\r\n\r\n" + ESC + "&a 1584V" +
           ESC + "&a 2340H" + ESC + "&l0L" + ESC + "(su0p10h12vsb3t2Q" + "JANE ROE" + "\r\n" + ESC + "&a 2340H" +
           "12 ELM ST" + "\r\n" + ESC + "&a 2340H" + "ANYTOWN NY 12345" + "\r\n" + ESC + "&a 2340H" + "\r\n" + ESC +
           "&a 2340H" + "\r\n" + ESC + "&l1L" + "\x0c"},
      {"BarCodeOn", {.printBarCode = "Y"}, kJaneRoe, "", AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + test::barcode12345() + FontC + ESC + "&a0H" + HDefault +
           "JANE ROE" + CRLF + blockTail(kJaneRoe) + EnvelopeEnd},
      {"LastNonBlankLineWithoutZip", {.printBarCode = "Y"}, {"JANE ROE", "ANYTOWN NY 12345", "USA", "", ""}, "",
       AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + FontC + "JANE ROE" + CRLF +
           blockTail({"JANE ROE", "ANYTOWN NY 12345", "USA", "", ""}) + EnvelopeEnd},
      {"BlankLinesAfterZipAreNotScanned", {.printBarCode = "Y"}, {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "   ", " "},
       "", AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + test::barcode12345() + FontC + ESC + "&a0H" + HDefault +
           "JANE ROE" + CRLF + blockTail({"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "   ", " "}) + EnvelopeEnd},
      {"ZipPlusFour", {.printBarCode = "Y"}, {"JANE ROE", "ANYTOWN NY 12345-6789", "", "", ""}, "", AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + test::barcode123456789() + FontC + ESC + "&a0H" + HDefault +
           "JANE ROE" + CRLF + blockTail({"JANE ROE", "ANYTOWN NY 12345-6789", "", "", ""}) + EnvelopeEnd},
      {"AllLinesEmptyNoBarCode", {.printBarCode = "Y"}, {"", "", "", "", ""}, "", AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + FontC + CRLF + test::repeat(HDefault + CRLF, 4) + EnvelopeEnd},
      {"FourDigitsNoBarCode", {.printBarCode = "Y"}, {"JANE ROE", "ANYTOWN 1234", "", "", ""}, "", AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + FontC + "JANE ROE" + CRLF +
           blockTail({"JANE ROE", "ANYTOWN 1234", "", "", ""}) + EnvelopeEnd},
      {"SevenDigitsNoBarCode", {.printBarCode = "Y"}, {"JANE ROE", "ANYTOWN 1234567", "", "", ""}, "",
       AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + FontC + "JANE ROE" + CRLF +
           blockTail({"JANE ROE", "ANYTOWN 1234567", "", "", ""}) + EnvelopeEnd},
      {"LeftMargin075", {.leftMargin = "0.75"}, kJaneRoe, "", AddressSource::Typed,
       start + kNoReturnAddress + VDefault + ESC + "&a 0H" + FontC + "JANE ROE" + CRLF +
           blockTail(kJaneRoe, ESC + "&a 0H") + EnvelopeEnd},
      {"LeftMargin05", {.leftMargin = "0.5"}, kJaneRoe, "", AddressSource::Typed,
       start + kNoReturnAddress + VDefault + ESC + "&a-180H" + FontC + "JANE ROE" + CRLF +
           blockTail(kJaneRoe, ESC + "&a-180H") + EnvelopeEnd},
      {"TopMargin133", {.topMargin = "1.33"}, kJaneRoe, "", AddressSource::Typed,
       start + kNoReturnAddress + ESC + "&a 957.6V" + HDefault + FontC + "JANE ROE" + CRLF + blockTail(kJaneRoe) +
           EnvelopeEnd},
      {"MarginWithoutNumber", {.leftMargin = "X", .topMargin = ""}, kJaneRoe, "", AddressSource::Typed,
       start + kNoReturnAddress + ESC + "&a 0V" + ESC + "&a-540H" + FontC + "JANE ROE" + CRLF +
           blockTail(kJaneRoe, ESC + "&a-540H") + EnvelopeEnd},
      {"ReturnAddressOn", {.printReturnAddress = "Y"}, kJaneRoe, "", AddressSource::Typed,
       start + returnAddressLines() + VDefault + HDefault + FontC + "JANE ROE" + CRLF + blockTail(kJaneRoe) +
           EnvelopeEnd},
      {"SmallReturnAddressFontT", {.printReturnAddress = "Y", .fontCode = "T", .returnAddressSize = "S"}, kJaneRoe, "",
       AddressSource::Typed,
       ESC + "E" + fontT + ESC + "&l0L" + ESC + "(s8V" + returnAddressLines() + VDefault + HDefault + fontT +
           "JANE ROE" + CRLF + blockTail(kJaneRoe) + EnvelopeEnd},
      {"LowerCaseSmallIsRegularWhenTyped", {.returnAddressSize = "s"}, kJaneRoe, "", AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + FontC + "JANE ROE" + CRLF + blockTail(kJaneRoe) + EnvelopeEnd},
      {"LowerCaseSmallIsSmallForRecords", {.returnAddressSize = "s"}, kJaneRoeRecord, "", AddressSource::Record,
       start + ESC + "&l0L" + ESC + "(s16.67H" + kNoReturnAddress + VDefault + HDefault + FontC + kJaneRoeRecord[0] +
           CRLF + blockTail(kJaneRoeRecord) + EnvelopeEnd},
      {"RecordLinesKeepTheirThirtyCharacters", {.printBarCode = "Y"}, kJaneRoeRecord, "", AddressSource::Record,
       start + kNoReturnAddress + VDefault + HDefault + test::barcode12345() + FontC + ESC + "&a0H" + HDefault +
           pad("JANE ROE") + CRLF + blockTail(kJaneRoeRecord) + EnvelopeEnd},
      {"AttentionTyped", {}, kJaneRoe, "SALES", AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + FontC + "JANE ROE" + CRLF + blockTail(kJaneRoe) +
           "ATTN: SALES" + CRLF + EnvelopeEnd},
      {"AttentionRecord", {}, kJaneRoeRecord, "SALES", AddressSource::Record,
       start + kNoReturnAddress + VDefault + HDefault + FontC + kJaneRoeRecord[0] + CRLF + blockTail(kJaneRoeRecord) +
           "ATTN: SALES" + EnvelopeEnd},
      {"Pc8SymbolSet", {.pc8 = true}, kJaneRoe, "", AddressSource::Typed,
       ESC + "E" + ESC + "(12U" + FontC + kNoReturnAddress + VDefault + HDefault + FontC + "JANE ROE" + CRLF +
           blockTail(kJaneRoe) + EnvelopeEnd},
      {"UnknownFontCode", {.fontCode = "c", .returnAddressSize = "S"}, kJaneRoe, "", AddressSource::Typed,
       ESC + "E" + kNoReturnAddress + VDefault + HDefault + "JANE ROE" + CRLF + blockTail(kJaneRoe) + EnvelopeEnd},
      // 37 counted columns precede line 1: the 43rd character reaches column 80.
      {"TypedLine1Of43Characters", {}, {line43, "", "", "", ""}, "", AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + FontC + line43 + CRLF + CRLF +
           blockTail({line43, "", "", "", ""}) + EnvelopeEnd},
      {"TypedLine1Of44Characters", {}, {line43 + "Z", "", "", "", ""}, "", AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + FontC + line43 + CRLF + "Z" + CRLF +
           blockTail({line43, "", "", "", ""}) + EnvelopeEnd},
      // The indent counts 8 columns, so 72 letters fill the line.
      {"TypedLine2Of85Letters", {}, {"JANE ROE", line85, "", "", ""}, "", AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + FontC + "JANE ROE" + CRLF + HDefault + line85.substr(0, 72) +
           CRLF + line85.substr(72) + CRLF + test::repeat(HDefault + CRLF, 3) + EnvelopeEnd},
      {"ImbZip5", {.printBarCode = "Y", .barcodeKind = app::BarcodeKind::Imb, .imbTracking = kTracking}, kJaneRoe, "",
       AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + imbBlock("12345") + FontC + ESC + "&a0H" + HDefault +
           "JANE ROE" + CRLF + blockTail(kJaneRoe) + EnvelopeEnd},
      {"ImbDeliveryPointWhereTheresNoPostnet",
       {.printBarCode = "Y", .barcodeKind = app::BarcodeKind::Imb, .imbTracking = kTracking},
       {"JANE ROE", "ANYTOWN NY 12345-6789-01", "", "", ""}, "", AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + imbBlock("12345678901") + FontC + ESC + "&a0H" + HDefault +
           "JANE ROE" + CRLF + blockTail({"JANE ROE", "ANYTOWN NY 12345-6789-01", "", "", ""}) + EnvelopeEnd},
      {"ImbWithoutTrackingCodeHasNoBarCode", {.printBarCode = "Y", .barcodeKind = app::BarcodeKind::Imb}, kJaneRoe, "",
       AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + FontC + "JANE ROE" + CRLF + blockTail(kJaneRoe) + EnvelopeEnd},
      {"ImbSwitchedOff", {.barcodeKind = app::BarcodeKind::Imb, .imbTracking = kTracking}, kJaneRoe, "",
       AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + FontC + "JANE ROE" + CRLF + blockTail(kJaneRoe) + EnvelopeEnd},
      {"ImbFourDigitsNoBarCode", {.printBarCode = "Y", .barcodeKind = app::BarcodeKind::Imb, .imbTracking = kTracking},
       {"JANE ROE", "ANYTOWN 1234", "", "", ""}, "", AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + FontC + "JANE ROE" + CRLF +
           blockTail({"JANE ROE", "ANYTOWN 1234", "", "", ""}) + EnvelopeEnd},
      {"NoLineBreaksAfterABarCode", {.printBarCode = "Y"}, {line43 + line43, line85, "ANYTOWN 12345", "", ""}, "",
       AddressSource::Typed,
       start + kNoReturnAddress + VDefault + HDefault + test::barcode12345() + FontC + ESC + "&a0H" + HDefault +
           line43 + line43 + CRLF + blockTail({"", line85, "ANYTOWN 12345", "", ""}) + EnvelopeEnd},
  };
}

// The job as the print commands build it: typed lines, or a record of the lines.
EnvelopeJob jobFor(const EnvelopeCase& c, const db::AddressRecord& returnAddress) {
  app::Settings settings;
  const EnvelopeSettings& setup = c.setup;
  settings.printReturnAddress = setup.printReturnAddress;
  settings.printBarCode = setup.printBarCode;
  settings.fontCode = setup.fontCode;
  settings.returnAddressSize = setup.returnAddressSize;
  settings.leftMargin = setup.leftMargin;
  settings.topMargin = setup.topMargin;
  settings.pc8SymbolSet = setup.pc8;
  db::AddressRecord record;
  // Record lines are numbered from 1, the array from 0.
  for (int k = 1; k <= db::LinesPerRecord; ++k) record.setLine(k, c.lines[static_cast<std::size_t>(k - 1)]);
  EnvelopeJob job = c.source == AddressSource::Typed ? forTypedLines(c.lines, settings, returnAddress, c.attention)
                                                     : forStoredRecord(record, settings, returnAddress, c.attention);
  // Set on the finished job, so they replace whatever the function that built it put there.
  job.barcodeKind = setup.barcodeKind;
  job.imbTracking = setup.imbTracking;
  return job;
}

class PrintEnvelopeTest : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(PrintEnvelopeTest, SendsTheEnvelopeByteForByte) {
  const EnvelopeCase& c = GetParam();
  StringSink sink;
  printEnvelope(jobFor(c, kReturnAddress), sink);
  EXPECT_EQ(visible(sink.bytes()), visible(c.expected));
}

// googletest needs these names unique and made of letters, digits and underscores, so a new case
// must be named accordingly.
INSTANTIATE_TEST_SUITE_P(Envelopes, PrintEnvelopeTest, ::testing::ValuesIn(envelopeCases()),
                         [](const auto& info) { return info.param.name; });

// Nothing is written to the directory before the load. The return address then prints as five
// lines of 30 zero bytes, not blanks, and no setting has to switch it on.
TEST(PrintEnvelopeReturnAddressTest, EmptyReturnAddressFileGivesFiveLinesOfZeroBytes) {
  test::TempDir dir;
  platform::PosixFileSystem files(dir.path());
  app::Settings settings;
  // The bar code is on in default settings and would add its bytes to the expected ones.
  settings.printBarCode = "N";
  StringSink sink;
  printEnvelope(forTypedLines(kJaneRoe, settings, loadReturnAddress(files), ""), sink);
  const std::string zeroLine(30, '\0');
  EXPECT_EQ(visible(sink.bytes()),
            visible(ESC + "E" + FontC + CRLF + test::repeat(zeroLine + CRLF, 5) + VDefault + HDefault + FontC +
                    "JANE ROE" + CRLF + blockTail(kJaneRoe) + EnvelopeEnd));
}

// The attention line is text too, typed or stored: its control bytes print as blanks.
TEST(PrintEnvelopeAttentionTest, ControlBytesOfTheAttentionLinePrintAsBlanks) {
  app::Settings settings;
  settings.printBarCode = "N";
  settings.printReturnAddress = "N";
  for (AddressSource source : {AddressSource::Typed, AddressSource::Record}) {
    const auto bytesFor = [&](const std::string& attention) {
      StringSink sink;
      printEnvelope(source == AddressSource::Typed
                        ? forTypedLines(kJaneRoe, settings, kReturnAddress, attention)
                        : forStoredRecord(db::makeRecord({"JANE ROE"}), settings, kReturnAddress, attention),
                    sink);
      return sink.bytes();
    };
    // The literal is split after \x1b because E is a hex digit and would be read into the escape.
    // Each control byte becomes one blank, so the text keeps its length; sent as they are, ESC E
    // would reset the printer in the middle of the envelope.
    EXPECT_EQ(visible(bytesFor("SALES\x1b" "E\x1b&l0O\x7f")), visible(bytesFor("SALES E &l0O ")));
  }
}

// A stored record prints as its record: every line its 30 characters, whatever blanks
// or case the settings hold.
TEST(EnvelopeJobTest, AStoredRecordsJobCarriesItsLinesAndTheSettings) {
  app::Settings settings;
  settings.returnAddressSize = "s";
  settings.printReturnAddress = "N";
  // Only the leading number counts, so this is read as 3.0.
  settings.leftMargin = "3 inches";
  settings.pc8SymbolSet = true;
  const db::AddressRecord record = db::makeRecord({"JANE ROE", "12 ELM ST"});
  const EnvelopeJob job = forStoredRecord(record, settings, kReturnAddress, "SALES");
  EXPECT_EQ(job.lines[0], pad("JANE ROE"));
  EXPECT_EQ(job.lines[4], pad(""));
  EXPECT_EQ(job.source, AddressSource::Record);
  EXPECT_TRUE(job.smallReturnAddress);
  EXPECT_FALSE(job.printReturnAddress);
  // Not set above: the bar code, like the top margin of 2.2 and font C below, comes from the
  // default settings.
  EXPECT_TRUE(job.printBarCode);
  EXPECT_TRUE(job.pc8SymbolSet);
  EXPECT_EQ(job.leftMarginInches, 3.0);
  EXPECT_EQ(job.topMarginInches, 2.2);
  EXPECT_EQ(job.fontCode, "C");
  EXPECT_EQ(job.attentionText, "SALES");
  EXPECT_EQ(job.returnAddress, kReturnAddress);
}

// The boundary is called between the steps; what it throws leaves the rest unsent.
TEST(PrintEnvelopeBoundaryTest, AThrowingBoundaryCutsTheEnvelopeOffAtThatStep) {
  app::Settings settings;
  const EnvelopeJob job = forTypedLines(kJaneRoe, settings, kReturnAddress, "");
  StringSink whole;
  int boundaries = 0;
  printEnvelope(job, whole, [&] { ++boundaries; });
  // Without this the loop below would run zero times, and the test would pass, if the boundary
  // were never called.
  EXPECT_GT(boundaries, 5);
  for (int stop = 1; stop <= boundaries; ++stop) {
    StringSink cut;
    int reached = 0;
    // A type of its own, so that no other exception can satisfy EXPECT_THROW.
    struct Stop {};
    // The count goes up before the comparison, so stop = 1 throws at the very first boundary.
    EXPECT_THROW(printEnvelope(job, cut, [&] { if (++reached == stop) throw Stop{}; }), Stop);
    // rfind() from position 0 can match only at the start, so this says that the cut bytes are a
    // prefix of the whole envelope.
    EXPECT_EQ(whole.bytes().rfind(cut.bytes(), 0), 0u) << "boundary " << stop;
    // Strictly shorter even at the last boundary: some bytes are still to come after it.
    EXPECT_LT(cut.bytes().size(), whole.bytes().size()) << "boundary " << stop;
    EXPECT_EQ(cut.bytes().find(EnvelopeEnd), std::string::npos) << "boundary " << stop;
  }
}

}  // namespace
}  // namespace markat::print
