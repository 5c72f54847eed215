// Each exporter's file shape, read and laid out as the records an import adds.
#include <gtest/gtest.h>

#include "model/exchange/ContactReader.h"
#include "model/exchange/ImportPlan.h"
#include "model/exchange/ExchangeTestSupport.h"
#include "support/CaseLabel.h"

namespace markat::exchange {
namespace {

struct FixtureCase {
  std::string file;
  ContactFormat format;
  std::vector<std::string> records;  // shown(): lines joined by " | "
  int withoutAddress;
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file; }

class ExporterFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(ExporterFixture, GivesTheExpectedRecords) {
  const FixtureCase& c = GetParam();
  ContactFile file = readContactFile(test::fixture(c.file));
  ASSERT_EQ(file.format, c.format) << file.problem;
  ImportPlan plan = planImport({}, file.contacts, test::icuTransliterator());
  EXPECT_EQ(test::shown(plan.records), c.records);
  EXPECT_EQ(plan.counts.withoutAddress, c.withoutAddress);
  for (const RecordLines& lines : plan.records)
    for (const std::string& line : lines) EXPECT_EQ(line.size(), LineWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Exchange, ExporterFixture,
    ::testing::Values(
        // "* Home" marks Google's primary address, which takes no company; its formatted
        // text is taken as it stands, United States left off.
        FixtureCase{"google_older.csv", ContactFormat::Csv, {"Margaret Hale | 12 Helstone Lane | Springfield, IL 62701"}, 1},
        FixtureCase{"google_current.csv", ContactFormat::Csv,
                    {"Ada King Lovelace | 12 St James Sq | London SW1Y 4JH | UNITED KINGDOM"}, 0},
        // Outlook's Title is the name's prefix.
        FixtureCase{"outlook.csv", ContactFormat::Csv,
                    {"Miss Elizabeth Bennet | Longbourn House | 1 Meryton Road | HERTFORD, TX 75001",
                     "Mr. Fitzwilliam Darcy | Pemberley Estates | 2 Derby Street | LAMBTON, CO 80202"},
                    0},
        FixtureCase{"thunderbird.csv", ContactFormat::Csv,
                    {"Dr. Jürgen Weiß | Hauptstraße 5 | Hinterhaus | 50667 KÖLN | GERMANY"}, 1},
        FixtureCase{"apple_spreadsheet.csv", ContactFormat::Csv,
                    {"Tim Cook | Apple | One Apple Park Way | CUPERTINO, CA 95014"}, 0},
        FixtureCase{"five_columns.csv", ContactFormat::Csv,
                    {"MR SAMUEL PICKWICK | GOSWELL ST, NO 9 | LONDON EC1 | ENGLAND", "ANN  TOWN | 1 A ST | ANYTOWN ST 12345"},
                    0},
        FixtureCase{"five_columns_semicolon.csv", ContactFormat::Csv,
                    {"JOHN DOE | 12 ELM ST | ANYTOWN ST 12345", "JANE ROE | PO BOX 4; SUITE 2 | SOMEWHERE ST 54321"}, 0},
        // Latin-1 and UTF-8 in QUOTED-PRINTABLE, a soft line break, windows-1252 bytes.
        FixtureCase{"vcard21_quoted_printable.vcf", ContactFormat::VCard,
                    {"René Müller | Große Straße 7 | Aufgang B | 80331 MÜNCHEN | GERMANY",
                     "Jose Garcia | Calle Mañana 3 | 41001 SEVILLA | SPAIN",
                     "Françoise EURuro | 1 Rue de l'Eglise | 69001 LYON | FRANCE"},
                    0},
        FixtureCase{"vcard30_apple.vcf", ContactFormat::VCard,
                    {"John Appleseed | 1 Infinite Loop | Building 2 | CUPERTINO, CA 95014",
                     "Anna Smith | 221B Baker St | LONDON | NW1 6XE | UNITED KINGDOM"},
                    0},
        // Three addresses: PREF=1 wins over the home one.
        FixtureCase{"vcard40_three_addresses.vcf", ContactFormat::VCard,
                    {"Dr. Grace Hopper | US Navy | PO Box 7 | 1 Compiler Ave | PHILADELPHIA, PA 19104-6789"}, 1},
        // Home and work: the home one is taken, without the company. base64 values, folded
        // lines, a comment.
        FixtureCase{"thunderbird.ldif", ContactFormat::Ldif,
                    {"Ann Lee | 1 Elm St | Flat 2 | ANYTOWN, NY 12345",
                     "Jürgen Weiß | Hauptstraße 5 | Hinterhaus | 50667 KÖLN | GERMANY"},
                    1},
        // Its own attribute names, and $-separated lines with \24 for a dollar sign.
        FixtureCase{"abook.ldif", ContactFormat::Ldif,
                    {"Zoe Smith | 1 Infinite Loop | Building 2 | CUPERTINO, CA 95014", "Bob Ray | 22 Acacia Ave | Flat $3 | Springfield IL 62701"},
                    0},
        FixtureCase{"abook_addressbook", ContactFormat::Abook,
                    {"Zoe Smith | 1 Infinite Loop | Building 2 | CUPERTINO, CA 95014", "Jürgen Weiß | Hauptstraße 5 | 50667 KÖLN | GERMANY"},
                    1}),
    [](const auto& info) { return markat::test::caseLabel({info.param.file}); });

}  // namespace
}  // namespace markat::exchange
