#pragma once
// Reading and checking screen cells, shared by the screen tests.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/Cp437.h"
#include "platform/Screen.h"

namespace markat::test {

// Columns from..to of a screen row, as UTF-8; cells holding byte 0 show as blanks, as on
// the console.
inline std::string screenText(const platform::Screen& s, int row, int from, int to) {
  return platform::toUtf8(s.text(row, from, to));
}

// Checks text (UTF-8 literal) and colour of consecutive cells of a row.
inline void expectCells(const platform::Screen& s, int row, int col, std::string_view utf8, int fg, int bg) {
  const std::string bytes = platform::toCp437(utf8);
  EXPECT_EQ(s.text(row, col, col + static_cast<int>(bytes.size()) - 1), bytes) << "row " << row << " col " << col;
  for (int c = col; c < col + static_cast<int>(bytes.size()); ++c) {
    EXPECT_EQ(s.cell(row, c).foreground, fg) << "row " << row << " col " << c;
    EXPECT_EQ(s.cell(row, c).background, bg) << "row " << row << " col " << c;
  }
}

}  // namespace markat::test
