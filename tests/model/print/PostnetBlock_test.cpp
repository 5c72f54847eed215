/*
 * Checks the bar code block byte for byte for a five-digit and a nine-digit ZIP. Each case is
 * printed twice through a PrinterStream into a StringSink, first on an empty line and then after
 * text that nearly fills it, and both must give the same block.
 */
#include "model/print/PostnetBlock.h"

#include <gtest/gtest.h>

#include <string>

#include "support/PrintedBytes.h"

namespace markat::print {
namespace {

using test::visible;

struct BarcodeCase {
  const char* zip;
  std::string block;
};

void PrintTo(const BarcodeCase& c, std::ostream* out) { *out << c.zip; }

class PostnetBlockTest : public ::testing::TestWithParam<BarcodeCase> {
 protected:
  std::string print(const std::string& before) {
    StringSink sink;
    PrinterStream stream(sink);
    stream.write(before);
    writePostnetBlock(stream, GetParam().zip);
    // The block leaves the stream at unlimited width, so a caller that wants lines broken
    // afterwards has to set the width again.
    EXPECT_EQ(stream.lineWidth(), UnlimitedLineWidth);
    return sink.bytes();
  }
};

TEST_P(PostnetBlockTest, SendsTwentyRowsByteForByte) {
  EXPECT_EQ(visible(print("")), visible(GetParam().block));
}

TEST_P(PostnetBlockTest, RasterDataIsNeverBrokenByTheLineWidth) {
  // 75 counted columns before the block: at width 80 the stream would break it.
  std::string before(75, 'x');
  EXPECT_EQ(visible(print(before)), visible(before + GetParam().block));
}

INSTANTIATE_TEST_SUITE_P(Zips, PostnetBlockTest,
                         ::testing::Values(BarcodeCase{"12345", test::barcode12345()},
                                           BarcodeCase{"123456789", test::barcode123456789()}),
                         [](const auto& info) { return std::string("Zip") + info.param.zip; });

}  // namespace
}  // namespace markat::print
