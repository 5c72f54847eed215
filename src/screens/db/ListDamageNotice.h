#pragma once
// The note that the open list is damaged and therefore only read in this run.
#include <string>

#include "frame/RunState.h"
#include "model/lists/AddressDatabase.h"

namespace markat::db {

// What is wrong with the open list and what follows from it; empty for a sound list.
std::string listDamageNotice(const AddressDatabase& database);

// The note, when there is one, in yellow on black at a position.
void drawListDamageNotice(app::RunState& state, int row, int col);

}  // namespace markat::db
