/*
 * Checks how text of '0' and '1' dots becomes raster bytes, and the rows that draw a POSTNET
 * barcode. Packing adds bytes to a RasterByteBuffer at its count, and a new row starts that count
 * again. The barcode tests follow the same path from ZIP digits through bars and dots to finished
 * rows.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/postnet/PostnetBarcode.h"
#include "model/postnet/RasterRows.h"
#include "support/CaseLabel.h"
#include "support/PrintedBytes.h"

namespace markat::postnet {
namespace {

struct PackCase {
  const char* dots;
  std::uint8_t byte;
};

void PrintTo(const PackCase& c, std::ostream* out) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", c.byte);
  *out << "dots \"" << c.dots << "\", byte " << hex;
}

class PackRasterByteTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackRasterByteTest, FirstDotIsTheMostSignificantBit) {
  RasterByteBuffer buffer;
  buffer.entries[0] = 0xFF;  // a stale entry from an earlier row is overwritten
  buffer.count = 0;
  packRasterByte(buffer, GetParam().dots);
  EXPECT_EQ(buffer.count, 1);
  EXPECT_EQ(buffer.entries[0], GetParam().byte) << GetParam().dots;
}

INSTANTIATE_TEST_SUITE_P(Dots, PackRasterByteTest,
                         ::testing::Values(PackCase{"11000001", 0xC1}, PackCase{"10000000", 0x80},
                                           PackCase{"00000001", 0x01}, PackCase{"00001100", 0x0C},
                                           PackCase{"1100", 0xC0},  // missing dots are blank
                                           PackCase{"", 0x00}, PackCase{"11111111", 0xFF}),
                         [](const auto& info) { return std::string("Dots_") + test::spelled(info.param.dots); });

TEST(RasterRowsTest, PackingARowCountsItsBytesAndRestartsTheBuffer) {
  RasterByteBuffer buffer;
  packDotRow(buffer, std::string(364, '1'));
  // 364 dots are the 52 bars of a nine-digit ZIP at seven dots each: 45 full bytes take 360, and
  // the last four need a 46th.
  EXPECT_EQ(buffer.count, 46);
  EXPECT_EQ(buffer.entries[45], 0xF0);  // 4 dots and 4 zero bits
  packDotRow(buffer, "1");
  EXPECT_EQ(buffer.count, 1);
  // This entry held 0xFF after the first row, so restarting has to clear old bytes as well as the
  // count.
  EXPECT_EQ(buffer.entries[1], 0x00);
}

TEST(PostnetRasterRowsTest, TenRowsOfTheTallBarsThenTenOfAllBars) {
  const std::vector<std::string> rows = postnetRasterRows("12345");
  ASSERT_EQ(rows.size(), 20u);
  // 32 bars of seven dots are 224 dots, or 28 bytes. The closing bar starts at dot 217, the second
  // bit of the last byte, hence 0x60.
  const std::string tall = test::bytesOf({0xC0, 0x00, 0x00, 0x0C, 0x18, 0x00, 0x00, 0xC0, 0x03, 0x00,
                                          0x00, 0x18, 0x30, 0x00, 0x01, 0x80, 0x00, 0x0C, 0x00, 0x30,
                                          0x00, 0xC0, 0x00, 0x06, 0x00, 0x18, 0x00, 0x60});
  // Eight bars take 56 dots, exactly seven bytes, so the pattern repeats four times for 32 bars.
  const std::string all = test::repeat(test::bytesOf({0xC1, 0x83, 0x06, 0x0C, 0x18, 0x30, 0x60}), 4);
  for (int row = 0; row < 10; ++row) EXPECT_EQ(rows[row], tall) << "row " << row;
  for (int row = 10; row < 20; ++row) EXPECT_EQ(rows[row], all) << "row " << row;
  EXPECT_EQ(postnetRasterRows("123456789").front().size(), 46u);
}

TEST(RasterRowsTest, RowsAreSevenDotsPerBar) {
  BarSequence bars = encodeZipDigits("12345");
  EXPECT_EQ(tallBarsRow(bars).substr(0, 14), "1100000" "0000000");
  EXPECT_EQ(tallBarsRow(bars).size(), 224u);
  EXPECT_EQ(allBarsRow(bars), test::repeat("1100000", 32));
}

}  // namespace
}  // namespace markat::postnet
