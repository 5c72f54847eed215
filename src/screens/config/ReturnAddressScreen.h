#pragma once
// RETURN ADDRESS: the return-address switch, its size, and the choice among the first
// six entries of "RETADDR.LST".
#include "frame/RunState.h"

namespace markat::config {

void returnAddressScreen(app::RunState& state);

// The next entry of the return-address list becomes the return address; the index
// runs 1, 2, ..., n, 1, ... and keeps its place for the whole run.
void selectNextReturnAddress(app::RunState& state);

}  // namespace markat::config
