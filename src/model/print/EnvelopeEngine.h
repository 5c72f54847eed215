#pragma once
// One envelope as printer bytes: reset, font, return address, the address block at the
// margins with its optional POSTNET or Intelligent Mail bar code, attention line, form feed.
#include <functional>

#include "model/print/ByteSink.h"
#include "model/print/EnvelopeJob.h"

namespace markat::print {

// Called between two steps of a print job; whatever it throws abandons the job there.
using StepBoundary = std::function<void()>;

// Writes the envelope to the sink, one send per printer command or line. The sink is
// not closed: the caller hands the job over.
void printEnvelope(const EnvelopeJob& job, ByteSink& sink, const StepBoundary& boundary = [] {});

}  // namespace markat::print
