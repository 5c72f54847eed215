#include "print/EnvelopePreview.h"

namespace markat::print {

// PLACEHOLDER: replaced when this screen is built.
void drawEnvelopePreview(app::RunState&) {}

}  // namespace markat::print
