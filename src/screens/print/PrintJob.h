#pragma once
// What every print command of the screens shares: the job on the configured port, and
// the hot-key boundary between the steps of the printout.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/RunState.h"
#include "model/print/EnvelopeEngine.h"
#include "model/print/JobBarcodes.h"
#include "model/print/PortSink.h"

namespace markat::print {

// One job on the port of the current settings, opened with its first byte.
std::unique_ptr<PortSink> openPrintJob(app::RunState& state);

// What the loading instructions tell of the envelope's bar code, with bar codes on: why
// it carries none (a field of the mailing file missing), or that its serial is the last.
std::optional<std::string> barcodeNotice(app::RunState& state);

// Gives a one-envelope job its bar code; an Intelligent Mail serial is taken and stored
// before anything is sent.
void giveBarcode(app::RunState& state, EnvelopeJob& job);

// The job with the bar code it would print with, no serial taken: what is measured
// against the envelope before the key that prints.
EnvelopeJob withNextBarcode(app::RunState& state, EnvelopeJob job);

// A hot key pressed while the printout is sent acts here and abandons it.
StepBoundary hotKeyBoundary(app::RunState& state);

// Hands the job over; what the printer made of it ("sent as job eve-42"), each notice of
// the port (a file of the user's a rendering left) and then each of told (what the job
// itself has to say) stay on row 23 in turn for a few seconds, or until a key.
void finishPrintJob(app::RunState& state, PortSink& job, const std::vector<std::string>& told = {});

}  // namespace markat::print
