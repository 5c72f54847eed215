#pragma once
// Printing the envelope of a stored record, for the database screens.
#include "frame/RunState.h"
#include "model/lists/AddressRecord.h"

namespace markat::print {

// The envelope of `record`, the record a database screen shows: its picture, the
// attention line, the loading instructions, then the printout.
void printEnvelopeFromRecord(app::RunState& state, const db::AddressRecord& record);

}  // namespace markat::print
