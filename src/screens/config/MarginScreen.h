#pragma once
// SET ADDRESS PRINT MARGINS: the left and top margins of the address block.
#include "frame/RunState.h"

namespace markat::config {

void MarginScreen(app::RunState& state);

// The margin limits in inches; a value equal to a limit is accepted.
constexpr double MinLeftMargin = 0.5, MaxLeftMargin = 8.0;
constexpr double MinTopMargin = 1.0, MaxTopMargin = 5.0;
// A top margin above this is taken only after a warning.
constexpr double TopMarginWarning = 2.5;

bool isLeftMarginAccepted(double inches);
bool isTopMarginAccepted(double inches);

}  // namespace markat::config
