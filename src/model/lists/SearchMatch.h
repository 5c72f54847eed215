#pragma once
// The search rule: where a search text is found in a record line, and where the no-match
// message sits.
#include <string_view>

namespace markat::db {

// True when the text occurs in the 30-character line, both with case and accents folded
// (foldedLetters); a text longer than a line never matches.
bool lineMatches(std::string_view line, std::string_view searchText);

// The column of a message of the given length centred on the 80 columns, halves going to
// the even neighbour; never left of column 1.
int centredColumn(int length);

}  // namespace markat::db
