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

// One card per undeleted record, UTF-8, CR LF, lines folded at 75 bytes. When the last
// non-blank line has the form of splitCityLine it gives locality, region and postcode;
// every other line (and that one otherwise) is a line of the street.
std::string writeVCards(const std::vector<RecordLines>& records);

}  // namespace markat::exchange
