/*
 * Checks the encoder of the USPS Intelligent Mail barcode, which turns a 20-digit tracking code
 * and a routing code into 65 bars. One worked example pins down the intermediate results, so a
 * fault can be placed at the binary number, the check sequence or the bars. A table of codes then
 * compares the finished bars with those of zint, an independent encoder, and is skipped where zint
 * is not installed. codeProblem comes before encoding throughout the table, and a last set of
 * codes must be refused by it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/imb/ImbEncoder.h"
#include "support/CaseLabel.h"
#include "support/ZintDump.h"

namespace markat::imb {
namespace {

// Streams have no output for 128-bit integers, so the digits are made here. The lowest four bits
// come off first and are put in front: 0x1F gives "F" and then "1F". The loop tests at its end, so
// zero gives "0" and not an empty string.
std::string hex(unsigned __int128 value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[static_cast<int>(value & 15)]);
    value >>= 4;
  } while (value);
  return digits;
}

// The worked example the USPS gives with its encoder, step by step.
TEST(ImbEncoderTest, UspsWorkedExampleComesOutExactly) {
  const std::string tracking = "01234567094987654321", routing = "01234567891";
  // The later steps are meant for codes that pass this check, so the test stops here if the
  // example does not.
  ASSERT_EQ(codeProblem(tracking, routing), std::nullopt);
  EXPECT_EQ(hex(binaryData(tracking, routing)), "16907B2A24ABC16A2E5C004B1");
  EXPECT_EQ(frameCheckSequence(binaryData(tracking, routing)), 0x751);
  EXPECT_EQ(barLetters(encodeImb(tracking, routing)),
            "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA");
}

// A code made with the USPS's own online encoder (barcode ID 23, service type 270).
TEST(ImbEncoderTest, AgreesWithTheUspsEncoderOnAnElevenDigitRouting) {
  EXPECT_EQ(barLetters(encodeImb("23270592831482031240", "96713024817")),
            "DDADATADTAATDTTTDFDTTFTFFADTFTDFTATAAFTTFATDAATATDATATFADAADDTFDT");
}

// A CRC over all 102 bits: flipping any one of them changes the check sequence.
TEST(ImbEncoderTest, CheckSequenceCoversEveryBit) {
  const unsigned __int128 data = binaryData("01234567094987654321", "01234567891");
  const std::uint16_t fcs = frameCheckSequence(data);
  // The one is widened to 128 bits before the shift, since shifting a plain int that far is
  // undefined. The data has 102 bits, numbered 0 to 101.
  for (int bit = 0; bit < 102; ++bit)
    EXPECT_NE(frameCheckSequence(data ^ (static_cast<unsigned __int128>(1) << bit)), fcs) << "bit " << bit;
  // The check sequence has eleven bits, so it stays below 0x800.
  EXPECT_LT(fcs, 0x800);
}

// zint's three rows: the top one inked for full bars and ascenders, the bottom one for
// full bars and descenders; bars on the even modules.
std::string zintLetters(const std::string& tracking, const std::string& routing) {
  // A dash joins the two codes for zint. Without a routing code it is left out, so that no
  // trailing dash is passed.
  const std::vector<std::string> rows = test::zintModuleRows("85", routing.empty() ? tracking : tracking + "-" + routing);
  // This text cannot equal 65 bar letters, so the comparison fails with a message that explains
  // itself.
  if (rows.size() != 3) return "zint refused it";
  std::string letters;
  // The step of two passes over the spaces between bars. The other two rows are read at the same
  // index and so must be as wide as the middle one.
  for (std::size_t m = 0; m < rows[1].size() && letters.size() < BarsPerCode; m += 2) {
    const bool up = rows[0][m] == '1', down = rows[2][m] == '1';
    // Ink in both outer rows is a full bar, in the top one an ascender, in the bottom one a
    // descender, and in neither a tracker.
    letters += up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
  }
  return letters;
}

struct CodeCase {
  std::string name, tracking, routing;
};

class ImbCodeTable : public testing::TestWithParam<CodeCase> {};

// A missing zint skips the comparison instead of failing it. The length is checked before the
// letters, so that a wrong bar count is reported as such.
TEST_P(ImbCodeTable, AgreesWithZint) {
  if (!test::zintAvailable()) GTEST_SKIP() << "zint is not installed (apt-get install zint); the cross-check needs it";
  const CodeCase& c = GetParam();
  ASSERT_EQ(codeProblem(c.tracking, c.routing), std::nullopt);
  const std::string ours = barLetters(encodeImb(c.tracking, c.routing));
  ASSERT_EQ(ours.size(), 65u);
  EXPECT_EQ(ours, zintLetters(c.tracking, c.routing));
}

// The routing codes cover the four allowed lengths: 0, 5, 9 and 11 digits. The tracking codes
// cover both ways to part the 15 digits after barcode ID and service type: 6 for the mailer and 9
// for the serial number, or 9 and 6. Zeros and nines try the ends of the number range.
INSTANTIATE_TEST_SUITE_P(
    Codes, ImbCodeTable,
    testing::Values(CodeCase{"no_routing", "00700901234567000001", ""},
                    CodeCase{"zip5", "00700901234567000001", "20500"},
                    CodeCase{"zip9", "00700901234567000001", "205000004"},
                    CodeCase{"zip11", "00700901234567000001", "20500000401"},
                    CodeCase{"all_zero", "00000000000000000000", ""},
                    CodeCase{"zip11_all_nines", "04999999999999999999", "99999999999"},
                    CodeCase{"barcode_id_14", "14040123456000000000", "12345"},
                    CodeCase{"barcode_id_44", "44300999999123456789", "123456789"},
                    CodeCase{"mailer_id_6_digits_serial_9", "00270123456987654321", "12345678901"},
                    CodeCase{"mailer_id_9_digits_serial_6", "00270912345678000123", "12345678901"},
                    CodeCase{"mailer_id_9_digits_last_serial", "00040999999999999999", "00000"},
                    CodeCase{"first_serial", "00040123456000000000", "000000000"}),
    [](const testing::TestParamInfo<CodeCase>& info) { return info.param.name; });

struct ProblemCase {
  std::string name, tracking, routing;
};

class ImbCodeProblems : public testing::TestWithParam<ProblemCase> {};

// Asks just that some problem is reported; its wording may change freely.
TEST_P(ImbCodeProblems, AreRefused) { EXPECT_NE(codeProblem(GetParam().tracking, GetParam().routing), std::nullopt); }

// Each case breaks one rule and keeps the other code valid, so the refusal can have no second
// cause. The lengths lie right beside allowed ones, such as 10 between 9 and 11.
INSTANTIATE_TEST_SUITE_P(
    Bad, ImbCodeProblems,
    testing::Values(ProblemCase{"tracking_19_digits", "0123456709498765432", "12345"},
                    ProblemCase{"tracking_21_digits", "012345670949876543210", "12345"},
                    ProblemCase{"tracking_letter", "0123456709498765432X", "12345"},
                    ProblemCase{"barcode_id_second_digit_5", "05234567094987654321", "12345"},
                    ProblemCase{"routing_4_digits", "01234567094987654321", "1234"},
                    ProblemCase{"routing_10_digits", "01234567094987654321", "1234567890"},
                    ProblemCase{"routing_12_digits", "01234567094987654321", "123456789012"},
                    ProblemCase{"routing_dash", "01234567094987654321", "12345-6789"}),
    [](const testing::TestParamInfo<ProblemCase>& info) { return info.param.name; });

}  // namespace
}  // namespace markat::imb
