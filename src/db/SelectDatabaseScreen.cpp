#include "db/SelectDatabaseScreen.h"

namespace markat::db {

// PLACEHOLDER: replaced when this screen is built.
void SelectDatabaseScreen(app::RunState&) {}

}  // namespace markat::db
