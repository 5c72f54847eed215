// Files that are not what they seem, and what the readers say of them: five-column rows
// that are an address book's other lists, open quotes and cards, a few bytes of another
// character set, rows and cards with nothing in them.
#include <gtest/gtest.h>

#include "model/exchange/ContactReader.h"
#include "model/exchange/ExchangeTestSupport.h"
#include "model/exchange/ImportPlan.h"
#include "support/CaseLabel.h"

namespace markat::exchange {
namespace {

// Gives whole files, written out as strings, to readContactFile and checks what comes back: the
// format, the contacts, the notes and, for a refused file, the problem. Most groups are tables
// whose rows run through one parameterised test; the rest are single tests. records() takes the
// contacts further, through planImport with an empty first argument, so the expected texts are
// finished record lines joined by " | " and include what the layout changes, such as a city put in
// upper case. notes() flattens the reader's notes into one string, so that kind, line and order
// are compared together.
std::vector<std::string> records(const ContactFile& file) {
  return test::shown(planImport({}, file.contacts, test::icuTransliterator()).records);
}

// The notes as "KIND@LINE" words.
std::string notes(const ContactFile& file) {
  // Indexed by the number of ReadNote::Kind, so the words must stand in the order of that enum,
  // and a kind added there needs its word here at the same place.
  static constexpr const char* kKinds[] = {"not_postal", "not_utf8", "unknown_columns", "unended_card"};
  std::string out;
  // A blank goes in only between two notes: two of them give "not_utf8@2 not_utf8@4", and a file
  // without notes gives the empty string the tables expect for it.
  for (const ReadNote& note : file.notes)
    out += (out.empty() ? "" : " ") + std::string(kKinds[static_cast<int>(note.kind)]) + "@" + std::to_string(note.line);
  return out;
}

struct FiveColumnCase {
  const char* label;
  std::string file;
  std::vector<std::string> records;
  const char* notes;
};

// googletest finds PrintTo by the argument's namespace, so it has to stay beside the struct;
// without it a failing row would be printed as raw bytes instead of its label.
void PrintTo(const FiveColumnCase& c, std::ostream* os) { *os << c.label; }

class HeaderlessFiveColumns : public ::testing::TestWithParam<FiveColumnCase> {};

TEST_P(HeaderlessFiveColumns, KeepsRecordLinesAndSkipsOtherLists) {
  ContactFile file = readContactFile(GetParam().file);
  // Stops here when the file was refused, and prints the reader's reason, which says more than the
  // mismatched records that would follow.
  ASSERT_EQ(file.format, ContactFormat::Csv) << file.problem;
  EXPECT_EQ(records(file), GetParam().records);
  EXPECT_EQ(notes(file), GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(
    Exchange, HeaderlessFiveColumns,
    ::testing::Values(
        FiveColumnCase{"record_lines", "ANN,1 A ST,ANYTOWN ST 12345,,\r\n", {"ANN | 1 A ST | ANYTOWN ST 12345"}, ""},
        FiveColumnCase{"email_is_skipped", "ANN,1 A ST,ANYTOWN ST 12345,,\r\nZoe Smith,zoe@example.com,,,\r\n",
                       {"ANN | 1 A ST | ANYTOWN ST 12345"}, "not_postal@2"},
        FiveColumnCase{"telephone_numbers_only_are_skipped", "Bob,+1 (555) 123.4567,555-0000,,\nANN,1 A ST,,,\n",
                       {"ANN | 1 A ST"}, "not_postal@1"},
        FiveColumnCase{"a_street_beside_a_number_is_kept", "Bob,12 Elm St,555-0000,,\n", {"Bob | 12 Elm St | 555-0000"}, ""},
        FiveColumnCase{"an_at_between_blanks_is_no_email", "Bob,Flat 1 @ 12 Elm St,,,\n", {"Bob | Flat 1 @ 12 Elm St"}, ""},
        // An export's own header: its rows are records whatever they hold.
        FiveColumnCase{"export_header_keeps_every_row", "Line 1,Line 2,Line 3,Line 4,Line 5\r\nZOE,zoe@example.com,555,,\r\n",
                       {"ZOE | zoe@example.com | 555"}, ""}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

// With each row skipped nothing is left to import, so the result is a refusal with a reason, not a
// CSV file without contacts. The parameterised suite carries the Exchange/ prefix in its name, so
// this plain test forms a suite of its own.
TEST(HeaderlessFiveColumns, AFileOfOtherListsOnlyIsRefused) {
  // abook's CSV export: name, e-mail, telephone numbers.
  ContactFile file = readContactFile("Zoe Smith,zoe@example.com,555-1234,,\nBob Ray,bob@example.com,,555-9876,\n");
  EXPECT_EQ(file.format, ContactFormat::None);
  EXPECT_NE(file.problem.find("no row holds a postal address"), std::string::npos) << file.problem;
}

struct ColumnsCase {
  const char* label;
  // One role for each column, from left to right; "-" passes a column over, as with the x in the
  // first row of the table.
  std::string list;
  std::string file;
  std::vector<std::string> records;
};

void PrintTo(const ColumnsCase& c, std::ostream* os) { *os << c.label; }

class NamedColumns : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(NamedColumns, OverrideTheHeader) {
  std::string unknown;
  ReadOptions options;
  options.columns = csvColumnList(GetParam().list, unknown);
  // A list that could not be understood must fail here; the reader would otherwise run without the
  // column roles the row is about.
  ASSERT_TRUE(options.columns) << unknown;
  ContactFile file = readContactFile(GetParam().file, options);
  ASSERT_EQ(file.format, ContactFormat::Csv) << file.problem;
  EXPECT_EQ(records(file), GetParam().records);
}

// The list wins over the header: with "-,name,street,city" the Company column supplies the name,
// and x is dropped. Five columns given roles are no longer read as five record lines: first and
// last join into one name, and the postcode goes after the city. "alpha,beta" shows that a first
// row is passed over only if it is recognised as a header; otherwise it becomes a record.
INSTANTIATE_TEST_SUITE_P(
    Exchange, NamedColumns,
    ::testing::Values(
        ColumnsCase{"without_a_header", "name,-,street,city,state,zip", "Zoe Smith,x,1 Infinite Loop,Cupertino,CA,95014\n",
                    {"Zoe Smith | 1 Infinite Loop | CUPERTINO, CA 95014"}},
        // A header row is passed over, and the list says what its columns are.
        ColumnsCase{"header_skipped_and_overridden", "-,name,street,city",
                    "Name,Company,Street,City\nx,Acme,1 Elm St,Anytown\n", {"Acme | 1 Elm St | ANYTOWN"}},
        ColumnsCase{"five_columns_by_role", "first,last,street,postcode,city", "Ann,Lee,1 Elm St,12345,Anytown\n",
                    {"Ann Lee | 1 Elm St | ANYTOWN 12345"}},
        ColumnsCase{"a_row_that_is_no_header_is_a_record", "name,street", "alpha,beta\n", {"alpha | beta"}}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

struct RefusedCase {
  const char* label;
  std::string file;
  // Only a part of the reader's message, so its wording around that part may change without
  // breaking the row.
  const char* problem;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label; }

class RefusedFile : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFile, SaysWhy) {
  ContactFile file = readContactFile(GetParam().file);
  EXPECT_EQ(file.format, ContactFormat::None);
  EXPECT_TRUE(file.contacts.empty());
  EXPECT_NE(file.problem.find(GetParam().problem), std::string::npos) << file.problem;
}

INSTANTIATE_TEST_SUITE_P(
    Exchange, RefusedFile,
    ::testing::Values(
        RefusedCase{"unclosed_quote_on_the_first_row", "Name,Street,City\n\"Ann,1 A St,X\nBob,2 B St,Y\n",
                    "the quote that opens a cell on line 2 is never closed"},
        // A quoted cell over two lines that closes, then one that never does.
        RefusedCase{"unclosed_quote_after_a_closed_one", "Name,Street,City\n\"Ann\nLee\",1 A St,X\nBob,\"2 B St,Y\n\nCy,3,Z\n",
                    "the quote that opens a cell on line 4 is never closed"},
        RefusedCase{"unclosed_quote_on_the_last_line", "Name,Street,City\nAnn,1 A St,\"X", "on line 2 is never closed"},
        RefusedCase{"first_row_named_with_its_fields", "alpha,beta,gamma,delta,epsilon,zeta\n1,2,3,4,5,6\n",
                    "\"alpha\", \"beta\", \"gamma\", \"delta\", \"epsilon\", \"zeta\"; name its columns with --columns"},
        RefusedCase{"header_without_an_address", "Name,Company,Phone\nAnn,Acme,555\n", "names no part of an address"},
        RefusedCase{"nul_bytes", std::string("BEGIN:VCARD\n\0\0\0", 15), "neither"},
        RefusedCase{"only_blank_lines", "\r\n \r\n\t\n", "the file is empty"}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

// The first card has a name but no address, so it counts as a contact and yet gives no record. The
// note carries the line of the BEGIN that was never ended, here 5, and not the last line of the
// file.
TEST(VCardReader, ACardWithoutEndIsReadToTheEndAndNoted) {
  ContactFile file = readContactFile("BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nEND:VCARD\nBEGIN:VCARD\nFN:Bob\nADR:;;2 B St;Y;;;\n");
  ASSERT_EQ(file.format, ContactFormat::VCard) << file.problem;
  ASSERT_EQ(file.contacts.size(), 2u);
  EXPECT_EQ(records(file), std::vector<std::string>{"Bob | 2 B St | Y"});
  EXPECT_EQ(notes(file), "unended_card@5");
}

// A quote left open in a hand-edited parameter quotes nothing: the card keeps its address.
TEST(VCardReader, AQuoteLeftOpenInAParameterEndsAtTheFirstColon) {
  // If the open quote were honoured, the colon after home would belong to the parameter and the
  // address would be lost. The type in front of that colon still counts, which the last check
  // confirms.
  ContactFile file = readContactFile(
      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann\r\nADR;TYPE=\"home:;;20 Rue de Rivoli;Paris;;75004;France\r\nEND:VCARD\r\n");
  ASSERT_EQ(file.format, ContactFormat::VCard) << file.problem;
  EXPECT_EQ(records(file), std::vector<std::string>{"Ann | 20 Rue de Rivoli | 75004 PARIS | FRANCE"});
  ASSERT_EQ(file.contacts.size(), 1u);
  ASSERT_EQ(file.contacts[0].addresses.size(), 1u);
  EXPECT_TRUE(file.contacts[0].addresses[0].home);
}

// A UTF-8 file with a few bytes of windows-1252 keeps its UTF-8 and says which lines held
// the others; a file with no UTF-8 sequence at all is windows-1252 without a word.
TEST(ContactReader, ReadsAMixedFileLineByLine) {
  ContactFile mixed = readContactFile("Name,Street,City\nJos\xC3\xA9,1 A St,K\xF6ln\nAnn,2 B St,M\xC3\xBCnchen\nBo,3 \x80,Y\n");
  ASSERT_EQ(mixed.format, ContactFormat::Csv) << mixed.problem;
  EXPECT_EQ(records(mixed), (std::vector<std::string>{"José | 1 A St | KÖLN", "Ann | 2 B St | MÜNCHEN", "Bo | 3 EUR | Y"}));
  EXPECT_EQ(notes(mixed), "not_utf8@2 not_utf8@4");

  ContactFile windows1252 = readContactFile("Name,Street,City\nJos\xE9,1 A St,K\xF6ln\n");
  EXPECT_EQ(records(windows1252), std::vector<std::string>{"José | 1 A St | KÖLN"});
  EXPECT_EQ(notes(windows1252), "");

  // The literal is split after DF because a hexadecimal escape takes in each hexadecimal digit
  // that follows, and the e of the street name is one.
  ContactFile card = readContactFile("BEGIN:VCARD\nFN:J\xC3\xBCrgen\nADR:;;Stra\xDF" "e 1;K\xC3\xB6ln;;;\nEND:VCARD\n");
  EXPECT_EQ(records(card), std::vector<std::string>{"Jürgen | Straße 1 | KÖLN"});
  EXPECT_EQ(notes(card), "not_utf8@3");
}

// Nothing in a row or a card costs neither a contact nor a note.
TEST(ContactReader, PassesOverBlankRowsAndEmptyCards) {
  ContactFile csv = readContactFile("Name,Street,City\n,,\n  , ,\nAnn,1 A St,X\n,,\n");
  EXPECT_EQ(csv.contacts.size(), 1u);
  ContactFile five = readContactFile(",,,,\nANN,1 A ST,,,\n,,,,\n");
  EXPECT_EQ(five.contacts.size(), 1u);
  // Neither a version nor a photo makes a contact, but the cards still make the file a vCard file:
  // it is accepted with no contacts, while a file of blank lines is refused.
  ContactFile cards = readContactFile("BEGIN:VCARD\nVERSION:3.0\nEND:VCARD\nBEGIN:VCARD\nPHOTO:abc\nEND:VCARD\n");
  EXPECT_EQ(cards.format, ContactFormat::VCard);
  EXPECT_TRUE(cards.contacts.empty());
  EXPECT_TRUE(csv.notes.empty() && five.notes.empty() && cards.notes.empty());
}

// Two data rows follow the header and still there is one note, as it belongs to the header. Its
// text keeps the header's own spelling and order.
TEST(ContactReader, NamesAHeadersUnknownColumnsOnce) {
  ContactFile file = readContactFile("Name,Phone,Street,E-mail,City\nAnn,555,1 A St,a@b,X\nBo,556,2 B St,b@c,Y\n");
  ASSERT_EQ(file.notes.size(), 1u);
  EXPECT_EQ(file.notes[0].kind, ReadNote::Kind::UnknownColumns);
  EXPECT_EQ(file.notes[0].text, "Phone, E-mail");
}

}  // namespace
}  // namespace markat::exchange
