// The readers on the shapes that trip simple ones: quoting, encodings, folding, escapes.
#include <csv.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "model/exchange/ContactReader.h"
#include "model/exchange/CsvReader.h"
#include "model/exchange/ExchangeTestSupport.h"
#include "model/exchange/ImportPlan.h"
#include "model/exchange/VCardReader.h"
#include "support/CaseLabel.h"

namespace markat::exchange {
namespace {

// Runs the vCard, CSV, LDIF and abook readers on short files, at two depths. Tests that go through
// the records helper let readContactFile recognise the format, then plan an import into an empty
// list and compare the finished lines, so layout has its say in the result. Tests that call
// readVCards or readCsvContacts directly look at the contact's fields before any layout. The files
// are built in the code, save for two LDIF fixtures, and several cases differ from each other by
// nothing but encoding or separator.
std::vector<std::string> records(std::string_view file) {
  ContactFile read = readContactFile(file);
  EXPECT_NE(read.format, ContactFormat::None) << read.problem;
  return test::shown(planImport({}, read.contacts, test::icuTransliterator()).records);
}

// Works for ASCII alone: the second byte of each unit is simply zero. The byte order mark in front
// is what tells the two orders apart.
std::string utf16(std::string_view ascii, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : ascii) {
    out += little ? c : '\0';
    out += little ? '\0' : c;
  }
  return out;
}

// One contact whose fields hold no comma, quote or line break. That lets the encoding cases change
// its separator by plain replacement.
const std::string kThunderbirdRows =
    "First Name,Last Name,Display Name,Home Address,Home City,Home State,Home ZipCode\r\n"
    "Ann,Lee,Ann Lee,1 Elm St,Anytown,ST,12345\r\n";

TEST(CsvReader, QuotedFieldsKeepCommasQuotesAndLineBreaks) {
  // A doubled quote stands for one quote, and the CRLF inside the quoted street makes two address
  // lines, not a new row. With no state column the last line is just "ANYTOWN 12345".
  EXPECT_EQ(records("Display Name,Home Address,Home City,Home ZipCode\n"
                    "\"Lee, Ann \"\"Annie\"\"\",\"Flat 2\r\n1 Elm St\",Anytown,12345\n"),
            std::vector<std::string>{"Lee, Ann \"Annie\" | Flat 2 | 1 Elm St | ANYTOWN 12345"});
}

class CsvEncoding : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

// The same one contact must come out whichever encoding, byte order mark or separator the file
// uses.
TEST_P(CsvEncoding, ReadsTheSameRows) {
  EXPECT_EQ(records(GetParam().second), std::vector<std::string>{"Ann Lee | 1 Elm St | ANYTOWN, ST 12345"});
}

// Changes separators without regard to quoting, so the text passed in must not have the character
// inside a field.
std::string replaced(std::string text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
  return text;
}

INSTANTIATE_TEST_SUITE_P(Exchange, CsvEncoding,
                         ::testing::Values(std::pair{"utf8", kThunderbirdRows}, std::pair{"utf8_mark", "\xEF\xBB\xBF" + kThunderbirdRows},
                                           std::pair{"utf16_little_endian", utf16(kThunderbirdRows, true)},
                                           std::pair{"utf16_big_endian", utf16(kThunderbirdRows, false)},
                                           std::pair{"semicolons", replaced(kThunderbirdRows, ',', ';')},
                                           std::pair{"tabs", replaced(kThunderbirdRows, ',', '\t')}),
                         [](const auto& info) { return markat::test::caseLabel({info.param.first}); });

// Buffers past 1000 bytes cannot be had: a long cell stops the parse.
void* smallBuffersOnly(void* block, std::size_t size) { return size > 1000 ? nullptr : std::realloc(block, size); }

// Three rows, the middle one with a cell of 3,000 characters. Its buffer would have to grow past
// what smallBuffersOnly grants, so the parser runs out of memory after the first contact has been
// read.
TEST(CsvReader, AParseThatStopsShortFailsTheWholeFile) {
  std::string file = kThunderbirdRows + "Bo,Ray,Bo Ray," + std::string(3000, 'x') + ",Anytown,ST,12345\r\n" +
                     "Cy,Kim,Cy Kim,2 Elm St,Anytown,ST,12345\r\n";
  // Shows first that the file itself is sound: with the usual allocation all three contacts are
  // read.
  ASSERT_EQ(readCsvContacts(file).contacts.size(), 3u);
  CsvContacts read = readCsvContacts(file, smallBuffersOnly);
  // Ann's row came before the failure and is dropped as well; a list cut short must not look like
  // a complete one.
  EXPECT_TRUE(read.contacts.empty());
  EXPECT_TRUE(read.unreadable);
  EXPECT_EQ(read.problem, csv_strerror(CSV_ENOMEM));
  // The same allocator reads a short file, so it is the long cell that fails and not the allocator
  // as such.
  EXPECT_EQ(readCsvContacts(kThunderbirdRows, smallBuffersOnly).contacts.size(), 1u);
}

// The header names five plain lines. In the first row the empty cells drop out and the blanks
// before the name go, which leaves two lines; the row of nothing but commas gives no record.
TEST(CsvReader, FiveColumnRowsMoveUpPastAnEmptyFirstLine) {
  EXPECT_EQ(records("Line 1,Line 2,Line 3,Line 4,Line 5\r\n,  JANE DOE,,1 ELM ST,\r\n,,,,\r\n"),
            std::vector<std::string>{"JANE DOE | 1 ELM ST"});
}

TEST(CsvReader, ReadsEightBitFilesAsWindows1252) {
  // E9, DF and F6 are é, ß and ö in windows-1252, and 80 is the euro sign, which the layout then
  // writes as EUR.
  EXPECT_EQ(records("Display Name,Home Address,Home City\r\nJos\xE9 \x80,Stra\xDF" "e 1,K\xF6ln\r\n"),
            std::vector<std::string>{"José EUR | Straße 1 | KÖLN"});
}

TEST(CsvReader, RefusesAHeaderOfUnknownColumns) {
  // Six columns, so the file cannot pass as five plain address lines either, and none of the names
  // belongs to a known address book.
  ContactFile file = readContactFile("alpha,beta,gamma,delta,epsilon,zeta\r\n1,2,3,4,5,6\r\n");
  EXPECT_EQ(file.format, ContactFormat::None);
  EXPECT_NE(file.problem.find("neither the header of a known address book nor five columns"), std::string::npos)
      << file.problem;
  // Lines of nothing but blanks hold no address list, whatever their number.
  EXPECT_EQ(readContactFile("\r\n \r\n").format, ContactFormat::None);
}

// Text of another shape, and bytes that are no text, are no address list.
TEST(ContactReader, RefusesFilesThatAreNeitherVCardNorAnAddressCsv) {
  // The length keeps the first 14 bytes, up to the fourth comma. That makes five columns, the last
  // one empty, so the shape alone would pass and the control bytes must decide. The literal is
  // split so that the E is not read as part of the hex escape.
  const std::string binary("\x7f" "ELF\x02\x01\x01,a,b,c,d\n", 14);
  for (const std::string& bytes : {std::string("hello world\n"), std::string("a,b\n1,2\n"),
                                   std::string("one\x1b[2Jtwo,x,y,z,w\n"), binary}) {
    ContactFile file = readContactFile(bytes);
    EXPECT_EQ(file.format, ContactFormat::None) << bytes;
    EXPECT_TRUE(file.contacts.empty()) << bytes;
    EXPECT_FALSE(file.problem.empty()) << bytes;
  }
  // The counterpart to the refusals: a single row of five columns is accepted without any header.
  EXPECT_EQ(readContactFile("Ann,1 A St,,Avon NY 12345,\r\n").format, ContactFormat::Csv);
}

// A line break followed by one blank or tab is a fold, and both go: "Lo", "ng" joins to "Long" and
// "Any", "town" to "Anytown". An escaped comma or semicolon is text, while a bare comma in the
// second card separates values.
TEST(VCardReader, UnfoldsUnescapesAndReadsEveryCard) {
  std::vector<Contact> cards = readVCards(
      "BEGIN:VCARD\nVERSION:3.0\nFN:Doe\\, Jane\\; Dr.\nADR;TYPE=home:;;12 Lo\n ng Street\\nRear;Any\n\ttown;ST;12345;\nEND:VCARD\n"
      "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Roe;John;Q,R;;\r\nADR:;;1 A St,Unit 2;B;;;\r\nEND:VCARD\r\n");
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].fullName, "Doe, Jane; Dr.");
  ASSERT_EQ(cards[0].addresses.size(), 1u);
  EXPECT_EQ(cards[0].addresses[0].streetLines, (std::vector<std::string>{"12 Long Street", "Rear"}));
  EXPECT_EQ(cards[0].addresses[0].locality, "Anytown");
  EXPECT_TRUE(cards[0].addresses[0].home);
  EXPECT_FALSE(cards[0].addresses[0].work);
  // Several values in one name field are kept apart by a line break, the same way as the lines of
  // a street.
  EXPECT_EQ(cards[1].middle, "Q\nR");
  EXPECT_EQ(cards[1].addresses[0].streetLines, (std::vector<std::string>{"1 A St", "Unit 2"}));
}

