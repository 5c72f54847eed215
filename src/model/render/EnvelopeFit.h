#pragma once
// Whether an envelope fits the envelope it is printed on: the address block, the bar code
// and the attention line, in their font at their margins, as the printer would place them.
#include <optional>
#include <string>

#include "model/print/EnvelopeJob.h"
#include "model/render/PageSizes.h"

namespace markat::render {

// What runs past the right edge or the bottom of the envelope, in words for the user
// ("the address runs past the bottom of a #10 envelope at these margins"); nothing when
// it all fits.
std::optional<std::string> envelopeFitWarning(const print::EnvelopeJob& job, const PageSize& envelope);

}  // namespace markat::render
