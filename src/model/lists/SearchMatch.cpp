#include "model/lists/SearchMatch.h"

#include "model/text/LetterFolding.h"
#include "model/lists/AddressRecord.h"

namespace markat::db {

bool lineMatches(std::string_view line, std::string_view searchText) {
  if (searchText.size() > static_cast<std::size_t>(LineWidth)) return false;
  return app::foldedLetters(line).find(app::foldedLetters(searchText)) != std::string::npos;
}

int centredColumn(int length) {
  // Twice the exact column 40 - length / 2, kept whole so the halves can be rounded.
  const int twice = 80 - length;
  if (twice < 2) return 1;
  int column = twice / 2;
  if (twice % 2 != 0 && column % 2 != 0) ++column;
  return column;
}

}  // namespace markat::db
