/*
 * Checks the escape strings that pick a printer font by its one-letter code, comparing whole
 * strings so that one changed byte fails. Two builders are covered, one for the address font and
 * one for the small return address, and a code that is not in the table must give a null row and
 * two empty strings.
 */
#include "model/print/FontTable.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CaseLabel.h"

namespace markat::print {
namespace {

const std::string ESC = "\x1b";

TEST(FontTableTest, CourierSelectsWithTwentyThreeBytesAndItsSmallSize) {
  const std::string escape = buildAddressFontEscape("C");
  EXPECT_EQ(escape, ESC + "&l0L" + ESC + "(su0p10h12vsb3t2Q");
  // 5 bytes for the first sequence and 18 for the second, each counted with its ESC.
  EXPECT_EQ(escape.size(), 23u);
  EXPECT_EQ(smallReturnAddressEscape("C"), ESC + "&l0L" + ESC + "(s16.67H");
}

TEST(FontTableTest, BothLetterGothicRowsSendTheSameBytes) {
  EXPECT_EQ(buildAddressFontEscape("G"), buildAddressFontEscape("L"));
  EXPECT_EQ(smallReturnAddressEscape("G"), smallReturnAddressEscape("L"));
  EXPECT_EQ(smallReturnAddressEscape("G"), ESC + "&l0L" + ESC + "(s24h12V");
}

// Codes are compared exactly: only the eight upper-case letters select a font.
class UnknownFontCodeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UnknownFontCodeTest, SelectsNothing) {
  EXPECT_EQ(findFont(GetParam()), nullptr);
  EXPECT_EQ(buildAddressFontEscape(GetParam()), "");
  EXPECT_EQ(smallReturnAddressEscape(GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Codes, UnknownFontCodeTest, ::testing::Values("c", "", "CC", "Z", " C"),
                         [](const auto& info) { return test::spelled(info.param); });

}  // namespace
}  // namespace markat::print
