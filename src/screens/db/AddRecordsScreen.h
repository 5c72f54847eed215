#pragma once
// ENTER NEW RECORDS: typing, confirming and correcting a new record, then storing it.
#include "frame/RunState.h"

namespace markat::db {

void AddRecordsScreen(app::RunState& state);

}  // namespace markat::db
