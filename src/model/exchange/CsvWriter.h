#pragma once
// Records as CSV: the header Line 1,...,Line 5, then one row per record.
#include <string>
#include <vector>

#include "model/exchange/RecordLines.h"

namespace markat::exchange {

// UTF-8, trailing blanks dropped, each row ended by CR LF. A field that holds a comma, a
// double quote, CR or LF is put in double quotes, each double quote in it doubled.
// Deleted records are left out.
std::string writeCsv(const std::vector<RecordLines>& records);

}  // namespace markat::exchange
