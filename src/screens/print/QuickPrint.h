#pragma once
// Quick print: an envelope for an address typed on the spot, never stored.
#include "frame/RunState.h"

namespace markat::print {

void quickPrintEnvelope(app::RunState& state);

}  // namespace markat::print
