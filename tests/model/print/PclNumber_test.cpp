#include <gtest/gtest.h>

#include <limits>

#include "model/print/PclNumber.h"

namespace markat::print {
namespace {

struct NumberCase {
  double value;
  const char* text;
};

class FormatPclNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FormatPclNumberTest, WritesSignAndSixteenSignificantDigits) {
  EXPECT_EQ(formatPclNumber(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatPclNumberTest,
    ::testing::Values(NumberCase{2.2 * 720, " 1584"},  // 1584.0000000000002
                      NumberCase{1.33 * 720, " 957.6"},
                      NumberCase{4.0 * 720 - 540, " 2340"},
                      NumberCase{0.75 * 720 - 540, " 0"},
                      NumberCase{0.5 * 720 - 540, "-180"},
                      NumberCase{0.75, " .75"},
                      NumberCase{-0.75, "-.75"},
                      NumberCase{0.0, " 0"},
                      NumberCase{-0.0, " 0"},
                      NumberCase{46, " 46"},
                      NumberCase{5220, " 5220"},
                      NumberCase{0.001, " .001"},
                      NumberCase{123.456, " 123.456"},
                      NumberCase{1234567890123456.0, " 1234567890123456"},
                      NumberCase{12345678901234567.0, " 1.234567890123457E+16"},
                      NumberCase{-1e20, "-1E+20"},
                      NumberCase{0x1p-60, " 8.673617379884035E-19"},
                      NumberCase{std::numeric_limits<double>::infinity(), " 0"}));

}  // namespace
}  // namespace markat::print
