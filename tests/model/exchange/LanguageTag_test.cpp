// What a file gives as its text's language: a tag a transform can use, or nothing.
#include <gtest/gtest.h>

#include "model/exchange/LanguageTag.h"
#include "support/CaseLabel.h"

namespace markat::exchange {
namespace {

// Passes one text a case to languageTag and compares the tag it returns, an empty string standing
// for a refusal. Accepted text may still be changed on the way: outer blanks go and an underscore
// becomes a hyphen.
struct TagCase {
  std::string label;
  std::string text;
  std::string tag;  // empty: none
};

void PrintTo(const TagCase& c, std::ostream* os) { *os << c.label; }

class LanguageTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(LanguageTags, AreTakenOnlyWhenWellFormed) { EXPECT_EQ(languageTag(GetParam().text), GetParam().tag); }

// The first subtag must be two or three letters, which refuses "r", "r1" and the seven letters of
// "English". A later subtag may not be empty nor as long as the nine letters of "abcdefghi". One
// bad subtag refuses the text as a whole: "en US" does not come out as "en".
INSTANTIATE_TEST_SUITE_P(Exchange, LanguageTags,
                         ::testing::Values(TagCase{"language", "ru", "ru"}, TagCase{"three_letters", "yue", "yue"},
                                           TagCase{"with_script_and_region", "zh-Hant-TW", "zh-Hant-TW"},
                                           TagCase{"underscore_as_a_hyphen", "pt_BR", "pt-BR"},
                                           TagCase{"blanks_around", " ja-Latn ", "ja-Latn"},
                                           TagCase{"language_name", "English", ""}, TagCase{"one_letter", "r", ""},
                                           TagCase{"digit_in_the_language", "r1", ""}, TagCase{"trailing_hyphen", "ru-", ""},
                                           TagCase{"empty_subtag", "ru--RU", ""}, TagCase{"subtag_too_long", "en-abcdefghi", ""},
                                           TagCase{"blank_inside", "en US", ""}, TagCase{"empty", "", ""}),
                         [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

}  // namespace
}  // namespace markat::exchange
