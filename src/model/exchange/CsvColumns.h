#pragma once
// The column names of CSV address files, the big address books' and the words people put
// over their own spreadsheets' columns, and what each column holds.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace markat::exchange {

enum class CsvField {
  FullName,
  First,
  Middle,
  Last,
  Prefix,
  Suffix,
  Organisation,
  AddressKind,  // a column naming the kind of an address ("Home", "* Work")
  Formatted,    // the whole address in one text
  PoBox,
  Extended,
  Street,
  Locality,
  Region,
  Postcode,
  Country,
  PhoneticFirst,  // the Latin (or kana) reading of a name part
  PhoneticMiddle,
  PhoneticLast,
  Language,  // the contact's language, read when it is a BCP 47 tag
};

struct CsvColumn {
  CsvField field;
  // Columns of one address share a slot ("home", "work", "address1", "main" for a
  // spreadsheet's one address); empty for the rest.
  std::string slot;
  bool homeSlot = false;
  bool workSlot = false;
};

// The role of each column, nullopt for a column that is not read.
using CsvColumns = std::vector<std::optional<CsvColumn>>;

// The columns of a first row that is a header: one that names at least two roles, its
// words matched in any case, blanks, dots, hyphens and underscores left out. Words
// whose meaning depends on the others are settled here: "Name" (or "Nom") is the family
// name beside a first-name column without a family-name one, else the full name; "Nome"
// (or "Nombre") the first name beside a family-name column, else the full name.
std::optional<CsvColumns> csvHeaderColumns(const std::vector<std::string>& cells);

// Whether the columns hold any part of an address (a street, a city...).
bool namesAddressColumns(const CsvColumns& columns);

// The roles of --columns, a comma-separated list of the words name, first, middle, last,
// prefix, suffix, company, street, street2, street3, pobox, city, region (or state),
// postcode (or zip), country and "-" for a column to skip. nullopt when a word is none of
// them; unknown then holds it.
std::optional<CsvColumns> csvColumnList(std::string_view list, std::string& unknown);

}  // namespace markat::exchange
