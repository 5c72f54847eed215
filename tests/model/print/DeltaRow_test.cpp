// Delta rows: worked cases of the command bytes, and every row coming back whole through
// the reader's decoding.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/print/DeltaRow.h"
#include "model/render/RasterTransfer.h"
#include "support/PrintedBytes.h"

namespace markat::print {
namespace {

// The strings are counted because rows hold zero bytes: a literal with a zero inside needs its
// length given, or it would end there.
struct DeltaCase {
  const char* name;
  std::string seed, row, data;
};

const std::string kFF8(8, '\xFF');

// The top three bits of a command byte hold the number of replaced bytes less one, the low five
// the offset. An offset of 286 is 31 + 255 + 0: 0x1F for one byte, then 0xFF, then the 0x00 that
// ends the offset.
const DeltaCase kDeltaCases[] = {
    {"TheSameRowNeedsNoData", "\xAA\x0F", "\xAA\x0F", ""},
    {"AFirstRowFromNothing", "", "\xFF\x81", "\x20\xFF\x81"},  // two bytes (1 << 5) at offset 0
    {"KeptBytesAreTheOffset", std::string(3, '\0'), std::string("\0\0\x0F", 3), "\x02\x0F"},
    {"TheOffsetCountsFromTheByteAfterTheLastReplaced", std::string(4, '\0'), std::string("\xFF\0\0\xFF", 4),
     std::string("\x00\xFF\x02\xFF", 4)},
    {"NineBytesTakeTwoCommands", std::string(9, '\0'), std::string(9, '\xFF'), "\xE0" + kFF8 + std::string("\x00\xFF", 2)},
    {"AnOffsetOf30FitsTheCommand", std::string(31, '\0'), std::string(30, '\0') + "\x01", "\x1E\x01"},
    {"AnOffsetOf31GoesOnInTheNextByte", std::string(32, '\0'), std::string(31, '\0') + "\x01", std::string("\x1F\x00\x01", 3)},
    {"A255ThereGoesOnAgain", std::string(287, '\0'), std::string(286, '\0') + "\x01", std::string("\x1F\xFF\x00\x01", 4)},
    {"ASeedRowIsZeroPastItsEnd", "\xFF", std::string("\xFF\0\x0F", 3), "\x02\x0F"},
    {"AShorterRowClearsTheRestOfTheSeed", "\xFF\xFF", "\xFF", std::string("\x01\x00", 2)},
};

class DeltaRowTest : public testing::TestWithParam<DeltaCase> {};

TEST_P(DeltaRowTest, GivesTheCommandBytesAndTheReplacements) {
  const DeltaCase& c = GetParam();
  EXPECT_EQ(test::visible(deltaRow(c.seed, c.row)), test::visible(c.data));
  std::string seed = c.seed;
  render::decodeRasterRow(render::RasterCompression::DeltaRow, c.data, c.seed.size() + c.row.size(), seed);
  // A seed longer than the row keeps its length after decoding, and must be zero past the row: FF
  // FF followed by the row FF leaves FF 00.
  const std::string zeros(seed.size() > c.row.size() ? seed.size() - c.row.size() : 0, '\0');
  EXPECT_EQ(test::visible(seed), test::visible(c.row + zeros));
}

INSTANTIATE_TEST_SUITE_P(Rows, DeltaRowTest, testing::ValuesIn(kDeltaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows of random bytes, sparse and dense, one after another as a raster sends them.
TEST(DeltaRow, EveryRowComesBackFromTheRowBefore) {
  std::mt19937 random(22);
  // The encoder starts from the true last row, the decoder from its own last result, so an error
  // in one row can carry into the next.
  std::string sent, seed;
  for (int k = 0; k < 400; ++k) {
    std::string row(static_cast<std::size_t>(random() % 700), '\0');
    const unsigned density = random() % 4;  // 0: every byte new; 3: one in 64
    // A byte not drawn anew repeats the one above it, or is zero where the last row was shorter.
    for (std::size_t i = 0; i < row.size(); ++i)
      row[i] = random() % (1u << (2 * density)) == 0 ? static_cast<char>(random()) : i < sent.size() ? sent[i] : '\0';
    const std::string data = deltaRow(sent, row);
    render::decodeRasterRow(render::RasterCompression::DeltaRow, data, 700, seed);
    // Trailing zeros that needed no command may leave the decoded row short, and the comparisons
    // below need it at least as long as the row.
    seed.resize(std::max(seed.size(), row.size()), '\0');
    ASSERT_EQ(seed.substr(0, row.size()), row) << "row " << k;
    ASSERT_EQ(seed.find_first_not_of('\0', row.size()), std::string::npos) << "row " << k;
    sent = row;
  }
}

}  // namespace
}  // namespace markat::print
