#include "print/QuickPrint.h"

namespace markat::print {

// PLACEHOLDER: replaced when this screen is built.
void quickPrintEnvelope(app::RunState&) {}

}  // namespace markat::print
