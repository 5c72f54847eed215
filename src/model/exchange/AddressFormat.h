#pragma once
// Every country's address format, from Google's libaddressinput data (AddressFormats.inc,
// made by scripts/update-address-formats), and the lines it lays an address out in.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace markat::exchange {

struct AddressFormat {
  std::string_view code;  // ISO 3166 alpha-2
  std::string_view name;  // in English, upper case: the country line
  // %N name, %O organisation, %A street lines, %D dependent locality, %C locality,
  // %S region, %Z postcode, %X sorting code, %n a new line; anything else as it stands.
  std::string_view format;
  std::string_view upper;     // the letters of the fields written in upper case
  std::string_view language;  // BCP 47, or empty where the data names none
  std::string_view postcode;  // the pattern of a postcode (ECMAScript), or empty
  // The country whose post delivers it as one of its own regions, this code the region's
  // (US for Puerto Rico, Guam, the other territories and the freely associated states the
  // USPS serves by ZIP), or empty.
  std::string_view regionOf;
};

// The format of a country code (any case); nullptr for a code the data lacks.
const AddressFormat* findAddressFormat(std::string_view code);
// "und-AD und-AE ...": the likely language of every country the formats know, as tags.
const std::string& everyCountrysLanguage();
// The country whose English name (the data's, any case) is name; nullptr for none.
const AddressFormat* findAddressFormatByName(std::string_view name);

// Text in code page 437, and whether transliteration made it.
struct Cp437Text {
  std::string text;
  bool transliterated = false;
};

struct AddressParts {
  Cp437Text name;
  Cp437Text organisation;
  std::vector<Cp437Text> streets;
  Cp437Text locality;
  Cp437Text region;
  Cp437Text postcode;
};

struct FormattedLine {
  enum class Role { Name, Organisation, Street, Locality };
  std::string text;  // code page 437, any length
  bool transliterated = false;
  bool shortened = false;
  bool holdsLocality = false;
  Role role = Role::Locality;
};

// The lines of a format (apart at %n), the name's first: a format written from the region
// down to the name (Belarus, Kazakhstan, which have no Latin form) is read bottom up, as
// a record's line 1 is the name and an envelope from abroad reads.
std::vector<std::string_view> formatLines(const AddressFormat& format);

// The lines of an address in a format: empty fields left out with the text that joins
// them to the line (the text before them, or after them when they begin the line),
// lines left empty dropped, the fields the format marks upper-cased. Street lines fill
// %A, the last of them sharing its line with what the format puts beside it.
std::vector<FormattedLine> formatAddress(const AddressFormat& format, const AddressParts& parts);

// The lines below the name read back into their fields (code page 437, as the record
// holds them): from the last line up, each line of the format below the street that the
// lines match (a line the format's empty fields left out is passed over; a line that
// matches only after its last ", " is read as two); a postcode is one of the country's
// pattern where it has one. The lines above them are street lines.
struct ReadAddress {
  std::vector<std::string> streets;
  std::string locality;
  std::string region;
  std::string postcode;
};
ReadAddress readAddressLines(const AddressFormat& format, const std::vector<std::string>& lines);

}  // namespace markat::exchange
