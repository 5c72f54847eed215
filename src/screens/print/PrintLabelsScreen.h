#pragma once
// PRINT LABELS: the current list on sheets of address labels, the template and order kept
// in the ports file.
#include "frame/RunState.h"

namespace markat::print {

void PrintLabelsScreen(app::RunState& state);

}  // namespace markat::print
