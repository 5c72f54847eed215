#pragma once
// SELECT DATABASE: the list files of the directory, and the choice of the current list.
#include "frame/RunState.h"

namespace markat::db {

void SelectDatabaseScreen(app::RunState& state);

}  // namespace markat::db