TEST(VCardReader, TellsHomeAndWorkAddressesApart) {
  std::vector<Contact> cards =
      readVCards("BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nADR;TYPE=work:;;1 Office Rd;X;;;\nADR;TYPE=HOME,pref:;;2 Home St;Y;;;\n"
                 "ADR:;;3 Other St;Z;;;\nEND:VCARD\nBEGIN:VCARD\nVERSION:2.1\nFN:Bo\nADR;WORK:;;4 Mill Ln;W;;;\nEND:VCARD\n");
  ASSERT_EQ(cards.size(), 2u);
  ASSERT_EQ(cards[0].addresses.size(), 3u);
  EXPECT_TRUE(cards[0].addresses[0].work && !cards[0].addresses[0].home);
  EXPECT_TRUE(cards[0].addresses[1].home && !cards[0].addresses[1].work);
  EXPECT_TRUE(!cards[0].addresses[2].home && !cards[0].addresses[2].work);
  ASSERT_EQ(cards[1].addresses.size(), 1u);
  EXPECT_TRUE(cards[1].addresses[0].work);
}

// Thunderbird's home and work attributes make two addresses, the home one first; abook's
// names say neither.
TEST(LdifReader, KeepsHomeAndWorkAddressesApart) {
  ContactFile file = readContactFile(test::fixture("thunderbird.ldif"));
  ASSERT_EQ(file.format, ContactFormat::Ldif) << file.problem;
  ASSERT_EQ(file.contacts.size(), 3u);
  // Refers into file, which must therefore outlive it.
  const std::vector<PostalAddress>& ann = file.contacts[0].addresses;
  ASSERT_EQ(ann.size(), 2u);
  EXPECT_TRUE(ann[0].home && !ann[0].work);
  EXPECT_EQ(ann[0].streetLines, (std::vector<std::string>{"1 Elm St", "Flat 2"}));
  EXPECT_TRUE(ann[1].work && !ann[1].home);
  EXPECT_EQ(ann[1].streetLines, std::vector<std::string>{"9 Work Rd"});
  // Postcodes are text; as a number this one would lose its leading zero.
  EXPECT_EQ(ann[1].postcode, "07001");
  EXPECT_EQ(file.contacts[1].organisation, "Weiss & Soehne");

  ContactFile abook = readContactFile(test::fixture("abook.ldif"));
  // The contacts are indexed from here on, so a wrong count has to stop the test.
  ASSERT_EQ(abook.contacts.size(), 2u);
  EXPECT_TRUE(!abook.contacts[0].addresses[0].home && !abook.contacts[0].addresses[0].work);
  ASSERT_EQ(abook.contacts[1].addresses.size(), 2u);
  EXPECT_TRUE(abook.contacts[1].addresses[0].home);
  // A postal address attribute is the address as written, its lines apart.
  EXPECT_EQ(abook.contacts[1].addresses[1].formatted, "1 Office Park\nShelbyville IL 62565");
}

