#pragma once
// Address lines made to fit the 30 characters of a record line.
#include <string>
#include <vector>

#include "model/exchange/AddressFormat.h"

namespace markat::exchange {

struct FittedLine {
  std::string text;  // code page 437, at most LineWidth
  bool transliterated = false;
  bool shortened = false;
};

// A line over 30 characters is broken at a blank or a comma into a line of its own while
// fewer than maxLines are taken, else cut at the last blank before column 30 (marked
// shortened). A street keeps its house number whole: when a number ends it, it is broken
// only at a comma, and where it is cut the words before the number give way.
std::vector<FittedLine> fitLines(const std::vector<FormattedLine>& lines, std::size_t maxLines);

}  // namespace markat::exchange
