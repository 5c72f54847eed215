#pragma once
// The red box that tells how to load the envelope, and the key that prints or aborts.
#include "frame/RunState.h"
#include "model/print/EnvelopeJob.h"
#include "screens/print/LoadingVariant.h"

namespace markat::print {

// False when the user pressed Q (either case) to abort; the box stays on screen. When the
// envelope would not fit the envelope in force, row 23 says so in place of the box's
// bottom edge, before the key.
bool showLoadingInstructions(app::RunState& state, LoadingVariant variant, const EnvelopeJob& envelope);

}  // namespace markat::print
