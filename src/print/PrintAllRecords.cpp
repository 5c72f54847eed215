#include "print/PrintAllRecords.h"

namespace markat::print {

// PLACEHOLDER: replaced when this screen is built.
void printAllRecords(app::RunState&) {}

}  // namespace markat::print
