#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/postnet/BarSequence.h"
#include "support/ZintDump.h"

namespace markat::postnet {
namespace {

std::string asLetters(const BarSequence& bars) {
  std::string out;
  for (Bar bar : bars) out += bar == Bar::Tall ? 'T' : 'S';
  return out;
}

TEST(BarSequenceTest, FiveDigitZipGetsCheckDigitAndThirtyTwoBars) {
  const std::string zip = "12345";
  BarSequence bars = encodeZipDigits(zip);
  EXPECT_EQ(zip, "12345");  // the check digit is in the bars, not added to the argument
  EXPECT_EQ(asLetters(bars), "T" "SSSTT" "SSTST" "SSTTS" "STSST" "STSTS" "STSTS" "T");
}

TEST(BarSequenceTest, NineDigitZipGetsFiftyTwoBars) {
  const std::string zip = "123456789";
  BarSequence bars = encodeZipDigits(zip);
  EXPECT_EQ(zip, "123456789");
  EXPECT_EQ(asLetters(bars), "T" "SSSTT" "SSTST" "SSTTS" "STSST" "STSTS" "STTSS" "TSSST" "TSSTS" "TSTSS" "STSTS" "T");
}

TEST(BarSequenceTest, EveryDigitHasExactlyTwoTallBars) {
  for (std::string_view bars : DigitBarTable) EXPECT_EQ(std::count(bars.begin(), bars.end(), 'T'), 2) << bars;
}

// zint draws POSTNET as two rows of modules: the first holds the tall bars, the last
// every bar; each bar is one module followed by one module of space. It takes the ZIP
// digits without their check digit and adds it itself.
std::string zintBars(const std::string& digits) {
  const std::vector<std::string> rows = test::zintModuleRows("POSTNET", digits);
  if (rows.size() < 2) return "no dump";
  const std::string &tall = rows.front(), &all = rows.back();
  std::string out;
  for (std::size_t m = 0; m < all.size(); m += 2) {
    if (all[m] != '1') break;  // past the last bar: padding of the last hex digit
    out += tall[m] == '1' ? 'T' : 'S';
  }
  return out;
}

TEST(BarSequenceTest, AgreesWithZintForRandomZips) {
  if (!test::zintAvailable()) GTEST_SKIP() << "zint is not installed (apt-get install zint); the cross-check needs it";
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> digit(0, 9);
  for (int i = 0; i < 300; ++i) {
    std::string zip;
    for (int n = 0, length = i % 2 ? 9 : 5; n < length; ++n) zip += static_cast<char>('0' + digit(random));
    std::string ours = asLetters(encodeZipDigits(zip));
    ASSERT_EQ(ours, zintBars(zip)) << "ZIP " << zip;
    ASSERT_EQ(ours.size(), zip.size() == 5 ? 32u : 52u);
  }
}

}  // namespace
}  // namespace markat::postnet
