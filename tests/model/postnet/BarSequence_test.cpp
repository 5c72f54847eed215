#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/postnet/BarSequence.h"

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

// zint draws POSTNET as a dump of two rows of modules: the first row holds the tall
// bars, the last every bar; each bar is one module followed by one module of space.
// It takes the ZIP digits without their check digit and adds it itself.
class ZintEncoder {
 public:
  static bool available() { return std::system("command -v zint >/dev/null 2>&1") == 0; }

  static std::string bars(const std::string& digits) {
    std::string command = "zint -b POSTNET -d " + digits + " --dump 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return "popen failed";
    std::vector<std::string> rows;
    std::array<char, 1024> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe.get())) {
      std::string line = buffer.data();
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      if (!line.empty()) rows.push_back(line);
    }
    if (rows.size() < 2) return "no dump";
    std::string tall = moduleBits(rows.front()), all = moduleBits(rows.back());
    std::string out;
    for (std::size_t m = 0; m < all.size(); m += 2) {
      if (all[m] != '1') break;  // past the last bar: padding of the last hex digit
      out += tall[m] == '1' ? 'T' : 'S';
    }
    return out;
  }

 private:
  static std::string moduleBits(const std::string& hexRow) {
    std::string bits;
    for (char c : hexRow) {
      if (c == ' ') continue;
      int value = std::stoi(std::string(1, c), nullptr, 16);
      for (int b = 3; b >= 0; --b) bits += (value >> b) & 1 ? '1' : '0';
    }
    return bits;
  }
};

TEST(BarSequenceTest, AgreesWithZintForRandomZips) {
  if (!ZintEncoder::available()) GTEST_SKIP() << "zint is not installed (apt-get install zint); the cross-check needs it";
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> digit(0, 9);
  for (int i = 0; i < 300; ++i) {
    std::string zip;
    for (int n = 0, length = i % 2 ? 9 : 5; n < length; ++n) zip += static_cast<char>('0' + digit(random));
    std::string ours = asLetters(encodeZipDigits(zip));
    ASSERT_EQ(ours, ZintEncoder::bars(zip)) << "ZIP " << zip;
    ASSERT_EQ(ours.size(), zip.size() == 5 ? 32u : 52u);
  }
}

}  // namespace
}  // namespace markat::postnet
