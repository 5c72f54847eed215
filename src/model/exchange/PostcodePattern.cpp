#include "model/exchange/PostcodePattern.h"

#include <map>
#include <regex>
#include <string>

namespace markat::exchange {

bool matchesPostcodePattern(const AddressFormat& format, std::string_view text) {
  if (format.postcode.empty()) return false;
  // Compiled once a country: reading a list's lines asks again for every line.
  static std::map<std::string_view, std::regex> compiled;
  auto found = compiled.find(format.code);
  if (found == compiled.end())
    found = compiled
                .emplace(format.code, std::regex(std::string(format.postcode),
                                                 std::regex::ECMAScript | std::regex::icase | std::regex::optimize))
                .first;
  return std::regex_match(text.begin(), text.end(), found->second);
}

}  // namespace markat::exchange
