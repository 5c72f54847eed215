#pragma once
// Records as CSV: the header Line 1,...,Line 5, then one row per record.
#include <string>
#include <vector>

#include "model/exchange/RecordLines.h"

namespace markat::exchange {

// UTF-8, RFC 4180 quoting, trailing blanks dropped, CR LF. Deleted records are left out.
std::string writeCsv(const std::vector<RecordLines>& records);

}  // namespace markat::exchange
