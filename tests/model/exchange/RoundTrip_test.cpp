// What export writes, import reads back as the same records.
#include <gtest/gtest.h>

#include "model/exchange/ContactReader.h"
#include "model/exchange/CsvWriter.h"
#include "model/exchange/ExchangeTestSupport.h"
#include "model/exchange/ImportPlan.h"
#include "model/exchange/VCardWriter.h"

namespace markat::exchange {
namespace {

std::vector<RecordLines> reimported(const std::string& file) {
  ContactFile read = readContactFile(file);
  EXPECT_NE(read.format, ContactFormat::None) << read.problem;
  return planImport({}, read.contacts, test::icuTransliterator()).records;
}

// Records in the shape import makes, with the characters exports must carry.
std::vector<RecordLines> importShaped() {
  return {test::record({"JANE DOE", "ACME, INC.", "1 MAIN ST", "ANYTOWN ST 12345"}),
          test::record({"René \"Le Chef\" Müller", "Große Straße 7", "Aufgang B; Hof", "München 80331", "Deutschland"}),
          test::record({"Back\\Slash", "PO BOX 4", "SPRINGFIELD IL 62701-1234"}),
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

TEST(RoundTrip, CsvIsQuotedUtf8WithCrLfAndNoDeletedRecords) {
  std::vector<RecordLines> records = {test::record({"A, \"B\"", "Ä"}), test::record({" DELETED"})};
  EXPECT_EQ(writeCsv(records), "Line 1,Line 2,Line 3,Line 4,Line 5\r\n\"A, \"\"B\"\"\",Ä,,,\r\n");
}

TEST(RoundTrip, VCardTakesTheCityLineApart) {
  EXPECT_EQ(writeVCards({test::record({"JANE DOE", "1 MAIN ST", "ANYTOWN ST 12345-6789"})}),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:JANE DOE\r\nADR:;;1 MAIN ST;ANYTOWN;ST;12345-6789;\r\nEND:VCARD\r\n");
  EXPECT_EQ(writeVCards({test::record({"JANE DOE", "1 MAIN ST", "LONDON SW1A 2AA", "UK"})}),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:JANE DOE\r\nADR:;;1 MAIN ST\\nLONDON SW1A 2AA\\nUK;;;;\r\nEND:VCARD\r\n");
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
