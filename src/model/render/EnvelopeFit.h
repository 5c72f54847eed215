#pragma once
// Whether an envelope fits the envelope it is printed on: the address block, the bar code
// and the attention line, in their font at their margins, as the printer would place them.
#include <optional>
#include <string>
#include <string_view>

#include "model/print/EnvelopeJob.h"
#include "model/render/PageSizes.h"

namespace markat::render {

// What the printer would not print of it, or print on a further envelope, in words for the
// user ("the address runs past the bottom of a #10 envelope at these margins"); nothing
// when it all fits. As the printer does: a character that starts at or past the right edge
// of the printable page is left out, one that starts before it prints whole; a bar code is
// cut at the envelope's edge, and so are letters at its bottom; a line end that goes past
// the bottom ejects the envelope, so that what follows, or a blank, comes out on the next.
std::optional<std::string> envelopeFitWarning(const print::EnvelopeJob& job, const PageSize& envelope);
// The same for the envelope's bytes as printEnvelope wrote them for a job with that top
// margin.
std::optional<std::string> envelopeFitWarning(std::string_view envelopeBytes, double topMarginInches,
                                              const PageSize& envelope);

}  // namespace markat::render
