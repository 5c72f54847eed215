#pragma once
// The envelope picture on rows 6 to 18, with the return address when it is switched on.
#include "frame/RunState.h"

namespace markat::print {

// Leaves the colour at black on light grey for the caller to write onto the picture.
void drawEnvelopePreview(app::RunState& state);

}  // namespace markat::print
