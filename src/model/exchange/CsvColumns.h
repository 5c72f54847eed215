#pragma once
// The column names of the address books' CSV exports, and what each column holds.
#include <optional>
#include <string>
#include <string_view>

namespace markat::exchange {

enum class CsvField {
  FullName,
  First,
  Middle,
  Last,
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
};

struct CsvColumn {
  CsvField field;
  // Columns of one address share a slot ("home", "work", "address1"); empty for the rest.
  std::string slot;
  bool homeSlot = false;
};

// What a header cell names, matched without regard to case; nullopt for columns that
// import does not use (telephone, e-mail, notes...).
std::optional<CsvColumn> csvColumnNamed(std::string_view header);

}  // namespace markat::exchange
