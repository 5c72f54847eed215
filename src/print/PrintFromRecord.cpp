#include "print/PrintFromRecord.h"

namespace markat::print {

// PLACEHOLDER: replaced when the envelope engine is built.
void printEnvelopeFromRecord(app::RunState&) {}

}  // namespace markat::print
