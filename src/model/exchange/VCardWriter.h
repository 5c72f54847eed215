#pragma once
// Records as vCard 4.0: FN from line 1, ADR from the other lines.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/exchange/RecordLines.h"

namespace markat::exchange {

struct CityLine {
  std::string locality;
  std::string region;
  std::string postcode;
};

// "CITY ST 12345" or "CITY ST 12345-6789": a locality, two capital letters and a ZIP code.
std::optional<CityLine> splitCityLine(std::string_view line);

// One card per undeleted record, UTF-8, CR LF, lines folded at 75 bytes. A last line
// that names a country (as import writes it) is the country, and the record is read in
// that country's format, else in senderCountry's (ISO 3166 alpha-2): the lines its
// format puts below the street give locality, region and postcode (a US line in the form
// of splitCityLine as well); the others are lines of the street.
std::string writeVCards(const std::vector<RecordLines>& records, std::string_view senderCountry = "US");

}  // namespace markat::exchange
