#pragma once
// One found record of a search: CurrentRecord under currentRecordNumber, with the choice
// to print it, edit or delete it, skip it or end the search.
#include <cstdint>

#include "frame/RunState.h"

namespace markat::db {

// Shows the record, carries out P (print) or E (edit or delete), and returns the
// upper-cased key chosen; 'X' ends the search.
std::uint8_t RecordView(app::RunState& state);

}  // namespace markat::db
