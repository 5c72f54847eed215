// Which contacts an import adds, which it skips, and what it reports.
#include <gtest/gtest.h>

#include "model/exchange/ExchangeTestSupport.h"
#include "model/exchange/ImportPlan.h"
#include "support/CaseLabel.h"

namespace markat::exchange {
namespace {

// Feeds small contact lists to planImport and checks the three things it gives back: the records
// to add, the notes and the counts. The person helper fixes region and postcode, so two contacts
// differ just by the name, street and city a test passes. Records already in the list come from
// test::record as finished lines, while contacts go through layout first; duplicates are therefore
// found between laid out lines. The summary tests at the end skip planning and give summaryLine
// hand-written counts.
Contact person(std::string name, std::string street, std::string city = "Anytown") {
  Contact c;
  c.fullName = std::move(name);
  PostalAddress a;
  a.streetLines = {std::move(street)};
  a.locality = std::move(city);
  a.region = "ST";
  a.postcode = "12345";
  c.addresses.push_back(std::move(a));
  return c;
}

// The stored record has no comma in "ANYTOWN ST 12345" while the layout writes "ANYTOWN, ST
// 12345", so the match has to pass over that comma as well as case and blanks. The fourth contact
// shares name and street with the second and differs by city alone, which is enough to keep it.
TEST(ImportPlan, SkipsDuplicatesOfTheListAndOfTheImportCaseAndBlanksAside) {
  std::vector<RecordLines> existing = {test::record({"JANE DOE", "1 MAIN ST", "ANYTOWN ST 12345"})};
  ImportPlan plan = planImport(existing,
                               {person("Jane  Doe", "1 main st"), person("John Roe", "2 Oak Ave"),
                                person("JOHN ROE", "2 OAK  AVE"), person("John Roe", "2 Oak Ave", "Othertown")},
                               test::icuTransliterator());
  EXPECT_EQ(test::shown(plan.records), (std::vector<std::string>{"John Roe | 2 Oak Ave | ANYTOWN, ST 12345",
                                                                "John Roe | 2 Oak Ave | OTHERTOWN, ST 12345"}));
  // ASSERT stops the test here on a wrong count, before the notes are indexed.
  ASSERT_EQ(plan.notes.size(), 2u);
  EXPECT_EQ(describe(plan.notes[0]), "skipped Jane Doe: the same as record 1 of the list");
  EXPECT_EQ(describe(plan.notes[1]), "skipped JOHN ROE: the same as record 2 of this import");
  EXPECT_EQ(summaryLine(plan.counts), "imported 2, skipped 2 (2 duplicates)");
}

TEST(ImportPlan, AddsNothingPastThe250thRecord) {
  std::vector<RecordLines> existing;
  // The number in the name keeps the 248 records distinct. Two places are left, so A and B fill
  // the list to 250 and C is turned away.
  for (int i = 1; i <= 248; ++i) existing.push_back(test::record({"PERSON " + std::to_string(i), "1 MAIN ST"}));
  ImportPlan plan = planImport(existing, {person("A", "1 A St"), person("B", "1 B St"), person("C", "1 C St")},
                               test::icuTransliterator());
  // The plan holds the additions alone: 2 records, not the 250 of the grown list.
  EXPECT_EQ(plan.records.size(), 2u);
  ASSERT_EQ(plan.notes.size(), 1u);
  EXPECT_EQ(describe(plan.notes[0]), "skipped C: the list holds 250 records");
  EXPECT_EQ(summaryLine(plan.counts), "imported 2, skipped 1 (1 past the 250-record limit)");
}

// Past the limit every contact with an address counts as past it, a repeat included; one
// without an address is still said to have none.
TEST(ImportPlan, OnceTheListIsFullContactsAreNotLaidOut) {
  std::vector<RecordLines> existing;
  for (int i = 1; i <= 249; ++i) existing.push_back(test::record({"PERSON " + std::to_string(i), "1 MAIN ST"}));
  Contact none;
  none.fullName = "Nobody";
  // With 249 records the first A takes the last place. The second A and B then count as past the
  // limit, and the contact without an address keeps its own reason: 1 + 2 = 3 skipped, no
  // duplicate among them.
  ImportPlan plan = planImport(existing, {person("A", "1 A St"), person("A", "1 A St"), none, person("B", "1 B St")},
                               test::icuTransliterator());
  EXPECT_EQ(test::shown(plan.records), (std::vector<std::string>{"A | 1 A St | ANYTOWN, ST 12345"}));
  EXPECT_EQ(summaryLine(plan.counts), "imported 1, skipped 3 (1 without address, 2 past the 250-record limit)");
}

TEST(ImportPlan, ReportsShortenedAndTransliteratedLinesWithTheirRecordNumbers) {
  std::vector<RecordLines> existing = {test::record({"A B", "1 MAIN ST"})};
  Contact none;
  none.fullName = "No Address";
  // The street has 32 characters: 9 letters, a blank and 22 digits. It comes out with 30, the two
  // letters taken from the end of the word and the digits left whole.
  ImportPlan plan = planImport(existing,
                               {none, person("Søren Kierkegaard", "Nørregade 1234567890123456789012"),
                                person("Plain Name", "1 Main St")},
                               test::icuTransliterator());
  std::vector<std::string> lines;
  for (const ImportNote& note : plan.notes) lines.push_back(describe(note));
  // Order matters in this comparison: for one line the shortening is told before the
  // transliteration, and both quote the final text. The plain third contact adds no note.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "skipped No Address: no postal address",
                       "record 2 (Søren Kierkegaard): line 1 transliterated to \"Soren Kierkegaard\"",
                       "record 2 (Søren Kierkegaard): line 2 shortened to \"Norrega 1234567890123456789012\"",
                       "record 2 (Søren Kierkegaard): line 2 transliterated to \"Norrega 1234567890123456789012\"",
                   }));
  EXPECT_EQ(summaryLine(plan.counts),
            "imported 2, skipped 1 (1 without address), 1 line shortened, 2 lines transliterated");
}

struct SummaryCase {
  std::string label;
  // Filled by position in the cases below: imported, without address, duplicates, past the limit,
  // lines shortened, lines transliterated. Reordering the fields of ImportCounts would silently
  // change what the cases mean.
  ImportCounts counts;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SummaryCase.
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.label; }

class Summary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(Summary, ReadsAsWritten) { EXPECT_EQ(summaryLine(GetParam().counts), GetParam().expected); }

// Skipped is the sum of the three reasons, as 1 + 2 + 3 = 6 in the last case. A reason or line
// count of zero is left out, and a count of one takes the singular.
INSTANTIATE_TEST_SUITE_P(
    Exchange, Summary,
    ::testing::Values(
        SummaryCase{"example", {48, 2, 1, 0, 2, 0}, "imported 48, skipped 3 (2 without address, 1 duplicate), 2 lines shortened"},
        SummaryCase{"nothing", {0, 0, 0, 0, 0, 0}, "imported 0, skipped 0"},
        SummaryCase{"every_kind", {1, 1, 2, 3, 1, 1},
                    "imported 1, skipped 6 (1 without address, 2 duplicates, 3 past the 250-record limit), 1 line shortened, 1 line transliterated"}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

}  // namespace
}  // namespace markat::exchange