struct StreetCase {
  std::string label;
  std::string file;
  std::string expected;  // shown(): the one record's lines joined by " | "
};

void PrintTo(const StreetCase& c, std::ostream* os) { *os << c.label; }

class StreetLines : public ::testing::TestWithParam<StreetCase> {};

// The PO box, extended address and street lines each format carries, laid out alike.
TEST_P(StreetLines, AreLaidOutAsTheFileHasThem) { EXPECT_EQ(records(GetParam().file), std::vector<std::string>{GetParam().expected}); }

// Puts the given attributes between a fixed name and company and a fixed work town. Each attribute
// must end with its own line break, and the empty line at the end closes the entry.
std::string ldifEntry(const std::string& attributes) {
  return "dn: cn=Ann Lee,mail=ann@example.com\ncn: Ann Lee\no: Acme\n" + attributes + "l: Worktown\nst: NJ\npostalCode: 07001\n\n";
}

// The box comes first, then the extended address, then the street, even where the Google columns
// stand in another order. A record has five lines at most: name, company, box, street, "Floor 3"
// and town would be six, so the box is left out.
INSTANTIATE_TEST_SUITE_P(
    Exchange, StreetLines,
    ::testing::Values(
        StreetCase{"ldif_po_box_and_street", ldifEntry("postOfficeBox: PO Box 12\nstreet: 9 Work Rd\n"),
                   "Ann Lee | Acme | PO Box 12 | 9 Work Rd | WORKTOWN, NJ 07001"},
        StreetCase{"ldif_po_box_alone", ldifEntry("postOfficeBox: PO Box 12\n"), "Ann Lee | Acme | PO Box 12 | WORKTOWN, NJ 07001"},
        // Past five lines the box goes: the letter reaches the street as well.
        StreetCase{"ldif_po_box_left_out_past_five_lines",
                   ldifEntry("postOfficeBox: PO Box 12\nstreet: 9 Work Rd\nmozillaWorkStreet2: Floor 3\n"),
                   "Ann Lee | Acme | 9 Work Rd | Floor 3 | WORKTOWN, NJ 07001"},
        // Thunderbird writes an address of two lines in one base64 value.
        StreetCase{"ldif_street_with_a_line_break", ldifEntry("street:: OSBXb3JrIFJkDQpTdWl0ZSA0\n"),
                   "Ann Lee | Acme | 9 Work Rd | Suite 4 | WORKTOWN, NJ 07001"},
        StreetCase{"ldif_po_box_with_a_line_break", ldifEntry("postOfficeBox:: UE8gQm94IDEyDQpTdGF0aW9uIEE=\n"),
                   "Ann Lee | Acme | PO Box 12 | Station A | WORKTOWN, NJ 07001"},
        StreetCase{"abook_second_address_line",
                   "[format]\nprogram=abook\n\n[0]\nname=Ann Lee\naddress=9 Work Rd\naddress2=Suite 4\ncity=Worktown\n"
                   "state=NJ\nzip=07001\n",
                   "Ann Lee | 9 Work Rd | Suite 4 | WORKTOWN, NJ 07001"},
        StreetCase{"vcard_po_box_extended_and_street", "BEGIN:VCARD\nVERSION:3.0\nFN:Ann Lee\nADR:PO Box 12;Suite 4;9 Work Rd;Worktown;NJ;07001;\nEND:VCARD\n",
                   "Ann Lee | PO Box 12 | Suite 4 | 9 Work Rd | WORKTOWN, NJ 07001"},
        StreetCase{"google_po_box_extended_and_street",
                   "First Name,Last Name,Address 1 - Street,Address 1 - City,Address 1 - PO Box,Address 1 - Region,"
                   "Address 1 - Postal Code,Address 1 - Extended Address\nAnn,Lee,9 Work Rd,Worktown,PO Box 12,NJ,07001,Suite 4\n",
                   "Ann Lee | PO Box 12 | Suite 4 | 9 Work Rd | WORKTOWN, NJ 07001"}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

// Version 2.1 differs from the later ones twice: a comma in the street is plain text, so it stays
// one line, and unfolding removes the line break alone, so the blank that follows it remains in
// "Any town".
TEST(VCardReader, Version21KeepsCommasAndFoldingBlanks) {
  std::vector<Contact> cards = readVCards("BEGIN:VCARD\nVERSION:2.1\nADR:;;1 Main St, Apt 4;Any\n town;;;\nEND:VCARD\n");
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].addresses[0].streetLines, (std::vector<std::string>{"1 Main St, Apt 4"}));
  EXPECT_EQ(cards[0].addresses[0].locality, "Any town");
}

