/*
 * Checks how ZIP digits are read out of an address and how the POSTNET check digit follows from
 * them. A single line is scanned backwards from its end; for a whole address the last non-blank
 * line alone decides. The routing search differs from the ZIP search in also taking eleven digits,
 * so both are run on the same lines. In all of these an empty string means that nothing usable was
 * found.
 */
#include <gtest/gtest.h>

#include "model/lists/AddressRecord.h"
#include "model/postnet/ZipCode.h"
#include "support/CaseLabel.h"
#include "support/PrintedBytes.h"

namespace markat::postnet {
namespace {

struct LineCase {
  const char* line;
  const char* zipDigits;
};

void PrintTo(const LineCase& c, std::ostream* out) {
  *out << "line \"" << test::visible(c.line) << "\", ZIP \"" << c.zipDigits << '"';
}

class ScanLineForZipTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScanLineForZipTest, FindsTheDigitsThatEndTheLine) {
  EXPECT_EQ(scanLineForZip(GetParam().line), GetParam().zipDigits) << "line: \"" << GetParam().line << "\"";
}

// Digits are gathered from the end across blanks and punctuation below '0', and the count is
// judged when the scan stops: "123 45" gives five digits and passes, while 4, 6, 7, 8 and 10
// digits give none. In "12345 USA" the letters stop the scan before it meets a digit. The literal
// with \x81 is split in two because a hex escape would otherwise take the digits after it as its
// own.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScanLineForZipTest,
    ::testing::Values(LineCase{"ANYTOWN ST 12345", "12345"},
                      LineCase{"ANYTOWN ST 12345-6789", "123456789"},
                      LineCase{"ANYTOWN ST 12345.", "12345"},
                      LineCase{"ANYTOWN ST 12345               ", "12345"},  // a padded record line
                      LineCase{"ANYTOWN ST 12345 USA", ""},
                      LineCase{"ANYTOWN ST 12345 ca", ""},
                      LineCase{"ANYTOWN 123 45", "12345"},
                      LineCase{"ANYTOWN 12345 6789", "123456789"},
                      LineCase{"1/2,3-4 5", "12345"},                         // punctuation below '0' is passed over
                      LineCase{"ANYTOWN 1234", ""},
                      LineCase{"ANYTOWN 123456", ""},
                      LineCase{"ANYTOWN 1234567", ""},
                      LineCase{"ANYTOWN 12345678", ""},
                      LineCase{"ANYTOWN 1234567890", ""},
                      LineCase{"P.O. BOX 54321", "54321"},
                      LineCase{"12345", "12345"},                             // the scan reaches the first character
                      LineCase{"ABC:12345", "12345"},
                      LineCase{"1 ABC;12345", "12345"},                       // ';' stops the scan like a letter
                      LineCase{"99 \x81" "12345", "12345"},                   // a code from 128 up stops it too
                      LineCase{"99 \x81 1234", ""},
                      LineCase{"", ""},
                      LineCase{"     ", ""}),
    [](const auto& info) { return "Line_" + test::spelled(info.param.line); });

struct AddressCase {
  const char* name;
  std::vector<std::string> lines;
  const char* zipDigits;
};

// GoogleTest calls this to describe a parameter; without it a failing case would be shown as raw
// bytes.
void PrintTo(const AddressCase& c, std::ostream* out) {
  *out << c.name << ":";
  for (const std::string& line : c.lines) *out << " \"" << test::visible(line) << '"';
  *out << ", ZIP \"" << c.zipDigits << '"';
}

class FindAddressZipTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(FindAddressZipTest, TheLastNonBlankLineDecides) {
  EXPECT_EQ(findAddressZip(GetParam().lines), GetParam().zipDigits);
}

// Lines of a stored record are padded with blanks, so an empty one reaches the search as a run of
// blanks and must be skipped just like "".
std::string recordLine(const char* text) { return db::fitLine(text); }

