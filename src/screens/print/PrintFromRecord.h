#pragma once
// Printing the envelope of the record in CurrentRecord, for the database screens.
#include "frame/RunState.h"

namespace markat::print {

void printEnvelopeFromRecord(app::RunState& state);

}  // namespace markat::print
