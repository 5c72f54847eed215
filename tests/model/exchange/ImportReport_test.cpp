// The report says a reason ten times, then how many more there were, where the eleventh
// would have stood.
#include <gtest/gtest.h>

#include "model/exchange/ImportReport.h"

namespace markat::exchange {
namespace {

// Adds reasons with their lines to an ImportReport and compares the whole of text(), so order and
// line ends count too. Lines are grouped by reason for the limit of ten but keep the order in
// which they were added. Notes from a reader go through a second form of add, which takes the
// file's name and words the line itself.
TEST(ImportReport, SaysARepeatedReasonTenTimesThenCountsTheRest) {
  ImportReport report;
  for (int i = 1; i <= 13; ++i) {
    report.add("no postal address", "a" + std::to_string(i));
    // b1 comes in right after a11, the first line held back. The count must stand before b1
    // although its final value, 13 - 10 = 3, is known only after a13.
    if (i == 11) report.add("line shortened", "b1");
  }
  report.add("line shortened", "b2");
  EXPECT_EQ(report.text(), "a1\na2\na3\na4\na5\na6\na7\na8\na9\na10\n... and 3 more: no postal address\nb1\nb2\n");
}

TEST(ImportReport, TenOfAReasonAreAllShown) {
  ImportReport report;
  // Ten is the last number without a count line; a limit off by one would show here.
  for (int i = 1; i <= 10; ++i) report.add("no postal address", "a");
  EXPECT_EQ(report.text(), "a\na\na\na\na\na\na\na\na\na\n");
}

TEST(ImportReport, NamesTheFileAndLineOfAReadersNote) {
  ImportReport report;
  report.add(ReadNote{ReadNote::Kind::NotPostal, 4, "Zoe Smith"}, "abook.csv");
  report.add(ReadNote{ReadNote::Kind::NotUtf8, 7, ""}, "x.csv");
  report.add(ReadNote{ReadNote::Kind::UnendedCard, 1, ""}, "a.vcf");
  // Unknown columns concern the header as a whole, so the line number 1 given here does not appear
  // in the text.
  report.add(ReadNote{ReadNote::Kind::UnknownColumns, 1, "Phone, E-mail"}, "s.csv");
  EXPECT_EQ(report.text(),
            "skipped Zoe Smith (abook.csv line 4): not a postal address\n"
            "x.csv line 7: bytes that are not UTF-8 read as windows-1252\n"
            "a.vcf line 1: the card begun here has no END:VCARD; it was read to the end of the file\n"
            "s.csv: columns not read: Phone, E-mail\n");
}

}  // namespace
}  // namespace markat::exchange
