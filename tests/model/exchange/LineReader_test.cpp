// Lines read block by block come out as the whole text split at LF, however the source
// cuts its blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "model/exchange/LineReader.h"
#include "model/exchange/TextEncoding.h"
#include "support/CaseLabel.h"

namespace markat::exchange {
namespace {

// Hands out at most `most` bytes a call, as a pipe may.
class TrickleSource : public ByteSource {
 public:
  // A limit of 0 would make the first read return 0, which readers take for the end of the text.
  TrickleSource(std::string bytes, std::size_t most) : bytes_(std::move(bytes)), most_(most) {}
  std::size_t read(char* buffer, std::size_t size) override {
    // The smallest of what the caller has room for, what one call may hand out and what is left.
    // At the end the last is 0, and so is the result.
    const std::size_t n = std::min({size, most_, bytes_.size() - at_});
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  // Moves the position back and keeps the bytes, so a second pass gives the same text.
  void rewind() override { at_ = 0; }

 private:
  std::string bytes_;
  std::size_t most_;
  std::size_t at_ = 0;
};

// Reads the source to its end, checking the line number at each step as well.
std::vector<std::string> linesOf(ByteSource& source) {
  LineReader reader(source);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line)) {
    // The view is copied at once, so the result does not depend on how long the reader keeps the
    // bytes behind it.
    lines.emplace_back(line);
    // Numbers start at 1 and belong to the line just returned; blank lines count.
    EXPECT_EQ(reader.lineNumber(), static_cast<int>(lines.size()));
  }
  return lines;
}

struct LinesCase {
  const char* label;
  std::string text;
  std::vector<std::string> lines;
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.label; }

class LineSplitting : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LineSplitting, IsTheSameForEveryBlockSize) {
  // One byte a call parts every CR from its LF. At 65,536 bytes the line of 200,000 characters
  // still needs at least four reads, while the largest limit leaves the block size to the reader.
  for (std::size_t most : {std::size_t{1}, std::size_t{7}, std::size_t{64 * 1024}, std::size_t{1} << 20}) {
    TrickleSource source(GetParam().text, most);
    EXPECT_EQ(linesOf(source), GetParam().lines) << "blocks of " << most;
  }
}

