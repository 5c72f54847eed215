#include "db/AddRecordsScreen.h"

namespace markat::db {

// PLACEHOLDER: replaced when this screen is built.
void AddRecordsScreen(app::RunState&) {}

}  // namespace markat::db
