// Names in the Latin form their file gives, the company cards, the address's own
// formatted text: from the file to the record and the report.
#include <gtest/gtest.h>

#include "model/exchange/ContactReader.h"
#include "model/exchange/ExchangeTestSupport.h"
#include "model/exchange/ImportPlan.h"
#include "support/CaseLabel.h"

namespace markat::exchange {
namespace {

// Takes a whole file from its bytes to the finished record: readContactFile turns the text into
// contacts, planImport lays them out with ICU's transliteration, and the resulting lines and
// layout remarks are compared with the case. Every case holds one contact and must give exactly
// one record. The expected lines thus show the joint result of reading, choosing between
// alternatives, romanising and laying out, and a failure may come from any of these steps. The
// sender's country is part of the input, because it decides whether the country line is written.
struct FileCase {
  // Also becomes the test's name through caseLabel, and GoogleTest needs those names to be unique
  // within the suite.
  std::string label;
  // The complete file, line ends included. Nothing tells the reader which format it is, so the
  // text itself must show whether it is vCard, CSV or LDIF.
  std::string file;
  std::string expected;                // shown(): the one record's lines joined by " | "
  // Remarks speak of choices the user may want to check, such as which of two addresses was taken
  // or which lines lack a Latin form. An empty list is a claim too: the case then fails if a
  // layout remark turns up.
  std::vector<std::string> remarks;    // the report's layout lines
  // The default lets most cases leave this out. It must stay the last field, since the cases are
  // filled by position. The two Rivoli label cases show its effect: from US the record ends in
  // FRANCE, from FR that line is gone.
  std::string senderCountry = "US";
};

// Without this GoogleTest would print the parameter in its own generic way, file text and all; the
// label is enough to find the case.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.label; }

class FromTheFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(FromTheFile, GivesTheRecordAndTheReport) {
  // The contacts are used further down, so the result is kept for the whole test and not just
  // asked for its format.
  ContactFile file = readContactFile(GetParam().file);
  // ASSERT, not EXPECT: a file that was not recognised has nothing to lay out, and the reader's
  // own problem text says more than a mismatch of records would.
  ASSERT_NE(file.format, ContactFormat::None) << file.problem;
  LayoutOptions options;
  // Set before planning, as the layout reads it for the country line, and for places such as
  // Puerto Rico: sent from the US, that address ends in "SAN JUAN, PR 00907" with no country line.
  options.senderCountry = GetParam().senderCountry;
  // The empty first argument is the existing list, so neither a duplicate of it nor the 250-record
  // limit can skip the contact.
  ImportPlan plan = planImport({}, file.contacts, test::icuTransliterator(), options);
  // Comparing with a list of one also catches a contact that was skipped or read twice.
  EXPECT_EQ(test::shown(plan.records), std::vector<std::string>{GetParam().expected});
  // Only notes of the Layout kind are collected. The Cyrillic cases expect no remark although
  // their text is romanised, so a note about transliteration has to come under another kind and is
  // left to the plan's own tests.
  std::vector<std::string> remarks;
  for (const ImportNote& note : plan.notes)
    if (note.kind == ImportNote::Kind::Layout) remarks.push_back(note.remark.text);
  // Both the wording and the order of the remarks are compared.
  EXPECT_EQ(remarks, GetParam().remarks);
}

// Wraps properties into one vCard 4.0. Each property passed in must bring its own CRLF, because
// END:VCARD is put straight after the text; without it the last property would run into the end
// line and the card would have no end.
std::string card(const std::string& properties) {
  // The version is fixed at 4.0. Cases about the separate LABEL property of version 3.0 therefore
  // write out their card in full.
  return "BEGIN:VCARD\r\nVERSION:4.0\r\n" + properties + "END:VCARD\r\n";
}

// An address already in Latin letters, so that a case using it tests the name alone. The two empty
// fields in front are the PO box and the extended address; then come street, city, region,
// postcode and country, which give "1-1 Chiyoda | Chiyoda-ku, TOKYO | 100-0001 | JAPAN".
const std::string kTokyo = "ADR;TYPE=home:;;1-1 Chiyoda;Chiyoda-ku;Tokyo;100-0001;Japan\r\n";

// Text that code page 437 can hold stays as it is, so "Müllerstraße" wins over the English
// alternative and "José" over the phonetic name. Otherwise a Latin form in the file comes first,
// then romanising by the language the file names, then by that of the country: "Киев" gives KIYEV
// marked as ru and KYEV unmarked in Ukraine. A label is taken as written if it fits. With the
// name, the five lines of the London label would make six, so city and postcode are joined to
// "London, SW1A 1AA".
INSTANTIATE_TEST_SUITE_P(
    Exchange, FromTheFile,
    ::testing::Values(
        FileCase{"altid_latin_alternative", card("FN;ALTID=1;LANGUAGE=ja:山田 太郎\r\nFN;ALTID=1;LANGUAGE=ja-Latn:Taro Yamada\r\n" + kTokyo),
                 "Taro Yamada | 1-1 Chiyoda | Chiyoda-ku, TOKYO | 100-0001 | JAPAN", {}},
        // An address's alternatives are one address: the Latin one is laid out, wherever it stands.
        FileCase{"altid_latin_address",
                 card("FN;ALTID=1;LANGUAGE=ja:山田 太郎\r\nFN;ALTID=1;LANGUAGE=ja-Latn:Taro Yamada\r\n"
                      "ADR;ALTID=2;LANGUAGE=ja;TYPE=home:;;千代田1-1;千代田区;東京都;100-0001;日本\r\n"
                      "ADR;ALTID=2;LANGUAGE=ja-Latn;TYPE=home:;;1-1 Chiyoda;Chiyoda-ku;Tokyo;100-0001;Japan\r\n"),
                 "Taro Yamada | 1-1 Chiyoda | Chiyoda-ku, TOKYO | 100-0001 | JAPAN", {}},
        FileCase{"altid_latin_address_first",
                 card("FN:Taro Yamada\r\nADR;ALTID=1;LANGUAGE=en:;;1-1 Chiyoda;Chiyoda-ku;Tokyo;100-0001;Japan\r\n"
                      "ADR;ALTID=1;LANGUAGE=ja:;;千代田1-1;千代田区;東京都;100-0001;日本\r\n"),
                 "Taro Yamada | 1-1 Chiyoda | Chiyoda-ku, TOKYO | 100-0001 | JAPAN", {}},
        FileCase{"altid_cyrillic_address_with_its_latin_form",
                 card("FN:Ivan Petrov\r\nADR;ALTID=1;LANGUAGE=ru:;;ул. Тверская, 7;Москва;;125009;Россия\r\n"
                      "ADR;ALTID=1;LANGUAGE=ru-Latn:;;ul. Tverskaya, 7;Moscow;;125009;\r\n"),
                 "Ivan Petrov | UL. TVERSKAYA, 7 | MOSCOW | 125009 | RUSSIAN FEDERATION", {}},
        FileCase{"altid_address_in_code_page_437_kept",
                 card("FN:Anna Huber\r\nADR;ALTID=1;LANGUAGE=de:;;Müllerstraße 12;München;;80331;Deutschland\r\n"
                      "ADR;ALTID=1;LANGUAGE=en:;;Muellerstrasse 12;Munich;;80331;Germany\r\n"),
                 "Anna Huber | Müllerstraße 12 | 80331 MÜNCHEN | GERMANY", {}},
        FileCase{"altid_of_another_address_not_taken",
                 card("FN:Ivan Petrov\r\nADR;ALTID=1:;;ул. Тверская, 7;Москва;;125009;Россия\r\n"
                      "ADR;ALTID=2:;;1 Main St;Seattle;WA;98101;USA\r\n"),
                 "Ivan Petrov | UL. TVERSKAYA, 7 | MOSKVA | 125009 | RUSSIAN FEDERATION", {"2 addresses: took the first one"}},
        // The language the file gives reads the text before the country's does.
        FileCase{"vcard_language_of_the_address",
                 card("FN:Ivan Petrov\r\nADR;LANGUAGE=ru:;;ул. Крещатик, 22;Киев;;01001;Украина\r\n"),
                 "Ivan Petrov | ul. Kreshchatik, 22 | KIYEV | 01001 | UKRAINE", {}},
        FileCase{"address_without_a_language_read_as_its_countrys",
                 card("FN:Ivan Petrov\r\nADR:;;ул. Крещатик, 22;Киев;;01001;Украина\r\n"),
                 "Ivan Petrov | ul. Kreshchatyk, 22 | KYEV | 01001 | UKRAINE", {}},
        FileCase{"vcard_language_without_a_romanisation_gives_way_to_the_countrys",
                 card("FN:Ivan Petrov\r\nADR;LANGUAGE=en:;;ул. Тверская, 7;Москва;;125009;Россия\r\n"),
                 "Ivan Petrov | UL. TVERSKAYA, 7 | MOSKVA | 125009 | RUSSIAN FEDERATION", {}},
        FileCase{"vcard_language_of_the_name",
                 card("FN;LANGUAGE=ru:Юрий Гагарин\r\nADR:;;1 Main St;Seattle;WA;98101;USA\r\n"),
                 "Yuriy Gagarin | 1 Main St | SEATTLE, WA 98101", {}},
        FileCase{"country_named_in_the_files_language",
                 card("FN:Anna Huber\r\nADR;LANGUAGE=cy:;;Hauptstraße 5;Köln;;50667;Yr Almaen\r\n"),
                 "Anna Huber | Hauptstraße 5 | 50667 KÖLN | GERMANY", {}},
        FileCase{"outlook_language_column",
                 "First Name,Last Name,Language,Home Street,Home City,Home Postal Code,Home Country/Region\r\n"
                 "Ivan,Petrov,ru,ул. Крещатик 22,Киев,01001,Ukraine\r\n",
                 "Ivan Petrov | ul. Kreshchatik 22 | KIYEV | 01001 | UKRAINE", {}},
        FileCase{"language_column_naming_a_language_passed_over",
                 "First Name,Last Name,Language,Home Street,Home City,Home Postal Code,Home Country/Region\r\n"
                 "Ivan,Petrov,Russian,ул. Крещатик 22,Киев,01001,Ukraine\r\n",
                 "Ivan Petrov | ul. Kreshchatyk 22 | KYEV | 01001 | UKRAINE", {}},
        FileCase{"google_older_yomi_columns",
                 "Name,Given Name,Family Name,Given Name Yomi,Family Name Yomi,Address 1 - Street,Address 1 - Region,"
                 "Address 1 - Postal Code,Address 1 - Country\r\n"
                 "山田 太郎,太郎,山田,タロウ,ヤマダ,1-1 Chiyoda,Tokyo,100-0001,Japan\r\n",
                 "Tarou Yamada | 1-1 Chiyoda, TOKYO | 100-0001 | JAPAN", {}},
        FileCase{"phonetic_fields_in_kana", card("FN:山田 太郎\r\nX-PHONETIC-FIRST-NAME:タロウ\r\nX-PHONETIC-LAST-NAME:ヤマダ\r\n" + kTokyo),
                 "Tarou Yamada | 1-1 Chiyoda | Chiyoda-ku, TOKYO | 100-0001 | JAPAN", {}},
        FileCase{"google_phonetic_columns",
                 "First Name,Last Name,Phonetic First Name,Phonetic Last Name,Address 1 - Street,Address 1 - City,"
                 "Address 1 - Region,Address 1 - Postal Code,Address 1 - Country\r\n"
                 "太郎,山田,Taro,Yamada,1-1 Chiyoda,Chiyoda-ku,Tokyo,100-0001,Japan\r\n",
                 "Taro Yamada | 1-1 Chiyoda | Chiyoda-ku, TOKYO | 100-0001 | JAPAN", {}},
        FileCase{"cjk_name_without_a_latin_form", card("FN:山田 太郎\r\n" + kTokyo),
                 "shan tián tài láng | 1-1 Chiyoda | Chiyoda-ku, TOKYO | 100-0001 | JAPAN",
                 {"no Latin form of the name in the file; check line 1"}},
        FileCase{"cjk_address_without_a_latin_form",
                 card("FN:Taro Yamada\r\nADR:;;千代田1-1;千代田区;東京都;100-0001;日本\r\n"),
                 "Taro Yamada | qian dài tián1-1 | qian dài tián qu, DONG JING | 100-0001 | JAPAN",
                 {"no Latin form of the address in the file; check lines 2-3"}},
        FileCase{"name_in_code_page_437_kept", card("FN:José Müller\r\nX-PHONETIC-FIRST-NAME:Hose\r\n" + kTokyo),
                 "José Müller | 1-1 Chiyoda | Chiyoda-ku, TOKYO | 100-0001 | JAPAN", {}},
        FileCase{"apple_company_card",
                 card("FN:Apple Inc.\r\nN:;;;;\r\nORG:Apple Inc.\r\nX-ABShowAs:COMPANY\r\n"
                      "ADR;TYPE=work:;;1 Apple Park Way;Cupertino;CA;95014;USA\r\n"),
                 "Apple Inc. | 1 Apple Park Way | CUPERTINO, CA 95014", {}},
        FileCase{"work_address_with_its_company",
                 card("FN:Tim Cook\r\nORG:Apple Inc.\r\nADR;TYPE=home:;;2 Elm St;Palo Alto;CA;94301;USA\r\n"
                      "ADR;TYPE=work;PREF=1:;;1 Apple Park Way;Cupertino;CA;95014;USA\r\n"),
                 "Tim Cook | Apple Inc. | 1 Apple Park Way | CUPERTINO, CA 95014", {"2 addresses: took the preferred one"}},
        // The formatted text as it stands, its country line by the sender's rule.
        FileCase{"vcard_label_parameter",
                 card("FN:Jean Dupont\r\nADR;LABEL=\"20 rue de Rivoli\\n75004 Paris\\nFrance\":;;20 Rue de Rivoli;Paris;;75004;France\r\n"),
                 "Jean Dupont | 20 rue de Rivoli | 75004 Paris | FRANCE", {}},
        FileCase{"vcard_label_domestic",
                 card("FN:Jean Dupont\r\nADR;LABEL=\"20 rue de Rivoli\\n75004 Paris\\nFrance\":;;20 Rue de Rivoli;Paris;;75004;France\r\n"),
                 "Jean Dupont | 20 rue de Rivoli | 75004 Paris", {}, "FR"},
        FileCase{"label_naming_its_country_in_the_countrys_language",
                 card("FN:Anna Huber\r\nADR;LABEL=\"Hauptstraße 5\\n50667 Köln\\nDeutschland\":;;Hauptstraße 5;Köln;;50667;DE\r\n"),
                 "Anna Huber | Hauptstraße 5 | 50667 Köln | GERMANY", {}},
        FileCase{"vcard30_label_property",
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nADR;TYPE=HOME:;;1 Main St;Seattle;WA;98101;\r\n"
                 "LABEL;TYPE=HOME:1 Main Street\\nSeattle WA 98101\r\nEND:VCARD\r\n",
                 "Ann Lee | 1 Main Street | Seattle WA 98101", {}},
        // A label that only lists the fields, the city apart from the postcode its format
        // joins, is an address book's own order: the format lays it out.
        FileCase{"vcard30_label_of_fields_a_line_each",
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jean Dupont\r\nADR;TYPE=HOME:;;20 Rue de Rivoli;Paris;;75004;France\r\n"
                 "LABEL;TYPE=HOME:20 Rue de Rivoli\\nParis\\n75004\\nFrance\r\nEND:VCARD\r\n",
                 "Jean Dupont | 20 Rue de Rivoli | 75004 PARIS | FRANCE", {}},
        FileCase{"label_of_fields_in_the_formats_own_lines_kept",
                 card("FN:Ann Lee\r\nADR;LABEL=\"12 St James Sq\\nLondon\\nSW1Y 4JH\":;;12 St James Sq;London;;SW1Y 4JH;UK\r\n"),
                 "Ann Lee | 12 St James Sq | London | SW1Y 4JH | UNITED KINGDOM", {}},
        // An ADR whose fields are empty is its label: as it stands where it fits, its lines
        // joined (none left out) where it does not, its last line naming the country.
        FileCase{"label_alone", card("FN:Ann Lee\r\nADR;LABEL=\"Flat 1\\n22 Acacia Ave\\nSpringfield, IL 62701\":;;;;;;\r\n"),
                 "Ann Lee | Flat 1 | 22 Acacia Ave | Springfield, IL 62701", {}},
        FileCase{"label_alone_past_five_lines",
                 card("FN:Ann Lee\r\nADR;LABEL=\"Flat 1\\n22 Acacia Ave\\nLondon\\nSW1A 1AA\\nUK\":;;;;;;\r\n"),
                 "Ann Lee | Flat 1 | 22 Acacia Ave | London, SW1A 1AA | UNITED KINGDOM", {}},
        FileCase{"ldif_postal_address_names_its_country",
                 "dn: cn=Hans Muster\ncn: Hans Muster\nhomePostalAddress: Bahnhofstrasse 1$8001 Zürich$Schweiz\n",
                 "Hans Muster | Bahnhofstrasse 1 | 8001 Zürich | SWITZERLAND", {}},
        FileCase{"label_that_begins_with_the_name_and_company",
                 card("FN:Tim Cook\r\nORG:Apple Inc.\r\nADR;TYPE=work;LABEL=\"Tim Cook\\nApple Inc.\\n1 Apple Park Way\\nCupertino, CA "
                      "95014\":;;1 Apple Park Way;Cupertino;CA;95014;\r\n"),
                 "Tim Cook | Apple Inc. | 1 Apple Park Way | Cupertino, CA 95014", {}},
        // A place the USPS serves by ZIP is US mail from the US: its label, written for mail
        // from abroad, gives way to its fields with its code as the state; a label alone
        // loses its country line.
        FileCase{"territory_label_gives_way_to_its_fields",
                 card("FN:Ann Lee\r\nADR;LABEL=\"1 Calle Fortaleza\\nSan Juan 00907\\nPuerto Rico\":;;1 Calle Fortaleza;"
                      "San Juan;;00907;Puerto Rico\r\n"),
                 "Ann Lee | 1 Calle Fortaleza | SAN JUAN, PR 00907", {}},
        FileCase{"territory_label_alone",
                 card("FN:Ann Lee\r\nADR;LABEL=\"1 Calle Fortaleza\\nSan Juan PR 00907\\nPuerto Rico\":;;;;;;\r\n"),
                 "Ann Lee | 1 Calle Fortaleza | San Juan PR 00907", {}},
        FileCase{"formatted_that_does_not_fit_gives_way_to_the_fields",
                 card("FN:Ann Lee\r\nADR;LABEL=\"1 Main Street, Building Nineteen West, Floor 3\\nSeattle WA 98101\":;;1 Main St;"
                      "Seattle;WA;98101;\r\n"),
                 "Ann Lee | 1 Main St | SEATTLE, WA 98101", {}}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

}  // namespace
}  // namespace markat::exchange
