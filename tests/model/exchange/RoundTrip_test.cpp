// What export writes, import reads back as the same records.
#include <gtest/gtest.h>

#include "model/exchange/ContactReader.h"
#include "model/exchange/CsvWriter.h"
#include "model/exchange/ExchangeTestSupport.h"
#include "model/exchange/ImportPlan.h"
#include "model/exchange/VCardWriter.h"
#include "support/CaseLabel.h"

namespace markat::exchange {
namespace {

std::vector<RecordLines> reimported(const std::string& file) {
  ContactFile read = readContactFile(file);
  EXPECT_NE(read.format, ContactFormat::None) << read.problem;
  return planImport({}, read.contacts, test::icuTransliterator()).records;
}

// Records in the shape import makes, with the characters exports must carry.
std::vector<RecordLines> importShaped() {
  return {test::record({"JANE DOE", "ACME, INC.", "1 MAIN ST", "ANYTOWN, ST 12345"}),
          test::record({"René \"Le Chef\" Müller", "Große Straße 7", "Aufgang B; Hof", "80331 MÜNCHEN", "GERMANY"}),
          test::record({"Back\\Slash", "PO BOX 4", "SPRINGFIELD, IL 62701-1234"}),
          test::record({"Σ π α", "12 Rue ½"})};
}

TEST(RoundTrip, CsvExportImportsAsTheSameRecords) {
  std::vector<RecordLines> records = importShaped();
  // Five-column rows are taken as they are: inner blanks and empty lines stay.
  records.push_back(test::record({"LOOSE   LINES", "  TWO  BLANKS", "", "FOURTH"}));
  EXPECT_EQ(reimported(writeCsv(records)), records);
}

TEST(RoundTrip, VCardExportImportsAsTheSameRecords) {
  EXPECT_EQ(reimported(writeVCards(importShaped())), importShaped());
}

// Every byte a line may hold (NUL is a blank, CR and LF make a list read-only), between
// other characters of the name line and of a street line.
class EveryByte : public ::testing::TestWithParam<int> {
 protected:
  std::vector<RecordLines> records() const {
    std::string byte(1, static_cast<char>(GetParam()));
    RecordLines record;
    record[0] = "A" + byte + "B";
    record[1] = "1" + byte + "2 Main St";
    for (std::string& line : record) line.resize(LineWidth, ' ');
    return {record};
  }
};

TEST_P(EveryByte, ComesBackFromCsv) { EXPECT_EQ(reimported(writeCsv(records())), records()); }

TEST_P(EveryByte, ComesBackFromVCard) { EXPECT_EQ(reimported(writeVCards(records())), records()); }

std::vector<int> lineBytes() {
  std::vector<int> bytes;
  for (int b = 1; b < 0x100; ++b)
    if (b != '\r' && b != '\n') bytes.push_back(b);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(Exchange, EveryByte, ::testing::ValuesIn(lineBytes()), [](const auto& info) {
  return markat::test::spelled(std::string(1, static_cast<char>(info.param)));
});

TEST(RoundTrip, CsvIsQuotedUtf8WithCrLfAndNoDeletedRecords) {
  std::vector<RecordLines> records = {test::record({"A, \"B\"", "Ä"}), test::record({" DELETED"})};
  EXPECT_EQ(writeCsv(records), "Line 1,Line 2,Line 3,Line 4,Line 5\r\n\"A, \"\"B\"\"\",Ä,,,\r\n");
}

TEST(RoundTrip, VCardTakesTheCityLineApart) {
  EXPECT_EQ(writeVCards({test::record({"JANE DOE", "1 MAIN ST", "ANYTOWN ST 12345-6789"})}),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:JANE DOE\r\nADR;LABEL=\"1 MAIN ST^nANYTOWN ST 12345-6789\":;;1 MAIN ST;ANYTOWN;ST;"
            "12345-6\r\n 789;\r\nEND:VCARD\r\n");
  EXPECT_EQ(writeVCards({test::record({"JANE DOE", "1 MAIN ST", "LONDON SW1A 2AA", "UK"})}),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:JANE DOE\r\nADR;LABEL=\"1 MAIN ST^nLONDON SW1A 2AA^nUK\":;;1 MAIN ST\\nLON"
            "DON SW1A 2AA\\nUK\r\n ;;;;\r\nEND:VCARD\r\n");
}

// Records not in their format's shape: a formatted address taken as it stood, a US line
// without its comma, a domestic French one; a quote and a caret in a line.
TEST(RoundTrip, VCardExportImportsAnyRecordAsItWas) {
  std::vector<RecordLines> records = {test::record({"Jean Dupont", "20 rue de Rivoli", "75004 Paris", "FRANCE"}),
                                      test::record({"JANE DOE", "1 MAIN ST", "ANYTOWN ST 12345"}),
                                      test::record({"Ann \"A\" Lee", "Flat ^2 \"B\"", "1 Main St", "ANYTOWN, ST 12345"})};
  EXPECT_EQ(reimported(writeVCards(records)), records);
  LayoutOptions france;
  france.senderCountry = "FR";
  const std::vector<RecordLines> domestic = {test::record({"Jean Dupont", "20 rue de Rivoli", "75004 Paris"})};
  ContactFile read = readContactFile(writeVCards(domestic, "FR"));
  EXPECT_EQ(planImport({}, read.contacts, test::icuTransliterator(), france).records, domestic);
}

TEST(RoundTrip, VCardLabelIsTheRecordBelowTheName) {
  EXPECT_EQ(writeVCards({test::record({"Ann", "^2 \"B\"", "75004 PARIS", "FRANCE"})}),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann\r\nADR;LABEL=\"^^2 ^'B^'^n75004 PARIS^nFRANCE\":;;^2 \"B\";PARIS;;75004;F"
            "RANCE\r\nEND:VCARD\r\n");
  // Readers take a backslash before an n in a label for a line break: the fields say it.
  EXPECT_EQ(writeVCards({test::record({"Ann", "C:\\new", "ANYTOWN, ST 12345"})}),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann\r\nADR:;;C:\\\\new;ANYTOWN;ST;12345;\r\nEND:VCARD\r\n");
}

TEST(RoundTrip, CityLineNeedsLocalityStateAndZip) {
  EXPECT_TRUE(splitCityLine("SAINT PAUL MN 55101"));
  EXPECT_EQ(splitCityLine("SAINT PAUL MN 55101")->locality, "SAINT PAUL");
  EXPECT_FALSE(splitCityLine("MN 55101"));
  EXPECT_FALSE(splitCityLine("ANYTOWN St 12345"));
  EXPECT_FALSE(splitCityLine("ANYTOWN ST 1234"));
  EXPECT_FALSE(splitCityLine("ANYTOWN ST 12345 USA"));
}

}  // namespace
}  // namespace markat::exchange
