#pragma once
// The red box that tells how to load the envelope, and the key that prints or aborts.
#include "frame/RunState.h"
#include "screens/print/LoadingVariant.h"

namespace markat::print {

// False when the user pressed Q (either case) to abort; the box stays on screen.
bool showLoadingInstructions(app::RunState& state, LoadingVariant variant);

}  // namespace markat::print