// A final line end closes the last line and opens no further one, so "a\nb" and "a\nb\n" would
// both give two lines. A CR goes only when an LF follows it directly.
INSTANTIATE_TEST_SUITE_P(
    Exchange, LineSplitting,
    ::testing::Values(LinesCase{"empty", "", {}}, LinesCase{"no_final_line_end", "a\nb", {"a", "b"}},
                      LinesCase{"crlf_and_lf", "a\r\nb\nc\r\n", {"a", "b", "c"}},
                      LinesCase{"blank_lines", "\n\r\n\n", {"", "", ""}},
                      LinesCase{"lone_cr_kept_inside", "a\rb\n", {"a\rb"}},
                      LinesCase{"line_longer_than_blocks", std::string(200000, 'x') + "\ny",
                                {std::string(200000, 'x'), "y"}}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

struct Utf8Case {
  const char* label;
  std::string text;
  // True when at least one well-formed sequence of two bytes or more occurs, even among bytes that
  // are not UTF-8.
  bool multibyte;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.label; }

class MultibyteUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(MultibyteUtf8, IsFoundWhereverTheBlocksAreCut) {
  for (std::size_t most : {std::size_t{1}, std::size_t{2}, std::size_t{64 * 1024}}) {
    // A fresh source for each size, since the search uses up the one before.
    TrickleSource source(GetParam().text, most);
    EXPECT_EQ(holdsMultibyteUtf8(source), GetParam().multibyte) << "blocks of " << most;
  }
}

// A bad byte must not end the search: the euro sign in the fourth case stands after 70,000
// letters, beyond the first 65,536 bytes. The literal after \xDF is split because the "e" would
// otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Exchange, MultibyteUtf8,
    ::testing::Values(Utf8Case{"ascii", "Ann,1 A St\n", false}, Utf8Case{"windows_1252", "K\xF6ln,Stra\xDF" "e\n", false},
                      Utf8Case{"utf8", "K\xC3\xB6ln\n", true},
                      Utf8Case{"utf8_after_a_bad_byte", "K\xF6ln\n" + std::string(70000, 'a') + "\xE2\x82\xAC", true},
                      Utf8Case{"cut_sequence_at_the_end", "abc\xE2\x82", false},
                      Utf8Case{"overlong_is_no_utf8", "\xC0\xAF\xE0\x80\xAF", false}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

std::string wholeText(ByteSource& source) {
  std::string out;
  // Small on purpose, so that longer results come out in several reads and a character may be cut
  // between them. The seven bytes expected for the unpaired surrogates cannot fit in one.
  char block[5];
  for (std::size_t n; (n = source.read(block, sizeof block)) > 0;) out.append(block, n);
  return out;
}

struct Utf16Case {
  const char* label;
  std::string bytes;
  std::string utf8;
};

void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.label; }

class Utf16Text : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Text, ComesOutAsUtf8HoweverTheBlocksAreCut) {
  // Limits of 1 and 3 cut through the two-byte units and between the halves of a surrogate pair,
  // so the source has to carry the rest over to its next read.
  for (std::size_t most : {std::size_t{1}, std::size_t{3}, std::size_t{64 * 1024}}) {
    TrickleSource bytes(GetParam().bytes, most);
    Utf16Source text(bytes);
    EXPECT_EQ(wholeText(text), GetParam().utf8) << "blocks of " << most;
    // Rewinding must reach the bytes underneath and drop anything carried over, or the second pass
    // would begin in the wrong state.
    text.rewind();
    EXPECT_EQ(wholeText(text), GetParam().utf8) << "again, blocks of " << most;
  }
}

// The lengths are given because the bytes contain zeros, at which a plain literal would end. The
// pair D83D DE00 becomes 10000 + (3D << 10) + 200 = 1F600 in hex, four bytes of UTF-8. A half
// without its partner, or a single byte left at the end, becomes the replacement character U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Exchange, Utf16Text,
    ::testing::Values(Utf16Case{"little_endian", std::string("\xFF\xFE" "A\0\xE9\0", 6), "A\xC3\xA9"},
                      Utf16Case{"big_endian", std::string("\xFE\xFF\0A\x20\xAC", 6), "A\xE2\x82\xAC"},
                      Utf16Case{"surrogate_pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
                      Utf16Case{"unpaired_surrogates", std::string("\xFF\xFE\x3D\xD8" "A\0\x00\xDE", 8),
                                "\xEF\xBF\xBD" "A\xEF\xBF\xBD"},
                      Utf16Case{"high_surrogate_at_the_end", std::string("\xFF\xFE\x3D\xD8", 4), "\xEF\xBF\xBD"},
                      Utf16Case{"odd_byte_at_the_end", std::string("\xFF\xFE" "A\0B", 5), "A\xEF\xBF\xBD"}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

TEST(LineDecoder, ReadsTheBytesThatAreNotUtf8AsWindows1252AndSaysSo) {
  LineDecoder utf8(true), windows1252(false);
  bool mixed = false;
  // In one line C3 A9 is valid UTF-8 and stays é, while F6 and 80 are not and are read one by one
  // as ö and €.
  EXPECT_EQ(utf8.decode("Jos\xC3\xA9 K\xF6ln \x80", mixed), "José Köln €");
  EXPECT_TRUE(mixed);
  EXPECT_EQ(utf8.decode("Jos\xC3\xA9", mixed), "José");
  // The flag speaks of the last line alone: decode has to clear the true left by the call before.
  EXPECT_FALSE(mixed);
  // A decoder made with false takes each byte as windows-1252, so even the valid pair C3 A9
  // becomes two characters. Nothing is mixed then, and the flag stays false.
  EXPECT_EQ(windows1252.decode("K\xF6ln \xC3\xA9", mixed), "Köln Ã©");
  EXPECT_FALSE(mixed);
}

}  // namespace
}  // namespace markat::exchange
