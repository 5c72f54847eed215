#include "db/SearchScreen.h"

namespace markat::db {

// PLACEHOLDER: replaced when this screen is built.
void SearchScreen(app::RunState&) {}

}  // namespace markat::db
