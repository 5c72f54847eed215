// Raster transfers decoded into rows, and compressed rasters drawn by the reader as gpcl6
// prints them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/render/PclReader.h"
#include "model/render/RasterTransfer.h"
#include "support/InkImage.h"
#include "support/PrintedBytes.h"
#include "support/ShellOutput.h"
#include "support/TempDir.h"

namespace markat::render {
namespace {

using test::ESC;

// One call of decodeRasterRow: the seed is the row before, data the bytes sent for this one, and
// row what the seed must hold afterwards.
struct TransferCase {
  // Becomes the test's name in gtest, so it has to be unique and made of letters and digits.
  const char* name;
  RasterCompression compression;
  std::string seed, data, row;
  // Bytes a row may hold. Only the cases about cutting set a smaller limit.
  std::size_t widest = 100;
};

// A delta command byte holds the number of replaced bytes less one in its top three bits and the
// offset in its low five. 0x23 is 001 00011: skip three bytes, replace two. 0x40 asks for three
// bytes from the row's start. An offset of 31 goes on in the next bytes until one is not 255, so
// 0x1F, 129 times 0xFF and a 0 skip 31 + 129 * 255 = 32926 bytes.
const TransferCase kTransferCases[] = {
    {"UnencodedDataIsTheRow", RasterCompression::None, "\xFF\xFF\xFF", "\x0F", "\x0F"},
    {"AnEmptyDeltaRepeatsTheSeed", RasterCompression::DeltaRow, "\xAA\x55", "", "\xAA\x55"},
    {"ADeltaKeepsTheBytesItSkips", RasterCompression::DeltaRow, "\xAA\x55\xAA", "\x01\x0F", "\xAA\x0F\xAA"},
    {"AnOffsetPastTheSeedGrowsItWithZeros", RasterCompression::DeltaRow, "", "\x23\x0F\xF0", std::string("\0\0\0\x0F\xF0", 5)},
    {"ACommandShortOfItsBytesReplacesThoseThereAre", RasterCompression::DeltaRow, std::string(3, '\0'), "\x40\xFF",
     std::string("\xFF\0\0", 3)},
    {"ADeltaIsCutAtTheWidestRow", RasterCompression::DeltaRow, "\x0F", "\x23\xAA\xBB", std::string("\x0F\0\0\xAA", 4), 4},
    {"UnencodedDataIsCutAtTheWidestRow", RasterCompression::None, "", "\x01\x02\x03", "\x01\x02", 2},
    {"AnOffsetFarPastTheWidestRowChangesNothing", RasterCompression::DeltaRow, "\x0F",
     "\x1F" + std::string(129, '\xFF') + std::string("\x00\x01", 2), "\x0F"},
};

class RasterTransferTest : public testing::TestWithParam<TransferCase> {};

TEST_P(RasterTransferTest, TurnsTheSeedIntoTheRow) {
  const TransferCase& c = GetParam();
  std::string seed = c.seed;
  // The seed is both input and output: the new row is left in it, ready to be the seed of the
  // next.
  decodeRasterRow(c.compression, c.data, c.widest, seed);
  EXPECT_EQ(test::visible(seed), test::visible(c.row));
}

INSTANTIATE_TEST_SUITE_P(Transfers, RasterTransferTest, testing::ValuesIn(kTransferCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A raster job at 300 dpi and the picture it prints, a row of '#' and '.' a line, from the
// first inked row and column to the last.
struct RasterJobCase {
  const char* name;
  std::string rasters;
  std::vector<std::string> picture;
};

// The byte count comes from the string, so data with a zero byte must be built with its length:
// the plain literal "\x00\xFF" would arrive as an empty row.
std::string row(const std::string& bytes) { return ESC + "*b" + std::to_string(bytes.size()) + "W" + bytes; }
const std::string kStart = ESC + "*r1A", kEnd = ESC + "*rB", kDelta = ESC + "*b3M", kUnencoded = ESC + "*b0M";

// In the first job 00 FF sets byte 0 to FF, the empty row repeats it, and 01 0F adds 0F as byte 1.
// In the third the same 01 0F follows a new raster start, so byte 0 is blank and the line begins
// with twelve dots. In the last, 0x81 read as a delta would be a command without its bytes; as
// plain data it inks the first and last dot.
const RasterJobCase kRasterJobs[] = {
    {"DeltaRowsChangeTheRowBefore",
     kDelta + kStart + row(std::string("\x00\xFF", 2)) + row("") + row("\x01\x0F") + kEnd + kUnencoded,
     {"########", "########", "########....####"}},
    {"UnencodedRowsAreTheSeedOfDeltaRows",
     kStart + row("\xFF\xF0") + kDelta + row("") + row(std::string("\x01\x00", 2)) + kUnencoded + row("") + row("\x0F") + kEnd,
     {"############", "############", "########", "", "....####"}},
    {"TheMethodOutlastsTheRastersEndAndTheNextStartsFromNothing",
     kDelta + kStart + row(std::string("\x00\xFF", 2)) + kEnd + kStart + row("\x01\x0F") + kEnd + kUnencoded,
     {"########", "............####"}},
    {"AResetStartsUnencoded", kDelta + ESC + "E" + ESC + "&a100V" + ESC + "*t300R" + kStart + row("\x81") + kEnd,
     {"#......#"}},
};

std::vector<std::string> pictureOf(const test::Ink& ink) {
  // Bounds start inside out, so a page without ink leaves bottom above top and gives an empty
  // picture.
  int left = ink.width, top = ink.height, right = -1, bottom = -1;
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x)
      if (ink.at(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  std::vector<std::string> picture;
  for (int y = top; y <= bottom; ++y) {
    std::string line;
    for (int x = left; x <= right; ++x) line += ink.at(x, y) ? '#' : '.';
    // Trailing dots are dropped. For a blank row npos + 1 wraps to 0, which leaves an empty line
    // in its place.
    picture.push_back(line.substr(0, line.find_last_not_of('.') + 1));
  }
  return picture;
}

// The reader's rectangles painted into dots of their raster.
test::Ink inkOf(const Page& page) {
  test::Ink ink;
  for (const RasterRect& r : page.rasters) ink.width = std::max(ink.width, r.dotX + r.dotWidth);
  for (const RasterRect& r : page.rasters) {
    // The first rectangle's origin is row 0, so later rasters keep their distance from it. The 300
    // matches the resolution job() sets, and 0.5 rounds to the nearest dot.
    const int top = static_cast<int>((r.yIn() - page.rasters[0].originYIn) * 300 + 0.5);
    ink.height = std::max(ink.height, top + r.dotHeight);
  }
  ink.dark.assign(static_cast<std::size_t>(ink.width) * ink.height, false);
  for (const RasterRect& r : page.rasters) {
    const int top = static_cast<int>((r.yIn() - page.rasters[0].originYIn) * 300 + 0.5);
    for (int y = top; y < top + r.dotHeight; ++y)
      for (int x = r.dotX; x < r.dotX + r.dotWidth; ++x) ink.dark[static_cast<std::size_t>(y) * ink.width + x] = true;
  }
  return ink;
}

class CompressedRasterTest : public testing::TestWithParam<RasterJobCase> {
 protected:
  // The setup comes before the case's own commands, so a case that resets the printer has to
  // repeat it.
  std::string job() const { return ESC + "E" + ESC + "&a100V" + ESC + "*t300R" + GetParam().rasters; }
};

TEST_P(CompressedRasterTest, TheReaderDrawsThePicture) {
  const std::vector<Job> jobs = readPcl(job());
  ASSERT_FALSE(jobs.empty());
  // The reset case has a second ESC E among its rasters, and its picture belongs to what follows
  // that.
  const Job& last = jobs.back();
  EXPECT_TRUE(last.skipped.empty());
  ASSERT_EQ(last.pages.size(), 1u);
  EXPECT_EQ(pictureOf(inkOf(last.pages[0])), GetParam().picture);
}

TEST_P(CompressedRasterTest, Gpcl6PrintsThePicture) {
  const std::string gpcl6 = MARKAT_GPCL6;
  if (::access(gpcl6.c_str(), X_OK) != 0) GTEST_SKIP() << "gpcl6 is not at " << gpcl6;
  test::TempDir dir;
  dir.write("job.prn", job());
  // 2550x600 dots at 300 dpi is a strip 8.5 in wide and 2 in high, enough for these few rows near
  // the top.
  test::shellOutput(gpcl6 + " -q -sDEVICE=pgmraw -r300 -g2550x600 -dNOPAUSE -dBATCH -sOutputFile=" +
                    dir.file("page.pgm") + " " + dir.file("job.prn") + " 2>&1");
  const test::Ink ink = test::readPgm(dir.file("page.pgm"));
  ASSERT_GT(ink.width, 0) << "gpcl6 drew nothing";
  EXPECT_EQ(pictureOf(ink), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(Jobs, CompressedRasterTest, testing::ValuesIn(kRasterJobs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompressedRaster, RowsOfAMethodTheReaderDoesNotKnowDrawNothingAndItIsListed) {
  const std::vector<Job> jobs =
      readPcl(ESC + "E" + ESC + "&a100V" + ESC + "*b2M" + kStart + row("\xFF") + row("\xFF") + kEnd + ESC + "&a0H" + "X");
  ASSERT_EQ(jobs.size(), 1u);
  // Two rows were sent under the method, yet it is listed once.
  ASSERT_EQ(jobs[0].skipped.size(), 1u);
  EXPECT_EQ(jobs[0].skipped[0].text, "*b2M");
  ASSERT_EQ(jobs[0].pages.size(), 1u);
  EXPECT_TRUE(jobs[0].pages[0].rasters.empty());
  // The rows still moved the cursor down: two rows at the default 150 dpi.
  ASSERT_EQ(jobs[0].pages[0].texts.size(), 1u);
  // Each row is 720 / 150 = 4.8 decipoints, so X stands 100 + 9.6 = 109.6 decipoints below the top
  // margin.
  EXPECT_NEAR(jobs[0].pages[0].texts[0].yIn, kTopMarginIn + (100 + 2 * 720.0 / 150) / 720, 1e-9);
}

// As on paper, a row stops at the page's edge (a listing's Letter page is 8.5 in, 160
// bytes at 150 dpi) and rows below its bottom print nothing; repeats grow the same
// rectangle.
TEST(CompressedRaster, RowsStopAtThePagesEdgeAndBottom) {
  // 300 bytes are 2400 dots, 16 in at 150 dpi, and the 3000 rows sent would be 20 in high: both
  // run off the page.
  const std::string wide(300, '\xFF');
  const std::vector<Job> jobs =
      readPcl(ESC + "E" + kStart + row(wide) + kDelta + test::repeat(row(""), 2999) + kEnd + kUnencoded);
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_EQ(jobs[0].pages.size(), 1u);
  ASSERT_EQ(jobs[0].pages[0].rasters.size(), 1u);
  const RasterRect& r = jobs[0].pages[0].rasters[0];
  // 8.5 in is 1275 dots or 159.4 bytes; the byte that crosses the edge is kept whole, hence 160.
  EXPECT_EQ(r.dotWidth, 160 * 8);
  // Rounded up because a row that starts above the bottom edge still counts.
  EXPECT_EQ(r.dotHeight, static_cast<int>(std::ceil((11 - r.originYIn) * 150)));
}

}  // namespace
}  // namespace markat::render
