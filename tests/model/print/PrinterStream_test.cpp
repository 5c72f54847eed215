/*
 * Checks how the stream counts columns and breaks lines at a set width, from the bytes that reach
 * the sink and the column left after the write.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/print/PrinterStream.h"
#include "support/PrintedBytes.h"

namespace markat::print {
namespace {

using test::visible;

struct WidthCase {
  const char* name;
  int width;
  std::string written;
  std::string received;
  int column;  // counted columns after the write
};

void PrintTo(const WidthCase& c, std::ostream* out) { *out << c.name; }

class PrinterStreamWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(PrinterStreamWidthTest, BreaksLinesAtTheWidthOnly) {
  const WidthCase& c = GetParam();
  StringSink sink;
  PrinterStream stream(sink);
  stream.setLineWidth(c.width);
  stream.write(c.written);
  EXPECT_EQ(stream.column(), c.column);
  EXPECT_EQ(visible(sink.bytes()), visible(c.received));
}

const std::string k85(85, 'L');

// At width 80, 85 letters give 80, a break, then 5. Exactly 80 letters break at once, so their own
// line end adds an empty line. In the indent sequence ESC is not counted but the eight characters
// after it are. Backspaces stop at column 0: after "ab\bc" the column is 2, and three more leave
// 0.
INSTANTIATE_TEST_SUITE_P(
    Widths, PrinterStreamWidthTest,
    ::testing::Values(
        WidthCase{"EightyFiveLettersAt80", 80, k85 + "\r\n", k85.substr(0, 80) + "\r\n" + k85.substr(80) + "\r\n", 0},
        WidthCase{"EightyFiveLettersUnlimited", 255, k85 + "\r\n", k85 + "\r\n", 0},
        WidthCase{"DefaultIndentCountsEight", 80, "\x1b&a 2340H", "\x1b&a 2340H", 8},
        WidthCase{"BackspaceTakesOneOff", 80, "ab\bc\x08\x08\x08", "ab\bc\b\b\b", 0},
        WidthCase{"ControlBytesDoNotCount", 80, "\x1b\f\x01x", "\x1b\f\x01x", 1},
        WidthCase{"ExactlyEightyThenEnd", 80, std::string(80, 'x') + "\r\n", std::string(80, 'x') + "\r\n\r\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::print