// A number too large for int is held at the largest int and does not wrap round, which could have
// made it the most preferred. A plus sign is accepted, and a negative number reads as 0.
TEST(VCardReader, AHugePreferenceCountsAsTheLeastPreferred) {
  std::vector<Contact> cards = readVCards(
      "BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nADR;PREF=99999999999999999999:;;1 Far St;X;;;\n"
      "ADR;PREF=+2:;;2 Near St;Y;;;\nADR;PREF=-3:;;3 Odd St;Z;;;\nEND:VCARD\n");
  ASSERT_EQ(cards.size(), 1u);
  ASSERT_EQ(cards[0].addresses.size(), 3u);
  EXPECT_EQ(cards[0].addresses[0].preference, std::numeric_limits<int>::max());
  EXPECT_EQ(cards[0].addresses[1].preference, 2);
  EXPECT_EQ(cards[0].addresses[2].preference, 0);
  // Even the least preference counts for more than none: the first address is taken over the one
  // marked as home.
  EXPECT_EQ(records("BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nADR;PREF=99999999999999999999:;;1 Far St;X;;;\n"
                    "ADR;TYPE=home:;;2 Home St;Y;;;\nEND:VCARD\n"),
            std::vector<std::string>{"Ann | 1 Far St | X"});
}

// A photo's lines are passed over whole, and a name folded before its colon is still read.
TEST(VCardReader, PassesOverPropertiesItDoesNotReadWithTheirFolds) {
  // Three lines look like addresses or parts of one. The first begins with a blank and so
  // continues the photo. The second follows a line ending in "=", the soft line break of
  // quoted-printable, and so belongs to the note. "AD" and " R:" join to a real ADR, which means
  // folds must be undone before the property's name is looked at.
  std::vector<Contact> cards = readVCards(
      "BEGIN:VCARD\nVERSION:3.0\nPHOTO;ENCODING=b:QUJD\n ADR:;;9 Photo St;X;;;\nNOTE;ENCODING=QUOTED-PRINTABLE:a=\nADR:;;8 Note St;Y;;;\n"
      "FN:Ann\nAD\n R:;;1 Real St;Z;;;\nEND:VCARD\n");
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].fullName, "Ann");
  ASSERT_EQ(cards[0].addresses.size(), 1u);
  EXPECT_EQ(cards[0].addresses[0].streetLines, std::vector<std::string>{"1 Real St"});
}

// The inner card stands for the AGENT and must not add a contact, nor may its name or address
// reach the outer one. Its END:VCARD closes just the inner card: the address after it still
// belongs to Boss.
TEST(VCardReader, IgnoresNestedCardsAndTextOutsideCards) {
  std::vector<Contact> cards = readVCards(
      "junk\nBEGIN:VCARD\nVERSION:2.1\nFN:Boss\nAGENT:\nBEGIN:VCARD\nFN:Assistant\nADR:;;9 Side St;X;;;\nEND:VCARD\n"
      "ADR:;;1 Top St;Y;;;\nEND:VCARD\ntrailing\n");
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].fullName, "Boss");
  ASSERT_EQ(cards[0].addresses.size(), 1u);
  EXPECT_EQ(cards[0].addresses[0].streetLines, std::vector<std::string>{"1 Top St"});
}

}  // namespace
}  // namespace markat::exchange
