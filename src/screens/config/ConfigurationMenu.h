#pragma once
// PROGRAM CONFIGURATION: the settings commands and the bar-code switch.
#include "frame/RunState.h"

namespace markat::config {

void ConfigurationMenu(app::RunState& state);

}  // namespace markat::config
