// Header rows to column roles: the words of plain spreadsheets in every language of the
// table, the big exporters' headers, and rows that are no header.
#include <gtest/gtest.h>

#include "model/exchange/CsvColumns.h"
#include "support/CaseLabel.h"

namespace markat::exchange {
namespace {

std::vector<std::string> cells(std::string_view row) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    // After a trailing comma start equals row.size(); find then returns npos and substr(start) is
    // still valid there, which yields the final empty cell.
    std::size_t comma = row.find(',', start);
    // emplace_back is needed because std::string converts from a string_view only explicitly;
    // push_back would not compile.
    out.emplace_back(row.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return out;
    start = comma + 1;
  }
}

// An unset column becomes "-", the word csvColumnList also takes for a column without a role, so
// both tests write their expectations alike.
std::string roleWord(const std::optional<CsvColumn>& column) {
  if (!column) return "-";
  // Indexed by the numeric value of the column's field, so the words must keep the order of its
  // enumerators and cover them all. Value 11 picks "street"; an enumerator inserted earlier
  // without its word here would shift the words after it.
  static constexpr const char* kWords[] = {"name",   "first",  "middle", "last",   "prefix",  "suffix",
                                           "company", "kind",  "formatted", "pobox", "extended", "street",
                                           "city",   "region", "postcode", "country", "phonetic-first",
                                           "phonetic-middle", "phonetic-last"};
  std::string word = kWords[static_cast<int>(column->field)];
  // The slot is added only when set: "Home Street" becomes "street@home", while "Other City" and
  // "Address 1 - City" stay a bare "city".
  if (column->homeSlot) word += "@home";
  if (column->workSlot) word += "@work";
  return word;
}

// The roles as the words of --columns, "@home"/"@work" for an address's kind; "no header".
std::string roles(const std::optional<CsvColumns>& columns) {
  // Keeps a refused row apart from an accepted one with unknown columns, which shows as "-"
  // entries.
  if (!columns) return "no header";
  std::string out;
  // An empty string marks the first column reliably because roleWord never returns an empty word,
  // not even for an unset column.
  for (const std::optional<CsvColumn>& column : *columns) out += (out.empty() ? "" : ",") + roleWord(column);
  return out;
}

// The label becomes part of the test's name, so it must differ from case to case: GoogleTest
// refuses duplicate names in a suite. The roles hold one entry per cell of the row, in the same
// order.
struct HeaderCase {
  const char* label;
  const char* row;
  const char* roles;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in HeaderCase's namespace;
// without it a failure would print the struct as raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.label; }

class HeaderRow : public ::testing::TestWithParam<HeaderCase> {};

// The row is compared as one string, so a failure shows the roles of all its columns side by side,
// which helps where one column's role depends on another.
TEST_P(HeaderRow, NamesTheColumnRoles) { EXPECT_EQ(roles(csvHeaderColumns(cells(GetParam().row))), GetParam().roles); }

// Some words take their role from their neighbours. "Nome" is the first name beside "Cognome" or
// "Sobrenome" but the full name in "Nome,Via,CAP,Comune"; "Nombre" does the same with "Apellidos".
// "Nom" goes the other way and is the last name beside "Prénom". A role may repeat: "Street
// 1,Street 2,Street 3" gives street three times, in column order.
INSTANTIATE_TEST_SUITE_P(
    Exchange, HeaderRow,
    ::testing::Values(
        HeaderCase{"english", "Name,Address,City,State,ZIP", "name,street,city,region,postcode"},
        HeaderCase{"english_parts", "Title,First Name,Middle Name,Last Name,Suffix,Company,PO Box,Street 1,Street 2,Street 3,Town,Province,Post Code,Country",
                   "prefix,first,middle,last,suffix,company,pobox,street,street,street,city,region,postcode,country"},
        HeaderCase{"english_more", "Full Name,Organisation,Address 1,Address 2,Address 3,Locality,County,Postcode,Country/Region",
                   "name,company,street,street,street,city,region,postcode,country"},
        HeaderCase{"case_blanks_dots_hyphens_underscores", "FIRST_NAME,last-name,  e-mail ,P.O. Box,zip code,postal_code",
                   "first,last,-,pobox,postcode,postcode"},
        HeaderCase{"german", "Anrede,Vorname,Nachname,Firma,Straße,Postfach,PLZ,Ort,Bundesland,Land",
                   "prefix,first,last,company,street,pobox,postcode,city,region,country"},
        HeaderCase{"german_more", "Vollständiger Name,Familienname,Unternehmen,Strasse,Postleitzahl,Stadt,Wohnort,Kanton,Staat",
                   "name,last,company,street,postcode,city,city,region,country"},
        HeaderCase{"german_capitals", "VORNAME,NACHNAME,STRASSE,STRAßE,PLZ,ORT", "first,last,street,street,postcode,city"},
        HeaderCase{"french", "Titre,Prénom,Second prénom,Nom,Société,Rue,Boîte postale,Code postal,Ville,Région,Pays",
                   "prefix,first,middle,last,company,street,pobox,postcode,city,region,country"},
        HeaderCase{"french_capitals", "PRÉNOM,NOM,SOCIÉTÉ,ADRESSE,CP,VILLE,DÉPARTEMENT", "first,last,company,street,postcode,city,region"},
        HeaderCase{"french_full_name", "Nom complet,Entreprise,Adresse,CP,Ville", "name,company,street,postcode,city"},
        HeaderCase{"spanish", "Nombre,Apellidos,Empresa,Dirección,Apartado,Código postal,Ciudad,Provincia,País",
                   "first,last,company,street,pobox,postcode,city,region,country"},
        HeaderCase{"spanish_more", "Nombre completo,Calle,CP,Localidad,Estado", "name,street,postcode,city,region"},
        HeaderCase{"spanish_nombre_alone", "Nombre,Calle,Ciudad", "name,street,city"},
        HeaderCase{"italian", "Nome,Cognome,Azienda,Indirizzo,Casella postale,CAP,Città,Provincia,Paese",
                   "first,last,company,street,pobox,postcode,city,region,country"},
        HeaderCase{"italian_more", "Nome completo,Via,Comune,Nazione", "name,street,city,country"},
        HeaderCase{"italian_nome_alone", "Nome,Via,CAP,Comune", "name,street,postcode,city"},
        HeaderCase{"portuguese", "Nome,Sobrenome,Empresa,Endereço,CEP,Cidade,Estado,País",
                   "first,last,company,street,postcode,city,region,country"},
        HeaderCase{"portuguese_more", "Nome completo,Rua,Morada,Cidade", "name,street,street,city"},
        HeaderCase{"dutch", "Voornaam,Achternaam,Bedrijf,Straat,Adres,Postcode,Plaats,Woonplaats,Provincie,Land/Regio",
                   "first,last,company,street,street,postcode,city,city,region,country"},
        HeaderCase{"dutch_full_name", "Volledige naam,Adres,Postcode,Plaats", "name,street,postcode,city"},
        // "Name" beside a first-name column is the family name; without one, the full name.
        HeaderCase{"name_beside_first_name", "First Name,Name,Street,City", "first,last,street,city"},
        HeaderCase{"name_without_first_name", "Name,Company,Street,City", "name,company,street,city"},
        HeaderCase{"name_beside_first_and_last", "Name,Given Name,Family Name,Address,City", "name,first,last,street,city"},
        HeaderCase{"nom_beside_prenom", "Prénom,Nom,Adresse,Ville", "first,last,street,city"},
        HeaderCase{"nom_alone", "Nom,Adresse,Ville", "name,street,city"},
        HeaderCase{"unknown_columns_ignored", "Name,Phone,Email,Birthday,Street,City,Notes", "name,-,-,-,street,city,-"},
        // The exporters' own headers keep their meaning.
        HeaderCase{"google_older", "Name,Given Name,Additional Name,Family Name,Address 1 - Type,Address 1 - Formatted,Address 1 - City",
                   "name,first,middle,last,kind,formatted,city"},
        HeaderCase{"google_current", "First Name,Last Name,Organization Name,Address 1 - Label,Address 1 - Street,Address 2 - Postal Code",
                   "first,last,company,kind,street,postcode"},
        HeaderCase{"outlook", "First Name,Last Name,Title,Company,Home Street,Home City,Business Street,Business Postal Code,Other City",
                   "first,last,prefix,company,street@home,city@home,street@work,postcode@work,city"},
        HeaderCase{"thunderbird", "First Name,Last Name,Display Name,Primary Email,Home Address,Home ZipCode,Work Address,Work City,Organization",
                   "first,last,name,-,street@home,postcode@home,street@work,city@work,company"},
        HeaderCase{"apple_spreadsheet", "First,Last,Company,Home Street,Home ZIP,Work Street,Work ZIP",
                   "first,last,company,street@home,postcode@home,street@work,postcode@work"},
        // No header: abook's CSV export, a row of data, one known word only.
        HeaderCase{"abook_csv_export", "Zoe Smith,zoe@example.com,555-1234,,", "no header"},
        HeaderCase{"data_row", "Zoe Smith,1 Infinite Loop,Cupertino,CA,95014", "no header"},
        HeaderCase{"one_role_word", "Name,alpha,beta", "no header"},
        HeaderCase{"unknown_words", "alpha,beta,gamma,delta,epsilon,zeta", "no header"}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

// Several words share a role: street2 and street3 come back as street, state as region and zip as
// postcode, so 18 words give 18 entries but fewer distinct roles.
TEST(CsvColumnList, NamesEveryColumnByItsWord) {
  std::string unknown;
  std::optional<CsvColumns> columns =
      csvColumnList("name,first,middle,last,prefix,suffix,company,street,street2,street3,pobox,city,region,state,postcode,zip,country,-",
                    unknown);
  EXPECT_EQ(roles(columns), "name,first,middle,last,prefix,suffix,company,street,street,street,pobox,city,region,region,"
                            "postcode,postcode,country,-");
  // Letter case and blanks around a word do not matter, and "-" holds its place so that STREET
  // remains the third column.
  EXPECT_EQ(roles(csvColumnList(" Name , - ,STREET", unknown)), "name,-,street");
}

// A single bad word refuses the whole list, and the word itself comes back through the second
// argument.
TEST(CsvColumnList, RefusesAWordItDoesNotKnow) {
  std::string unknown;
  // Words must match whole: "streets" is refused although it begins with the known "street".
  EXPECT_FALSE(csvColumnList("name,-,streets,city", unknown));
  EXPECT_EQ(unknown, "streets");
  // An empty entry is no substitute for "-"; a column to skip has to be written out.
  EXPECT_FALSE(csvColumnList("name,,city", unknown));
  // The variable still held "streets" from the call before, so this also proves that a refusal
  // overwrites it, even with an empty word.
  EXPECT_EQ(unknown, "");
}

}  // namespace
}  // namespace markat::exchange
