/*
 * Checks how key=value lines become an ImbSettings and go back to bytes, and how a print job takes
 * serials from them. A bad line does not stop the parse: it turns into a problem text, and
 * missingImbField then tells printing which field it lacks. The serial tests work in a temporary
 * directory, because reserveSerials writes the advanced serial to MARKAT.IMB and the next reading
 * has to find it there.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/settings/ImbSerials.h"
#include "model/settings/ImbSettings.h"
#include "support/TempDir.h"

namespace markat::app {
namespace {

// The exact bytes written for these settings. The serial 42 is padded to nine digits because a
// six-digit Mailer ID leaves nine of their shared fifteen. Tests below compare with this text byte
// for byte, so its order and padding matter.
const std::string kFull = "kind=imb\nbarcode-id=01\nservice-type=234\nmailer-id=567094\nserial=000000042\n";

TEST(ImbSettingsTest, TheFileReadsAndWritesItsFiveLinesInOrder) {
  ImbSettingsReading reading = parseImbSettings(kFull);
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_EQ(reading.settings, (ImbSettings{BarcodeKind::Imb, "01", "234", "567094", 42}));
  EXPECT_EQ(imbSettingsBytes(reading.settings), kFull);
  // CR LF lines, blanks around keys and values and keys in any case read the same.
  EXPECT_EQ(parseImbSettings(" KIND = imb\r\nbarcode-id=01\r\n\r\nService-Type=234\nmailer-id=567094\nserial=42").settings,
            reading.settings);
}

TEST(ImbSettingsTest, NoFileAndAnEmptyOneArePostnetWithBarcodeId00) {
  test::TempDir dir;
  platform::PosixFileSystem files(dir.path());
  EXPECT_EQ(readImbSettings(files).settings, ImbSettings{});
  EXPECT_EQ(parseImbSettings("").settings, ImbSettings{});
  EXPECT_EQ(ImbSettings{}.barcodeId, "00");
  EXPECT_EQ(missingImbField(ImbSettings{}), std::nullopt);
}

TEST(ImbSettingsTest, ANineDigitMailerIdTakesASixDigitSerial) {
  ImbSettings settings{BarcodeKind::Imb, "00", "040", "912345678", 7};
  EXPECT_EQ(imbSettingsBytes(settings), "kind=imb\nbarcode-id=00\nservice-type=040\nmailer-id=912345678\nserial=000007\n");
  EXPECT_EQ(parseImbSettings(imbSettingsBytes(settings)).settings, settings);
}

struct BadLineCase {
  std::string name, line;
  std::string field;  // the field missingImbField names once the line is left out
};

class ImbSettingsBadLine : public testing::TestWithParam<BadLineCase> {};

// Each bad line is reported with its number and left out; the field it held is then
// the one printing reports as missing.
TEST_P(ImbSettingsBadLine, IsReportedAndLeftOut) {
  const BadLineCase& c = GetParam();
  std::string bytes = kFull;
  const std::string key = c.field + "=";
  const std::size_t at = bytes.find(key);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, bytes.find('\n', at) - at, c.line);
  ImbSettingsReading reading = parseImbSettings(bytes);
  // A serial after a bad Mailer ID has no width to be read at, and is reported too.
  ASSERT_EQ(reading.problems.size(), c.field == "mailer-id" ? 2u : 1u) << bytes;
  EXPECT_EQ(reading.problems[0].rfind("line ", 0), 0u) << reading.problems[0];
  EXPECT_NE(reading.problems[0].find(c.line), std::string::npos) << reading.problems[0];
  // A refused Barcode ID falls back to 00, which is a usable value, so this case cannot be seen
  // through missingImbField.
  if (c.field == "barcode-id") {
    EXPECT_EQ(reading.settings.barcodeId, "00");
  } else {
    auto missing = missingImbField(reading.settings);
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(*missing, "MARKAT.IMB: " + c.field + " is missing or bad");
  }
}

// A first digit of 9 belongs to nine-digit Mailer IDs: 967094 is refused as too short, and
// 567094123 as too long for its 5.
INSTANTIATE_TEST_SUITE_P(
    Lines, ImbSettingsBadLine,
    testing::Values(BadLineCase{"barcode_id_second_digit_5", "barcode-id=05", "barcode-id"},
                    BadLineCase{"barcode_id_one_digit", "barcode-id=1", "barcode-id"},
                    BadLineCase{"service_type_two_digits", "service-type=23", "service-type"},
                    BadLineCase{"service_type_letters", "service-type=abc", "service-type"},
                    BadLineCase{"mailer_id_6_digits_beginning_9", "mailer-id=967094", "mailer-id"},
                    BadLineCase{"mailer_id_9_digits_beginning_5", "mailer-id=567094123", "mailer-id"},
                    BadLineCase{"mailer_id_7_digits", "mailer-id=5670941", "mailer-id"},
                    BadLineCase{"serial_10_digits", "serial=1234567890", "serial"},
                    BadLineCase{"serial_negative", "serial=-1", "serial"},
                    BadLineCase{"serial_without_equals", "serial 5", "serial"},
                    BadLineCase{"unknown_key", "serail=5", "serial"}),
    [](const testing::TestParamInfo<BadLineCase>& info) { return info.param.name; });

TEST(ImbSettingsTest, ARepeatedKeyIsReportedAndTheFirstKept) {
  ImbSettingsReading reading = parseImbSettings(kFull + "serial=7\n");
  ASSERT_EQ(reading.problems.size(), 1u);
  EXPECT_EQ(reading.problems[0], "line 6: serial=7: serial is given twice");
  EXPECT_EQ(reading.settings.serial, 42u);
}

TEST(ImbSettingsTest, AKindOtherThanPostnetOrImbIsReported) {
  // Keys are read in any case but this value is not: IMB is refused and the default kind stays.
  ImbSettingsReading reading = parseImbSettings("kind=IMB\n");
  ASSERT_EQ(reading.problems.size(), 1u);
  EXPECT_EQ(reading.settings.kind, BarcodeKind::Postnet);
}

TEST(ImbSettingsTest, TheSerialWidthFollowsAMailerIdOfSixOrNineDigits) {
  // Nine digits of Mailer ID leave six for the serial, so 1234567 is one digit too long. The
  // absent barcode-id adds no problem.
  ImbSettingsReading nine = parseImbSettings("kind=imb\nservice-type=234\nmailer-id=912345678\nserial=1234567\n");
  ASSERT_EQ(nine.problems.size(), 1u);
  EXPECT_EQ(missingImbField(nine.settings), "MARKAT.IMB: serial is missing or bad");
}

class ImbSerialsTest : public testing::Test {
 protected:
  test::TempDir dir;
  // Built from dir.path(), so dir must stay declared first: members are initialised in order of
  // declaration.
  platform::PosixFileSystem files{dir.path()};
};

TEST_F(ImbSerialsTest, AJobTakesItsSerialsAndStoresTheNextOneBeforeItPrints) {
  // Takes 42, 43 and 44 and stores 45. A tracking code joins Barcode ID, service type, Mailer ID
  // and padded serial: 01 234 567094 000000042, twenty digits.
  ImbSerialRange range = reserveSerials(files, parseImbSettings(kFull).settings, 3);
  EXPECT_EQ(range.tracking(0), "01234567094000000042");
  EXPECT_EQ(range.tracking(2), "01234567094000000044");
  EXPECT_FALSE(range.wrapped);
  EXPECT_EQ(dir.read("MARKAT.IMB"), "kind=imb\nbarcode-id=01\nservice-type=234\nmailer-id=567094\nserial=000000045\n");
  // The next job goes on where this one ended.
  ImbSerialRange next = reserveSerials(files, readImbSettings(files).settings, 1);
  EXPECT_EQ(next.tracking(0), "01234567094000000045");
}

TEST_F(ImbSerialsTest, PastTheLargestSerialTheNumbersStartAgainAtZero) {
  // Six-digit serials end at 999999, so four from 999998 are 999998, 999999, 0 and 1, which leaves
  // 2 to store.
  ImbSerialRange range = reserveSerials(files, {BarcodeKind::Imb, "00", "040", "912345678", 999998}, 4);
  EXPECT_TRUE(range.wrapped);
  EXPECT_EQ(range.tracking(0), "00040912345678999998");
  EXPECT_EQ(range.tracking(1), "00040912345678999999");
  EXPECT_EQ(range.tracking(2), "00040912345678000000");
  EXPECT_EQ(readImbSettings(files).settings.serial, 2u);
  // A range that ends at the largest serial wraps the next one; one short of it does not.
  EXPECT_FALSE(reserveSerials(files, {BarcodeKind::Imb, "00", "040", "567094", 999999997}, 2).wrapped);
  EXPECT_EQ(readImbSettings(files).settings.serial, 999999999u);
  // The serial taken is 999999999 itself, but the stored one goes back to 0, and that already sets
  // wrapped.
  EXPECT_TRUE(reserveSerials(files, readImbSettings(files).settings, 1).wrapped);
  EXPECT_EQ(readImbSettings(files).settings.serial, 0u);
}

}  // namespace
}  // namespace markat::app
