#include "model/text/PrintableText.h"

#include <gtest/gtest.h>

namespace markat::app {
namespace {

// Every byte: the 32 that would be printer commands print as blanks, the rest as they are
// (NUL, which printers pass over, and code page 437's letters and glyphs above 127).
TEST(PrinterSafeText, BlanksControlBytesAndDelAndKeepsEveryOtherByte) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text{'A', static_cast<char>(byte), 'Z'};
    const bool command = (byte > 0 && byte < 0x20) || byte == 0x7f;
    EXPECT_EQ(printerSafeText(text), command ? std::string("A Z") : text) << "byte " << byte;
  }
}

// A message of several lines keeps its line ends; ESC, BEL, CR and C1 controls inside
// them would be obeyed by the terminal and show as '?'.
TEST(PrintableLines, KeepsLineEndsAndShowsEveryOtherControl) {
  EXPECT_EQ(printableLines("fault on sheet 2\ngo on with --start 1\n"), "fault on sheet 2\ngo on with --start 1\n");
  EXPECT_EQ(printableLines("\x1b]2;X\x07\r\nname \xc2\x9b" "2J"), "?]2;X??\nname ?2J");
  EXPECT_EQ(printableLines(""), "");
}

}  // namespace
}  // namespace markat::app
