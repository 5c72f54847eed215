#pragma once
// The listing of the whole current list, two records side by side, twenty to a page.
#include "frame/RunState.h"

namespace markat::print {

void printAllRecords(app::RunState& state);

}  // namespace markat::print
