#pragma once
// The list rows of the benchmark: compaction at X and the search to the last record,
// each beside a yardstick run in the same way on the same file.
#include <string>

namespace markat::bench {

// Prints the rows; markat is the program to measure.
void printListRows(const std::string& markat);

}  // namespace markat::bench