// There is no falling back to an earlier line: with "USA" or "ATTN SALES" last, the ZIP above it
// is not used. Where two lines hold a ZIP, the later one wins, even across a blank line.
INSTANTIATE_TEST_SUITE_P(
    Addresses, FindAddressZipTest,
    ::testing::Values(
        AddressCase{"ZipOnLastLine", {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "", ""}, "12345"},
        AddressCase{"CountryAfterZip", {"JANE ROE", "ANYTOWN NY 12345", "USA", "", ""}, ""},
        AddressCase{"BlankRecordLinesSkipped",
                    {recordLine("JANE ROE"), recordLine("12 ELM ST"), recordLine("ANYTOWN NY 12345-6789"),
                     recordLine(""), recordLine("")},
                    "123456789"},
        AddressCase{"NonBlankFourthLineWithoutZip",
                    {"JANE ROE", "12 ELM ST", "ANYTOWN NY 12345", "ATTN SALES", ""}, ""},
        AddressCase{"EarlierZipReplacedByLaterOne", {"ANYTOWN 11111", "", "OTHERTOWN 22222", "", ""}, "22222"},
        AddressCase{"AllEmpty", {"", "", "", "", ""}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct RoutingCase {
  const char* name;
  const char* lastLine;
  const char* routing;    // what an Intelligent Mail barcode takes
  const char* zipDigits;  // what POSTNET takes, which never reads 11 digits
};

class FindAddressRoutingTest : public ::testing::TestWithParam<RoutingCase> {};

// "12345-6789-01" has 5 + 4 + 2 = 11 digits, which is a routing code but no ZIP. Asking both
// functions about the same lines keeps a change for one barcode from altering what the other
// reads.
TEST_P(FindAddressRoutingTest, TakesElevenDigitsBesideFiveAndNine) {
  const std::vector<std::string> lines = {recordLine("JANE ROE"), recordLine("12 ELM ST"),
                                          recordLine(GetParam().lastLine), recordLine(""), recordLine("")};
  EXPECT_EQ(findAddressRouting(lines), GetParam().routing);
  EXPECT_EQ(findAddressZip(lines), GetParam().zipDigits);
}

// Ten and twelve digits lie on either side of the eleven accepted and must give nothing, rather
// than a shortened code.
INSTANTIATE_TEST_SUITE_P(
    Lines, FindAddressRoutingTest,
    ::testing::Values(RoutingCase{"Zip5", "ANYTOWN NY 12345", "12345", "12345"},
                      RoutingCase{"Zip9", "ANYTOWN NY 12345-6789", "123456789", "123456789"},
                      RoutingCase{"DeliveryPoint", "ANYTOWN NY 12345-6789-01", "12345678901", ""},
                      RoutingCase{"TenDigits", "ANYTOWN NY 12345-6789-0", "", ""},
                      RoutingCase{"TwelveDigits", "ANYTOWN NY 12345-6789-012", "", ""},
                      RoutingCase{"CountryAfterZip", "ANYTOWN NY 12345678901 US", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct CheckCase {
  const char* zipDigits;
  // A character, not a number, so '0' here is the digit and not a zero byte.
  char checkDigit;
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << "ZIP " << c.zipDigits << ", check digit " << c.checkDigit; }

class CheckDigitTest : public ::testing::TestWithParam<CheckCase> {};

// The digit is what the sum lacks to the next multiple of ten: 1+2+3+4+5 = 15 needs 5, and 10000
// sums to 1 and needs 9. A sum already on a multiple, such as 10 for 19000, has to give '0' and
// not ten.
TEST_P(CheckDigitTest, BringsTheSumToAMultipleOfTen) {
  EXPECT_EQ(computeCheckDigit(GetParam().zipDigits), GetParam().checkDigit) << GetParam().zipDigits;
}

INSTANTIATE_TEST_SUITE_P(Sums, CheckDigitTest,
                         ::testing::Values(CheckCase{"12345", '5'}, CheckCase{"123456789", '5'},
                                           CheckCase{"19000", '0'}, CheckCase{"00000", '0'},
                                           CheckCase{"99999", '5'}, CheckCase{"10000", '9'},
                                           CheckCase{"000000001", '9'}, CheckCase{"987654321", '5'}),
                         [](const auto& info) { return std::string("Zip") + info.param.zipDigits; });

}  // namespace
}  // namespace markat::postnet
