/*
 * Checks that foldedLetters brings code page 437 text to plain capitals, so that spellings
 * differing only in case or accents become equal. Each case gives the bytes and the exact folded
 * text.
 */
#include "model/text/LetterFolding.h"

#include <gtest/gtest.h>

#include "support/CaseLabel.h"

namespace markat::app {
namespace {

struct FoldingCase {
  std::string text;  // code page 437
  std::string folded;
};

class LetterFolding : public testing::TestWithParam<FoldingCase> {};

TEST_P(LetterFolding, SetsCaseAndAccentsAside) { EXPECT_EQ(foldedLetters(GetParam().text), GetParam().folded); }

// Folding can lengthen the text: \xE1 becomes "SS" and \x91 becomes "AE", so "Stra\xE1" "e" grows
// from six bytes to seven. Literals such as "\x80" "A" are split because a hex escape would take
// the following A as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, LetterFolding,
    testing::Values(FoldingCase{"Smith, John 12", "SMITH, JOHN 12"},
                    FoldingCase{"M\x81ller M\x9A" "LLER", "MULLER MULLER"},
                    FoldingCase{"Fran\x87ois \x80" "A", "FRANCOIS CA"},
                    FoldingCase{"\x82\x88\x89\x8A\x90", "EEEEE"},
                    FoldingCase{"\x83\x84\x85\x86\x8E\x8F\xA0", "AAAAAAA"},
                    FoldingCase{"\x8B\x8C\x8D\xA1 \x93\x94\x95\x99\xA2", "IIII OOOOO"},
                    FoldingCase{"\x96\x97\x9A\xA3 \x98 \xA4\xA5", "UUUU Y NN"},
                    FoldingCase{"Stra\xE1" "e", "STRASSE"},
                    FoldingCase{"\x91\x92", "AEAE"},
                    // Signs, lines and Greek letters stay as they are.
                    FoldingCase{"\x9B\x9C\x9D\x9E\x9F \xC4\xE0\xE2 [x]", "\x9B\x9C\x9D\x9E\x9F \xC4\xE0\xE2 [X]"},
                    FoldingCase{"", ""}),
    [](const testing::TestParamInfo<FoldingCase>& info) { return test::spelled(info.param.text); });

}  // namespace
}  // namespace markat::app
