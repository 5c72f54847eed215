#pragma once
// Whether a text is a postcode of a country, by the pattern its address data gives.
#include <string_view>

#include "model/exchange/AddressFormat.h"

namespace markat::exchange {

// The whole text matches the country's postcode pattern, in any case; false for a country
// whose data has no pattern.
bool matchesPostcodePattern(const AddressFormat& format, std::string_view text);

}  // namespace markat::exchange
