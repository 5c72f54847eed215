// Addresses laid out in their country's format, and read back from the record by it.
#include <gtest/gtest.h>

#include "model/exchange/AddressFormat.h"
#include "model/exchange/ContactReader.h"
#include "model/exchange/ExchangeTestSupport.h"
#include "model/exchange/ImportPlan.h"
#include "model/exchange/LineFitting.h"
#include "model/exchange/RecordLayout.h"
#include "model/exchange/VCardWriter.h"
#include "model/postnet/ZipCode.h"
#include "support/CaseLabel.h"

namespace markat::exchange {
namespace {

// Runs postal addresses through the layout and back. Each CountryCase gives an address as separate
// fields with the record lines it should become and the fields a vCard export should return;
// contactOf() and laidOut() turn it into a record, and three tests check the lines, the ZIP code
// found in them and the round trip through writeVCards and readContactFile. Later groups take the
// steps singly: the ADR line written from a stored record, formatAddress with empty fields,
// fitLines with lines that are too long, and what layOutContact leaves out past five lines. The
// last tests settle when a company is printed.
struct CountryCase {
  std::string label;
  std::vector<std::string> streets;
  std::string locality, region, postcode, country;
  std::string expected;  // shown(): lines joined by " | "
  // Taken from the record and not from the input, so it has the record's capitals and spelling.
  // Street lines are joined by "/", and a field the format does not hold comes back empty, as the
  // locality does for Singapore.
  std::string adr;       // the fields a vCard export gives back: street;locality;region;postcode;country
  // The rows are filled in by position, so one that sets usTerritory has to write out the sender
  // as well, even when it is US.
  std::string sender = "US";
  bool usTerritory = false;  // a place the USPS delivers as US mail (Puerto Rico, Guam, ...)
};

void PrintTo(const CountryCase& c, std::ostream* os) { *os << c.label; }

// The address is marked neither home nor work and the contact has no company; tests about those
// set them on the result. An empty country means the sender's own.
Contact contactOf(const CountryCase& c) {
  Contact contact;
  contact.fullName = "Ann Lee";
  PostalAddress address;
  address.streetLines = c.streets;
  address.locality = c.locality;
  address.region = c.region;
  address.postcode = c.postcode;
  address.country = c.country;
  contact.addresses.push_back(address);
  return contact;
}

LaidOutRecord laidOut(const Contact& contact, const std::string& sender) {
  LayoutOptions options;
  options.senderCountry = sender;
  std::optional<LaidOutRecord> record = layOutContact(contact, test::icuTransliterator(), options);
  // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
  // void. When there is no record the test goes on with an empty one and fails at its comparison,
  // without reading an empty optional.
  EXPECT_TRUE(record);
  return record.value_or(LaidOutRecord{});
}

// Three tests share this fixture, so each row of the table runs three times, and a new row needs
// correct values for all of them.
class CountryFormat : public ::testing::TestWithParam<CountryCase> {};

TEST_P(CountryFormat, LaysOutTheRecordInThatCountrysOrder) {
  EXPECT_EQ(test::shown(laidOut(contactOf(GetParam()), GetParam().sender).lines), GetParam().expected);
}

// Only a US address may end in what POSTNET reads as a ZIP code; a US one ends in its ZIP.
TEST_P(CountryFormat, LeavesABarCodeOnlyToADomesticUsAddress) {
  const CountryCase& c = GetParam();
  RecordLines lines = laidOut(contactOf(c), c.sender).lines;
  // The bar code wants bare digits, so "98101-1234" is compared as 981011234.
  std::string digits;
  for (char ch : c.postcode)
    if (ch >= '0' && ch <= '9') digits += ch;
  // The country is compared as text, and "US" is not among the spellings: a new domestic row
  // leaves the country empty, writes "USA" or sets usTerritory. In the remaining rows nothing may
  // be found, even where the postcode has five digits: 50667 KÖLN has GERMANY below it, and a
  // Korean address ending in 03187 gets a country line for this reason.
  const bool domesticUs = c.sender == "US" && (c.country.empty() || c.country == "USA" || c.usTerritory);
  EXPECT_EQ(postnet::findAddressZip(lines), domesticUs ? digits : "") << test::shown(lines);
}

TEST_P(CountryFormat, ComesBackFromAVCardExport) {
  const CountryCase& c = GetParam();
  RecordLines lines = laidOut(contactOf(c), c.sender).lines;
  // The sender is given to the export and again to the import below. A domestic record has no
  // country line, so both directions need the sender to know whose format to read it by: "75004
  // PARIS" splits into postcode and city only as an address of FR.
  ContactFile file = readContactFile(writeVCards({lines}, c.sender));
  ASSERT_EQ(file.contacts.size(), 1u);
  LayoutOptions options;
  options.senderCountry = c.sender;
  // The record made from the card has to equal the first one, so exporting and importing again
  // changes nothing.
  EXPECT_EQ(test::shown(planImport({}, file.contacts, test::icuTransliterator(), options).records),
            std::vector<std::string>{test::shown(lines)});
  ASSERT_EQ(file.contacts[0].addresses.size(), 1u);
  const PostalAddress& adr = file.contacts[0].addresses[0];
  std::string street;
  for (const std::string& line : adr.streetLines) street += (street.empty() ? "" : "/") + line;
  // Checked apart from the record, since two different splits can print the same lines: a region
  // read as part of the city would still give "00144 ROMA RM".
  EXPECT_EQ(street + ";" + adr.locality + ";" + adr.region + ";" + adr.postcode + ";" + adr.country, c.adr);
}

// The expected lines show more than their order. The country line is the name the layout prints,
// whatever the input used: DEU and Deutschland both give GERMANY. Capitals follow the format:
// Canada's covers the whole record, Switzerland's leaves Zürich as typed. Some letters change, as
// ł becomes l in Marszalkowska and São Paulo ends as SAO PAULO, while the Ö of KÖLN stays. A
// postcode gets the prefix its format has, so 8001 prints as CH-8001, yet adr holds the plain 8001
// because reading back takes the prefix off again.
INSTANTIATE_TEST_SUITE_P(
    Exchange, CountryFormat,
    ::testing::Values(
        CountryCase{"us", {"1 Main St"}, "Anytown", "ST", "12345", "USA", "Ann Lee | 1 Main St | ANYTOWN, ST 12345",
                    "1 Main St;ANYTOWN;ST;12345;"},
        CountryCase{"us_zip_plus_4", {"1 Main St"}, "Seattle", "WA", "98101-1234", "",
                    "Ann Lee | 1 Main St | SEATTLE, WA 98101-1234", "1 Main St;SEATTLE;WA;98101-1234;"},
        CountryCase{"ca", {"1 Yonge St"}, "Toronto", "ON", "M5V 2T6", "Canada",
                    "ANN LEE | 1 YONGE ST | TORONTO ON M5V 2T6 | CANADA", "1 YONGE ST;TORONTO;ON;M5V 2T6;CANADA"},
        CountryCase{"uk", {"12 St James Sq"}, "London", "", "SW1Y 4JH", "United Kingdom",
                    "Ann Lee | 12 St James Sq | LONDON | SW1Y 4JH | UNITED KINGDOM",
                    "12 St James Sq;LONDON;;SW1Y 4JH;UNITED KINGDOM"},
        CountryCase{"uk_by_its_common_code", {"10 Downing St"}, "London", "", "SW1A 2AA", "UK",
                    "Ann Lee | 10 Downing St | LONDON | SW1A 2AA | UNITED KINGDOM",
                    "10 Downing St;LONDON;;SW1A 2AA;UNITED KINGDOM"},
        CountryCase{"de_by_its_alpha_3_code", {"Hauptstraße 5"}, "Köln", "", "50667", "DEU",
                    "Ann Lee | Hauptstraße 5 | 50667 KÖLN | GERMANY", "Hauptstraße 5;KÖLN;;50667;GERMANY"},
        CountryCase{"de_by_its_own_name", {"Hauptstraße 5"}, "Köln", "", "50667", "Deutschland",
                    "Ann Lee | Hauptstraße 5 | 50667 KÖLN | GERMANY", "Hauptstraße 5;KÖLN;;50667;GERMANY"},
        // Names in a country's official languages beyond its likely one.
        // A postcode of the country's pattern is read back whole, not as a region and a postcode.
        CountryCase{"ie_by_its_irish_name", {"1 Sráid Grafton"}, "Baile Átha Cliath", "", "D02 X285", "Éire",
                    "Ann Lee | 1 Sráid Grafton | BAILE ATHA CLIATH | D02 X285 | IRELAND",
                    "1 Sráid Grafton;BAILE ATHA CLIATH;;D02 X285;IRELAND"},
        CountryCase{"lu_by_its_luxembourgish_name", {"1 Rue du Marché"}, "Luxembourg", "", "1111", "Lëtzebuerg",
                    "Ann Lee | 1 Rue du Marché | L-1111 LUXEMBOURG | LUXEMBOURG", "1 Rue du Marché;LUXEMBOURG;;1111;LUXEMBOURG"},
        CountryCase{"fr", {"20 Rue de Rivoli"}, "Paris", "", "75004", "France",
                    "Ann Lee | 20 Rue de Rivoli | 75004 PARIS | FRANCE", "20 Rue de Rivoli;PARIS;;75004;FRANCE"},
        CountryCase{"es", {"Calle Mayor 1"}, "Madrid", "Madrid", "28013", "ES",
                    "Ann Lee | Calle Mayor 1 | 28013 MADRID MADRID | SPAIN", "Calle Mayor 1;MADRID;MADRID;28013;SPAIN"},
        CountryCase{"it", {"Via Roma 1"}, "Roma", "RM", "00144", "Italia",
                    "Ann Lee | Via Roma 1 | 00144 ROMA RM | ITALY", "Via Roma 1;ROMA;RM;00144;ITALY"},
        CountryCase{"nl", {"Dam 1"}, "Amsterdam", "", "1012 JS", "Nederland",
                    "Ann Lee | Dam 1 | 1012 JS AMSTERDAM | NETHERLANDS", "Dam 1;AMSTERDAM;;1012 JS;NETHERLANDS"},
        CountryCase{"ch", {"Bahnhofstrasse 1"}, "Zürich", "", "8001", "Schweiz",
                    "Ann Lee | Bahnhofstrasse 1 | CH-8001 Zürich | SWITZERLAND", "Bahnhofstrasse 1;Zürich;;8001;SWITZERLAND"},
        CountryCase{"se", {"Storgatan 1"}, "Göteborg", "", "411 38", "Sverige",
                    "Ann Lee | Storgatan 1 | SE-411 38 GÖTEBORG | SWEDEN", "Storgatan 1;GÖTEBORG;;411 38;SWEDEN"},
        CountryCase{"pl", {"ul. Marszałkowska 1"}, "Warszawa", "", "00-238", "Polska",
                    "Ann Lee | ul. Marszalkowska 1 | 00-238 WARSZAWA | POLAND",
                    "ul. Marszalkowska 1;WARSZAWA;;00-238;POLAND"},
        // Japan's Latin format has no locality: the ward goes under the street.
        CountryCase{"jp_latin_order", {"1-1 Chiyoda"}, "Chiyoda-ku", "Tokyo", "100-0001", "Japan",
                    "Ann Lee | 1-1 Chiyoda | Chiyoda-ku, TOKYO | 100-0001 | JAPAN",
                    "1-1 Chiyoda/Chiyoda-ku;;TOKYO;100-0001;JAPAN"},
        CountryCase{"jp_without_a_ward", {"1-1 Chiyoda, Chiyoda-ku"}, "", "Tokyo", "100-0001", "Japan",
                    "Ann Lee | 1-1 Chiyoda, Chiyoda-ku, TOKYO | 100-0001 | JAPAN",
                    "1-1 Chiyoda, Chiyoda-ku;;TOKYO;100-0001;JAPAN"},
        CountryCase{"sg_city_in_the_format", {"1 Raffles Pl"}, "Singapore", "", "048616", "Singapore",
                    "Ann Lee | 1 Raffles Pl | SINGAPORE 048616 | REP. OF SINGAPORE",
                    "1 Raffles Pl;;;048616;REP. OF SINGAPORE"},
        CountryCase{"ru_without_a_region", {"ул. Тверская 7"}, "Москва", "", "125009", "Россия",
                    "Ann Lee | UL. TVERSKAYA 7 | MOSKVA | 125009 | RUSSIAN FEDERATION",
                    "UL. TVERSKAYA 7;MOSKVA;;125009;RUSSIAN FEDERATION"},
        // Formats written from the region down to the name are read bottom up: the name first.
        CountryCase{"by_name_first", {"vul. Lenina 1"}, "Minsk", "", "220030", "Belarus",
                    "Ann Lee | vul. Lenina 1 | 220030 MINSK | BELARUS", "vul. Lenina 1;MINSK;;220030;BELARUS"},
        CountryCase{"kz_name_first", {"ul. Abaya 1"}, "Almaty", "Almaty", "050000", "Kazakhstan",
                    "Ann Lee | ul. Abaya 1 | ALMATY | Almaty, 050000 | KAZAKHSTAN",
                    "ul. Abaya 1;ALMATY;Almaty;050000;KAZAKHSTAN"},
        CountryCase{"md_country_line_in_upper_case", {"bd. Ștefan cel Mare 1"}, "Chișinău", "", "2001", "Moldova",
                    "Ann Lee | bd. Stefan cel Mare 1 | MD-2001 CHISINAU | REP. MOLDOVA",
                    "bd. Stefan cel Mare 1;CHISINAU;;2001;REP. MOLDOVA"},
        CountryCase{"na_line_break_the_data_lacks_its_percent", {"1 Independence Ave"}, "Windhoek", "", "10005", "Namibia",
                    "Ann Lee | 1 Independence Ave | WINDHOEK | 10005 | NAMIBIA", "1 Independence Ave;WINDHOEK;;10005;NAMIBIA"},
        CountryCase{"br", {"Av. Paulista 1000"}, "São Paulo", "SP", "01310-100", "Brasil",
                    "Ann Lee | Av. Paulista 1000 | SAO PAULO-SP | 01310-100 | BRAZIL",
                    "Av. Paulista 1000;SAO PAULO;SP;01310-100;BRAZIL"},
        CountryCase{"unknown_country_kept_as_last_line", {"1 Lamp Post"}, "Cair Paravel", "", "", "Narnia",
                    "Ann Lee | 1 Lamp Post | CAIR PARAVEL | Narnia", "1 Lamp Post/CAIR PARAVEL/Narnia;;;;"},
        // The sender's own country has no country line; the sender's format is taken.
        CountryCase{"fr_from_france", {"20 Rue de Rivoli"}, "Paris", "", "75004", "", "Ann Lee | 20 Rue de Rivoli | 75004 PARIS",
                    "20 Rue de Rivoli;PARIS;;75004;", "FR"},
        CountryCase{"us_from_france", {"1 Main St"}, "Anytown", "ST", "12345", "US",
                    "Ann Lee | 1 Main St | ANYTOWN, ST 12345 | UNITED STATES", "1 Main St;ANYTOWN;ST;12345;UNITED STATES", "FR"},
        // A domestic address whose last line would end in five digits gets its country
        // line; the two lines above it are joined to make room.
        CountryCase{"kr_from_korea", {"1 Sejong-daero"}, "Jongno-gu", "Seoul", "03187", "",
                    "Ann Lee | 1 Sejong-daero | Jongno-gu | Seoul, 03187 | SOUTH KOREA",
                    "1 Sejong-daero;Jongno-gu;Seoul;03187;SOUTH KOREA", "KR"},
        // The places the USPS serves by ZIP are US mail from the US: the place's code as
        // the state, no country line, so that the bar code finds the ZIP.
        CountryCase{"pr_by_its_name", {"1 Calle Fortaleza"}, "San Juan", "", "00907", "Puerto Rico",
                    "Ann Lee | 1 Calle Fortaleza | SAN JUAN, PR 00907", "1 Calle Fortaleza;SAN JUAN;PR;00907;", "US", true},
        CountryCase{"pr_by_its_french_name_with_its_region", {"1 Calle Fortaleza"}, "San Juan", "Puerto Rico", "00907",
                    "Porto Rico", "Ann Lee | 1 Calle Fortaleza | SAN JUAN, PR 00907",
                    "1 Calle Fortaleza;SAN JUAN;PR;00907;", "US", true},
        CountryCase{"gu_whose_format_has_no_state", {"1 Marine Corps Dr"}, "Hagatna", "", "96910", "GU",
                    "Ann Lee | 1 Marine Corps Dr | HAGATNA, GU 96910", "1 Marine Corps Dr;HAGATNA;GU;96910;", "US", true},
        CountryCase{"vi_by_its_spanish_name", {"1 Main St"}, "Charlotte Amalie", "", "00802", "Islas Vírgenes de EE. UU.",
                    "Ann Lee | 1 Main St | CHARLOTTE AMALIE, VI 00802", "1 Main St;CHARLOTTE AMALIE;VI;00802;", "US", true},
        CountryCase{"as", {"PO Box 1"}, "Pago Pago", "AS", "96799", "American Samoa",
                    "Ann Lee | PO Box 1 | PAGO PAGO, AS 96799", "PO Box 1;PAGO PAGO;AS;96799;", "US", true},
        CountryCase{"mp", {"PO Box 10"}, "Saipan", "", "96950", "MP",
                    "Ann Lee | PO Box 10 | SAIPAN, MP 96950", "PO Box 10;SAIPAN;MP;96950;", "US", true},
        CountryCase{"mh", {"PO Box 2"}, "Majuro", "", "96960", "Marshall Islands",
                    "Ann Lee | PO Box 2 | MAJURO, MH 96960", "PO Box 2;MAJURO;MH;96960;", "US", true},
        // A state of Micronesia in the region goes above the city line the USPS reads.
        CountryCase{"fm_with_its_state", {"PO Box 3"}, "Kolonia", "Pohnpei", "96941", "Micronesia",
                    "Ann Lee | PO Box 3 | Pohnpei | KOLONIA, FM 96941", "PO Box 3/Pohnpei;KOLONIA;FM;96941;", "US", true},
        CountryCase{"pw", {"PO Box 4"}, "Koror", "", "96940", "Palau", "Ann Lee | PO Box 4 | KOROR, PW 96940",
                    "PO Box 4;KOROR;PW;96940;", "US", true},
        CountryCase{"us_with_a_territory_for_its_state", {"1 Calle Fortaleza"}, "San Juan", "PR", "00907-1234", "US",
                    "Ann Lee | 1 Calle Fortaleza | SAN JUAN, PR 00907-1234", "1 Calle Fortaleza;SAN JUAN;PR;00907-1234;",
                    "US", true},
        CountryCase{"us_with_a_territory_spelled_out", {"1 Calle Fortaleza"}, "San Juan", "Puerto Rico", "00907", "",
                    "Ann Lee | 1 Calle Fortaleza | SAN JUAN, PR 00907", "1 Calle Fortaleza;SAN JUAN;PR;00907;"},
        // Military post is a US region of its own.
        CountryCase{"apo", {"Unit 2050 Box 4190"}, "APO", "AE", "09096", "",
                    "Ann Lee | Unit 2050 Box 4190 | APO, AE 09096", "Unit 2050 Box 4190;APO;AE;09096;"},
        // From abroad the place is a country of its own, in its own format, its code as the
        // state where that format has one.
        CountryCase{"pr_from_germany", {"1 Calle Fortaleza"}, "San Juan", "", "00907", "Puerto Rico",
                    "ANN LEE | 1 CALLE FORTALEZA | SAN JUAN PR 00907 | PUERTO RICO",
                    "1 CALLE FORTALEZA;SAN JUAN;;00907;PUERTO RICO", "DE"},
        CountryCase{"vi_from_germany", {"1 Main St"}, "Charlotte Amalie", "", "00802", "VI",
                    "ANN LEE | 1 MAIN ST | CHARLOTTE AMALIE VI 00802 | VIRGIN ISLANDS (U.S.)",
                    "1 MAIN ST;CHARLOTTE AMALIE;VI;00802;VIRGIN ISLANDS (U.S.)", "DE"}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

// Starts from the lines of a stored record, with no contact behind them, so the fields can come
// only from recognising the format in the text.
struct AdrCase {
  std::string label;
  std::vector<std::string> lines;  // the record's, UTF-8
  std::string adr;                 // the ADR line export writes
};

void PrintTo(const AdrCase& c, std::ostream* os) { *os << c.label; }

class VCardAdr : public ::testing::TestWithParam<AdrCase> {};

// The ADR line of a card, unfolded, without its LABEL parameter.
std::string adrLine(std::string card) {
  // vCard folds a long line by a line break and a blank, and the three characters are removed
  // together. This has to come first, or a fold inside the ADR line would be taken for its end.
  for (std::size_t fold; (fold = card.find("\r\n ")) != std::string::npos;) card.erase(fold, 3);
  // Searching with the line break in front finds ADR only as the start of a line, not inside a
  // value; the 2 added below steps over that break.
  std::size_t at = card.find("\r\nADR");
  // The whole card is returned so that the failed comparison shows what was written in place of an
  // address.
  if (at == std::string::npos) return card;
  std::string line = card.substr(at + 2, card.find("\r\n", at + 2) - at - 2);
  // Cuts from the parameter to its closing quote and keeps the colon after it: ADR;LABEL="...":;;1
  // Main St becomes ADR:;;1 Main St.
  if (line.starts_with("ADR;LABEL=\"")) line = "ADR" + line.substr(line.find("\":") + 1);
  return line;
}

TEST_P(VCardAdr, TakesItsFieldsFromTheRecordByTheFormat) {
  EXPECT_EQ(adrLine(writeVCards({test::record(GetParam().lines)})), GetParam().adr);
}

// The first two of the seven fields, PO box and extended address, stay empty here. "SEATTLE WA
// 98101" without its comma splits like the line with one. In the Japanese record the format has
// the region on the street's line, so "1-1 Chiyoda, TOKYO" is parted at the comma. With no city
// line to recognise, what follows the name goes into the street field and nothing is guessed.
INSTANTIATE_TEST_SUITE_P(
    Exchange, VCardAdr,
    ::testing::Values(AdrCase{"us", {"Ann", "1 Main St", "SEATTLE, WA 98101"}, "ADR:;;1 Main St;SEATTLE;WA;98101;"},
                      AdrCase{"us_made_before_the_formats", {"Ann", "1 Main St", "SEATTLE WA 98101"}, "ADR:;;1 Main St;SEATTLE;WA;98101;"},
                      AdrCase{"fr", {"Ann", "20 Rue de Rivoli", "75004 PARIS", "FRANCE"}, "ADR:;;20 Rue de Rivoli;PARIS;;75004;FRANCE"},
                      AdrCase{"uk", {"Ann", "12 St James Sq", "LONDON", "SW1Y 4JH", "UNITED KINGDOM"},
                              "ADR:;;12 St James Sq;LONDON;;SW1Y 4JH;UNITED KINGDOM"},
                      AdrCase{"ru_without_a_region", {"Ann", "UL. TVERSKAYA 7", "MOSKVA", "125009", "RUSSIAN FEDERATION"},
                              "ADR:;;UL. TVERSKAYA 7;MOSKVA;;125009;RUSSIAN FEDERATION"},
                      AdrCase{"jp", {"Ann", "1-1 Chiyoda, TOKYO", "100-0001", "JAPAN"}, "ADR:;;1-1 Chiyoda;;TOKYO;100-0001;JAPAN"},
                      AdrCase{"no_city_line", {"Ann", "1 Main St"}, "ADR:;;1 Main St;;;;"}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

// The name is not refused: the address takes the sender's format and the remark tells the user so.
// The two empty strings at the end fill the expectations, which contactOf() does not read.
TEST(CountryFormat, AnUnknownCountryIsRemarked) {
  Contact contact = contactOf(CountryCase{"", {"1 Lamp Post"}, "Cair Paravel", "", "", "Narnia", "", ""});
  LaidOutRecord record = laidOut(contact, "US");
  ASSERT_EQ(record.remarks.size(), 1u);
  EXPECT_EQ(record.remarks[0].text, "unknown country \"Narnia\": laid out as an address of US");
}

struct FormatCase {
  std::string label;
  std::string country;
  AddressParts parts;
  std::vector<std::string> expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.label; }

// The name is fixed and the street stays empty, so the lines below the name depend on the three
// arguments alone.
AddressParts parts(std::string locality, std::string region, std::string postcode) {
  AddressParts p;
  p.name.text = "Ann";
  p.locality.text = std::move(locality);
  p.region.text = std::move(region);
  p.postcode.text = std::move(postcode);
  return p;
}

class EmptyFields : public ::testing::TestWithParam<FormatCase> {};

TEST_P(EmptyFields, GoWithTheTextThatJoinsThem) {
  std::vector<std::string> lines;
  // The country has to be one that findAddressFormat knows, as its result is dereferenced at once.
  for (const FormattedLine& line : formatAddress(*findAddressFormat(GetParam().country), GetParam().parts))
    lines.push_back(line.text);
  EXPECT_EQ(lines, GetParam().expected);
}

// Text between two fields goes when either is missing: without a region the comma of "ANYTOWN, ST
// 12345" disappears but the blank before the ZIP code stays, and without a city the line starts at
// ST. A prefix belongs to its postcode, so Bern alone has no "CH-", while 3000 alone keeps it. A
// line whose fields are all empty is not printed, which leaves just the name for GB.
INSTANTIATE_TEST_SUITE_P(
    Exchange, EmptyFields,
    ::testing::Values(FormatCase{"no_region", "US", parts("Anytown", "", "12345"), {"Ann", "ANYTOWN 12345"}},
                      FormatCase{"no_locality", "US", parts("", "ST", "12345"), {"Ann", "ST 12345"}},
                      FormatCase{"no_postcode_no_prefix", "CH", parts("Bern", "", ""), {"Ann", "Bern"}},
                      FormatCase{"no_locality_prefix_kept", "CH", parts("", "", "3000"), {"Ann", "CH-3000"}},
                      FormatCase{"nothing_below_the_name", "GB", parts("", "", ""), {"Ann"}}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

struct FitCase {
  std::string label;
  std::vector<FormattedLine> lines;
  std::vector<std::string> expected;
  // One flag for each expected line, in the same order; true means that text was lost, not merely
  // moved to another line.
  std::vector<bool> shortened;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.label; }

// The two helpers differ only in the role. other() stands for the company, city and country lines
// too, although it gives them the role of a name.
FormattedLine street(std::string text) { return {std::move(text), false, false, false, FormattedLine::Role::Street}; }
FormattedLine other(std::string text) { return {std::move(text), false, false, false, FormattedLine::Role::Name}; }

class Fitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fitting, FitsEveryLineInThirtyCharacters) {
  // The 5 is the number of lines a record may have; lines still free below it are what a long
  // street can be broken into.
  std::vector<FittedLine> fitted = fitLines(GetParam().lines, 5);
  std::vector<std::string> texts;
  std::vector<bool> shortened;
  for (const FittedLine& line : fitted) {
    texts.push_back(line.text);
    shortened.push_back(line.shortened);
  }
  EXPECT_EQ(texts, GetParam().expected);
  EXPECT_EQ(shortened, GetParam().shortened);
}

// Breaking at a comma loses nothing, so no flag is set: 40 characters become two lines because a
// fourth line is free. With five lines in use, "1200 Long Avenue North Extension" (32 characters)
// is cut at the last blank that fits. A street ending in its number gives up letters of its name
// instead, so 112a survives. "Bâtiment B, Escalier 3, Porte 12" would be 32 characters, so the
// door gets a line of its own. A single word offers no place to break and is cut at 30 even though
// lines are free.
INSTANTIATE_TEST_SUITE_P(
    Exchange, Fitting,
    ::testing::Values(
        FitCase{"broken_at_a_comma_into_a_free_line",
                {other("Ann"), street("Building Nineteen West, 1200 Long Avenue"), other("CITY")},
                {"Ann", "Building Nineteen West", "1200 Long Avenue", "CITY"},
                {false, false, false, false}},
        FitCase{"cut_at_a_blank_when_no_line_is_free",
                {other("Ann"), other("Acme"), street("1200 Long Avenue North Extension"), other("CITY"), other("LAND")},
                {"Ann", "Acme", "1200 Long Avenue North", "CITY", "LAND"},
                {false, false, true, false, false}},
        FitCase{"number_last_street_keeps_its_number",
                {other("Ann"), street("Bürgermeister-Smidt-Straße 112a"), other("CITY")},
                {"Ann", "Bürgermeister-Smidt-Stra 112a", "CITY"},
                {false, true, false}},
        FitCase{"number_last_street_broken_at_its_commas",
                {other("Ann"), street("1 Rue Pierre Curie, Bâtiment B, Escalier 3, Porte 12"), other("CITY")},
                {"Ann", "1 Rue Pierre Curie", "Bâtiment B, Escalier 3", "Porte 12", "CITY"},
                {false, false, false, false, false}},
        FitCase{"line_of_one_word_cut_at_thirty",
                {other("Ann"), other("Donaudampfschifffahrtsgesellschaft")},
                {"Ann", "Donaudampfschifffahrtsgesellsc"},
                {false, true}}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

struct DropCase {
  std::string label;
  std::vector<std::string> streets;
  // Counts of entries at the head of streets: first the PO box lines, then the extended ones, and
  // what remains is the street proper. With 1 and 1, "PO Box 7" is the box, "Suite 5" the
  // extension and "1 Main St" the street.
  std::size_t poBoxLines, extendedLines;
  std::string country;
  std::string expected;
  std::vector<std::string> remarks;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.label; }

class PastFiveLines : public ::testing::TestWithParam<DropCase> {};

// A work address with its company, past five lines.
TEST_P(PastFiveLines, LeavesOutInTheirOrderAndSaysSo) {
  const DropCase& c = GetParam();
  Contact contact = contactOf(CountryCase{"", c.streets, "Anytown", "ST", "12345", c.country, "", ""});
  contact.organisation = "Acme";
  // The company is printed because the address is a work one; without it the rows would start with
  // one line fewer and drop nothing, or something else.
  contact.addresses[0].work = true;
  contact.addresses[0].poBoxLines = c.poBoxLines;
  contact.addresses[0].extendedLines = c.extendedLines;
  LaidOutRecord record = laidOut(contact, "US");
  EXPECT_EQ(test::shown(record.lines), c.expected);
  std::vector<std::string> remarks;
  for (const LayoutRemark& remark : record.remarks) remarks.push_back(remark.text);
  EXPECT_EQ(remarks, c.remarks);
}

// Lines go one at a time until five are left. A PO box goes first if a street stands beside it,
// then a street line after the first, then the company. The Canadian row starts with seven lines:
// name, company, three address lines, city and country. Leaving out the company makes six, and
// joining "TOWER B, 1 MAIN ST" makes five. Joining loses no text and so has no remark. In the last
// row no street remains after the box and the two extended lines, so the box is kept.
INSTANTIATE_TEST_SUITE_P(
    Exchange, PastFiveLines,
    ::testing::Values(
        DropCase{"po_box_beside_a_street", {"PO Box 7", "Suite 5", "1 Main St"}, 1, 1, "",
                 "Ann Lee | Acme | Suite 5 | 1 Main St | ANYTOWN, ST 12345",
                 {"PO box \"PO Box 7\" left out: more than five lines"}},
        DropCase{"third_street_line", {"1 Main St", "Floor 2", "Room 5"}, 0, 0, "",
                 "Ann Lee | Acme | 1 Main St | Floor 2 | ANYTOWN, ST 12345",
                 {"street line \"Room 5\" left out: more than five lines"}},
        DropCase{"then_the_company", {"Suite 5", "Tower B", "1 Main St"}, 0, 2, "",
                 "Ann Lee | Suite 5 | Tower B | 1 Main St | ANYTOWN, ST 12345",
                 {"company \"Acme\" left out: more than five lines"}},
        DropCase{"then_street_lines_joined", {"Suite 5", "Tower B", "1 Main St"}, 0, 2, "Canada",
                 "ANN LEE | SUITE 5 | TOWER B, 1 MAIN ST | ANYTOWN ST 12345 | CANADA",
                 {"company \"Acme\" left out: more than five lines"}},
        DropCase{"a_po_box_alone_stays", {"PO Box 7", "Suite 5", "Tower B"}, 1, 2, "Canada",
                 "ANN LEE | PO BOX 7 | SUITE 5, TOWER B | ANYTOWN ST 12345 | CANADA",
                 {"company \"Acme\" left out: more than five lines"}}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

// One contact is changed step by step, so the order of the blocks matters. An address marked
// neither home nor work is taken for the company's only while it is the sole one.
TEST(CountryFormat, ACompanyGoesOnlyWithAWorkAddressOrAnUnsaidOnlyOne) {
  Contact contact = contactOf(CountryCase{"", {"1 Main St"}, "Anytown", "ST", "12345", "", "", ""});
  contact.organisation = "Acme";
  EXPECT_EQ(test::shown(laidOut(contact, "US").lines), "Ann Lee | Acme | 1 Main St | ANYTOWN, ST 12345");
  contact.addresses[0].home = true;
  EXPECT_EQ(test::shown(laidOut(contact, "US").lines), "Ann Lee | 1 Main St | ANYTOWN, ST 12345");
  contact.addresses[0].home = false;
  // Copying an element of the vector into the same vector is allowed, as push_back has to work
  // even when the storage moves. Both addresses are now unmarked, so the first is taken and the
  // company is left out.
  contact.addresses.push_back(contact.addresses[0]);
  contact.addresses[1].streetLines = {"2 Oak Ave"};
  EXPECT_EQ(test::shown(laidOut(contact, "US").lines), "Ann Lee | 1 Main St | ANYTOWN, ST 12345");
  contact.addresses[1].work = true;
  LayoutOptions work;
  work.address = AddressChoice::Work;
  // Called directly because laidOut() sets only the sender; here the choice of address is the
  // point. The second address is now marked work, so it is chosen and the company comes back.
  std::optional<LaidOutRecord> record = layOutContact(contact, test::icuTransliterator(), work);
  ASSERT_TRUE(record);
  EXPECT_EQ(test::shown(record->lines), "Ann Lee | Acme | 2 Oak Ave | ANYTOWN, ST 12345");
  ASSERT_EQ(record->remarks.size(), 1u);
  // With more than one address the record says which was used, so that the choice is not silent.
  EXPECT_EQ(record->remarks[0].text, "2 addresses: took the work one");
}

struct CompanyCase {
  std::string label;
  std::string fullName, given, organisation;
  bool isCompany;
  std::string expected;
};

void PrintTo(const CompanyCase& c, std::ostream* os) { *os << c.label; }

class CompanyCard : public ::testing::TestWithParam<CompanyCase> {};

TEST_P(CompanyCard, HasItsCompanyOnce) {
  Contact contact = contactOf(CountryCase{"", {"1 Main St"}, "Anytown", "ST", "12345", "", "", ""});
  contact.fullName = GetParam().fullName;
  contact.given = GetParam().given;
  contact.organisation = GetParam().organisation;
  contact.isCompany = GetParam().isCompany;
  // Marked as work so that the company would be printed; a company that is also the contact's name
  // could then show up twice.
  contact.addresses[0].work = true;
  EXPECT_EQ(test::shown(laidOut(contact, "US").lines), GetParam().expected);
}

// A contact shown as a company has the company as its first line, and the person's name is left
// out. When the full name equals the organisation and there is no given name, the two are one
// line. Otherwise the person comes first with the company below.
INSTANTIATE_TEST_SUITE_P(
    Exchange, CompanyCard,
    ::testing::Values(CompanyCase{"shown_as_company", "Tim Cook", "Tim", "Apple Inc.", true, "Apple Inc. | 1 Main St | ANYTOWN, ST 12345"},
                      CompanyCase{"org_equal_to_fn_without_n", "Acme", "", "Acme", false, "Acme | 1 Main St | ANYTOWN, ST 12345"},
                      CompanyCase{"a_person_of_the_company", "Tim Cook", "Tim", "Apple Inc.", false,
                                  "Tim Cook | Apple Inc. | 1 Main St | ANYTOWN, ST 12345"}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

}  // namespace
}  // namespace markat::exchange
