#pragma once
// What every print command of the screens shares: the job on the configured port, and
// the hot-key boundary between the steps of the printout.
#include <memory>

#include "frame/RunState.h"
#include "model/print/EnvelopeEngine.h"
#include "model/print/PortSink.h"

namespace markat::print {

// The port of the current settings, open for one job.
std::unique_ptr<PortSink> openPrintJob(app::RunState& state);

// A hot key pressed while the printout is sent acts here and abandons it.
StepBoundary hotKeyBoundary(app::RunState& state);

}  // namespace markat::print
