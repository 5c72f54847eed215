/*
 * Checks the text form of numbers sent to the printer, one value and its exact text per case. A
 * number that is not negative starts with a blank where the minus sign would stand, and a fraction
 * below one has no zero before its point.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "model/print/PclNumber.h"
#include "support/CaseLabel.h"

namespace markat::print {
namespace {

struct NumberCase {
  const char* label;
  double value;
  const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* out) {
  // The longest %.17g text takes 24 characters, so 40 leave room. Seventeen digits show
  // differences that the sixteen of the tested text hide.
  char value[40];
  std::snprintf(value, sizeof value, "%.17g", c.value);
  *out << c.label << ": " << value << " as \"" << c.text << '"';
}

class FormatPclNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FormatPclNumberTest, WritesSignAndSixteenSignificantDigits) {
  EXPECT_EQ(formatPclNumber(GetParam().value), GetParam().text);
}

// 2.2 * 720 is 1584.0000000000002, which sixteen digits round to 1584. A whole number of sixteen
// digits is still written out, while one of seventeen turns to exponent form. Minus zero and
// infinity both give a plain zero.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatPclNumberTest,
    ::testing::Values(NumberCase{"Inches2_2AsDecipoints", 2.2 * 720, " 1584"},  // 1584.0000000000002
                      NumberCase{"Inches1_33AsDecipoints", 1.33 * 720, " 957.6"},
                      NumberCase{"Inches4Less540", 4.0 * 720 - 540, " 2340"},
                      NumberCase{"Inches0_75Less540", 0.75 * 720 - 540, " 0"},
                      NumberCase{"Minus180", 0.5 * 720 - 540, "-180"},
                      NumberCase{"Point75", 0.75, " .75"},
                      NumberCase{"MinusPoint75", -0.75, "-.75"},
                      NumberCase{"Zero", 0.0, " 0"},
                      NumberCase{"MinusZero", -0.0, " 0"},
                      NumberCase{"Whole46", 46, " 46"},
                      NumberCase{"Whole5220", 5220, " 5220"},
                      NumberCase{"Point001", 0.001, " .001"},
                      NumberCase{"Fraction123_456", 123.456, " 123.456"},
                      NumberCase{"SixteenDigits", 1234567890123456.0, " 1234567890123456"},
                      NumberCase{"SeventeenDigitsInExponentForm", 12345678901234567.0, " 1.234567890123457E+16"},
                      NumberCase{"MinusOneE20", -1e20, "-1E+20"},
                      NumberCase{"TwoToTheMinus60", 0x1p-60, " 8.673617379884035E-19"},
                      NumberCase{"Infinity", std::numeric_limits<double>::infinity(), " 0"}),
    [](const auto& info) { return test::caseLabel({info.param.label}); });

}  // namespace
}  // namespace markat::print
