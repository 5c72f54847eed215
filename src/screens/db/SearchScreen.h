#pragma once
// SEARCH DATABASE: every record holding the search text, one record view per matching line.
#include "frame/RunState.h"

namespace markat::db {

void SearchScreen(app::RunState& state);

}  // namespace markat::db
