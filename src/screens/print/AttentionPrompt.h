#pragma once
// The optional attention line, typed onto the envelope picture at row 17.
#include <string>

#include "frame/RunState.h"
#include "screens/print/LoadingVariant.h"

namespace markat::print {

// The text exactly as typed; empty when the user just pressed Enter.
std::string promptAttentionLine(app::RunState& state, LoadingVariant variant);

}  // namespace markat::print
