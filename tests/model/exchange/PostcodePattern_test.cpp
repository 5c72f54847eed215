// Postcodes told by their country's pattern, as reading a record's lines back needs.
#include <gtest/gtest.h>

#include <sstream>

#include "model/exchange/AddressFormat.h"
#include "model/exchange/PostcodePattern.h"
#include "support/CaseLabel.h"

namespace markat::exchange {
namespace {

// Checks matchesPostcodePattern in two ways: chosen texts against the pattern of one country, and
// the pattern of each listed country for whether it compiles at all. Both look up the country's
// AddressFormat first and pass it on with the text.
struct PatternCase {
  std::string label;
  std::string country, text;
  bool matches;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.label; }

class PostcodePattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PostcodePattern, TellsAPostcodeOfTheCountry) {
  // The lookup is dereferenced unchecked, so a case must name a country the data has.
  EXPECT_EQ(matchesPostcodePattern(*findAddressFormat(GetParam().country), GetParam().text), GetParam().matches);
}

// The whole text must match: "100-0001 X" fails for Japan although it begins with a postcode.
// Letter case does not count, and a country without a pattern matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Exchange, PostcodePattern,
    ::testing::Values(PatternCase{"se_with_its_blank", "SE", "411 38", true}, PatternCase{"se_half", "SE", "411", false},
                      PatternCase{"nl_letters", "NL", "1012 JS", true}, PatternCase{"nl_lower_case", "NL", "1012 js", true},
                      PatternCase{"gb", "GB", "SW1A 2AA", true}, PatternCase{"gb_a_town", "GB", "LONDON", false},
                      PatternCase{"us_zip_plus_4", "US", "98101-1234", true}, PatternCase{"us_four_digits", "US", "9810", false},
                      PatternCase{"pl", "PL", "00-238", true}, PatternCase{"jp_whole_only", "JP", "100-0001 X", false},
                      PatternCase{"no_pattern_in_the_data", "AO", "1234", false}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

// The data's patterns are written for ECMAScript; each must compile as one.
TEST(PostcodePattern, EveryCountrysPatternCompiles) {
  std::istringstream tags(everyCountrysLanguage());
  int countries = 0;
  for (std::string tag; tags >> tag; ++countries) {
    // Drops the first four characters of the tag; what follows them is the country's code.
    const AddressFormat* format = findAddressFormat(tag.substr(4));
    ASSERT_NE(format, nullptr) << tag;
    // The result for "0" does not matter; the call is there to make the pattern compile.
    EXPECT_NO_THROW(matchesPostcodePattern(*format, "0")) << tag;
  }
  // Keeps the loop from passing on an empty or cut list.
  EXPECT_GT(countries, 200);
}

}  // namespace
}  // namespace markat::exchange
