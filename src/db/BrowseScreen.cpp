#include "db/BrowseScreen.h"

namespace markat::db {

// PLACEHOLDER: replaced when the browse display is built.
void BrowseScreen(app::RunState& state) { state.keyboard.waitForHotKey(); }
void showPreviousPage(app::RunState& state) { BrowseScreen(state); }
void showNextPage(app::RunState& state) { BrowseScreen(state); }
void printRecordByNumber(app::RunState&) {}

}  // namespace markat::db
