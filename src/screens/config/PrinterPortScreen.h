#pragma once
// SELECT PRINTER PORT: one key chooses LPT1:, LPT2: or LPT3:.
#include "frame/RunState.h"

namespace markat::config {

void PrinterPortScreen(app::RunState& state);

}  // namespace markat::config
