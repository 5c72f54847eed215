#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/postnet/PostnetBarcode.h"
#include "model/postnet/RasterRows.h"
#include "support/PrintedBytes.h"
#include "support/Session.h"

namespace markat::postnet {
namespace {

struct PackCase {
  const char* dots;
  std::uint8_t byte;
};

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
                                           PackCase{"", 0x00}, PackCase{"11111111", 0xFF}));

TEST(RasterRowsTest, PackingARowCountsItsBytesAndRestartsTheBuffer) {
  RasterByteBuffer buffer;
  packDotRow(buffer, std::string(364, '1'));
  EXPECT_EQ(buffer.count, 46);
  EXPECT_EQ(buffer.entries[45], 0xF0);  // 4 dots and 4 zero bits
  packDotRow(buffer, "1");
  EXPECT_EQ(buffer.count, 1);
  EXPECT_EQ(buffer.entries[1], 0x00);
}

class NoFaults : public platform::FaultHandler {
 public:
  void onFault(const platform::IoError& error) override { throw error; }
};

using test::visible;

struct BarcodeCase {
  const char* zip;
  const char* zipAfter;
  std::string block;
};

class PrintPostnetBarcodeTest : public ::testing::TestWithParam<BarcodeCase> {
 protected:
  std::string print(const std::string& before, std::string& zip) {
    {
      print::PrinterStream stream(ports, faults, "LPT1:");
      stream.write(before);
      printPostnetBarcode(stream, zip);
      EXPECT_EQ(stream.lineWidth(), print::UnlimitedLineWidth);
      stream.close();
    }
    EXPECT_EQ(ports.openPorts, 0);
    return ports.jobs.empty() ? std::string() : ports.jobs.back();
  }
  test::CapturePrinterPorts ports;
  NoFaults faults;
};

TEST_P(PrintPostnetBarcodeTest, SendsTwentyRowsByteForByte) {
  std::string zip = GetParam().zip;
  EXPECT_EQ(visible(print("", zip)), visible(GetParam().block));
  EXPECT_EQ(zip, GetParam().zipAfter);
}

TEST_P(PrintPostnetBarcodeTest, RasterDataIsNeverBrokenByTheLineWidth) {
  // 75 counted columns before the block: at width 80 the stream would break it.
  std::string zip = GetParam().zip;
  std::string before(75, 'x');
  EXPECT_EQ(visible(print(before, zip)), visible(before + GetParam().block));
}

INSTANTIATE_TEST_SUITE_P(
    Zips, PrintPostnetBarcodeTest,
    ::testing::Values(
        BarcodeCase{"12345", "123455", test::barcode12345()},
        BarcodeCase{"123456789", "1234567895", test::barcode123456789()}),
    [](const auto& info) { return std::string("Zip") + info.param.zip; });

TEST(RasterRowsTest, RowsAreSevenDotsPerBar) {
  std::string zip = "12345";
  BarSequence bars = encodeZipDigits(zip);
  EXPECT_EQ(tallBarsRow(bars).substr(0, 14), "1100000" "0000000");
  EXPECT_EQ(tallBarsRow(bars).size(), 224u);
  EXPECT_EQ(allBarsRow(bars), test::repeat("1100000", 32));
}

}  // namespace
}  // namespace markat::postnet
