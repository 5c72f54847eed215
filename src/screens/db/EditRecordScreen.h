#pragma once
// EDIT RECORDS: replacing lines of CurrentRecord or deleting it, then writing it back
// under currentRecordNumber.
#include "frame/RunState.h"

namespace markat::db {

void EditRecordScreen(app::RunState& state);

}  // namespace markat::db
